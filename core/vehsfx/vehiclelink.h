// A real vehicle's sound set: reads the vehicle for its set and answers the vehicle's calls.
// The program installs makeVehicleSoundSet as the vehicles' maker.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/object/eventmsg.h"
#include "core/sim/vehiclesoundset.h"
#include "core/vehsfx/sfxports.h"

class CDependent;
class CEngine;
class CFlapControl;
class CSubsystem;
class CVehicleSfx;

// Makes the set of the code for the vehicle and reads it from "world\<file>" (empty names
// when the file does not open); null when the code gives no set.
CVehicleSoundSet* makeVehicleSoundSet(CVehicle& vehicle, std::uint32_t code, const char* fileName);

class CVehicleSfxLink : public CVehicleSoundSet, public CSfxVehicle {
public:
    explicit CVehicleSfxLink(CVehicle& vehicle);
    ~CVehicleSfxLink() override;
    // Takes the set, made over this link.
    void adopt(CVehicleSfx* set);
    CVehicleSfx* set() const { return set_.get(); }

    // ---- the vehicle's calls ----
    void update() override;
    void activate() override;
    void silence() override;
    void resume() override;
    void bind(bool interiorCamera) override;
    void viewChanged(bool interiorCamera) override;
    void unbind() override;
    void listFiles(StringList& list) override;
    void playVehicleEffect(std::uint32_t tag) override;
    void stopEffect(std::uint32_t tag) override;

    // ---- the set's reads ----
    SPosition position() const override;
    SVector velocity() const override;
    SPosition positionOfBodyPoint(const SVector& r) const override;
    int groundContactState() const override;
    int surfaceType() const override;
    bool isCurrentObject() const override;
    bool isAirVehicle() const override;
    double touchdownLoadFactor() const override;
    double positiveLoadLimit() const override;
    double negativeLoadLimit() const override;
    bool isAirplane() const override;
    double flapFraction() const override;
    double gearFraction() const override;
    bool gearWarning() const override;
    bool stallWarning(float& level) const override;
    int engineCount() const override;
    CSfxEngine* engine(int number) const override;
    // The set's messages go to the vehicle's systems; the subsystems that answer are read
    // until the set unbinds. The ELT is any subsystem answering its message (its indication
    // non-zero while it transmits) until the locator itself is built.
    void bindLinks(const SfxLinkMessages& messages) override;
    void unbindLinks() override;
    bool powerState(int& state) const override;
    bool flapControl(double& indication, double& selected) const override;
    bool eltIndication(int& indication) const override;
    void radios(SfxRadios& out) const override;
    double frameStep() const override;
    const void* soundObject() const override;

private:
    CVehicle& vehicle_;
    std::unique_ptr<CVehicleSfx> set_;
    // Made when a set first asks for that engine, kept while the link lives.
    mutable std::vector<std::unique_ptr<CSfxEngine>> engines_;
    EventMessage powerMessage_, flapMessage_, eltMessage_;
    CDependent* power_ = nullptr;
    CFlapControl* flaps_ = nullptr;
    CSubsystem* elt_ = nullptr;
};
