/*
 * Implements four autopilot heads that show a panel's state and send it mode changes. The first is
 * built on the bitmap gauge: it polls six lamps by data tag, keeps them with the pressed buttons
 * in one state word, and sends values to whatever answers. The other three share a base that takes
 * the autopilot panel from the responder of the gauge's message, so fetchValue has to find a panel
 * before they draw its state or send modes. Their clicks send the opposite of the panel's present
 * state, and the lamps change once the panel reports it.
 */
#include "cockpit/gauges/kingautopilots.h"

#include <cstring>

#include "cockpit/gauges/screenpoint.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/sim/situation.h"
#include "core/subsystems/monitors.h"
#include "engine/bitfont.h"
#include "support/stringsb.h"
#include "support/tag.h"

// ---- CBasicKingAutopilotGauge ----

const SClassInfo CBasicKingAutopilotGauge::classRecord("CBasicKingAutopilotGauge", makeTag("atop"),
                                                       &newObject<CBasicKingAutopilotGauge>, &CBitmapGauge::classRecord,
                                                       0);

namespace {

// A data tag of the panel file: its first four characters.
void readAutopilotDataTag(CStream& stream, char (&out)[5]) {
    // Copies at most four characters into a zeroed buffer of five, so a longer text is cut, a
    // shorter one is padded with zeros, and the result is terminated either way.
    StringSB text;
    stream.readString(text);
    std::memset(out, 0, sizeof out);
    std::memcpy(out, text.text(), strnlen(text.text(), 4));
}

void readAutopilotRect(CStream& stream, CBasicKingAutopilotGauge::SRect& rect) {
    readKingPlace(stream, rect.left);
    readKingPlace(stream, rect.top);
    readKingPlace(stream, rect.right);
    readKingPlace(stream, rect.bottom);
}

// Null stands for no cursor, whether the name is empty, the cursor manager does not exist yet or
// it finds nothing.
CMouseCursor* findAutopilotCursor(const StringSB& name) {
    return !name.isEmpty() && cursorManager ? cursorManager->findCursor(name.text()) : nullptr;
}

}  // namespace

CBasicKingAutopilotGauge::CBasicKingAutopilotGauge(const CBasicKingAutopilotGauge& other)
    : CBitmapGauge(other),
      stateWord(other.stateWord),
      rockerArtName(other.rockerArtName),
      upCursorName(other.upCursorName),
      downCursorName(other.downCursorName) {
    // The loop includes kButtons itself because the last rectangle is the rocker's.
    for (int k = 0; k <= kButtons; ++k) rects[k] = other.rects[k];
    for (int k = 0; k < kButtons; ++k) {
        buttonArtNames[k] = other.buttonArtNames[k];
        std::memcpy(buttonTags[k], other.buttonTags[k], sizeof buttonTags[k]);
    }
    std::memcpy(rockerDownTag, other.rockerDownTag, sizeof rockerDownTag);
    std::memcpy(rockerUpTag, other.rockerUpTag, sizeof rockerUpTag);
    // The copy loads its own pictures from the copied names, so the names must be copied first.
    loadArt();
}

