/*
 * Runs two kinds of push button that share their tag reading, frame choice and help text but
 * differ in sound and light. A click fetches the subsystem's value, sends the changed one directly
 * to the connection's group, and leaves a spring-loaded button to send its released value on
 * mouseUp. Each drawing polls the subsystem first, so the picture also follows changes made
 * elsewhere. The field position links the steps: polling and fetching set it, and drawing and help
 * read it. Without a responder, clicks do nothing.
 */
#include "cockpit/gauges/pushbuttons.h"

#include "cockpit/gauges/switches.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/subsystems/dependent.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CPushButtonGauge::classRecord("CPushButtonGauge", makeTag("push"), &newObject<CPushButtonGauge>,
                                               &CGauge::classRecord, 0);
const SClassInfo CLightButtonGauge::classRecord("CLightButtonGauge", makeTag("lbut"), &newObject<CLightButtonGauge>,
                                                &CGauge::classRecord, 0);

namespace {

// The frame shown for a subsystem value: the state value found at the value's index. The two
// states cover the values 0 and 1; any other value shows the released frame.
std::int32_t buttonFrameOfValue(const std::int32_t (&states)[2], std::int32_t v) {
    // The test keeps the index inside the two states. With states {1, 0} the value 0 shows frame 1
    // and the value 1 shows frame 0; with the default {0, 1} the frame equals the value.
    return v == 0 || v == 1 ? states[v] : 0;
}

// The tags both buttons read alike; kNotHandled for any other.
int buttonReadSharedTag(const char* tagText, CStream& stream, StringSB& bitmapName, std::int32_t (&states)[2],
                        StringSB (&texts)[2], std::uint32_t& flags) {
    // Both handleTag methods ask here first, then try their own tags, then pass the rest to
    // CGauge.
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(bitmapName);
            return CStreamableObject::kHandled;
        case makeTag("stat"):
        case makeTag("arry"):
            stream.readInt(states[0]);
            stream.readInt(states[1]);
            return CStreamableObject::kHandled;
        // Takes two lines, the released text first. They are translated on reading, so the help
        // later uses them as they are.
        case makeTag("sstr"):
            for (StringSB& text : texts) {
                StringSB line;
                stream.readString(line);
                text = translateText(line.text());
            }
            return CStreamableObject::kHandled;
        case makeTag("mmnt"):
            // This bit must stay equal to kSpringLoaded in both classes, which test it on press
            // and release.
            flags |= 1u;
            return CStreamableObject::kHandled;
        default:
            return CStreamableObject::kNotHandled;
    }
}

// The help box of the position's text, else the gauge's own help.
void buttonShowHelp(CGauge& gauge, const StringSB (&texts)[2], std::int32_t position, int x, int y) {
    // The position is checked before it serves as an index, as the states read from the file can
    // give other numbers.
    if ((position == 0 || position == 1) && !texts[position].isEmpty())
        gauge.drawHelpBox(gauge.helpText.text(), texts[position].text(), nullptr, nullptr, -1);
    else
        gauge.CGauge::showHelp(x, y);
}

}  // namespace

// ---- CPushButtonGauge ----

int CPushButtonGauge::handleTag(const char* tagText, CStream& stream) {
    if (buttonReadSharedTag(tagText, stream, bitmapName, stateValues, stateTexts, buttonFlags) == kHandled)
        return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("sfxi"):
        case makeTag("sfxd"):
            stream.readString(pressSound);
            return kHandled;
        case makeTag("sfxo"):
        case makeTag("sfxu"):
            stream.readString(releaseSound);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CPushButtonGauge::readFinished() {
    CGauge::readFinished();
    if (!bitmapName.isEmpty()) frames.load(bitmapName.text(), 0, 1);
}

// The value is fetched afresh, so the click flips what the subsystem holds now and not what was
// last drawn. Any value other than the pressed one becomes the pressed one: with states {0, 1} a
// value of 7 turns into 1.
int CPushButtonGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler** target) {
    if (!message.responder) return 0;
    const std::uint32_t group = makeTag(connection);
    message.sendDirect(kMessageGetData, group, 0);
    message.setIntValue(message.intValue() == stateValues[1] ? stateValues[0] : stateValues[1]);
    message.sendDirect(kMessageSetData, group, 0);
    // A latched button has no use for the release, so it returns 0 and leaves the target alone; a
    // spring-loaded one names itself.
    if ((buttonFlags & kSpringLoaded) == 0) return 0;
    if (target) *target = this;
    return 1;
}

int CPushButtonGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if ((buttonFlags & kSpringLoaded) == 0 || !message.responder) return 0;
    const std::uint32_t group = makeTag(connection);
    message.sendDirect(kMessageGetData, group, 0);
    // Nothing is sent when the released value is already there, so a second release causes no
    // second message.
    if (message.intValue() != stateValues[0]) {
        message.setIntValue(stateValues[0]);
        message.sendDirect(kMessageSetData, group, 0);
    }
    return 0;
}

void CPushButtonGauge::fetchValue() {
    CGauge::fetchValue();
    // Sets the frame at once, so that help asked for before the first drawing already fits the
    // value.
    if (message.responder) position = buttonFrameOfValue(stateValues, message.intValue());
}

// The sound of the state held starts again whenever it has ended, for as long as the state lasts.
int CPushButtonGauge::pollValue(int) {
    if (!message.responder) return 0;
    message.dispatch(kMessageGetData);
    const std::int32_t v = message.intValue();
    // The sounds compare the value with the states, while the frame below uses it as an index. The
    // second test can fail only when both states are the same number; then neither sound is
    // played.
    if (v != stateValues[0])
        playGaugeSound(pressSound, vehicle);
    else if (v != stateValues[1])
        playGaugeSound(releaseSound, vehicle);
    position = buttonFrameOfValue(stateValues, v);
    return message.result;
}

