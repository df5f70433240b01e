#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace ringshot {

// What every drawn component shares: enabled (the component's own flag) and a material that is shared
// until a renderer asks for its own instance. Game code that hides "every renderer below a node" looks
// for this class.
class BaseRenderer : public Component {
public:
    BaseRenderer() = default;
    // A copy (instantiation) shares the original's current material, instance or not, and makes its own
    // instance again on its first `material()`.
    BaseRenderer(const BaseRenderer& other);

    Material* sharedMaterial() const { return material_.get(); }
    const MaterialPtr& sharedMaterialPtr() const { return material_; }
    void setSharedMaterial(MaterialPtr material);
    // This renderer's own material: copied from the shared one on first use (or made, if there is none).
    Material* material();
    void setMaterial(MaterialPtr material);

private:
    MaterialPtr material_;
    bool ownsInstance_ = false;
};

}  // namespace ringshot