int CBasicKingAutopilotGauge::handleTag(const char* tagText, CStream& stream) {
    static constexpr std::uint32_t kButtonTags[kButtons] = {makeTag("alt_"), makeTag("hdg_"), makeTag("nav_"),
                                                            makeTag("apr_"), makeTag("bc__"), makeTag("enga")};
    const std::uint32_t tag = makeTag(tagText);
    for (int k = 0; k < kButtons; ++k) {
        if (tag != kButtonTags[k]) continue;
        // The reads must follow the order in the panel file: four edges, the picture's name, then
        // the data tag. Skipping one would make the following tag start in the wrong place.
        readAutopilotRect(stream, rects[k]);
        stream.readString(buttonArtNames[k]);
        readAutopilotDataTag(stream, buttonTags[k]);
        return kHandled;
    }
    switch (tag) {
        case makeTag("updn"):
            readAutopilotRect(stream, rects[kRocker]);
            stream.readString(rockerArtName);
            // The down tag comes before the up tag in the file.
            readAutopilotDataTag(stream, rockerDownTag);
            readAutopilotDataTag(stream, rockerUpTag);
            return kHandled;
        case makeTag("csru"):
            stream.readString(upCursorName);
            return kHandled;
        case makeTag("csrd"):
            stream.readString(downCursorName);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CBasicKingAutopilotGauge::readFinished() {
    CBitmapGauge::readFinished();
    // The data tags are known by now, so the lamps can be right before the first fetch.
    readLamps();
    loadArt();
}

void CBasicKingAutopilotGauge::loadArt() {
    for (int k = 0; k < kButtons; ++k) {
        // Old art is released first because this runs both when a gauge is copied and when reading
        // finishes. A button without a name is left with no picture, and drawNeedles skips it.
        buttonArt[k].freePackedBitmap();
        if (!buttonArtNames[k].isEmpty()) buttonArt[k].loadPBM(buttonArtNames[k].text());
    }
    rockerFrames.free();
    if (!rockerArtName.isEmpty()) rockerFrames.load(rockerArtName.text(), 0, 1);
    upCursor = findAutopilotCursor(upCursorName);
    downCursor = findAutopilotCursor(downCursorName);
}

void CBasicKingAutopilotGauge::readLamps() {
    EventMessage ask(this);
    ask.initInt(this, 0, 0, 0);
    // The first button's question also finds out whether anybody answers. With no responder the
    // lamp bits keep their last values and the other five are not asked.
    ask.send(kMessageGetData, makeTag(buttonTags[kAlt]), 0);
    if (!ask.responder) return;
    for (int k = 0; k < kButtons; ++k) {
        if (k > 0) {
            // The value is cleared before each further question, so a tag that leaves it untouched
            // reads as dark and does not repeat the previous button's answer.
            ask.setIntValue(0);
            ask.sendDirect(kMessageGetData, makeTag(buttonTags[k]), 0);
        }
        // Button k has its lamp in bit 2k and its pressed state in bit 2k + 1. For NAV, k = 2,
        // these are bits 4 and 5, values 16 and 32. Six buttons fill bits 0 to 11, and the rocker
        // has bits 12 and 13. Just the lamp bit changes here, so a button being held stays held.
        const std::uint32_t bit = 1u << (2 * k);
        if (ask.intValue() & 1)
            stateWord |= bit;
        else
            stateWord &= ~bit;
    }
}

void CBasicKingAutopilotGauge::fetchValue() { readLamps(); }

void CBasicKingAutopilotGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const StringSB& name : buttonArtNames)
        if (!name.isEmpty()) findArtFile(name.text(), list);
    if (!rockerArtName.isEmpty()) findArtFile(rockerArtName.text(), list);
}

void CBasicKingAutopilotGauge::drawNeedles() {
    std::int32_t sx = 0, sy = 0;
    for (int k = 0; k < kButtons; ++k) {
        // A button's picture covers the face when it is lit or held. Otherwise nothing is drawn
        // and the background shows it at rest.
        if (!(lampLit(k) || pressed(k)) || buttonArt[k].isEmpty()) continue;
        // The sum is formed in 64 bits so that a large place plus the offset cannot overflow. A
        // false result skips the picture.
        if (gaugeScreenPoint(std::int64_t{rects[k].left} + drawOffsetX, std::int64_t{rects[k].top} + drawOffsetY, sx,
                             sy))
            buttonArt[k].draw(sx, sy);
    }
    // Frame 0 is the rocker pressed up and frame 1 pressed down; -1 leaves it undrawn. The count
    // tests keep the index inside the loaded set, so a set with one frame shows no down picture.
    int frame = -1;
    if ((stateWord & kRockerUp) && rockerFrames.count >= 1)
        frame = 0;
    else if ((stateWord & kRockerDown) && rockerFrames.count >= 2)
        frame = 1;
    if (frame >= 0 && gaugeScreenPoint(std::int64_t{rects[kRocker].left} + drawOffsetX,
                                       std::int64_t{rects[kRocker].top} + drawOffsetY, sx, sy))
        rockerFrames.frames[frame].draw(sx, sy);
}

