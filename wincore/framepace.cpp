#include "wincore/framepace.h"

#include <algorithm>

#include "platform/system.h"
#include "platform/window.h"
#include "wincore/winmain.h"

namespace {

constexpr std::int64_t kSecond = 1000000000;

bool paceStarted = false;
std::uint64_t paceFrameStart = 0;      // monotonic ns
std::uint64_t paceProcessorStart = 0;  // the process's processor ns as the last frame was measured
std::uint32_t pacePumpedAtStart = 0;    // the pump's message count then

}  // namespace

SFrameRest frameRest(const SFrameSpan& frame, int refreshRate, bool resting) {
    const std::int64_t period = kSecond / (refreshRate > 0 ? refreshRate : kUnknownRefreshRate);
    const std::int64_t elapsed = std::max<std::int64_t>(frame.elapsed, 0);
    std::int64_t length = period;
    if (resting) {
        const std::int64_t share = std::min(std::max<std::int64_t>(frame.processor, 0), kLongestRest) * kRestShare;
        length = std::max({length, kSecond / kRestTicksPerSecond, std::min(share, kLongestRest)});
    }
    SFrameRest rest;
    const std::int64_t left = std::max<std::int64_t>(length - elapsed, 0);
    rest.sleep = std::min(left, std::max<std::int64_t>(period - elapsed, 0));
    rest.wait = left - rest.sleep;
    return rest;
}

void restFrame(bool paused) {
    // A frame's processor time runs from the last frame's measure, its rest included: the work
    // a frame leaves to other threads (the renderer's drawing it) runs while the loop rests.
    const std::uint64_t processor = platform::processorTime();
    if (paceStarted) {
        const SFrameSpan frame{static_cast<std::int64_t>(platform::queryCounter() - paceFrameStart),
                               static_cast<std::int64_t>(processor - paceProcessorStart)};
        // A frame that took messages rests no longer than a flying one: the next frame shows
        // what they changed.
        const bool tookMessages = pumpedMessageCount() != pacePumpedAtStart;
        const bool resting = (paused || platform::windowMinimized(mainWindow)) && !tookMessages;
        const SFrameRest rest = frameRest(frame, platform::displayRefreshRate(mainWindow), resting);
        if (rest.sleep > 0) platform::sleepMicroseconds(static_cast<std::uint64_t>(rest.sleep + 999) / 1000);
        if (rest.wait > 0) platform::waitMessage(static_cast<int>((rest.wait + 999999) / 1000000));
    }
    paceStarted = true;
    paceFrameStart = platform::queryCounter();
    paceProcessorStart = processor;
    pacePumpedAtStart = pumpedMessageCount();
}
