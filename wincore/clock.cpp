#include "wincore/clock.h"

#include <cstdint>

#include "platform/system.h"
#include "wincore/winmain.h"

namespace {

bool useMultimediaTimer = false;
std::uint64_t counterFrequency = 0;
std::uint64_t originCounter = 0;  // the counter when the clock started
std::uint64_t latestCounter = 0;  // the highest reading since
std::uint32_t originTotal = 0;    // the total when the clock started
std::uint32_t total = 0;

}  // namespace

void initTimer() {
    std::uint64_t frequency = 0;
    if (platform::queryCounterFrequency(frequency) && frequency != 0) {
        useMultimediaTimer = false;
        counterFrequency = frequency;
        originCounter = latestCounter = platform::queryCounter();
        originTotal = total;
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
    // Read before it was started, the clock starts now rather than stand still (and hang
    // every wait on it).
    if (counterFrequency == 0) {
        initTimer();
        if (useMultimediaTimer) return platform::milliseconds() * 1180u;
    }
    // The total is the whole time since the start scaled at once, never a sum of rounded
    // differences: readings far under a tick apart would add nothing, and readings just over
    // half a tick apart would each add a whole one. A counter that runs backwards adds nothing.
    const std::uint64_t now = platform::queryCounter();
    if (static_cast<std::int64_t>(now - latestCounter) > 0) latestCounter = now;
    const std::uint64_t elapsed = latestCounter - originCounter;
    // Whole seconds and the remainder apart give the same ticks as one wide division, at a
    // fraction of its cost (scripts and gauges read the clock many times a frame).
    std::uint64_t ticks = 0;
    if (counterFrequency <= UINT64_MAX / kTicksPerSecond)
        ticks = elapsed / counterFrequency * kTicksPerSecond + elapsed % counterFrequency * kTicksPerSecond / counterFrequency;
    else
        ticks = static_cast<std::uint64_t>(static_cast<unsigned __int128>(elapsed) * kTicksPerSecond / counterFrequency);
    total = originTotal + static_cast<std::uint32_t>(ticks);
    return total;
}

void endTimerPeriod() {
    if (useMultimediaTimer) platform::endTimerPeriod(1);
}
