/*
 * Shows and sets pairs of tank switches. The two valves share one class, steered by a table of
 * tags and a middle value, while the slider is a gauge of its own. A click writes the new values
 * into the two messages and sends them at once; each draw then asks the responders again, so the
 * picture follows what they answer and not the click. The valves also remember the position last
 * drawn, which lets a jump between the sides pass through the middle picture.
 */
#include "cockpit/gauges/fuelselectors.h"

#include "cockpit/gauges/switches.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "support/tag.h"
#include "support/translate.h"

// The parent record named here matches the C++ base class: the picture gauge for both valves, the
// plain gauge for the slider.
const SClassInfo CZylhawkFuelSelector::classRecord("CZylhawkFuelSelector", makeTag("shfs"),
                                                   &newObject<CZylhawkFuelSelector>, &CBitmapGauge::classRecord, 0);
const SClassInfo CJoFuelSelector::classRecord("CJoFuelSelector", makeTag("njfs"), &newObject<CJoFuelSelector>,
                                              &CBitmapGauge::classRecord, 0);
const SClassInfo CRoverazFuelSelectSlider::classRecord("CRoverazFuelSelectSlider", makeTag("mfss"),
                                                       &newObject<CRoverazFuelSelectSlider>, &CGauge::classRecord, 0);

namespace {

// The last value does two jobs. It is what the middle position gives both tanks, and where it is
// nonzero the messages get a tank group and keep their starting value when their block is read.
constexpr CZylhawkFuelSelector::SValve kZylhawkValve = {
    {"left", "both", "righ"}, {"left", "both", "righ"}, {"Lmsg", "Rmsg"}, 1};
constexpr CZylhawkFuelSelector::SValve kJoValve = {
    {"otbd", "off ", "inbd"}, {"obca", "ofca", "ibca"}, {"obms", "ibms"}, 0};

// The order clicks test the areas in: first side, second side, middle.
constexpr int kClickOrder[3] = {0, 2, 1};

// A tank's message: an integer through the gauge, its engine and tank words set.
void initTankMessage(EventMessage& message, CEventHandler* gauge, std::int32_t value, std::int32_t tank,
                     const char* group) {
    // The gauge itself is the receiver, so an instance's messages are tied to that instance.
    message.receiver = gauge;
    message.dataType = msgtype::intType;
    message.setIntValue(value);
    message.setAddressPart(kAddressHardware, 7);
    message.setAddressPart(kAddressEngine, 1);
    message.setAddressPart(kAddressTank, tank);
    // With a null group the message keeps the group it already had.
    if (group) message.group = makeTag(group);
}

// Removes the address set at construction before a panel block is read, so that a block naming
// only some parts does not mix with the built-in ones.
void clearTankAddress(EventMessage& message) {
    message.setAddressPart(kAddressHardware, 0);
    message.setAddressPart(kAddressEngine, 0);
    message.setAddressPart(kAddressTank, 0);
}

void setTank(EventMessage& message, std::int32_t on) {
    message.setIntValue(on);
    message.sendDirect(kMessageSetData, message.group, message.system);
}

void askTank(EventMessage& message) {
    // Without a responder the value stays as last set, and the caller draws from that.
    if (message.responder) message.sendDirect(kMessageGetData, message.group, message.system);
}

void drawFrameAtGauge(const CGauge& gauge, const CPackedBitmapSet& frames, std::int32_t index) {
    // An index of -1 is the normal way to ask for no picture. The same test covers an index past
    // the last frame and a set without frames.
    if (index < 0 || index >= frames.count || !frames.frames) return;
    const CPackedBitmap& frame = frames.frames[index];
    // The last two arguments are the frame's last column and row, hence one less than its size.
    drawGaugeFrame(frames, index, gauge.x + gauge.drawOffsetX, gauge.y + gauge.drawOffsetY, frame.width - 1,
                   frame.height - 1);
}

}  // namespace

// ---- CZylhawkFuelSelector ----

CZylhawkFuelSelector::CZylhawkFuelSelector() : CZylhawkFuelSelector(kZylhawkValve) {}

// Both tank values start at 1, the first addressed to tank 1 and the second to tank 2.
CZylhawkFuelSelector::CZylhawkFuelSelector(const SValve& valve) : valve_(valve) {
    for (int i = 0; i < 3; ++i) areas[i] = CClickArea(valve.areaNames[i]);
    // Only the trainer's valve addresses its tanks by group.
    const char* group = valve.middle ? "ftnk" : nullptr;
    initTankMessage(firstTankMessage, this, 1, 1, group);
    initTankMessage(secondTankMessage, this, 1, 2, group);
}

