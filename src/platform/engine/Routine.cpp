/*
 * Implements the suspension side of the awaitable waits. Each await_suspend finds the waiting
 * routine's shared state through its promise and records there what ends the wait; resuming is
 * left to whoever reads that state. The promise's state pointer and the owner must therefore be
 * set before the first co_await runs.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace ringshot {

namespace {
RoutineState& stateOf(Routine::Handle waiting) {
    return *waiting.promise().state;
}
const TimeState& clockOf(const RoutineState& state) {
    return state.owner->gameObject()->world().time();
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle waiting) const {
    RoutineState& state = stateOf(waiting);
    state.wait = WaitKind::NextFrame;
    state.yieldFrame = clockOf(state).frameCount;
}

void WaitForSeconds::await_suspend(Routine::Handle waiting) const {
    RoutineState& state = stateOf(waiting);
    state.wait = WaitKind::GameTime;
    // An absolute deadline on the scaled clock: at time 12, waiting 0.5 stores 12.5.
    state.until = clockOf(state).time + seconds;
    state.yieldFrame = clockOf(state).frameCount;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle waiting) const {
    RoutineState& state = stateOf(waiting);
    state.wait = WaitKind::RealTime;
    state.until = clockOf(state).unscaledTime + seconds;
    state.yieldFrame = clockOf(state).frameCount;
}

void WaitUntil::await_suspend(Routine::Handle waiting) {
    RoutineState& state = stateOf(waiting);
    state.wait = WaitKind::Condition;
    // Moved into the state, so this awaiter's condition is spent after one wait.
    state.condition = std::move(condition);
    state.yieldFrame = clockOf(state).frameCount;
}

void Coroutine::Awaiter::await_suspend(Routine::Handle waiting) const {
    RoutineState& state = stateOf(waiting);
    state.wait = WaitKind::Routine;
    state.waitFor = target;
}

bool Routine::Awaiter::await_suspend(Routine::Handle waiting) {
    RoutineState& state = stateOf(waiting);
    // The child gets its own state on the same owner; waitFor then shares it, keeping the done
    // flag readable.
    Coroutine child = state.owner->StartCoroutine(std::move(routine));
    if (child.isDone()) return false;  // finished (or could not start): carry on at once
    state.wait = WaitKind::Routine;
    state.waitFor = child.state();
    return true;
}

}  // namespace ringshot
