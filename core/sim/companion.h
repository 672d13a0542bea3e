// The optional companion library ("zylsatco.so" beside the program): it is handed the user
// vehicle's state four times a second, may ask for a date and time and a weather, and trades
// chat lines with the multiplayer chat. Only the eight entries and the records below are fixed;
// each entry may be missing and a missing one is not called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CQelTime;

// Every record starts with its own size and is zeroed before it is filled or handed over; they
// are plain records (no initialisers), so a whole one, padding and all, is cleared with memset.
struct SCompanionState {
    std::int32_t size;
    std::uint8_t valid;  // a user vehicle exists and a frame runs
    std::uint8_t notSlewing;
    std::uint8_t pad0[2];
    double latitude;   // arc-seconds
    double longitude;  // arc-seconds
    double altitude;   // centre of gravity, ft
    double heightAboveGround;
    double pitch;  // degrees
    double bank;
    double trueHeading;
    double magneticHeading;  // 0 to 360
    double magneticVariation;
    double airDensity;
    double airPressure;
    double forwardAirspeed;  // knots
    double groundSpeed;      // knots
    double verticalSpeed;    // ft/min
    double totalWeight;      // lb
    double groundHeight;     // ft
    std::int32_t groundType;
    std::int32_t pad1;
    double windSpeed;           // knots
    double windDirection;       // degrees
    double headwind;            // the forward wind component, negated, knots
    double forwardWind;         // knots
    double outsideTemperature;  // °F
    double staticPressure;      // inches of mercury
    double totalTemperature;    // °F
    std::uint8_t month;         // from 0
    std::uint8_t day;           // from 0
    std::int16_t year;
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t second;
    std::uint8_t pad2;
};

struct SCompanionCloudLayer {
    std::int32_t present;
    std::int32_t base;  // ft above ground
    std::int32_t cover;
    std::int32_t reserved;
};

struct SCompanionWeather {
    std::int32_t size;
    std::int32_t valid;
    double visibility;
    std::int32_t surfaceTemperature;  // °C
    std::int32_t dewPoint;            // °C
    double altimeter;                 // inches of mercury
    std::int32_t windSpeed;           // knots
    std::int32_t gustSpeed;           // knots
    std::int32_t windHeading;         // degrees
    std::uint8_t windFluctuates;
    std::uint8_t pad0[3];
    std::int32_t intensity;
    std::int32_t phenomena;
    SCompanionCloudLayer clouds[3];
};

struct SCompanionTime {
    std::int32_t size;
    std::int32_t valid;
    std::int8_t month;  // from 1
    std::int8_t day;    // from 1
    std::int16_t year;
    std::int8_t hour;
    std::int8_t minute;
    std::int8_t second;
    std::int8_t pad0;
};

struct SCompanionChat {
    static constexpr std::uint8_t kSent = 2;       // a line the program sends
    static constexpr std::uint8_t kDelivered = 1;  // a line the library delivers
    static constexpr std::size_t kMaxSentText = 255;
    std::int32_t size;
    std::uint8_t kind;
    char text[515];
};

static_assert(sizeof(SCompanionState) == 208 && offsetof(SCompanionState, latitude) == 8 &&
              offsetof(SCompanionState, groundType) == 136 && offsetof(SCompanionState, windSpeed) == 144 &&
              offsetof(SCompanionState, totalTemperature) == 192 && offsetof(SCompanionState, month) == 200 &&
              offsetof(SCompanionState, year) == 202 && offsetof(SCompanionState, second) == 206);
static_assert(sizeof(SCompanionWeather) == 104 && offsetof(SCompanionWeather, surfaceTemperature) == 16 &&
              offsetof(SCompanionWeather, altimeter) == 24 && offsetof(SCompanionWeather, windFluctuates) == 44 &&
              offsetof(SCompanionWeather, intensity) == 48 && offsetof(SCompanionWeather, clouds) == 56);
static_assert(sizeof(SCompanionTime) == 16 && offsetof(SCompanionTime, month) == 8 &&
              offsetof(SCompanionTime, year) == 10 && offsetof(SCompanionTime, hour) == 12);
static_assert(sizeof(SCompanionChat) == 520 && offsetof(SCompanionChat, kind) == 4 &&
              offsetof(SCompanionChat, text) == 5);

// The library's entries, in the order they are looked up.
struct SCompanionEntries {
    void (*SetBasicInfo)(SCompanionState*) = nullptr;
    void (*GetDesiredTime)(SCompanionTime*, int) = nullptr;
    void (*ClearDesiredTime)() = nullptr;
    void (*GetDesiredWeather)(SCompanionWeather*, int) = nullptr;
    void (*ClearDesiredWeather)() = nullptr;
    int (*SendChatMessage)(SCompanionChat*) = nullptr;
    int (*GetChatMessage)(SCompanionChat*, int) = nullptr;
    void (*ClearChatMessage)() = nullptr;
};

// What the exchange reads from the program and gives back to it. The default fills the state
// from the situation's user vehicle and date, sets the situation's time and hands chat lines to
// the frame services (the multiplayer chat lives above the simulation).
class CCompanionHost {
public:
    virtual ~CCompanionHost() = default;
    // The record arrives zeroed with its size set.
    virtual void fillState(SCompanionState& state);
    virtual bool weatherExists();
    virtual void setTime(const CQelTime& time);
    virtual void chatLine(const char* text);
};

class CCompanionLibrary {
public:
    static constexpr std::int32_t kInterval = 0x4000;  // 0.25 s in frame-step units

    // The host is kept, not owned; null takes the default.
    explicit CCompanionLibrary(CCompanionHost* host = nullptr);
    ~CCompanionLibrary() { unload(); }
    CCompanionLibrary(const CCompanionLibrary&) = delete;
    CCompanionLibrary& operator=(const CCompanionLibrary&) = delete;

    // Loads "zylsatco.so" from the folder (by its explicit path) and looks up its entries; false
    // when it is not there or does not load. A library loaded before is freed first.
    bool load(const std::string& folder);
    void unload();
    // Entries given directly, without a library (the fuzz target and tests).
    void bind(const SCompanionEntries& entries) { entries_ = entries; }
    bool isLoaded() const { return module_ != nullptr; }
    const SCompanionEntries& entries() const { return entries_; }

    // The exchange of one step of `step` (1/65,536 s); forced, it runs whatever the countdown.
    void exchange(bool force, std::int32_t step);
    // A chat record of kind 2 with the text's first 255 characters: the library's answer, or 0
    // without its entry.
    int sendChat(const char* text);

private:
    void exchangeWeather();
    void exchangeTime();
    void exchangeChat();

    CCompanionHost* host_;
    void* module_ = nullptr;
    SCompanionEntries entries_;
    std::int32_t countdown_ = 0;
};

// The program's library: loaded from the program folder when a situation starts (and the first
// exchange forced), freed after the situation.
bool loadCompanionLibrary();
void freeCompanionLibrary();
// The exchange over the frame's step; called without force by every step.
void exchangeCompanionData(bool force);
// What the multiplayer chat calls for every line the user sends.
int sendChatToCompanion(const char* text);
