#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/MaterialKind.h"

namespace ringshot {

// Shading kind plus named colour properties ("_Color", "_TintColor", ...). Materials are shared
// between renderers; a renderer's `material()` makes it an instance of its own on first use, so
// tinting one block does not tint every block.
class Material {
public:
    explicit Material(MaterialKind kind = MaterialKind::Lit, std::string name = {});

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    MaterialKind kind() const { return kind_; }
    void setKind(MaterialKind kind) { kind_ = kind; }

    bool HasProperty(const std::string& property) const { return colors_.count(property) != 0; }
    // White for a property that was never set.
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Color& color) { colors_[property] = color; }

    // The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& color) { SetColor("_Color", color); }

    // The colour the renderer multiplies in: flat and glowing kinds read "_TintColor" first, lit kinds
    // "_Color" first; each falls back to the other, then to white.
    Color tint() const;

private:
    std::string name_;
    MaterialKind kind_;
    std::map<std::string, Color> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace ringshot