void CBasicKingAutopilotGauge::sendValue(const char* tag, std::int32_t value) {
    // Each value goes out in a new message, so nothing remains from an earlier question or answer.
    EventMessage set(this);
    set.initInt(this, value, 0, 0);
    set.send(kMessageSetData, makeTag(tag), 0);
}

int CBasicKingAutopilotGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    for (int k = 0; k < kButtons; ++k) {
        if (!rects[k].contains(px, py)) continue;
        // A button press just marks the button as held and makes this gauge the target; the value
        // is sent on release.
        stateWord |= 1u << (2 * k + 1);
        if (target) *target = this;
        return 1;
    }
    const SRect& rocker = rects[kRocker];
    if (!rocker.contains(px, py)) return 0;
    // The upper half is up. With top 10 and bottom 20 the middle is 15, so y = 14 is up and y = 15
    // is down. The 64-bit sum avoids overflow, and setCursor must split the rocker the same way
    // for the cursor to match the action.
    if (py < (std::int64_t{rocker.top} + rocker.bottom) / 2) {
        // The rocker acts on the press: up sends -500 and down sends 500.
        sendValue(rockerUpTag, -kRockerValue);
        stateWord |= kRockerUp;
    } else {
        sendValue(rockerDownTag, kRockerValue);
        stateWord |= kRockerDown;
    }
    return 0;
}

int CBasicKingAutopilotGauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t) {
    // The new value is the opposite of the lamp as last polled: a lit button sends 0, a dark one
    // 1. The lamp bit is not changed here but waits for readLamps.
    for (int k = 0; k < kButtons; ++k)
        if (rects[k].contains(px, py)) sendValue(buttonTags[k], lampLit(k) ? 0 : 1);
    // All held states are cleared wherever the release happens, so a button left during the press
    // does not stay drawn as pressed.
    for (int k = 0; k < kButtons; ++k) stateWord &= ~(1u << (2 * k + 1));
    stateWord &= ~(kRockerUp | kRockerDown);
    return 0;
}

int CBasicKingAutopilotGauge::setCursor(std::int32_t px, std::int32_t py) {
    // Over a button the gauge's general cursor is used, if it has one. The rocker has a cursor for
    // each half, and 0 is returned when that cursor is missing.
    for (int k = 0; k < kButtons; ++k)
        if (rects[k].contains(px, py) && cursor) return CGauge::setCursor(px, py);
    const SRect& rocker = rects[kRocker];
    if (!rocker.contains(px, py)) return 0;
    CMouseCursor* shown = py < (std::int64_t{rocker.top} + rocker.bottom) / 2 ? upCursor : downCursor;
    if (!shown) return 0;
    if (situation) situation->setWindowCursor(shown, this);
    return 1;
}

void CBasicKingAutopilotGauge::className(StringSB& out) const { kingOwnName(classRecord, out); }

void CBasicKingAutopilotGauge::addHelpLines(StringList& lines) const { kingOwnHelpLines(classRecord, *this, lines); }

void CBasicKingAutopilotGauge::classSignature(char (&out)[5]) const { kingOwnSignature(classRecord, out); }

// ---- the heads over the autopilot panel ----

CKingModeHead::CKingModeHead(int areaCount, const char* tag, const char* name) : CKingAreaHead(areaCount), name_(name) {
    // Four characters fill all but the last byte of tag_, which stays zero and ends the text. The
    // name is kept as a pointer, so it must outlive the gauge and its clones; the heads here pass
    // string literals.
    std::memcpy(tag_, tag, 4);
}

void CKingModeHead::fetchValue() {
    CGauge::fetchValue();
    // A responder of another class gives null, and the head then behaves as if it had no panel.
    // Without a responder the pointer is left as it was.
    if (message.responder) autopilot = dynamic_cast<CAutopilotPanel*>(message.responder);
}

