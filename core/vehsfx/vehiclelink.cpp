/*
 * Joins a vehicle to its sound set, in both directions. The maker builds a link over the vehicle,
 * has a set created over that link, and hands the link back as the vehicle's sound set. The
 * vehicle's calls then pass through the link to the set, while the set pulls positions, loads,
 * engines and radios back through the same link at the time it asks. Subsystems are the exception:
 * bindLinks finds them by message and keeps pointers, which the power, flap and locator reads use
 * until unbindLinks clears them.
 */
#include "core/vehsfx/vehiclelink.h"

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/flight/airplane.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/propulsion/engine.h"
#include "core/propulsion/enginemanager.h"
#include "core/radio/adf.h"
#include "core/radio/audiopanel.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/flapcontrol.h"
#include "core/vehsfx/createsfx.h"
#include "core/vehsfx/vehsfx.h"

namespace {

// Null both when the vehicle has no engine manager and when its manager is of another kind, so
// callers test the result before using it.
CEngineManager* engineManagerOf(const CVehicle& vehicle) {
    return dynamic_cast<CEngineManager*>(vehicle.engineManager());
}

// An engine of the vehicle by its number, as the sets read it. The sets keep their engines
// for their whole life while the vehicle may load another engine file, so the engine is found
// again at each read; a missing engine reads as one that is off.
class CVehicleEngineReads : public CSfxEngine {
public:
    // Keeps only a reference and a number, never an engine pointer, so the vehicle must outlive
    // this object.
    CVehicleEngineReads(const CVehicle& vehicle, int number) : vehicle_(vehicle), number_(number) {}
    int getStatus() const override {
        const CEngine* e = engine();
        return e ? e->getStatus() : kSfxEngineOff;
    }
    double getRpmFactor() const override {
        const CEngine* e = engine();
        return e ? e->getRpmFactor() : 1.0;
    }
    double getRpmFactorAlt() const override {
        const CEngine* e = engine();
        return e ? e->getRpmFactorAlt() : 1.0;
    }
    double getSpoolFactor() const override {
        const CEngine* e = engine();
        return e ? e->getSpoolFactor() : 0.0;
    }
    // With no engine the && stops early and out is left as the caller had it, so out counts only
    // when the result is true. propSpeedRatio works the same way.
    bool soundSpeedRatio(float& out) const override {
        const CEngine* e = engine();
        return e && e->soundSpeedRatio(out);
    }
    bool propSpeedRatio(float& out) const override {
        const CEngine* e = engine();
        return e && e->propSpeedRatio(out);
    }
    SVector bodyPosition() const override {
        const CEngine* e = engine();
        return e ? e->getBodyPosition() : SVector();
    }

private:
    const CEngine* engine() const {
        CEngineManager* manager = engineManagerOf(vehicle_);
        return manager ? manager->getEngine(number_) : nullptr;
    }

    const CVehicle& vehicle_;
    int number_;
};

// The ident a navigation record carries, empty for none.
const char* sfxIdentOf(const CBasicNavaid* station) {
    // A null station fails each of these casts and falls through to the empty string, so callers
    // may pass whatever a radio returns without testing it first.
    if (auto* navaid = dynamic_cast<const CNavaid*>(station)) return navaid->identifier.text();
    if (auto* ils = dynamic_cast<const CILS*>(station)) return ils->identifier.text();
    if (auto* fix = dynamic_cast<const CNavWaypoint*>(station)) return fix->identifier.text();
    return "";
}

// The navaid records flag their DME with 0x10.
constexpr std::uint32_t kSfxNavaidDme = 0x10;

// Without a radio only present is written, and the other fields keep what the caller put there.
void readNavTuning(const CRadio* nav, SfxNavTuning& out) {
    out.present = nav != nullptr;
    if (!nav) return;
    const CBasicNavaid* station = nav->tunedStation();
    out.navaidIdent = sfxIdentOf(station);
    out.navaidHasDme = station && (station->type & kSfxNavaidDme) != 0;
    // The radio's own localizer comes first; the tuned ILS stands in only when there is none.
    const CILS* localizer = nav->ilsLocalizer() ? nav->ilsLocalizer() : nav->tunedILS();
    out.localizerIdent = sfxIdentOf(localizer);
    out.dmeIdent = sfxIdentOf(nav->dmeStation());
}

// Sends a link message to the vehicle's systems; the subsystem that answers, or null.
CEventHandler* askVehicleFor(CVehicle& vehicle, EventMessage& message, const EventMessage* from) {
    if (!from) return nullptr;
    // Works on the link's own copy, so the set's message stays unchanged. Receiver and responder
    // are cleared before sending: a responder left over from the source would otherwise pass for
    // an answer when no subsystem replies.
    message = *from;
    message.receiver = nullptr;
    message.responder = nullptr;
    vehicle.receiveMessage(message.id, message.group, message);
    return message.responder;
}

}  // namespace

