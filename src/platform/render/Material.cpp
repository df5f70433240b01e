/*
 * Stores colours by property name and picks the one a renderer tints with, in an order that
 * depends on the shading kind.
 */
#include "platform/render/Material.h"

namespace ringshot {

Material::Material(MaterialKind kind, std::string name) : name_(std::move(name)), kind_(kind) {}

Color Material::GetColor(const std::string& property) const {
    const auto it = colors_.find(property);
    return it == colors_.end() ? Color(1.0f) : it->second;
}

Color Material::tint() const {
    const bool flat = kind_ == MaterialKind::Unlit || kind_ == MaterialKind::Backdrop ||
                      kind_ == MaterialKind::Transparent || kind_ == MaterialKind::Additive;
    const char* first = flat ? "_TintColor" : "_Color";
    const char* second = flat ? "_Color" : "_TintColor";
    // Presence decides, not value: an Unlit material with "_TintColor" set to white stays white
    // even if "_Color" is red.
    if (HasProperty(first)) return GetColor(first);
    return GetColor(second);
}

}  // namespace ringshot
