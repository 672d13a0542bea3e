/*
 * Picks and allocates the sound set for a vehicle. createSoundSet looks first at the kind of
 * vehicle, then at whether its engines fit the code, then at the built-in sets and the registered
 * makers, and leaves the rest to byEngineCount. The result comes from new, so the caller owns it.
 */
#include "core/vehsfx/createsfx.h"

#include <atomic>
#include <cstdio>
#include <map>

#include "core/vehsfx/pistonsfx.h"

namespace {

// A function-local static is built on first use, so a maker can be registered even during another
// unit's static initialisation.
std::map<std::uint32_t, SoundSetMaker>& soundSetMakers() {
    static std::map<std::uint32_t, SoundSetMaker> makers;
    return makers;
}

std::atomic<bool> gSoundSetMismatchLogged{false};

SoundSetMaker registeredMaker(std::uint32_t code) {
    auto it = soundSetMakers().find(code);
    return it == soundSetMakers().end() ? nullptr : it->second;
}

// How many engines a code's set needs (0: any).
int enginesNeeded(std::uint32_t code) {
    switch (code) {
        case makeTag("psen"):
        case makeTag("pstp"):
            return 1;
        case makeTag("pden"):
        case makeTag("pdjt"):
        case makeTag("pdtp"):
            return 2;
        default:
            return 0;
    }
}

bool enginesPresent(CSfxVehicle& vehicle, int count) {
    // Engines are numbered from 1; a count of 0 passes without a look.
    for (int n = 1; n <= count; ++n)
        if (!vehicle.engine(n)) return false;
    return true;
}

CVehicleSfx* byEngineCount(CSfxVehicle& vehicle) {
    const int count = vehicle.engineCount();
    if (count < 0) return nullptr;
    if (count == 1 && vehicle.engine(1)) return new CSingleEnginePlaneSfx(vehicle);
    if (count == 2 && enginesPresent(vehicle, 2)) return new CDualEnginePlaneSfx(vehicle);
    // Reached with no engines, with more than two, or when a counted engine is null.
    if (SoundSetMaker maker = registeredMaker(makeTag("usfx"))) return maker(vehicle);
    return new CPlaneSfx(vehicle);
}

}  // namespace

void setSoundSetMaker(std::uint32_t code, SoundSetMaker maker) {
    if (maker)
        soundSetMakers()[code] = maker;
    else
        soundSetMakers().erase(code);
}

CVehicleSfx* createSoundSet(std::uint32_t code, CSfxVehicle& vehicle) {
    if (!vehicle.isAirplane()) {
        if (SoundSetMaker maker = vehicle.isAirVehicle() ? registeredMaker(makeTag("usfx")) : nullptr)
            return maker(vehicle);
        return new CVehicleSfx(vehicle);
    }
    const int needed = enginesNeeded(code);
    // Checked before construction, because the one and two engine constructors call gtfo on a
    // missing engine.
    const bool fits = needed == 0 || enginesPresent(vehicle, needed);
    if (fits) {
        if (code == makeTag("psen")) return new CSingleEnginePlaneSfx(vehicle);
        if (code == makeTag("pden")) return new CDualEnginePlaneSfx(vehicle);
        // A maker registered for "psen" or "pden" is not reached, since the built-in sets return
        // first.
        if (SoundSetMaker maker = registeredMaker(code)) return maker(vehicle);
    }
    // exchange returns the earlier value, so one caller alone sees false and prints.
    if (needed != 0 && !fits && !gSoundSetMismatchLogged.exchange(true)) {
        char text[5];
        tagToString(code, text);
        std::fprintf(stderr, "sound set \"%s\" does not fit the vehicle's engines; the engine count chooses\n", text);
    }
    return byEngineCount(vehicle);
}
