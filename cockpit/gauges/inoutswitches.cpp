/*
 * Runs a control with two states, 1 for in and 0 for out, that shares one value with a subsystem
 * through its message. Tags fill the fields first, and readFinished then loads the frames they
 * name. Clicks go through toggle, which writes the value, while answers go through followValue,
 * which changes the state and plays a sound only on a real transition. The simple switch polls
 * before it draws. The lit one draws the state as it stands and picks its frame with a second
 * message for the lamp.
 */
#include "cockpit/gauges/inoutswitches.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "cockpit/gauges/switches.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CSimpleInOutStateSwitch::classRecord("CSimpleInOutStateSwitch", makeTag("sios"),
                                                      &newObject<CSimpleInOutStateSwitch>, &CBitmapGauge::classRecord,
                                                      0);
const SClassInfo CLitInOutStateSwitch::classRecord("CLitInOutStateSwitch", makeTag("lios"),
                                                   &newObject<CLitInOutStateSwitch>,
                                                   &CSimpleInOutStateSwitch::classRecord, 0);

namespace {

// A state's value line: 'ABCD' (a quote, then the four characters of a tag, spaces for those
// missing) or a decimal integer, cut to the 32-bit range.
std::int32_t readInOutValue(CStream& stream) {
    StringSB line;
    stream.readString(line);
    const char* text = line.text();
    // The loop stops at the end of the line, so 'ON gives "ON  " and a lone quote gives four
    // spaces. Characters after the fourth, such as a closing quote, are ignored.
    if (text[0] == '\'') {
        char four[4] = {' ', ' ', ' ', ' '};
        for (int i = 0; i < 4 && text[1 + i]; ++i) four[i] = text[1 + i];
        return static_cast<std::int32_t>(makeTag(four[0], four[1], four[2], four[3]));
    }
    const long long v = std::strtoll(text, nullptr, 10);
    return static_cast<std::int32_t>(
        std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The whole frame at (sx, sy); a frame the set does not hold draws nothing.
void drawInOutFrame(const CPackedBitmapSet& frames, int frame, int sx, int sy) {
    // Callers pass -1 for a state that has no picture, so the range test must come before the
    // array is indexed.
    if (frame < 0 || frame >= frames.count || !frames.frames) return;
    drawGaugeFrame(frames, frame, sx, sy, frames.frames[frame].width, frames.frames[frame].height);
}

}  // namespace

// ---- CSimpleInOutStateSwitch ----

int CSimpleInOutStateSwitch::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("inv_"):
        case makeTag("onv_"):
        case makeTag("onvl"):
            inValue = readInOutValue(stream);
            return kHandled;
        case makeTag("off_"):
        case makeTag("ofvl"):
        case makeTag("out_"):
            outValue = readInOutValue(stream);
            return kHandled;
        case makeTag("onht"):
            stream.readString(inHelp);
            return kHandled;
        case makeTag("ofht"):
            stream.readString(outHelp);
            return kHandled;
        case makeTag("infx"):
        case makeTag("onsf"):
            stream.readString(inSound);
            return kHandled;
        case makeTag("ofsf"):
        case makeTag("oufx"):
            stream.readString(outSound);
            return kHandled;
        case makeTag("mmnt"):
            switchFlags |= kMomentary;
            return kHandled;
        case makeTag("sbmp"):
            stream.readString(stateFramesName);
            return kHandled;
        case makeTag("stat"):
            // The number is stored unchecked, so a state other than 0 and 1 is possible. showHelp
            // and the drawing code each have a branch for it.
            stream.readInt(state);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CSimpleInOutStateSwitch::readFinished() {
    if (!stateFramesName.isEmpty()) stateFrames.load(stateFramesName.text(), 1, 1);
    // A connection still at NONE takes the group of the message. This happens before the base
    // class finishes, and the result is the tag that polling, toggling and releasing send.
    if (makeTag(connection) == makeTag("NONE") && message.specified) tagToString(message.group, connection);
    CBitmapGauge::readFinished();
}

void CSimpleInOutStateSwitch::showHelp(int helpX, int helpY) {
    if (state == 1)
        drawHelpBox(helpText.text(), inHelp.text(), nullptr, nullptr, -1);
    else if (state == 0)
        drawHelpBox(helpText.text(), outHelp.text(), nullptr, nullptr, -1);
    else
        CGauge::showHelp(helpX, helpY);
}

void CSimpleInOutStateSwitch::fetchValue() {
    CGauge::fetchValue();
    // The state is set directly and not through followValue, so fetching plays no transition
    // sound.
    if (message.responder) state = message.intValue() == inValue ? 1 : 0;
}

// A real answer counts by its whole part.
void CSimpleInOutStateSwitch::followValue(const EventMessage& answer) {
    // Only inValue is compared: with 5 for in and 3 for out, an answer of 4 also means out. The
    // early returns matter because this runs on each poll, and without them the sound would be
    // requested every time.
    if (answer.intValue() == inValue) {
        if (state == 1) return;
        state = 1;
        playGaugeSound(inSound, vehicle);
    } else {
        if (state == 0) return;
        state = 0;
        playGaugeSound(outSound, vehicle);
    }
}

// Without a responder there is nothing to follow: the state stays as the clicks left it.
int CSimpleInOutStateSwitch::pollValue(int) {
    if (!message.responder) return 0;
    message.sendDirect(kMessageGetData, makeTag(connection), 0);
    followValue(message);
    return message.result;
}

void CSimpleInOutStateSwitch::toggle() {
    // Taken before the state changes, because the value written, the new state and the sound all
    // depend on it. Any state other than 1 goes in.
    const bool goingOut = state == 1;
    if (message.responder) {
        message.setIntValue(goingOut ? outValue : inValue);
        message.sendDirect(kMessageSetData, makeTag(connection), 0);
    }
    state = goingOut ? 0 : 1;
    playGaugeSound(goingOut ? outSound : inSound, vehicle);
}

int CSimpleInOutStateSwitch::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler** target) {
    toggle();
    if (target) *target = this;
    return 1;
}

int CSimpleInOutStateSwitch::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if (!message.responder) return 0;
    // A momentary switch writes its other value before the subsystem is read back. With 5 and 3,
    // the press sends 5 and the release 3; an answer of 3 then finds the state already 0 and adds
    // no second sound.
    if (switchFlags & kMomentary) toggle();
    message.sendDirect(kMessageGetData, makeTag(connection), 0);
    followValue(message);
    return 0;
}