void CPushButtonGauge::drawNeedles() {
    pollValue(0);
    if (frames.count <= 0) return;
    // Chosen anew for each drawing: only a frame above 0 on a gauge with a light takes the gauge's
    // brightness.
    frames.setBrightness(position > 0 && hasLight() ? getBrightness() : getPanelBrightness());
    drawGaugeFrame(frames, position, x + drawOffsetX, y + drawOffsetY, width, height);
}

void CPushButtonGauge::showHelp(int helpX, int helpY) { buttonShowHelp(*this, stateTexts, position, helpX, helpY); }

void CPushButtonGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
}

void CPushButtonGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    // Lasts until the next drawing, which sets the level by the position.
    frames.setBrightness(getBrightness());
}

// ---- CLightButtonGauge ----

CLightButtonGauge::CLightButtonGauge() { lampMessage.receiver = this; }

int CLightButtonGauge::handleTag(const char* tagText, CStream& stream) {
    if (buttonReadSharedTag(tagText, stream, bitmapName, stateValues, stateTexts, buttonFlags) == kHandled)
        return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("sfx_"):
            stream.readString(sound);
            return kHandled;
        case makeTag("lmsg"):
            readMessage(&stream, &lampMessage);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CLightButtonGauge::readFinished() {
    CGauge::readFinished();
    if (!bitmapName.isEmpty()) frames.load(bitmapName.text(), 0, 1);
}

int CLightButtonGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler** target) {
    if (!message.responder) return 0;
    const std::uint32_t group = makeTag(connection);
    message.sendDirect(kMessageGetData, group, 0);
    // Chooses by the frame and not by the fetched value, which also works for swapped states: with
    // {1, 0} the value 0 shows frame 1, the click sends 1, and the value 1 then shows frame 0.
    message.setIntValue(position == 1 ? stateValues[0] : stateValues[1]);
    message.sendDirect(kMessageSetData, group, 0);
    // Reads the value back, as the subsystem may keep another one than was sent. The position then
    // matches its answer before the next poll compares the two.
    message.sendDirect(kMessageGetData, group, 0);
    position = buttonFrameOfValue(stateValues, message.intValue());
    if ((buttonFlags & kSpringLoaded) == 0) return 0;
    if (target) *target = this;
    return 1;
}

int CLightButtonGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if ((buttonFlags & kSpringLoaded) == 0 || !message.responder) return 0;
    const std::uint32_t group = makeTag(connection);
    message.sendDirect(kMessageGetData, group, 0);
    if (message.intValue() != stateValues[0]) {
        message.setIntValue(stateValues[0]);
        message.sendDirect(kMessageSetData, group, 0);
        message.sendDirect(kMessageGetData, group, 0);
        position = buttonFrameOfValue(stateValues, message.intValue());
    }
    return 0;
}

void CLightButtonGauge::fetchValue() {
    CGauge::fetchValue();
    if (message.responder) {
        position = buttonFrameOfValue(stateValues, message.intValue());
        // Stays null when the responder is no CDependent; drawing then treats the button as
        // unpowered.
        buttonSubsystem = dynamic_cast<CDependent*>(message.responder);
    }
    // Looks for the lamp's responder, to which each drawing later dispatches.
    if (lampMessage.specified) lampMessage.sendAction(kMessageGetData);
}

int CLightButtonGauge::pollValue(int) {
    if (!message.responder) return 0;
    message.dispatch(kMessageGetData);
    const std::int32_t shown = buttonFrameOfValue(stateValues, message.intValue());
    // Compared before position is overwritten, so the sound marks a change of frame and is not
    // repeated while the frame stays the same.
    if (shown != position) playGaugeSound(sound, vehicle);
    position = shown;
    return message.result;
}

void CLightButtonGauge::drawNeedles() {
    pollValue(0);
    // Must follow the poll: the lamp's answer replaces the frame the button's own value gave.
    // Power is still judged by the button's subsystem.
    if (lampMessage.responder) {
        lampMessage.dispatch(kMessageGetData);
        position = buttonFrameOfValue(stateValues, lampMessage.intValue());
    }
    const int sx = x + drawOffsetX, sy = y + drawOffsetY;
    // A button wired to nothing counts as powered.
    const bool powered = buttonSubsystem && (buttonSubsystem->wires().empty() || buttonSubsystem->gateOfSources() != 0);
    // Unpowered, a set of two or more shows frame 0 at panel brightness. A single frame is the lit
    // picture, so nothing is drawn.
    if (!powered) {
        frames.setBrightness(getPanelBrightness());
        if (frames.count >= 2) drawGaugeFrame(frames, 0, sx, sy, width, height);
        return;
    }
    frames.setBrightness(getBrightness());
    // With three frames, position 0 draws frame 1 and position 1 draws frame 2. With two, frame 0
    // serves as both unlit and released, so the position is the frame. With one, the picture
    // appears for a position other than 0.
    if (frames.count > 2) {
        // Frame 0 is the unlit one; a position the set does not hold draws nothing.
        if (position >= 0 && position < frames.count - 1) drawGaugeFrame(frames, position + 1, sx, sy, width, height);
    } else if (frames.count == 2)
        drawGaugeFrame(frames, position, sx, sy, width, height);
    else if (frames.count == 1 && position != 0)
        drawGaugeFrame(frames, 0, sx, sy, width, height);
}

void CLightButtonGauge::showHelp(int helpX, int helpY) { buttonShowHelp(*this, stateTexts, position, helpX, helpY); }

void CLightButtonGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
}

void CLightButtonGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    frames.setBrightness(getBrightness());
}
