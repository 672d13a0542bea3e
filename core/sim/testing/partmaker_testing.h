// Test support: a scope in which vehicles make their parts, or their sound sets, with the
// test's own makers; what the scope does not make is asked of the world it found.
#pragma once

#include <cstdint>

#include "core/sim/vehicleworld.h"

using VehiclePartMaker = CVehiclePart* (*)(std::uint32_t tag, CVehicle& vehicle);
using VehicleSoundSetMaker = CVehicleSoundSet* (*)(CVehicle& vehicle, std::uint32_t code, const char* fileName);

// While alive, this object is the installed vehicle world, and it keeps the one it displaced.
// Requests it has no maker for pass down that chain, so a sound set scope opened inside a part
// scope still reaches the outer part maker. Scopes must end in the reverse order of their start,
// because each destructor reinstalls the world it found.
class ScopedVehicleWorld : public CVehicleWorld {
public:
    // Members initialise in declaration order, so both makers are in place before setVehicleWorld
    // makes this object reachable.
    ScopedVehicleWorld(VehiclePartMaker parts, VehicleSoundSetMaker soundSets)
        : parts_(parts), soundSets_(soundSets), previous_(setVehicleWorld(this)) {}
    ~ScopedVehicleWorld() override { setVehicleWorld(previous_); }
    ScopedVehicleWorld(const ScopedVehicleWorld&) = delete;
    ScopedVehicleWorld& operator=(const ScopedVehicleWorld&) = delete;

    CVehiclePart* makePart(std::uint32_t tag, CVehicle& vehicle) override {
        // A maker's answer is final: when it returns null, the previous world is not asked.
        return parts_ ? parts_(tag, vehicle) : previous_ ? previous_->makePart(tag, vehicle) : nullptr;
    }
    CVehicleSoundSet* makeSoundSet(CVehicle& vehicle, std::uint32_t code, const char* fileName) override {
        if (soundSets_) return soundSets_(vehicle, code, fileName);
        return previous_ ? previous_->makeSoundSet(vehicle, code, fileName) : nullptr;
    }
    bool nearestAirportName(const SPosition& position, StringSB& name) override {
        return previous_ && previous_->nearestAirportName(position, name);
    }

private:
    VehiclePartMaker parts_;
    VehicleSoundSetMaker soundSets_;
    CVehicleWorld* previous_;
};

class ScopedVehiclePartMaker : public ScopedVehicleWorld {
public:
    explicit ScopedVehiclePartMaker(VehiclePartMaker maker) : ScopedVehicleWorld(maker, nullptr) {}
};

class ScopedVehicleSoundSetMaker : public ScopedVehicleWorld {
public:
    explicit ScopedVehicleSoundSetMaker(VehicleSoundSetMaker maker) : ScopedVehicleWorld(nullptr, maker) {}
};
