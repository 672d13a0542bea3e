/*
 * Runs two locator switches that ask for the switch position and the warning light through one
 * shared message, told apart by the data tag written into its address. Whatever was asked or sent
 * last stays in the message, so the order of requests matters. The two-state switch leaves the
 * message addressed to the light, which its picture follows. The three-position switch leaves the
 * position in it after a draw, poll or press, because its mouse handlers read that value without
 * asking again.
 */
#include "cockpit/gauges/eltswitches.h"

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CTwoStateELTSwitch::classRecord("CTwoStateELTSwitch", makeTag("elt_"), &newObject<CTwoStateELTSwitch>,
                                                 &CSimpleSwitchGauge::classRecord, 0);
const SClassInfo CZylhawkELTSwitch::classRecord("CZylhawkELTSwitch", makeTag("selt"), &newObject<CZylhawkELTSwitch>,
                                                &CBitmapGauge::classRecord, 0);

namespace {

constexpr std::uint32_t kSwitchTag = makeTag("_sw_");
constexpr std::uint32_t kLightTag = makeTag("_lt_");

void addressElt(EventMessage& message, std::uint32_t dataTag) {
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(dataTag));
}

// Sets the value and dispatches 'setd' on the switch position.
void sendEltPosition(EventMessage& message, std::int32_t position) {
    // The address is set for each send, because the message may still carry the light's tag from
    // an earlier request.
    addressElt(message, kSwitchTag);
    message.setIntValue(position);
    message.dispatch(kMessageSetData);
}

CMouseCursor* eltCursor(const StringSB& name) {
    // An empty name or an absent cursor manager gives null, which setCursor answers with 0.
    return !name.isEmpty() && cursorManager ? cursorManager->findCursor(name.text()) : nullptr;
}

}  // namespace

// ---- CTwoStateELTSwitch ----

CTwoStateELTSwitch::CTwoStateELTSwitch() {
    // Two states for the light, not for the three switch positions: value 0 is dark and 1 is lit.
    stateCount = 2;
    stateValues[0] = 0;
    stateValues[1] = 1;
}

void CTwoStateELTSwitch::fetchValue() {
    // The address must be set before the base class sends the request, or it would ask under
    // whichever tag was used last.
    addressElt(message, kLightTag);
    CGauge::fetchValue();
    if (message.responder) position = positionOfValue(message.intValue());
}

int CTwoStateELTSwitch::pollValue(int ignored) {
    addressElt(message, kLightTag);
    return CSimpleSwitchGauge::pollValue(ignored);
}

int CTwoStateELTSwitch::mouseDown(std::int32_t, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (message.responder) {
        // The message normally holds the light, so the real switch position is asked for before
        // deciding what to send.
        addressElt(message, kSwitchTag);
        message.dispatch(kMessageGetData);
        const std::int32_t switchPosition = message.intValue();
        if (py > y + height / 2) {
            if (switchPosition != 1) {
                // Auto is reached through reset: from 2 or 0 the lower half sends 0 and then 1. At
                // 1 it sends nothing, so a repeated click causes no second reset.
                sendEltPosition(message, 0);
                sendEltPosition(message, 1);
            }
        } else if (switchPosition != 2) {
            sendEltPosition(message, 2);
        }
        // The picture follows the light, asked with the same message.
        addressElt(message, kLightTag);
    }
    if (target) *target = this;
    return 1;
}

// ---- CZylhawkELTSwitch ----

