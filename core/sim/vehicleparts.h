// What a vehicle owns of its parts: engines, systems, fuel, gear, wheels, suspensions, ports,
// radios, payload, cockpit, flight plan and AI pilot. Those classes live above the vehicle;
// the vehicle reaches them only through this base and makes them through the maker the
// program installs, by the tag that names the part in a description.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "core/sim/boundingsurface.h"

class CDebugTextTarget;
class CEventHandler;
class CModelManager;
class CSubsystem;
class CVehicle;
class StringList;

// What the vehicle hands its slope-wind model once a frame: the sub-step time (s), the ambient
// wind (world axes, ft/s), the terrain under it (elevation ft, unit normal, ground type) and its
// height above that terrain (ft).
struct SSlopeWindInput {
    float timeStep = 0.0f;
    SVector wind;
    float elevation = 0.0f;
    SVector groundNormal;
    int groundType = 0;
    float heightAboveGround = 0.0f;
};

class CVehiclePart : public CStreamableObject {
public:
    ~CVehiclePart() override = default;

    // The kept-when test after reading: false deletes the part at once.
    virtual bool isKept() const { return true; }
    virtual void setVehicle(CVehicle*) {}
    // The vehicle's model, for the parts that key model parts.
    virtual void bindModel(CModelManager*) {}
    // The part's own sounds: stopped (remembering the loops that played), or resumed.
    virtual void stopSounds() {}
    virtual void resumeSounds() {}
    // The systems' identifier code (`elec`).
    virtual void setIdentifier(std::uint32_t) {}
    virtual std::uint32_t identifier() const { return 0; }
    // The event handler the vehicle adds to its receivers, when the part answers messages.
    virtual CEventHandler* eventHandler() { return nullptr; }
    virtual CVehiclePart* clone() const { return nullptr; }
    virtual void prepare() {}
    virtual void afterPrepare() {}
    virtual void activate(bool) {}
    // Once per sub-step with its length (forces), per sub-step without (systems), once
    // per frame after the sub-steps.
    virtual void step(double) {}
    virtual void subStep() {}
    virtual void postStep(double) {}
    virtual void listFiles(StringList&) {}
    // The systems' checklist and failure runners, replaced by ones read from the stream.
    virtual void readChecklists(CStream&) {}
    virtual void readFailureSets(CStream&) {}
    // The systems' side of the lighter traffic form: every subsystem goes; afterwards one comm
    // radio is made and handed to the new radio manager.
    virtual void dropSubsystems() {}
    virtual void addCommRadio(CVehiclePart&) {}
    // The systems' subsystem of that type (the first); null from every other part.
    virtual CSubsystem* findSubsystem(std::uint32_t) const { return nullptr; }
    // The systems' hour meters by subsystem type ('hobs' the Hobbs meter, 'takt' the tach
    // timer), in hours: false without that meter.
    virtual bool hourMeter(std::uint32_t, double&) const { return false; }
    virtual bool setHourMeter(std::uint32_t, double) { return false; }

    // Damage, crash and repair.
    virtual bool isDamaged() const { return false; }
    virtual bool damageFraction(std::uint32_t, double& out) const {
        out = 0.0;
        return false;
    }
    virtual void crash() {}
    virtual void repair() {}

    // Engines: count, state of engine n (1 off, 2 running ...), all running.
    virtual int engineCount() const { return 0; }
    virtual int engineState(int) const { return 1; }
    virtual bool allEnginesRunning() const { return false; }
    virtual bool allEnginesStopped() const { return false; }
    // Engine n's speed (rpm); 0 without such an engine.
    virtual double engineSpeed(int) const { return 0.0; }
    // The engines handed to the computer pilot, or given back.
    virtual void handEnginesToComputer(bool) {}
    // The systems' checklist runner runs the procedure of that type.
    virtual void runProcedure(const char*) {}
    virtual void setEnginesRunning(int) {}

