/*
 * Keeps a frequency as integer whole units and thousandths and moves it by digit, by channel or to
 * a limit. A double enters through setValue, and applyDefaults then stores the class settings and
 * snaps the fraction to the channel grid. Digit steps carry upward by recursion and wrap the whole
 * part at the limits, while channel steps walk a table from channelIndex and leave the whole part
 * alone. The channel steps trust that index, so a fraction changed directly or by digit needs
 * snapToChannel first. The subclasses mainly supply other defaults and limit builders, which the
 * shared code reaches through virtual calls.
 */
#include "core/navdb/freq.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/math/simutil.h"
#include "support/clone.h"

namespace {

// The 8.33-kHz channels within 100 kHz; 25 kHz takes every third, 50 kHz every sixth.
constexpr std::uint32_t kFreqChannels[12] = {0, 8, 17, 25, 33, 42, 50, 58, 67, 75, 83, 92};

// Table entries per channel step of a spacing mode; none for no spacing (or an unknown mode).
std::uint32_t freqChannelStep(std::uint32_t spacing) {
    switch (spacing) {
        case 1: return 1;
        case 2: return 3;
        case 3: return 6;
        default: return 0;
    }
}

// A carry or borrow past the tenth digit would wrap the 32-bit part and never end.
constexpr int kFreqTopDigit = 9;
// The fraction's units: no digit lies below it.
constexpr int kFreqLowestDigit = -3;

}  // namespace

// The test is written as a negated "in range" because every comparison with a NaN is false, so NaN
// also ends up as 0. It must come before the casts, which are undefined for values that don't fit.
void CFreq::setValue(double mhz) {
    // A damaged file's value (not a number, negative, too large for 32 bits) is no frequency.
    if (!(mhz >= 0.0 && mhz < 4294967296.0)) mhz = 0.0;
    whole = static_cast<std::uint32_t>(mhz);
    // Needs the new whole part. The cast truncates, so 118.1 becomes 118.099; with 8.33-kHz
    // defaults the later snap makes it 118.100 again.
    fraction = static_cast<std::uint32_t>((mhz - whole) * 1000.0);
}

