/*
 * Runs warning lamps and their test switch by messages to subsystems. Panel text is read tag by
 * tag through handleTag(), and readFinished() then loads the art it named. Each fetchValue() asks
 * the subsystems for their values, and drawing works only with messages that have a responder,
 * asking it again so a lamp follows the current value. The switch sends its position to three
 * message lines and to the gauge's own dimming level. The tables at the top tie tags, places,
 * lamps and messages together by index.
 */
#include "cockpit/gauges/annunciators.h"

#include "cockpit/gauges/switches.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "core/subsystems/dependent.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CZylhawkAnnunciatorPanel::classRecord("CZylhawkAnnunciatorPanel", makeTag("shan"),
                                                       &newObject<CZylhawkAnnunciatorPanel>,
                                                       &CBitmapGauge::classRecord, 0);
const SClassInfo CZylhawkAnnunciatorTestSwitch::classRecord("CZylhawkAnnunciatorTestSwitch", makeTag("shts"),
                                                            &newObject<CZylhawkAnnunciatorTestSwitch>,
                                                            &CBitmapGauge::classRecord, 0);
const SClassInfo CAnnunciatorLightGauge::classRecord("CAnnunciatorLightGauge", makeTag("annc"),
                                                     &newObject<CAnnunciatorLightGauge>, &CGauge::classRecord, 0);

namespace {

using Panel = CZylhawkAnnunciatorPanel;

// A lamp's picture and place tags, its default place and the messages that light it.
struct SLampRow {
    const char* pictureTag;
    const char* placeTag;
    std::int32_t x, y;
    int litBy[2];  // -1: none
};
// Row order is the index into `lamps`. A row may name two sources, so either one lights it: vacuum
// 2 alone lights both 'vacr' and 'lowv'.
constexpr SLampRow kLampRows[Panel::kLampCount] = {
    {"lowl", "xyll", 7, 6, {Panel::kFuelLeft, -1}},
    {"lowr", "xylr", 43, 6, {Panel::kFuelRight, -1}},
    {"lowf", "xylf", 12, 6, {Panel::kFuelLeft, Panel::kFuelRight}},
    {"line", "xywl", 0, 0, {-1, -1}},
    {"oilp", "xyop", 7, 16, {Panel::kOil, -1}},
    {"vacl", "xyvl", 43, 16, {Panel::kVacuum1, -1}},
    {"vacr", "xyvr", 61, 16, {Panel::kVacuum2, -1}},
    {"lowv", "xylv", 48, 16, {Panel::kVacuum1, Panel::kVacuum2}},
    {"volt", "xyvo", 71, 16, {Panel::kVoltage, -1}},
};

// In the order of the message enum, since the constructor pairs group i with message i.
constexpr const char* kMessageGroups[Panel::kMessageCount] = {"LQty", "RQty", "loOP", "vac1", "vac2", "lowV"};

// The panel file's message tags: each left-hand name fills the right-hand lamp's message.
struct SMessageTag {
    const char* tag;
    int message;
};
// Case counts in tags: 'lowV' here is the voltage message, while 'lowv' in the lamp table is a
// picture. A 'loFL' block replaces the source of the right fuel lamp and of the shared caption.
constexpr SMessageTag kMessageTags[] = {{"loFL", Panel::kFuelRight}, {"loFR", Panel::kFuelLeft},
                                        {"LVol", Panel::kVacuum2},   {"RVol", Panel::kVacuum1},
                                        {"lowP", Panel::kOil},       {"lowV", Panel::kVoltage}};

// Prepares an integer message that holds 0, which reads as unlit until a subsystem answers.
void initLampMessage(EventMessage& message, CEventHandler* gauge, std::int32_t hardware, const char* group) {
    message.receiver = gauge;
    message.dataType = msgtype::intType;
    message.setIntValue(0);
    message.setAddressPart(kAddressUnit, 1);
    message.setAddressPart(kAddressHardware, hardware);
    message.group = makeTag(group);
}

// Null for an empty name or without a cursor manager; setCursor() relies on that to report that it
// has no cursor.
CMouseCursor* findNamedCursor(const StringSB& name) {
    return !name.isEmpty() && cursorManager ? cursorManager->findCursor(name.text()) : nullptr;
}

void drawSetFrame(const CPackedBitmapSet& frames, int index, std::int64_t x, std::int64_t y) {
    // An index past the set, or a set that never loaded, draws nothing, so callers may pass a
    // position without checking the art.
    if (index < 0 || index >= frames.count || !frames.frames) return;
    const CPackedBitmap& frame = frames.frames[index];
    // The last two arguments are the frame's last column and row, counted from 0: a frame 10 wide
    // passes 9.
    drawGaugeFrame(frames, index, static_cast<int>(x), static_cast<int>(y), frame.width - 1, frame.height - 1);
}

}  // namespace

