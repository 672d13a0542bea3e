// A runway of an airport: its dimensions and surface, its two ends with headings, thresholds,
// glide path data, markings and lights, and the geometry derived from them. Built from the
// 271-byte runway database record, read from a tagged stream, or copied.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/matrix.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CAirport;
class CILS;
class CILSList;

class CRunwayEndData {
public:
    enum LightBits : std::uint32_t {
        kEdgeLights = 1u << 0,
        kEndLights = 1u << 1,
        kCenterlineLights = 1u << 2,
        kTouchdownLights = 1u << 3,
        kAlignLights = 1u << 4,
        kThresholdLights = 1u << 5,
        kSequenceFlashing = 1u << 6,
    };

    CRunwayEndData() = default;
    CRunwayEndData(const CRunwayEndData& other) { *this = other; }
    // Every field but the flasher state; the localizer and glide slope references follow.
    CRunwayEndData& operator=(const CRunwayEndData& other);
    virtual ~CRunwayEndData();

    virtual SPosition lineUpPosition() const;
    virtual SPosition touchdownPosition() const { return touchdownPos; }
    virtual void setElevation(std::int32_t feet);

    void setLocalizer(CILS* ils);   // takes the reference given
    void setGlideslope(CILS* ils);  // takes the reference given
    // The approach-light length in feet: the longest of the end's light systems.
    float approachLightLength() const;

    StringSB id;
    double trueHeading = 0.0;
    double magneticHeading = 0.0;
    std::int32_t markings = 0;
    SPosition pos;
    std::int32_t thresholdCrossingHeight = 0;
    std::int32_t displacedThreshold = 0;
    std::int32_t rvr = 0;
    std::int32_t rvv = 0;
    std::uint32_t lights = 0;
    std::int32_t numLightSystems = 0;
    std::int32_t lightSystems[8] = {};
    std::int32_t edgeLightIntensity = 0;
    std::int32_t glideslopeType = 0;
    std::int32_t glideslopePlacement = 0;
    std::int32_t glideslopeConfiguration = 0;
    std::int32_t flasherIndex = 0;
    std::int32_t flasherTimer = 0;
    SPosition touchdownPos;
    CILS* localizer = nullptr;
    CILS* glideslope = nullptr;
    float glideslopeLateralOffset = 0.0f;
    float glideslopeDistance = 0.0f;
    float aimingDistance = 0.0f;
    float glidePathAngle = 3.0f;
};

class CRunway : public CStreamableObject {
public:
    static constexpr int kRecordSize = 271;
    static constexpr int kMaxOwnTextures = 5;

    explicit CRunway(CAirport* owner);
    CRunway(CAirport* owner, const unsigned char* record);
    CRunway(const CRunway&) = delete;
    CRunway& operator=(const CRunway&) = delete;
    ~CRunway() override = default;

    void readFinished() override { afterRead(); }
    virtual void afterRead();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Sets one field from text, named by its four-character tag; 0 for a threshold latitude or
    // longitude that gives 0.
    virtual int setFieldFromText(const char* tagText, const char* value);
    virtual void computeTrueHeadings();
    virtual CRunway* clone() const;
    virtual void setAirport(CAirport* owner) { airport = owner; }
    virtual bool hasEndPositions() const { return base.pos.isSet() && recip.pos.isSet(); }
    // Widens the corners (latitude and longitude) to the runway and its approach lights.
    virtual void getExtent(SPosition& minimum, SPosition& maximum) const;
    virtual bool contains(const SPosition& position) const;
    virtual double lateralOffsetFromEnd(const SPosition& position, const CRunwayEndData& end) const;
    virtual double lateralOffset(const SPosition& position) const;
    virtual double distanceFromEnd(const SPosition& position, const CRunwayEndData& end) const;
    virtual void positionFromEnd(SPosition& out, double lateral, double along, const CRunwayEndData& end) const;
    virtual void alongUnitVector(SVector& out, const CRunwayEndData& end) const;
    virtual void acrossUnitVector(SVector& out, const CRunwayEndData& end) const;
    virtual void loadFromRecord(const unsigned char* record);
    virtual bool hasILS() const { return base.localizer || recip.localizer; }
    virtual void setDefaultAimingPoint(CRunwayEndData& end);

