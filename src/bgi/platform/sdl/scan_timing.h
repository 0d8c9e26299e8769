// scan_timing.h — how late the SDL port's scan steps come, for the benchmark: the seconds from each step's
// due time to the moment it was shown, the last `most` of them.
#ifndef PISICA_BGI_SDL_SCAN_TIMING_H
#define PISICA_BGI_SDL_SCAN_TIMING_H

#include <vector>

namespace bgi::platform {

const std::vector<double>& scan_lateness();

}  // namespace bgi::platform

#endif
