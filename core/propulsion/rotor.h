// A helicopter rotor: its description (geometry, gearing, pitch ranges, coefficient tables,
// the six control channels that steer it, the model parts that show it), its per-step state
// and the force model that turns motion, air, speed and controls into thrust, shaft torque,
// force and moment. The rotor manager owns the rotors and drives them every sub-step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/base/table.h"
#include "core/math/matrix.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/sim/damage.h"
#include "support/stringsb.h"

class CControlMixerManager;
class CDebugTextTarget;
class CKeyedPartManager;
class CModelManager;
class CSimpleModel;
class StringList;

// The SIM switches of the rotor terms; "on" is non-zero.
extern int noRotorTorque;
extern int noRotorSideForce;
extern int noRotorTranslationalLift;
extern int noRotorTranslationalRoll;
extern int noRotorDensityEffects;
extern int noRotorGyroEffects;
extern int noRotorSettlingEffect;
extern int noRotorGroundEffect;
extern int rotorDamperAdjust;  // percent
extern int rotorHoverAdjust;   // percent
extern int ignoreRotorIcing;
extern int ignoreRotorDamage;

inline constexpr double kRotorSeaLevelDensity = 0.002377;

// One edge point of a blade segment of the blur disc, in the segment part's own axes.
struct SBladeEdgePoint {
    SVector position;
    float u = 0.0f, v = 0.0f;
    float alpha = 1.0f;
    std::int32_t axis = 0;  // the segment's length axis
};

// One control channel of a rotor, read from the vehicle's control mixer.
class CRotorControl : public CStreamableObject {
public:
    CRotorControl() = default;
    CRotorControl(const CRotorControl&) = delete;
    ~CRotorControl() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream&) override {}
    CRotorControl& operator=(const CRotorControl& other);
    virtual CRotorControl* clone() const;

    // The channel's value clamped to 0..1; 0 without a mixer.
    float getValue() const;

    StringSB chan;
    std::int32_t channel = -1;
    CControlMixerManager* mixer = nullptr;  // not owned
    CKeyedPartManager* parts = nullptr;     // owned
};

// What the aerodynamic models work on.
struct SRotorBladeState {
    float speed = 0.0f;       // rad/s
    float axialSpeed = 0.0f;  // ft/s
    float density = 0.0f;
    float pitch = 0.0f;  // radians
    float liftCoefficient = 0.0f;
    float dragCoefficient = 0.0f;
    float thrust = 0.0f;
    float torque = 0.0f;
};

class CRotor : public CStreamableObject {
public:
    CRotor();
    CRotor(const CRotor&) = delete;
    ~CRotor() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void getClassCode(char (&code)[5]) const;
    // The frame's turn of the head, blade pitch, flap and control parts (keys of the keyed
    // parts, which the model takes once it carries animated parts).
    virtual void animate(float frameTime);
    CRotor& operator=(const CRotor& other);
    virtual void addDependentFiles(StringList& list);
    virtual void emptyHookA(float) {}
    virtual void emptyHookB(float) {}
    virtual CRotor* clone() const;
    virtual void computeForces();
    virtual void prepare();
    virtual void printDebugInfo(CDebugTextTarget& panel) const;

    // The manager's per-step inputs.
    void setMotion(const SVector& airVelocityWorld, const SVector& airVelocityBody, const SVector& rates);
    void bindModel(CModelManager* manager);
    void ensureName(int index);
    void dumpPitchSweep(int index);

    // Pieces of the force model.
    void updateShaftAxis();
    void bladeElementModel(SRotorBladeState& state);
    void tableModel(SRotorBladeState& state);
    SVector settlingForce() const;
    void updateIce();
    // The drag coefficient added by the ice on the blades.
    double iceDragIncrement() const;

    // What the rotor subsystem and the air vehicle read.
    double getLatCyclicAngle() const;
    double getLonCyclicAngle() const;
    double getLatCyclicTrimAngle() const;
    double getLonCyclicTrimAngle() const;
    bool isCyclicCentred() const;
    double getCollectivePitch() const;
    double getInducedVelocity() const;
    bool getRpmFraction(float& out) const;
    double getPercentRpm() const;

    // The six controls in binding order: latC, lonC, coll, ltCt, lnCt, colt.
    CRotorControl** controlSlot(int k);

    // The translucent blur disc, built once from the blade models of the keyframe model and
    // drawn by the model's draw callback in place of the faded solid blades.
    bool buildBlurDisc();
    static void drawCallback(void* rotor);
    void drawBlurDisc();
    void drawBlurDiscSimple(int flag);

