/*
 * Draws and works six cockpit heads: three autopilot controllers, a GPS, an ADF and a nav/comm
 * radio. The autopilot heads take their unit from whoever answered the gauge's message, the radio
 * heads look theirs up by link at update, and with no unit they draw little or nothing. A press
 * stores pressedArea, drag calls repeat knobs and rockers by the frame step, and the release sends
 * its action before the base forgets the press. On the two tunable radios, cursor, keys and
 * drawing share the digit states: the cursor lights, the keys select, and drawing puts lit digits
 * back to normal and runs down the key focus timer.
 */
#include "cockpit/gauges/kingheads2.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cockpit/framework/cockpit.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/radio/adf.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/kln89gps.h"
#include "core/radio/kx155radio.h"
#include "core/sim/situation.h"
#include "core/subsystems/monitors.h"
#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

// Returned unsigned, so that a difference of two stamps still comes out right when the counter has
// wrapped between them.
std::uint32_t kingHeadsNowMs() { return situation ? static_cast<std::uint32_t>(situation->clockMs()) : 0u; }

// The frame step added to a repeat timer without passing the int's range.
std::int32_t kingHeadsAddStep(std::int32_t timer) {
    // Added in 64 bits because the int sum could overflow: a timer at INT32_MAX - 10 with a step
    // of 100 stays at INT32_MAX. Only the upper end is cut.
    const std::int64_t sum = std::int64_t{timer} + frameStep;
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
}

void kingHeadsHelpLines(const char* name, const CGauge& gauge, StringList& lines) {
    lines.append(new StringSB(name));
    // The qualified call goes round the virtual one. The heads' own addHelpLines end up here, so a
    // virtual call would recurse without end.
    gauge.CGauge::addHelpLines(lines);
}

// Copies the four characters and the terminator, so tag must be readable for five bytes.
void kingHeadsSignature(const char* tag, char (&out)[5]) { std::memcpy(out, tag, 5); }

}  // namespace

// ==== autopilot heads ====

CKingModeHead::CKingModeHead(int areaCount, const char* tag, const char* name) : CKingAreaHead(areaCount), name_(name) {
    // Writes four characters and no terminator. classSignature later copies five bytes out of
    // tag_, so the fifth has to be zero already.
    std::memcpy(tag_, tag, 4);
}

// Takes the panel from the responder the message holds after the base's fetch. A responder of
// another class gives null; with no responder at all the pointer keeps its earlier value.
void CKingModeHead::fetchValue() {
    CGauge::fetchValue();
    if (message.responder) autopilot = dynamic_cast<CAutopilotPanel*>(message.responder);
}

void CKingModeHead::className(StringSB& out) const { out = name_; }
void CKingModeHead::classSignature(char (&out)[5]) const { kingHeadsSignature(tag_, out); }
void CKingModeHead::addHelpLines(StringList& lines) const { kingHeadsHelpLines(name_, *this, lines); }

// Sends one data tag to the panel through the gauge's own message. Value and tag must both be in
// place before the dispatch; without a responder nothing is sent, so callers need not test for
// one.
void CKingModeHead::sendMode(const char* dataTag, std::int32_t value) {
    if (!message.responder) return;
    message.setIntValue(value);
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    message.dispatch(kMessageSetData);
}

// True implies that autopilot is not null, which lampFrame relies on when it dereferences the
// pointer straight after this test.
bool CKingModeHead::panelActive() const { return autopilot && autopilot->isActive(); }

// Areas 1 to 5 are AP, HDG, NAV, APR and BC on every King autopilot head.
void CKingModeHead::sendButtonToggle(int n) {
    if (!autopilot) return;
    // The states as they are now, in area order. The button sends the opposite: with heading mode
    // on, area 2 sends "_Hdg" with 0, and with it off, 1.
    const bool on[] = {autopilot->isEngaged(), autopilot->headingModeState() != 0, autopilot->navModeState() != 0,
                       autopilot->approachModeState() != 0, autopilot->backCourseModeState() != 0};
    // Must stay in step with on[], since both are indexed by n - 1. A number outside 1 to 5 sends
    // nothing.
    static constexpr const char* kTags[] = {"apOn", "_Hdg", "_Nav", "_Apr", "__BC"};
    if (n >= 1 && n <= 5) sendMode(kTags[n - 1], on[n - 1] ? 0 : 1);
}

namespace {

std::int32_t kingModeToggle(bool on) { return on ? 0 : 1; }

// The armed-or-captured lateral mode a KAP 140 row shows, by the panel's state or the test step.
const char* kap140LateralText(const CAutopilotPanel& panel) {
    // Tests NAV, then APR, then REV, and the first match wins: with nav mode on and uncoupled,
    // test step 4 still gives NAV, while with no mode on it gives APR. A coupled panel gives no
    // text unless the test step asks for one. The result is never null, so callers may look at its
    // first character at once.
    const std::int32_t step = panel.testStep();
    if ((panel.navModeState() != 0 && !panel.isCoupled()) || step == 5) return "NAV";
    if ((panel.approachModeState() != 0 && !panel.isCoupled()) || step == 4) return "APR";
    if ((panel.backCourseModeState() != 0 && !panel.isCoupled()) || step == 3) return "REV";
    return "";
}

}  // namespace

// Works out the two text rows without drawing. The upper row takes ROL first, then an unarmed
// lateral mode, then HDG. With nav armed under heading mode the rows are HDG and NAV; with nav on
// but not armed or coupled, NAV stands alone in the upper row. A row not set here keeps the
// struct's default, which drawNeedles dereferences, so that default must be an empty string and
// not null.
SKap140Window kap140Window(const CAutopilotPanel& panel) {
    SKap140Window window;
    const std::int32_t step = panel.testStep();
    const bool armed = panel.isLateralArmed();
    bool lateralShown = false;
    if (panel.isRollMode() || step == 7) {
        window.first = "ROL";
        lateralShown = true;
    } else if (!armed && *kap140LateralText(panel)) {
        window.first = kap140LateralText(panel);
        lateralShown = true;
    } else if (panel.isHeadingShown() || panel.headingModeState() != 0 || step == 6) {
        window.first = "HDG";
    }
    if (armed) {
        window.armed = true;
        // Once ROL has taken the upper row, lateralShown keeps the lower row empty although armed
        // is still set, so the head then shows ROL and the ARM letters.
        if (!lateralShown) window.second = kap140LateralText(panel);
    }
    return window;
}

namespace {
// Area 6 is drawn but left out here, so it takes no presses.
constexpr std::uint8_t kKap140PressOrder[] = {1, 2, 3, 4, 5};
}

CBKKAP140Gauge::CBKKAP140Gauge() : CKingModeHead(6, "ka14", "CBKKAP140Gauge") {}

int CBKKAP140Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKap140PressOrder;
    return static_cast<int>(sizeof kKap140PressOrder);
}

void CBKKAP140Gauge::drawNeedles() {
    if (!autopilot) return;
    const bool active = panelActive();
    // The buttons are drawn even with the panel inactive, in frame 0; the engaged lamp, the text
    // rows and the letters need an active panel.
    for (int n = 1; n <= 5; ++n) drawArea(n, active ? 1 : 0);
    if (!active) return;
    drawArea(6, autopilot->isEngaged() ? 1 : 0);
    const SKap140Window window = kap140Window(*autopilot);
    // Corner and offset are added in 64 bits and cut to the panel range, so the small distances
    // added below cannot overflow an int.
    const int left = kingPlace(std::int64_t{x} + drawOffsetX);
    const int top = kingPlace(std::int64_t{y} + drawOffsetY);
    CBitFont* digits = kingDigitFont();
    if (*window.first) drawKingValue(digits, left + 40, top + 10, window.first);
    if (!window.armed) return;
    // The lower row sits one digit height under the upper one: with a font 9 high, at top + 19.
    if (*window.second) drawKingValue(digits, left + 40, top + 10 + kingFontHeight(digits), window.second);
    CBitFont* tiny = kingLabelFont();
    if (!tiny) return;
    // The colour is a static setting of the font class, shared by whatever draws text, so it is
    // set again just before the letters. They stand one under another, 6 apart, and read ARM
    // downwards.
    CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    tiny->drawTextLeft(left + 65, top + 10, -2, -1, "A");
    tiny->drawTextLeft(left + 65, top + 16, -2, -1, "R");
    tiny->drawTextLeft(left + 65, top + 22, -2, -1, "M");
}

