// The weather at one point: what a station observed, what the global weather blends for a
// position, what a simulated object keeps as its local weather. A value: copied, edited, read
// from and written to tagged streams.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"

// Section SIM of the settings file; 0 each until read.
extern int windDefaultSpeed;
extern int windDefaultGusts;
// reset gives this heading to the surface and to each layer aloft, so they start aligned.
extern int windDefaultHeading;

// One decoded METAR or SPECI report, its remarks included. Every field starts at its missing
// value (texts empty, flags false); the decoder puts the record back there first.
struct SDecodedMetar {
    // The largest 32-bit value, so a plain upper limit such as "below 200" rejects it without a
    // separate test.
    static constexpr std::int32_t kMissingInt = 2147483647;
    // 2 to the 31st, not one less as for the integers: a float holds this value exactly, so
    // comparing with == and != is reliable.
    static constexpr float kMissingFloat = 2147483648.0f;
    static constexpr double kMissingDouble = 2147483647.0;

    struct SRunwayVisualRange {
        char runway[6] = {};
        bool isVariable = false;
        bool isBelow = false;
        bool isAbove = false;
        std::int32_t value = kMissingInt;  // feet
        std::int32_t maxValue = kMissingInt;
        std::int32_t minValue = kMissingInt;
    };

    struct SWeatherBeginEnd {
        char code[5] = {};
        std::int32_t beginHour = kMissingInt;
        std::int32_t beginMinute = kMissingInt;
        std::int32_t endHour = kMissingInt;
        std::int32_t endMinute = kMissingInt;
    };

    // CWeatherStatus takes cover and heightMetres from here; the height is converted to feet on
    // the way.
    struct SSkyLayer {
        char cover[5] = {};
        char heightText[4] = {};
        char cloudType[7] = {};
        std::int32_t heightMetres = kMissingInt;
    };

