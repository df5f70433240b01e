#pragma once

#include <string>

namespace ringshot {

// A stored text (the licence text, data lists), loaded by name through Resources.
class TextAsset {
public:
    TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }

private:
    std::string name_;
    std::string text_;
};

}  // namespace ringshot
