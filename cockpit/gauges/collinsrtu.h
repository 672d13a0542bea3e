// The Collins radio tuning unit: the radio control head of the Collins suite, one per pilot
// side. The unit itself is a subsystem that remembers the page its five-line display shows,
// the selected line, the display brightness and the timer that brings the main page back; the
// panel gauge draws that page in the digit font and turns line keys, buttons and held knobs
// into operations on the side's COM, NAV, ADF and transponder radios and its DME panel.
//   'crtu' CCollinsRTU (subsystem)
//   'crtu' CCollinsRTUGauge (gauge); its pages are drawn in collinsrtupages.cpp
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/dependent.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CAutoDirectionFinder;
class CBitFont;
class CCommRadio;
class CDMEPanel;
class CNavRadio;
class CTransponder;

class CCollinsRTU : public CDependent {
public:
    static const SClassInfo classRecord;
    enum EPage : std::int32_t { kMainPage = 0, kComPage = 1, kNavPage = 2, kAdfPage = 3, kAtcPage = 4 };
    // Seconds a page other than the main one stays after the last line-key press.
    static constexpr float kPageTime = 15.0f;

    CCollinsRTU();
    ~CCollinsRTU() override = default;
    CCollinsRTU(const CCollinsRTU&) = delete;
    CCollinsRTU& operator=(const CCollinsRTU&) = delete;

    // 'brgt' the brightness; others as the dependent's.
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // The page timer; the unit comes back on the main page when it becomes active. It never
    // polls, so the dependent's step is not run.
    void poll(float& elapsed) override;
    // The description, brightness, page timer, page and line.
    CCollinsRTU* clone() const override;
    // 'getd' and 'setd' of 'brgt', 'mode' and 'line' addressed to this unit.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float brightness = 1.0f;
    float pageTimer = 0.0f;  // seconds left before the main page returns; 0 when not running
    std::int32_t page = kMainPage;
    std::int32_t line = 0;  // 0 none, 1 to 5
    std::int32_t lastActive = 0;
};

// The transponder reports its altitude (operating mode 6).
bool rtuAltitudeReporting(const CTransponder& transponder);

class CCollinsRTUGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kAreaCount = 50;
    // Areas by number (1 up), as the panel file names the first 33.
    enum EArea : int {
        kLine1 = 1,
        kButton1 = 6,
        kIdent = 11,
        kStandby = 12,
        kDmeHold = 13,
        kSideSwitch = 14,
        kComMain = 19,   // 'cmaw' 'cmaf' 'cmsw' 'cmsf'
        kNavMain = 23,   // 'nvaw' 'nvaf'
        kAdfMain = 25,   // 'adf1' ... 'adf5'
        kXpdrMain = 30,  // 'xpd1' ... 'xpd4'
        kComPage = 34,   // copies of the COM knobs
        kNavPage = 38,   // 'nvaw' 'nvaf' 'nvsw' 'nvsf'
        kAdfPage = 42,
        kXpdrPage = 47,
        kReadAreas = 33,  // read from the panel file; the rest are copies
    };
    // Knob repeat while held, 1/65536 s.
    static constexpr std::int32_t kHoldRepeat = 20480;

    CCollinsRTUGauge();
    ~CCollinsRTUGauge() override = default;
    CCollinsRTUGauge(const CCollinsRTUGauge&) = delete;
    CCollinsRTUGauge& operator=(const CCollinsRTUGauge&) = delete;

    // The areas take the gauge's place as their offset; the page copies are made; the
    // annunciators load.
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    // The radios of the gauge's side, after the base's update.
    void update() override;
    // The unit and the DME panels, as the responders of their messages.
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    // The function areas, then the knobs of the page shown (marked as hovered).
    int setCursor(std::int32_t px, std::int32_t py) override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    // Held frames of a knob press arrive as drags.
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override {
        return mouseHold(px, py, buttons);
    }

    // One held frame: a step of the held knob once the repeat time ran out; always 1.
    virtual int mouseHold(std::int32_t px, std::int32_t py, std::int32_t buttons);
    // Line key (or button) n, 1 to 5.
    virtual void pressLineKey(int n);

    // Area n (1 to 50).
    CClickArea& area(int n) { return areas[n - 1]; }
    const CClickArea& area(int n) const { return areas[n - 1]; }
    // The knob areas of the page shown: first number and count (none for an unknown page).
    void pageKnobs(int& first, int& count) const;

    CCollinsRTU* rtu = nullptr;
    CCollinsRTU* crossRtu = nullptr;
    CCommRadio *com = nullptr, *com1 = nullptr, *com2 = nullptr;
    CNavRadio *nav = nullptr, *nav1 = nullptr, *nav2 = nullptr;
    CTransponder *xpdr = nullptr, *xpdr1 = nullptr, *xpdr2 = nullptr;
    CAutoDirectionFinder *adf = nullptr, *adf1 = nullptr, *adf2 = nullptr;
    CDMEPanel *dme = nullptr, *dme1 = nullptr;
    EventMessage dme1Message;
    CDMEPanel* dme2 = nullptr;
    EventMessage dme2Message;
    StringSB dmeHoldName;
    CPackedBitmap dmeHoldBitmap;
    std::int32_t dmeHoldX = 0, dmeHoldY = 0;
    StringSB replyName;
    CPackedBitmap replyBitmap;
    std::int32_t replyX = 0, replyY = 0;
    CClickArea areas[kAreaCount];
    CBitFont* font = nullptr;
    std::int32_t normalRed = 180, normalGreen = 0, normalBlue = 0;
    std::int32_t highlightRed = 255, highlightGreen = 0, highlightBlue = 0;
    std::int32_t side = 1;
    CClickArea* heldArea = nullptr;
    std::int32_t holdTimer = 0;
    EventMessage rtuMessage;
    EventMessage crossRtuMessage;

private:
    void selectSide(int newSide);
    void stepKnob(const CClickArea& knob, std::int32_t buttons);
    void toggleAltitudeReporting();
    void drawMainPage(std::int64_t bx, std::int64_t by);
    void drawComPage(std::int64_t bx, std::int64_t by);
    void drawNavPage(std::int64_t bx, std::int64_t by);
    void drawAdfPage(std::int64_t bx, std::int64_t by);
    void drawAtcPage(std::int64_t bx, std::int64_t by);
    void drawLeft(int line, std::int64_t bx, std::int64_t by, const char* text);
    void drawRight(int line, std::int64_t bx, std::int64_t by, const char* text);
    void drawMark(int line, std::int64_t bx, std::int64_t by);
    // Characters of text from `from` up to `to` (exclusive) from x, in the highlight colour
    // when the knob area is hovered; the x after them.
    std::int64_t drawGroup(const char* text, int from, int to, std::int64_t x, std::int64_t y, int knob);
    void drawAnnunciator(const CPackedBitmap& bitmap, std::int64_t x, std::int64_t y);

    bool messageRead_[4] = {};  // 'rtu_', 'xrtu', 'dme1', 'dme2'
    int normalColour_[3] = {};
    int highlightColour_[3] = {};
};
