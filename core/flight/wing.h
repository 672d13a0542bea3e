// Aero elements: small lifting surfaces at body positions, each with its own orientation,
// area, span and airfoil. The base turns local airflow into angle of attack, coefficients and
// a force and moment about the centre of gravity; an aero centre adds flap and spoiler
// increments driven by a deflection value, a wing section movable surfaces driven by control
// mixer channels.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "core/base/streamable.h"
#include "core/base/table.h"
#include "core/flight/aerocf.h"
#include "core/input/mixer.h"
#include "core/math/matrix.h"
#include "core/math/vector.h"
#include "core/sim/damage.h"
#include "support/stringsb.h"

class CDebugTextTarget;
class CKeyedPartManager;
class CModelManager;

// The wing's switches of section SIM: ice, damage and turbulence ignored.
extern int ignoreWingIce;
extern int ignoreWingDamage;
extern int ignoreTurbulence;

// The control mixer as the movable surfaces read it: channels by 1-based index.
class CControlMixerLink {
public:
    virtual ~CControlMixerLink() = default;
    // The 1-based index of the channel of that name, or -1.
    virtual int findChannel(const char* name) const = 0;
    // The channel's raw value (a surface's deflection in degrees).
    virtual float rawValue(int channel) const = 0;
    // The channel's value normalised to 0..1.
    virtual float value(int channel) const = 0;
};

// An air vehicle's control mixer as its wing sections read it.
class CMixerManagerLink : public CControlMixerLink {
public:
    explicit CMixerManagerLink(const CControlMixerManager& mixer) : mixer_(mixer) {}
    int findChannel(const char* name) const override { return mixer_.findChannel(name); }
    float rawValue(int channel) const override { return mixer_.getScaled(channel); }
    float value(int channel) const override { return mixer_.getNormal(channel); }

private:
    const CControlMixerManager& mixer_;
};

class CAeroBase : public CStreamableObject {
public:
    enum Orientation : std::int32_t { kHorizontal = 0, kVertical = 1 };

    CAeroBase() = default;
    CAeroBase(const CAeroBase&) = delete;
    CAeroBase& operator=(const CAeroBase& other);
    ~CAeroBase() override;

    void readFinished() override { setAreaSpan(area, span); }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void typeCode(char (&out)[5]) const;
    virtual void prepare();
    virtual void debugInfo(CDebugTextTarget& sink);
    virtual void writeDumpLine();
    virtual void openDump(int n);
    // Lift and drag turned into the body frame, per unit of q·S.
    virtual SVector forceCoefficientVector() const;
    virtual void updateAngleOfAttack(float dt);
    virtual void setAreaSpan(float newArea, float newSpan);
    virtual void computeForces(float airDensity) { (void)airDensity; }
    virtual void computeCoefficients(float height, float machNumber, float eas) {
        (void)height;
        (void)machNumber;
        (void)eas;
    }
    virtual float groundEffectFactor(float height) const;
    // The airfoil's coefficients at an angle folded into ±90°; the moment comes out negated.
    virtual float dragCoefficientAt(float angle);
    virtual float liftCoefficientAt(float angle);
    virtual float momentCoefficientAt(float angle);
    virtual void setHorizontal() { orientation = kHorizontal; }
    virtual void setVertical() { orientation = kVertical; }
    virtual SVector getForce() const { return force; }
    virtual SVector getMoment() const { return moment; }
    virtual float lift() const { return liftForce; }
    virtual float drag() const { return dragForce; }
    virtual float liftCoefficient() const { return liftCoef; }
    virtual float dragCoefficient() const { return dragCoef; }
    virtual float momentCoefficient() const { return momentCoef; }
    virtual float getAngleOfAttack() const { return angleOfAttack; }
    virtual float stallAngle() const { return stallAngleMax; }
    virtual void setGroundEffect(int on) { groundEffectOn = on; }
    virtual float maxLiftCoefficient() { return 0.0f; }
    virtual void addToPosition(const SVector& v) { bodyPosition = bodyPosition + v; }
    virtual void addToAngles(const SVector& v);
    virtual CAeroBase* clone() const { return nullptr; }

    void setAngles(const SVector& angles);
    // The damage reading: 0 intact, 1 destroyed.
    double damageReading() const { return damage.wearFraction(); }