// ---- CZylhawkAnnunciatorPanel ----

CZylhawkAnnunciatorPanel::CZylhawkAnnunciatorPanel() {
    // Defaults go in before the panel text is read, so its place and message tags can override
    // them.
    for (int i = 0; i < kLampCount; ++i) {
        lamps[i].x = kLampRows[i].x;
        lamps[i].y = kLampRows[i].y;
    }
    for (int i = 0; i < kMessageCount; ++i) initLampMessage(messages[i], this, 3, kMessageGroups[i]);
}

void CZylhawkAnnunciatorPanel::readFinished() {
    // Names are complete only now. A lamp without a name keeps an empty picture, which
    // drawNeedles() skips.
    CBitmapGauge::readFinished();
    for (SLamp& lamp : lamps)
        if (!lamp.name.isEmpty()) lamp.picture.loadPBM(lamp.name.text());
}

int CZylhawkAnnunciatorPanel::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // Lamp tags are tried first, then message tags, and what is left goes to the bitmap gauge. A
    // place tag reads two numbers, x and then y.
    for (int i = 0; i < kLampCount; ++i) {
        if (tag == makeTag(kLampRows[i].pictureTag)) {
            stream.readString(lamps[i].name);
            return kHandled;
        }
        if (tag == makeTag(kLampRows[i].placeTag)) {
            readPanelInt(stream, lamps[i].x);
            readPanelInt(stream, lamps[i].y);
            return kHandled;
        }
    }
    for (const SMessageTag& row : kMessageTags)
        if (tag == makeTag(row.tag)) {
            readMessage(&stream, &messages[row.message]);
            return kHandled;
        }
    return CBitmapGauge::handleTag(tagText, stream);
}

void CZylhawkAnnunciatorPanel::fetchValue() {
    CGauge::fetchValue();
    // Sends to the message's own group, not the table's, so a source replaced by the panel text is
    // the one asked.
    for (EventMessage& lamp : messages) lamp.send(kMessageGetData, lamp.group, lamp.system);
}

void CZylhawkAnnunciatorPanel::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const SLamp& lamp : lamps)
        if (!lamp.name.isEmpty()) findArtFile(lamp.name.text(), list);
}

void CZylhawkAnnunciatorPanel::drawNeedles() {
    // The lamps light themselves: they dim only with a light of the gauge's own.
    const float tint = hasLight() ? getBrightness() : 1.0f;
    // Summed in 64 bits, so adding large panel coordinates cannot overflow a 32-bit integer.
    const std::int64_t sx = std::int64_t{x} + drawOffsetX, sy = std::int64_t{y} + drawOffsetY;
    // The outer loop runs over messages, so pictures are drawn in message order rather than row
    // order. A lamp with two sources that are both set is drawn twice at the same place.
    for (int m = 0; m < kMessageCount; ++m) {
        EventMessage& lamp = messages[m];
        if (!lamp.responder) continue;
        // Asks again at each draw, since the value may have changed after the last fetchValue().
        lamp.dispatch(kMessageGetData);
        if (lamp.intValue() == 0) continue;
        for (int i = 0; i < kLampCount; ++i) {
            // m starts at 0, so a -1 entry never matches.
            if (kLampRows[i].litBy[0] != m && kLampRows[i].litBy[1] != m) continue;
            if (lamps[i].picture.isEmpty()) continue;
            lamps[i].picture.setBrightness(tint);
            lamps[i].picture.draw(static_cast<int>(sx + lamps[i].x), static_cast<int>(sy + lamps[i].y));
        }
    }
}