    // Wheels and suspensions: ground contact (0 none, 2 every point, 3 some).
    virtual int groundState() const { return 0; }
    virtual bool acceptsGroundType(std::int32_t) const { return true; }
    virtual bool lowestPointHeight(double&) const { return false; }
    virtual double steeringGrip() const { return 0.0; }
    // The nose-wheel steering command (radians).
    virtual void setSteering(double) {}
    // The parking brake key: the hold of every braked wheel flips.
    virtual void toggleParkingBrake() {}
    // The struts' side of the contact pass; none for other parts.
    virtual CSuspensionContacts* suspensionContacts() { return nullptr; }
    // Gear: 1 when every leg is down (or there are none), or up.
    virtual int allExtended() const { return 1; }
    virtual int allRetracted() const { return 1; }
    // Brakes: any applied, any parking brake set; the changed flag, cleared when read.
    virtual int anyBraking() const { return 0; }
    virtual int anyParkingBrake() const { return 0; }
    virtual int takeBrakeChanged() { return 0; }
    virtual double massValue() const { return 0.0; }
    // One sub-step of the wheels' ground contact, given the vehicle's totals and world velocity:
    // bit 1 when the totals were changed, bit 2 when the velocity was; -1 when the part has no
    // contact of its own.
    virtual int groundContact(double, SVector&, SVector&, SVector&) { return -1; }

    // Fuel and payload: mass (slugs), moment and inertia contributions; false when it reports
    // nothing.
    virtual bool massReport(double&, SVector&, SVector&) { return false; }
    // Pitot and static ports: the air around the vehicle (pressure psf, density, speed of sound)
    // with its velocity and rotation rates in body axes, and its icing level (0 none).
    virtual void updatePressure(double, double, double, const SVector&, const SVector&) {}
    virtual void setIcingCondition(std::int32_t) {}
    // The slope-wind model: the terrain's air motion (world axes, ft/s) to add to the wind;
    // false from every other part.
    virtual bool slopeWind(const SSlopeWindInput&, SVector&) { return false; }
    // The struts: every point counts as touching the ground while the hold is on.
    virtual void setGroundHold(int) {}
    // The part's lines for the vehicle's debug display.
    virtual void debugDump(CDebugTextTarget&) {}
    // A manager's lines for the debug display: member n's for 1 to the count, the manager's own
    // for 0 (nothing by default).
    virtual void debugMemberText(CDebugTextTarget&, int) {}
};

// What the vehicle hands its cockpit manager while the user looks through the cockpit camera:
// the panel drawing, the per-frame step and the pointer. The manager lives above the vehicle
// and implements it beside CVehiclePart.
class CVehicleCockpit {
public:
    virtual ~CVehicleCockpit() = default;
    virtual void drawCockpit(int pass) = 0;
    virtual void update() = 0;
    // Each answers 1 when the cockpit took the event; a press may name the handler that then
    // holds the pointer.
    virtual int mouseDown(std::int32_t x, std::int32_t y, std::int32_t buttons, CEventHandler*& capture) = 0;
    virtual int mouseHeld(std::int32_t x, std::int32_t y, std::int32_t buttons) = 0;
    virtual int mouseMove(std::int32_t x, std::int32_t y) = 0;
    virtual int mouseUp(std::int32_t x, std::int32_t y, std::int32_t buttons) = 0;
    // Whether the cockpit is shown, showing or hiding it, and the VFR/IFR panel mode.
    virtual bool showsCockpit() const { return false; }
    virtual void showCockpit(bool) {}
    virtual void setPanelMode(int) {}
    // Whether the manager holds a cockpit at all.
    virtual bool hasCockpit() const { return true; }
    // Whether the shown panel covers the screen point (a press there picks nothing behind it).
    virtual int isOverPanel(int, int) const { return 0; }
    // A key code for the panel while it is in view; 1 when it took the key.
    virtual int keyDown(std::uint32_t) { return 0; }
    virtual int keyUp(std::uint32_t) { return 0; }
    // Brings the gauge of that identifier into view, marked when `highlight` is set.
    virtual void centreOnGauge(const char*, int) {}
};

// The part a description tag names, made through the vehicle world (`CVehicleWorld::makePart`).
CVehiclePart* makeVehiclePart(std::uint32_t tag, CVehicle& vehicle);
