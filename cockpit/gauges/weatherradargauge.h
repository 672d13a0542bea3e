// The panel face of the weather radar: the screen rectangle the radar draws its picture in, a
// mode knob whose frame follows the radar's mode, and buttons and knobs that call the radar's
// operations. The gauge keeps no radar state of its own.
//   'wrad' CWeatherRadarGauge
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"
#include "support/clone.h"

class CWeatherRadar;

class CWeatherRadarGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    // The areas, each read from the tag of its id.
    enum EArea {
        kScreen,
        kWeather,
        kProfile,
        kMap,
        kNav,
        kRangeUp,
        kRangeDown,
        kTrackMinus,
        kTrackPlus,
        kPower,
        kTilt,
        kBrightness,
        kGain,
        kMode,
        kAreaCount
    };
    // 1/8 s between the steps of a held tilt or brightness knob.
    static constexpr std::int32_t kRepeatInterval = 8192;

    CWeatherRadarGauge();
    // The gauge, its radar link and its areas; nothing pressed.
    CWeatherRadarGauge(const CWeatherRadarGauge& other);
    CWeatherRadarGauge& operator=(const CWeatherRadarGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    CGauge* clone() const override { return cloneOf(*this); }
    bool canPopOut() const override { return true; }
    void drawNeedles() override;
    // The held tilt and brightness knobs step at once, then every 1/8 s.
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    // Buttons and the mode knob act on release over the area pressed.
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CWeatherRadar* radar = nullptr;  // the message's responder, not owned
    CClickArea areas[kAreaCount];
    CClickArea* pressed = nullptr;     // one of the areas, from press to release
    std::int32_t repeatCountdown = 0;  // 1/65536 s
};