int CBKKAP140Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // A button acts when it is let go over the area where it was pressed; sliding off cancels it.
    // The base call at the end forgets pressedArea, so it has to come after the switch.
    if (autopilot && pressedArea && pressedArea->contains(px, py)) {
        switch (areaNumber(pressedArea)) {
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                sendButtonToggle(areaNumber(pressedArea));
                break;
            default:
                break;
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

// ---- KFC 150 ----

namespace {

// Areas 8 and 9 are the two halves of the trim rocker. Area 6 is missing because it is just drawn,
// not pressed.
constexpr std::uint8_t kKfc150PressOrder[] = {7, 8, 9, 1, 10, 2, 3, 4, 5, 11};
// The position in this table is the annunciator's index everywhere: in the annunciators array, in
// the shown list below and as its bit number. A new entry has to go in at the same place in all of
// them.
constexpr const char* kKfc150AnnunciatorTags[kKfc150AnnunciatorCount] = {"fd__", "alt_", "hdg_", "gs__", "nav_",
                                                                         "apr_", "bc__", "trim", "ap__"};
constexpr int kKfc150RockerUp = 8;
constexpr int kKfc150RockerDown = 9;

}  // namespace

// Packs the lamps into a mask, bit i for annunciator i. Any test step other than 0 lights all
// nine, 0x1FF. Nav, approach and back course go out once the panel is coupled. While one of them
// is armed with state 1, the heading lamp is lit as well: nav armed, uncoupled and nothing else on
// gives bits 2 and 4, 0x14.
std::uint32_t kfc150Annunciators(const CAutopilotPanel& panel) {
    const bool test = panel.testStep() != 0;
    const bool lateralArmed = panel.isLateralArmed() && (panel.navModeState() == 1 || panel.approachModeState() == 1 ||
                                                         panel.backCourseModeState() == 1);
    const bool shown[kKfc150AnnunciatorCount] = {
        panel.isFlightDirectorOn() || test,
        panel.isAltitudeHold() || test,
        panel.headingModeState() != 0 || test || lateralArmed,
        panel.isGlideslopeCoupled() || test,
        (panel.navModeState() != 0 && !panel.isCoupled()) || test,
        (panel.approachModeState() != 0 && !panel.isCoupled()) || test,
        (panel.backCourseModeState() != 0 && !panel.isCoupled()) || test,
        panel.isTrimAnnunciated() || test,
        panel.isEngaged() || test,
    };
    std::uint32_t bits = 0;
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i)
        if (shown[i]) bits |= 1u << i;
    return bits;
}

CBKKFC150Gauge::CBKKFC150Gauge() : CKingModeHead(11, "kf15", "CBKKFC150Gauge") {}

// Names and places are copied, but each image is loaded again from its file name, so the copy has
// images of its own. An annunciator without a name stays empty and is skipped in drawing.
CBKKFC150Gauge::CBKKFC150Gauge(const CBKKFC150Gauge& other) : CKingModeHead(other) {
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i) {
        annunciators[i].artName = other.annunciators[i].artName;
        annunciators[i].x = other.annunciators[i].x;
        annunciators[i].y = other.annunciators[i].y;
        if (!annunciators[i].artName.isEmpty()) annunciators[i].image.loadPBM(annunciators[i].artName.text());
    }
}

int CBKKFC150Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKfc150PressOrder;
    return static_cast<int>(sizeof kKfc150PressOrder);
}

// The images wait until the whole description has been read, because their file names arrive
// through handleTag.
void CBKKFC150Gauge::readFinished() {
    CKingModeHead::readFinished();
    for (SKfc150Annunciator& each : annunciators)
        if (!each.artName.isEmpty()) each.image.loadPBM(each.artName.text());
}

// An annunciator's entry is its file name, then x, then y, and the reads must keep that order. A
// repeated tag overwrites the earlier entry. Tags not in the table go to the base, which also
// knows the click areas.
int CBKKFC150Gauge::handleTag(const char* tagText, CStream& stream) {
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i) {
        if (std::strncmp(tagText, kKfc150AnnunciatorTags[i], 4) != 0) continue;
        stream.readString(annunciators[i].artName);
        readKingPlace(stream, annunciators[i].x);
        readKingPlace(stream, annunciators[i].y);
        return kHandled;
    }
    return CKingModeHead::handleTag(tagText, stream);
}

void CBKKFC150Gauge::findArtFiles(StringList& list) {
    CKingModeHead::findArtFiles(list);
    for (const SKfc150Annunciator& each : annunciators)
        if (!each.artName.isEmpty()) list.append(new StringSB(each.artName));
}

// Frames 0 to 2 are for an inactive panel and 3 to 5 for an active one; within each three come
// down pressed, at rest, up pressed. An active panel with the up half held gives 3 + 2 = 5, an
// inactive one at rest gives 1.
int CBKKFC150Gauge::rockerFrame() const {
    const int pressed = areaNumber(pressedArea);
    const int rest = pressed == kKfc150RockerDown ? 0 : pressed == kKfc150RockerUp ? 2 : 1;
    return 3 * (panelActive() ? 1 : 0) + rest;
}

void CBKKFC150Gauge::drawNeedles() {
    if (!autopilot) return;
    const bool active = panelActive();
    for (int n : {1, 10, 2, 3, 4, 5, 7}) drawArea(n, active ? 1 : 0);
    // One picture holds both halves of the rocker, so it is drawn at the down area alone, and area
    // 8 serves just as a place to press.
    drawArea(kKfc150RockerDown, rockerFrame());
    if (!active) return;
    // Drawn before the annunciators, which go on top of it where they overlap.
    drawArea(6, 1);
    const std::uint32_t shown = kfc150Annunciators(*autopilot);
    const std::int64_t left = std::int64_t{x} + drawOffsetX;
    const std::int64_t top = std::int64_t{y} + drawOffsetY;
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i)
        if ((shown & (1u << i)) && !annunciators[i].image.isEmpty())
            annunciators[i].image.draw(kingPlace(left + annunciators[i].x), kingPlace(top + annunciators[i].y));
}

// Each drag call holds the rocker half down.
int CBKKFC150Gauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t) {
    // With nothing pressed areaNumber gives 0, so no message goes out and the call returns 0.
    // While a half is held, value 1 is sent again on each call, and mouseUp sends the 0 that ends
    // it.
    const int pressed = areaNumber(pressedArea);
    if (pressed == kKfc150RockerUp) sendMode("__up", 1);
    if (pressed == kKfc150RockerDown) sendMode("__dn", 1);
    return pressed != 0 ? 1 : 0;
}