// ---- CZylhawkAnnunciatorTestSwitch ----

CZylhawkAnnunciatorTestSwitch::CZylhawkAnnunciatorTestSwitch() {
    initLampMessage(testMessage, this, 2, "test");
    initLampMessage(brightMessage, this, 2, "abrt");
    initLampMessage(dimMessage, this, 2, "adim");
}

void CZylhawkAnnunciatorTestSwitch::readFinished() {
    CBitmapGauge::readFinished();
    if (!switchFramesName.isEmpty()) switchFrames.load(switchFramesName.text(), 0, 1);
    upCursor = findNamedCursor(upCursorName);
    downCursor = findNamedCursor(downCursorName);
}

int CZylhawkAnnunciatorTestSwitch::handleTag(const char* tagText, CStream& stream) {
    StringSB* name = nullptr;
    switch (makeTag(tagText)) {
        case makeTag("swit"):
            name = &switchFramesName;
            break;
        case makeTag("csru"):
            name = &upCursorName;
            break;
        case makeTag("csrd"):
            name = &downCursorName;
            break;
        case makeTag("sfxu"):
            name = &upSound;
            break;
        case makeTag("sfxd"):
            name = &downSound;
            break;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
    stream.readString(*name);
    return kHandled;
}

void CZylhawkAnnunciatorTestSwitch::showHelp(int, int) {
    const char* word = position == kTest ? "Test" : position == kBright ? "Bright" : "Dim";
    drawHelpBox(helpText.text(), translateText(word), nullptr, nullptr, -1);
}

// Rebuilds the three line messages before asking, so no value or address from an earlier exchange
// carries over. The position then follows the dimming level, but only if something answered it:
// exactly 1.0 means BRIGHT, any other value DIM.
void CZylhawkAnnunciatorTestSwitch::fetchValue() {
    CGauge::fetchValue();
    const char* groups[3] = {"test", "abrt", "adim"};
    EventMessage* lines[3] = {&testMessage, &brightMessage, &dimMessage};
    for (int i = 0; i < 3; ++i) {
        initLampMessage(*lines[i], this, 2, groups[i]);
        lines[i]->send(kMessageGetData, lines[i]->group, 0);
    }
    // TEST is held by the hand on the switch: the level read back must not end it before the
    // release does.
    if (message.responder && position != kTest) position = message.realValue() == 1.0 ? kBright : kDim;
}

void CZylhawkAnnunciatorTestSwitch::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!switchFramesName.isEmpty()) findArtFile(switchFramesName.text(), list);
}

// The lower half shows the down cursor. Returns 0 when that half has no cursor.
int CZylhawkAnnunciatorTestSwitch::setCursor(std::int32_t, std::int32_t py) {
    CMouseCursor* shown = py > y + height / 2 ? downCursor : upCursor;
    if (!shown) return 0;
    if (situation) situation->setWindowCursor(shown, this);
    return 1;
}

void CZylhawkAnnunciatorTestSwitch::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // The switch frames are a set of their own, apart from the base gauge's picture, and need the
    // level passed on.
    switchFrames.setBrightness(level);
}

void CZylhawkAnnunciatorTestSwitch::drawNeedles() {
    // The position is the frame number: 0 TEST, 1 BRIGHT, 2 DIM.
    drawSetFrame(switchFrames, position, std::int64_t{x} + drawOffsetX, std::int64_t{y} + drawOffsetY);
}

