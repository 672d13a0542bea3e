/*
 * Trades data with an optional shared library through entries looked up by name. A countdown in
 * exchange decides when a round runs; each round sends the vehicle state, then asks for a weather,
 * a time and a chat line. Requests are believed only if the record's size survived the call, and
 * are acknowledged through the matching clear entry. All contact with the simulation goes through
 * the host, so the library class itself never touches the situation. The free functions at the end
 * share one library object.
 */
#include "core/sim/companion.h"

#include <cstring>

#include "core/base/framestep.h"
#include "core/base/qeltime.h"
#include "core/sim/frameservices.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/weather/objweather.h"
#include "core/weather/weather.h"
#include "platform/system.h"

namespace {

// Feet per second in one knot: 168.9 ft/s divided by this is 100 knots.
constexpr double kCompanionFpsPerKnot = 1.689;
constexpr double kCompanionDegreesPerRadian = 180.0 / 3.14159265358979323846;

// The cast takes its type from the entry passed in and nothing checks it, so the declared
// signature has to match what the library exports.
template <class Entry>
void lookUpCompanionEntry(void* module, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(platform::getProcAddress(module, name));
}

// A record the library fills: zeroed with its size, and only believed when the size is still
// there afterwards.
template <class Record>
Record freshCompanionRecord() {
    Record record;
    std::memset(&record, 0, sizeof record);
    record.size = static_cast<std::int32_t>(sizeof record);
    return record;
}

template <class Record>
bool keptCompanionSize(const Record& record) {
    return record.size == static_cast<std::int32_t>(sizeof record);
}

CCompanionHost defaultCompanionHost;

}  // namespace

// ---- the default host ----

void CCompanionHost::fillState(SCompanionState& state) {
    // Leaving early keeps the record zeroed, so valid stays 0 and the library can tell that there
    // is no state.
    if (!situation) return;
    auto* vehicle = dynamic_cast<CVehicle*>(situation->getUserVehicle());
    if (!vehicle || !inFrame) return;
    state.valid = 1;
    state.notSlewing = situation->isSlewing() ? 0 : 1;
    const SPosition& at = vehicle->position();
    state.latitude = at.latitude;
    state.longitude = at.longitude;
    // The height is that of the centre of gravity, while latitude and longitude come from the
    // vehicle's own position.
    state.altitude = vehicle->cgPosition().altitude;
    state.heightAboveGround = vehicle->heightAboveGround();
    double pitch = 0.0, heading = 0.0, bank = 0.0;
    vehicle->getAngularPositionParts(pitch, heading, bank);
    state.pitch = pitch * kCompanionDegreesPerRadian;
    state.bank = bank * kCompanionDegreesPerRadian;
    state.trueHeading = heading * kCompanionDegreesPerRadian;
    state.magneticHeading = vehicle->magneticHeading();
    state.magneticVariation = vehicle->getMagneticVariation();
    // Without local weather, density and pressure stay 0 in a record that is otherwise valid.
    if (const CObjectWeatherData* air = vehicle->localWeather()) {
        state.airDensity = air->density();
        state.airPressure = air->pressure();
    }
    const SVector& airBody = vehicle->airVelocityBody();
    state.forwardAirspeed = airBody.z / kCompanionFpsPerKnot;
    state.groundSpeed = (airBody - vehicle->windBody()).length() / kCompanionFpsPerKnot;
    // Feet per second to feet per minute: 10 ft/s is sent as 600.
    state.verticalSpeed = vehicle->airVelocityWorld().y * 60.0;
    state.totalWeight = vehicle->totalWeight();
    state.groundHeight = vehicle->groundHeight();
    state.groundType = vehicle->groundType();
    state.windSpeed = vehicle->windSpeed() / kCompanionFpsPerKnot;
    state.windDirection = vehicle->windDirection();
    const double forwardWind = vehicle->windBody().z / kCompanionFpsPerKnot;
    state.headwind = -forwardWind;
    state.forwardWind = forwardWind;
    state.outsideTemperature = vehicle->outsideTemperature();
    state.staticPressure = vehicle->staticPressure();
    state.totalTemperature = vehicle->totalTemperature();
    const CQelTime& time = situation->situationTime;
    state.month = static_cast<std::uint8_t>(time.month);
    state.day = static_cast<std::uint8_t>(time.day);
    state.year = static_cast<std::int16_t>(time.year);
    state.hour = static_cast<std::uint8_t>(time.hour);
    state.minute = static_cast<std::uint8_t>(time.minute);
    state.second = static_cast<std::uint8_t>(time.second);
}

bool CCompanionHost::weatherExists() { return weather != nullptr; }

void CCompanionHost::setTime(const CQelTime& time) {
    if (situation) situation->setSituationTime(time);
}

void CCompanionHost::chatLine(const char* text) { frameServices().companionChatLine(text); }

// ---- the library ----

CCompanionLibrary::CCompanionLibrary(CCompanionHost* host) : host_(host ? host : &defaultCompanionHost) {}