int CZylhawkELTSwitch::handleTag(const char* tagText, CStream& stream) {
    // Three art tags go to CBitmapGauge, and tags unknown here go straight to CGauge. Another tag
    // meant for CBitmapGauge has to be added to the first group to reach it.
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
        case makeTag("imag"):
        case makeTag("over"):
            return CBitmapGauge::handleTag(tagText, stream);
        case makeTag("ulit"):
            stream.readString(unlitArtName);
            return kHandled;
        case makeTag("lit "):
            stream.readString(litArtName);
            return kHandled;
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
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CZylhawkELTSwitch::readFinished() {
    CBitmapGauge::readFinished();
    // The names come from handleTag, so loading waits until reading is finished; a set without a
    // name is not loaded.
    if (!unlitArtName.isEmpty()) unlitArt.load(unlitArtName.text(), 0, 1);
    if (!litArtName.isEmpty()) litArt.load(litArtName.text(), 0, 1);
    upCursor = eltCursor(upCursorName);
    downCursor = eltCursor(downCursorName);
}

void CZylhawkELTSwitch::fetchValue() {
    message.setIntValue(0);
    message.send(kMessageGetData, makeTag(connection), 0);
    // Remembering the first answer keeps the next poll silent if the switch hasn't moved. With no
    // responder the old value stays, at first 1.
    if (message.responder) rememberedPosition = message.intValue();
}

int CZylhawkELTSwitch::pollValue(int) {
    if (!message.responder) return 0;
    addressElt(message, kSwitchTag);
    message.dispatch(kMessageGetData);
    const std::int32_t p = message.intValue();
    // A higher position plays the up sound, a lower one the down sound, an equal one nothing.
    // Storing p afterwards makes one move sound once, however often it is polled.
    if (p > rememberedPosition) playGaugeSound(upSound, vehicle);
    if (p < rememberedPosition) playGaugeSound(downSound, vehicle);
    rememberedPosition = p;
    return message.result;
}

// A position outside the art's frames shows the unlit reset frame.
void CZylhawkELTSwitch::drawNeedles() {
    const CPackedBitmapSet* art = &unlitArt;
    int frame = 0;
    if (message.responder) {
        // The light is asked first and the position last. In the other order the message would end
        // up holding the light, and the next press would step from that value instead of the
        // position.
        addressElt(message, kLightTag);
        message.dispatch(kMessageGetData);
        const bool lit = message.intValue() != 0;
        pollValue(0);
        art = lit ? &litArt : &unlitArt;
        frame = rememberedPosition;
        // The check uses the count of the set chosen by the light, so lit art with fewer frames
        // also falls back to the unlit set.
        if (frame < 0 || frame >= art->count) {
            art = &unlitArt;
            frame = 0;
        }
    }
    drawGaugeFrame(*art, frame, x + drawOffsetX, y + drawOffsetY, width, height);
}

int CZylhawkELTSwitch::mouseDown(std::int32_t, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (message.responder) {
        // The position left by the last draw, poll or press is moved one step: down in the lower
        // half, stopping at 0, up in the upper half, stopping at 2. With y 10 and height 4, row 12
        // is still upper and row 13 lower.
        const std::int32_t p = message.intValue();
        std::int32_t to = p;
        if (py > y + height / 2) {
            if (p != 0) to = p - 1;
        } else if (p != 2) {
            to = p + 1;
        }
        // Sent even when the position is unchanged, and it leaves the new value in the message for
        // mouseUp.
        sendEltPosition(message, to);
    }
    if (target) *target = this;
    return 1;
}

int CZylhawkELTSwitch::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // A value of 0 means the switch is held at reset, so 1 is sent; 1 and 2 stay where they are.
    if (message.responder && message.intValue() == 0) sendEltPosition(message, 1);
    return 0;
}

void CZylhawkELTSwitch::showHelp(int helpX, int helpY) {
    if (!message.responder) {
        CGauge::showHelp(helpX, helpY);
        return;
    }
    static const char* const kPositions[] = {"Reset", "Auto", "On"};
    // The remembered position is used, so help sends no request; a value outside 0 to 2 gives an
    // empty line.
    const int p = rememberedPosition;
    drawHelpBox(helpText.text(), p >= 0 && p <= 2 ? translateText(kPositions[p]) : "", nullptr, nullptr, -1);
}

void CZylhawkELTSwitch::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!unlitArtName.isEmpty()) findArtFile(unlitArtName.text(), list);
    if (!litArtName.isEmpty()) findArtFile(litArtName.text(), list);
    if (!downSound.isEmpty()) findSoundFile(downSound.text(), list);
    if (!upSound.isEmpty()) findSoundFile(upSound.text(), list);
}

int CZylhawkELTSwitch::setCursor(std::int32_t, std::int32_t py) {
    // Split at the same row as mouseDown, so the cursor matches the direction a press would take.
    CMouseCursor* chosen = py > y + height / 2 ? downCursor : upCursor;
    if (!chosen) return 0;
    if (situation) situation->setWindowCursor(chosen, this);
    return 1;
}

void CZylhawkELTSwitch::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // Both sets are dimmed together, since the light can switch between them at the next draw.
    unlitArt.setBrightness(level);
    litArt.setBrightness(level);
}
