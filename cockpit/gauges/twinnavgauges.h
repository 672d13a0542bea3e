// Navigation instruments of the twin's panel that keep no state of their own:
//   'rmig' CRMINeedleGauge: a compass card turned by the heading and two bearing needles, each
//          following ADF 1, ADF 2, NAV 1 or NAV 2 as its button chooses; the bearings are
//          worked out from the vehicle's and the tuned station's positions.
//   'gslv' CGyroSlavingGauge: the SLAVE/FREE selector, slew buttons and slaving meter of a
//          directional gyro (either generation).
//   'vert' CVerticalRateAltGauge: the selected altitude or vertical speed of an autopilot
//          panel in an LED window, its mode words, two lit buttons and a held knob.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CAutopilotPanel;
class CCockpitLight;
class CDirectionalGyro;
class CDirectionalGyroV1;
class CNeedle;
class CRadio;

// A bitmap set drawn at a place of the gauge, named in the panel file.
struct SGaugeFrameSet {
    StringSB name;
    CPackedBitmapSet set;
    std::int32_t x = 0, y = 0;

    void load() {
        if (!name.isEmpty()) set.load(name.text(), 0, 1);
    }
    bool loaded() const { return set.count > 0 && set.frames; }
    // Frame n (the nearest one of the set) with its corner at (x0 + x, y0 + y).
    void draw(std::int32_t x0, std::int32_t y0, int n) const;
};

class CRMINeedleGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    enum ESource : std::int32_t { kNone = -1, kAdf1 = 0, kAdf2 = 1, kNav1 = 2, kNav2 = 3 };
    struct SRadioAddress {
        char tag[5] = {};
        std::int32_t unit = 0;
    };
    struct SNeedleSlot {
        CNeedle* needle = nullptr;  // the needle manager's
        std::int32_t x = 0, y = 0;
    };

    CRMINeedleGauge();
    CRMINeedleGauge(const CRMINeedleGauge& other);
    CRMINeedleGauge& operator=(const CRMINeedleGauge&) = delete;

    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override { return new CRMINeedleGauge(*this); }
    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    // The gauge's update, then the four radios looked up again; the sources set at the first.
    void update() override;
    void drawNeedles() override;
    void showHelp(int x, int y) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void findArtFiles(StringList& list) override;
    // The left button flips needle 1 between ADF 1 and NAV 1, the right needle 2 between the
    // ADFs and the NAVs; never captured.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The radio of a source, null when it is not fitted.
    CRadio* sourceRadio(std::int32_t source) const;
    // The heading the target message answers, degrees; 0 without one.
    double askHeading();

    // ---- data, in order ----
    std::int32_t source1 = kNone, source2 = kNone;
    SRadioAddress addresses[4];
    CRadio* radios[4] = {};
    SNeedleSlot card, adfNeedle, rmiNeedle;
    double heading = 0.0;
    double target1 = 0.0, angle1 = 0.0;
    double target2 = 0.0, angle2 = 0.0;
    SGaugeFrameSet adfAnnunciator, vorAnnunciator;
    CClickArea leftButton{"left"}, rightButton{"rght"};

private:
    void aimNeedle(std::int32_t source, double& target) const;
    void drawButton(const CClickArea& button, std::int32_t source, std::int32_t x0, std::int32_t y0) const;
};

class CGyroSlavingGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    enum EArea : int { kError, kSlave, kFree, kCounterClockwise, kClockwise, kMode, kAreaCount };

    CGyroSlavingGauge();
    CGyroSlavingGauge(const CGyroSlavingGauge&) = delete;
    CGyroSlavingGauge& operator=(const CGyroSlavingGauge&) = delete;

    const SClassInfo* classInfo() const override { return &classRecord; }
    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    void fetchValue() override;
    void drawNeedles() override;
    void showHelp(int x, int y) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void findArtFiles(StringList& list) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;

    // ---- own operations: the pneumatic gyro when there is one, else the version-one ----
    virtual void setSlaved(int on);
    virtual int isSlaved() const;
    virtual void slewGyro(float degrees);
    // Degrees, 0 to 360: the card against the magnetic heading.
    virtual double slavingError() const;

    // ---- data, in order ----
    CDirectionalGyroV1* gyroV1 = nullptr;  // not owned
    CDirectionalGyro* gyro = nullptr;      // not owned
    SGaugeFrameSet slaveLight;             // 0 free, 1 slaved
    SGaugeFrameSet slewFrames;             // 0 ccw pressed, 1 none, 2 cw pressed
    StringSB sound1, sound2;
    StringSB needleName;
    CPackedBitmapSet* needleSet = nullptr;  // the bitmap manager's
    std::int32_t needleX = 0, needleY = 0;
    std::int32_t lineRed = 255, lineGreen = 255, lineBlue = 255;
    CClickArea areas[kAreaCount] = {CClickArea("err_"), CClickArea("slav"), CClickArea("free"),
                                    CClickArea("ccw_"), CClickArea("cw__"), CClickArea("mode")};
    CClickArea* pressedArea = nullptr;
    std::int32_t repeatTime = 0;  // 1/65536 s
};

class CVerticalRateAltGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    enum EArea : int { kEngage, kArm, kKnob, kLed, kAreaCount };
    static constexpr std::int32_t kFirstRepeat = 20480;  // 0.3125 s
    static constexpr std::int32_t kRepeat = 8192;        // 0.125 s
    static constexpr std::int32_t kFastAfter = 0x30000;  // 3 s held

    CVerticalRateAltGauge();
    CVerticalRateAltGauge(const CVerticalRateAltGauge& other);
    CVerticalRateAltGauge& operator=(const CVerticalRateAltGauge&) = delete;

    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override { return new CVerticalRateAltGauge(*this); }
    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    void fetchValue() override;
    void drawNeedles() override;
    void showHelp(int x, int y) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void findArtFiles(StringList& list) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;

    // ---- own operations ----
    virtual void toggleDisplayMode(CClickArea* area);
    virtual void checkDoubleClick(CClickArea* area);

    // ---- data, in order ----
    CAutopilotPanel* autopilot = nullptr;  // not owned
    CClickArea areas[kAreaCount] = {CClickArea("eng_"), CClickArea("arm_"), CClickArea("knob"), CClickArea("led_")};
    CCockpitLight* buttonLight = nullptr;  // the cockpit's
    char buttonLightName[5] = {};
    StringSB chevronName;
    CPackedBitmapSet chevrons;
    CClickArea* pressedArea = nullptr;
    std::int32_t repeatTime = kFirstRepeat;
    std::int32_t heldTime = 0;
    CClickArea* lastPressedArea = nullptr;
    std::uint32_t lastPressTime = 0;  // ms
};
