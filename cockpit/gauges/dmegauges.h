// The faces of the DME panels: texts the panel formats, drawn in the start-up fonts, and the
// panel's knobs and switch as click areas. Neither gauge takes a value of its own.
//   'dmei' CDMEIndicatorGauge: distance, speed and time of a CDMEPanel and its selector knob
//   'dme2' CDME2IndicatorGauge: distance and the SEL readout of a CDME2Panel, its CH and SEL
//          knobs and its power switch
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"

class CBitFont;
class CDMEPanel;
class CDME2Panel;

// A readout's place relative to the gauge.
struct SDMEField {
    std::int32_t x = 0, y = 0;
    bool shown = false;
};

class CDMEIndicatorGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    CDMEIndicatorGauge();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    // The knob turns the panel's selector; never a drag or release.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CDMEPanel* dmePanel = nullptr;  // the message's responder, not owned
    bool holdAllowed = false;
    CBitFont* digitFont = nullptr;
    CBitFont* labelFont = nullptr;
    CClickArea knob{"knob"};
    SDMEField distanceField, speedField, timeField;
};

class CDME2IndicatorGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CDME2Panel* dmePanel = nullptr;  // not owned
    std::int32_t leftX = 0, leftY = 0;
    std::int32_t rightX = 0, rightY = 0;
    std::int32_t holdAllowed = 0;
    CClickArea channelKnob{"ch__"};
    CClickArea selectKnob{"sel_"};
    CClickArea powerSwitch{"pwr_"};
};
