// More Bendix/King heads, on the shared King pieces (kingheads.h):
//   'ka14' CBKKAP140Gauge, 'kf15' CBKKFC150Gauge, 'kf20' CBKFC200Gauge: autopilot heads that
//          light their buttons and annunciators from the autopilot panel answering the gauge's
//          message and send the panel's data tags on release.
//   'kl89' CBKGPSKLN89Gauge: the KLN 89 GPS, drawing the receiver's screen and forwarding its
//          buttons, knob and page keys as the receiver's control numbers.
//   'kr87' CBKADFKR87Gauge: the KR 87 ADF, two windows, annunciators, buttons and digit knobs.
//   'k155' CBKNavCommKX155Gauge: the KX 155 nav/comm, comm and nav halves, knobs and keys.
#pragma once

#include <cstdint>

#include "cockpit/gauges/kingheads.h"
#include "core/navdb/freq.h"
#include "core/object/eventmsg.h"

class CAutoDirectionFinder;
class CAutopilotPanel;
class CBKNavCommKX155Radio;
class CKLN89GPSRadio;
class CMarkerPanel;

// ---- autopilot heads ----

// A click-area head linked to the autopilot panel that answers its message ('mesg').
class CKingModeHead : public CKingAreaHead {
public:
    CKingModeHead(int areaCount, const char* tag, const char* name);
    CKingModeHead(const CKingModeHead& other) = default;

    // The panel becomes the message's responder when it is an autopilot panel.
    void fetchValue() override;
    void className(StringSB& out) const override;
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;

    // 'setd' with the data tag and value straight to the panel; nothing without one.
    void sendMode(const char* dataTag, std::int32_t value);
    // The toggle of button area 1 to 5 (AP, HDG, NAV, APR, BC) against the panel's state.
    void sendButtonToggle(int n);
    bool panelActive() const;

    CAutopilotPanel* autopilot = nullptr;  // the vehicle's

protected:
    bool hasUnit() const override { return autopilot != nullptr; }

private:
    char tag_[5] = {};
    const char* name_ = "";
};

// What the KAP 140 shows in its mode window: the first row, the armed mode below it and
// whether the "A", "R", "M" column is lit. Empty texts show nothing.
struct SKap140Window {
    const char* first = "";
    const char* second = "";
    bool armed = false;
};
SKap140Window kap140Window(const CAutopilotPanel& panel);

class CBKKAP140Gauge : public CKingModeHead {
public:
    CBKKAP140Gauge();
    CBKKAP140Gauge(const CBKKAP140Gauge& other) = default;
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return new CBKKAP140Gauge(*this); }

protected:
    int pressOrder(const std::uint8_t*& order) const override;
};

// The nine annunciator images of the KFC 150, in the order of their tags.
inline constexpr int kKfc150AnnunciatorCount = 9;
struct SKfc150Annunciator {
    StringSB artName;
    std::int32_t x = 0, y = 0;
    CPackedBitmap image;
};
// Bit i set when annunciator i ('fd__', 'alt_', 'hdg_', 'gs__', 'nav_', 'apr_', 'bc__', 'trim',
// 'ap__') shows for an active panel.
std::uint32_t kfc150Annunciators(const CAutopilotPanel& panel);

class CBKKFC150Gauge : public CKingModeHead {
public:
    CBKKFC150Gauge();
    CBKKFC150Gauge(const CBKKFC150Gauge& other);
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return new CBKKFC150Gauge(*this); }

    // The rocker's frame: 0 to 2 unlit, 3 to 5 lit; 1 and 4 at rest.
    int rockerFrame() const;

    SKfc150Annunciator annunciators[kKfc150AnnunciatorCount];

protected:
    int pressOrder(const std::uint8_t*& order) const override;
};

class CBKFC200Gauge : public CKingModeHead {
public:
    CBKFC200Gauge();
    CBKFC200Gauge(const CBKFC200Gauge& other);
    int handleTag(const char* tagText, CStream& stream) override;
    void fetchValue() override;
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return new CBKFC200Gauge(*this); }

    // The frame of lamp area n (1 to 16) for the panels' states: 1 lit, 0 dark.
    int lampFrame(int n) const;

    CMarkerPanel* markers = nullptr;  // the vehicle's
    EventMessage markerMessage;
    bool markerMessageRead = false;

protected:
    int pressOrder(const std::uint8_t*& order) const override;
};

// ---- KLN 89 ----

// Opens the GPS window for a receiver, or raises the one that is open. The shell installs it
// (the window lives above the cockpit); until then a double click opens nothing. Null puts
// the silent one back.
using GpsWindowOpener = void (*)(CKLN89GPSRadio& receiver, CVehicle* vehicle);
void setGpsWindowOpener(GpsWindowOpener opener);

class CBKGPSKLN89Gauge : public CKingAreaHead {
public:
    // The knob's repeat timer after a press or release: -0.625 s.
    static constexpr std::int32_t kKnobRest = -40960;
    // A knob step every 0.1875 s while dragged, one control per 40 pixels from its centre.
    static constexpr std::int32_t kKnobInterval = 12288;
    static constexpr int kKnobPixelsPerStep = 40;

