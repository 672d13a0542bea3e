// Small numeric and bookkeeping helpers shared by the simulation code: random numbers, angle
// wrapping, per-step lag filters and rate limiters, decimal digits, an integer set, border
// ordering, fuel grades and hold flags. Angles are degrees unless radians are named; time
// steps are seconds.
#pragma once
#include <cstdint>

#include "core/position.h"
#include "core/vector.h"
#include "support/stringsb.h"

class CSubsystem;

// Random numbers from the project's one generator (0..32767, the Windows recurrence).
float randomUnit();                   // 0 .. 1
float randomSigned();                 // -1 .. 1
float randomRange(float a, float b);  // a .. b

double wrap360(double x);    // [0, 360)
float wrap360f(float x);     // [0, 360)
int wrap360i(int x);         // [0, 360)
double wrap180(double x);    // [-180, 180)
float wrap180f(float x);     // [-180, 180)
double wrapPi(double x);     // radians, [-pi, pi]; more than ten turns is fatal
double wrapTwoPi(double x);  // radians, [0, 2 pi]; more than ten turns is fatal

// Per-step filters: each updates *value and returns it.
float lagFilter(float target, float rate, float* value, float dt);
double lagFilterDouble(double target, double rate, double* value, double dt);
double lagFilterAngle(double target, double rate, double* value, double dt);  // turns the shorter way
// The step of these two is dt * max(rate, dt).
float rateLimit(float target, float rate, float* value, float dt);
double rateLimitDouble(double target, double rate, double* value, double dt);
// The step of these two is rate * dt.
float rateLimitPlain(float target, float rate, float* value, float dt);
double rateLimitPlainDouble(double target, double rate, double* value, double dt);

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

// Air data over the standard atmosphere.
double pressureAltitudeInHg(double offset, double pressureInHg);
double densityAltitudeF(double temperatureF, double pressureAltitude);
double densityCorrected(double value, double temperature, double altitude, double temperatureAltitude);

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
    void setHoldsAngle3(bool on) { setFlag(4, on); }
    void setHoldsAngle1(bool on) { setFlag(8, on); }
    void setHoldsAngle2(bool on) { setFlag(16, on); }
    void setHoldsVelocity1(bool on) { setFlag(32, on); }
    void setHoldsVelocity2(bool on) { setFlag(64, on); }
    void setHoldsVelocity3(bool on) { setFlag(128, on); }

    void setHeldAltitude(float v) { altitude = v; }
    void setHeldAngle1(float v) { pitch = v; }
    void setHeldAngle2(float v) { heading = v; }
    void setHeldAngle3(float v) { roll = v; }
    void setHeldVelocity1(float v) { velocityX = v; }
    void setHeldVelocity2(float v) { velocityY = v; }
    void setHeldVelocity3(float v) { velocityZ = v; }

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

// A looped sound tied to a subsystem's on/off state.
struct SSoundHandle {
    StringSB name;
    CSubsystem* owner = nullptr;
    std::int32_t handle = 0;
    std::uint8_t active = 0;
    std::int32_t lastState = -1;  // no state seen yet

    SSoundHandle() = default;
    SSoundHandle(const char* soundName, CSubsystem* soundOwner) : name(soundName), owner(soundOwner) {}
};

void cloneSoundHandle(SSoundHandle& target, const SSoundHandle& source);
void stopSoundHandle(SSoundHandle& sound);
// 0 stops the sound, 1 starts it; any other state returns state - 1.
int releaseSoundHandle(SSoundHandle& sound, int state);
// Follows the owner's state: starts the sound when it turns on, and answers the state.
int updateSoundHandle(SSoundHandle& sound);

// A light spot or an impact puff placed at a point.
struct SEffectSpawn {
    std::int32_t kind = 1;  // 1 light spot, 2 and 3 impact puff
    SPosition position;
    float size = -1.0f;
    std::int32_t variant = 0;
    std::int32_t red = 0, green = 0, blue = 0, alpha = 0;  // all 0: the default colour
    std::int32_t persistent = 0;
};

void initEffectSpawn(SEffectSpawn& spawn);
void cloneEffectSpawn(SEffectSpawn& target, const SEffectSpawn& source);
int updateEffectSpawn(SEffectSpawn& spawn, const SPosition& position, int state);
extern int disableVisualFx;  // setting, section SIM: no effect is spawned

// The force record of the contact code: two words and a force and a moment.
struct SForceRecord {
    std::int32_t words[2] = {0, 0};
    SVector force;
    SVector moment;
};
void clearForceRecord(SForceRecord& record);
