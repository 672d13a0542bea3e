// Concentric double knobs. The inner and the outer ring each turn a subsystem value between 0
// and 1 while a button is held over them (left down, right up); the panel art shows the knob.
//   'dual' CDualKnob: the knob itself
//   'shlk' CZylhawkLightKnob: the trainer's dimmer, which also hands the level its own message
//          answers to the panel's lights
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"

class CDualKnob : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::int32_t kStepTime = 0x2000;  // 1/8 s

    CDualKnob();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findSharedFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CClickArea innerArea{"inca"};
    CClickArea outerArea{"ouca"};
    EventMessage outerMessage;
    char outerGroup[5] = {};
    EventMessage innerMessage;
    char innerGroup[5] = {};
    double innerIncrement = 0.05, innerDecrement = 0.05;
    double outerIncrement = 0.05, outerDecrement = 0.05;
    CClickArea* heldArea = nullptr;
    std::int32_t heldTime = 0;

private:
    // One step of the held ring: down with the left button, up with the right, held to 0..1.
    void stepRing(EventMessage& ring, const char* group, double up, double down, std::int32_t buttons);
};

class CZylhawkLightKnob : public CDualKnob {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // The level its own message answers goes to the panel light named by the message's group
    // ("ambi": the ambient brightness), only when it changed.
    int pollValue(int ignored) override;
    void drawNeedles() override { pollValue(0); }
};
