// Host API entries 207 to 216 and 243 to 253: angle wrapping and spherical-earth geometry,
// the situation's date and time of day, cleared memory blocks and the library loader. Each
// converts its arguments, calls one operation of the support library and converts back.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/qeltime.h"
#include "core/math/angles.h"
#include "core/math/polar.h"
#include "core/math/position.h"
#include "core/math/units.h"
#include "core/sim/situation.h"
#include "platform/system.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"

// zylHostAllocateClearedBlock allocates through this pointer, so swapping in a function that
// returns null exercises its out-of-memory path. A replacement has to hand out memory that
// std::free accepts, because zylHostFreeBlock calls free directly.
void* (*hostBlockAllocator)(std::size_t size) = std::malloc;

namespace {

// A null pointer stands for a default SPosition. The longitude goes through makePosition instead
// of being copied into the field, which brings it into the host's range: -10 arc-seconds comes
// back as 1295990.
SPosition mathEntryPosition(const SDLLPosition* p) {
    return p ? makePosition(p->latitude, p->longitude, p->altitude) : SPosition{};
}

void mathEntryStore(SDLLPosition* out, const SPosition& p) {
    *out = SDLLPosition{p.latitude, p.longitude.value, p.altitude};
}

SVector mathEntryVector(const SDLLVector* v) { return v ? SVector(v->x, v->y, v->z) : SVector{}; }

// The support library ends the program on an angle beyond ten turns; a plug-in's angle
// instead wraps here (a non-finite one reads 0).
double mathEntryTurns(float radians) {
    // Widening to double first keeps the comparison and fmod in double precision. fmod keeps the
    // sign, so -70 (past the limit of about 62.83) becomes about -0.885, and wrapPi or wrapTwoPi
    // then does the final fold.
    const double a = radians;
    if (!std::isfinite(a)) return 0.0;
    return std::fabs(a) > 10.0 * TWO_PI ? std::fmod(a, TWO_PI) : a;
}

}  // namespace

extern "C" {

float zylHostWrap180(float degrees) { return wrap180f(degrees); }
float zylHostWrap360(float degrees) { return wrap360f(degrees); }
double zylHostWrapPi(float radians) { return wrapPi(mathEntryTurns(radians)); }
double zylHostWrapTwoPi(float radians) { return wrapTwoPi(mathEntryTurns(radians)); }

SDLLPosition* zylHostAddVector(SDLLPosition* out, const SDLLPosition* position, const SDLLVector* vector) {
    // The inputs are converted to host values and the sum is finished before out is written, so
    // out may be the same record as position.
    if (out) mathEntryStore(out, addVector(mathEntryPosition(position), mathEntryVector(vector)));
    return out;
}

SDLLPosition* zylHostSubtractVector(SDLLPosition* out, const SDLLPosition* position, const SDLLVector* vector) {
    if (out) mathEntryStore(out, mathEntryPosition(position).subtractVector(mathEntryVector(vector)));
    return out;
}

SDLLVector* zylHostSubtractPosition(SDLLVector* out, const SDLLPosition* a, const SDLLPosition* b) {
    if (!out) return out;
    // The difference runs from b to a: with a 500 ft above b, y is +500. Adding the result to b
    // leads back to a.
    const SVector v = subtractPosition(mathEntryPosition(a), mathEntryPosition(b));
    *out = SDLLVector{v.x, v.y, v.z};
    return out;
}

double zylHostGreatCircleDistance(const SDLLPosition* a, const SDLLPosition* b) {
    const SPosition first = mathEntryPosition(a);
    const SPosition second = mathEntryPosition(b);
    // Equal positions answer an exact 0 and skip the distance calculation.
    return first.equals(second) ? 0.0 : greatCircleDistance(first, second);
}

SDLLPosition* zylHostGreatCirclePosition(SDLLPosition* out, const SDLLPosition* origin, const SDLLPolar* polar) {
    if (!out) return out;
    SPosition p;
    // The SPolar constructor takes distance first, while the SDLLPolar record starts with pitch,
    // so the fields are named here and not copied in order.
    const SPolar offset = polar ? SPolar(polar->distance, polar->pitch, polar->course) : SPolar{};
    p.setFromPolar(mathEntryPosition(origin), offset);
    mathEntryStore(out, p);
    return out;
}

SDLLPolar* zylHostGreatCirclePolar(SDLLPolar* out, const SDLLPosition* a, const SDLLPosition* b) {
    if (!out) return out;
    // The host's heading and radius become the record's course and distance. Passing the result
    // with a to zylHostGreatCirclePosition gives b again.
    const SPolar polar = mathEntryPosition(a).polarTo(mathEntryPosition(b));
    *out = SDLLPolar{polar.pitch, polar.heading, polar.radius};
    return out;
}

SDLLDate* zylHostGetDate(SDLLDate* out) {
    // Without a situation the record goes back as the caller left it, not cleared.
    if (!out || !situation) return out;
    int month = 0, day = 0, year = 0;
    situation->situationTime.getDate(month, day, year);
    *out = SDLLDate{month, day, year};
    return out;
}

void zylHostSetDate(std::int32_t month, std::int32_t day, std::int32_t year) {
    if (!situation) return;
    // The date is changed on a copy, which carries the current time of day along, and the whole
    // value then goes in through setSituationTime, not by a write to the field.
    CQelTime time = situation->situationTime;
    time.setDate(month, day, year);
    situation->setSituationTime(time);
}

SDLLTime* zylHostGetTime(SDLLTime* out) {
    if (!out || !situation) return out;
    int hour = 0, minute = 0, second = 0, ms = 0;
    situation->situationTime.getTimeOfDayMs(hour, minute, second, ms);
    *out = SDLLTime{hour, minute, second, ms};
    return out;
}

void zylHostSetTime(std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t millisecond) {
    if (!situation) return;
    CQelTime time = situation->situationTime;
    time.setTime(hour, minute, second, millisecond);
    situation->setSituationTime(time);
}

std::int32_t zylHostGetTimeOfDay() {
    // Phases 0 to 3 map to codes 1 to 4. Any other phase, and a missing situation, reads as 2, the
    // code of phase 1.
    switch (situation ? situation->getDayPhase() : 1) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 4;
        default: return 2;
    }
}

