#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace ringshot::render {

// A linked GLSL program. Needs a current context for its whole life.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False on a compile or link failure; `error` then holds the driver's log.
    bool build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void use() const;
    unsigned id() const { return program_; }

    int location(const char* name) const;
    void set(const char* name, int value) const;
    void set(const char* name, float value) const;
    void set(const char* name, const glm::vec3& value) const;
    void set(const char* name, const glm::vec4& value) const;
    void set(const char* name, const glm::mat4& value) const;

private:
    unsigned program_ = 0;
};

}  // namespace ringshot::render
