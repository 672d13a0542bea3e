// Needle gauges of the Jo aircraft.
//   'namp' CJoAmpsGauge: the battery charge, or a generator's load while its button is held;
//          a press also selects the meter switch in the electrical system
//   'nral' CJoRadarAltimeterGauge: the radio height, a decision-height marker set by a knob
//          on the gauge, and a decision-height lamp
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/needlegauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CTable;

// The help line of a value with the gauge's unit and format: converted to the user's unit
// and printed with its suffix when the format is a safe one of exactly one floating
// conversion; "%f" unconverted with the gauge's suffix otherwise. Empty without unit and
// format.
StringSB gaugeUnitLine(const CGauge& gauge, double v);

class CJoAmpsGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;

    CJoAmpsGauge();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawModel() override {}
    void showHelp(int x, int y) override { CGauge::showHelp(x, y); }
    void fetchValue() override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    // The needle goes back to the charge; the switches keep their values.
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    void fetchNeedleValue() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CClickArea leftArea{"left"};
    CClickArea rightArea{"righ"};
    CClickArea* heldArea = nullptr;
    EventMessage chargeMessage{this};
    EventMessage leftMeterMessage{this};
    EventMessage leftSwitchMessage{this};
    EventMessage rightMeterMessage{this};
    EventMessage rightSwitchMessage{this};

private:
    // Sets the switch to v and sends it, when a subsystem answers it.
    static void setSwitch(EventMessage& message, std::int32_t v);
};

class CJoRadarAltimeterGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;
    // The held time past which the knob steps (1/8 s in 1/65,536 s).
    static constexpr std::int32_t kStepDelay = 0x2000;
    static constexpr double kStepGrowth = 0.1;  // degrees a step, per step
    static constexpr double kLargestStep = 10.0;

    CJoRadarAltimeterGauge() = default;
    // The copy's messages are its own; the table is copied; the sets load in readFinished.
    CJoRadarAltimeterGauge(const CJoRadarAltimeterGauge& other);
    CJoRadarAltimeterGauge& operator=(const CJoRadarAltimeterGauge&) = delete;
    ~CJoRadarAltimeterGauge() override;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    void drawNeedles() override;
    // The next hold starts slowly again.
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    void freeModel() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    EventMessage dhLampMessage{this};
    EventMessage markerMessage{this};
    CPackedBitmapSet dhLampFrames;
    StringSB dhLampName;
    std::int32_t dhLampX = 0, dhLampY = 0;
    CPackedBitmapSet markerFrames;  // a frame per whole degree of marker angle
    StringSB markerName;
    std::int32_t markerX = 0, markerY = 0;
    CTable* dhTable = nullptr;  // owned: marker degrees to the decision height sent
    double markerAngle = 0.0;
    double markerStep = 0.0;
    CClickArea knobArea{"knob"};
    std::int32_t heldTime = 0;  // 1/65,536 s
    bool markerGiven = false;   // 'bMsg' read
};