// The rocker comes back to rest wherever the button goes up: a release off it must not
// leave the panel trimming.
int CBKKFC150Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (autopilot && pressedArea) {
        const int pressed = areaNumber(pressedArea);
        // Worked out apart from the press because the two rocker cases ignore it, while the
        // buttons below act only when let go over their own area.
        const bool over = pressedArea->contains(px, py) != 0;
        switch (pressed) {
            case kKfc150RockerUp:
                sendMode("__up", 0);
                break;
            case kKfc150RockerDown:
                sendMode("__dn", 0);
                break;
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                if (over) sendButtonToggle(pressed);
                break;
            case 7:
                if (over) sendMode("_Alt", kingModeToggle(autopilot->isAltitudeHold()));
                break;
            case 10:
                if (over) sendMode("fdOn", kingModeToggle(autopilot->isFlightDirectorOn()));
                break;
            case 11:
                // The test button sends 1 each time and never a 0; it is not a toggle like the
                // other buttons.
                if (over) sendMode("test", 1);
                break;
            default:
                break;
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

// ---- KFC 200 ----

namespace {
// The first area that holds the point wins. Area 6 comes last, so an area that overlaps it gets
// the press instead.
constexpr std::uint8_t kKfc200PressOrder[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 6};
}

CBKFC200Gauge::CBKFC200Gauge() : CKingModeHead(18, "kf20", "CBKFC200Gauge") {}

// The copied marker message must name this gauge as its receiver, or the answers would go to the
// gauge it was copied from. Its responder is cleared so that the copy asks again; until then the
// copied markers pointer is in use.
CBKFC200Gauge::CBKFC200Gauge(const CBKFC200Gauge& other)
    : CKingModeHead(other), markers(other.markers), markerMessageRead(other.markerMessageRead) {
    markerMessage = other.markerMessage;
    markerMessage.receiver = this;
    markerMessage.responder = nullptr;
}

int CBKFC200Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKfc200PressOrder;
    return static_cast<int>(sizeof kKfc200PressOrder);
}

int CBKFC200Gauge::handleTag(const char* tagText, CStream& stream) {
    // A second message besides the gauge's own, for the marker lamps. The flag records that the
    // description had one, and without it fetchValue never sends the message.
    if (makeTag(tagText) == makeTag("mark")) {
        readMessage(&stream, &markerMessage);
        markerMessageRead = true;
        return kHandled;
    }
    return CKingModeHead::handleTag(tagText, stream);
}

// Two requests: the base's for the autopilot panel, then the marker message. As with the panel, a
// missing responder leaves markers as it was, and one of another class sets it to null.
void CBKFC200Gauge::fetchValue() {
    CKingModeHead::fetchValue();
    if (!markerMessageRead) return;
    markerMessage.sendAction(kMessageGetData);
    if (markerMessage.responder) markers = dynamic_cast<CMarkerPanel*>(markerMessage.responder);
}

// The frame of lamp n, 1 for lit. An inactive autopilot panel darkens everything, the marker lamps
// 14 to 16 included, though their state comes from another panel. Areas 17 and 18 are no lamps and
// fall to the default.
int CBKFC200Gauge::lampFrame(int n) const {
    if (!panelActive()) return 0;
    const CAutopilotPanel& panel = *autopilot;
    bool on = false;
    switch (n) {
        case 1:
            on = panel.isEngaged();
            break;
        case 2:
            on = panel.headingModeState() != 0;
            break;
        case 3:
            on = panel.navModeState() != 0;
            break;
        case 4:
            on = panel.approachModeState() != 0;
            break;
        case 5:
            on = panel.backCourseModeState() != 0;
            break;
        case 6:
            on = panel.isAltitudeHold();
            break;
        case 7:
            on = panel.isFlightDirectorOn();
            break;
        case 8:
            on = panel.isYawDamperOn();
            break;
        case 9:
            on = panel.isAuxiliaryModeOn();
            break;
        case 10:
            on = panel.isGlideslopeCoupled();
            break;
        case 11:
            on = panel.isLateralArmed();
            break;
        case 12:
            on = panel.isLateralCaptured();
            break;
        case 13:
            on = panel.isTrimAnnunciated();
            break;
        case 14:
            on = markers && markers->isInnerLit();
            break;
        case 15:
            on = markers && markers->isMiddleLit();
            break;
        case 16:
            on = markers && markers->isOuterLit();
            break;
        default:
            return 0;
    }
    // The condition groups as (on or testing), so any test step lights every lamp that reached
    // this line, whatever its own state.
    return on || panel.testStep() != 0 ? 1 : 0;
}

void CBKFC200Gauge::drawNeedles() {
    // Without an autopilot the marker lamps are still drawn, dark, if a marker panel answered.
    // Areas 14 to 16 are left undrawn where there is none.
    if (!autopilot) {
        if (markers)
            for (int n = 14; n <= 16; ++n) drawArea(n, 0);
        return;
    }
    for (int n = 1; n <= 13; ++n) drawArea(n, lampFrame(n));
    if (markers)
        for (int n = 14; n <= 16; ++n) drawArea(n, lampFrame(n));
}

int CBKFC200Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (autopilot && pressedArea && pressedArea->contains(px, py)) {
        switch (areaNumber(pressedArea)) {
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                sendButtonToggle(areaNumber(pressedArea));
                break;
            case 6:
                sendMode("_Alt", kingModeToggle(autopilot->isAltitudeHold()));
                break;
            case 7:
                sendMode("fdOn", kingModeToggle(autopilot->isFlightDirectorOn()));
                break;
            case 8:
                sendMode("ydOn", kingModeToggle(autopilot->isYawDamperOn()));
                break;
            // Unlike the toggles above, 17 and 18 carry no state to reverse: each release over the
            // area sends a single 1.
            case 17:
                sendMode("__up", 1);
                break;
            case 18:
                sendMode("__dn", 1);
                break;
            default:
                break;
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

// ==== KLN 89 ====

namespace {

void silentGpsWindowOpener(CKLN89GPSRadio&, CVehicle*) {}
// Starts at a function that does nothing and is never null, since setGpsWindowOpener turns null
// back into it. onDoubleClick can therefore call it without a test.
GpsWindowOpener gpsWindowOpener = &silentGpsWindowOpener;

// Areas in field order: 'ca01' to 'ca09', 'ca22', 'ca10' to 'ca21'.
constexpr std::uint8_t kKln89ButtonOrder[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kKln89Knob = 9;
constexpr int kKln89Power = 22;
constexpr int kKln89FirstPage = 10;
constexpr int kKln89LastPage = 20;
constexpr int kKln89Screen = 21;

}  // namespace

void setGpsWindowOpener(GpsWindowOpener opener) { gpsWindowOpener = opener ? opener : &silentGpsWindowOpener; }

CBKGPSKLN89Gauge::CBKGPSKLN89Gauge() : CKingAreaHead(22) {}

// The radio is looked up anew for the copy's own vehicle instead of being copied. The knob timer
// is left out, as a copy begins with no press.
CBKGPSKLN89Gauge::CBKGPSKLN89Gauge(const CBKGPSKLN89Gauge& other)
    : CKingAreaHead(other),
      link(other.link),
      screenX(other.screenX),
      screenY(other.screenY),
      screenWidth(other.screenWidth),
      screenHeight(other.screenHeight) {
    radio = dynamic_cast<CKLN89GPSRadio*>(link.find(vehicle));
}

// Lists just the eight buttons, which the base's mouseDown captures. The head's own mouseDown
// tests the knob, power switch, page keys and screen after that.
int CBKGPSKLN89Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKln89ButtonOrder;
    return static_cast<int>(sizeof kKln89ButtonOrder);
}

void CBKGPSKLN89Gauge::classSignature(char (&out)[5]) const { kingHeadsSignature("kl89", out); }
void CBKGPSKLN89Gauge::addHelpLines(StringList& lines) const { kingHeadsHelpLines("CBKGPSKLN89Gauge", *this, lines); }

int CBKGPSKLN89Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

void CBKGPSKLN89Gauge::update() {
    CGauge::update();
    // Looked up again on each update, so a radio that has gone or been replaced is not held on to.
    // No match, or a radio of another class, gives null.
    radio = dynamic_cast<CKLN89GPSRadio*>(link.find(vehicle));
}

void CBKGPSKLN89Gauge::drawNeedles() {
    if (!radio) return;
    // The keys light and the screen is drawn only when the radio is both active and switched on;
    // the power area follows the switch alone.
    const bool on = radio->isActive() && radio->isPowerOn();
    for (int n = 1; n <= 8; ++n) drawArea(n, on ? 1 : 0);
    drawArea(kKln89Power, radio->isPowerOn() ? 1 : 0);
    if (!on) return;
    // The screen mode is kept in the radio, and the same radio is handed to the window opener, so
    // the mode is set just before each drawing here.
    radio->setScreenMode(CKLN89GPSRadio::kPanelScreen);
    radio->drawScreen(kingPlace(std::int64_t{x} + drawOffsetX + screenX),
                      kingPlace(std::int64_t{y} + drawOffsetY + screenY));
}

// Returns 1 for presses that need later drag or release calls, the buttons and the knob, and 0 for
// those finished at once: power, page keys and screen. The timer is reset first so that an earlier
// hold cannot shorten the wait before the knob's first repeat.
int CBKGPSKLN89Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!radio) return 0;
    knobTimer = kKnobRest;
    if (CKingAreaHead::mouseDown(px, py, buttons, target)) return 1;
    if (CClickArea* knob = area(kKln89Knob); knob->contains(px, py)) {
        noteClick(knob);
        pressedArea = knob;
        // One step is taken right at the press and mouseDrag adds the repeats. With both buttons
        // down the left one wins.
        if (buttons & 1)
            radio->pressControl(CKLN89GPSRadio::kKnobLeft);
        else if (buttons & 2)
            radio->pressControl(CKLN89GPSRadio::kKnobRight);
        if (target) *target = this;
        return 1;
    }
    if (CClickArea* power = area(kKln89Power); power->contains(px, py)) {
        noteClick(power);
        radio->pressControl(CKLN89GPSRadio::kPowerSwitch);
        return 0;
    }
    for (int n = kKln89FirstPage; n <= kKln89LastPage; ++n) {
        if (!area(n)->contains(px, py)) continue;
        // Page areas 10 to 20 map onto consecutive control numbers: area 12 sends kFirstPageKey +
        // 2. The radio's numbering must stay consecutive for this to hold.
        radio->pressControl(CKLN89GPSRadio::kFirstPageKey + n - kKln89FirstPage);
        return 0;
    }
    if (CClickArea* screen = area(kKln89Screen); screen->contains(px, py)) {
        noteClick(screen);
        return 0;
    }
    // Two quick presses on the bare face open the window as a double click on the screen does.
    const std::uint32_t now = kingHeadsNowMs();
    // Without a mouse device the limit is 0, and no unsigned difference is below 0, so no double
    // click can arise.
    const std::uint32_t limit = situation && situation->mouseDevice ? situation->mouseDevice->doubleClickTime() : 0u;
    // A null lastClickedArea stands for an earlier press on the bare face. With a limit of 500,
    // presses at 5000 and 5200 open the window; a click noted on an area in between prevents it.
    if (!lastClickedArea && now - lastClickTime < limit) onDoubleClick(area(kKln89Screen));
    lastClickedArea = nullptr;
    lastClickTime = now;
    return 0;
}

int CBKGPSKLN89Gauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t) {
    const CClickArea* knob = area(kKln89Knob);
    // Off the knob the timer stands still, so the repeat goes on from where it was when the
    // pointer returns.
    if (!knob->contains(px, py)) return 1;
    knobTimer = kingHeadsAddStep(knobTimer);
    if (!radio || knobTimer <= kKnobInterval) return 1;
    knobTimer = 0;
    const int d = knob->xFromCenter(px);
    const std::int32_t control = d <= 0 ? CKLN89GPSRadio::kKnobLeft : CKLN89GPSRadio::kKnobRight;
    // The farther from the centre, the faster it turns. The division drops the remainder, so less
    // than kKnobPixelsPerStep from the centre gives no step and two and a half times that gives
    // two. The sign of the distance chose the direction above.
    for (int steps = std::abs(d / kKnobPixelsPerStep); steps > 0; --steps) radio->pressControl(control);
    return 1;
}

