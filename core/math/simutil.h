// Small numeric and bookkeeping helpers shared by the simulation code: random numbers, debug
// text, decimal digits, an integer set, border ordering, fuel grades, hold flags and list
// values in data files. Angle wrapping is in angles.h, per-step filters in filters.h.
#pragma once
#include <cstdint>

#include "core/math/angles.h"
#include "core/math/filters.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "support/stringsb.h"

// Random numbers from the project's one generator (0..32767, the Windows recurrence).
float randomUnit();                   // 0 .. 1
float randomSigned();                 // -1 .. 1
float randomRange(float a, float b);  // a .. b

// Formats a line, draws it at (x, *y) and moves *y down by 11 pixels.
void printTextLine(int x, int* y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The text writer of an object being dumped to a debug window.
class CDebugTextTarget {
public:
    virtual ~CDebugTextTarget() = default;
    virtual void appendText(const char* text) = 0;
};
void debugPrintf(CDebugTextTarget& target, const char* format, ...) __attribute__((format(printf, 2, 3)));
void debugPrintVector(CDebugTextTarget& target, const SVector& v, const char* format = nullptr);

double expoCurve(double factor, double input);
double powerOfTen(int n);
int powerOfTenInt(int n);
double roundToDecimals(double value, int digits);
void roundUpToStep(double* value, int step);
unsigned decimalDigit(unsigned number, int position);
// Replaces the digit at the position with digit mod 10; returns the digit it replaced.
unsigned setDecimalDigit(unsigned* number, int position, unsigned digit);
double scaledRatio(double a, double b, double c);
bool limitLargestComponent(SVector& v, double limit);

class IntSet {
public:
    std::int32_t* items = nullptr;
    std::int32_t capacity = 0;
    std::int32_t count = 0;

    explicit IntSet(std::int32_t capacity);
    IntSet(const IntSet& other) { assign(other); }
    IntSet& operator=(const IntSet& other) {
        assign(other);
        return *this;
    }
    ~IntSet();
    void assign(const IntSet& other);
    IntSet* clone() const;
};

// Up to five points around a start, ordered for a border walk. Each point's altitude slot
// carries two floats, the walk order and a weight.
struct SBorderPoint {
    double latitude = 0.0;
    SLongitude longitude;
    float order = 0.0f;
    float weight = 0.0f;
    std::int32_t reserved = 0;
};

struct UBorderPatrol {
    SBorderPoint points[5];
    std::int32_t count = 1;

    void clear();
    void addPoint(const SPosition& position);
    void setStart(const SPosition& position);
    bool orderBorder();
};

// Fuel grades are bit codes 2 .. 1024.
const char* fuelGradeName(int code);
int parseFuelGrade(const char* name);

struct SMotionHold {
    std::int32_t flags = 0;
    float altitude = 0.0f;
    double pitch = 0.0;
    double heading = 0.0;
    double roll = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;
    double velocityZ = 0.0;

    bool holdsPosition() const { return (flags & 1) != 0; }
    bool holdsAltitude() const { return (flags & 2) != 0; }
    bool holdsAngle3() const { return (flags & 4) != 0; }
    bool holdsAngle1() const { return (flags & 8) != 0; }
    bool holdsAngle2() const { return (flags & 16) != 0; }
    bool holdsVelocity1() const { return (flags & 32) != 0; }
    bool holdsVelocity2() const { return (flags & 64) != 0; }
    bool holdsVelocity3() const { return (flags & 128) != 0; }
    bool holdsAnyAngle() const { return (flags & (4 | 8 | 16)) != 0; }
    bool holdsAnyVelocity() const { return (flags & (32 | 64 | 128)) != 0; }

    void setHoldsPosition(bool on) { setFlag(1, on); }
    void setHoldsAltitude(bool on) { setFlag(2, on); }
    void setHoldsAngle2(bool on) { setFlag(16, on); }
    void setHoldsVelocity3(bool on) { setFlag(128, on); }

    void setHeldAltitude(float v) { altitude = v; }
    void setHeldAngle3(float v) { roll = v; }

private:
    void setFlag(std::int32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
};

// List values in data files.
bool isEndOfFileMarker(const StringSB& text);
// Splits at white space and commas (runs count as one), appending a new string per piece.
void splitStringList(const StringSB& text, StringList& list);
// 1: only first was found; 2: first and rest; 3: first, and rest holds the remaining pieces
// joined by single blanks. No piece at all is fatal.
int parseStringList(const StringSB& text, StringSB& first, StringSB& rest);

// The force record of the contact code: two words and a force and a moment.
struct SForceRecord {
    std::int32_t words[2] = {0, 0};
    SVector force;
    SVector moment;
};