void CZylhawkFuelSelector::readFinished() {
    CBitmapGauge::readFinished();
    // Gives the areas the gauge's position, which is known only once the panel block has been
    // read.
    for (CClickArea& area : areas) area.setOffset(x, y);
    if (!selectorFramesName.isEmpty()) selectorFrames.load(selectorFramesName.text(), 0, 1);
}

int CZylhawkFuelSelector::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // The gauge's own tags are tested before the base class sees any, so they win over a base tag
    // of the same name.
    if (tag == makeTag("swit")) {
        stream.readString(selectorFramesName);
        return kHandled;
    }
    // The tags come from the valve's table, so this one reader serves both valves.
    for (int i = 0; i < 3; ++i)
        if (tag == makeTag(valve_.areaTags[i])) {
            areas[i].readFrom(stream, 1);
            return kHandled;
        }
    EventMessage* messages[2] = {&firstTankMessage, &secondTankMessage};
    for (int i = 0; i < 2; ++i)
        if (tag == makeTag(valve_.messageTags[i])) {
            // The Jo valve's block starts from an empty value too.
            if (!valve_.middle) messages[i]->setIntValue(0);
            // Must come before readMessage, or it would wipe the address just read from the panel.
            clearTankAddress(*messages[i]);
            readMessage(&stream, messages[i]);
            return kHandled;
        }
    return CBitmapGauge::handleTag(tagText, stream);
}

void CZylhawkFuelSelector::showHelp(int hx, int hy) {
    for (const CClickArea& area : areas) {
        StringSB text;
        if (area.contains(hx, hy) && area.showHelp(text)) {
            drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
            return;
        }
    }
    CGauge::showHelp(hx, hy);
}

void CZylhawkFuelSelector::fetchValue() {
    firstTankMessage.send(kMessageGetData, firstTankMessage.group, firstTankMessage.system);
    secondTankMessage.send(kMessageGetData, secondTankMessage.group, secondTankMessage.system);
}

void CZylhawkFuelSelector::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!selectorFramesName.isEmpty()) findArtFile(selectorFramesName.text(), list);
}

int CZylhawkFuelSelector::setCursor(std::int32_t px, std::int32_t py) {
    for (const CClickArea& area : areas)
        if (area.contains(px, py)) return area.setCursor(this);
    return CGauge::setCursor(px, py);
}

void CZylhawkFuelSelector::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    selectorFrames.setBrightness(level);
    for (CClickArea& area : areas) area.setBrightness(level);
}

int CZylhawkFuelSelector::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler**) {
    // Every area under the point acts, in the testing order: overlapping areas leave the last's.
    for (const int i : kClickOrder) {
        if (!areas[i].contains(px, py)) continue;
        // The first side gives 1 and 0, the second side 0 and 1, and the middle its own value to
        // both: 1 and 1 for BOTH, 0 and 0 for OFF. The middle is tested last, so where it overlaps
        // a side its values stand.
        const std::int32_t first = i == 0 ? 1 : i == 2 ? 0 : valve_.middle;
        const std::int32_t second = i == 2 ? 1 : i == 0 ? 0 : valve_.middle;
        setTank(firstTankMessage, first);
        setTank(secondTankMessage, second);
    }
    return 0;
}

// Coming from the right with only the left tank on, lastPosition is 2: this call returns frame 1
// and stores 0, and the next returns frame 0. The stored position is the target, not the frame
// shown, which is what keeps the middle picture to a single draw.
std::int32_t CZylhawkFuelSelector::nextFrame(std::int32_t left, std::int32_t right) {
    if (left && right) {
        lastPosition = 1;
        return 1;
    }
    if (left) {
        const std::int32_t frame = lastPosition == 2 ? 1 : 0;
        lastPosition = 0;
        return frame;
    }
    if (right) {
        const std::int32_t frame = lastPosition == 0 ? 1 : 2;
        lastPosition = 2;
        return frame;
    }
    // With both tanks shut there is no picture, and lastPosition is kept, so a later change still
    // starts from the side last shown.
    return -1;
}

void CZylhawkFuelSelector::drawNeedles() {
    askTank(firstTankMessage);
    askTank(secondTankMessage);
    // nextFrame moves lastPosition, so it may run only once per draw; a second call would skip
    // past the middle picture.
    drawFrameAtGauge(*this, selectorFrames, nextFrame(firstTankMessage.intValue(), secondTankMessage.intValue()));
}

// ---- CJoFuelSelector ----

CJoFuelSelector::CJoFuelSelector() : CZylhawkFuelSelector(kJoValve) { lastPosition = 0; }

