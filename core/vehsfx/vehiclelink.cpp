#include "core/vehsfx/vehiclelink.h"

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/flight/airplane.h"
#include "core/propulsion/engine.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/vehsfx/createsfx.h"
#include "core/vehsfx/vehsfx.h"

namespace {

// An engine of the vehicle as the sets read it.
class CVehicleEngineReads : public CSfxEngine {
public:
    explicit CVehicleEngineReads(CEngine& engine) : engine_(engine) {}
    int getStatus() const override { return engine_.getStatus(); }
    double getRpmFactor() const override { return engine_.getRpmFactor(); }
    double getRpmFactorAlt() const override { return engine_.getRpmFactorAlt(); }
    double getSpoolFactor() const override { return engine_.getSpoolFactor(); }
    SVector bodyPosition() const override { return engine_.getBodyPosition(); }

private:
    CEngine& engine_;
};

CEngineManager* engineManagerOf(const CVehicle& vehicle) {
    return dynamic_cast<CEngineManager*>(vehicle.engineManager());
}

}  // namespace

CVehicleSoundSet* makeVehicleSoundSet(CVehicle& vehicle, std::uint32_t code, const char* fileName) {
    auto link = std::make_unique<CVehicleSfxLink>(vehicle);
    CVehicleSfx* set = createSoundSet(code, *link);
    if (!set) return nullptr;
    link->adopt(set);
    CPodFileStream file("world", fileName, "rb", "sfxd", CStream::kTextMode);
    if (file.isOpen()) set->readFrom(file, 1);
    return link.release();
}

CVehicleSfxLink::CVehicleSfxLink(CVehicle& vehicle) : vehicle_(vehicle) {
    if (CEngineManager* manager = engineManagerOf(vehicle))
        for (int n = 1; n <= manager->engineCount(); ++n)
            if (CEngine* engine = manager->getEngine(n)) {
                engines_.resize(n);
                engines_[n - 1] = std::make_unique<CVehicleEngineReads>(*engine);
            }
}

CVehicleSfxLink::~CVehicleSfxLink() { set_.reset(); }

void CVehicleSfxLink::adopt(CVehicleSfx* set) { set_.reset(set); }

void CVehicleSfxLink::update() { set_->update(); }
void CVehicleSfxLink::activate() { set_->activate(); }
void CVehicleSfxLink::silence() { set_->silence(); }
void CVehicleSfxLink::resume() { set_->resume(); }
void CVehicleSfxLink::bind(bool interiorCamera) { set_->bind(SfxCamera{interiorCamera}); }
void CVehicleSfxLink::viewChanged(bool interiorCamera) { set_->viewChanged(SfxCamera{interiorCamera}); }
void CVehicleSfxLink::unbind() { set_->unbind(); }
void CVehicleSfxLink::listFiles(StringList& list) { set_->listFiles(list); }
void CVehicleSfxLink::playVehicleEffect(std::uint32_t tag) { set_->playVehicleEffect(tag, 0); }
void CVehicleSfxLink::stopEffect(std::uint32_t tag) { set_->stopEffect(tag); }

SPosition CVehicleSfxLink::position() const {
    SPosition at;
    vehicle_.getPosition(at);
    return at;
}
SVector CVehicleSfxLink::velocity() const { return vehicle_.velocityWorld(); }
SPosition CVehicleSfxLink::positionOfBodyPoint(const SVector& r) const { return vehicle_.positionOfBodyPoint(r); }
int CVehicleSfxLink::groundContactState() const { return vehicle_.groundContact(); }
bool CVehicleSfxLink::isCurrentObject() const { return gCurrentObject == &vehicle_; }
bool CVehicleSfxLink::isAirVehicle() const { return dynamic_cast<const CAirVehicle*>(&vehicle_) != nullptr; }
bool CVehicleSfxLink::isAirplane() const { return dynamic_cast<const CAirplane*>(&vehicle_) != nullptr; }

double CVehicleSfxLink::flapFraction() const {
    double f = 0.0;
    if (auto* plane = dynamic_cast<const CAirplane*>(&vehicle_)) plane->flapFraction(f);
    return f;
}
double CVehicleSfxLink::gearFraction() const {
    float g = 0.0f;
    if (auto* plane = dynamic_cast<const CAirplane*>(&vehicle_)) plane->gearPosition(g);
    return g;
}
bool CVehicleSfxLink::gearWarning() const {
    auto* plane = dynamic_cast<const CAirplane*>(&vehicle_);
    return plane && plane->gearWarningState() != 0;
}
bool CVehicleSfxLink::stallWarning(float& level) const {
    level = 0.0f;
    auto* plane = dynamic_cast<const CAirplane*>(&vehicle_);
    return plane && plane->stallWarningLevel(level);
}
int CVehicleSfxLink::engineCount() const {
    CEngineManager* manager = engineManagerOf(vehicle_);
    return manager ? manager->engineCount() : -1;
}
CSfxEngine* CVehicleSfxLink::engine(int number) const {
    return number >= 1 && number <= static_cast<int>(engines_.size()) ? engines_[number - 1].get() : nullptr;
}
double CVehicleSfxLink::frameStep() const { return ::frameStep / 65536.0; }
const void* CVehicleSfxLink::soundObject() const { return static_cast<const CWorldObject*>(&vehicle_); }