int CBKGPSKLN89Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    const int pressed = areaNumber(pressedArea);
    // Buttons 1 to 8 become controls kFirstButton + 0 to + 7. A number of at least 1 also proves
    // that pressedArea is not null, so the contains call needs no test of its own.
    if (radio && pressed >= 1 && pressed <= 8 && pressedArea->contains(px, py))
        radio->pressControl(CKLN89GPSRadio::kFirstButton + pressed - 1);
    knobTimer = kKnobRest;
    return CKingAreaHead::mouseUp(px, py, buttons);
}

void CBKGPSKLN89Gauge::onDoubleClick(CClickArea* clicked) {
    if (radio && areaNumber(clicked) == kKln89Screen) gpsWindowOpener(*radio, vehicle);
}

// ==== KR 87 ====

namespace {

// The tuning knob and area 16 come before the buttons, so they win where areas overlap. The digit
// areas 1 to 8 are missing because mouseDown tests them itself, the right four depending on what
// the window shows.
constexpr std::uint8_t kKr87ButtonOrder[] = {17, 16, 11, 12, 13, 14, 15};
constexpr std::uint8_t kKr87HelpOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17};
constexpr int kKr87TuningKnob = 17;

}  // namespace

CBKADFKR87Gauge::CBKADFKR87Gauge() : CKingAreaHead(17) { bindKeys(); }

CBKADFKR87Gauge::CBKADFKR87Gauge(const CBKADFKR87Gauge& other)
    : CKingAreaHead(other),
      knobRepeat(other.knobRepeat),
      link(other.link),
      radio(other.radio),
      entry(other.entry),
      entryPosition(other.entryPosition) {
    std::memcpy(leftStates, other.leftStates, sizeof leftStates);
    std::memcpy(rightStates, other.rightStates, sizeof rightStates);
    bindKeys();
}

// Both constructors call this, so a copy has its own keys. The group key sits in keyBindings,
// apart from the rest, because it has to work before a hold has begun: onGroupKey is what starts
// one.
void CBKADFKR87Gauge::bindKeys() {
    keyBindings->bindSdkKey(makeTag("aadf"), &kingKeyCall<CBKADFKR87Gauge, &CBKADFKR87Gauge::onGroupKey>, 0);
    holdBindings->bindSdkKey(makeTag("ival"), &kingKeyCall<CBKADFKR87Gauge, &CBKADFKR87Gauge::onIncreaseKey>, 0);
    holdBindings->bindSdkKey(makeTag("dval"), &kingKeyCall<CBKADFKR87Gauge, &CBKADFKR87Gauge::onDecreaseKey>, 0);
    bindKingDigitKey(*holdBindings, &kingKeyCall<CBKADFKR87Gauge, &CBKADFKR87Gauge::onDigitKey>);
}

void CBKADFKR87Gauge::classSignature(char (&out)[5]) const { kingHeadsSignature("kr87", out); }
void CBKADFKR87Gauge::addHelpLines(StringList& lines) const { kingHeadsHelpLines("CBKADFKR87Gauge", *this, lines); }

int CBKADFKR87Gauge::helpOrder(const std::uint8_t*& order) const {
    order = kKr87HelpOrder;
    return static_cast<int>(sizeof kKr87HelpOrder);
}

int CBKADFKR87Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

void CBKADFKR87Gauge::update() {
    CGauge::update();
    CRadio* found = link.find(vehicle);
    char signature[5] = {};
    if (found) found->classSignature(signature);
    // Both the signature and the class must match. A radio with another signature counts as none,
    // even if the cast would succeed.
    radio = found && std::strcmp(signature, "adfr") == 0 ? dynamic_cast<CAutoDirectionFinder*>(found) : nullptr;
}

// Whether the right window shows the standby frequency instead of a time. The right digit areas 5
// to 8 can be lit and pressed only while this holds.
bool CBKADFKR87Gauge::standbyShown() const {
    return radio && (radio->adfFlags() & CAutoDirectionFinder::kShowStandby) != 0;
}

// Index of the digit the keys act on, counted from the left, or -1. Digits merely lit by the
// cursor do not count.
int CBKADFKR87Gauge::selectedLeftDigit() const {
    for (int i = 0; i < 4; ++i)
        if (leftStates[i] == kKingDigitSelected) return i;
    return -1;
}

void CBKADFKR87Gauge::drawNeedles() {
    // The key focus runs down here, before the radio test, so a hold also ends on a head whose
    // radio is gone. Each key press sets the timer back to kKeyFocusTime; once it falls below 0
    // the selection is cleared and the hold stopped.
    if (timer > 0) {
        timer -= frameStep;
        if (timer < 0) {
            timer = 0;
            std::memset(leftStates, 0, sizeof leftStates);
            stopHold();
        }
    }
    if (!radio) return;
    const bool active = radio->isActive() != 0;
    for (int n = 11; n <= 15; ++n) drawArea(n, active ? 1 : 0);
    if (!active) return;
    const int left = kingPlace(std::int64_t{x} + drawOffsetX);
    const int top = kingPlace(std::int64_t{y} + drawOffsetY);
    CBitFont* digits = kingDigitFont();
    StringSB text;
    radio->frequencyText(text);
    drawKingDigits(digits, left + 30, top + 7, text.text(), leftStates, 4);
    // This text fills the right window in both cases. With the standby shown its digits take their
    // states and can be lit, otherwise it is drawn in plain amber.
    radio->timerText(text);
    if (standbyShown())
        drawKingDigits(digits, left + 95, top + 7, text.text(), rightStates, 4);
    else
        drawKingValue(digits, left + 95, top + 7, text.text());
    CBitFont* tiny = kingLabelFont();
    if (!tiny) return;
    CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    if (radio->altitudeLight()) tiny->drawTextLeft(left + 10, top + 5, -2, -1, "ALT");
    if (radio->adfLight()) tiny->drawTextLeft(left + 10, top + 12, -2, -1, "ADF");
    if (radio->bfoLight()) tiny->drawTextLeft(left + 70, top + 5, -2, -1, "BFO");
    if (radio->frqLight()) tiny->drawTextLeft(left + 70, top + 12, -2, -1, "FRQ");
    if (radio->fltLight()) tiny->drawTextRight(left + 140, top + 5, -2, -1, "FLT");
    if (radio->etLight()) tiny->drawTextRight(left + 140, top + 12, -2, -1, "ET");
}

int CBKADFKR87Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!radio) return 0;
    CClickArea* found = areaAt(px, py, kKr87ButtonOrder, static_cast<int>(sizeof kKr87ButtonOrder));
    // The loops run only while nothing has been found, so knobs and buttons go before the digits
    // and the left digits before the right.
    for (int n = 1; !found && n <= 4; ++n) {
        if (!area(n)->contains(px, py)) continue;
        found = area(n);
        leftStates[n - 1] = kKingDigitLit;
    }
    for (int n = 5; !found && standbyShown() && n <= 8; ++n) {
        if (!area(n)->contains(px, py)) continue;
        found = area(n);
        rightStates[n - 5] = kKingDigitLit;
    }
    if (!found) return 0;
    noteClick(found);
    pressedArea = found;
    if (target) *target = this;
    return 1;
}

int CBKADFKR87Gauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t buttons) {
    const int held = areaNumber(pressedArea);
    if (!held || !radio) return 1;
    const bool up = (buttons & 2) != 0;
    const bool digitKnob = held <= 8;
    if (!digitKnob && held != kKr87TuningKnob) return 1;
    // Counts down and acts once it is negative. mouseUp leaves it at 0, so the first drag call
    // with a step above 0 turns the knob at once; after that the digits and the tuning knob each
    // wait for their own repeat time.
    knobRepeat -= frameStep;
    if (knobRepeat >= 0) return 1;
    knobRepeat = digitKnob ? kDigitKnobRepeat : kTuningKnobRepeat;
    if (held <= 4) {
        stepLeftDigit(held - 1, up);
    } else if (held <= 8) {
        // Areas 5 to 8 run from the highest digit to the lowest: area 5 gives position 3, area 8
        // position 0.
        switch (8 - held) {
            case 3:
                up ? radio->standbyDigit3Up() : radio->standbyDigit3Down();
                break;
            case 2:
                up ? radio->standbyDigit2Up() : radio->standbyDigit2Down();
                break;
            case 1:
                up ? radio->standbyDigit1Up() : radio->standbyDigit1Down();
                break;
            default:
                up ? radio->standbyDigit0Up() : radio->standbyDigit0Down();
                break;
        }
    } else if (up) {
        radio->seekUp(0.0);
    } else {
        radio->seekDown(0.0);
    }
    return 1;
}

