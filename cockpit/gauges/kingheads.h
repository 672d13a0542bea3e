// The Bendix/King radio, transponder, audio and autopilot heads. They share their readouts
// (amber digits in the 9-point digit font, brighter where a digit group is lit or selected,
// labels in the tiny font), their keys (increase, decrease, group select and typed digits,
// each acting once per press) and, for most of them, a face of click areas: one area per
// button, knob, window or lamp, each with its own rectangle, frames, cursor and help text,
// relative to the gauge's corner. The pieces below are that shared part; the heads follow.
//
// The autopilot, GPS, ADF and nav/comm heads that close the file, by tag:
//   'ka14' CBKKAP140Gauge, 'kf15' CBKKFC150Gauge, 'kf20' CBKFC200Gauge: autopilot heads that
//          light their buttons and annunciators from the autopilot panel answering the gauge's
//          message and send the panel's data tags on release.
//   'kl89' CBKGPSKLN89Gauge: the KLN 89 GPS, drawing the receiver's screen and forwarding its
//          buttons, knob and page keys as the receiver's control numbers.
//   'kr87' CBKADFKR87Gauge: the KR 87 ADF, two windows, annunciators, buttons and digit knobs.
//   'k155' CBKNavCommKX155Gauge: the KX 155 nav/comm, comm and nav halves, knobs and keys.
#pragma once

#include <cstdint>
#include <vector>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/radiogauges.h"
#include "core/navdb/freq.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CBitFont;
class CControlManager;
class CMouseCursor;
class CRadio;
class CStream;
class CVehicle;
struct SNavIndication;

// ---- readouts ----

// The state of a digit or digit group: lit for the next drawing only, or selected for the keys.
enum : std::uint8_t { kKingDigitNormal = 0, kKingDigitLit = 1, kKingDigitSelected = 2 };

struct SKingColour {
    int red, green, blue;
};
inline constexpr SKingColour kKingAmber{215, 90, 0};
inline constexpr SKingColour kKingBright{230, 110, 0};

// The built-in fonts of the heads: digits ("ftdigi9.fnt") and labels ("fttiny7.fnt"); null
// before the toolkit loaded them.
CBitFont* kingDigitFont();
CBitFont* kingLabelFont();
// The tallest glyph of a font (0 without one): the height of a row of digits.
int kingFontHeight(const CBitFont* font);
// The advance of one character in a font: its width plus the letter spacing (0 without one).
int kingAdvance(const CBitFont* font, char ch);

// A frequency as the heads show it: three whole and two fraction digits, then "0" put in
// front until the text has six characters. Characters 0-2 are the MHz digits, 3 the point.
void kingFrequencyText(const CFreq& frequency, char (&out)[16]);

// Draws text one character at a time from (x, y) with drawChar, each next character at the
// previous x plus the returned advance; character i in kKingBright when states[i] is not 0,
// else in kKingAmber (states may be null, or shorter than the text: count entries). Each
// state of kKingDigitLit drawn goes back to normal afterwards. Returns the x after the text.
int drawKingDigits(CBitFont* font, int x, int y, const char* text, std::uint8_t* states = nullptr, int count = 0);
// A frequency text with one state for the MHz characters and one for the fraction
// characters (the point always amber); lit states go back to normal.
int drawKingFrequency(CBitFont* font, int x, int y, const char* text, std::uint8_t& mhzState,
                      std::uint8_t& fractionState);
// A label in the font's own colours, starting at x, or ending at right (its last column
// right - 0, so a label of width w starts at right - w + 1).
void drawKingLabel(CBitFont* font, int x, int y, const char* text);
void drawKingLabelRight(CBitFont* font, int right, int y, const char* text);
// A value in solid amber in the digit font.
void drawKingValue(CBitFont* font, int x, int y, const char* text);

// Panel places read from a head's description: readPanelInt's range.
inline constexpr std::int32_t kKingPlaceLimit = 1 << 20;
inline void readKingPlace(CStream& stream, std::int32_t& out) { readPanelInt(stream, out); }
// A sum of places (a gauge corner, a draw offset, a column) cut to the same range.
int kingPlace(std::int64_t value);

// ---- time ----

// The running clock in ticks of 1/1,179,648 s.
std::uint32_t kingClock();
// Whether a second or more passed since the stamp: the clock's difference over 18 (1/65536 s)
// compared with 65,536.
bool kingSecondPassed(std::uint32_t stamp);

// ---- keys ----