void CKingModeHead::className(StringSB& out) const { out = name_; }
void CKingModeHead::classSignature(char (&out)[5]) const { kingHeadsSignature(tag_, out); }
void CKingModeHead::addHelpLines(StringList& lines) const { kingHeadsHelpLines(name_, *this, lines); }

void CKingModeHead::sendMode(const char* dataTag, std::int32_t value) {
    // The gauge's own message is reused: the value and the data tag part of its address are
    // replaced, then it is dispatched. That is why a responder is needed, and not just the
    // autopilot pointer.
    if (!message.responder) return;
    message.setIntValue(value);
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    message.dispatch(kMessageSetData);
}

bool CKingModeHead::panelActive() const { return autopilot && autopilot->isActive(); }

// Areas 1 to 5 are AP, HDG, NAV, APR and BC on every King autopilot head.
void CKingModeHead::sendButtonToggle(int n) {
    if (!autopilot) return;
    // Any nonzero mode state counts as on, armed or captured. With n = 3 and a NAV state of 2,
    // on[2] is true and "_Nav" is sent with 0. Both arrays must keep the same order, and numbers
    // outside 1 to 5 send nothing.
    const bool on[] = {autopilot->isEngaged(), autopilot->headingModeState() != 0, autopilot->navModeState() != 0,
                       autopilot->approachModeState() != 0, autopilot->backCourseModeState() != 0};
    static constexpr const char* kTags[] = {"apOn", "_Hdg", "_Nav", "_Apr", "__BC"};
    if (n >= 1 && n <= 5) sendMode(kTags[n - 1], on[n - 1] ? 0 : 1);
}

namespace {

std::int32_t kingModeToggle(bool on) { return on ? 0 : 1; }

// The armed-or-captured lateral mode a KAP 140 row shows, by the panel's state or the test step.
const char* kap140LateralText(const CAutopilotPanel& panel) {
    // The first match wins, so NAV goes before APR and APR before REV. Being coupled hides the
    // panel's own modes but not the test steps 5, 4 and 3. An empty text, never null, means no
    // mode, so callers can test the first character.
    const std::int32_t step = panel.testStep();
    if ((panel.navModeState() != 0 && !panel.isCoupled()) || step == 5) return "NAV";
    if ((panel.approachModeState() != 0 && !panel.isCoupled()) || step == 4) return "APR";
    if ((panel.backCourseModeState() != 0 && !panel.isCoupled()) || step == 3) return "REV";
    return "";
}

}  // namespace

// Fills the first row by priority: roll, then a lateral mode that is not armed, then heading. An
// armed mode goes in the second row instead. With NAV armed while heading is flown, the result is
// "HDG" above "NAV" with the column lit; once NAV is no longer armed or coupled but still on, it
// is "NAV" alone.
SKap140Window kap140Window(const CAutopilotPanel& panel) {
    SKap140Window window;
    const std::int32_t step = panel.testStep();
    const bool armed = panel.isLateralArmed();
    bool lateralShown = false;
    // Test step 7 shows ROL, 6 shows HDG, and 5 to 3 go through kap140LateralText.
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
        // Roll mode sets lateralShown, so "ROL" with an armed mode leaves the second row empty
        // though the column is still lit.
        if (!lateralShown) window.second = kap140LateralText(panel);
    }
    return window;
}

namespace {
// Area 6 is missing because it is just a lamp, lit while the autopilot is engaged.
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
    // The buttons are drawn for an inactive panel too, in frame 0, so that their lighting goes
    // out. The engaged lamp and the window are not drawn then.
    for (int n = 1; n <= 5; ++n) drawArea(n, active ? 1 : 0);
    if (!active) return;
    drawArea(6, autopilot->isEngaged() ? 1 : 0);
    const SKap140Window window = kap140Window(*autopilot);
    const int left = kingPlace(std::int64_t{x} + drawOffsetX);
    const int top = kingPlace(std::int64_t{y} + drawOffsetY);
    CBitFont* digits = kingDigitFont();
    if (*window.first) drawKingValue(digits, left + 40, top + 10, window.first);
    if (!window.armed) return;
    // The second row sits one digit height below the first, so it follows the font.
    if (*window.second) drawKingValue(digits, left + 40, top + 10 + kingFontHeight(digits), window.second);
    CBitFont* tiny = kingLabelFont();
    if (!tiny) return;
    // The colour is set through a static call and not on the font object, so it is set right
    // before the three letters that need it.
    CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
    tiny->drawTextLeft(left + 65, top + 10, -2, -1, "A");
    tiny->drawTextLeft(left + 65, top + 16, -2, -1, "R");
    tiny->drawTextLeft(left + 65, top + 22, -2, -1, "M");
}