// Left digit 0 is the thousands (position 3) ... digit 3 the units.
void CBKADFKR87Gauge::stepLeftDigit(int digit, bool up) {
    // Takes -1 without harm, so the key handlers can pass selectedLeftDigit() straight in; with
    // nothing selected a key then changes nothing.
    if (!radio || digit < 0 || digit > 3) return;
    switch (3 - digit) {
        case 3:
            up ? radio->digit3Up() : radio->digit3Down();
            break;
        case 2:
            up ? radio->digit2Up() : radio->digit2Down();
            break;
        case 1:
            up ? radio->digit1Up() : radio->digit1Down();
            break;
        default:
            up ? radio->digit0Up() : radio->digit0Down();
            break;
    }
}

int CBKADFKR87Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (radio) {
        switch (areaNumber(pressedArea)) {
            case 11:
                radio->adfButton();
                break;
            case 12:
                radio->bfoButton();
                break;
            case 13:
                radio->frqButton();
                break;
            case 14:
                radio->fltEtButton();
                break;
            case 15:
                radio->resetButton();
                break;
            default:
                break;
        }
    }
    // Back to 0 so that the next press turns its knob on the first drag call instead of waiting
    // out a leftover delay.
    knobRepeat = 0;
    return CKingAreaHead::mouseUp(px, py, buttons);
}

int CBKADFKR87Gauge::setCursor(std::int32_t px, std::int32_t py) {
    if (!radio) return CGauge::setCursor(px, py);
    if (radio->isActive()) {
        for (int n = 1; n <= 4; ++n) {
            if (!area(n)->contains(px, py)) continue;
            // Lights a normal digit only, so a pointer resting on it does not wipe out the keys'
            // selection. Drawing puts lit digits back, so the light lasts just as long as the
            // cursor calls keep coming.
            if (leftStates[n - 1] == kKingDigitNormal) leftStates[n - 1] = kKingDigitLit;
            return area(n)->setCursor(this);
        }
        for (int n = 5; standbyShown() && n <= 8; ++n) {
            if (!area(n)->contains(px, py)) continue;
            if (rightStates[n - 5] == kKingDigitNormal) rightStates[n - 5] = kKingDigitLit;
            return area(n)->setCursor(this);
        }
    }
    for (int n = 11; n <= 17; ++n)
        if (area(n)->contains(px, py)) return area(n)->setCursor(this);
    return 0;
}

// Starts key entry on the first digit that shows. For " 350" the first place is blank, so index 1
// is selected and entry starts at position 2; for "1240" it is index 0 and position 3. Index and
// position always add up to 3 here.
void CBKADFKR87Gauge::startHold() {
    StringSB text;
    if (radio) radio->frequencyText(text);
    std::memset(leftStates, 0, sizeof leftStates);
    const bool blank = text.text()[0] == ' ';
    leftStates[blank ? 1 : 0] = kKingDigitSelected;
    entryPosition = blank ? 2 : 3;
    timer = kKeyFocusTime;
    CGauge::startHold();
    // Entry starts from the tuned frequency, so digits not yet typed keep their present values
    // when typeDigit sends it.
    if (radio) entry = radio->navFrequency(0);
}

void CBKADFKR87Gauge::stopHold() {
    std::memset(leftStates, 0, sizeof leftStates);
    CGauge::stopHold();
}

void CBKADFKR87Gauge::onGroupKey() {
    // Let go before any early return, so that a press on an inactive radio is used up too.
    releaseKingKey(*this, makeTag("aadf"));
    timer = kKeyFocusTime;
    if (!radio || !radio->isActive()) return;
    // The first press only begins the hold, through the panel when there is one, and leaves the
    // choice of digit to startHold. Later presses move the selection.
    if (!isHolding()) {
        if (panel)
            panel->holdOnly(this);
        else
            startHold();
        return;
    }
    // The selection walks the four digits; with none selected it starts at the first.
    const int selected = selectedLeftDigit();
    if (selected >= 0) leftStates[selected] = kKingDigitNormal;
    // From the last digit, (3 + 1) % 4 goes back to 0; with none selected, (-1 + 1) % 4 gives 0 as
    // well.
    leftStates[(selected + 1) % 4] = kKingDigitSelected;
}

void CBKADFKR87Gauge::onIncreaseKey() {
    releaseKingKey(*this, makeTag("ival"));
    timer = kKeyFocusTime;
    if (radio && radio->isActive()) stepLeftDigit(selectedLeftDigit(), true);
}

void CBKADFKR87Gauge::onDecreaseKey() {
    releaseKingKey(*this, makeTag("dval"));
    timer = kKeyFocusTime;
    if (radio && radio->isActive()) stepLeftDigit(selectedLeftDigit(), false);
}

void CBKADFKR87Gauge::onDigitKey() {
    timer = kKeyFocusTime;
    typeDigit(kingTypedDigit());
}

// Puts one digit into the entry, moves on and tunes the radio at once, without waiting for a full
// number. Typing 1 at position 3 sets the thousands, moves to position 2 and selects index 1. Past
// the units it wraps to position 3, or 2 when the first place is blank. A -1 from kingTypedDigit
// is dropped at the top.
void CBKADFKR87Gauge::typeDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    entry.setDigit(entryPosition, static_cast<std::uint32_t>(digit));
    --entryPosition;
    if (entryPosition < 0) {
        StringSB text;
        if (radio) radio->frequencyText(text);
        entryPosition = text.text()[0] == ' ' ? 2 : 3;
    }
    std::memset(leftStates, 0, sizeof leftStates);
    leftStates[3 - entryPosition] = kKingDigitSelected;
    if (radio) radio->setFrequency(entry, 0);
}

// ==== KX 155 ====

namespace {

constexpr int kKx155CommKnob = 9;
constexpr int kKx155NavKnob = 10;
constexpr int kKx155Chan = 11;
constexpr int kKx155NavFlip = 14;

std::uint8_t& kx155Group(std::uint8_t (&groups)[kKx155GroupCount], int group) { return groups[group]; }

}  // namespace

CBKNavCommKX155Gauge::CBKNavCommKX155Gauge() : CKingAreaHead(21) { bindKeys(); }

CBKNavCommKX155Gauge::CBKNavCommKX155Gauge(const CBKNavCommKX155Gauge& other)
    : CKingAreaHead(other),
      link(other.link),
      radio(other.radio),
      displayLeft(other.displayLeft),
      displayTop(other.displayTop),
      displayWidth(other.displayWidth),
      displayHeight(other.displayHeight),
      blinkTimer(other.blinkTimer),
      blinkPhase(other.blinkPhase),
      entry(other.entry) {
    std::memcpy(groups, other.groups, sizeof groups);
    bindKeys();
}

// Here the two group keys are hold bindings as well. receiveNotice accepts the tags of the same
// two keys and runs the same operations.
void CBKNavCommKX155Gauge::bindKeys() {
    holdBindings->bindSdkKey(makeTag("anav"), &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onNavGroupKey>,
                             0);
    holdBindings->bindSdkKey(makeTag("acom"), &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onCommGroupKey>,
                             0);
    holdBindings->bindSdkKey(makeTag("ival"), &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onIncreaseKey>,
                             0);
    holdBindings->bindSdkKey(makeTag("dval"), &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onDecreaseKey>,
                             0);
    bindKingDigitKey(*holdBindings, &kingKeyCall<CBKNavCommKX155Gauge, &CBKNavCommKX155Gauge::onDigitKey>);
}

void CBKNavCommKX155Gauge::classSignature(char (&out)[5]) const { kingHeadsSignature("k155", out); }
void CBKNavCommKX155Gauge::addHelpLines(StringList& lines) const {
    kingHeadsHelpLines("CBKNavCommKX155Gauge", *this, lines);
}

int CBKNavCommKX155Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("radi")) {
        link.read(stream);
        return kHandled;
    }
    return CKingAreaHead::handleTag(tagText, stream);
}

void CBKNavCommKX155Gauge::update() {
    CGauge::update();
    CRadio* found = link.find(vehicle);
    char signature[5] = {};
    if (found) found->classSignature(signature);
    // The signature has to match as well as the class; anything else leaves the head without a
    // radio until a later update finds one.
    radio = found && std::strcmp(signature, "kx15") == 0 ? dynamic_cast<CBKNavCommKX155Radio*>(found) : nullptr;
}

bool CBKNavCommKX155Gauge::activeRadio() const { return radio && radio->isActive(); }

void CBKNavCommKX155Gauge::clearFrequencyGroups() {
    // Relies on the frequency groups being numbered without gaps from the first comm group to the
    // last nav group. Course and timer groups are left alone.
    for (int group = kKx155CommActiveMHz; group <= kKx155NavStandbyKHz; ++group) groups[group] = kKingDigitNormal;
}

// Right-aligned: the text ends 5 short of right. If the six characters advance 54 in all, it
// starts at right - 59. The two states are passed by reference, so the drawing itself puts lit
// ones back to normal.
void CBKNavCommKX155Gauge::drawFrequency(const CFreq& frequency, int right, int y, int mhzGroup, int khzGroup) {
    char text[16];
    kingFrequencyText(frequency, text);
    // Three whole digits, the point and two fraction digits: the last six characters.
    const std::size_t length = std::strlen(text);
    const char* shown = length > 6 ? text + length - 6 : text;
    CBitFont* digits = kingDigitFont();
    int width = 0;
    for (const char* c = shown; *c; ++c) width += kingAdvance(digits, *c);
    drawKingFrequency(digits, right - 5 - width, y, shown, groups[mhzGroup], groups[khzGroup]);
}

