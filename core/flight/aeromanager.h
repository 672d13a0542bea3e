// The aero managers: an air vehicle's airfoils and aero elements, the air state and motion of
// the step, the aerodynamic step over every element, their summed force and moment with the
// airframe's parasite drag and ground effect, turbulence gusts and wing damage. The section
// manager's sections carry mixer-driven surfaces; the wing subsystem publishes one section's
// values to gauges.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/flight/aerocf.h"
#include "core/flight/wing.h"
#include "core/math/vector.h"
#include "core/object/registry.h"
#include "core/subsystems/dependent.h"
#include "support/stringsb.h"

// Forward declarations are enough because this header names these three types only through
// pointers and references. Code that uses their members needs their own headers.
class CDebugTextTarget;
class CModelManager;
class StringList;

// Abstract, since clone() is pure. The air state lives in fields rather than in arguments:
// updateAirflow, computeCoefficients and computeForces take none of it, so velocity, angularRate,
// density and height must be set on the manager beforehand.
class CAeroBaseManager : public CStreamableObject {
public:
    CAeroBaseManager() = default;
    // Both lists hold owned raw pointers, so a member-by-member copy would leave two managers
    // deleting the same objects. Copies go through clone() or the hand-written assignment instead.
    CAeroBaseManager(const CAeroBaseManager&) = delete;
    CAeroBaseManager& operator=(const CAeroBaseManager& other);
    ~CAeroBaseManager() override;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;

    virtual void listFiles(StringList& files);
    virtual CAeroBaseManager* clone() const = 0;
    virtual void addAirfoil(CAirfoil* airfoil);
    virtual void prepare();
    virtual void animateSurfaces() {}
    virtual void debugInfo(CDebugTextTarget& sink, int index);
    virtual void bindModelManager(CModelManager* manager) { (void)manager; }
    virtual int count() const { return static_cast<int>(elements.size()); }
    // Indexes run from 1 to count(): item(1) is elements[0], so a loop over the elements starts at
    // 1 and includes count().
    virtual CAeroBase* item(int index) const;
    // These five setters do nothing here, so a caller can wire up either kind of manager through
    // the base class. CAeroCenterManager overrides them; CWingSectionManager does not and takes
    // its controls from a mixer.
    virtual void setFlapSource(const double*) {}
    virtual void setRudderSource(const double*) {}
    virtual void setAileronSource(const double*) {}
    virtual void setElevatorSource(const double*) {}
    virtual void setSpoilerSource(const double*) {}
    // The fuzz driver's step() shows a working order: prepare, placeElements, write velocity and
    // angularRate, updateAirflow, set the height, computeCoefficients, computeForces, and then
    // read the totals.
    virtual void updateAirflow(float dt);
    virtual void computeForces();
    virtual void computeCoefficients();
    virtual SVector totalForce() const;
    virtual SVector totalMoment() const;
    virtual float totalLift() const;
    virtual float totalDrag() const;
    virtual void setAngleOfAttack(float a);
    virtual void setDensity(float rho) { density = rho; }
    virtual void setHeightAboveGround(float h) { heightAboveGround = h; }
    virtual float getDensity() const { return density; }
    virtual float getHeightAboveGround() const { return heightAboveGround; }
    virtual void clearLocalAirflow();
    virtual CAeroBase* findByName(const char* elementName) const;
    virtual void setIce(float value);
    virtual void setAirflowBlocked(int on);
    virtual void setMinimumAirspeed(float v);
    virtual float getMinimumAirspeed() const;
    virtual SVector getAeroDatum() const { return aeroDatum; }
    virtual double maxLiftFactor() const;
    virtual void shiftPositions(const SVector& v);
    virtual void shiftAngles(const SVector& v);
    virtual void advanceDumpTime(float dt);
    virtual void writeDumpLines();
    virtual float groundEffectFactor(float h) const;
    virtual void setMaxDynamicPressure(float q);
    virtual void placeElements(const SVector& offset);
    virtual SVector aeroReference() const;
    virtual void applyLoadDamage(float value);
    virtual void breakElements(int side);
    // The side argument is a sign: -1 is left and 1 is right. An override of breakElements
    // therefore serves both of these calls.
    virtual void breakLeft() { breakElements(-1); }
    virtual void breakRight() { breakElements(1); }
    virtual bool isDamaged() const;
    virtual void repair();
    virtual double totalDamage() const;
    virtual bool damageTracked() const;
    virtual int stepTurbulence(float gust, float rate, float dt);
    virtual void bindAirfoil(CAeroBase& element);
    virtual float hingeMoment(const char* code) const {
        (void)code;
        // Zero is the answer for every code unless a subclass overrides this, so callers need not
        // check the kind of manager first.
        return 0.0f;
    }
    virtual void addElement(CAeroBase* element);

