// What a vehicle asks of the program above it: the parts its description names, its sound set
// and the nearest airport's name for its take-off and landing log. The program fills it; until
// then no part or sound set is made (the vehicle passes the part's object over and is silent)
// and no take-off or landing is logged.
#pragma once
#include <cstdint>

class CVehicle;
class CVehiclePart;
class CVehicleSoundSet;
class StringSB;
struct SPosition;

class CVehicleWorld {
public:
    virtual ~CVehicleWorld() = default;

    // The part a description tag names (`engm`, `elec`, `fSys`, `fman`, `germ`, `psys`, `rdmn`,
    // `sspm`, `vLdm`, `whem`, `ckmg`, `plan`, `pilt`, `_SWD`, the airplane's `apAI`); null while
    // the program has no class for it.
    virtual CVehiclePart* makePart(std::uint32_t tag, CVehicle& vehicle) {
        (void)tag, (void)vehicle;
        return nullptr;
    }
    // The set a "sfxd" tag names (code, file in the folder "world"), read; null for none.
    virtual CVehicleSoundSet* makeSoundSet(CVehicle& vehicle, std::uint32_t code, const char* fileName) {
        (void)vehicle, (void)code, (void)fileName;
        return nullptr;
    }
    // The name of the airport nearest to a position; false when there is none.
    virtual bool nearestAirportName(const SPosition& position, StringSB& name) {
        (void)position, (void)name;
        return false;
    }
};

// Returns the previous world; null puts the silent one back.
CVehicleWorld* setVehicleWorld(CVehicleWorld* world);
CVehicleWorld& vehicleWorld();
