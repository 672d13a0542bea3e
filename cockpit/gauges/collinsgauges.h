// The panel gauges that show the Collins primary flight and navigation displays. A display is
// an aircraft subsystem drawing with its own surface; the gauge finds it as the responder of
// its value message, hands it the panel light, places its surface where the gauge sits and
// has it draw. A responder of another kind counts as missing, and the gauge stays blank.
//   'cpfd' CCollinsPFDGauge
//   'cnvd' CCollinsNDGauge
//   'cadd' CCollinsADGauge: the altitude display in a screen area, with the barometric,
//          vertical speed and selected altitude knobs and the pressure unit buttons.
//   'cmnd' CCollinsMNDGauge: the multifunction navigation display with its format button and
//          heading, course and brightness knobs.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/glassdisplays.h"
#include "core/object/eventmsg.h"

class CAutopilotPanel;
class CNavigationGage;

// Lit gauges pass their light level on; then the display's surface covers the gauge on the
// screen and the display draws. Nothing without a display.
void drawGlassDisplayOverGauge(CGauge& gauge, IGlassDisplay* display);

// A gauge that shows a display of the kind Display, with nothing else to draw or work.
template <class Display>
class CGlassDisplayGauge : public CBitmapGauge {
public:
    void fetchValue() override {
        CGauge::fetchValue();
        display = dynamic_cast<Display*>(message.responder);
    }
    void drawNeedles() override { drawGlassDisplayOverGauge(*this, display); }

    Display* display = nullptr;  // the value message's responder, not owned
};

class CCollinsPFDGauge : public CGlassDisplayGauge<ICollinsPFD> {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
};

class CCollinsNDGauge : public CGlassDisplayGauge<ICollinsND> {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
};

class CCollinsADGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CCollinsADGauge() = default;
    CCollinsADGauge(const CCollinsADGauge&) = delete;
    CCollinsADGauge& operator=(const CCollinsADGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    // The held knob: one step at once, then every quarter second; the step grows each second.
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    ICollinsAD* display = nullptr;
    CClickArea screenArea{"scrn"};
    CClickArea baroArea{"baro"};  // its frames show the pressure unit
    CClickArea verticalSpeedArea{"vs__"};
    CClickArea altitudeArea{"alt_"};
    CClickArea inchesArea{"in__"};
    CClickArea millibarArea{"mb__"};
    CClickArea* heldArea = nullptr;
    std::int32_t repeatTimer = 0;  // 1/65536 s
    std::int32_t knobStep = 1;
    std::int32_t heldTime = 0;  // 1/65536 s
};

class CCollinsMNDGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CCollinsMNDGauge();
    CCollinsMNDGauge(const CCollinsMNDGauge&) = delete;
    CCollinsMNDGauge& operator=(const CCollinsMNDGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // The course and heading knobs show the course and the selected heading with their help.
    void showHelp(int px, int py) override;
    void fetchValue() override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void drawNeedles() override { drawGlassDisplayOverGauge(*this, display); }
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    ICollinsMND* display = nullptr;
    CAutopilotPanel* autopilot = nullptr;
    EventMessage autopilotMessage;  // 'ap__'
    CNavigationGage* navInstrument = nullptr;
    EventMessage navInstrumentMessage;  // 'obs_'
    CClickArea formatArea{"frmt"};
    CClickArea headingArea{"hdg_"};
    CClickArea courseArea{"crs_"};
    CClickArea brightnessArea{"brgt"};
    CClickArea* heldArea = nullptr;
    std::int32_t repeatTime = 0;  // 1/65536 s
    std::int32_t heldTime = 0;    // 1/65536 s
    std::int32_t knobStep = 1;
};

// ---- shared by the Collins gauges and panels ----

// Reads the area of that name as a nested object; 0 when no area has the tag's name.
int readCollinsArea(std::initializer_list<CClickArea*> areas, const char* tagText, CStream& stream);
// A nested message record read from the panel file, its receiver the gauge.
void readCollinsMessage(CGauge& gauge, CStream& stream, EventMessage& into);
// 'getd' to the message's subsystem when the panel file gave the message; its responder or null.
CEventHandler* askCollinsSubsystem(EventMessage& message);
// The cursor of the first area containing the point, else the gauge's own.
int setCollinsCursor(CGauge& gauge, std::initializer_list<CClickArea*> areas, std::int32_t px, std::int32_t py);
// The gauge's help text as the first line and the given one under it.
void drawCollinsHelp(CGauge& gauge, const char* second);
// Degrees wrapped into 0 to 359.
int wrapCollinsDegrees(int degrees);