    CBKGPSKLN89Gauge();
    // The radio is looked up again at once.
    CBKGPSKLN89Gauge(const CBKGPSKLN89Gauge& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    void onDoubleClick(CClickArea* clicked) override;
    CGauge* clone() const override { return new CBKGPSKLN89Gauge(*this); }
    void className(StringSB& out) const override { out = "CBKGPSKLN89Gauge"; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;

    std::int32_t knobTimer = kKnobRest;
    SKingRadioLink link;
    CKLN89GPSRadio* radio = nullptr;  // the vehicle's
    std::int32_t screenX = 36, screenY = 6, screenWidth = 184, screenHeight = 44;

protected:
    bool hasUnit() const override { return radio != nullptr; }
    int pressOrder(const std::uint8_t*& order) const override;
    bool tintsArea(int n) const override { return n <= 9 || n == 22; }
};

// ---- KR 87 ----

class CBKADFKR87Gauge : public CKingAreaHead {
public:
    // Digit knobs repeat every 5/16 s, the tuning knob every 1/16 s.
    static constexpr std::int32_t kDigitKnobRepeat = 20480;
    static constexpr std::int32_t kTuningKnobRepeat = 4096;
    static constexpr std::int32_t kKeyFocusTime = 0x50000;

    CBKADFKR87Gauge();
    CBKADFKR87Gauge(const CBKADFKR87Gauge& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    CGauge* clone() const override { return new CBKADFKR87Gauge(*this); }
    bool canPopOut() const override { return true; }
    void className(StringSB& out) const override { out = "CBKADFKR87Gauge"; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;

    // ---- keys ----
    virtual void onGroupKey();
    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onDigitKey();
    // A typed digit; anything but 0 to 9 is ignored.
    void typeDigit(int digit);
    // Whether the right window shows the standby frequency (FRQ mode).
    bool standbyShown() const;
    // The selected left digit, 0 to 3; -1 when none is.
    int selectedLeftDigit() const;

    std::int32_t knobRepeat = 0;
    std::uint8_t leftStates[4] = {};
    std::uint8_t rightStates[4] = {};
    SKingRadioLink link;
    CAutoDirectionFinder* radio = nullptr;  // the vehicle's
    CFreq entry;
    std::int32_t entryPosition = 3;

protected:
    bool hasUnit() const override { return radio != nullptr; }
    int helpOrder(const std::uint8_t*& order) const override;
    bool tintsArea(int n) const override { return n >= 11 && n <= 15; }

private:
    void bindKeys();
    void stepLeftDigit(int digit, bool up);
};

// ---- KX 155 ----

// The digit groups of the KX 155 head, in their field order.
enum EKx155Group : int {
    kKx155CommActiveMHz,
    kKx155CommActiveKHz,
    kKx155CommStandbyMHz,
    kKx155CommStandbyKHz,
    kKx155NavActiveMHz,
    kKx155NavActiveKHz,
    kKx155NavStandbyMHz,
    kKx155NavStandbyKHz,
    kKx155CourseHundreds,
    kKx155CourseTens,
    kKx155CourseUnits,
    kKx155TimerFirst,
    kKx155TimerSecond,
    kKx155GroupCount
};

class CBKNavCommKX155Gauge : public CKingAreaHead {
public:
    // A press starts the knob accumulator here, so the first drag steps at once.
    static constexpr std::int32_t kKnobStart = 65535;
    static constexpr std::int32_t kKnobRepeat = 20480;
    static constexpr std::int32_t kChannelHold = 0x20000;
    static constexpr std::int32_t kTimerHoldMs = 2000;
    static constexpr std::int32_t kKeyFocusTime = 0x50000;

    CBKNavCommKX155Gauge();
    CBKNavCommKX155Gauge(const CBKNavCommKX155Gauge& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    void receiveNotice(int code) override;
    void onDoubleClick(CClickArea* clicked) override;
    CGauge* clone() const override { return new CBKNavCommKX155Gauge(*this); }
    bool canPopOut() const override { return true; }
    void className(StringSB& out) const override { out = "CBKNavCommKX155Gauge"; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;

    // ---- keys ----
    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onNavGroupKey();
    virtual void onCommGroupKey();
    virtual void onDigitKey();
    // A typed digit; anything but 0 to 9 is ignored.
    void typeDigit(int digit);

    SKingRadioLink link;
    CBKNavCommKX155Radio* radio = nullptr;  // the vehicle's
    std::int32_t displayLeft = 2, displayTop = 5, displayWidth = 223, displayHeight = 33;
    std::int32_t knobAccumulator = 0;
    std::int32_t blinkTimer = 0;
    std::int32_t blinkPhase = 0;
    std::uint8_t groups[kKx155GroupCount] = {};
    CFreq entry;
    std::int32_t entryPosition = 0;
    std::int32_t pressTimeMs = 0;

private:
    bool hasUnit() const override { return radio != nullptr; }
    bool tintsArea(int n) const override { return n >= 11 && n <= 14; }
    void bindKeys();
    bool activeRadio() const;
    void stepGroup(int group, bool up);
    void clearFrequencyGroups();
    void drawFrequency(const CFreq& frequency, int right, int y, int mhzGroup, int khzGroup);
};