// The order matters: the link must exist before the set made over it, and it adopts the set before
// the file is read, so the set has an owner from then on. An early return destroys the link, while
// release() at the end passes ownership to the caller.
CVehicleSoundSet* makeVehicleSoundSet(CVehicle& vehicle, std::uint32_t code, const char* fileName) {
    auto link = std::make_unique<CVehicleSfxLink>(vehicle);
    CVehicleSfx* set = createSoundSet(code, *link);
    if (!set) return nullptr;
    link->adopt(set);
    CPodFileStream file("world", fileName, "rb", "sfxd", CStream::kTextMode);
    if (file.isOpen()) set->readFrom(file, 1);
    return link.release();
}

CVehicleSfxLink::CVehicleSfxLink(CVehicle& vehicle) : vehicle_(vehicle) {}

// The set goes first, while the rest of the link is intact. Left to member order, engines_ would
// be destroyed before set_, because it is declared after it, and the set holds engine pointers
// handed out from there.
CVehicleSfxLink::~CVehicleSfxLink() { set_.reset(); }

void CVehicleSfxLink::adopt(CVehicleSfx* set) { set_.reset(set); }

// These forwards use set_ without a test, so a set must have been adopted before the first call.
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
// The wheels' state (none, all, some) where the vehicle has wheels or struts to tell it: the
// object's own near-the-ground flag stays set some way up after the lift-off.
int CVehicleSfxLink::groundContactState() const {
    const auto* air = dynamic_cast<const CAirVehicle*>(&vehicle_);
    if (air && (air->wheelManager() || air->suspensionManager())) return air->groundContactState();
    return vehicle_.groundContact();
}
int CVehicleSfxLink::surfaceType() const { return vehicle_.groundType(); }
bool CVehicleSfxLink::isCurrentObject() const { return gCurrentObject == &vehicle_; }
bool CVehicleSfxLink::isAirVehicle() const { return dynamic_cast<const CAirVehicle*>(&vehicle_) != nullptr; }
double CVehicleSfxLink::touchdownLoadFactor() const {
    // The negated comparison turns away zero, negative and NaN weights alike, so the division
    // below is never by zero.
    const double weight = vehicle_.totalWeight();
    if (!(weight > 0.0)) return 0.0;
    // Gravity's y is negative, so subtracting it adds the weight back to the net force. With mass
    // 70 and an upward acceleration of 2.5 g, this is 70 * 2.5 g + 70 g, and dividing by the
    // weight of 70 g gives 3.5. At rest the result is 1.
    const double vertical = vehicle_.accelerationBody().y * vehicle_.totalMass() - vehicle_.gravityForce().y;
    return vertical / weight;
}
double CVehicleSfxLink::positiveLoadLimit() const {
    auto* air = dynamic_cast<const CAirVehicle*>(&vehicle_);
    return air ? air->positiveGLimit() : 0.0;
}
double CVehicleSfxLink::negativeLoadLimit() const {
    auto* air = dynamic_cast<const CAirVehicle*>(&vehicle_);
    return air ? air->negativeGLimit() : 0.0;
}
bool CVehicleSfxLink::isAirplane() const { return dynamic_cast<const CAirplane*>(&vehicle_) != nullptr; }

double CVehicleSfxLink::flapFraction() const {
    double f = 0.0;
    // The result of the call is not looked at; f starts at zero so that other vehicles read as
    // flaps up.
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
    // Set before the cast, so level is defined even for a vehicle that is no airplane.
    level = 0.0f;
    auto* plane = dynamic_cast<const CAirplane*>(&vehicle_);
    return plane && plane->stallWarningLevel(level);
}
int CVehicleSfxLink::engineCount() const {
    CEngineManager* manager = engineManagerOf(vehicle_);
    // -1 tells a vehicle without an engine manager from one whose manager holds zero engines.
    return manager ? manager->engineCount() : -1;
}
// Engine numbers start at 1 and slots at 0. Asking first for engine 3 makes three slots and fills
// only the last. Growing the vector moves the unique_ptrs but not the objects they own, so
// pointers handed out earlier stay good. A reader is made only for an engine that exists now, yet
// it outlives that engine.
CSfxEngine* CVehicleSfxLink::engine(int number) const {
    CEngineManager* manager = engineManagerOf(vehicle_);
    if (number < 1 || !manager || !manager->getEngine(number)) return nullptr;
    if (number > static_cast<int>(engines_.size())) engines_.resize(number);
    std::unique_ptr<CSfxEngine>& reads = engines_[number - 1];
    if (!reads) reads = std::make_unique<CVehicleEngineReads>(vehicle_, number);
    return reads.get();
}
// The global step counts 65536 to the unit, so 32768 gives 0.5. The :: is needed because the
// method's own name hides the global.
double CVehicleSfxLink::frameStep() const { return ::frameStep / 65536.0; }
// The result is compared as a bare address, so the cast fixes which base of the vehicle that
// address belongs to.
const void* CVehicleSfxLink::soundObject() const { return static_cast<const CWorldObject*>(&vehicle_); }

