// The airspeed indicator ('aspd'): a needle gauge with an optional maximum-speed needle drawn
// under its own and an animated knob; its help shows indicated and true airspeed.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/needlegauge.h"
#include "support/stringsb.h"

class CAirspeedGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::uint32_t kMaximumSpeedNeedle = 1u;  // 'mmo_' was given
    // Frame time the knob is held past before it turns a frame (1/8 s in 1/65,536 s).
    static constexpr std::int32_t kKnobInterval = 8192;

    CAirspeedGauge() = default;
    // Every setting, the knob and the maximum-speed needle; no knob held.
    CAirspeedGauge(const CAirspeedGauge& other);
    CAirspeedGauge& operator=(const CAirspeedGauge&) = delete;

    ~CAirspeedGauge() override;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t px, std::int32_t py) override;
    void update() override;
    void connect(CVehicle* newVehicle, CCockpit* newPanel) override;
    void findArtFiles(StringList& list) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    void setDrawOffset(std::int32_t dx, std::int32_t dy) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The help line: indicated and true airspeed, each rounded to whole units.
    StringSB speedHelpLine();

    CClickArea knob{"knob"};
    CClickArea* activeKnob = nullptr;  // the knob while the mouse holds it
    std::int32_t knobTime = 0;         // 1/65,536 s held
    CNeedleGauge maximumSpeed;
    std::uint32_t maximumSpeedFlags = 0;

private:
    bool hasMaximumSpeedNeedle() const { return (maximumSpeedFlags & kMaximumSpeedNeedle) != 0; }
};
