#pragma once

#include "platform/engine/Component.h"

namespace ringshot::prototypes {

// What the selector asks of a prototype mode's root: whether the mode runs on a clock (a time limit, an
// automatic shot, a regrowing ring), and so can be paused, and the pause itself. A paused root takes no
// input and runs no game step of its own; the selector also stops the world's game clock, which holds
// the timers and the waits of the mode's step routines.
class PrototypeMode : public Component {
public:
    virtual bool hasClock() const { return false; }
    bool paused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused && hasClock(); }

private:
    bool _paused = false;
};

}  // namespace ringshot::prototypes
