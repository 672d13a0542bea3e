/*
 * Turns mouse presses into messages for subsystems and picks a picture frame from the values that
 * come back. Tags from the panel text are stored first; readFinished then loads the frame set and
 * places the rocker's halves, so it has to run after them. fetchValue sends the first request for
 * each described message, and presses and draws later rely on the responder found that way. The
 * light switch keeps no position of its own, while the rocker draws from the values held in its
 * two messages.
 */
#include "cockpit/gauges/switchsets.h"

#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/setframe.h"
#include "cockpit/gauges/switches.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CLightSwitchSetGauge::classRecord("CLightSwitchSetGauge", makeTag("lssg"),
                                                   &newObject<CLightSwitchSetGauge>, &CGauge::classRecord, 0);
const SClassInfo CRockerSwitchGauge::classRecord("CRockerSwitchGauge", makeTag("rock"), &newObject<CRockerSwitchGauge>,
                                                 &CGauge::classRecord, 0);

namespace {

// An empty name loads nothing and leaves the set as it was, which is why the rocker's
// setBrightness tests the count first.
void loadSwitchSet(CPackedBitmapSet& set, const StringSB& name) {
    if (!name.isEmpty()) set.load(name.text(), 1, 1);
}

// A described message asked for its value; the answer binds it to its subsystem.
void askDescribed(EventMessage& m) {
    // The test is on specified and not on responder, because no subsystem may have answered yet
    // when this runs.
    if (m.specified) m.sendAction(kMessageGetData);
}

void askBound(EventMessage& m) {
    if (m.responder) m.dispatch(kMessageGetData);
}

void sendInt(EventMessage& m, std::int32_t v) {
    // The value is stored before the responder is tested, so an unbound rocker still changes its
    // picture: pressing half one leaves 1 in message1, and drawNeedles then picks frame 0.
    m.setIntValue(v);
    if (m.responder) m.dispatch(kMessageSetData);
}

void findSound(const StringSB& name, StringList& list) {
    if (!name.isEmpty()) findSoundFile(name.text(), list);
}

}  // namespace

// ---- the light switch ----

int CLightSwitchSetGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(setName);
            stream.readInt(setX);
            stream.readInt(setY);
            return kHandled;
        case makeTag("lmsg"):
            readMessage(&stream, &lightMessage);
            return kHandled;
        case makeTag("sfx_"):
            stream.readString(soundName);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CLightSwitchSetGauge::readFinished() {
    CGauge::readFinished();
    loadSwitchSet(switchSet, setName);
}

void CLightSwitchSetGauge::fetchValue() {
    CGauge::fetchValue();
    askDescribed(lightMessage);
}

void CLightSwitchSetGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!setName.isEmpty()) findArtFile(setName.text(), list);
    findSound(soundName, list);
}

void CLightSwitchSetGauge::drawNeedles() {
    std::int64_t position = 0;
    // The position is asked for again at each draw, so the picture also follows changes made by
    // something other than this switch. Without a responder it stays 0.
    if (lightMessage.responder) {
        lightMessage.dispatch(kMessageGetData);
        position = lightMessage.intValue();
    }
    // The sums are made in 64 bits because the coordinates come from panel text and a signed
    // 32-bit sum could overflow.
    drawNearestSetFrame(switchSet, position, std::int64_t{x} + drawOffsetX + setX,
                        std::int64_t{y} + drawOffsetY + setY);
}

// Not captured: every press is exactly one step, however long it is held.
int CLightSwitchSetGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler**) {
    if (!message.responder) return 0;
    // The data tag makes the set message a request for one step. It stays in the message after the
    // press.
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("incr")));
    message.dispatch(kMessageSetData);
    playGaugeSound(soundName, vehicle);
    return 0;
}

// ---- the rocker ----

int CRockerSwitchGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(setName);
            return kHandled;
        case makeTag("msg1"):
            readMessage(&stream, &message1);
            return kHandled;
        case makeTag("msg2"):
            readMessage(&stream, &message2);
            return kHandled;
        case makeTag("one_"):
            halfOne.readFrom(stream, 1);
            return kHandled;
        case makeTag("two_"):
            halfTwo.readFrom(stream, 1);
            return kHandled;
        case makeTag("sfx1"):
            stream.readString(sound1);
            return kHandled;
        case makeTag("sfx2"):
            stream.readString(sound2);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CRockerSwitchGauge::readFinished() {
    CGauge::readFinished();
    // The halves are described relative to the gauge, whose x and y are certain only once all tags
    // are read. With the gauge at (10, 10), a half starting at row 10 begins at row 20.
    halfOne.setOffset(x, y);
    halfTwo.setOffset(x, y);
    loadSwitchSet(rockerSet, setName);
}

void CRockerSwitchGauge::fetchValue() {
    CGauge::fetchValue();
    askDescribed(message1);
    askDescribed(message2);
}

void CRockerSwitchGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!setName.isEmpty()) findArtFile(setName.text(), list);
    findSound(sound1, list);
    findSound(sound2, list);
    halfOne.findArtFiles(list);
    halfTwo.findArtFiles(list);
}

int CRockerSwitchGauge::setCursor(std::int32_t px, std::int32_t py) {
    for (CClickArea* half : {&halfOne, &halfTwo})
        if (half->cursor && half->contains(px, py)) return half->setCursor(this);
    return CGauge::setCursor(px, py);
}

void CRockerSwitchGauge::setBrightness(float level) {
    brightness = level;
    if (rockerSet.count > 0) rockerSet.setBrightness(level);
}

void CRockerSwitchGauge::drawNeedles() {
    // An unbound message is not asked and keeps what sendInt last stored in it.
    askBound(message1);
    askBound(message2);
    // Half one wins when both report on.
    const int frame = message1.intValue() != 0 ? kHalfOne : message2.intValue() != 0 ? kHalfTwo : kRest;
    drawNearestSetFrame(rockerSet, frame, std::int64_t{x} + drawOffsetX, std::int64_t{y} + drawOffsetY);
}

int CRockerSwitchGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    EventMessage* pressed = nullptr;
    if (halfOne.contains(px, py)) {
        playGaugeSound(sound1, vehicle);
        pressed = &message1;
    } else if (halfTwo.contains(px, py)) {
        playGaugeSound(sound2, vehicle);
        pressed = &message2;
    } else {
        return 0;
    }
    sendInt(*pressed, 1);
    // The rocker claims the press, unlike the light switch, because the half must be switched off
    // again by mouseUp. The caller may pass null for target.
    if (target) *target = this;
    return 1;
}

int CRockerSwitchGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // The release does not know which half was pressed, so both get 0. The subsystem of the other
    // half therefore receives a 0 without a 1 before it.
    sendInt(message1, 0);
    sendInt(message2, 0);
    return 0;
}