    char cloudTypeGroup[6] = {};
    char snowDepthGroup[6] = {};
    char reportType[6] = {};
    char stationId[5] = {};
    char visibilityDirection[3] = {};
    // Up to ten items in report order, filled from the front: the first empty one ends the list
    // for decodeWeatherItem.
    char weather[10][8] = {};
    char autoStationType[5] = {};
    char secondSiteVisibilityLocation[10] = {};
    char sectorVisibilityDirection[3] = {};
    char obscurationPhenomenon[12] = {};
    char obscurationCover[12] = {};
    char variableSkyLowCover[4] = {};
    char variableSkyHighCover[4] = {};
    char lightningDirection[3] = {};
    char lowCloudType = 0;
    char middleCloudType = 0;
    char highCloudType = 0;
    char ceilingSecondSiteLocation[10] = {};
    char virgaDirection[3] = {};
    char tornadicActivity[15] = {};
    char tornadicLocation[10] = {};
    char tornadicDirection[4] = {};
    char tornadicMovement[3] = {};
    char chinoLocation[6] = {};
    char visnoLocation[6] = {};
    char specialSkyGroup[2][7] = {};
    char specialSkyPhenomenon[2][12] = {};
    char partialObscuration[6][10] = {};
    char thunderstormLocation[3] = {};
    char thunderstormMovement[3] = {};
    bool precip6hIndeterminate = false;
    bool ceilingSensorOff = false;
    bool seaLevelPressureMissing = false;
    bool noSpeci = false;
    bool lastReport = false;
    bool sunshineMissing = false;
    bool isAuto = false;
    bool isCorrection = false;
    bool isNil = false;
    bool isCavok = false;
    bool rvrMissing = false;
    bool hasAltimeterInHg = false;
    // Chooses altimeterHpa over altimeterInHg when the status is filled, even if both were
    // reported.
    bool hasAltimeterHpa = false;
    bool virga = false;
    bool hail = false;
    bool chino = false;
    bool visno = false;
    bool precipSensorOff = false;
    bool presentWeatherSensorOff = false;
    bool freezingRainSensorOff = false;
    bool lightningSensorOff = false;
    bool maintenanceNeeded = false;
    bool pressureRisingRapidly = false;
    bool pressureFallingRapidly = false;
    bool frontalPassage = false;
    bool lightningOccasional = false;
    bool lightningFrequent = false;
    bool lightningContinuous = false;
    bool lightningCloudToGround = false;
    bool lightningInCloud = false;
    bool lightningCloudToCloud = false;
    bool lightningCloudToAir = false;
    bool lightningDistant = false;
    bool lightningAtAirport = false;
    bool lightningVicinity = false;
    bool lightningOverhead = false;
    bool thunderstormVicinity = false;  // the weather's lightning indication
    std::int32_t tornadicDistance = kMissingInt;
    std::int32_t obsHour = kMissingInt;  // UTC
    std::int32_t obsMinute = kMissingInt;
    std::int32_t obsDay = kMissingInt;
    std::int32_t windDirectionMin = kMissingInt;
    std::int32_t windDirectionMax = kMissingInt;
    std::int32_t verticalVisibility = kMissingInt;  // metres
    // Taken over by the status only when below 200, which also keeps the missing value out.
    std::int32_t temperature = kMissingInt;         // whole degrees Celsius
    std::int32_t dewPoint = kMissingInt;
    std::int32_t altimeterHpa = kMissingInt;
    std::int32_t pressureTendency = kMissingInt;
    std::int32_t variableCeilingMin = kMissingInt;  // hundreds of feet, as reported
    std::int32_t variableCeilingMax = kMissingInt;
    std::int32_t windShiftHour = kMissingInt;
    std::int32_t windShiftMinute = kMissingInt;
    std::int32_t peakWindDirection = kMissingInt;
    std::int32_t peakWindSpeed = kMissingInt;
    std::int32_t peakWindHour = kMissingInt;
    std::int32_t peakWindMinute = kMissingInt;
    std::int32_t ceilingHeight = kMissingInt;  // feet
    std::int32_t ceilingEstimated = kMissingInt;
    std::int32_t snowIncrease = kMissingInt;  // inches
    std::int32_t snowDepthTotal = kMissingInt;
    std::int32_t sunshineMinutes = kMissingInt;
    std::int32_t obscurationHeight = kMissingInt;  // feet
    std::int32_t variableSkyHeight = kMissingInt;
    std::int32_t partialObscurationTenths = kMissingInt;
    std::int32_t ceilingSecondSiteHeight = kMissingInt;
    std::int32_t snowDepth = kMissingInt;  // inches
    std::int32_t tornadicBeginHour = kMissingInt;
    std::int32_t tornadicBeginMinute = kMissingInt;
    std::int32_t tornadicEndHour = kMissingInt;
    std::int32_t tornadicEndMinute = kMissingInt;
    float sectorVisibility = kMissingFloat;  // statute miles
    float snowWaterEquivalent = kMissingFloat;  // inches
    float secondSiteVisibility = kMissingFloat;
    // The weakest of the three visibilities: metres override it, and so do kilometres when there
    // are no metres.
    float visibilityMiles = kMissingFloat;
    float visibilityMetres = kMissingFloat;
    float visibilityKm = kMissingFloat;
    float pressureChange = kMissingFloat;  // hectopascals
    float precip6h = kMissingFloat;        // inches
    float precip24h = kMissingFloat;
    float maxTemp6h = kMissingFloat;  // degrees Celsius
    float minTemp6h = kMissingFloat;
    float maxTemp24h = kMissingFloat;
    float minTemp24h = kMissingFloat;
    float variableVisibilityMin = kMissingFloat;  // statute miles
    float variableVisibilityMax = kMissingFloat;
    float precipHourly = kMissingFloat;  // inches
    float towerVisibility = kMissingFloat;
    float surfaceVisibility = kMissingFloat;
    float temperaturePrecise = kMissingFloat;
    float dewPointPrecise = kMissingFloat;
    float seaLevelPressure = kMissingFloat;  // hectopascals
    float hailSize = kMissingFloat;          // inches
    // In inches of mercury; the status accepts 20 to 40 and otherwise falls back to 29.92.
    double altimeterInHg = kMissingDouble;
    SRunwayVisualRange runwayVisualRange[12];
    bool dvrVariable = false;
    bool dvrBelow = false;
    bool dvrAbove = false;
    std::int32_t dvrValue = kMissingInt;  // feet
    std::int32_t dvrMax = kMissingInt;
    std::int32_t dvrMin = kMissingInt;
    SWeatherBeginEnd weatherBeginEnd[3];
    char windUnits[4] = {};  // "KT", "MPS" or "KMH"
    // Copied to the surface wind and to each layer aloft.
    bool windVariable = false;
    // A missing direction, speed or gust is stored in the status as 0.
    std::int32_t windDirection = kMissingInt;  // degrees
    std::int32_t windSpeed = kMissingInt;      // in windUnits
    std::int32_t windGust = kMissingInt;
    // setFromMetar looks at the first three only, matching the number of layers a status can hold.
    SSkyLayer skyLayers[6];
};

// Filled by position as {cover, base, reserved}, so the order of the fields must not change.
struct SCloudLayer {
    std::int32_t cover = 1;  // 1 clear, 2 few, 3 scattered, 4 broken, 5 overcast, 0 other
    float base = 0.0f;       // feet above ground
    // Carried through streams like the other two; reset stores 2000, layers from a report 1500 and
    // the clear filler layers 0.
    float reserved = 0.0f;
};

// Filled by position as {varies, heading, speed, gust}. The stream order differs (speed, gust,
// heading, varies), so the two must not be mixed up.
struct SWindsAloftLayer {
    bool varies = false;
    std::int32_t heading = 0;  // degrees, where it blows from
    std::int32_t speed = 0;    // knots
    std::int32_t gust = 0;
};

