// The process's network clock: a 32-bit count of 1/4096 s that the program's running clock
// advances. The multiplayer client stamps its messages with it and measures ages from the
// stamps. Stamps wrap after about 12.1 days, so ages come from the signed difference.
#pragma once
#include <cstdint>

using NetworkStamp = std::int32_t;

constexpr std::int32_t kNetworkUnitsPerSecond = 4096;

// Advances the clock and writes the count to the stamp; returns it. The first call only
// starts the clock.
NetworkStamp networkTime(NetworkStamp& stamp);
// out = stamp less the seconds (truncated toward zero to whole units).
void networkTimeMinusSeconds(NetworkStamp stamp, float seconds, NetworkStamp& out);
// Advances the clock; the seconds from the stamp to now, 0 for a stamp in the future.
float secondsSinceNetworkTime(NetworkStamp stamp);

// The clock's state, for tests that put the clock where they need it.
struct SNetworkClock {
    std::int32_t count = 0;
    double fraction = 0.0;        // units not yet added to the count
    std::uint32_t lastTicks = 0;  // the running clock at the last advance; 0: never read
};
SNetworkClock& networkClockState();
