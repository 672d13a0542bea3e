// The loading screen's state that tests and the frame read (the screen itself is drawn by
// the situation: beginLoadingScreen, loadingStep, endLoadingScreen).
#pragma once

#include <cstdint>

// The index (0 to 10) of the loading screen's percentage picture loaded; -1 for none.
extern std::int32_t loadingPercentIndex;