// Sends 1 on the line of the current position and 0 on the other two, in the order test, bright,
// dim. At BRIGHT that gives test 0, abrt 1, level 1.0, adim 0. Lines without a responder are
// skipped.
void CZylhawkAnnunciatorTestSwitch::applyPosition() {
    struct SLine {
        EventMessage* message;
        int lit;
        const char* group;
    };
    const SLine lines[3] = {{&testMessage, kTest, "test"}, {&brightMessage, kBright, "abrt"}, {&dimMessage, kDim, "adim"}};
    for (const SLine& line : lines) {
        if (line.message->responder) {
            line.message->setIntValue(position == line.lit ? 1 : 0);
            line.message->sendDirect(kMessageSetData, makeTag(line.group), 0);
            // Reads the line back straight after the set, so the message holds what the subsystem
            // answers.
            line.message->sendDirect(kMessageGetData, makeTag(line.group), 0);
        }
        // TEST sends no level, so the dimming stays as it was while the test is held.
        if (line.lit != kTest && position == line.lit && message.responder) {
            // fetchValue() compares with exactly 1.0, so BRIGHT has to send that very value; 0.7
            // reads back as DIM.
            message.setRealValue(line.lit == kBright ? 1.0 : 0.7);
            message.dispatch(kMessageSetData);
        }
    }
}

// A press in the upper half moves one place towards TEST, one in the lower half towards DIM. With
// y = 0 and height 10, py 4 goes up and py 5 goes down. The sound plays only if the position
// changed.
int CZylhawkAnnunciatorTestSwitch::mouseDown(std::int32_t, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (py < y + height / 2) {
        if (position > kTest) {
            --position;
            playGaugeSound(upSound, vehicle);
        }
    } else if (position < kDim) {
        ++position;
        playGaugeSound(downSound, vehicle);
    }
    // Runs even when the switch was already at its end, so the click sends the state again.
    applyPosition();
    // Captures the mouse, so that the release comes here and can end a held TEST.
    if (target) *target = this;
    return 1;
}

// The spring: a release at TEST goes to BRIGHT with the down sound and clears the test line. At
// the other positions a release changes nothing.
int CZylhawkAnnunciatorTestSwitch::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if (position != kTest) return 0;
    position = kBright;
    playGaugeSound(downSound, vehicle);
    applyPosition();
    return 0;
}

// ---- CAnnunciatorLightGauge ----

void CAnnunciatorLightGauge::readFinished() {
    CGauge::readFinished();
    if (!lampFramesName.isEmpty()) lampFrames.load(lampFramesName.text(), 0, 1);
}

int CAnnunciatorLightGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(lampFramesName);
            return kHandled;
        case makeTag("ofxy"):
            readPanelInt(stream, lampX);
            readPanelInt(stream, lampY);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CAnnunciatorLightGauge::fetchValue() {
    CGauge::fetchValue();
    // Null when nothing answered or the responder is no CDependent; the lamp then never shows lit.
    // Taken anew at each update, to follow a changed responder.
    activeSource = dynamic_cast<CDependent*>(message.responder);
}

void CAnnunciatorLightGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!lampFramesName.isEmpty()) findArtFile(lampFramesName.text(), list);
}

// A set of two or more frames holds the dark lamp in frame 0 and the lit one in frame 1. A single
// frame is the lit picture, so nothing is drawn while the lamp is out. Without a responder not
// even the dark frame appears.
void CAnnunciatorLightGauge::drawNeedles() {
    if (!message.responder || lampFrames.count <= 0) return;
    message.dispatch(kMessageGetData);
    const std::int64_t lx = std::int64_t{x} + drawOffsetX + lampX, ly = std::int64_t{y} + drawOffsetY + lampY;
    // The value alone is not enough: the subsystem must be active too.
    if (message.intValue() != 0 && activeSource && activeSource->isActive()) {
        lampFrames.setBrightness(getBrightness());
        drawSetFrame(lampFrames, lampFrames.count == 1 ? 0 : 1, lx, ly);
        return;
    }
    // Unlit, the lamp takes the panel's brightness instead of the gauge's own.
    lampFrames.setBrightness(getPanelBrightness());
    if (lampFrames.count >= 2) drawSetFrame(lampFrames, 0, lx, ly);
}