// The outboard tank is tested first and wins if both are on. Both off is a real position here,
// frame 1, where the base class draws nothing. As lastPosition starts at 0, a first draw with only
// the inboard tank on shows frame 1, and the next one frame 2.
std::int32_t CJoFuelSelector::nextFrame(std::int32_t outboard, std::int32_t inboard) {
    if (outboard) {
        const std::int32_t frame = lastPosition == 2 ? 1 : 0;
        lastPosition = 0;
        return frame;
    }
    if (!inboard) {
        lastPosition = 1;
        return 1;
    }
    const std::int32_t frame = lastPosition == 0 ? 1 : 2;
    lastPosition = 2;
    return frame;
}

// ---- CRoverazFuelSelectSlider ----

CRoverazFuelSelectSlider::CRoverazFuelSelectSlider() {
    // Both values start at 0, so the slider stands at off until a tank answers otherwise.
    initTankMessage(leftMessage, this, 0, 1, "ftnk");
    initTankMessage(rightMessage, this, 0, 2, "ftnk");
}

void CRoverazFuelSelectSlider::readFinished() {
    CGauge::readFinished();
    if (!sliderName.isEmpty()) slider.load(sliderName.text(), 0, 1);
}

int CRoverazFuelSelectSlider::handleTag(const char* tagText, CStream& stream) {
    // The two message tags only pick the target and share the reading below; the other cases
    // return at once.
    EventMessage* into = nullptr;
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(sliderName);
            return kHandled;
        case makeTag("left"):
            into = &leftMessage;
            break;
        case makeTag("rght"):
            into = &rightMessage;
            break;
        default:
            return CGauge::handleTag(tagText, stream);
    }
    // Value and address start empty, but the group given at construction stays in place until the
    // block is read.
    into->setIntValue(0);
    clearTankAddress(*into);
    readMessage(&stream, into);
    return kHandled;
}

// The word comes from the message values, not from position, and the left tank is tested first.
void CRoverazFuelSelectSlider::showHelp(int, int) {
    const char* word = leftMessage.intValue() != 0 ? "Left" : rightMessage.intValue() != 0 ? "Right" : "Off";
    drawHelpBox(helpText.text(), translateText(word), nullptr, nullptr, -1);
}

void CRoverazFuelSelectSlider::fetchValue() {
    leftMessage.sendAction(kMessageGetData);
    // This only moves the slider to a side; the return to off happens in drawNeedles, which starts
    // from 0.
    if (leftMessage.intValue() != 0) position = 1;
    rightMessage.sendAction(kMessageGetData);
    if (rightMessage.intValue() != 0) position = 2;
}

void CRoverazFuelSelectSlider::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!sliderName.isEmpty()) findArtFile(sliderName.text(), list);
}

void CRoverazFuelSelectSlider::setBrightness(float level) {
    CGauge::setBrightness(level);
    slider.setBrightness(level);
}

void CRoverazFuelSelectSlider::drawNeedles() {
    // Rebuilt on each draw, so a position set by a click lasts only if the tank's responder
    // confirms it. With no responders the slider is drawn at off. The right tank is asked last, so
    // its answer decides if both are on.
    position = 0;
    if (leftMessage.responder) {
        leftMessage.dispatch(kMessageGetData);
        if (leftMessage.intValue() != 0) position = 1;
    }
    if (rightMessage.responder) {
        rightMessage.dispatch(kMessageGetData);
        if (rightMessage.intValue() != 0) position = 2;
    }
    drawFrameAtGauge(*this, slider, position);
}

int CRoverazFuelSelectSlider::mouseDown(std::int32_t px, std::int32_t, std::int32_t, CEventHandler** target) {
    // For a width of 100 a third is 33: an offset up to 33 is off, 34 to 66 is left and 67 or more
    // is right. A point left of the gauge gives a negative offset and also counts as off. The
    // 64-bit type keeps the subtraction and the doubling from overflowing.
    const std::int64_t third = width / 3;
    const std::int64_t d = std::int64_t{px} - x;
    position = d > 2 * third ? 2 : d > third ? 1 : 0;
    // Both values are set before either is sent, and at most one of them is 1.
    leftMessage.setIntValue(position == 1 ? 1 : 0);
    rightMessage.setIntValue(position == 2 ? 1 : 0);
    if (leftMessage.responder) leftMessage.dispatch(kMessageSetData);
    if (rightMessage.responder) rightMessage.dispatch(kMessageSetData);
    // Unlike the valves, the slider claims the mouse: it returns 1 and names itself as the target
    // when the caller passes a place for it.
    if (target) *target = this;
    return 1;
}
