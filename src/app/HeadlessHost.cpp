/*
 * Asks done_ before the frame, so a finished run steps no further.
 */
#include "app/HeadlessHost.h"

#include "app/HostLoop.h"

namespace ringshot {

bool HeadlessHost::pass(HostLoop& loop) {
    if (done_ && done_()) return false;
    loop.gameFrame();
    return true;
}

}  // namespace ringshot
