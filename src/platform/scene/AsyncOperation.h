#pragma once

#include "platform/engine/Event.h"

namespace ringshot {

// A background scene load or unload in flight. A load reports progress rising to 0.9 while its scene is
// prepared and stays there while activation is not allowed; activation takes it to 1 and isDone. An
// unload goes from 0 to 1 when it is carried out, at the start of the next frame.
class AsyncOperation {
public:
    enum class Kind { Load, Unload };

    explicit AsyncOperation(Kind kind) : kind_(kind) {}
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    Kind kind() const { return kind_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Set when the load could not finish (its builder threw); such a load never reaches 0.9.
    bool failed() const { return failed_; }

    // A load with activation held prepares its scene fully but keeps it asleep. Ignored by unloads.
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void setAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

    // Raised once, right after the operation is done (for a load: after its scene woke).
    Event<AsyncOperation&>& completed() { return completed_; }

private:
    friend class SceneManager;

    Kind kind_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool allowSceneActivation_ = true;
    Event<AsyncOperation&> completed_;
};

}  // namespace ringshot