CFreq::CFreq(double mhz, int withDefaults) {
    setValue(mhz);
    if (withDefaults == 1) CFreq::setDefaults();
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

CFreq* CFreq::clone() const { return cloneOf(*this); }

void CFreq::applyDefaults(std::uint32_t spacingMode, std::uint32_t carryOn, std::uint32_t base, std::uint32_t low,
                          std::uint32_t lowFrac, std::uint32_t high, std::uint32_t highFrac) {
    spacing = spacingMode;
    carry = carryOn;
    digitBase = base;
    lowWhole = low;
    lowFraction = lowFrac;
    highWhole = high;
    highFraction = highFrac;
    snapToChannel();
}

void CFreq::setDefaults() { applyDefaults(1, 1, 10, 0, 0, 9999, 999); }

CFreq& CFreq::highLimit(CFreq& result, int withDefaults) const {
    result.whole = highWhole;
    result.fraction = highFraction;
    // The qualified call gives the plain defaults even when `result` is an object of a subclass.
    // Without defaults, only the two value fields of `result` change.
    if (withDefaults == 1) result.CFreq::setDefaults();
    return result;
}

CFreq& CFreq::lowLimit(CFreq& result, int withDefaults) const {
    result.whole = lowWhole;
    result.fraction = lowFraction;
    if (withDefaults == 1) result.CFreq::setDefaults();
    return result;
}

std::uint32_t CFreq::nextChannel() {
    // The remainder keeps a stray index inside the table.
    std::uint32_t index = channelIndex % 12 + freqChannelStep(spacing);
    std::uint32_t hundreds = fraction / 100 % 10;
    // Past the last entry the tenths move on, and 9 goes to 0 without touching whole. At 50 kHz,
    // 108.950 has index 6; 6 + 6 = 12 wraps to 0 and the result is 108.000.
    if (index > 11) {
        index -= 12;
        hundreds = (hundreds + 1) % 10;
    }
    channelIndex = index;
    fraction = kFreqChannels[index] + hundreds * 100;
    return fraction;
}

std::uint32_t CFreq::previousChannel() {
    // Signed, because the difference can fall below zero: from 108.000 at 50 kHz it is -6, which
    // becomes index 6 with tenths 9, so 108.950.
    int index = static_cast<int>(channelIndex % 12) - static_cast<int>(freqChannelStep(spacing));
    std::uint32_t hundreds = fraction / 100 % 10;
    if (index < 0) {
        index += 12;
        hundreds = hundreds == 0 ? 9 : hundreds - 1;
    }
    channelIndex = static_cast<std::uint32_t>(index);
    fraction = kFreqChannels[index] + hundreds * 100;
    return fraction;
}

namespace {
// The field and the decimal position in it of a digit position; null beyond the thousandths.
std::uint32_t* freqDigitField(CFreq& f, int position, int& at) {
    if (position >= 0) {
        at = position;
        return &f.whole;
    }
    if (position < kFreqLowestDigit) return nullptr;
    // Position -1 is the hundreds digit of the fraction (2), and -3 its units (0).
    at = 3 + position;
    return &f.fraction;
}
}  // namespace

std::uint32_t CFreq::digit(int position) const {
    int at = 0;
    // The cast only lets the shared helper serve a const object; the field is read, not written.
    const std::uint32_t* field = freqDigitField(const_cast<CFreq&>(*this), position, at);
    return field ? decimalDigit(*field, at) : 0;
}

void CFreq::setDigit(int position, std::uint32_t value) {
    int at = 0;
    // No carry, limit check or snap happens here, so a code or frequency can be typed digit by
    // digit through values that are out of range.
    if (std::uint32_t* field = freqDigitField(*this, position, at)) setDecimalDigit(field, at, value % 10);
}

bool CFreq::stepDigitUp(int position) {
    int at = 0;
    std::uint32_t* field = freqDigitField(*this, position, at);
    if (!field) return false;
    const std::uint32_t d = decimalDigit(*field, at);
    // The highest digit is digitBase - 1, so 7 wraps to 0 for a transponder and 9 for the others.
    const bool wrapped = d + 1 > digitBase - 1;
    setDecimalDigit(field, at, wrapped ? 0 : d + 1);
    return wrapped;
}

bool CFreq::stepDigitDown(int position) {
    int at = 0;
    std::uint32_t* field = freqDigitField(*this, position, at);
    if (!field) return false;
    const std::uint32_t d = decimalDigit(*field, at);
    const bool wrapped = d == 0;
    setDecimalDigit(field, at, wrapped ? digitBase - 1 : d - 1);
    return wrapped;
}

void CFreq::incrementDigit(int position) {
    if (position < kFreqLowestDigit) return;
    // Since -1 + 1 is 0, a carry out of the tenths reaches the units of the whole part: 118.950
    // stepped at -1 becomes 119.050.
    if (stepDigitUp(position) && carry && position < kFreqTopDigit) incrementDigit(position + 1);
    // Only the whole part wraps and the fraction stays: NAV 117.950 stepped at position 0 reaches
    // 118 and becomes 108.950.
    if (highWhole < whole) whole = lowWhole;
}

void CFreq::decrementDigit(int position) {
    if (position < kFreqLowestDigit) return;
    // The digit is written before the borrow moves on. NDB 200 stepped down at the units passes
    // through 209 and 299 to 199, which is below the limit and becomes 1799.
    if (stepDigitDown(position) && carry && position < kFreqTopDigit) decrementDigit(position + 1);
    if (whole < lowWhole) whole = highWhole;
}

// Sets channelIndex and fraction together so that they agree for the next channel step.
void CFreq::snapToChannel() {
    if (spacing == 0) {
        channelIndex = 0;
        fraction = 0;
        return;
    }
    // An unknown spacing has step 0, which would keep the loop below from advancing.
    if (spacing > 3) return;
    const int step = static_cast<int>(freqChannelStep(spacing));
    int hundreds = static_cast<int>(fraction / 100);
    const int rest = static_cast<int>(fraction % 100);
    int best = 0;
    int bestDistance = 1000;
    for (int i = 0; i < 12; i += step) {
        const int d = std::abs(rest - static_cast<int>(kFreqChannels[i]));
        if (d < bestDistance) {  // a tie keeps the first
            best = i;
            bestDistance = d;
        }
        if (d == 0) break;
    }
    // The table ends below 100, so the first channel of the next hundred is tried separately. At
    // 50 kHz, 108.990 is 40 away from .950 but 10 away from 109.000, so it moves up and carries
    // into whole. A tie stays on the lower channel: .975 becomes .950.
    if (bestDistance != 0 && std::abs(rest - 100) < bestDistance) {
        best = 0;
        if (++hundreds >= 10) {
            hundreds = 0;
            ++whole;
        }
    }
    channelIndex = static_cast<std::uint32_t>(best);
    fraction = kFreqChannels[best] + static_cast<std::uint32_t>(hundreds) * 100;
}

bool CFreq::isInRange() const {
    if (whole == 0) return false;
    // Returns before the low limit is looked at, so without a high limit any nonzero whole part
    // passes.
    if (highWhole == 0) return true;
    const bool aboveHigh = whole > highWhole || (whole == highWhole && fraction > highFraction);
    const bool belowLow = whole < lowWhole || (whole == lowWhole && fraction < lowFraction);
    return !aboveHigh && !belowLow;
}

// Compares with the limits as currently set, then takes the value and settings built with
// defaults, so limits set by hand are replaced when the value moves. The virtual calls pick the
// class: NAV 120.000 becomes 117.950. Returns 0 when nothing changed.
int CFreq::clampToRange() {
    CFreq limit;
    if (*this > highLimit(limit, 0)) {
        CFreq clamped;
        *this = highLimit(clamped, 1);
        return 1;
    }
    if (*this < lowLimit(limit, 0)) {
        CFreq clamped;
        *this = lowLimit(clamped, 1);
        return 1;
    }
    return 0;
}

void CFreq::format(char* buffer, std::size_t size, int wholeDigits, int fractionDigits) const {
    if (!buffer || size == 0) return;
    // Digits are cut, not rounded: .275 with two digits shows 27. Zero padding keeps the place
    // value, so 25 thousandths print as .025.
    std::uint32_t shown = fraction;
    if (fractionDigits == 1)
        shown = fraction / 100;
    else if (fractionDigits == 2)
        shown = fraction / 10;
    if (fractionDigits == 0)
        std::snprintf(buffer, size, "%0*u", wholeDigits, whole);
    else if (wholeDigits == 0)
        std::snprintf(buffer, size, ".%0*u", fractionDigits, shown);
    else
        std::snprintf(buffer, size, "%0*u.%0*u", wholeDigits, whole, fractionDigits, shown);
}

// Every field is replaced, so a subclass object loses its own spacing and limits as well.
void CFreq::setMHz(double mhz) { *this = CFreq(mhz, 1); }

void CFreq::setHighLimit(const CFreq& other) {
    highWhole = other.whole;
    highFraction = other.fraction;
}

void CFreq::setLowLimit(const CFreq& other) {
    lowWhole = other.whole;
    lowFraction = other.fraction;
}

// Works on local objects through base pointers, so each class's overrides are run and this object
// is not touched.
std::uint32_t CFreq::selfTest() const {
    CFreq plain(1234.567, 1);
    CNDBFreq ndb(555.0, 1);
    CTransponderFreq code(1111.0, 1);
    CNavFreq nav(108.777, 1);
    CFreq* all[] = {&plain, &ndb, &code, &nav};
    for (CFreq* f : all) {
        for (int position = -3; position <= 4; ++position) {
            f->setDigit(position, f->digit(position));
            for (int i = 0; i < 9; ++i) f->incrementDigit(position);
            for (int i = 0; i < 9; ++i) f->decrementDigit(position);
        }
    }
    nav.clampToRange();
    std::uint32_t last = nav.fraction;
    for (int i = 0; i < 21; ++i) last = nav.nextChannel();
    for (int i = 0; i < 21; ++i) last = nav.previousChannel();
    return last;
}

// ---- NAV ----

CNavFreq::CNavFreq(double mhz, int withDefaults) {
    setValue(mhz);
    if (withDefaults == 1) CNavFreq::setDefaults();
}

// The fraction is copied as well, so the snap has something to round: 120.033 becomes 120.050. The
// value may still lie outside the NAV limits.
CNavFreq::CNavFreq(const CFreq& other) : CFreq(other) { CNavFreq::setDefaults(); }

CNavFreq& CNavFreq::operator=(double mhz) {
    *this = CNavFreq(mhz, 1);
    return *this;
}

void CNavFreq::setDefaults() { applyDefaults(3, 1, 10, 108, 0, 117, 950); }

namespace {
// A subclass's limit: taken into a value of that class, snapped to its grid with its defaults.
template <class Freq>
CFreq& freqClassLimit(const Freq& self, CFreq& result, int withDefaults, std::uint32_t limitWhole,
                  std::uint32_t limitFraction) {
    // A copy of the owner, so without defaults `result` receives its spacing and limits too, not
    // just the value. Nothing is written to `result` until the end, so it may be the owner itself.
    Freq limit(self);
    limit.whole = limitWhole;
    limit.fraction = limitFraction;
    // Snaps the limit too: a NAV high limit set to 117.930 comes out as 117.950.
    if (withDefaults == 1) limit.setDefaults();
    result = limit;
    return result;
}

// The whole-unit classes always give their defaults; the fraction is the stored one only
// without them.
template <class Freq>
CFreq& freqWholeLimit(CFreq& result, int withDefaults, std::uint32_t limitWhole, std::uint32_t limitFraction) {
    // Built with defaults whatever the flag says; the flag decides only about the fraction, which
    // is set afterwards so that the snap can't clear it.
    Freq limit(0.0, 1);
    limit.whole = limitWhole;
    limit.fraction = withDefaults == 1 ? 0 : limitFraction;
    result = limit;
    return result;
}
}  // namespace

CFreq& CNavFreq::highLimit(CFreq& result, int withDefaults) const {
    return freqClassLimit(*this, result, withDefaults, highWhole, highFraction);
}

CFreq& CNavFreq::lowLimit(CFreq& result, int withDefaults) const {
    return freqClassLimit(*this, result, withDefaults, lowWhole, lowFraction);
}

// ---- COM ----

CComFreq::CComFreq(double mhz, int withDefaults) {
    setValue(mhz);
    if (withDefaults == 1) CComFreq::setDefaults();
}

CComFreq::CComFreq(const CFreq& other) : CFreq(other) { CComFreq::setDefaults(); }

void CComFreq::setDefaults() { applyDefaults(1, 1, 10, 118, 0, 136, 975); }

CFreq& CComFreq::highLimit(CFreq& result, int withDefaults) const {
    return freqClassLimit(*this, result, withDefaults, highWhole, highFraction);
}

CFreq& CComFreq::lowLimit(CFreq& result, int withDefaults) const {
    return freqClassLimit(*this, result, withDefaults, lowWhole, lowFraction);
}

// ---- NDB ----

CNDBFreq::CNDBFreq(double kHz, int withDefaults) {
    setValue(kHz);
    if (withDefaults == 1) CNDBFreq::setDefaults();
}

CNDBFreq::CNDBFreq(const CFreq& other) {
    whole = other.whole;
    CNDBFreq::setDefaults();
}

// Spacing 0 makes the snap clear the fraction, so 350.7 kHz becomes 350.
void CNDBFreq::setDefaults() { applyDefaults(0, 1, 10, 200, 0, 1799, 0); }

CFreq& CNDBFreq::highLimit(CFreq& result, int withDefaults) const {
    return freqWholeLimit<CNDBFreq>(result, withDefaults, highWhole, highFraction);
}

CFreq& CNDBFreq::lowLimit(CFreq& result, int withDefaults) const {
    return freqWholeLimit<CNDBFreq>(result, withDefaults, lowWhole, lowFraction);
}

// ---- transponder ----

CTransponderFreq::CTransponderFreq(double code, int withDefaults) {
    setValue(code);
    if (withDefaults == 1) CTransponderFreq::setDefaults();
}

CTransponderFreq::CTransponderFreq(const CFreq& other) {
    // The base starts at zero, so the other frequency's fraction is not taken over.
    whole = other.whole;
    CTransponderFreq::setDefaults();
}

CTransponderFreq& CTransponderFreq::operator=(double code) {
    *this = CTransponderFreq(code, 1);
    return *this;
}

// With carry off each digit turns alone: 1207 stepped up at the units becomes 1200, not 1210.
void CTransponderFreq::setDefaults() { applyDefaults(0, 0, 8, 0, 0, 7777, 0); }

bool CTransponderFreq::isInRange() const {
    // Rejects codes with more than four digits, which the loop would not see. The loop is needed
    // too, because 1289 is below 7777 but has digits that are not octal. It relies on the digit
    // base of 8 from setDefaults.
    if (whole > 7777) return false;
    for (int position = 0; position < 4; ++position)
        if (decimalDigit(whole, position) > digitBase - 1) return false;
    return true;
}

// The stored limits are decimal digits, so 7777 passes through as the plain number, with the
// transponder settings.
CFreq& CTransponderFreq::highLimit(CFreq& result, int withDefaults) const {
    return freqWholeLimit<CTransponderFreq>(result, withDefaults, highWhole, highFraction);
}

CFreq& CTransponderFreq::lowLimit(CFreq& result, int withDefaults) const {
    return freqWholeLimit<CTransponderFreq>(result, withDefaults, lowWhole, lowFraction);
}
