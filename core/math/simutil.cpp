/*
 * Holds separate helpers for the simulation: scaled random numbers, formatted text output, digit
 * and curve arithmetic, an integer array with deep copies, a walk around border points, fuel grade
 * lookup and list splitting. The border code depends on call order: addPoint fills slots 1 to 4,
 * then setStart fills slot 0 and orders all five. A failed array allocation, a point too many or
 * an empty list is reported through GTFO.
 */
#include "core/math/simutil.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "support/gtfo.h"
#include "engine/text2d.h"
#include "platform/random.h"

float randomUnit() { return static_cast<float>(platform::nextRandom()) / 32767.0f; }

float randomSigned() { return 2.0f * static_cast<float>(platform::nextRandom()) / 32767.0f - 1.0f; }

// a may be above b; the result then runs down from a to b.
float randomRange(float a, float b) { return a + static_cast<float>(platform::nextRandom()) / 32767.0f * (b - a); }

void printTextLine(int x, int* y, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    drawText(text, x, *y);
    *y += 11;
}

void debugPrintf(CDebugTextTarget& target, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    target.appendText(text);
    target.appendText("\n");
}

void debugPrintVector(CDebugTextTarget& target, const SVector& v, const char* format) {
    if (format == nullptr) format = "%f %f %f";
    char text[1024];
    std::snprintf(text, sizeof text, format, v.x, v.y, v.z);
    // The finished text goes through %s so that a percent sign in it is not read as a format
    // again.
    debugPrintf(target, "%s", text);
}

// Blends a straight line with a square and keeps the sign; an input of 0 or 1 maps to itself.
// Factor 0.5 and input -0.5 give -(0.25 + 0.125) = -0.375.
double expoCurve(double factor, double input) {
    const double a = std::fabs(input);
    const double r = (1.0 - factor) * a + factor * a * a;
    return input < 0.0 ? -r : r;
}

double powerOfTen(int n) {
    double r = 1.0;
    for (int i = 0; i < n; ++i) r *= 10.0;
    return r;
}

int powerOfTenInt(int n) {
    int r = 1;
    for (int i = 0; i < n && i < 9; ++i) r *= 10;  // 10^10 does not fit
    return r;
}

double roundToDecimals(double value, int digits) {
    const double scale = powerOfTen(digits);
    return std::trunc(value * scale + 0.5) / scale;
}

void roundUpToStep(double* value, int step) {
    if (step == 0) return;  // no multiple to round to
    // In 64 bits: INT32_MIN / -1 and the step past INT32_MAX do not fit in 32.
    const std::int64_t whole = truncToInt32(*value);
    *value = static_cast<double>((whole / step + 1) * step);
}

unsigned decimalDigit(unsigned number, int position) {
    for (int i = 0; i < position; ++i) number /= 10;
    return number % 10;
}

// Positions count from 0 at the ones and must stay at 9 or below for scale to fit. With 4725,
// position 2 and digit 1 the old digit is 7, and 4725 - 700 + 100 = 4125.
unsigned setDecimalDigit(unsigned* number, int position, unsigned digit) {
    unsigned scale = 1;
    for (int i = 0; i < position; ++i) scale *= 10;
    const unsigned old = (*number / scale) % 10;
    *number = *number - old * scale + (digit % 10) * scale;
    return old;
}

double scaledRatio(double a, double b, double c) { return a / b * c; }

bool limitLargestComponent(SVector& v, double limit) {
    const double largest = std::fmax(v.x, std::fmax(v.y, v.z));
    if (largest > limit) {
        const double s = limit / largest;
        v.x *= s;
        v.y *= s;
        v.z *= s;
        return true;
    }
    return false;
}

IntSet::IntSet(std::int32_t cap) : capacity(cap) {
    if (cap > 0) {
        items = new (std::nothrow) std::int32_t[cap];
        if (items == nullptr) {
            GTFO("IntSet: Out of memory");
            capacity = 0;
        }
    }
}

IntSet::~IntSet() { delete[] items; }

// The self check has to come first, as the old array is freed before other is read. The whole
// capacity is copied, not just count. The copy constructor also lands here and relies on items
// starting as null.
void IntSet::assign(const IntSet& other) {
    if (&other == this) return;
    delete[] items;
    items = nullptr;
    capacity = other.capacity;
    count = other.count;
    if (capacity > 0) {
        items = new (std::nothrow) std::int32_t[capacity];
        if (items == nullptr) {
            GTFO("IntSet: Out of memory");
            capacity = 0;
            count = 0;
            return;
        }
        std::memcpy(items, other.items, sizeof(std::int32_t) * static_cast<std::size_t>(capacity));
    }
}

// The caller owns the result.
IntSet* IntSet::clone() const {
    IntSet* copy = new IntSet(capacity);
    copy->assign(*this);
    return copy;
}

