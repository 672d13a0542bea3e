/*
 * Turns arc-seconds and simulation time into the texts of the position and date fields. A position
 * field converts its value into an SGPSAngle, writes the clamped parts into its sub-fields, and
 * adds the fixed glyphs when drawn. The date field takes the simulation date when it is bound, and
 * its month sub-field reports each state change so that the day's maximum follows. setOwner has to
 * come first, since it sizes the containers and places their parts.
 */
#include "ui/gps/gpsposfields.h"

#include <cmath>
#include <cstdio>

#include "ui/gps/gpsfont.h"
#include "ui/gps/gpsunits.h"
#include "core/base/qeltime.h"
#include "core/sim/situation.h"

namespace {
// The letter takes column 0, degrees end at column 3, "^" is at 4, minutes at 5 and 6, "." at 7,
// hundredths at 8 and 9, and "'" at 10.
constexpr int kPosFieldCells = 11;
constexpr double kArcSecondsPerDegree = 3600.0;

int posClamped(int n, int low, int high) { return n < low ? low : n > high ? high : n; }

// Containers of sub-fields are at least one cell high; a small-display cell is below the
// toolkit's least size.
void sizeToCells(CGPSComponentBase& field, const CKLN89GPSRadio& gps) {
    field.setMinimumSize(1, 1);
    field.setSize(kPosFieldCells * gpsCellWidth(gps), gpsCellHeight(gps));
}

void bindPart(CGPSContainerField& container, CGPSPageField& part, CKLN89GPSRadio* receiver) {
    part.setOwner(receiver);
    // A part that is already a child is not added twice, so setOwner can run again.
    if (part.getParent() != &container) container.addChild(&part);
}
}  // namespace

// ---- SGPSAngle ----

SGPSAngle::SGPSAngle(EKind kind, double arcSeconds) {
    if (kind == kLatitude)
        fromLatitude(arcSeconds);
    else
        fromLongitude(arcSeconds);
}

void SGPSAngle::clear() { hemisphere = degrees = minutes = hundredths = 0; }

// Cuts instead of rounding: 37.5083 gives 37 degrees, 30.498 minutes and so 30 and 49. Rounding
// could produce 60 minutes or 100 hundredths, which do not fit two-digit parts.
void SGPSAngle::split(double magnitudeDegrees) {
    // NaN and infinity become 0, and the limit of 360 keeps the conversion to an integer in range
    // and the degrees at three digits.
    if (!std::isfinite(magnitudeDegrees) || magnitudeDegrees < 0.0) magnitudeDegrees = 0.0;
    if (magnitudeDegrees > 360.0) magnitudeDegrees = 360.0;
    degrees = static_cast<std::int32_t>(magnitudeDegrees);
    const double m = (magnitudeDegrees - degrees) * 60.0;
    minutes = static_cast<std::int32_t>(m);
    hundredths = static_cast<std::int32_t>((m - minutes) * 100.0);
}

void SGPSAngle::fromLatitude(double arcSeconds) {
    // Only the sign picks the hemisphere: -120600 is S 33^30.00'. Values past 90 degrees are not
    // folded, so 869400 gives N241^30.00'.
    hemisphere = arcSeconds < 0.0 ? 1 : 0;
    split(std::fabs(arcSeconds) / kArcSecondsPerDegree);
}

void SGPSAngle::fromLongitude(double arcSeconds) {
    // Whole turns are removed first. Finiteness is tested before fmod, which would return NaN for
    // infinity.
    double d = std::isfinite(arcSeconds) ? std::fmod(arcSeconds / kArcSecondsPerDegree, 360.0) : 0.0;
    if (d < 0.0) d += 360.0;
    hemisphere = 0;
    // 241.5 degrees becomes 118.5 west, and -33.5 first becomes 326.5 and then 33.5 west. Exactly
    // 180 stays east.
    if (d > 180.0) {
        d = 360.0 - d;
        hemisphere = 1;
    }
    split(d);
}

void SGPSAngle::formatLatitude(char* out, std::size_t size) const {
    std::snprintf(out, size, "%s%3d^%02d.%02d'", hemisphere ? "S" : "N", degrees, minutes, hundredths);
}

void SGPSAngle::formatLongitude(char* out, std::size_t size) const {
    std::snprintf(out, size, "%s%3d^%02d.%02d'", hemisphere ? "W" : "E", degrees, minutes, hundredths);
}

// ---- CGPSLatLonField ----

// The parts are members, not owned children: take them out before the container deletes its
// children.
CGPSLatLonField::~CGPSLatLonField() {
    removeChild(&hemisphere);
    removeChild(&degrees);
    removeChild(&minutes);
    removeChild(&hundredths);
}

void CGPSLatLonField::setOwner(CKLN89GPSRadio* receiver) {
    CGPSContainerField::setOwner(receiver);
    sizeToCells(*this, *receiver);
    bindPart(*this, hemisphere, receiver);
    hemisphere.stateCount = 2;
    hemisphere.setLength(1);
    hemisphere.setCell(0, 0);
    bindPart(*this, degrees, receiver);
    // The maximum is set before the cell because it can change the part's length, which
    // monthChanged allows for as well.
    degrees.setMaximum(degreesMaximum());
    degrees.setCell(0, degreesColumn());
    bindPart(*this, minutes, receiver);
    minutes.setMaximum(59);
    minutes.setCell(0, 5);
    bindPart(*this, hundredths, receiver);
    hundredths.setMaximum(99);
    hundredths.setCell(0, 8);
    setValue(0.0);
}

