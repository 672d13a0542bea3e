// What the NAV and COM heads share: the whole-MHz knob that wraps within the band and the
// three-by-two-digit window ("888.80" while the head tests itself).
#pragma once

#include "core/navdb/freq.h"
#include "support/stringsb.h"

// One MHz up or down; past the band's top (below its bottom whole MHz) the whole MHz wraps to
// the other end and the fraction stays. The band's bounds are fixed, not the radio's range.
inline double wholeKnobStep(double mhz, bool up, double lowWhole, double highWhole, double highBound) {
    if (up) return mhz + 1.0 > highBound ? mhz - highWhole + lowWhole : mhz + 1.0;
    return mhz - 1.0 < lowWhole ? mhz - lowWhole + highWhole : mhz - 1.0;
}

// Three whole and two fraction digits, zero-padded: 108.500 shows as "108.50".
inline void headFrequencyText(const CFreq& frequency, bool testMode, StringSB& out) {
    CFreq shown = frequency;
    if (testMode) {
        shown.whole = 888;
        shown.fraction = 800;
    }
    char text[16];
    shown.format(text, sizeof text, 3, 2);
    out = text;
}