    // ---- drawing (core/sim/airportdraw*.cpp) ----
    void draw(int pass);
    void drawInFrame(int pass);
    void drawDistant(int pass);
    void drawBaseEnd(int pass);
    void drawReciprocalEnd(int pass);
    void drawEndLightSystems(CRunwayEndData& end, CRunwayEndData& other);
    void drawGlideslopeIndicators(CRunwayEndData& end);
    // pavement and markings
    void drawSurfaceHalf(CRunwayEndData& end);
    void drawFarSurface();
    void addSideStripes();
    void addEndMarkings(CRunwayEndData& end, CRunwayEndData& other);
    void addMarkingRect(float x, float z, float sx, float sz);
    void addChevron(float x, float z);
    void addCentrelineStripes(CRunwayEndData& end);
    void addDisplacedThresholdArrows(float displaced);
    void addThresholdStripes(CRunwayEndData& end);
    void addTouchdownZone(CRunwayEndData& end, CRunwayEndData& other);
    void addTouchdownPairs(CRunwayEndData& end);
    void addAimingPointBrackets(float displaced);
    void addAimingPointBars(float displaced);
    void DrawID(const char* text);
    // False for a character without a glyph.
    bool selectGlyph(char c, float& width, float& glyphLength);
    // light systems
    void drawEndLights(CRunwayEndData& end);
    void drawEdgeLights();
    void drawTouchdownZoneLights(CRunwayEndData& end);
    void drawEndIdentifierLights(CRunwayEndData& end);
    void drawFlasherCycle(CRunwayEndData& end);
    void drawApproachLights(CRunwayEndData& end, int code);
    // glide slope indicators
    void drawVgsiBox(float x, float z, int colour);
    void drawVgsiBoxAngled(CRunwayEndData& end, float x, float z, float offset);
    void drawVgsiBoxLamps(float factor);
    void drawVasi(CRunwayEndData& end);
    void drawVasi4(CRunwayEndData& end);
    void drawVasi6(CRunwayEndData& end);
    void drawVasi12(CRunwayEndData& end);
    void drawVasi16(CRunwayEndData& end);
    void drawThreeColourVgsi(CRunwayEndData& end);
    void drawPulsatingVgsi(CRunwayEndData& end);
    void drawBarAndColumnVgsi(CRunwayEndData& end);
    void drawPapi(CRunwayEndData& end);

    void assign(const CRunway& other);
    void setElevation(std::int32_t feet);

    float extentLeft = 0, extentBack = 0, extentRight = 0, extentAhead = 0;
    float stripeTrailingGap = 20.0f, stripeWidth = 0, stripeGap = 0, stripeCentreGap = 0, thresholdZoneLength = 0;
    float markedWidth = 0;
    float edgeLightInset = 0;
    std::int32_t vgsiLampCount = 4;
    float vgsiLampSize = 2.0f, vgsiLampGap = 6.0f;
    double vgsiBoxWidth = 38.0, vgsiBoxHeight = 6.0, vgsiBoxDepth = 2.0;
    std::int32_t lightsOn = 1;
    CAirport* airport = nullptr;
    StringSB airportKey;
    StringSB runwayKey;
    float length = 0, width = 0;
    SVector alongVector;
    std::int32_t surfaceType = 0, surfaceCondition = 0;
    char pavementType = 0, subgradeStrength = 0, tirePressure = 0;
    std::int32_t pcn = 0;
    std::uint32_t statusFlags = 0;  // bit 0 closed, bit 1 the second flag
    char pattern = 0;
    CRunwayEndData base, recip;
    float elevation = 0;
    char textureBaseName[12] = {};
    std::int32_t ownTextureCount = 0;
    char ownTextures[kMaxOwnTextures][64] = {};
    float lightIntensity = 0.5f;
    SVector acrossUnit, alongUnit;
    SMatrix3x3 headingMatrix;
    float markingCursor = 0;
    std::int32_t vgsiColour = 0;  // the lamp colour drawVgsiBoxLamps uses

private:
    void findILS(CRunwayEndData& end);
    void computeGlideslopeOffsets(CRunwayEndData& end);
    void computeExtents();
    void finishEnd(CRunwayEndData& end);

    std::int32_t ownerElevation = 0;
    bool hasOwnerElevation = false;
};

class CRunwayList : public DSTypedList<CRunway> {
public:
    using DSTypedList::DSTypedList;
};
class CRunwayIter : public DSTypedIter<CRunway> {
public:
    using DSTypedIter::DSTypedIter;
};

// Surface words and texts of the setter: "ASPH-CONC-G" gives type 3, condition 3.
void parseSurfaceText(const char* text, std::int32_t& type, std::int32_t& condition);
// "12-30-15.5N" gives 45015.5 arc-seconds; S and W give negative values.
double parseRunwayLatitude(const char* text);
double parseRunwayLongitude(const char* text);

// What the runways ask above the airports: the loaded ILS of an airport's runway end, retained
// into the list, the count added (the navigation-data manager's). The program fills it; this
// default loads none, so the database is asked.
class CAirportWorld {
public:
    virtual ~CAirportWorld() = default;
    virtual int collectRunwayILS(const char* airportKey, const char* endId, CILSList& out) {
        (void)airportKey, (void)endId, (void)out;
        return 0;
    }
};
// Returns the previous world; null puts the default back.
CAirportWorld* setAirportWorld(CAirportWorld* world);
CAirportWorld& airportWorld();

// The standard light intensity runways start with (section Graphics, lightIntensityStandard).
extern float lightIntensityStandard;
