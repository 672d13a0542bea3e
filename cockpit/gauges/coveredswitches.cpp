/*
 * Runs panel switches that sit under a cover, and a lit button built on them. The subsystem holds
 * the real state: its reply is looked up in stateValues to get an index, and that index picks the
 * frame, the help text and the next value to send. Clicks move the index or work the cover, which
 * is kept only in the gauge. The button reuses the lookup, sending and frame choice, but has its
 * own click rules and a second message for its light.
 */
#include "cockpit/gauges/coveredswitches.h"

#include <algorithm>

#include "cockpit/gauges/switches.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CCoveredSwitchGauge::classRecord("CCoveredSwitchGauge", makeTag("cswi"),
                                                  &newObject<CCoveredSwitchGauge>, &CBitmapGauge::classRecord, 0);
const SClassInfo CCoveredLightButtonGauge::classRecord("CCoveredLightButtonGauge", makeTag("cbtn"),
                                                       &newObject<CCoveredLightButtonGauge>,
                                                       &CCoveredSwitchGauge::classRecord, 0);

namespace {

int readCoveredCount(CStream& stream) {
    std::int32_t count = 0;
    stream.readInt(count);
    // A count from the stream is held to the limit, so the loops that use it cannot index past
    // kMaxStates entries.
    return std::clamp(count, 0, CCoveredSwitchGauge::kMaxStates);
}

CMouseCursor* coveredCursor(const StringSB& name) {
    return !name.isEmpty() && cursorManager ? cursorManager->findCursor(name.text()) : nullptr;
}

void loadCoveredArt(CPackedBitmapSet& art, const StringSB& name) {
    if (!name.isEmpty()) art.load(name.text(), 0, 1);
}

}  // namespace

// ---- CCoveredSwitchGauge ----

int CCoveredSwitchGauge::handleTag(const char* tagText, CStream& stream) {
    // Unlike the base, this gauge keeps 'bmap' for its own set of switch frames; only 'imag' and
    // 'over' go on to CBitmapGauge.
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(switchArtName);
            return kHandled;
        case makeTag("imag"):
        case makeTag("over"):
            return CBitmapGauge::handleTag(tagText, stream);
        case makeTag("sfxd"):
            stream.readString(downSound);
            return kHandled;
        case makeTag("sfxu"):
            stream.readString(upSound);
            return kHandled;
        case makeTag("csru"):
            stream.readString(upCursorName);
            return kHandled;
        case makeTag("csrd"):
            stream.readString(downCursorName);
            return kHandled;
        case makeTag("cndx"):
            stream.readInt(coverPosition);
            return kHandled;
        case makeTag("stat"):
            stateCount = readCoveredCount(stream);
            for (int i = 0; i < stateCount; ++i) stream.readInt(stateValues[i]);
            return kHandled;
        case makeTag("sstr"): {
            const int count = readCoveredCount(stream);
            for (int i = 0; i < count; ++i) {
                StringSB line;
                stream.readString(line);
                stateNames[i] = translateText(line.text());
            }
            return kHandled;
        }
        case makeTag("ordr"):
            stream.readInt(order);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CCoveredSwitchGauge::readFinished() {
    CBitmapGauge::readFinished();
    loadCoveredArt(switchArt, switchArtName);
    upCursor = coveredCursor(upCursorName);
    downCursor = coveredCursor(downCursorName);
}

// Finds the first state whose value equals the last reply. With values 0, 5, 10 a reply of 5 gives
// 1, while an unlisted 7 gives 0, the same as the first state.
int CCoveredSwitchGauge::currentState() const {
    const std::int32_t reply = message.intValue();
    for (int i = 0; i < stateCount; ++i)
        if (stateValues[i] == reply) return i;
    return 0;
}

void CCoveredSwitchGauge::askState() {
    // Cleared first, so that a request nobody answers does not leave an earlier reply to be read
    // as the state.
    message.setIntValue(0);
    message.send(kMessageGetData, makeTag(connection), 0);
}

// Takes a state index and sends the value listed for it. The clamp guards the array only; whether
// anyone is connected is for the caller to check.
void CCoveredSwitchGauge::sendState(int c) {
    message.setIntValue(stateValues[std::clamp(c, 0, kMaxStates - 1)]);
    message.dispatch(kMessageSetData);
}

void CCoveredSwitchGauge::fetchValue() {
    askState();
    // A switch found away from its covered position cannot be under a closed cover, so the cover
    // is opened. This never closes one.
    if (message.responder && currentState() != coverPosition) coverClosed = 0;
}

void CCoveredSwitchGauge::drawSwitchFrame(const CPackedBitmapSet& art) {
    // Frame 0 is the closed cover, so the states start at frame 1: state 2 uses frame 3.
    const int frame = coverClosed ? 0 : currentState() + 1;
    drawGaugeFrame(art, frame, x + drawOffsetX, y + drawOffsetY, width, height);
}

void CCoveredSwitchGauge::drawNeedles() {
    if (switchArt.count <= 0) return;
    // The state is not asked for while the cover is closed, as the frame then does not depend on
    // it.
    if (message.responder && !coverClosed) message.dispatch(kMessageGetData);
    if (!message.responder) {
        drawGaugeFrame(switchArt, 0, x + drawOffsetX, y + drawOffsetY, width, height);
        return;
    }
    drawSwitchFrame(switchArt);
}

int CCoveredSwitchGauge::mouseDown(std::int32_t, std::int32_t py, std::int32_t, CEventHandler**) {
    // Where a cover cursor is loaded, a click on the closed cover only opens it and sends nothing,
    // even with no subsystem connected.
    if (cursor && coverClosed) {
        coverClosed = 0;
        return 0;
    }
    if (!message.responder) return 0;
    int c = currentState();
    const bool lower = inLowerHalf(py);
    // An order of 1 makes the lower half step down; any other value makes the upper half do so.
    const bool down = order == 1 ? lower : !lower;
    if (coverClosed) {
        coverClosed = 0;
    } else if (down) {
        // The cover closes only on a click past the end of the range, and only if that end is
        // coverPosition. With coverPosition 0, a down click in state 1 sends state 0, and the next
        // one closes the cover.
        if (c > 0)
            --c;
        else if (c == coverPosition)
            coverClosed = 1;
    } else {
        if (c < stateCount - 1)
            ++c;
        else if (c == coverPosition)
            coverClosed = 1;
    }
    sendState(c);
    return 0;
}

void CCoveredSwitchGauge::showHelp(int, int) {
    const int c = currentState();
    // With no states listed, currentState still returns 0, so the test is needed to give an empty
    // line.
    drawHelpBox(helpText.text(), c < stateCount ? stateNames[c].text() : "", nullptr, nullptr, -1);
}

void CCoveredSwitchGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!switchArtName.isEmpty()) findArtFile(switchArtName.text(), list);
    if (!downSound.isEmpty()) findSoundFile(downSound.text(), list);
    if (!upSound.isEmpty()) findSoundFile(upSound.text(), list);
}

