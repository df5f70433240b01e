#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/scene/Scene.h"

namespace ringshot {

class World;
class SceneBuildContext;

// Creates a scene's objects, as a scene file would. Objects created without a parent land in the scene
// being built; none of them wakes before the scene is activated.
using SceneBuilder = std::function<void(SceneBuildContext&)>;

// What a builder sees while it builds. A background load runs one piece per loading step, so a large
// scene should hand the rest of its work to defer() to spread it over frames.
class SceneBuildContext {
public:
    SceneBuildContext(World& world, Scene scene) : world_(world), scene_(std::move(scene)) {}

    World& world() const { return world_; }
    const Scene& scene() const { return scene_; }
    const std::string& sceneName() const { return scene_.name(); }

    // Queues more building for a later step of the same load (a synchronous load runs it before it
    // returns). Pieces run in the order they were deferred.
    void defer(SceneBuilder piece) { pending_.push_back(std::move(piece)); }

private:
    friend class SceneManager;

    bool hasPending() const { return !pending_.empty(); }
    std::size_t pendingCount() const { return pending_.size(); }
    SceneBuilder takeNext() {
        SceneBuilder next = std::move(pending_.front());
        pending_.pop_front();
        return next;
    }

    World& world_;
    Scene scene_;
    std::deque<SceneBuilder> pending_;
};

}  // namespace ringshot
