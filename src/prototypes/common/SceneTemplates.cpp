/*
 * Destroys the kept template originals when this component is destroyed, passing over references
 * that are already null.
 */
#include "prototypes/common/SceneTemplates.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace ringshot::prototypes {

void SceneTemplates::OnDestroy() {
    for (const Ref<GameObject>& original : templates)
        if (original) Destroy(original.get());
    templates.clear();
}

}  // namespace ringshot::prototypes
