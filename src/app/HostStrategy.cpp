/*
 * Lets the loop's chooseFromInput() work an open overlay unless a host overrides this.
 */
#include "app/HostStrategy.h"

#include "app/HostLoop.h"

namespace ringshot {

void HostStrategy::suspendedFrame(HostLoop& loop) {
    loop.chooseFromInput();
}

}  // namespace ringshot