class CWeatherStatus : public CStreamableObject {
public:
    // Also the number of "clod" records writeBody puts out, whatever the count.
    static constexpr int kCloudLayers = 3;
    // Layer 0 lies next to the surface and layer 14 is the highest.
    static constexpr int kWindsAloftLayers = 15;
    // The first two kinds in weatherItemCode, DZ (0x1000) and RA (0x2000).
    static constexpr std::int32_t kRainMask = 0x3000;
    // Bits 14 to 19, the kinds SN, SG, IC, PE, GR and GS, so ice and hail count as snow here.
    // Reordering the kinds table would break both masks.
    static constexpr std::int32_t kSnowMask = 0xFC000;

    CWeatherStatus();
    // Member by member, the station ID too; `assign` keeps this status's ID.
    CWeatherStatus(const CWeatherStatus&) = default;
    CWeatherStatus& operator=(const CWeatherStatus&) = default;

    void reset();
    // Every field but the station ID.
    void assign(const CWeatherStatus& other);

    // Never below 0; with rebuildAloft the layers are drawn again at random above it.
    void setWindSpeed(std::int32_t speed, bool rebuildAloft);
    // With rebuildOthers the other layers and the surface wind are drawn again around it.
    void setWindAloftSpeed(int n, std::int32_t speed, bool rebuildOthers);
    // Keeps the first four characters; null empties the ID.
    void setStationId(const char* text);
    void setLightning(float value) { lightning = value; }
    bool hasLightning() const { return lightning != 0.0f; }

    // From weatherItemCode: 1 vicinity, 2 light, 4 no sign, 8 heavy.
    std::int32_t getIntensity() const { return phenomena & 0xF; }
    // Replaces the low four bits only: 0x2408 with code 2 becomes 0x2402.
    void setIntensity(std::int32_t code) { phenomena = (phenomena & ~0xF) | (code & 0xF); }
    // Replaces the kinds only; intensity and descriptor, the low twelve bits, stay. 0x2408 with
    // 0x4000 becomes 0x4408.
    void setPhenomena(std::int32_t bits) { phenomena = (phenomena & 0xFFF) | (bits & ~0xFFF); }
    bool hasRain() const { return (phenomena & kRainMask) != 0; }
    bool hasSnow() const { return (phenomena & kSnowMask) != 0; }
    // RA wins when both it and SN are set; 0 when neither is, even if hasSnow is true for another
    // kind such as GR.
    std::int32_t getPrecipitationKind() const { return (phenomena & 0x2000) ? 0x2000 : phenomena & 0x4000; }

    // Beyond the count these getters answer with a clear layer at 0 feet, which writeBody uses to
    // fill its records.
    std::int32_t getCloudCover(unsigned n) const { return n < cloudLayerCount ? cloudLayers[n].cover : 1; }
    float getCloudBase(unsigned n) const { return n < cloudLayerCount ? cloudLayers[n].base : 0.0f; }
    float getCloudReserved(unsigned n) const { return n < cloudLayerCount ? cloudLayers[n].reserved : 0.0f; }
    // The three setters change counted layers only and ignore any other index; to lengthen the
    // list use addCloudLayer.
    void setCloudCover(unsigned n, std::int32_t cover) {
        if (n < cloudLayerCount) cloudLayers[n].cover = cover;
    }
    void setCloudBase(unsigned n, float feet) {
        if (n < cloudLayerCount) cloudLayers[n].base = feet;
    }
    void setCloudReserved(unsigned n, float value) {
        if (n < cloudLayerCount) cloudLayers[n].reserved = value;
    }
    // Resets the count alone; old entries stay in the array but the getters no longer show them.
    void clearCloudLayers() { cloudLayerCount = 0; }
    // Returns false, changing nothing, when three layers are already counted.
    bool addCloudLayer(std::int32_t cover, float base, float reserved);

    void setFromMetar(const SDecodedMetar& record);
    // Writes code only when it returns true, so callers can loop from 0 until it returns false.
    static bool decodeWeatherItem(const SDecodedMetar& record, int n, std::int32_t& code);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    float visibility = 50.0f;  // statute miles
    std::int32_t temperature = 15;
    std::int32_t dewPoint = 10;
    double altimeter = 29.92;  // inches of mercury
    bool windVaries = false;
    // The surface wind; the layers above it are in windsAloft.
    std::int32_t windHeading = 0;
    std::int32_t windSpeed = 0;
    std::int32_t windGust = 0;
    // Four characters and a terminator.
    char stationId[5] = {};
    // Must not exceed kCloudLayers: the getters, the setters and handleTag check an index against
    // this count alone before they touch the array.
    std::uint32_t cloudLayerCount = 3;
    SCloudLayer cloudLayers[kCloudLayers];
    SWindsAloftLayer windsAloft[kWindsAloftLayers];
    // Bits 0 to 3 intensity, 4 to 11 descriptor, 12 to 30 kind, as weatherItemCode builds them; 0
    // for no weather.
    std::int32_t phenomena = 0;
    float lightning = 0.0f;
};

// The phenomenon code of one present-weather item ("+TSRA", "-RA", "BR" ...).
std::int32_t weatherItemCode(const char* item);
