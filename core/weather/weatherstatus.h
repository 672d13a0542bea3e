// The weather at one point: what a station observed, what the global weather blends for a
// position, what a simulated object keeps as its local weather. A value: copied, edited, read
// from and written to tagged streams.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"

// Section SIM of the settings file; 0 each until read.
extern int windDefaultSpeed;
extern int windDefaultGusts;
extern int windDefaultHeading;

// The fields of a decoded METAR or SPECI report that the weather reads; the decoder sets each
// to its missing value first.
struct SDecodedMetar {
    static constexpr std::int32_t kMissingInt = 2147483647;
    static constexpr float kMissingFloat = 2147483648.0f;
    static constexpr double kMissingDouble = 2147483647.0;

    struct SSkyLayer {
        char cover[5] = {};
        char heightText[4] = {};
        char cloudType[7] = {};
        std::int32_t heightMetres = kMissingInt;
    };

    char stationId[5] = {};
    char weather[10][8] = {};
    bool thunderstormVicinity = false;
    bool hasAltimeterInHg = false;
    bool hasAltimeterHpa = false;
    std::int32_t temperature = kMissingInt;
    std::int32_t dewPoint = kMissingInt;
    std::int32_t altimeterHpa = kMissingInt;
    float visibilityMiles = kMissingFloat;
    float visibilityMetres = kMissingFloat;
    float visibilityKm = kMissingFloat;
    double altimeterInHg = kMissingDouble;
    char windUnits[4] = {};
    bool windVariable = false;
    std::int32_t windDirection = kMissingInt;
    std::int32_t windSpeed = kMissingInt;
    std::int32_t windGust = kMissingInt;
    SSkyLayer skyLayers[6];
};

struct SCloudLayer {
    std::int32_t cover = 1;  // 1 clear, 2 few, 3 scattered, 4 broken, 5 overcast, 0 other
    float base = 0.0f;       // feet above ground
    float reserved = 0.0f;
};

struct SWindsAloftLayer {
    bool varies = false;
    std::int32_t heading = 0;  // degrees, where it blows from
    std::int32_t speed = 0;    // knots
    std::int32_t gust = 0;
};

class CWeatherStatus : public CStreamableObject {
public:
    static constexpr int kCloudLayers = 3;
    static constexpr int kWindsAloftLayers = 15;
    static constexpr std::int32_t kRainMask = 0x3000;
    static constexpr std::int32_t kSnowMask = 0xFC000;

    CWeatherStatus();
    // Member by member, the station ID too; `assign` keeps this status's ID.
    CWeatherStatus(const CWeatherStatus&) = default;
    CWeatherStatus& operator=(const CWeatherStatus&) = default;

    void reset();
    // Every field but the station ID.
    void assign(const CWeatherStatus& other);
    void getWindsAloft(SWindsAloftLayer (&out)[kWindsAloftLayers]) const;
    void setWindsAloft(const SWindsAloftLayer (&in)[kWindsAloftLayers]);

    // Never below 0; with rebuildAloft the layers are drawn again at random above it.
    void setWindSpeed(std::int32_t speed, bool rebuildAloft);
    // With rebuildOthers the other layers and the surface wind are drawn again around it.
    void setWindAloftSpeed(int n, std::int32_t speed, bool rebuildOthers);
    void setStationId(const char* text);
    void setLightning(float value) { lightning = value; }
    bool hasLightning() const { return lightning != 0.0f; }

    std::int32_t getIntensity() const { return phenomena & 0xF; }
    void setIntensity(std::int32_t code) { phenomena = (phenomena & ~0xF) | (code & 0xF); }
    void setPhenomena(std::int32_t bits) { phenomena = (phenomena & 0xFFF) | (bits & ~0xFFF); }
    bool hasRain() const { return (phenomena & kRainMask) != 0; }
    bool hasSnow() const { return (phenomena & kSnowMask) != 0; }
    std::int32_t getPrecipitationKind() const { return (phenomena & 0x2000) ? 0x2000 : phenomena & 0x4000; }

    std::int32_t getCloudCover(unsigned n) const { return n < cloudLayerCount ? cloudLayers[n].cover : 1; }
    float getCloudBase(unsigned n) const { return n < cloudLayerCount ? cloudLayers[n].base : 0.0f; }
    float getCloudReserved(unsigned n) const { return n < cloudLayerCount ? cloudLayers[n].reserved : 0.0f; }
    void setCloudCover(unsigned n, std::int32_t cover) {
        if (n < cloudLayerCount) cloudLayers[n].cover = cover;
    }
    void setCloudBase(unsigned n, float feet) {
        if (n < cloudLayerCount) cloudLayers[n].base = feet;
    }
    void setCloudReserved(unsigned n, float value) {
        if (n < cloudLayerCount) cloudLayers[n].reserved = value;
    }
    void clearCloudLayers() { cloudLayerCount = 0; }
    bool addCloudLayer(std::int32_t cover, float base, float reserved);

    void setFromMetar(const SDecodedMetar& record);
    static bool decodeWeatherItem(const SDecodedMetar& record, int n, std::int32_t& code);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    float visibility = 50.0f;  // statute miles
    std::int32_t temperature = 15;
    std::int32_t dewPoint = 10;
    double altimeter = 29.92;  // inches of mercury
    bool windVaries = false;
    std::int32_t windHeading = 0;
    std::int32_t windSpeed = 0;
    std::int32_t windGust = 0;
    char stationId[5] = {};
    std::uint32_t cloudLayerCount = 3;
    SCloudLayer cloudLayers[kCloudLayers];
    SWindsAloftLayer windsAloft[kWindsAloftLayers];
    std::int32_t phenomena = 0;
    float lightning = 0.0f;
};

// The phenomenon code of one present-weather item ("+TSRA", "-RA", "BR" ...).
std::int32_t weatherItemCode(const char* item);
