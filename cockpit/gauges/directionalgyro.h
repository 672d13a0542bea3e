// The heading indicator: a compass card (the needle gauge's needle) turned by the heading its
// subsystem reports, an optional autopilot heading marker, and two knobs that step faster the
// longer they are held: one moves the autopilot's heading marker, the other sends increase
// and decrease commands to the gyro.
#pragma once

#include <cstdint>

#include "cockpit/gauges/heldknob.h"
#include "cockpit/gauges/needlegauge.h"
#include "core/object/eventmsg.h"
#include "support/stringsb.h"

class CPackedBitmapSet;
class CStream;

// A knob of a course or heading instrument: its shared frames and its area (relative to the
// gauge as read, in panel coordinates once read). The course deviation indicator's OBS knob is
// one too.
struct SGyroKnob {
    CPackedBitmapSet* art = nullptr;
    StringSB name;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t frame = 0;

    bool contains(std::int32_t px, std::int32_t py) const {
        return px >= left && px <= right && py >= top && py <= bottom;
    }
    // The frame set's name, then left, top, right, bottom.
    void read(CStream& stream);
    // Far past any screen the area stops moving rather than wrapping around.
    void moveBy(std::int64_t dx, std::int64_t dy);
    // One frame on (wrapping to 0) or back (wrapping to the last).
    void turn(bool forward);
    void draw(std::int32_t dx, std::int32_t dy) const;
};

class CDirectionalGyroGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;

    // The knobs step as held knobs do (heldknob.h).
    static constexpr std::int32_t kStepTime = kHeldKnobStepTime;
    static constexpr std::uint32_t kUsesMagneticVariation = 0x20000000u;

    CDirectionalGyroGauge();
    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t px, std::int32_t py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    int pollValue(int ignored) override;
    void drawNeedles() override;
    void drawOverlay() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- its own operation ----
    // The card shows the heading, less the vehicle's magnetic variation when it flies by it.
    virtual void setHeading(float heading);

    CPackedBitmapSet* markerArt = nullptr;  // frame k: the marker turned by k/(n - 1) of a turn
    StringSB markerName;
    std::int32_t markerX = 0, markerY = 0;
    char markerCode[5] = {};
    std::int32_t markerHeading = 0;  // whole degrees
    EventMessage markerMessage;
    SGyroKnob autopilotKnob;  // 'apkb'
    SGyroKnob biasKnob;       // 'knob'
    char biasTarget[5] = {};
    EventMessage biasMessage;
    std::int32_t knobRepeat = 0;  // 1/65536 s
    std::int32_t knobHold = 0;

private:
    void stepMarker(bool up, std::int32_t step);
    void stepBias(bool up, std::int32_t count);
};
