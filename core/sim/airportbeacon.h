// The rotating airport beacon: a model whose node "light" turns about the vertical axis and
// draws coloured beams, faded by distance, in the airport's lens sequence.
#pragma once

#include <cstdint>
#include <memory>

#include "core/sim/modelobject.h"

class CObjectWeatherData;
struct STextureRef;

// The node of an articulated model that the beacon turns and lights.
class CArticNode {
public:
    using DrawCallback = void (*)(void* user);

    virtual ~CArticNode() = default;
    // Pitch, heading and bank in radians.
    virtual void setRotation(double pitch, double heading, double bank) = 0;
    // The node calls the callback with the user data whenever it is drawn.
    virtual void addDrawCallback(const char* name, DrawCallback callback, void* user, int flags) = 0;
    virtual CArticNode* clone() const = 0;
};

class CAirportBeacon : public CModelObject {
public:
    static constexpr double kDefaultTurnRate = 0.2 * 2.0 * 3.14159265358979323846;  // twelve turns a minute
    static constexpr float kBeamCutoff = 52800.0f;  // ten statute miles

    CAirportBeacon();
    ~CAirportBeacon() override;

    void classSignature(char (&out)[5]) const override { tagToString(makeTag("becn"), out); }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CWorldObject* clone() override;
    void perFrameRunning() override;
    void simulate() override;
    void Prepare() override;
    void listFiles(StringList& list) override;
    void followGround() override { CModelObject::followGround(); }

    virtual void setLensSequence(std::int32_t code) { lensSequence_ = code; }
    virtual std::int32_t getLensSequence() const { return lensSequence_; }
    virtual void setTurnRate(std::int32_t radiansPerSecond) { turnRate_ = radiansPerSecond; }
    virtual std::int32_t getTurnRate() const;
    // The nearest airport's beacon code, 7 read as 2; nothing without an airport.
    virtual void takeLensSequenceFromAirport();

    // The light node's draw callback.
    static void drawBeams(void* beacon);
    void drawBeams();

    double turnRate() const { return turnRate_; }
    double angle() const { return angle_; }
    CArticNode* lightNode() const { return lightNode_; }
    // The node found in the model; the beacon does not own it.
    void setLightNode(CArticNode* node) { lightNode_ = node; }
    CObjectWeatherData* weatherData() const { return weatherData_; }

private:
    bool shinesNow();
    void drawBeam(STextureRef& texture);

    CArticNode* lightNode_ = nullptr;
    std::int32_t lensSequence_ = 2;
    double turnRate_ = kDefaultTurnRate;
    double angle_ = 0.0;
    CObjectWeatherData* weatherData_ = nullptr;
    std::unique_ptr<CArticNode> ownNode_;  // a node duplicated by clone
};

CStreamableObject* newAirportBeacon();