    StringSB name;
    StringSB airfoilName;
    float liftCoef = 0.0f;
    float dragCoef = 0.0f;
    float momentCoef = 0.0f;
    float angleOfAttack = 0.0f;
    float prevAngleOfAttack = 0.0f;
    float angleOfAttackRate = 0.0f;
    float aoaLead = 0.0f;
    float aspectRatio = 0.0f;
    float span = 0.0f;
    float area = 0.0f;
    CAeroCf* liftCf = nullptr;
    CAeroCf* dragCf = nullptr;
    CAeroCf* momentCf = nullptr;
    CTable* liftMach = nullptr;
    CTable* dragMach = nullptr;
    CTable* momentMach = nullptr;
    SVector cgOffset;
    SVector bodyPosition;
    SVector localAirflow;
    SVector bodyAngles;
    SVector force;
    SVector moment;
    SMatrix3x3 orientationMatrix;
    std::int32_t orientation = kHorizontal;
    float liftForce = 0.0f;
    float dragForce = 0.0f;
    float pitchMoment = 0.0f;
    std::int32_t groundEffectOn = 0;
    float maxLift = 0.0f;
    float minLift = 0.0f;
    float stallAngleMax = 0.0f;
    float stallAngleMin = 0.0f;
    std::int32_t debugFlag = 0;
    float liftEfficiency = 1.0f;
    float dragEfficiency = 1.0f;
    float momentEfficiency = 1.0f;
    float iceDragFactor = 0.0f;
    float ice = 0.0f;
    std::int32_t airflowBlocked = 0;
    float minimumAirspeed = 1.689f;
    float groundEffectHeight = 0.0f;
    float groundEffectGain = 1.0f;
    float lastGroundEffect = 0.0f;
    float maxDynamicPressure = 0.0f;
    std::FILE* dumpFile = nullptr;
    float dumpTime = 0.0f;
    CDamageData damage;
    float loadDamageFactor = 0.0f;
    std::int32_t frameId = 0;
    float gustVelocity = 0.0f;
    float turbulenceGain = 1.0f;

protected:
    // Ground effect, ice, efficiencies and Mach tables: the last steps of every coefficient step.
    void finishCoefficients(float height, float machNumber);
    // Dynamic pressure, lift, drag, pitch moment, force and moment; false below the minimum
    // airspeed (everything zero). Gives q·S.
    bool computeBaseForces(float airDensity, float& qS);
};

class CAeroCenter : public CAeroBase {
public:
    CAeroCenter() = default;
    CAeroCenter(const CAeroCenter& other) : CAeroCenter() { *this = other; }
    CAeroCenter& operator=(const CAeroCenter& other);
    ~CAeroCenter() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void typeCode(char (&out)[5]) const override;
    void prepare() override;
    void computeForces(float airDensity) override;
    void computeCoefficients(float height, float machNumber, float eas) override;
    float maxLiftCoefficient() override;
    CAeroBase* clone() const override;

    char controlCode[8] = {};
    const double* flapSource = nullptr;
    char spoilerCode[8] = {};
    const double* spoilerSource = nullptr;
    CAeroCf flapLift, flapDrag, flapMoment;
    CAeroCf spoilerLift, spoilerDrag, spoilerMoment;
    CTable* flapSpeedTable = nullptr;
    float hingeMoment = 0.0f;
    float hingeFactor = 0.0f;
    float flapDeflection = 0.0f;
};

class CMovableAeroSurface : public CStreamableObject {
public:
    CMovableAeroSurface() = default;
    CMovableAeroSurface(const CMovableAeroSurface& other) : CMovableAeroSurface() { *this = other; }
    CMovableAeroSurface& operator=(const CMovableAeroSurface& other);
    ~CMovableAeroSurface() override;

    int handleTag(const char* tagText, CStream& stream) override;
    virtual CMovableAeroSurface* clone() const;

    // Radians; a set reverseOnce negates this one reading and is cleared.
    float deflection();
    // 0..1.
    float position() const;

    CKeyedPartManager* keyedParts = nullptr;
    StringSB channelName;
    int channel = -1;
    const CControlMixerLink* mixer = nullptr;
    std::int32_t reverseOnce = 0;
    CAeroCf lift, drag, moment;
    CTable* speedTable = nullptr;
    float deltaLift = 0.0f;
    float deltaDrag = 0.0f;
    float deltaMoment = 0.0f;
    float deltaPitch = 0.0f;
};

class CWingSection : public CAeroBase {
public:
    CWingSection() = default;
    CWingSection(const CWingSection& other) : CWingSection() { *this = other; }
    CWingSection& operator=(const CWingSection& other);
    ~CWingSection() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void typeCode(char (&out)[5]) const override;
    void prepare() override;
    void debugInfo(CDebugTextTarget& sink) override;
    void computeForces(float airDensity) override;
    void computeCoefficients(float height, float machNumber, float eas) override;
    float maxLiftCoefficient() override;
    CAeroBase* clone() const override;
    virtual void animateSurfaces();

    // Flap, spoiler, leading-edge flap, trim: the order every step visits them.
    std::array<CMovableAeroSurface*, 4> surfaces() const { return {flap, spoiler, leadingEdgeFlap, trim}; }

    CMovableAeroSurface* flap = nullptr;
    CMovableAeroSurface* spoiler = nullptr;
    CMovableAeroSurface* leadingEdgeFlap = nullptr;
    CMovableAeroSurface* trim = nullptr;
    CModelManager* modelManager = nullptr;
};
