#pragma once

namespace ringshot::classic {

// The back control of the classic screens: the back button of any controller, or Escape on a desktop.
// A press counts when it is released, and only if its start was seen here, so the release of the press
// that opened a screen does not act again on it (the rule every menu keeps).
class BackControl {
public:
    // Call once per frame; true in the frame the press is released.
    bool released();
    // Forget a press in progress (a screen change in between).
    void reset() { _seen = false; }

private:
    bool _seen = false;
};

}  // namespace ringshot::classic