    // Dynamic pressure of the vehicle's airspeed, capped when a cap is set.
    float dynamicPressure() const;

    std::vector<CAirfoil*> airfoils;  // owned
    // Starts non-zero, unlike height and mach, so a manager has a usable density before the first
    // setDensity call.
    float density = 0.002377f;
    float heightAboveGround = 0.0f;
    SVector velocity;
    SVector angularRate;
    float vehicleAngleOfAttack = 0.0f;
    float mach = 0.0f;
    float maxDynamicPressure = 0.0f;
    // Must be settled before readFinished runs: the fuzz driver's Quiet wrapper zeroes it just
    // ahead of that call to keep dump files from being written.
    std::int32_t outputMode = 0;
    std::int32_t groundEffectOn = 0;
    float groundEffectHeight = 0.0f;
    float groundEffectGain = 1.0f;
    float parasiteDragArea = 0.0f;
    float acOffset = 0.0f;
    SVector aeroDatum;
    StringSB fileName;
    std::int32_t frameId = 0;
    std::vector<CAeroBase*> elements;  // owned, 1-based by item()

protected:
    void copyElements(const CAeroBaseManager& other);
    std::vector<StringSB> filesBeingRead_;
};

class CAeroCenterManager : public CAeroBaseManager {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    CAeroBaseManager* clone() const override;
    void debugInfo(CDebugTextTarget& sink, int index) override;
    // Each setter adds only a four-letter code and passes the pointer on unchanged. With a double
    // flap of 0.3, setFlapSource(&flap) becomes setDeflectionSource("flap", &flap): the address
    // travels on, not the 0.3.
    void setFlapSource(const double* v) override { setDeflectionSource("flap", v); }
    void setRudderSource(const double* v) override { setDeflectionSource("rudr", v); }
    void setAileronSource(const double* v) override { setDeflectionSource("ailr", v); }
    void setElevatorSource(const double* v) override { setDeflectionSource("elvr", v); }
    void setSpoilerSource(const double* v) override { setDeflectionSource("splr", v); }
    float hingeMoment(const char* code) const override;
    // The five setters above all end here, so overriding this one method redirects them together.
    virtual void setDeflectionSource(const char* code, const double* value);
};

// Unlike its sibling it declares its own writeBody, and its elements are expected to be
// CWingSection objects.
class CWingSectionManager : public CAeroBaseManager {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CAeroBaseManager* clone() const override;
    void animateSurfaces() override;
    void debugInfo(CDebugTextTarget& sink, int index) override;
    void bindModelManager(CModelManager* manager) override;
    virtual void bindControlMixer(const CControlMixerLink* mixer);
    void addSection(CWingSection* section) { addElement(section); }
    // The cast is unchecked, so it holds only while the elements are all CWingSection objects.
    // addSection enforces that by its parameter type, but the inherited addElement accepts any
    // CAeroBase. A null from item() stays null.
    CWingSection* section(int index) const { return static_cast<CWingSection*>(item(index)); }
};

// One wing section's values for gauges and scripts.
class CWingSubsystem : public CDependent {
public:
    static const SClassInfo classRecord;
    CWingSubsystem() : CDependent(makeTag("wngs")) {}
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void connect() override;
    CDependent* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // Gives null while no manager is set, so callers must test the result before using it.
    CAeroBase* section() const { return sectionManager ? sectionManager->item(sectionNumber) : nullptr; }

    // Goes straight to item(), so it counts from 1; the default 0 names no section.
    std::int32_t sectionNumber = 0;
    CAeroBaseManager* sectionManager = nullptr;
};

