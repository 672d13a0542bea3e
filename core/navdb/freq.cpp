#include "core/navdb/freq.h"

#include <cstdint>
#include <cstdlib>

namespace {
// The 8.33-kHz channels within 100 kHz; 25 kHz takes every third, 50 kHz every sixth.
constexpr std::uint32_t kChannels[12] = {0, 8, 17, 25, 33, 42, 50, 58, 67, 75, 83, 92};
}  // namespace

CFreq::CFreq(double mhz, int withDefaults) {
    // A file's value that is not a number or beyond the parts' range is no frequency.
    if (!(mhz >= 0.0 && mhz < 4.0e9)) mhz = 0.0;
    whole = static_cast<std::uint32_t>(static_cast<std::int64_t>(mhz));
    fraction = static_cast<std::uint32_t>(static_cast<std::int64_t>((mhz - whole) * 1000.0));
    if (withDefaults == 1) setDefaults();
}

CFreq& CFreq::operator=(const CFreq& other) {
    if (this == &other) return *this;
    whole = other.whole;
    fraction = other.fraction;
    carry = other.carry;
    spacing = other.spacing;
    channelIndex = other.channelIndex;
    digitBase = other.digitBase;
    highWhole = other.highWhole;
    lowWhole = other.lowWhole;
    highFraction = other.highFraction;
    lowFraction = other.lowFraction;
    return *this;
}

void CFreq::setDefaults() {
    spacing = 1;
    carry = 1;
    digitBase = 10;
    lowWhole = 0;
    lowFraction = 0;
    highWhole = 9999;
    highFraction = 999;
    snapToChannel();
}

void CFreq::snapToChannel() {
    if (spacing == 0) {
        channelIndex = 0;
        fraction = 0;
        return;
    }
    if (spacing > 3) return;
    const int step = spacing == 1 ? 1 : spacing == 2 ? 3 : 6;
    int hundreds = static_cast<int>(fraction / 100);
    const int rest = static_cast<int>(fraction % 100);
    int best = 0;
    int bestDistance = 1000;
    for (int i = 0; i < 12; i += step) {
        const int d = std::abs(rest - static_cast<int>(kChannels[i]));
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        if (d == 0) break;
    }
    if (bestDistance != 0 && std::abs(rest - 100) < bestDistance) {
        best = 0;
        if (++hundreds == 10) {
            hundreds = 0;
            ++whole;
        }
    }
    channelIndex = static_cast<std::uint32_t>(best);
    fraction = kChannels[best] + static_cast<std::uint32_t>(hundreds) * 100;
}

bool CFreq::isInRange() const {
    if (whole == 0) return false;
    if (highWhole == 0) return true;
    const bool aboveHigh = whole > highWhole || (whole == highWhole && fraction > highFraction);
    const bool belowLow = whole < lowWhole || (whole == lowWhole && fraction < lowFraction);
    return !aboveHigh && !belowLow;
}

void CFreq::setMHz(double mhz) { *this = CFreq(mhz, 1); }
