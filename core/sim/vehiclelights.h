// The vehicle's external lights as the vehicle keeps them so far: the manager reads its
// description and keeps no light until the lights join; the vehicle owns one at most.
#pragma once

#include "core/base/streamable.h"

class CVehicle;

class CVehicleLightManager : public CStreamableObject {
public:
    CVehicleLightManager() = default;
    void setVehicle(CVehicle* vehicle) { vehicle_ = vehicle; }
    CVehicle* vehicle() const { return vehicle_; }
    // Passes over the lights, nested objects included.
    int handleTag(const char* tagText, CStream& stream) override;
    virtual CVehicleLightManager* clone() const;
    virtual void prepare() {}
    virtual void postStep(double) {}

private:
    CVehicle* vehicle_ = nullptr;
    int depth_ = 0;
};
