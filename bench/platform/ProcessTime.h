#pragma once

#include <ctime>

namespace ringshot::bench {

// Processor time of the whole process so far, in seconds, summed over all its threads (a software
// rasteriser's workers too): on a busy machine it depends far less on the other load than wall time.
inline double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace ringshot::bench