    StringSB name;
    SVector bPos;
    SVector bAng;
    SVector workAngles;
    SPosition vehiclePosition;
    SVector vehicleOrientation;
    std::int32_t blad = 2;
    std::int32_t spin = 1;
    float cord = 0.0f;
    float diam = 0.0f;
    StringSB file;
    float gear = 1.0f;
    float inrt = 0.0f;
    float designRpm = 0.0f;
    float mnbp = 0.0f, mxbp = 0.0f;
    float cycp = 0.0f;
    float trmp = 0.0f;
    float mnbr = 0.0f, mxbr = 0.0f;
    float cycr = 0.0f;
    CTable* lift = nullptr;
    CTable* drag = nullptr;
    CTable* tAOA = nullptr;
    CTable* qAOA = nullptr;
    float bladeArea = 0.0f;
    float radius = 0.0f;
    float thrust = 0.0f;
    float torque = 0.0f;
    float bladeAoa = 0.0f;
    SVector inPlaneVelocity;
    SVector axialVelocity;
    SVector force;
    SVector moment;
    std::int32_t vrsn = 0;
    float facT = 0.0f, facQ = 0.0f;
    float timeStep = 0.0f;
    float irps = 0.0f;
    float density = 0.0f;
    float heightAboveGround = 0.0f;
    float climbRate = 0.0f;
    SVector airDirection;
    SVector hubAirVelocity;
    SVector bodyRates;
    CModelManager* modelManager = nullptr;  // not owned
    std::int32_t deiceOn = 0;
    std::int32_t icingConditions = 0;
    float ice = 0.0f;
    float iceR = 0.0f;
    float idcf = 0.0f;
    float brake = 0.0f;  // %brk, 0..1
    float qbrk = 0.0f;
    SVector shaftAxis;
    SMatrix3x3 orientation;
    std::int32_t icePercent = 0;
    std::int32_t lastIcePercent = 0;
    CRotorControl* latC = nullptr;
    CRotorControl* lonC = nullptr;
    CRotorControl* coll = nullptr;
    CRotorControl* ltCt = nullptr;
    CRotorControl* lnCt = nullptr;
    CRotorControl* colt = nullptr;
    float azimuth = 0.0f;
    float cntr = 0.0f;
    CKeyedPartManager* prtR = nullptr;
    CKeyedPartManager* prtB = nullptr;
    CKeyedPartManager* prtC = nullptr;
    CTable* CvsL = nullptr;
    CTable* mech = nullptr;
    CTable* tftv = nullptr;
    CTable* nftv = nullptr;
    CTable* pmtv = nullptr;
    CTable* rmtv = nullptr;
    SVector damp;
    SVector aroQ;
    SVector cyclicMomentAxis;
    SRotorBladeState bladeState;
    std::int32_t conQ = 0;
    float mnTh = 0.0f, mxTh = 0.0f;
    float dmpT = 0.0f;
    SVector gyroMoment;
    float gyro = 0.0f;
    float snsd = 0.0f, snsh = 0.0f;
    float blur = 270.0f;
    float eyer = 6.0f;
    float fadF = 0.5f;
    float blrR[2] = {0.5f, 1.0f};
    float apparentStep = 0.0f;
    CDamageData dmge;
    float geft[2] = {0.0f, 0.0f};
    float setl[2] = {0.0f, 0.0f};
    float irot = 0.0f;
    // The blur disc: which body axis it is normal to (0..5: 3 and 5 x, 1 and 4 y, 0 and 2 z),
    // whether it and its bounds exist, the centre of the swept blades (ft, body axes), the
    // edge points, blade models and their parts, one entry a blade model, and the quads'
    // indices, 72 / blad groups of 24 bytes a blade model (a quad in both windings).
    std::int32_t discAxis = 0;
    std::int32_t discBuilt = 0;
    std::int32_t boundsDone = 0;
    SVector discCentre;
    std::vector<SBladeEdgePoint> innerEdges;
    std::vector<SBladeEdgePoint> outerEdges;
    std::vector<std::array<std::uint16_t, 12>> discIndices;
    std::vector<CSimpleModel*> bladeModels;  // not owned
    std::vector<int> bladeModelParts;
    std::int32_t bladeModelCount = 0;

private:
    void findBladeModels(std::vector<int>& bladeOfModel);
    void computeDiscBounds();
    void buildBladeSegment(int model, SBladeEdgePoint& inner, SBladeEdgePoint& outer);
    void registerDrawCallback();
    void unregisterDrawCallback();
    CModelManager* callbackManager_ = nullptr;  // where drawCallback is registered
    void readControl(CRotorControl*& slot, CStream& stream, const char* failure);
    void readFile(CStream& stream);
    int includeDepth_ = 0;
};
