// What subsystems and their container reach of the vehicle that carries them. The vehicle sits
// below the subsystems and knows neither them nor the classes of its parts above them, so the
// program installs a link that answers for its vehicles; tests install their own. The default
// link answers as for a vehicle without any of these parts.
#pragma once

#include <cstdint>

class CSimulatedObject;
class CSubsystem;
class CEngineManagerLink;
class CPortManagerLink;
class CFuelGroupLink;
class CFuelModelLink;
class CRotorManagerLink;

// What a gear handle moves: the wheels of a wheel manager, or an older gear manager.
class CGearMover {
public:
    virtual ~CGearMover() = default;
    virtual bool isGearInTransit() const = 0;
    virtual bool isGearExtended() const = 0;
    virtual void extendGear() = 0;
    virtual void retractGear() = 0;
    // Every leg retracted; the legs one by one (1-based), each 1 retracted, 2 extended,
    // 3 retracting, 4 extending, 0 for a leg it does not have.
    virtual bool isGearRetracted() const { return false; }
    virtual std::int32_t legCount() const { return 0; }
    virtual std::int32_t legState(std::int32_t leg) const {
        (void)leg;
        return 0;
    }
};

// A wing section's flow as the stall subsystems read it: angles in radians.
struct SWingSectionFlow {
    double angleOfAttack = 0.0;
    double stallAngle = 0.0;
    double liftCoefficient = 0.0;
    double maxLiftCoefficient = 0.0;
};

// What the brake and steering controls move: the wheels of a wheel manager, or the struts of a
// suspension manager. Channel 0 is every braked wheel, -1 the left ones, 1 the right ones.
class CBrakeMover {
public:
    virtual ~CBrakeMover() = default;
    virtual void setBrakes(double value, int channel) = 0;
    // Raises the channel's brakes toward full over the step, as a held brake key does.
    virtual void rampBrakes(int channel) = 0;
    // Holds (brake 1) or releases (brake 0) the channel's wheels.
    virtual void setParkingBrake(int on, int channel) = 0;
    virtual bool isParkingBrakeSet() const = 0;
    virtual void setSteering(double x) = 0;
};

class CVehicleLink {
public:
    virtual ~CVehicleLink() = default;
    // The vehicle's engine manager; none when it has none.
    virtual CEngineManagerLink* engineManager(CSimulatedObject* vehicle) {
        (void)vehicle;
        return nullptr;
    }
    // The vehicle's pitot and static ports; none when it has none.
    virtual CPortManagerLink* portManager(CSimulatedObject* vehicle) {
        (void)vehicle;
        return nullptr;
    }
    // The engine fuel group of that number in the vehicle's tank fuel model; none when the
    // vehicle has no such model or no such group.
    virtual CFuelGroupLink* engineFuelGroup(CSimulatedObject* vehicle, std::int32_t number) {
        (void)vehicle;
        (void)number;
        return nullptr;
    }
    // The vehicle's tank fuel model as a whole; none when it has none.
    virtual CFuelModelLink* fuelModel(CSimulatedObject* vehicle) {
        (void)vehicle;
        return nullptr;
    }
    // The vehicle's time step in seconds: the sub-step during sub-steps, else the frame step.
    virtual double timeStep(CSimulatedObject* vehicle);
    // An airplane takes a subsystem designated as its landing- or nav-light control.
    virtual void associate(CSimulatedObject* vehicle, CSubsystem* subsystem) {
        (void)vehicle;
        (void)subsystem;
    }
    // One of the vehicle's parts by the tag the systems hand pointers out under (`ENGM`, `FUEL`,
    // `GEAR`, `LITE`, `PORT`, `RADO`, `SFX_`, `SUSP`, `FSYS`); none when it has none.
    virtual void* part(CSimulatedObject* vehicle, std::uint32_t tag) {
        (void)vehicle;
        (void)tag;
        return nullptr;
    }
    // The vehicle's wheel manager and gear manager as a gear handle moves them; none without.
    virtual CGearMover* wheelManager(CSimulatedObject* vehicle) {
        (void)vehicle;
        return nullptr;
    }
    virtual CGearMover* gearManager(CSimulatedObject* vehicle) {
        (void)vehicle;
        return nullptr;
    }
    // The same two parts as the brake and steering controls move them; none without.
    virtual CBrakeMover* wheelBrakes(CSimulatedObject* vehicle) {
        (void)vehicle;
        return nullptr;
    }
    virtual CBrakeMover* suspensionBrakes(CSimulatedObject* vehicle) {
        (void)vehicle;
        return nullptr;
    }
    // Plays one of the vehicle's sound effects by its tag.
    virtual void playSoundEffect(CSimulatedObject* vehicle, std::uint32_t tag) {
        (void)vehicle;
        (void)tag;
    }
    virtual bool hasCameraManager(CSimulatedObject* vehicle) {
        (void)vehicle;
        return false;
    }
    // ---- what the stall subsystems read of an airplane ----
    virtual bool isAirplane(CSimulatedObject* vehicle) {
        (void)vehicle;
        return false;
    }
    // The airplane's wing section of that name, as a handle for `wingSectionFlow`; none when absent.
    virtual const void* wingSection(CSimulatedObject* vehicle, const char* name) {
        (void)vehicle;
        (void)name;
        return nullptr;
    }
    virtual SWingSectionFlow wingSectionFlow(CSimulatedObject* vehicle, const void* section) {
        (void)vehicle;
        (void)section;
        return {};
    }
    // The airplane's stall speed, ft/s.
    virtual double stallSpeed(CSimulatedObject* vehicle) {
        (void)vehicle;
        return 0.0;
    }
    virtual void setStickShaker(CSimulatedObject* vehicle, std::int32_t on) {
        (void)vehicle;
        (void)on;
    }
    virtual void setStickPusher(CSimulatedObject* vehicle, std::int32_t on) {
        (void)vehicle;
        (void)on;
    }
    // What the de-ice switches reach of the airframe that carries them (with `isAirplane`):
    // whether it is an air vehicle (none by default), and the flag its icing model reads, 1
    // while the surfaces are being de-iced.
    virtual bool isAirVehicle(CSimulatedObject* object) {
        (void)object;
        return false;
    }
    virtual void setDeiceFlag(CSimulatedObject* object, int on) {
        (void)object;
        (void)on;
    }
    // What the fuel computer reads of the vehicle's fuel network: whether it has one, its
    // usable fuel (gallons) and what its taps draw (gallons per second).
    virtual bool hasFuelNetwork(CSimulatedObject* vehicle) {
        (void)vehicle;
        return false;
    }
    virtual double usableFuelGallons(CSimulatedObject* vehicle) {
        (void)vehicle;
        return 0.0;
    }
    virtual double tapFlowGallons(CSimulatedObject* vehicle) {
        (void)vehicle;
        return 0.0;
    }
    // The vehicle's rotors; none when it has none.
    virtual CRotorManagerLink* rotorManager(CSimulatedObject* vehicle) {
        (void)vehicle;
        return nullptr;
    }
};

CVehicleLink& vehicleLink();
// Null puts the default back; returns the previous link (null for the default).
CVehicleLink* setVehicleLink(CVehicleLink* link);
