/*
 * Answers a handle's questions through the scene manager or world current at the time of the call,
 * as the handle holds only an id and a name.
 */
#include "platform/scene/Scene.h"

#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {

bool Scene::isLoaded() const {
    const SceneManager* manager = SceneManager::current();
    return manager && manager->isLoaded(*this);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    if (!IsValid()) return {};
    // Without a manager the current world is asked; without either the list is empty.
    if (const SceneManager* manager = SceneManager::current()) return manager->world().rootObjects(handle_);
    return World::hasCurrent() ? World::current().rootObjects(handle_) : std::vector<GameObject*>{};
}

int Scene::rootCount() const {
    return static_cast<int>(GetRootGameObjects().size());
}

}  // namespace ringshot