void CBKNavCommKX155Gauge::drawNeedles() {
    // Runs before the radio test, so the selection and the hold end even when the radio has gone.
    if (timer > 0) {
        timer -= frameStep;
        if (timer < 0) {
            timer = 0;
            clearFrequencyGroups();
            stopHold();
        }
    }
    if (!radio) return;
    const bool active = radio->isActive() != 0;
    blinkTimer = kingHeadsAddStep(blinkTimer);
    // Flips the phase each time more than 8192 of the frame step's units have gathered. The field
    // being programmed is drawn in phase 1 only, which makes it flash.
    if (blinkTimer > 8192) {
        blinkTimer = 0;
        blinkPhase ^= 1;
    }
    for (int n : {13, 11, 15, 14, 12, 16}) drawArea(n, active ? 1 : 0);
    if (!active) return;
    const int x0 = kingPlace(std::int64_t{x} + drawOffsetX);
    const int y0 = kingPlace(std::int64_t{y} + drawOffsetY);
    // The columns' right edges lie at one, two and three quarters. With displayLeft 10 and
    // displayWidth 310 a quarter is 80, so the first three frequencies end 5 short of x0 + 80, 160
    // and 240.
    const int quarter = (displayLeft + displayWidth) / 4;
    const int line = y0 + displayTop + 2;
    CBitFont* digits = kingDigitFont();
    CBitFont* tiny = kingLabelFont();
    const std::int32_t commMode = radio->commMode();
    const std::uint32_t programming = radio->programmingFlags();
    const std::uint32_t flags = radio->displayFlags();
    // In channel mode the number is steady; in programming mode it flashes while the channel is
    // the field being set and is steady while the frequency is.
    const bool channelShown = commMode == CBKNavCommKX155Radio::kCommChannel ||
                              (commMode == CBKNavCommKX155Radio::kCommProgramming &&
                               (!(programming & CBKNavCommKX155Radio::kChannelField) || blinkPhase));
    if (commMode == CBKNavCommKX155Radio::kCommFrequencies) {
        drawFrequency(radio->commActive(), x0 + quarter, line, kKx155CommActiveMHz, kKx155CommActiveKHz);
    } else if (channelShown && digits) {
        char text[8];
        // Channels count from 0 in the radio and from 1 on the display: channel 0 shows as 01 and
        // channel 31 as 32.
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(radio->channel() % 100) + 1);
        const int width = digits->textWidth(text);
        // Both digits light together from the comm kHz group. These are copies, so resetting a lit
        // state in them does not reach groups; the loop at the end does that.
        std::uint8_t states[2] = {groups[kKx155CommActiveKHz], groups[kKx155CommActiveKHz]};
        drawKingDigits(digits, x0 + quarter - 5 - width, line, text, states, 2);
    }
    if (tiny) {
        CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
        if (flags & CBKNavCommKX155Radio::kTransmit) tiny->drawTextLeft(x0 + quarter + 8, y0 + displayTop, -2, -1, "T");
        if (flags & CBKNavCommKX155Radio::kReceive)
            tiny->drawTextLeft(x0 + quarter + 8, y0 + displayTop + 6, -2, -1, "R");
    }
    // Holds the standby frequency or, in the channel modes, the frequency stored for the channel,
    // which flashes while it is the field being set.
    if (!(flags & CBKNavCommKX155Radio::kCommStandbyHidden)) {
        if (commMode == CBKNavCommKX155Radio::kCommFrequencies)
            drawFrequency(radio->commStandby(), x0 + 2 * quarter, line, kKx155CommStandbyMHz, kKx155CommStandbyKHz);
        else if (commMode == CBKNavCommKX155Radio::kCommChannel ||
                 !(programming & CBKNavCommKX155Radio::kFrequencyField) || blinkPhase)
            drawFrequency(radio->channelFrequency(radio->channel()), x0 + 2 * quarter, line, kKx155CommStandbyMHz,
                          kKx155CommStandbyKHz);
    }
    drawFrequency(radio->navFrequency(0), x0 + 3 * quarter, line, kKx155NavActiveMHz, kKx155NavActiveKHz);
    const int navLeft = x0 + 3 * quarter;
    const int navRight = x0 + displayWidth;
    switch (radio->navMode()) {
        case CBKNavCommKX155Radio::kNavStandby:
            // While the timer is being set up the standby place stays empty, and mouseDown
            // likewise leaves out its areas 7 and 8.
            if (!(flags & CBKNavCommKX155Radio::kTimerSetUp))
                drawFrequency(radio->navFrequency(1), navRight, line, kKx155NavStandbyMHz, kKx155NavStandbyKHz);
            break;
        case CBKNavCommKX155Radio::kNavDeviation: {
            char text[8];
            std::snprintf(text, sizeof text, "%03d", static_cast<int>(radio->course() % 1000));
            const int width = digits ? digits->textWidth(text) : 0;
            // Passes three states from the hundreds on, so the hundreds, tens and units groups
            // must be numbered in that order without gaps.
            drawKingDigits(digits, (navLeft + navRight - width) / 2, line, text, &groups[kKx155CourseHundreds], 3);
            // The letters are steady in normal use and blink while the course can be set with the
            // knob.
            if (tiny && (!radio->courseSetOn() || radio->blinkOn())) {
                CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
                tiny->drawTextLeft(navLeft + 10, y0 + displayTop, -2, -1, "O");
                tiny->drawTextLeft(navLeft + 10, y0 + displayTop + 5, -2, -1, "B");
                tiny->drawTextLeft(navLeft + 10, y0 + displayTop + 10, -2, -1, "S");
            }
            // The deviation needs the vehicle's navigation solution; without it the flag shows.
            if (tiny) {
                tiny->drawTextRight(navLeft - 5, line + 15, -2, -1, "FLAG");
                tiny->drawTextRight(navRight - 10, line + 18, -2, -1, "------");
            }
            break;
        }
        case CBKNavCommKX155Radio::kNavBearingTo:
        case CBKNavCommKX155Radio::kNavRadialFrom:
            if (digits) {
                CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
                digits->drawTextCentered(navLeft + 5, navRight - 5, line, -2, -1, "----");
            }
            if (tiny)
                tiny->drawTextRight(navRight - 5, line + 2, -2, -1,
                                    radio->navMode() == CBKNavCommKX155Radio::kNavBearingTo ? "TO" : "FR");
            break;
        case CBKNavCommKX155Radio::kNavTimer: {
            const std::int32_t seconds = radio->timerSeconds();
            // Under an hour it shows minutes and seconds, from an hour on hours and minutes, with
            // the hours held at 99. So 754 s shows as 12:34 and 3725 s as 01:02.
            const int first = seconds >= 3600 ? std::min(seconds / 3600, 99) : seconds / 60;
            const int second = seconds >= 3600 ? seconds / 60 % 60 : seconds % 60;
            char text[8];
            std::snprintf(text, sizeof text, "%02d:%02d", first % 100, second % 100);
            const int width = digits ? digits->textWidth(text) : 0;
            // One group lights two digits, and the colon between them stays normal. These are
            // copies as well, put back to normal in groups by the loop at the end.
            std::uint8_t states[5] = {groups[kKx155TimerFirst], groups[kKx155TimerFirst], kKingDigitNormal,
                                      groups[kKx155TimerSecond], groups[kKx155TimerSecond]};
            drawKingDigits(digits, (navLeft + navRight - width) / 2, line, text, states, 5);
            if (tiny && (!(flags & CBKNavCommKX155Radio::kTimerSetUp) || radio->blinkOn())) {
                CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
                tiny->drawTextRight(navRight - 5, line + 7, -2, -1, "ET");
            }
            break;
        }
        default:
            break;
    }
    CDrawSurface screen;
    CDrawSurface::setColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    screen.vLine(x0 + 2 * quarter + 5, line - 1, y0 + displayHeight - 1);
    // Catches the lit groups that were drawn through copies or not drawn this time. Selected
    // groups stay, since they belong to the keys.
    for (std::uint8_t& state : groups)
        if (state == kKingDigitLit) state = kKingDigitNormal;
}