// Binds a key id to a member operation of the gauge class G (the target of the manager).
template <class G, void (G::*Operation)()>
int kingKeyCall(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* gauge = dynamic_cast<G*>(target)) (gauge->*Operation)();
    return 1;
}
// The typed-digit key '1234', made with the digit key class when the key set has none.
void bindKingDigitKey(CControlManager& manager, int (*callback)(CEventHandler*, SCallbackItem*, std::intptr_t));
// The digit of the key being dispatched (its character minus '0'); -1 without one.
int kingTypedDigit();
// Lets the key go so that one press acts once.
void releaseKingKey(CGauge& gauge, std::uint32_t keyId);

// ---- radios ----

// A radio named by unique id and unit ('radi': four characters, then the unit number).
struct SKingRadioLink {
    char uniqueId[5] = {};
    std::int32_t unit = 1;

    void read(CStream& stream);
    // The vehicle's radio with this id and unit; null without a vehicle, radio manager or match.
    CRadio* find(CVehicle* vehicle) const;
};

// ---- click-area heads ----

// A bitmap gauge carrying areas 'ca01' ... in its listing order. Each area reads its own
// description at its tag; its rectangle is relative to the gauge's corner. Presses, the
// double-click memory, help, cursors and brightness go through the areas.
class CKingAreaHead : public CBitmapGauge {
public:
    explicit CKingAreaHead(int areaCount);
    // The base's copy and every area's description; no press or double-click memory.
    CKingAreaHead(const CKingAreaHead& other);
    CKingAreaHead& operator=(const CKingAreaHead& other) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &CBitmapGauge::classRecord; }
    void showHelp(int px, int py) override;
    void findArtFiles(StringList& list) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    // Forgets the press; acting on it is each head's.
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    virtual void onDoubleClick(CClickArea*) {}
    // A second click on the same area within the double-click time is a double click.
    virtual void noteClick(CClickArea* clicked);

    // Area n counted from 1 ('ca01'); null outside the list.
    CClickArea* area(int n);
    const CClickArea* area(int n) const;
    int areaCount() const { return static_cast<int>(areas.size()); }
    // The number of an area (1 up), 0 for none.
    int areaNumber(const CClickArea* which) const;
    // The first area of the order (numbers from 1; all in turn when null) holding the point.
    CClickArea* areaAt(std::int32_t px, std::int32_t py, const std::uint8_t* order = nullptr, int count = 0);
    // Frame n of an area at the gauge's place plus its draw offset.
    void drawArea(int n, int frame);

    std::vector<CClickArea> areas;
    CClickArea* pressedArea = nullptr;
    CClickArea* lastClickedArea = nullptr;
    std::uint32_t lastClickTime = 0;

protected:
    // Whether the head has its unit (radio or panel); without it the head takes no clicks.
    virtual bool hasUnit() const = 0;
    // The order presses test areas in (numbers from 1); all in turn by default.
    virtual int pressOrder(const std::uint8_t*& order) const {
        order = nullptr;
        return 0;
    }
    // The order help tests areas in; all in turn by default.
    virtual int helpOrder(const std::uint8_t*& order) const {
        order = nullptr;
        return 0;
    }
    // Whether brightness re-tints an area (all by default).
    virtual bool tintsArea(int) const { return true; }
};

// ---- nav and comm radio heads ----

class CAudioPanelRadio;
class CNavRadio;
class CRNavRadio;
class CTransponder;

// The digit groups of one head: the MHz and the fraction group of the active frequency and,
// on the basic heads, of the standby frequency; each with its column bounds (inclusive).
struct SKingGroupColumns {
    std::int32_t mhzLeft = 0, mhzRight = 0, fractionLeft = 0, fractionRight = 0;
    // From the first digit's x: three digits, the point, two digits.
    void place(std::int32_t firstX);
};

// The shared state of the heads that step, select and type a frequency: the group states,
// the time stamp of the last selection change, the frequency typed digits build and the
// decimal position the next digit replaces (2 to 0 the MHz digits, -1 and -2 the fraction).
struct SKingFrequencyEntry {
    std::uint8_t activeMhz = 0, activeFraction = 0, standbyMhz = 0, standbyFraction = 0;
    std::uint32_t stamp = 0;
    std::int32_t position = 2;

    void selectMhz(bool clearStandby);
    void selectFraction(bool clearStandby);
    void clear() { activeMhz = activeFraction = standbyMhz = standbyFraction = 0; }
    // The group key's choice: after a second or more the MHz group; else MHz and fraction
    // toggle; nothing while neither is set.
    void toggle(bool clearStandby);
    // The digit goes in at the position, which moves down (below -2 back to 2); the group of
    // the new position is selected when it was not. Answers the frequency built.
    void type(CFreq& edit, int digit, bool clearStandby);
};