int CBKKAP140Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // A button counts when the release is still over the area that was pressed, so sliding off
    // cancels the click. The base handler runs in either case.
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

// Area 6 is left out, as it is drawn but not pressed. The order of this list is independent of the
// area numbers.
constexpr std::uint8_t kKfc150PressOrder[] = {7, 8, 9, 1, 10, 2, 3, 4, 5, 11};
// The position in this list is also the index into the annunciators and the bit number in
// kfc150Annunciators, so all three must change together.
constexpr const char* kKfc150AnnunciatorTags[kKfc150AnnunciatorCount] = {"fd__", "alt_", "hdg_", "gs__", "nav_",
                                                                         "apr_", "bc__", "trim", "ap__"};
constexpr int kKfc150RockerUp = 8;
constexpr int kKfc150RockerDown = 9;

}  // namespace

std::uint32_t kfc150Annunciators(const CAutopilotPanel& panel) {
    const bool test = panel.testStep() != 0;
    // Armed lateral guidance needs both the panel's armed flag and one of the three modes in state
    // 1. It also lights HDG, next to the armed mode's own annunciator.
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
    // Flight director and autopilot alone give bits 0 and 8, which is 1 + 256 = 257. Any test step
    // sets all nine, 511.
    std::uint32_t bits = 0;
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i)
        if (shown[i]) bits |= 1u << i;
    return bits;
}

CBKKFC150Gauge::CBKKFC150Gauge() : CKingModeHead(11, "kf15", "CBKKFC150Gauge") {}

