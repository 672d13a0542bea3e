// The vertical speed indicator ('vspd'): a needle gauge in feet per minute with a marker for a
// selected vertical speed (the autopilot's, say), drawn from a frame set at the needle angle
// of the marker's own value, and a knob that sets that value in steps of 100.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/needlegauge.h"
#include "core/object/eventmsg.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CVerticalSpeedGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;
    // Frame time between knob steps while held (1/8 s in 1/65,536 s).
    static constexpr std::int32_t kKnobInterval = 8192;

    CVerticalSpeedGauge();
    // Every setting, the marker (its message now sent by the copy) and the knob.
    CVerticalSpeedGauge(const CVerticalSpeedGauge& other);
    CVerticalSpeedGauge& operator=(const CVerticalSpeedGauge&) = delete;

    ~CVerticalSpeedGauge() override;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t px, std::int32_t py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The marker frame for the marker's value: its needle angle in whole degrees, -1 when the
    // set holds no such frame.
    std::int32_t markerFrame() const;

    CPackedBitmapSet markerFrames;  // one frame per whole degree of needle angle
    StringSB markerName;
    std::int32_t markerX = 0, markerY = 0;
    EventMessage markerMessage;  // its real value is the selected vertical speed
    CClickArea knob;
    std::int32_t knobCountdown = 0;  // 1/65,536 s to the next knob step
};
