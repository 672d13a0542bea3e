/*
 * Implements the editable fields of the GPS pages: numbers, cycling states and unit selectors.
 * Number fields clamp and round a value and keep its text in step with it, while state fields move
 * through a fixed range on mouse clicks. The unit selectors write straight into the receiver's
 * settings. Velocity and altitude fields keep a copy of their unit, and convert their value when a
 * draw finds that the receiver's has changed.
 */
#include "ui/gps/gpsnumberfields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/gps/gpsunits.h"
#include "core/math/angles.h"
#include "ui/gps/kln89gps.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"

namespace {
void requireOwner(const CKLN89GPSRadio* receiver) {
    if (!receiver) GTFO_AT("ui/gpsfield", 0, "ERROR: CKLN89GPSRadio *owner == NULL");
}

int decimalLength(int n) {
    char digits[16];
    // snprintf returns the character count, sign included: 9999 gives 4 and -25 gives 3.
    return std::snprintf(digits, sizeof digits, "%d", n);
}

// Halves go up: with step 100, 149 becomes 100 and 150 becomes 200.
int roundedToStep(int value, int step) {
    if (step <= 1) return value;
    const int r = value % step;
    return r < step / 2 ? value - r : value - r + step;
}

int truncated(double v) { return static_cast<int>(v); }

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
}  // namespace

// ---- CGPSIntField ----

void CGPSIntField::setOwner(CKLN89GPSRadio* receiver) {
    // Resets the limits to 0, so the field can hold nothing but 0 until setMaximum is called.
    // Limits and step must therefore be set after the owner.
    CGPSStringField::setOwner(receiver);
    kind = 3;
    maximum = 0;
    minimum = 0;
    step = 1;
    setValue(0);
}

// Also sizes the field to the digits of the limit, so 9999 gives four cells. The current value is
// not clamped again until the next setValue.
void CGPSIntField::setMaximum(int n) {
    maximum = n;
    const int digits = decimalLength(n);
    if (digits != length) setLength(digits);
}

void CGPSIntField::setMinimum(int n) {
    minimum = n;
    // A value of -1 counts as not yet set and takes the new minimum; other values stay as they
    // are.
    if (value == -1) {
        value = n;
        format();
    }
}

void CGPSIntField::setValue(int n) {
    if (n < minimum) n = minimum;
    if (n > maximum) n = maximum;
    value = roundedToStep(n, step);
    format();
}

// A value wider than the cells shows its right-most digits.
void CGPSIntField::format() {
    std::memset(text_, '0', static_cast<std::size_t>(length));
    text_[length] = 0;
    // Widened first, because the magnitude of the lowest int does not fit in an int.
    long long magnitude = std::llabs(static_cast<long long>(value));
    for (int j = length - 1; j >= 0 && magnitude > 0; --j, magnitude /= 10)
        text_[j] = static_cast<char>('0' + magnitude % 10);
    // The sign takes the first cell: -5 in three cells reads "-05".
    if (value < 0 && length > 0) text_[0] = '-';
}

// The digit under the cursor sets the amount: cursor 1 in four cells gives 100. Off the digits it
// is the plain step, and it never falls below the step. The loop's limit stops the place at
// 1000000000, which still fits in an int.
int CGPSIntField::stepAmount() {
    trackMouse();
    if (cursor < 0 || cursor >= length) return step;
    int place = 1;
    for (int j = length - cursor - 1; j > 0 && place <= 100000000; --j) place *= 10;
    return place < step ? step : place;
}

void CGPSIntField::nextCharacter() {
    // Added in 64 bits so the sum cannot overflow before it is compared. Going past the maximum
    // wraps to the minimum: with a maximum of 9999, 9950 plus 100 wraps.
    const long long next = static_cast<long long>(value) + stepAmount();
    if (next > maximum)
        setValue(minimum);
    else
        setValue(static_cast<int>(next));
}

void CGPSIntField::previousCharacter() {
    const long long previous = static_cast<long long>(value) - stepAmount();
    if (previous < minimum)
        setValue(maximum);
    else
        setValue(static_cast<int>(previous));
}

// ---- CGPSVelocityField ----

void CGPSVelocityField::setOwner(CKLN89GPSRadio* receiver) {
    requireOwner(receiver);
    CGPSIntField::setOwner(receiver);
    units = receiver->distanceUnits;
}

