// The cabin pressurisation controller's instruments.
//   'cprk' CCabinPressureRateKnobGauge: the selector, a cabin altitude knob and a cabin rate
//          knob, each shown as a frame that follows the selected value
//   'cprs' CCabinPressureGauge: cabin altitude, cabin rate of climb and differential, three
//          needle gauges inside one dial
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/needlegauge.h"

class CPressurization;

class CCabinPressureRateKnobGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::int32_t kStepTime = 8192;  // 1/8 s
    static constexpr std::int32_t kRateStep = 100;   // ft/min

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    void drawOverlay() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CPressurization* pressurization = nullptr;
    CClickArea altitudeArea{"knob"};
    CClickArea rateArea{"rate"};
    StringSB altitudeSetName;
    CPackedBitmapSet altitudeSet;
    std::int32_t altitudeSetX = 0, altitudeSetY = 0;
    std::int32_t altitudeStep = 500;
    std::int32_t altitudeMin = 0, altitudeMax = 0;
    std::int32_t rateMin = 0, rateMax = 0;
    std::int32_t countdown = 0;
    CClickArea* pressedArea = nullptr;

private:
    bool altitudeAreaDefined() const;
    void stepAltitude(std::int32_t buttons, bool stepFrames);
};

class CCabinPressureGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CCabinPressureGauge();
    CCabinPressureGauge(const CCabinPressureGauge&) = delete;
    CCabinPressureGauge& operator=(const CCabinPressureGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void update() override;
    void fetchValue() override;
    void connect(CVehicle* newVehicle, CCockpit* newPanel) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    void setDrawOffset(std::int32_t dx, std::int32_t dy) override;
    void setBrightness(float level) override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;
    // The three needles from the controller; they keep their values without one.
    virtual void setNeedleValues();

    // ---- data, in order ----
    CPressurization* pressurization = nullptr;
    CNeedleGauge altitudeNeedle;
    CNeedleGauge rateNeedle;
    CNeedleGauge differentialNeedle;

private:
    void attachNeedles();
};