int CBKNavCommKX155Gauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!radio) return 0;
    knobAccumulator = kKnobStart;
    const std::uint32_t flags = radio->displayFlags();
    const std::int32_t navMode = radio->navMode();
    // The order is built afresh for each press, so that just the areas whose digits are now on
    // show can be hit. At most 17 of the 21 places are filled.
    std::uint8_t order[21];
    int count = 0;
    for (int n : {1, 2}) order[count++] = static_cast<std::uint8_t>(n);
    if (!(flags & CBKNavCommKX155Radio::kCommStandbyHidden)) order[count++] = 3, order[count++] = 4;
    for (int n : {5, 6, 9, 10, 11, 12, 13, 14, 15, 16}) order[count++] = static_cast<std::uint8_t>(n);
    // During timer setup the right nav window offers the timer pairs or nothing at all; otherwise
    // the nav mode decides between standby digits, course digits and none.
    if (flags & CBKNavCommKX155Radio::kTimerSetUp) {
        if (navMode == CBKNavCommKX155Radio::kNavTimer) order[count++] = 20, order[count++] = 21;
    } else if (navMode == CBKNavCommKX155Radio::kNavStandby) {
        order[count++] = 7, order[count++] = 8;
    } else if (navMode == CBKNavCommKX155Radio::kNavDeviation) {
        order[count++] = 17, order[count++] = 18, order[count++] = 19;
    }
    CClickArea* found = areaAt(px, py, order, count);
    if (!found) return 0;
    noteClick(found);
    pressedArea = found;
    // Kept for the nav flip-flop button, whose long press is measured on the millisecond clock and
    // not by adding up frame steps.
    pressTimeMs = static_cast<std::int32_t>(kingHeadsNowMs());
    if (target) *target = this;
    return 1;
}

int CBKNavCommKX155Gauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // Returns 1 to keep the press. The 0 returned further down goes with a cleared pressedArea:
    // the hold has done its work, and the release that follows must not act as well.
    if (!radio || !pressedArea || !pressedArea->contains(px, py)) return 1;
    const int held = areaNumber(pressedArea);
    const bool right = (buttons & 2) != 0;
    const bool left = (buttons & 1) != 0;
    const std::int32_t commMode = radio->commMode();
    const std::uint32_t programming = radio->programmingFlags();
    const bool channelField =
        commMode == CBKNavCommKX155Radio::kCommProgramming && (programming & CBKNavCommKX155Radio::kChannelField);
    const bool frequencyField =
        commMode == CBKNavCommKX155Radio::kCommProgramming && (programming & CBKNavCommKX155Radio::kFrequencyField);
    if (held == kKx155Chan) {
        // In a channel mode the first drag call already goes back to the frequencies. From the
        // frequencies the button must be held past kChannelHold, which enters programming with the
        // channel as the field to set.
        if (commMode != CBKNavCommKX155Radio::kCommFrequencies) {
            radio->setCommMode(CBKNavCommKX155Radio::kCommFrequencies);
            pressedArea = nullptr;
            return 0;
        }
        knobAccumulator = kingHeadsAddStep(knobAccumulator);
        if (knobAccumulator <= kChannelHold) return 1;
        radio->setCommMode(CBKNavCommKX155Radio::kCommProgramming);
        radio->setProgrammingFlags((programming | CBKNavCommKX155Radio::kChannelField) &
                                   ~CBKNavCommKX155Radio::kFrequencyField);
        pressedArea = nullptr;
        return 0;
    }
    if (held == kKx155NavFlip) {
        // The stamp is stored signed and turned back to unsigned before the subtraction, so a
        // clock value above INT32_MAX does not come out negative.
        const auto since = static_cast<std::int64_t>(kingHeadsNowMs()) - static_cast<std::uint32_t>(pressTimeMs);
        if (since >= kTimerHoldMs && !(radio->displayFlags() & CBKNavCommKX155Radio::kTimerSetUp)) {
            radio->timerAction();
            pressedArea = nullptr;
            return 0;
        }
        return 1;
    }
    if (held == 15 || held == 16) {
        // Placed before the repeat timer, so the volume moves on every drag call. With both
        // buttons down it goes up.
        if (right) held == 15 ? radio->commVolumeUp() : radio->navVolumeUp();
        if (left && !right) held == 15 ? radio->commVolumeDown() : radio->navVolumeDown();
        return 1;
    }
    // These two act on release alone.
    if (held == 12 || held == 13) return 1;
    knobAccumulator = kingHeadsAddStep(knobAccumulator);
    // One step each time the gathered time passes kKnobRepeat. The first wait differs, because
    // mouseDown starts the count at kKnobStart.
    if (knobAccumulator <= kKnobRepeat) return 1;
    knobAccumulator = 0;
    if (!right && !left) return 1;
    const bool up = right;
    const std::uint32_t flags = radio->displayFlags();
    switch (held) {
        case 1:
            if (commMode == CBKNavCommKX155Radio::kCommFrequencies) up ? radio->commMHzUp(0) : radio->commMHzDown(0);
            break;
        case 2:
            if (commMode == CBKNavCommKX155Radio::kCommFrequencies)
                up ? radio->commKHzUp(0) : radio->commKHzDown(0);
            else if (commMode == CBKNavCommKX155Radio::kCommChannel || channelField)
                up ? radio->nextChannel() : radio->previousChannel();
            break;
        case 3:
        case 4: {
            // The index picks the frequency to change: 1 the standby, 2 the one being programmed
            // for the channel. Otherwise -1 leaves everything alone, as in plain channel mode.
            const int which = commMode == CBKNavCommKX155Radio::kCommFrequencies ? 1 : frequencyField ? 2 : -1;
            if (which < 0) break;
            if (held == 3)
                up ? radio->commMHzUp(which) : radio->commMHzDown(which);
            else
                up ? radio->commKHzUp(which) : radio->commKHzDown(which);
            break;
        }
        case 5:
            up ? radio->navMHzUp(0) : radio->navMHzDown(0);
            break;
        case 6:
            up ? radio->navKHzUp(0) : radio->navKHzDown(0);
            break;
        case 7:
            up ? radio->navMHzUp(1) : radio->navMHzDown(1);
            break;
        case 8:
            up ? radio->navKHzUp(1) : radio->navKHzDown(1);
            break;
        case kKx155CommKnob:
            if (commMode == CBKNavCommKX155Radio::kCommFrequencies) {
                const int which = (flags & CBKNavCommKX155Radio::kCommStandbyHidden) ? 0 : 1;
                // The knob serves as two: the right button steps the kHz and the left the MHz,
                // both upward. With the standby hidden the steps go to the active frequency.
                up ? radio->commKHzUp(which) : radio->commMHzUp(which);
            } else if (channelField) {
                up ? radio->nextChannel() : radio->previousChannel();
            } else if (frequencyField) {
                up ? radio->commKHzUp(2) : radio->commMHzUp(2);
            }
            break;
        case kKx155NavKnob:
            // The nav knob turns whatever its window is set for: the course while course setting
            // is on, the timer pairs during setup, otherwise a frequency. That is the standby one
            // when it is on show, else the active one.
            if (radio->navMode() == CBKNavCommKX155Radio::kNavDeviation && radio->courseSetOn()) {
                up ? radio->courseUp() : radio->courseDown();
            } else if (radio->navMode() == CBKNavCommKX155Radio::kNavTimer &&
                       (flags & CBKNavCommKX155Radio::kTimerSetUp)) {
                up ? radio->timerSecondPairUp() : radio->timerFirstPairUp();
            } else {
                const int which = radio->navMode() == CBKNavCommKX155Radio::kNavStandby &&
                                          !(flags & CBKNavCommKX155Radio::kTimerSetUp)
                                      ? 1
                                      : 0;
                up ? radio->navKHzUp(which) : radio->navMHzUp(which);
            }
            break;
        case 17:
            up ? radio->courseHundredsUp() : radio->courseHundredsDown();
            break;
        case 18:
            up ? radio->courseTensUp() : radio->courseTensDown();
            break;
        case 19:
            up ? radio->courseUnitsUp() : radio->courseUnitsDown();
            break;
        case 20:
            up ? radio->timerFirstPairUp() : radio->timerFirstPairDown();
            break;
        case 21:
            up ? radio->timerSecondPairUp() : radio->timerSecondPairDown();
            break;
        default:
            break;
    }
    return 1;
}

int CBKNavCommKX155Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (radio) {
        // When mouseDrag has already used the press up, pressedArea is null, its number is 0 and
        // nothing happens here, so a long press never also counts as a short one.
        switch (areaNumber(pressedArea)) {
            case kKx155Chan:
                radio->toggleChannelDisplay();
                break;
            case 12:
                radio->nextNavDisplayMode();
                break;
            case 13:
                radio->commFlipFlop();
                break;
            case kKx155NavFlip:
                radio->navFlipFlop();
                break;
            default:
                break;
        }
    }
    return CKingAreaHead::mouseUp(px, py, buttons);
}

void CBKNavCommKX155Gauge::onDoubleClick(CClickArea* clicked) {
    if (!radio) return;
    switch (areaNumber(clicked)) {
        case kKx155CommKnob:
            radio->toggleCommKnobPull();
            break;
        case kKx155NavKnob:
            radio->toggleCourseSet();
            break;
        case 15:
            radio->toggleCommVolumePull();
            break;
        case 16:
            radio->toggleNavVolumePull();
            break;
        default:
            break;
    }
}

