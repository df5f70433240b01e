/*
 * Forwards to the clock of whichever world is current at the moment of the call, so with no world
 * at all World::current() ends the program.
 */
#include "platform/engine/Time.h"

#include "platform/engine/World.h"

namespace ringshot {

float Time::deltaTime() {
    return World::current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::current().time().unscaledDeltaTime;
}
double Time::time() {
    return World::current().time().time;
}
double Time::unscaledTime() {
    return World::current().time().unscaledTime;
}
// The same sum as unscaledTime(), so it advances once a frame and not between two calls within
// one.
double Time::realtimeSinceStartup() {
    return World::current().time().unscaledTime;
}
float Time::timeScale() {
    return World::current().time().timeScale;
}
void Time::setTimeScale(float scale) {
    World::current().setTimeScale(scale);
}
std::int64_t Time::frameCount() {
    return World::current().time().frameCount;
}

}  // namespace ringshot