void CGPSLatLonField::setValue(double arcSeconds) {
    convert(arcSeconds);
    hemisphere.setState(angle.hemisphere);
    char text[CGPSPageField::kTextSize];
    // Only the text is clamped; angle keeps the converted value. A longitude of exactly 180
    // degrees therefore reads 179 while angle.degrees is 180.
    std::snprintf(text, sizeof text, degreesFormat(), posClamped(angle.degrees, 0, degreesMaximum()));
    degrees.setFieldText(text);
    std::snprintf(text, sizeof text, "%02d", posClamped(angle.minutes, 0, 59));
    minutes.setFieldText(text);
    std::snprintf(text, sizeof text, "%02d", posClamped(angle.hundredths, 0, 99));
    hundredths.setFieldText(text);
}

void CGPSLatLonField::draw() {
    updateClip();
    if (!owner) return;
    // The letter is taken from the state on each draw, so a state changed by other means than
    // setValue shows up as well.
    const char letter[2] = {hemisphereLetters()[hemisphere.state ? 1 : 0], 0};
    hemisphere.setFieldText(letter);
    setDimColour(*owner);
    gpsDigitTextDraw(*this, 0, 4, "^");
    gpsDigitTextDraw(*this, 0, 7, ".");
    gpsDigitTextDraw(*this, 0, 10, "'");
}

// ---- CGPSDateField ----

int gpsDaysInMonth(int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? kDays[month - 1] : 0;
}

// month keeps a reference to this field for its reports; the constructor just stores it.
CGPSDateField::CGPSDateField() : month(*this) {}

CGPSDateField::~CGPSDateField() {
    removeChild(&day);
    removeChild(&month);
    removeChild(&year);
}

void CGPSDateField::CMonth::setState(int n) {
    // The base call comes first, because monthChanged reads the new state.
    CGPSMonthField::setState(n);
    date_.monthChanged();
}

void CGPSDateField::setOwner(CKLN89GPSRadio* receiver) {
    CGPSContainerField::setOwner(receiver);
    sizeToCells(*this, *receiver);
    bindPart(*this, day, receiver);
    day.setMaximum(31);
    day.setMinimum(1);
    bindPart(*this, month, receiver);
    bindPart(*this, year, receiver);
    year.setMaximum(9999);
    year.setValue(1999);
    day.setCell(0, 0);
    month.setCell(0, 3);
    year.setCell(0, 7);
    // Without a situation the default record gives day 1, month 1 and year 0.
    const SGPSDate today = situation ? dateOf(situation->situationTime) : SGPSDate{};
    // States count from 0 and the record's months from 1. The month goes before the day so that
    // the day is checked against that month's maximum.
    month.setState(today.month - 1);
    day.setValue(today.day);
    year.setValue(today.year);
}

void CGPSDateField::draw() {
    day.setCell(0, 0);
    month.setCell(0, 3);
    year.setCell(0, 7);
}

void CGPSDateField::monthChanged() {
    const int before = day.length;
    const int days = gpsDaysInMonth(month.state + 1);
    // A state outside the twelve months leaves the old maximum in place.
    if (days == 0) return;
    // The stored day is not touched: going from 31 in January to April leaves 31 until the day is
    // next set.
    day.setMaximum(days);
    if (day.length != before) day.setCell(0, 0);
}

// ---- time and date records ----

int wrapHours(int n) { return n < 0 ? 23 - ((23 - static_cast<long long>(n)) % 24) : n % 24; }
// The remainder of a negative number is not positive in C++, so negatives are counted back from
// 59: -5 gives 64 % 60 = 4 and then 55. The wider type keeps 59 - n from overflowing for the
// lowest int.
int wrapMinutes(int n) { return n < 0 ? 59 - ((59 - static_cast<long long>(n)) % 60) : n % 60; }

const char* gpsMonthName(int month) {
    static const char* const kNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "---";
}

void SGPSTime::formatHourMinute(char* out, std::size_t size, int offsetHours) const {
    // The sum is formed in a wider type so that it cannot overflow. 22 hours plus 3 is 25 and
    // wraps to 01; the minutes stay, and no day is carried.
    std::snprintf(out, size, "%02d%02d", wrapHours(static_cast<int>(static_cast<long long>(hours) + offsetHours)),
                  minutes);
}

void SGPSTime::formatHourMinuteSecond(char* out, std::size_t size, int offsetHours) const {
    std::snprintf(out, size, "%02d%02d:%02d",
                  wrapHours(static_cast<int>(static_cast<long long>(hours) + offsetHours)), minutes, seconds);
}

void SGPSDate::formatDate(char* out, std::size_t size) const {
    std::snprintf(out, size, "%02d %s %04d", day, gpsMonthName(month), year);
}

SGPSTime timeOfDay(const CQelTime& time) {
    SGPSTime t;
    time.getTime(t.hours, t.minutes, t.seconds);
    return t;
}

SGPSDate dateOf(const CQelTime& time) {
    SGPSDate d;
    // getDate fills month, day, year, while the record lists the day first.
    time.getDate(d.month, d.day, d.year);
    return d;
}