void UBorderPatrol::clear() {
    for (SBorderPoint& p : points) p = SBorderPoint();
    count = 1;
}

// Slot 0 belongs to the start, so count begins at 1 and four points fit.
void UBorderPatrol::addPoint(const SPosition& position) {
    if (count >= 5) {
        GTFO("UBorderPatrol: too many points");
        return;
    }
    SBorderPoint& p = points[count];
    p.latitude = position.latitude;
    p.longitude = position.longitude;
    p.order = 0.0f;
    p.weight = 0.0f;
    ++count;
}

void UBorderPatrol::setStart(const SPosition& position) {
    points[0].latitude = position.latitude;
    points[0].longitude = position.longitude;
    count = 1;
    // Order and weight are cleared in all five slots, but the positions in 1 to 4 stay and are
    // ordered below, so they must be in place before this call.
    for (SBorderPoint& p : points) {
        p.order = 0.0f;
        p.weight = 0.0f;
    }
    orderBorder();
}

bool UBorderPatrol::orderBorder() {
    // The southernmost point (the western one on a tie) starts the walk.
    int best = 0;
    for (int i = 1; i < 5; ++i) {
        const SBorderPoint& p = points[i];
        const SBorderPoint& b = points[best];
        // The wrapped difference settles which is west across the seam: 1295990 against 10 gives
        // -20, so the first is the western one.
        if (p.latitude < b.latitude ||
            (p.latitude == b.latitude && wrapLongitude(p.longitude.value - b.longitude.value) < 0.0))
            best = i;
    }
    // False here means the start itself is the southernmost; this call has written nothing yet.
    if (best == 0) return false;
    points[best].order = 0.0f;
    points[best].weight = 1.875f;
    int current = best;
    for (int step = 2; step <= 4; ++step) {
        int next = -1;
        double nextBearing = 0.0;
        for (int i = 0; i < 5; ++i) {
            if (i == current || points[i].order > 0.0f) continue;
            const double dLat = points[i].latitude - points[current].latitude;
            const double dLon = wrapLongitude(points[i].longitude.value - points[current].longitude.value);
            const double bearing = fullAtan2(dLat, dLon);
            // The largest bearing wins, and on a tie the lower index.
            if (next < 0 || bearing > nextBearing) {
                next = i;
                nextBearing = bearing;
            }
        }
        // Slot 0 turning up ends the walk; orders given in earlier steps stay set.
        if (next <= 0) return false;
        points[next].order = static_cast<float>(step);
        current = next;
    }
    return true;
}

namespace {
struct FuelGrade {
    int code;
    const char* name;
};
constexpr FuelGrade kFuelGrades[] = {
    {2, "AVGAS_80"}, {4, "AVGAS_100"},    {8, "AVGAS_100LL"}, {16, "AVGAS_115"},  {32, "JET_A"},
    {64, "JET_A1"},  {128, "JET_A1PLUS"}, {256, "JET_B"},     {512, "JET_BPLUS"}, {1024, "AUTOMOTIVE"},
};
}  // namespace

const char* fuelGradeName(int code) {
    // Only a single grade's code matches; a sum such as 2 + 4 reads Unknown.
    for (const FuelGrade& g : kFuelGrades)
        if (g.code == code) return g.name;
    return "Unknown";
}

int parseFuelGrade(const char* name) {
    if (name == nullptr) return 0;
    for (const FuelGrade& g : kFuelGrades)
        if (std::strcmp(g.name, name) == 0) return g.code;
    return 0;
}

bool isEndOfFileMarker(const StringSB& text) { return std::strstr(text.text(), "<endf>") != nullptr; }

void splitStringList(const StringSB& text, StringList& list) {
    const char* p = text.text();
    constexpr const char* separators = " \t\r\n,";
    while (*p != '\0') {
        p += std::strspn(p, separators);
        const std::size_t n = std::strcspn(p, separators);
        // Reached after trailing separators; leaving here keeps an empty piece out of the list.
        if (n == 0) break;
        StringSB* piece = new StringSB(StringSB::initPrefix(StringSB(p), static_cast<std::int32_t>(n)));
        list.append(piece);
        p += n;
    }
}

int parseStringList(const StringSB& text, StringSB& first, StringSB& rest) {
    StringList pieces;
    splitStringList(text, pieces);
    const std::uint32_t n = pieces.count();
    if (n == 0) {
        GTFO("Invalid format");
        return 0;
    }
    // at() counts from 1. For "a, b c" first is a, rest becomes "b c" and the result is 3; with
    // one piece, rest keeps its old text.
    first = *pieces.at(1);
    if (n == 1) return 1;
    rest = *pieces.at(2);
    if (n == 2) return 2;
    for (std::uint32_t i = 3; i <= n; ++i) {
        rest.appendChar(' ');
        rest.append(*pieces.at(i));
    }
    return 3;
}