int CBKNavCommKX155Gauge::setCursor(std::int32_t px, std::int32_t py) {
    if (!radio) return CGauge::setCursor(px, py);
    const std::int32_t commMode = radio->commMode();
    const std::uint32_t programming = radio->programmingFlags();
    const struct {
        int area, group;
    } tested[] = {{1, kKx155CommActiveMHz},  {2, kKx155CommActiveKHz}, {3, kKx155CommStandbyMHz},
                  {4, kKx155CommStandbyKHz}, {5, kKx155NavActiveMHz},  {6, kKx155NavActiveKHz}};
    for (const auto& each : tested) {
        if (!area(each.area)->contains(px, py)) continue;
        std::uint8_t& state = groups[each.group];
        // While programming, only the field being set answers the cursor: area 2 for the channel,
        // 3 and 4 for the frequency. Any other loses its light, and the search goes on to the next
        // area.
        if (each.area >= 2 && each.area <= 4 && commMode == CBKNavCommKX155Radio::kCommProgramming) {
            const std::uint32_t field =
                each.area == 2 ? CBKNavCommKX155Radio::kChannelField : CBKNavCommKX155Radio::kFrequencyField;
            if (!(programming & field)) {
                if (state == kKingDigitLit) state = kKingDigitNormal;
                continue;
            }
        }
        if (state == kKingDigitNormal) state = kKingDigitLit;
        return area(each.area)->setCursor(this);
    }
    for (int n = 9; n <= 16; ++n)
        if (area(n)->contains(px, py)) return area(n)->setCursor(this);
    const struct {
        int area, group;
    } byMode[3][3] = {{{7, kKx155NavStandbyMHz}, {8, kKx155NavStandbyKHz}, {0, 0}},
                      {{17, kKx155CourseHundreds}, {18, kKx155CourseTens}, {19, kKx155CourseUnits}},
                      {{20, kKx155TimerFirst}, {21, kKx155TimerSecond}, {0, 0}}};
    const std::int32_t navMode = radio->navMode();
    // Modes 0, 1 and 4 choose the row of standby, course or timer areas; the other modes have
    // none. Area 0 fills up the short rows and is skipped before area() is asked for it.
    const int row = navMode == 0 ? 0 : navMode == 1 ? 1 : navMode == 4 ? 2 : -1;
    for (int i = 0; row >= 0 && i < 3; ++i) {
        const auto& each = byMode[row][i];
        if (!each.area || !area(each.area)->contains(px, py)) continue;
        if (groups[each.group] == kKingDigitNormal) groups[each.group] = kKingDigitLit;
        return area(each.area)->setCursor(this);
    }
    return CGauge::setCursor(px, py);
}

// The base comes first; then the nav MHz group is the one selected, whatever was chosen before.
void CBKNavCommKX155Gauge::startHold() {
    CGauge::startHold();
    clearFrequencyGroups();
    groups[kKx155NavActiveMHz] = kKingDigitSelected;
    timer = kKeyFocusTime;
}

void CBKNavCommKX155Gauge::stopHold() {
    CGauge::stopHold();
    clearFrequencyGroups();
}

void CBKNavCommKX155Gauge::receiveNotice(int code) {
    // Cleared before the group key operation runs, because that one switches between MHz and kHz.
    // If startHold had left the nav MHz selected, the nav key would jump to kHz; from a clean
    // state it selects MHz.
    clearFrequencyGroups();
    entryPosition = 0;
    if (!radio) return;
    if (static_cast<std::uint32_t>(code) == makeTag("anav")) {
        // Typing begins from the tuned frequency at position 2, the hundreds of MHz, so digits not
        // typed keep their values.
        entry = radio->navFrequency(0);
        entryPosition = 2;
        onNavGroupKey();
    } else if (static_cast<std::uint32_t>(code) == makeTag("acom")) {
        entry = radio->commActive();
        entryPosition = 2;
        onCommGroupKey();
    }
}

namespace {

// One of a pair of MHz and kHz groups selected: the other becomes selected, the rest of the
// half is cleared.
void kx155SwitchPair(std::uint8_t (&groups)[kKx155GroupCount], int mhz, int khz, int otherFirst) {
    // Repeated presses go from nothing to MHz, to kHz and back to MHz. Clearing four groups from
    // otherFirst on relies on each half being four groups in a row.
    if (kx155Group(groups, mhz) == kKingDigitSelected) {
        groups[mhz] = kKingDigitNormal;
        groups[khz] = kKingDigitSelected;
    } else {
        if (groups[khz] == kKingDigitSelected) groups[khz] = kKingDigitNormal;
        groups[mhz] = kKingDigitSelected;
    }
    for (int group = otherFirst; group < otherFirst + 4; ++group) groups[group] = kKingDigitNormal;
}

}  // namespace

void CBKNavCommKX155Gauge::onNavGroupKey() {
    releaseKingKey(*this, makeTag("anav"));
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    kx155SwitchPair(groups, kKx155NavActiveMHz, kKx155NavActiveKHz, kKx155CommActiveMHz);
}

void CBKNavCommKX155Gauge::onCommGroupKey() {
    releaseKingKey(*this, makeTag("acom"));
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    kx155SwitchPair(groups, kKx155CommActiveMHz, kKx155CommActiveKHz, kKx155NavActiveMHz);
}

// Does not test radio, so callers must do so; both key handlers go through activeRadio first.
// Course and timer groups fall to the default and are not stepped.
void CBKNavCommKX155Gauge::stepGroup(int group, bool up) {
    switch (group) {
        case kKx155NavActiveMHz:
            up ? radio->navMHzUp(0) : radio->navMHzDown(0);
            break;
        case kKx155NavActiveKHz:
            up ? radio->navKHzUp(0) : radio->navKHzDown(0);
            break;
        case kKx155NavStandbyMHz:
            up ? radio->navMHzUp(1) : radio->navMHzDown(1);
            break;
        case kKx155NavStandbyKHz:
            up ? radio->navKHzUp(1) : radio->navKHzDown(1);
            break;
        case kKx155CommActiveMHz:
            up ? radio->commMHzUp(0) : radio->commMHzDown(0);
            break;
        case kKx155CommActiveKHz:
            up ? radio->commKHzUp(0) : radio->commKHzDown(0);
            break;
        case kKx155CommStandbyMHz:
            up ? radio->commMHzUp(1) : radio->commMHzDown(1);
            break;
        case kKx155CommStandbyKHz:
            up ? radio->commKHzUp(1) : radio->commKHzDown(1);
            break;
        default:
            break;
    }
}

namespace {
// The first selected group in this order gets the step, nav before comm.
constexpr int kKx155KeyOrder[] = {kKx155NavActiveMHz,  kKx155NavActiveKHz,  kKx155NavStandbyMHz,  kKx155NavStandbyKHz,
                                  kKx155CommActiveMHz, kKx155CommActiveKHz, kKx155CommStandbyMHz, kKx155CommStandbyKHz};
}

void CBKNavCommKX155Gauge::onIncreaseKey() {
    releaseKingKey(*this, makeTag("ival"));
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    for (int group : kKx155KeyOrder)
        if (groups[group] == kKingDigitSelected) return stepGroup(group, true);
}

void CBKNavCommKX155Gauge::onDecreaseKey() {
    releaseKingKey(*this, makeTag("dval"));
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    for (int group : kKx155KeyOrder)
        if (groups[group] == kKingDigitSelected) return stepGroup(group, false);
}

void CBKNavCommKX155Gauge::onDigitKey() {
    timer = kKeyFocusTime;
    if (!activeRadio()) return;
    typeDigit(kingTypedDigit());
}

void CBKNavCommKX155Gauge::typeDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    // Positions 2 to 0 are the whole MHz digits, -1 and -2 the two fraction digits. Typing 1 1 8 3
    // 0 from position 2 enters 118.30, and the position then wraps from -3 back to 2.
    entry.setDigit(entryPosition, static_cast<std::uint32_t>(digit));
    --entryPosition;
    if (entryPosition < -2) entryPosition = 2;
    // With neither comm active group selected, the digits go to the nav side.
    const bool comm =
        groups[kKx155CommActiveMHz] == kKingDigitSelected || groups[kKx155CommActiveKHz] == kKingDigitSelected;
    const int mhz = comm ? kKx155CommActiveMHz : kKx155NavActiveMHz;
    const int khz = comm ? kKx155CommActiveKHz : kKx155NavActiveKHz;
    const bool anyKHz =
        groups[kKx155CommActiveKHz] == kKingDigitSelected || groups[kKx155NavActiveKHz] == kKingDigitSelected;
    const bool anyMHz =
        groups[kKx155CommActiveMHz] == kKingDigitSelected || groups[kKx155NavActiveMHz] == kKingDigitSelected;
    // Keeps the selection on the part typed next. After the third digit the position is -1 and the
    // selection goes from MHz to kHz; after the fifth it is 2 again and the selection returns to
    // MHz.
    if (entryPosition < 0 && !anyKHz && groups[mhz] == kKingDigitSelected) {
        groups[mhz] = kKingDigitNormal;
        groups[khz] = kKingDigitSelected;
    } else if (entryPosition >= 0 && !anyMHz && groups[khz] == kKingDigitSelected) {
        groups[khz] = kKingDigitNormal;
        groups[mhz] = kKingDigitSelected;
    }
    if (!radio) return;
    // The radio is tuned after each digit, so it passes through the part-typed frequencies on the
    // way to the full one.
    if (comm)
        radio->commTune(entry, 0, -1);
    else
        radio->navSetFrequency(entry, 0);
}