// Returns 1 when there is a cursor to show and 0 when there is none, whether or not a situation
// exists to display it.
int CCoveredSwitchGauge::showCursor(CMouseCursor* chosen) {
    if (!chosen) return 0;
    if (situation) situation->setWindowCursor(chosen, this);
    return 1;
}

int CCoveredSwitchGauge::setCursor(std::int32_t, std::int32_t py) {
    if (coverClosed && cursor) return showCursor(cursor);
    return showCursor(inLowerHalf(py) ? downCursor : upCursor);
}

void CCoveredSwitchGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    switchArt.setBrightness(level);
}

// ---- CCoveredLightButtonGauge ----

int CCoveredLightButtonGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("lbmp"):
            stream.readString(litArtName);
            return kHandled;
        case makeTag("lmsg"):
            readMessage(&stream, &lightMessage);
            return kHandled;
        case makeTag("mmnt"):
            // The tag carries no value; its presence alone makes the button momentary.
            buttonFlags |= kMomentary;
            return kHandled;
        default:
            return CCoveredSwitchGauge::handleTag(tagText, stream);
    }
}

void CCoveredLightButtonGauge::readFinished() {
    CCoveredSwitchGauge::readFinished();
    loadCoveredArt(litArt, litArtName);
}

void CCoveredLightButtonGauge::fetchValue() {
    CCoveredSwitchGauge::fetchValue();
    if (lightMessage.specified) lightMessage.sendAction(kMessageGetData);
}

void CCoveredLightButtonGauge::drawNeedles() {
    bool lit = false;
    if (lightMessage.responder) {
        lightMessage.dispatch(kMessageGetData);
        lit = lightMessage.intValue() != 0;
    }
    // Asked at each drawing even under a closed cover, unlike in the plain switch.
    if (message.responder) message.dispatch(kMessageGetData);
    // Lighting swaps the whole frame set but not the frame number, so both sets need the same
    // order of frames. Without lit art the unlit set is used.
    const CPackedBitmapSet& art = lit && litArt.count > 0 ? litArt : switchArt;
    if (art.count <= 0) return;
    drawSwitchFrame(art);
}

int CCoveredLightButtonGauge::mouseDown(std::int32_t, std::int32_t py, std::int32_t, CEventHandler** target) {
    // A closed cover takes the click just to open. Once open, the lower half closes it again and
    // the upper half works the button.
    if (coverClosed) {
        coverClosed = 0;
    } else if (inLowerHalf(py)) {
        coverClosed = 1;
    } else if (message.responder) {
        // Steps down from any state above 0 and up from state 0, so two states toggle, while a
        // button in state 2 goes to 1, then 0, then back to 1.
        const int c = currentState();
        if (c > 0)
            sendState(c - 1);
        else if (c < stateCount - 1)
            sendState(c + 1);
    }
    if ((buttonFlags & kMomentary) == 0) return 0;
    // Only a momentary button names itself as the target, since it alone has work to do in
    // mouseUp.
    if (target) *target = this;
    return 1;
}

// Undoes a momentary press by stepping down one state: a press that went from 0 to 1 goes back to
// 0. State 0 is left as it is.
int CCoveredLightButtonGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if ((buttonFlags & kMomentary) == 0 || !message.responder) return 0;
    const int c = currentState();
    if (c > 0) sendState(c - 1);
    return 0;
}

void CCoveredLightButtonGauge::findArtFiles(StringList& list) {
    CCoveredSwitchGauge::findArtFiles(list);
    if (!litArtName.isEmpty()) findArtFile(litArtName.text(), list);
}

int CCoveredLightButtonGauge::setCursor(std::int32_t, std::int32_t py) {
    if (coverClosed) return showCursor(upCursor);
    // Follows the halves used by mouseDown: the lower one, which closes the cover, shows
    // downCursor, and the upper one, which presses the button, shows the plain cursor.
    return showCursor(inLowerHalf(py) ? downCursor : cursor);
}

void CCoveredLightButtonGauge::setBrightness(float level) {
    CCoveredSwitchGauge::setBrightness(level);
    litArt.setBrightness(getBrightness());
}