bool CCompanionLibrary::load(const std::string& folder) {
    // Dropping the old library first also clears its entries, so a failed load leaves nothing to
    // call and the exchange does nothing.
    unload();
    module_ = platform::loadLibraryIn("zylsatco.so", folder);
    if (!module_) return false;
    lookUpCompanionEntry(module_, "SetBasicInfo", entries_.SetBasicInfo);
    lookUpCompanionEntry(module_, "GetDesiredTime", entries_.GetDesiredTime);
    lookUpCompanionEntry(module_, "ClearDesiredTime", entries_.ClearDesiredTime);
    lookUpCompanionEntry(module_, "GetDesiredWeather", entries_.GetDesiredWeather);
    lookUpCompanionEntry(module_, "ClearDesiredWeather", entries_.ClearDesiredWeather);
    lookUpCompanionEntry(module_, "SendChatMessage", entries_.SendChatMessage);
    lookUpCompanionEntry(module_, "GetChatMessage", entries_.GetChatMessage);
    lookUpCompanionEntry(module_, "ClearChatMessage", entries_.ClearChatMessage);
    // True says only that the library was loaded; single entries may still be null, which is why
    // callers test each one.
    return true;
}

void CCompanionLibrary::unload() {
    // The entries go before the library is freed, so no pointer into unloaded code remains.
    // Entries given through bind are dropped too.
    entries_ = SCompanionEntries();
    if (module_) platform::freeLibrary(module_);
    module_ = nullptr;
    // With the countdown at 0, the next exchange with a positive step runs at once.
    countdown_ = 0;
}

void CCompanionLibrary::exchange(bool force, std::int32_t step) {
    countdown_ -= step;
    // The round runs once the countdown falls below zero. With steps of 1092 (about 1/60 s), 15
    // steps leave 4 of the 16384 and the 16th starts the round.
    if (countdown_ >= 0 && !force) return;
    // Restarted in full: time overrun by the last step is not carried over, and a forced round
    // also restarts the wait.
    countdown_ = kInterval;
    if (entries_.SetBasicInfo) {
        SCompanionState state = freshCompanionRecord<SCompanionState>();
        host_->fillState(state);
        // Set again in case the host overwrote the size while filling the record.
        state.size = static_cast<std::int32_t>(sizeof state);
        entries_.SetBasicInfo(&state);
    }
    exchangeWeather();
    exchangeTime();
    exchangeChat();
}

// A wanted weather is acknowledged; the simulation's weather stays as it is.
void CCompanionLibrary::exchangeWeather() {
    if (!entries_.GetDesiredWeather || !host_->weatherExists()) return;
    SCompanionWeather wanted = freshCompanionRecord<SCompanionWeather>();
    entries_.GetDesiredWeather(&wanted, static_cast<int>(sizeof wanted));
    if (keptCompanionSize(wanted) && wanted.valid && entries_.ClearDesiredWeather) entries_.ClearDesiredWeather();
}

void CCompanionLibrary::exchangeTime() {
    if (!entries_.GetDesiredTime) return;
    SCompanionTime wanted = freshCompanionRecord<SCompanionTime>();
    entries_.GetDesiredTime(&wanted, static_cast<int>(sizeof wanted));
    // A request that is not accepted is not cleared either.
    if (!keptCompanionSize(wanted) || !wanted.valid) return;
    CQelTime time;
    // The wanted month and day count from 1 and are passed on unchanged, unlike the state sent
    // out, which counts both from 0.
    time.setDate(wanted.month, wanted.day, wanted.year);
    time.setTime(wanted.hour, wanted.minute, wanted.second, 0);
    host_->setTime(time);
    if (entries_.ClearDesiredTime) entries_.ClearDesiredTime();
}

void CCompanionLibrary::exchangeChat() {
    if (!entries_.GetChatMessage) return;
    SCompanionChat line = freshCompanionRecord<SCompanionChat>();
    entries_.GetChatMessage(&line, static_cast<int>(sizeof line));
    // The entry's return value is ignored; only the size and the kind decide whether a line has
    // arrived. One line at most is taken per round.
    if (!keptCompanionSize(line) || line.kind != SCompanionChat::kDelivered) return;
    // The library may leave the text without its end: it is read within the record.
    const std::string text(line.text, strnlen(line.text, sizeof line.text));
    host_->chatLine(text.c_str());
    if (entries_.ClearChatMessage) entries_.ClearChatMessage();
}

int CCompanionLibrary::sendChat(const char* text) {
    if (!entries_.SendChatMessage) return 0;
    SCompanionChat line = freshCompanionRecord<SCompanionChat>();
    line.kind = SCompanionChat::kSent;
    // At most 255 characters are copied into the zeroed record, so the text always ends in a zero:
    // of 300 characters the first 255 are sent. A null text sends an empty line.
    if (text) std::memcpy(line.text, text, strnlen(text, SCompanionChat::kMaxSentText));
    return entries_.SendChatMessage(&line);
}

// ---- the program's library ----

namespace {

// Created on first use and kept until the program ends, so loading and freeing can be repeated on
// the same object.
CCompanionLibrary& programCompanionLibrary() {
    static CCompanionLibrary library;
    return library;
}

}  // namespace

bool loadCompanionLibrary() { return programCompanionLibrary().load(platform::programFolder()); }

void freeCompanionLibrary() { programCompanionLibrary().unload(); }

void exchangeCompanionData(bool force) { programCompanionLibrary().exchange(force, frameStep); }

// Returns 0 when no library is loaded, since the entry is then null.
int sendChatToCompanion(const char* text) { return programCompanionLibrary().sendChat(text); }
