#include "wincore/clock.h"

#include <cmath>

#include "platform/system.h"
#include "wincore/winmain.h"

namespace {

bool useMultimediaTimer = false;
double counterScale = 0.0;
std::uint64_t lastCounter = 0;
std::uint32_t total = 0;

}  // namespace

void initTimer() {
    std::uint64_t frequency = 0;
    if (platform::queryCounterFrequency(frequency) && frequency != 0) {
        useMultimediaTimer = false;
        counterScale = static_cast<double>(kTicksPerSecond) / static_cast<double>(frequency);
        lastCounter = platform::queryCounter();
        return;
    }
    useMultimediaTimer = true;
    if (!platform::beginTimerPeriod(1)) {
        const int answer = platform::messageBox("Unable to set timer", "Zylvane",
                                                platform::mbOkCancel | platform::mbIconExclamation);
        if (answer == platform::idCancel) quitRequested = 1;
    }
}

std::uint32_t readTicks() {
    if (useMultimediaTimer) return platform::milliseconds() * 1180u;
    const std::uint64_t previous = lastCounter;
    lastCounter = platform::queryCounter();
    const auto difference = static_cast<std::int64_t>(lastCounter - previous);
    if (difference >= 0) {
        const double ticks = std::nearbyint(static_cast<double>(difference) * counterScale);
        if (ticks > 0.0) total += static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks));
    }
    return total;
}

void endTimerPeriod() {
    if (useMultimediaTimer) platform::endTimerPeriod(1);
}