// Returns feet per second: 100 knots gives 168.9. It uses the field's own unit, not the
// receiver's, because the value stays in the old unit until the next draw converts it.
double CGPSVelocityField::getNumber() const {
    if (units == 0) return value * 1.689;
    if (units == 1) return value / 1.09728;
    return 0.0;
}

void CGPSVelocityField::draw() {
    if (owner && owner->distanceUnits != units) {
        // The fraction is cut off in conversion: 100 knots is 185.33 km/h and becomes 185.
        units = owner->distanceUnits;
        if (units == 0)
            setValue(truncated(value * 0.592066 * (1.0 / 1.09728)));
        else if (units == 1)
            setValue(truncated(value * 1.09728 * 1.689));
    }
    CGPSIntField::draw();
}

// ---- CGPSAltAptField ----

void CGPSAltAptField::setOwner(CKLN89GPSRadio* receiver) {
    requireOwner(receiver);
    CGPSIntField::setOwner(receiver);
    units = receiver->altitudeUnits;
    // Must follow the base call, which sets the step back to 1.
    step = units == 1 ? 10 : 100;
}

double CGPSAltAptField::getNumber() const {
    if (units == 0) return value;
    if (units == 1) return value / 0.3048;
    return 0.0;
}

void CGPSAltAptField::draw() {
    if (owner && owner->altitudeUnits != units) {
        units = owner->altitudeUnits;
        if (units == 1) {
            // The step changes before setValue, which rounds with it. 5000 ft is about 1524 m and
            // becomes 1520; going back, 4986 rounds to 5000.
            step = 10;
            setValue(truncated(value * 0.3048));
        } else if (units == 0) {
            step = 100;
            setValue(truncated(value / 0.3048));
        }
    }
    CGPSIntField::draw();
}

// ---- CGPSBaroField ----

// The parts are members, not owned children: take them out before the container deletes its
// children.
CGPSBaroField::~CGPSBaroField() {
    for (CGPSIntField& part : parts) removeChild(&part);
}

void CGPSBaroField::setOwner(CKLN89GPSRadio* receiver) {
    CGPSContainerField::setOwner(receiver);
    units = receiver->baroUnits;
    for (CGPSIntField& part : parts) {
        // Resets each part's limits to 0, so they have to be given after this call. The parent
        // test below prevents adding a part twice.
        part.setOwner(receiver);
        if (part.getParent() != this) addChild(&part);
    }
}

double CGPSBaroField::unitFactor() const {
    if (units == 0) return 1.0;
    // Converts millibars or hectopascals to inches of mercury: 1013 / 33.88 is about 29.90.
    if (units == 1 || units == 2) return 1.0 / 33.88;
    return 0.0;
}

void CGPSBaroField::draw() {
    if (owner) units = owner->baroUnits;
    CGPSContainerField::draw();
}

// ---- CGPSStateField and its kinds ----

void CGPSStateField::mouseNotice(SMouseNotice& mouse) {
    if (mouse.isRightClick())
        setState(state + 1 >= stateCount ? 0 : state + 1);
    else if (mouse.isLeftClick())
        setState(state - 1 < 0 ? stateCount - 1 : state - 1);
}

void CGPSStateField::draw() { drawHoverBlinking(shownText()); }

void CGPSTimeZoneField::setOwner(CKLN89GPSRadio* receiver) {
    CGPSStateField::setOwner(receiver);
    setLength(3);
}

int CGPSTimeZoneField::utcOffset() const { return zoneHours(state); }

const char* CGPSTimeZoneField::shownText() const { return zoneShortName(state); }

void CGPSMonthField::setOwner(CKLN89GPSRadio* receiver) {
    CGPSStateField::setOwner(receiver);
    setLength(3);
    // Sets the same month again so that its name is put into the field's text.
    setState(state);
}

void CGPSMonthField::setState(int n) {
    state = n;
    // A month outside 0 to 11 is stored but leaves the old name showing.
    if (n >= 0 && n < 12) setFieldText(kMonths[n]);
}