CBKKFC150Gauge::CBKKFC150Gauge(const CBKKFC150Gauge& other) : CKingModeHead(other) {
    // The base copy does not cover the annunciators. Names and places are copied, and each image
    // is loaded again from its name so the clone has its own.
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

void CBKKFC150Gauge::readFinished() {
    CKingModeHead::readFinished();
    for (SKfc150Annunciator& each : annunciators)
        if (!each.artName.isEmpty()) each.image.loadPBM(each.artName.text());
}

int CBKKFC150Gauge::handleTag(const char* tagText, CStream& stream) {
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i) {
        // Only the first four characters are compared. The picture's name and its two offsets then
        // have to be read in this order.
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

int CBKKFC150Gauge::rockerFrame() const {
    const int pressed = areaNumber(pressedArea);
    // Down gives 0, rest 1 and up 2, and an active panel adds 3. An active panel with the up half
    // held gives 3 + 2 = 5; at rest it gives 4.
    const int rest = pressed == kKfc150RockerDown ? 0 : pressed == kKfc150RockerUp ? 2 : 1;
    return 3 * (panelActive() ? 1 : 0) + rest;
}

void CBKKFC150Gauge::drawNeedles() {
    if (!autopilot) return;
    const bool active = panelActive();
    // Both halves of the rocker are pictured by the frames of area 9, so area 8 is not drawn on
    // its own.
    for (int n : {1, 10, 2, 3, 4, 5, 7}) drawArea(n, active ? 1 : 0);
    drawArea(kKfc150RockerDown, rockerFrame());
    if (!active) return;
    drawArea(6, 1);
    // Annunciators are drawn over the areas, and just for an active panel. Their places are
    // offsets from the gauge's corner: with the gauge at x = 100, no draw offset and an
    // annunciator at x = 12, the image goes to 112.
    const std::uint32_t shown = kfc150Annunciators(*autopilot);
    const std::int64_t left = std::int64_t{x} + drawOffsetX;
    const std::int64_t top = std::int64_t{y} + drawOffsetY;
    for (int i = 0; i < kKfc150AnnunciatorCount; ++i)
        if ((shown & (1u << i)) && !annunciators[i].image.isEmpty())
            annunciators[i].image.draw(kingPlace(left + annunciators[i].x), kingPlace(top + annunciators[i].y));
}

// Each drag call holds the rocker half down.
int CBKKFC150Gauge::mouseDrag(std::int32_t, std::int32_t, std::int32_t) {
    const int pressed = areaNumber(pressedArea);
    // The value 1 is sent again on every drag call while a rocker half is held; mouseUp ends it
    // with 0.
    if (pressed == kKfc150RockerUp) sendMode("__up", 1);
    if (pressed == kKfc150RockerDown) sendMode("__dn", 1);
    return pressed != 0 ? 1 : 0;
}

// The rocker comes back to rest wherever the button goes up: a release off it must not
// leave the panel trimming.
int CBKKFC150Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (autopilot && pressedArea) {
        const int pressed = areaNumber(pressedArea);
        // This decides for the push buttons but not for the rocker, whose release is sent in any
        // case.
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
                // The test button sends 1 whatever the panel's state, unlike the toggles around
                // it.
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
// The lamp areas 9 to 16 are in this list too, but mouseUp has no case for them, so a click there
// sends nothing.
constexpr std::uint8_t kKfc200PressOrder[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 6};
}

CBKFC200Gauge::CBKFC200Gauge() : CKingModeHead(18, "kf20", "CBKFC200Gauge") {}

CBKFC200Gauge::CBKFC200Gauge(const CBKFC200Gauge& other)
    : CKingModeHead(other), markers(other.markers), markerMessageRead(other.markerMessageRead) {
    markerMessage = other.markerMessage;
    // The copied message still names the other gauge as its receiver. It is pointed at this one
    // and its responder cleared, so the clone finds its own answer at the next fetch.
    markerMessage.receiver = this;
    markerMessage.responder = nullptr;
}

int CBKFC200Gauge::pressOrder(const std::uint8_t*& order) const {
    order = kKfc200PressOrder;
    return static_cast<int>(sizeof kKfc200PressOrder);
}

int CBKFC200Gauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("mark")) {
        readMessage(&stream, &markerMessage);
        // The flag records that the panel file gave a marker message. Without it fetchValue sends
        // no question and markers is not looked up.
        markerMessageRead = true;
        return kHandled;
    }
    return CKingModeHead::handleTag(tagText, stream);
}

void CBKFC200Gauge::fetchValue() {
    CKingModeHead::fetchValue();
    if (!markerMessageRead) return;
    markerMessage.sendAction(kMessageGetData);
    // This works like the autopilot lookup: a responder of another class gives null, and no
    // responder leaves the pointer as it was.
    if (markerMessage.responder) markers = dynamic_cast<CMarkerPanel*>(markerMessage.responder);
}

// Gives 0 for every lamp while the autopilot is missing or inactive, including the marker lamps 14
// to 16. The autopilot can be dereferenced after that test because panelActive is false for null.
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
    // A running test step lights each lamp from 1 to 16, even a marker lamp without a marker
    // panel. Other numbers have already returned 0.
    return on || panel.testStep() != 0 ? 1 : 0;
}

void CBKFC200Gauge::drawNeedles() {
    if (!autopilot) {
        // With a marker panel but no autopilot, just the three marker lamps are drawn, all dark.
        // With neither, nothing is drawn.
        if (markers)
            for (int n = 14; n <= 16; ++n) drawArea(n, 0);
        return;
    }
    for (int n = 1; n <= 13; ++n) drawArea(n, lampFrame(n));
    // Without a marker panel these areas are left undrawn, so the test step does not show on them.
    if (markers)
        for (int n = 14; n <= 16; ++n) drawArea(n, lampFrame(n));
}

int CBKFC200Gauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // As on the KAP 140, the release must still be over the pressed area. Altitude hold, flight
    // director and yaw damper are toggled against the panel's state at that moment.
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