void CSimpleInOutStateSwitch::drawNeedles() {
    pollValue(0);
    if (hasLight()) stateFrames.setBrightness(getBrightness());
    const int frame = state == 0 ? 0 : state == 1 ? 1 : -1;
    drawInOutFrame(stateFrames, frame, x + drawOffsetX, y + drawOffsetY);
}

void CSimpleInOutStateSwitch::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!cursorName.isEmpty()) findArtFile(cursorName.text(), list);
    if (!stateFramesName.isEmpty()) findArtFile(stateFramesName.text(), list);
    if (!inSound.isEmpty()) findSoundFile(inSound.text(), list);
    if (!outSound.isEmpty()) findSoundFile(outSound.text(), list);
}

void CSimpleInOutStateSwitch::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    if (stateFrames.count > 0) stateFrames.setBrightness(level);
}

// ---- CLitInOutStateSwitch ----

CLitInOutStateSwitch::CLitInOutStateSwitch() { powerMessage.receiver = this; }

int CLitInOutStateSwitch::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("powr")) {
        readMessage(&stream, &powerMessage);
        return kHandled;
    }
    return CSimpleInOutStateSwitch::handleTag(tagText, stream);
}

void CLitInOutStateSwitch::fetchValue() {
    CSimpleInOutStateSwitch::fetchValue();
    // Sent only if the description gave a power message; otherwise the lamp stays dark.
    if (powerMessage.specified) powerMessage.sendAction(kMessageGetData);
}

int CLitInOutStateSwitch::frameOf(std::int32_t shownState, bool lit, int count) {
    // Four frames run out dark, out lit, in dark, in lit. Three frames have no lit picture for
    // out: 0 is out, 1 in dark, 2 in lit. With any other count the lamp is ignored and the state
    // itself is the frame.
    if (shownState == 0) return lit && count == 4 ? 1 : 0;
    if (shownState != 1) return -1;
    if (count == 4) return 2 + (lit ? 1 : 0);
    if (count == 3) return 1 + (lit ? 1 : 0);
    return 1;
}

void CLitInOutStateSwitch::drawNeedles() {
    if (stateFrames.count <= 0 || !stateFrames.frames) return;
    bool lit = false;
    // The lamp is asked again at each draw, and any whole value other than 0 lights it.
    if (powerMessage.responder) {
        powerMessage.dispatch(kMessageGetData);
        lit = powerMessage.intValue() != 0;
    }
    const int frame = frameOf(state, lit, stateFrames.count);
    drawInOutFrame(stateFrames, frame, x + drawOffsetX, y + drawOffsetY);
}
