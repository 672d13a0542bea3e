/*
 * Turns readings of the running clock into a count kept in one shared state. Asking for the time
 * or for an age first folds the ticks since the last reading into that state, while subtracting
 * seconds is plain arithmetic that leaves it alone.
 */
#include "core/terrain/networkclock.h"

#include <cmath>

#include "wincore/clock.h"

namespace {

SNetworkClock state;

void advance() {
    const std::uint32_t now = readTicks();
    const std::uint32_t previous = state.lastTicks;
    state.lastTicks = now;
    if (previous == 0) return;
    // The signed difference survives a wrap of the tick counter while readings lie less than 2^31
    // ticks, about 30 minutes, apart.
    const auto ticks = static_cast<std::int32_t>(now - previous);
    // 1/288 unit a tick; the fraction carries what a few ticks apart would lose.
    const double d = static_cast<double>(ticks) * kNetworkUnitsPerSecond / kTicksPerSecond;
    // lastTicks already holds the new reading, so counting resumes from there.
    if (d <= 0.0) return;
    state.fraction += d;
    const double whole = std::floor(state.fraction);
    // Added as unsigned so that the count wraps; signed overflow would be undefined.
    state.count = static_cast<std::int32_t>(static_cast<std::uint32_t>(state.count) +
                                            static_cast<std::uint32_t>(static_cast<std::int64_t>(whole)));
    state.fraction -= whole;
}

}  // namespace

SNetworkClock& networkClockState() { return state; }

NetworkStamp networkTime(NetworkStamp& stamp) {
    advance();
    stamp = state.count;
    return stamp;
}

void networkTimeMinusSeconds(NetworkStamp stamp, float seconds, NetworkStamp& out) {
    const auto units = static_cast<std::int64_t>(static_cast<double>(seconds) * kNetworkUnitsPerSecond);
    out = static_cast<NetworkStamp>(static_cast<std::uint32_t>(stamp) - static_cast<std::uint32_t>(units));
}

float secondsSinceNetworkTime(NetworkStamp stamp) {
    advance();
    const auto difference =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(state.count) - static_cast<std::uint32_t>(stamp));
    if (difference < 0) return 0.0f;
    return static_cast<float>(difference) / kNetworkUnitsPerSecond;
}
