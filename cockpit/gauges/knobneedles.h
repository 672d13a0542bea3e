// Two-needle dials with a knob that sets a reference value.
//   'n1ng' CN1NeedleGauge: the N1 dial; its knob steps the dial's own value while held
//   'aoan' CAOANeedleGauge: the angle-of-attack dial; its knob moves the fast/slow meter's
//          reference speed
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/twoneedlegauge.h"

class CFastSlowMeter;

// What both dials share: the knob, read, placed, drawn, lit and shown.
class CKnobNeedleGauge : public CTwoNeedleGauge {
public:
    CKnobNeedleGauge() = default;
    CKnobNeedleGauge(const CKnobNeedleGauge& other) : CTwoNeedleGauge(other), knob(other.knob) {}

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void showHelp(std::int32_t px, std::int32_t py) override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CClickArea knob{"knob"};

protected:
    // The help box's second line over the knob.
    virtual void knobHelpLine(char* line, int size) const = 0;
};

class CN1NeedleGauge : public CKnobNeedleGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::int32_t kStepTime = 8192;  // 1/8 s

    CN1NeedleGauge() = default;
    CN1NeedleGauge(const CN1NeedleGauge& other) : CKnobNeedleGauge(other) {}

    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CClickArea* pressedArea = nullptr;
    std::int32_t countdown = 0;

protected:
    void knobHelpLine(char* line, int size) const override;
};

class CAOANeedleGauge : public CKnobNeedleGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::int32_t kStepTime = 8192;  // 1/8 s
    static constexpr float kReferenceStep = 0.025f;

    CAOANeedleGauge() = default;
    CAOANeedleGauge(const CAOANeedleGauge& other) : CKnobNeedleGauge(other), meter(other.meter) {}

    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override;
    void fetchValue() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;

    CFastSlowMeter* meter = nullptr;
    std::int32_t accumulated = 0;

protected:
    void knobHelpLine(char* line, int size) const override;
};
