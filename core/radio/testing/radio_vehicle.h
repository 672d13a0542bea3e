// Test support: vehicles with radios. The systems container as a vehicle part, as the program
// makes it, and a part maker that makes it and the radio manager.
#pragma once

#include <memory>

#include "core/radio/radiomanager.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "core/systems/systems.h"
#include "support/tag.h"

class CTestSystemsPart : public CVehiclePart {
public:
    void readFrom(CStream& stream, int callHooks) override { systems_->readFrom(stream, callHooks); }
    int writeTo(CStream& stream, const char* begin, const char* end) override {
        return systems_->writeTo(stream, begin, end);
    }
    void setIdentifier(std::uint32_t code) override {
        if (code != systems_->tag() && systems_->subsystems().empty()) systems_ = std::make_unique<CSystems>(code);
    }
    std::uint32_t identifier() const override { return systems_->tag(); }
    void setVehicle(CVehicle* vehicle) override { systems_->setVehicle(vehicle); }
    CEventHandler* eventHandler() override { return systems_.get(); }
    CVehiclePart* clone() const override {
        auto* copy = new CTestSystemsPart;
        copy->systems_.reset(systems_->clone());
        return copy;
    }

private:
    std::unique_ptr<CSystems> systems_ = std::make_unique<CSystems>(makeTag("zylh"));
};

inline CVehiclePart* makeRadioTestPart(std::uint32_t tag, CVehicle& vehicle) {
    if (tag == makeTag("elec")) return new CTestSystemsPart;
    return makeRadioManagerPart(tag, vehicle);
}
