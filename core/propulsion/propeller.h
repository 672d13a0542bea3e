// The propeller of one engine: thrust and torque from shaft speed, blade angle, airspeed and
// density through a one-element blade model, a P-factor tilt and a reaction torque, ice,
// feathering and the blade's return, the turning and blurred model parts, debug text and
// the engineering sweep files.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/base/table.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/propulsion/propdraw.h"
#include "core/sim/damage.h"
#include "support/stringsb.h"

class CDebugTextTarget;
class CKeyedPartManager;
class CModelManager;
class StringList;

struct SPropForceRecord {
    float omega = 0.0f;
    float axialSpeed = 0.0f;
    float density = 0.0f;
    float bladeAngle = 0.0f;
    float liftCoefficient = 0.0f;
    float dragCoefficient = 0.0f;
    float thrust = 0.0f;
    float torque = 0.0f;
};

struct SPropSweep {
    std::int32_t endSpeed = 0;
    std::int32_t speedStep = 1;
    float bladeAngle = 0.0f;
    float rpm = 0.0f;
    float altitude = 0.0f;
    float targetPower = 0.0f;
};

class CPropeller : public CStreamableObject {
public:
    CPropeller();
    CPropeller(const CPropeller&) = delete;
    ~CPropeller() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void animate(float dt);
    virtual void drawSweep();
    virtual void drawDisc();
    virtual void registerDraw();
    CPropeller& operator=(const CPropeller& other);
    virtual void listFiles(StringList& files);
    virtual CPropeller* clone() const;
    virtual void bindModelManager(CModelManager* manager);
    virtual void update();
    virtual void prepare();

    void setBladeControl(bool direct);
    // Sets the blurred disc up from the blur parts of the keyframe model; false when it cannot.
    bool buildDiscModels();
    static void propDrawCallback(void* data);
    double tipCircumference() const { return 2.0 * 3.14159265358979323846 * radius; }
    double reverseThrustLimit() const { return 0.0; }
    void debugInfo(CDebugTextTarget& display) const;

    // Pieces of the step, open for the engines and tests.
    void bladeElementForces();
    void simpleElementForces();
    double iceDrag() const;
    void stepIce();
    void stepBladeAngle();
    void writeSweeps();
    // The rpm (pitch sweep) or blade angle (speed sweep) that absorbs the target power at
    // that airspeed; each trial is evaluated.
    double searchRpm(double targetPower, int* iterations = nullptr);
    double searchBladeAngle(double targetPower, int* iterations = nullptr);

    std::int32_t blades = 2;
    std::int32_t spin = 1;
    double chord = 0.0;
    double diameter = 0.0;
    StringSB name;
    StringSB fileName;
    double pFactorGain = 0.0;
    double torqueGain = 0.0;
    CModelManager* ownModelManager = nullptr;
    CModelManager* articModelManager = nullptr;
    CModelManager* keyframeModelManager = nullptr;
    double minBlade = 0.0;
    double maxBlade = 0.0;
    CTable* liftTable = nullptr;
    CTable* dragTable = nullptr;
    CTable* tangentialLossTable = nullptr;
    CTable* inflowTable = nullptr;
    CTable* torqueFadeTable = nullptr;
    double bladeControl = 0.0;
    std::int32_t modelAngle = 0;
    double solidity = 0.0;
    double bladeAngle = 0.0;
    double radius = 0.0;
    double thrust = 0.0;
    double torque = 0.0;
    double bladeAngleOfAttack = 0.0;
    double inflowRatio = 0.0;
    SVector thrustVector;
    SVector torqueVector;
    std::int32_t version = 0;
    double thrustFactor = 0.0;
    double torqueFactor = 0.0;
    double stepTime = 0.0;
    double rpm = 0.0;
    double density = 0.0;
    SVector airspeed;
    std::int32_t deIceOn = 0;
    std::int32_t icingConditions = 0;
    double ice = 0.0;
    double iceRate = 0.0;
    double iceDragFactor = 0.0;
    std::int32_t feathered = 0;
    std::int32_t governed = 1;
    SVector axis{0.0, 0.0, 1.0};
    std::int32_t icePercent = 0;
    std::int32_t lastIcePercent = 0;
    SPropSweep* speedSweep = nullptr;
    SPropSweep* pitchSweep = nullptr;
    SPropForceRecord forceRecord;
    float bladePhase = 0.0f;
    CKeyedPartManager* rotatingParts = nullptr;
    CKeyedPartManager* blurParts = nullptr;
    CDamageData damage;
    std::int32_t damageEnabled = 0;
    std::int32_t discBuilt = 0;
    float blurRate = 270.0f;
    float eyeRate = 17.5f;
    float blurFade = 0.5f;
    float phaseLagRate = 1.0f;
    float strobeRate = 0.5f;
    float apparentTurn = 0.0f;
    SVector vehicleOrientation;
    SVector vehicleVelocity;
    SPosition vehiclePosition;

    // One blur part as the disc draws it.
    struct SDiscModel {
        StringSB part;
        int facingAxis = 2;     // the axis its triangles mostly face
        int extentOrder = 0;    // which of the six orders its box's extents come in
        SDiscVertex low, high;  // the vertices nearest the box's two opposite corners
        float uMin = 0.0f, uMax = 0.0f, vMin = 0.0f, vMax = 0.0f;
        std::vector<SDiscVertex> triangles;
        void* texture = nullptr;
    };
    std::vector<SDiscModel> discModels;
    int sweepAxisCase = 4;                        // 0 x, 1 y, 2 z, 3 unclear, 4 no turning parts
    CModelManager* drawRegisteredWith = nullptr;  // the model the disc's callback is registered with

private:
    void evaluateForces();
    double absorbedPower() const { return rpm * torque * 2.0 * 3.14159265358979323846 / 33000.0; }
    void readSweep(SPropSweep*& sweep, CStream& stream, bool pitch);
    void readFile(CStream& stream);
};