double bearingTo(const CKLN89GPSRadio& gps, const SPosition& target) {
    const CVehicle* vehicle = gps.ownerVehicle();
    const SPosition aircraft = vehicle ? vehicle->cgPosition() : SPosition{};
    // The course is true and in radians; subtracting the variation at the target makes it
    // magnetic. A true 10 with variation 15 gives -5, wrapped to 355.
    return wrap360(aircraft.courseTo(target) * 180.0 / M_PI - target.magneticVariation());
}

void CGPSToFromField::setOwner(CKLN89GPSRadio* receiver) {
    CGPSStateField::setOwner(receiver);
    setLength(6);
    updateText();
}

void CGPSToFromField::setTarget(const SPosition& position) {
    target = position;
    valid = 1;
    updateText();
}

// The text fills the six cells: three digits or dashes, the mark and two letters. Dashes stay
// until a target has been set and there is an owner.
void CGPSToFromField::updateText() {
    const char* way = state == 1 ? "To" : "Fr";
    char shown[CGPSPageField::kTextSize];
    if (!valid || !owner) {
        std::snprintf(shown, sizeof shown, "---^%s", way);
    } else {
        toBearing = static_cast<int>(bearingTo(*owner, target));
        // The radial is the reverse of the bearing: 90 gives -90, wrapped to 270.
        fromRadial = wrap360i(toBearing - 180);
        std::snprintf(shown, sizeof shown, "%03d^%s", state == 1 ? toBearing : fromRadial, way);
    }
    // The text is rebuilt on each draw, so the cursor is put back to stay where the user left it.
    const int keep = cursor;
    setFieldText(shown);
    cursor = keep;
}

const char* CGPSToFromField::shownText() const { return text_; }

void CGPSToFromField::mouseNotice(SMouseNotice& mouse) {
    // Recorded before the click test, so notices other than clicks are noted too.
    recordMouse(mouse);
    if (!mouse.isClick()) return;
    state = state == 0 ? 1 : 0;
    updateText();
}

void CGPSToFromField::draw() {
    // Refreshed here because the bearing changes as the aircraft moves. A disabled field still
    // gets the new text, but dim and without the hover blinking.
    updateText();
    if (owner && !isEnabled()) {
        setDimColour(*owner);
        drawTextAt(pageSurface(), text_);
        return;
    }
    CGPSStateField::draw();
}

// ---- unit fields ----

void CGPSUnitsField::setOwner(CKLN89GPSRadio* receiver) {
    CGPSPageField::setOwner(receiver);
    setLength(cells());
    // Needs the owner set by the base call, since the setting lives in the receiver. Attaching the
    // field therefore returns that unit to 0 for everything that reads it.
    setting() = 0;
}

void CGPSUnitsField::mouseNotice(SMouseNotice& mouse) {
    if (!owner) return;
    // A reference into the receiver, so a click takes effect at once and number fields follow at
    // their next draw. Here a left click steps forward, the reverse of CGPSStateField.
    std::int32_t& units = setting();
    const int count = valueCount();
    if (mouse.isLeftClick())
        units = units + 1 >= count ? 0 : units + 1;
    else if (mouse.isRightClick())
        units = units - 1 < 0 ? count - 1 : units - 1;
}

void CGPSUnitsField::draw() {
    if (owner) drawHoverBlinking(shownText());
}

std::int32_t& CGPSBaroUnitsField::setting() const { return owner->baroUnits; }
const char* CGPSBaroUnitsField::valueText(int value) const {
    return value == 0 ? "\"" : value == 1 ? "mB" : value == 2 ? "hP" : "";
}

std::int32_t& CGPSAltAptUnitsField::setting() const { return owner->altitudeUnits; }
const char* CGPSAltAptUnitsField::valueText(int value) const { return value == 0 ? "ft" : value == 1 ? "m" : ""; }

std::int32_t& CGPSDistVelUnitsField::setting() const { return owner->distanceUnits; }
const char* CGPSDistVelUnitsField::valueText(int value) const {
    return value == 0 ? "nm-kt" : value == 1 ? "km-;<" : "";
}

std::int32_t& CGPSLiquidUnitsField::setting() const { return owner->fuelUnits; }
const char* CGPSLiquidUnitsField::valueText(int value) const {
    // The value is only checked against the range 0 to 4; the text itself is looked up from the
    // receiver.
    return value >= 0 && value < 5 ? fuelUnitText(*owner) : "";
}