// The basic heads ('kn53' over the nav radio gauge, 'ky96' over the comm radio gauge): the
// active and standby frequency in four digit groups, clicked, keyed and typed.
template <class RadioGauge>
class CKingFourGroupHead : public RadioGauge {
public:
    CKingFourGroupHead(const CKingFourGroupHead& other);
    CKingFourGroupHead& operator=(const CKingFourGroupHead&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &RadioGauge::classRecord; }
    void drawNeedles() override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;

    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onGroupKey();
    virtual void onDigitKey();

    // ---- data, in order ----
    std::int32_t activeX = 0, activeY = 0;
    std::int32_t standbyX = 0, standbyY = 0;
    SKingGroupColumns activeColumns;
    SKingGroupColumns standbyColumns;
    SKingFrequencyEntry entry;
    CFreq edit;

protected:
    CKingFourGroupHead();

private:
    void bindKeys();
};

class CBasicKingNavRadioGauge : public CKingFourGroupHead<CNavRadioGauge> {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;

    CBasicKingNavRadioGauge() = default;
    CGauge* clone() const override { return new CBasicKingNavRadioGauge(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;
};

class CBasicKingCommRadioGauge : public CKingFourGroupHead<CCommRadioGauge> {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;

    CBasicKingCommRadioGauge() = default;
    CGauge* clone() const override { return new CBasicKingCommRadioGauge(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;
};

// 'kn80': an area navigation receiver's active frequency with its distance, ground speed and
// time to the station, and fixed labels.
class CComplexKingNavRadioGauge : public CNavRadioGauge {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;
    CComplexKingNavRadioGauge();
    CComplexKingNavRadioGauge(const CComplexKingNavRadioGauge& other);
    CComplexKingNavRadioGauge& operator=(const CComplexKingNavRadioGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &CNavRadioGauge::classRecord; }
    void drawNeedles() override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return new CComplexKingNavRadioGauge(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;
    // Keeps an area navigation receiver (signature 'rnav') only.
    void acceptRadio(CRadio* found) override;

    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onGroupKey();
    virtual void onDigitKey();

    // The seven places, in the order of the panel-file tags.
    enum EPlace { kDistance, kTime, kGroundSpeed, kFrequency, kMode, kUse, kDisplay, kPlaceCount };

    // ---- data, in order ----
    std::int32_t placeX[kPlaceCount] = {}, placeY[kPlaceCount] = {};
    SKingGroupColumns columns;
    SKingFrequencyEntry entry;
    CRNavRadio* rnavRadio = nullptr;  // the vehicle's
    CFreq edit;

private:
    void bindKeys();
};

// ---- transponder heads ----

// The code entry both transponder heads keep: four digit states from the thousands (0) to
// the units (3), the code typed digits build and the decimal position the next digit
// replaces: 3 the thousands down to 0 the units, digit state 3 - position.
struct SKingCodeEntry {
    static constexpr int kDigits = 4;
    std::uint8_t states[kDigits] = {};
    std::uint32_t stamp = 0;
    CFreq edit;
    std::int32_t position = 3;

    void clear();
    // The first digit selected, typing from the thousands again.
    void start(const CTransponder* transponder);
    // The selection moves to the next digit, from the units back to the thousands.
    void selectNext();
    // The first selected digit (0 to 3), -1 for none.
    int selected() const;
    // The digit goes in at the position, which moves down (below 0 back to 3); the digit the
    // next one replaces is selected. The transponder takes the code when within its limits.
    void type(int digit, CTransponder* transponder);
};

// 'kt79': the transponder named by the 'conn' tag, its code stepped per digit by clicks.
class CBasicKingTransponderGauge : public CBitmapGauge {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;

    CBasicKingTransponderGauge();
    CBasicKingTransponderGauge(const CBasicKingTransponderGauge& other);
    CBasicKingTransponderGauge& operator=(const CBasicKingTransponderGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &CBitmapGauge::classRecord; }
    void fetchValue() override;
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    CGauge* clone() const override { return new CBasicKingTransponderGauge(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    virtual void onDigitSelectKey();
    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onDigitKey();

    // The transponder when it is there and active.
    CTransponder* activeTransponder() const;

    // ---- data, in order ----
    std::int32_t altitudeX = 0, altitudeY = 0;
    std::int32_t codeX = 0, codeY = 0;
    std::int32_t columnLeft[4] = {}, columnRight[4] = {};
    std::int32_t modeX = 0, modeY = 0;
    std::int32_t knobLeft = 0, knobTop = 0, knobRight = 0, knobBottom = 0;
    SKingCodeEntry entry;
    CTransponder* transponder = nullptr;  // the vehicle's

private:
    void bindKeys();
    bool inKnob(std::int32_t px, std::int32_t py) const;
    bool inCodeRow(std::int32_t py) const;
};

// 'kt76': the KT 76 face: code windows, IDT, the eight digit keys, CLR, VFR and the mode knob.
class CBKXPDRKT76Gauge : public CKingAreaHead {
public:
    // Its tag and creator; classInfo answers the bitmap gauge's record.
    static const SClassInfo classRecord;
    // The keys are given back 5 s after the last one (1/65536 s).
    static constexpr std::int32_t kKeyTime = 0x50000;
    static constexpr std::int32_t kRepeatTime = 20480;

    CBKXPDRKT76Gauge();
    CBKXPDRKT76Gauge(const CBKXPDRKT76Gauge& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    CGauge* clone() const override { return new CBKXPDRKT76Gauge(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    virtual void onDigitSelectKey();
    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onDigitKey();

    CTransponder* activeTransponder() const;

    // ---- data, in order ----
    std::int32_t repeatTimer = 0;  // 1/65536 s
    SKingCodeEntry entry;
    CTransponder* transponder = nullptr;  // the vehicle's
    SKingRadioLink link;

protected:
    bool hasUnit() const override { return transponder != nullptr; }
    int helpOrder(const std::uint8_t*& order) const override;
    bool tintsArea(int n) const override { return n >= 5; }

private:
    void bindKeys();
};

// ---- autopilot head ----

// 'atop': six lit push buttons and an up/down rocker driving whatever answers their data tags.
class CBasicKingAutopilotGauge : public CBitmapGauge {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;
    static constexpr int kButtons = 6;
    enum { kAlt, kHdg, kNav, kApr, kBc, kEngage, kRocker };
    static constexpr std::uint32_t kRockerUp = 1u << 12;
    static constexpr std::uint32_t kRockerDown = 1u << 13;
    static constexpr std::int32_t kRockerValue = 500;

    CBasicKingAutopilotGauge() = default;
    CBasicKingAutopilotGauge(const CBasicKingAutopilotGauge& other);
    CBasicKingAutopilotGauge& operator=(const CBasicKingAutopilotGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &CBitmapGauge::classRecord; }
    // The lamps follow the subsystems every frame.
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    CGauge* clone() const override { return new CBasicKingAutopilotGauge(*this); }
    int receiveMessage(std::uint32_t, std::uint32_t, EventMessage&) override { return 0; }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    bool lampLit(int k) const { return (stateWord & (1u << (2 * k))) != 0; }
    bool pressed(int k) const { return (stateWord & (1u << (2 * k + 1))) != 0; }
    // Asks the lamp of every button; nothing while nobody answers the first.
    void readLamps();

    struct SRect {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool contains(std::int32_t px, std::int32_t py) const {
            return left <= px && px <= right && top <= py && py <= bottom;
        }
    };

    // ---- data, in order ----
    SRect rects[kButtons + 1];
    std::uint32_t stateWord = 0;
    StringSB buttonArtNames[kButtons];
    CPackedBitmap buttonArt[kButtons];
    char buttonTags[kButtons][5] = {};
    StringSB rockerArtName;
    CPackedBitmapSet rockerFrames;
    char rockerDownTag[5] = {};
    char rockerUpTag[5] = {};
    CMouseCursor* upCursor = nullptr;
    StringSB upCursorName;
    CMouseCursor* downCursor = nullptr;
    StringSB downCursorName;

private:
    void loadArt();
    void sendValue(const char* tag, std::int32_t value);
};

// ---- audio panel head ----

// 'kma2': the KMA 26 face: ten source buttons, three marker lamps and the selector knob.
class CBKAudioKMA26Gauge : public CKingAreaHead {
public:
    // Its tag and creator; classInfo answers the bitmap gauge's record.
    static const SClassInfo classRecord;
    // The marker lamps' half periods (1/65536 s): outer, middle, inner.
    static constexpr std::int32_t kBlinkLimits[3] = {28672, 20480, 8192};

    CBKAudioKMA26Gauge();
    CBKAudioKMA26Gauge(const CBKAudioKMA26Gauge& other) = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return new CBKAudioKMA26Gauge(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    // The switch bit of source button n (1 to 10).
    static std::uint32_t sourceBit(int n);
    // The selector's frame: 1 to 4 for 2, 4, 8, 16; 0 otherwise.
    static int selectorFrame(std::int32_t position);

    // ---- data, in order ----
    CAudioPanelRadio* radio = nullptr;  // the vehicle's
    SKingRadioLink link;
    std::int32_t blinkTimers[3] = {};  // outer, middle, inner
    std::int32_t blinkPhases[3] = {};

protected:
    bool hasUnit() const override { return radio != nullptr; }
    int pressOrder(const std::uint8_t*& order) const override;
};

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
    // The vehicle's indication for the radio's station and course; flagged without either.
    SNavIndication navIndication() const;
    // The course deviation scale under the nav half, or the flag without a signal.
    void drawDeviation(const SNavIndication& shown, int x0, int y0);
};