void zylHostAdvanceTime(SDLLTime* record, float seconds) {
    if (!record) return;
    // The sum is made on a scratch clock. Only its time of day is copied back, so a carry past
    // midnight is dropped with the date.
    CQelTime time;
    time.setTime(record->hour, record->minute, record->second, record->millisecond);
    // The cast cuts toward zero, so both parts keep the sign of seconds. 1.75 splits into 1 s and
    // 750 ms, which takes 23:59:59.500 to 00:00:01.250.
    const auto whole = static_cast<std::int32_t>(seconds);
    const auto ms = static_cast<std::int32_t>((seconds - static_cast<float>(whole)) * 1000.0f);
    time.addDuration(SDuration(0, 0, 0, 0, 0, whole, ms));
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    time.getTimeOfDayMs(hour, minute, second, millisecond);
    *record = SDLLTime{hour, minute, second, millisecond};
}

void* zylHostAllocateClearedBlock(std::uint32_t size) {
    void* block = hostBlockAllocator(size);
    // Memory from malloc has no defined content, hence the clearing; a null block is passed on
    // untouched.
    if (block) std::memset(block, 0, size);
    return block;
}

// Takes a block from zylHostAllocateClearedBlock, or null, which free ignores.
void zylHostFreeBlock(void* block) { std::free(block); }

void* zylHostLoadLibraryFile(const char* fileName) { return platform::loadLibrary(fileName); }

void* zylHostGetLibraryProc(void* module, const char* name) { return platform::getProcAddress(module, name); }

std::int32_t zylHostFreeLibraryFile(void* module) {
    // Only a null handle answers 0. The 1 means the handle was passed on to the platform layer.
    if (!module) return 0;
    platform::freeLibrary(module);
    return 1;
}

}  // extern "C"

void fillMathEntries(ZylHostEntry* table) {
    // The table holds entries of many signatures under one function pointer type. A caller must
    // cast an entry back to its exact signature before calling it, and the compiler cannot check
    // that an index and its function belong together.
    const auto set = [table](int index, auto entry) { table[index] = reinterpret_cast<ZylHostEntry>(entry); };
    set(kHostWrap180, zylHostWrap180);
    set(kHostWrap360, zylHostWrap360);
    set(kHostWrapPi, zylHostWrapPi);
    set(kHostWrapTwoPi, zylHostWrapTwoPi);
    set(kHostAddVector, zylHostAddVector);
    set(kHostSubtractVector, zylHostSubtractVector);
    set(kHostSubtractPosition, zylHostSubtractPosition);
    set(kHostGreatCircleDistance, zylHostGreatCircleDistance);
    set(kHostGreatCirclePosition, zylHostGreatCirclePosition);
    set(kHostGreatCirclePolar, zylHostGreatCirclePolar);
    set(kHostGetDate, zylHostGetDate);
    set(kHostSetDate, zylHostSetDate);
    set(kHostGetTime, zylHostGetTime);
    set(kHostSetTime, zylHostSetTime);
    set(kHostGetTimeOfDay, zylHostGetTimeOfDay);
    set(kHostAdvanceTime, zylHostAdvanceTime);
    set(kHostAllocateClearedBlock, zylHostAllocateClearedBlock);
    set(kHostFreeBlock, zylHostFreeBlock);
    set(kHostLoadLibraryFile, zylHostLoadLibraryFile);
    set(kHostGetLibraryProc, zylHostGetLibraryProc);
    set(kHostFreeLibraryFile, zylHostFreeLibraryFile);
}
