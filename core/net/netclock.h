// The client's clock: a 32-bit stamp counting 4096 ticks per second, read from the platform's
// counter (tests move it through platform::setCounterSource). Stamps wrap after about twelve
// days, so they are compared by their signed difference, never by their order.
#pragma once
#include <cstdint>

using NetClockStamp = std::uint32_t;

constexpr std::uint32_t kNetClockTicksPerSecond = 4096;

NetClockStamp readClock();
// The stamp that many seconds before the given one.
NetClockStamp clockStampBefore(NetClockStamp stamp, float seconds);
// Seconds from the stamp to now; 0 for a stamp in the future.
float secondsSince(NetClockStamp stamp);
