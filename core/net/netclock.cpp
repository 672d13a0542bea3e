#include "core/net/netclock.h"

#include "platform/system.h"

NetClockStamp readClock() {
    const std::uint64_t ns = platform::queryCounter();
    // Split so the product cannot overflow 64 bits however long the machine has been up.
    // The counter is monotonic, so the stamp never goes backwards either.
    const std::uint64_t ticks = (ns / 1000000000u) * kNetClockTicksPerSecond +
                                (ns % 1000000000u) * kNetClockTicksPerSecond / 1000000000u;
    return static_cast<NetClockStamp>(ticks);
}

NetClockStamp clockStampBefore(NetClockStamp stamp, float seconds) {
    return stamp - static_cast<std::uint32_t>(static_cast<std::int64_t>(seconds * kNetClockTicksPerSecond));
}

float secondsSince(NetClockStamp stamp) {
    const auto diff = static_cast<std::int32_t>(readClock() - stamp);
    return diff <= 0 ? 0.0f : static_cast<float>(diff) / kNetClockTicksPerSecond;
}
