// The vehicle's external lights as the vehicle keeps them so far: the manager reads its
// description and keeps the lights handed to it by id, switched on and off by the exterior-light
// subsystems; the light kinds, their files and their drawing join later. The vehicle owns one
// manager at most.
#pragma once

#include <memory>
#include <vector>

#include "core/base/streamable.h"

class CVehicle;

class CVehicleLight : public CStreamableObject {
public:
    CVehicleLight() = default;
    virtual void turnOn() { on_ = 1; }
    virtual void turnOff() { on_ = 0; }
    virtual bool isOn() const { return on_ == 1; }
    virtual bool isOff() const { return on_ == 0; }
    virtual CVehicleLight* clone() const { return new CVehicleLight(*this); }

    // The four characters under which the manager keeps the light.
    void setId(const char* id);
    const char* id() const { return id_; }

private:
    char id_[5] = {};
    int on_ = 0;
};

class CVehicleLightManager : public CStreamableObject {
public:
    CVehicleLightManager() = default;
    CVehicleLightManager(const CVehicleLightManager& other);
    CVehicleLightManager& operator=(const CVehicleLightManager&) = delete;
    void setVehicle(CVehicle* vehicle) { vehicle_ = vehicle; }
    CVehicle* vehicle() const { return vehicle_; }
    // Passes over the lights, nested objects included.
    int handleTag(const char* tagText, CStream& stream) override;
    virtual CVehicleLightManager* clone() const;
    virtual void prepare() {}
    virtual void postStep(double) {}
    // Takes the light and keeps it under the id.
    virtual void addLight(const char* id, CVehicleLight* light);
    // The first light whose id is the four characters; none when no light has it.
    virtual CVehicleLight* findLight(const char* id) const;

private:
    CVehicle* vehicle_ = nullptr;
    int depth_ = 0;
    std::vector<std::unique_ptr<CVehicleLight>> lights_;
};