// An answer from a subsystem of the wrong type casts to null and counts as no answer. A null
// message sends nothing and also leaves its link null.
void CVehicleSfxLink::bindLinks(const SfxLinkMessages& messages) {
    power_ = dynamic_cast<CDependent*>(askVehicleFor(vehicle_, powerMessage_, messages.power));
    flaps_ = dynamic_cast<CFlapControl*>(askVehicleFor(vehicle_, flapMessage_, messages.flap));
    elt_ = dynamic_cast<CSubsystem*>(askVehicleFor(vehicle_, eltMessage_, messages.elt));
}

void CVehicleSfxLink::unbindLinks() {
    // The kept messages drop their responders too, so nothing here still points to a subsystem
    // after unbinding.
    for (EventMessage* message : {&powerMessage_, &flapMessage_, &eltMessage_}) message->responder = nullptr;
    power_ = nullptr;
    flaps_ = nullptr;
    elt_ = nullptr;
}

// The return value says whether a subsystem is linked, which keeps a real state of 0 apart from no
// link at all.
bool CVehicleSfxLink::powerState(int& state) const {
    state = power_ ? power_->getState() : 0;
    return power_ != nullptr;
}

bool CVehicleSfxLink::flapControl(double& indication, double& selected) const {
    indication = flaps_ ? flaps_->getAngle() : 0.0;
    selected = flaps_ ? flaps_->selectedDetent() : 0.0;
    return flaps_ != nullptr;
}

bool CVehicleSfxLink::eltIndication(int& indication) const {
    // Any non-zero indication becomes 1; an unlinked locator gives 0 and a false result.
    indication = elt_ && elt_->getIndication() != 0.0f ? 1 : 0;
    return elt_ != nullptr;
}

void CVehicleSfxLink::radios(SfxRadios& out) const {
    auto* panel = dynamic_cast<CAudioPanelRadio*>(findRadioByKind(&vehicle_, radiokind::kAudioPanel, 1));
    out.audioPanel = panel != nullptr;
    // Without an audio panel no switch bit is set, so all the selected and lit flags below come
    // out false, while the marker volume falls back to full.
    const std::uint32_t on = panel ? panel->switches() : 0;
    out.markerSelected = (on & (CAudioPanelRadio::kMarker1 | CAudioPanelRadio::kMarker2)) != 0;
    out.outerLit = (on & CAudioPanelRadio::kOuterMarker) != 0;
    out.middleLit = (on & CAudioPanelRadio::kMiddleMarker) != 0;
    out.innerLit = (on & CAudioPanelRadio::kInnerMarker) != 0;
    out.markerVolume = panel ? panel->volume(1) : 1.0f;
    out.nav1Selected = (on & CAudioPanelRadio::kNav1) != 0;
    out.nav2Selected = (on & CAudioPanelRadio::kNav2) != 0;
    out.dme1Selected = (on & CAudioPanelRadio::kDme1) != 0;
    out.dme2Selected = (on & CAudioPanelRadio::kDme2) != 0;
    out.adfSelected = (on & (CAudioPanelRadio::kAdf1 | CAudioPanelRadio::kAdf2)) != 0;
    out.com1Selected = (on & CAudioPanelRadio::kCom1) != 0;
    out.com2Selected = (on & CAudioPanelRadio::kCom2) != 0;
    readNavTuning(findRadioByKind(&vehicle_, radiokind::kNav, 1), out.nav1);
    readNavTuning(findRadioByKind(&vehicle_, radiokind::kNav, 2), out.nav2);
    const CRadio* adf = findRadioByKind(&vehicle_, radiokind::kADF, 1);
    out.adfIdent = sfxIdentOf(adf ? adf->tunedStation() : nullptr);
    const CFreq guard(121.5, 1);
    for (int unit : {1, 2}) {
        // A missing COM radio reads as off guard. With COM 1 on 121.5 and no second unit,
        // com1OnGuard is true and com2OnGuard false.
        const CRadio* com = findRadioByKind(&vehicle_, radiokind::kCom, unit);
        (unit == 1 ? out.com1OnGuard : out.com2OnGuard) = com && com->activeCopy() == guard;
    }
}
