// The Bendix/King radio, transponder, audio and autopilot heads. They share their readouts
// (amber digits in the 9-point digit font, brighter where a digit group is lit or selected,
// labels in the tiny font), their keys (increase, decrease, group select and typed digits,
// each acting once per press) and, for most of them, a face of click areas: one area per
// button, knob, window or lamp, each with its own rectangle, frames, cursor and help text,
// relative to the gauge's corner. This file is that shared part; the heads are one file a
// family, by tag:
//   kingradios.*        'kn53' CBasicKingNavRadioGauge, 'ky96' CBasicKingCommRadioGauge,
//                       'kn80' CComplexKingNavRadioGauge: the nav and comm radio heads.
//   kingtransponders.*  'kt79' CBasicKingTransponderGauge, 'kt76' CBKXPDRKT76Gauge.
//   kingaudio.*         'kma2' CBKAudioKMA26Gauge: the audio panel.
//   kingautopilots.*    'atop' CBasicKingAutopilotGauge, and the heads that light their
//                       buttons and annunciators from the autopilot panel answering the gauge's
//                       message and send the panel's data tags on release: 'ka14'
//                       CBKKAP140Gauge, 'kf15' CBKKFC150Gauge, 'kf20' CBKFC200Gauge.
//   kinggps.*           'kl89' CBKGPSKLN89Gauge: the KLN 89 GPS, drawing the receiver's screen
//                       and forwarding its buttons, knob and page keys as the receiver's
//                       control numbers.
//   kingadf.*           'kr87' CBKADFKR87Gauge: the KR 87 ADF, two windows, annunciators,
//                       buttons and digit knobs.
//   kingnavcomm.*       'k155' CBKNavCommKX155Gauge: the KX 155 nav/comm, comm and nav halves,
//                       knobs and keys.
#pragma once

#include <cstdint>
#include <vector>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "core/navdb/freq.h"
#include "core/object/eventhdl.h"
#include "support/stringsb.h"

class CBitFont;
class CControlManager;
class CKLN89GPSRadio;
class CRadio;
class CStream;
class CVehicle;
struct SClassInfo;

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

// ---- what the heads share ----

// Both column bounds are inside.
inline bool kingColumnsHold(std::int32_t left, std::int32_t right, std::int32_t px) {
    return left <= px && px <= right;
}
// The row of digits that starts at top, both edges included.
inline bool kingRowHolds(std::int32_t top, std::int32_t py) {
    return top <= py && std::int64_t{py} <= std::int64_t{top} + kingFontHeight(kingDigitFont());
}

// The names a head answers with: its own record's, whatever record classInfo gives.
void kingOwnName(const SClassInfo& record, StringSB& out);
void kingOwnSignature(const SClassInfo& record, char (&out)[5]);
void kingOwnHelpLines(const SClassInfo& record, const CGauge& gauge, StringList& lines);
// The same for the heads that name themselves without a record.
void kingHeadsHelpLines(const char* name, const CGauge& gauge, StringList& lines);
void kingHeadsSignature(const char* tag, char (&out)[5]);

// The situation's clock in ms; 0 outside a flight.
std::uint32_t kingHeadsNowMs();
// The frame step added to a repeat timer without passing the int's range.
std::int32_t kingHeadsAddStep(std::int32_t timer);
