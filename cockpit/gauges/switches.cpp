/*
 * Turns clicks on four kinds of switch into messages to a subsystem and shows the position its
 * answers give. The integer and float switches share the templates in the unnamed namespace; the
 * turn and dual switches keep their own logic. Panel tags fill the names and states, readFinished
 * turns names into art and cursors, and fetchValue takes the first answer. From then on drawing
 * also polls, so a switch moved elsewhere follows at the next frame, with its sound. After a
 * switch sends a value itself, kSentItself holds back one such poll.
 */
#include "cockpit/gauges/switches.h"

#include <algorithm>
#include <type_traits>

#include "cockpit/framework/cockpit.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CSimpleSwitchGauge::classRecord("CSimpleSwitchGauge", makeTag("swit"),
                                                 &newObject<CSimpleSwitchGauge>, &CGauge::classRecord, 0);
const SClassInfo CSimpleFloatSwitchGauge::classRecord("CSimpleFloatSwitchGauge", makeTag("fswi"),
                                                      &newObject<CSimpleFloatSwitchGauge>, &CGauge::classRecord, 0);
const SClassInfo CTurnSwitchGauge::classRecord("CTurnSwitchGauge", makeTag("tswi"), &newObject<CTurnSwitchGauge>,
                                               &CGauge::classRecord, 0);
const SClassInfo CDualSwitchGauge::classRecord("CDualSwitchGauge", makeTag("dswi"), &newObject<CDualSwitchGauge>,
                                               &CGauge::classRecord, 0);

// Silent for an empty name, without a flight sound engine, or while the same file is still
// playing. The last keeps repeated clicks or polls from piling up copies of one sound.
void playGaugeSound(const StringSB& soundName, CVehicle* vehicle) {
    constexpr int cockpitCategory = 3;
    if (soundName.isEmpty()) return;
    if (gSoundEngine && gSoundEngine->isSoundFilePlaying(soundName.text())) return;
    if (gFlightSoundEngine) gFlightSoundEngine->playObjectSound(soundName.text(), vehicle, cockpitCategory, 0);
}

// Nothing is drawn for an index outside the set, so callers may pass a position straight from the
// panel. The region starts at the picture's corner and ends at the given right and bottom, for
// which the switches pass their own size.
void drawGaugeFrame(const CPackedBitmapSet& frames, int index, int x, int y, int right, int bottom) {
    if (index < 0 || index >= frames.count || !frames.frames) return;
    frames.frames[index].drawRegion(x, y, 0, 0, right, bottom);
}

namespace {

// A click's half: orientation 1 splits upper and lower, 2 left and right; any other
// orientation is all upper half. The half size divides as integers.
bool switchClickInLowerHalf(const CGauge& gauge, int orientation, std::int32_t px, std::int32_t py) {
    // The middle pixel belongs to the upper half: with y 10 and height 25 the half is 12, so py 22
    // is upper and 23 is lower.
    if (orientation == 1) return py > gauge.y + gauge.height / 2;
    if (orientation == 2) return px > gauge.x + gauge.width / 2;
    return false;
}

// The cursor's half: every orientation but 1 is taken as left and right.
int switchShowHalfCursor(CGauge& gauge, int orientation, std::int32_t px, std::int32_t py, CMouseCursor* up,
                         CMouseCursor* down) {
    const bool lower = orientation == 1 ? py > gauge.y + gauge.height / 2 : px > gauge.x + gauge.width / 2;
    CMouseCursor* cursor = lower ? down : up;
    // Zero reports that this half has no cursor of its own.
    if (!cursor) return 0;
    if (situation) situation->setWindowCursor(cursor, &gauge);
    return 1;
}

CMouseCursor* switchFindCursor(const StringSB& name) {
    // An empty name or a missing cursor manager gives null, which the half cursor above takes as
    // no cursor.
    return !name.isEmpty() && cursorManager ? cursorManager->findCursor(name.text()) : nullptr;
}

// A count line cut to 0..limit.
int switchReadCount(CStream& stream, int limit) {
    std::int32_t count = 0;
    stream.readInt(count);
    // Keeps the reading loops inside the arrays of their callers: with a limit of 10, a count of
    // 20 reads ten entries and -3 reads none.
    return std::clamp(count, 0, limit);
}

// 'sstr': a count, then that many translated help lines.
void switchReadTexts(CStream& stream, StringSB* texts, int limit) {
    const int count = switchReadCount(stream, limit);
    for (int i = 0; i < count; ++i) {
        StringSB line;
        stream.readString(line);
        texts[i] = translateText(line.text());
    }
}

void switchLoadFrames(CPackedBitmapSet& frames, const StringSB& name) {
    if (!name.isEmpty()) frames.load(name.text(), 0, 1);
}

// The help box of a position's text under the gauge's help; false when it has none.
bool switchShowPositionHelp(CGauge& gauge, const StringSB* texts, int count, int index) {
    // The index is checked before the text is touched, since a position may lie outside the
    // states. False lets the caller show the plain help instead.
    if (index < 0 || index >= count || texts[index].isEmpty()) return false;
    gauge.drawHelpBox(gauge.helpText.text(), texts[index].text(), nullptr, nullptr, -1);
    return true;
}

// Two overloads, so that the state reader below picks the integer or float form from the array's
// type.
void switchReadValue(CStream& stream, std::int32_t& value) { stream.readInt(value); }
void switchReadValue(CStream& stream, float& value) { stream.readFloat(value); }

// 'stat': a count, then that many state values; the count kept.
template <class Value>
std::int32_t switchReadStates(CStream& stream, Value* values, int limit) {
    const int count = switchReadCount(stream, limit);
    for (int i = 0; i < count; ++i) switchReadValue(stream, values[i]);
    return count;
}

// The integer and the float switch name their fields alike; what they do alike is here.
// A switch's state value as its message answers it: an integer, or a double for float states.
template <class Switch>
auto switchAnswer(const EventMessage& message) {
    // Indexing the array yields a reference type, so that is stripped before the comparison with
    // float. Just the branch for the switch's own state type is compiled, which lets the return
    // type differ between the two switches.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(Switch::stateValues[0])>, float>)
        return message.realValue();
    else
        return message.intValue();
}

// The tags both read; kNotHandled for any other.
template <class Switch>
int switchReadSharedTag(Switch& gauge, const char* className, const char* tagText, CStream& stream) {
    // Paired tags are two names for one field, as csru and csrl are for the upper cursor, whatever
    // the orientation.
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(gauge.bitmapName);
            return CStreamableObject::kHandled;
        case makeTag("csru"):
        case makeTag("csrl"):
            stream.readString(gauge.upCursorName);
            return CStreamableObject::kHandled;
        case makeTag("csrd"):
        case makeTag("csrr"):
            stream.readString(gauge.downCursorName);
            return CStreamableObject::kHandled;
        case makeTag("sfxu"):
        case makeTag("sfxl"):
            stream.readString(gauge.risingSound);
            return CStreamableObject::kHandled;
        case makeTag("sfxd"):
        case makeTag("sfxr"):
            stream.readString(gauge.fallingSound);
            return CStreamableObject::kHandled;
        case makeTag("stat"):
            // The count kept is the one cut to the limit, so every position below stateCount has a
            // place in the array.
            gauge.stateCount = switchReadStates(stream, gauge.stateValues, Switch::kMaxStates);
            return CStreamableObject::kHandled;
        case makeTag("sstr"):
            // Texts are bounded by the array and not by stateCount, so this tag may come before or
            // after the states. Help checks stateCount when it shows one.
            switchReadTexts(stream, gauge.stateTexts, Switch::kMaxStates);
            return CStreamableObject::kHandled;
        case makeTag("orie"):
            stream.readInt(gauge.orientation);
            return CStreamableObject::kHandled;
        case makeTag("ordr"):
            stream.readInt(gauge.order);
            return CStreamableObject::kHandled;
        case makeTag("mmnt"):
            // The tag stands alone: nothing is read after it.
            gauge.switchFlags |= Switch::kSpringFromLast;
            return CStreamableObject::kHandled;
        case makeTag("arry"):
        case makeTag("nums"):
            GTFO("%s: the panel tag <%s> is obsolete", className, tagText);
            return CStreamableObject::kHandled;
        default:
            return CStreamableObject::kNotHandled;
    }
}

template <class Switch>
void switchFinishReading(Switch& gauge) {
    // Run once all tags are read, since the picture and cursor names may come in any order.
    switchLoadFrames(gauge.frames, gauge.bitmapName);
    gauge.upCursor = switchFindCursor(gauge.upCursorName);
    gauge.downCursor = switchFindCursor(gauge.downCursorName);
}

// The position one step towards the clicked half (the order sets which way); the position
// shown when that step leaves the states.
template <class Switch>
int switchClickTarget(const Switch& gauge, bool lowerHalf) {
    // With order 1 the upper half steps up and the lower half down; any other order reverses that.
    // With three states, order 1 and position 2, an upper click gives 3, which is outside, so 2 is
    // returned. Without states the position is returned as it is.
    const int to = (gauge.order == 1) != lowerHalf ? gauge.position + 1 : gauge.position - 1;
    return to < 0 || to > gauge.stateCount - 1 ? gauge.position : to;
}

// Sends the target's state when the subsystem's value differs: 'getd' then 'setd', both
// straight to the responder with the gauge's group. False when nothing was sent.
template <class Switch>
bool switchSendState(Switch& gauge, int target) {
    EventMessage& message = gauge.message;
    const std::uint32_t group = makeTag(gauge.connection);
    // The subsystem may have changed since the last poll, so its value is fetched anew before the
    // comparison. Callers have checked that the message has a responder.
    message.sendDirect(kMessageGetData, group, 0);
    // A target without a state is refused here, before the array is indexed by it.
    if (!gauge.hasState(target) || gauge.stateValues[target] == switchAnswer<Switch>(message)) return false;
    // The same type test that chose how to read the answer chooses how to write it, so a float
    // state travels as a double.
    if constexpr (std::is_same_v<decltype(switchAnswer<Switch>(message)), double>)
        message.setRealValue(gauge.stateValues[target]);
    else
        message.setIntValue(gauge.stateValues[target]);
    message.sendDirect(kMessageSetData, group, 0);
    return true;
}

// Takes the position from a subsystem's value and plays the sound of the change. A given message
// is read as it stands, which lets a click use the value it has just sent; null polls the gauge's
// own message. The result is that of the poll, or 0 when there was none.
template <class Switch>
int switchFollow(Switch& gauge, EventMessage* given) {
    EventMessage* from = given;
    int result = 0;
    if (!from) {
        from = &gauge.message;
        if (gauge.message.responder) {
            gauge.message.dispatch(kMessageGetData);
            result = gauge.message.result;
        }
    }
    const auto v = switchAnswer<Switch>(*from);
    // A position out of range has no state to compare with.
    if (gauge.hasState(gauge.position)) {
        // The sound follows the values and not the positions: with states 0, 10, 5, going from
        // position 1 to 2 drops from 10 to 5 and plays the falling sound. The comparison needs the
        // old position, so it stands before the update.
        if (v > gauge.stateValues[gauge.position]) playGaugeSound(gauge.risingSound, gauge.vehicle);
        if (v < gauge.stateValues[gauge.position]) playGaugeSound(gauge.fallingSound, gauge.vehicle);
    }
    gauge.position = gauge.positionOfValue(v);
    return result;
}

// The frame of the position shown, after a poll unless the switch sent a value itself since.
template <class Switch>
void switchDrawShown(Switch& gauge) {
    // A switch without frames leaves here, before the poll and before the flag is cleared.
    if (gauge.frames.count <= 0) return;
    // The virtual call goes to the switch's own followSubsystem, where null asks for a poll.
    if ((gauge.switchFlags & Switch::kSentItself) == 0) gauge.followSubsystem(nullptr);
    drawGaugeFrame(gauge.frames, gauge.position, gauge.x + gauge.drawOffsetX, gauge.y + gauge.drawOffsetY, gauge.width,
                   gauge.height);
    // Cleared at each drawing, so one frame shows the switch as the click left it and the next
    // polls again.
    gauge.switchFlags &= ~Switch::kSentItself;
}

template <class Switch>
void switchListFiles(Switch& gauge, StringList& list) {
    // The base is named outright. A plain virtual call would come back to the switch's own
    // findArtFiles, which calls this function, and never end.
    gauge.CGauge::findArtFiles(list);
    if (!gauge.bitmapName.isEmpty()) findArtFile(gauge.bitmapName.text(), list);
    if (!gauge.risingSound.isEmpty()) findSoundFile(gauge.risingSound.text(), list);
    if (!gauge.fallingSound.isEmpty()) findSoundFile(gauge.fallingSound.text(), list);
}

}  // namespace

// ---- CSimpleSwitchGauge ----

CSimpleSwitchGauge::CSimpleSwitchGauge() = default;

int CSimpleSwitchGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("indx"):
            // The starting position is taken unchecked, which is why the state and frame lookups
            // test their index. A subsystem's first answer replaces it when that value is among
            // the states.
            stream.readInt(position);
            return kHandled;
        case makeTag("mntO"):
            // The counterpart of the shared mmnt tag: this one springs from the first position,
            // that one from the last.
            switchFlags |= kSpringFromFirst;
            return kHandled;
        default:
            // The shared tags are tried before the base's, so a tag known to both is read as the
            // switch's.
            if (switchReadSharedTag(*this, "CSimpleSwitchGauge", tagText, stream) == kHandled) return kHandled;
            return CGauge::handleTag(tagText, stream);
    }
}

void CSimpleSwitchGauge::readFinished() {
    CGauge::readFinished();
    switchFinishReading(*this);
}

int CSimpleSwitchGauge::positionOfValue(std::int32_t v) const {
    // The first match wins: with states 0, 1, 1 the value 1 is position 1. A value that is no
    // state keeps the position shown.
    for (int i = 0; i < stateCount; ++i)
        if (stateValues[i] == v) return i;
    return position;
}

int CSimpleSwitchGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    const bool lower = switchClickInLowerHalf(*this, orientation, px, py);
    const int to = switchClickTarget(*this, lower);
    // With a subsystem the position is not set here: the state is sent, and followSubsystem reads
    // it back from the message and plays the sound. The flag then spares the next drawing its
    // poll. Without one the click moves the position itself, with the sound of the half clicked.
    if (message.responder) {
        if (switchSendState(*this, to)) {
            followSubsystem(&message);
            switchFlags |= kSentItself;
        }
    } else if (to != position) {
        position = to;
        playGaugeSound(lower ? fallingSound : risingSound, vehicle);
    }

    // Just a spring switch names itself as target, since mouseUp has nothing to do for the others.
    if ((switchFlags & (kSpringFromLast | kSpringFromFirst)) == 0) return 0;
    if (target) *target = this;
    return 1;
}

int CSimpleSwitchGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // The working copy carries the position through both spring tests. With a subsystem the member
    // is left alone, and a later poll moves it and plays the sound.
    int p = position;
    if ((switchFlags & kSpringFromLast) && p == stateCount - 1) {
        // With order 1 and three states, a switch released at position 2 sends the state of
        // position 1.
        const int to = order == 1 ? std::max(p - 1, 0) : std::min(p + 1, stateCount - 1);
        if (message.responder) {
            switchSendState(*this, to);
            switchFlags |= kSentItself;
            p = to;
        } else if (order == 1 && p > 0) {
            position = p = p - 1;
        }
    }
    // This test sees the result of the one above through p. With order 1 and at least two states,
    // a switch released at position 0 sends the state of position 1.
    if ((switchFlags & kSpringFromFirst) && p == 0) {
        if (message.responder) {
            switchSendState(*this, order == 1 && stateCount >= 2 ? 1 : 0);
            switchFlags |= kSentItself;
        } else if (order == 1 && p < stateCount - 1) {
            position = p + 1;
        }
    }
    return 0;
}

void CSimpleSwitchGauge::fetchValue() {
    CGauge::fetchValue();
    // Set directly and not through switchFollow, so loading a panel plays no switch sounds.
    if (message.responder) position = positionOfValue(message.intValue());
}

int CSimpleSwitchGauge::followSubsystem(EventMessage* given) { return switchFollow(*this, given); }

void CSimpleSwitchGauge::drawNeedles() { switchDrawShown(*this); }

void CSimpleSwitchGauge::showHelp(int helpX, int helpY) {
    // A position without a text of its own falls back to the gauge's ordinary help.
    if (!switchShowPositionHelp(*this, stateTexts, stateCount, position)) CGauge::showHelp(helpX, helpY);
}

void CSimpleSwitchGauge::findArtFiles(StringList& list) { switchListFiles(*this, list); }

int CSimpleSwitchGauge::setCursor(std::int32_t px, std::int32_t py) {
    return switchShowHalfCursor(*this, orientation, px, py, upCursor, downCursor);
}

void CSimpleSwitchGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    // The level is read back from the gauge after the base has taken it, so the art matches what
    // the gauge reports.
    frames.setBrightness(getBrightness());
}

// ---- CSimpleFloatSwitchGauge ----

CSimpleFloatSwitchGauge::CSimpleFloatSwitchGauge() = default;

int CSimpleFloatSwitchGauge::handleTag(const char* tagText, CStream& stream) {
    // There are no tags of its own to try: what the shared reader does not know goes to the base.
    if (switchReadSharedTag(*this, "CSimpleFloatSwitchGauge", tagText, stream) == kHandled) return kHandled;
    return CGauge::handleTag(tagText, stream);
}

void CSimpleFloatSwitchGauge::readFinished() {
    CGauge::readFinished();
    switchFinishReading(*this);
}

// States compare exactly, each widened to double.
int CSimpleFloatSwitchGauge::positionOfValue(double v) const {
    // A state of 0.5 matches 0.5, but a state read as 0.1 widens to a double slightly off 0.1 and
    // matches just that widened value. The switch sends its states widened the same way, so its
    // own values match when they come back.
    for (int i = 0; i < stateCount; ++i)
        if (static_cast<double>(stateValues[i]) == v) return i;
    return position;
}

// Without a subsystem a click does nothing: no move, no sound.
int CSimpleFloatSwitchGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    // The responder is tested first, as switchSendState sends without checking. The follow and the
    // flag come only after a value really went out.
    if (message.responder &&
        switchSendState(*this, switchClickTarget(*this, switchClickInLowerHalf(*this, orientation, px, py)))) {
        followSubsystem(&message);
        switchFlags |= kSentItself;
    }
    if ((switchFlags & kSpringFromLast) == 0) return 0;
    if (target) *target = this;
    return 1;
}

int CSimpleFloatSwitchGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    const int p = position;
    // The spring works through the subsystem alone, and the position is left for a later poll to
    // change.
    if ((switchFlags & kSpringFromLast) && p == stateCount - 1 && message.responder) {
        switchSendState(*this, order == 1 ? std::max(p - 1, 0) : std::min(p + 1, stateCount - 1));
        switchFlags |= kSentItself;
    }
    return 0;
}

void CSimpleFloatSwitchGauge::fetchValue() {
    CGauge::fetchValue();
    // As in the integer switch, the first answer sets the position silently.
    if (message.responder) position = positionOfValue(message.realValue());
}

int CSimpleFloatSwitchGauge::followSubsystem(EventMessage* given) { return switchFollow(*this, given); }

void CSimpleFloatSwitchGauge::drawNeedles() { switchDrawShown(*this); }

void CSimpleFloatSwitchGauge::showHelp(int helpX, int helpY) {
    if (!switchShowPositionHelp(*this, stateTexts, stateCount, position)) CGauge::showHelp(helpX, helpY);
}

void CSimpleFloatSwitchGauge::findArtFiles(StringList& list) { switchListFiles(*this, list); }

int CSimpleFloatSwitchGauge::setCursor(std::int32_t px, std::int32_t py) {
    return switchShowHalfCursor(*this, orientation, px, py, upCursor, downCursor);
}

void CSimpleFloatSwitchGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    frames.setBrightness(getBrightness());
}

// ---- CTurnSwitchGauge ----

CTurnSwitchGauge::CTurnSwitchGauge() = default;

int CTurnSwitchGauge::handleTag(const char* tagText, CStream& stream) {
    // The tags are listed here in full because this switch has fields the shared reader does not
    // know; it splits by mouse button and needs no cursors, orientation or order.
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(bitmapName);
            return kHandled;
        case makeTag("sfxl"):
            stream.readString(leftSound);
            return kHandled;
        case makeTag("sfxr"):
            stream.readString(rightSound);
            return kHandled;
        case makeTag("stat"):
            stateCount = switchReadStates(stream, stateValues, kMaxStates);
            return kHandled;
        case makeTag("sstr"):
            switchReadTexts(stream, stateTexts, kMaxStates);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CTurnSwitchGauge::readFinished() {
    CGauge::readFinished();
    switchLoadFrames(frames, bitmapName);
}

int CTurnSwitchGauge::positionOfValue(std::int32_t v) const {
    for (int i = 0; i < stateCount; ++i)
        if (stateValues[i] == v) return i;
    // Unlike the other switches' lookup, this one reports an unknown value as -1 and leaves it to
    // the callers to keep the position.
    return -1;
}

int CTurnSwitchGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t buttons, CEventHandler**) {
    // Button bit 1 steps down and bit 2 steps up; with both held the first wins. With three
    // states, a step up from position 2 stays at 2. Without states a step up gives -1, which the
    // range test below keeps from being used as an index.
    if (buttons & 1)
        position = std::max(position - 1, 0);
    else if (buttons & 2)
        position = std::min(position + 1, stateCount - 1);
    else
        return 0;
    // Sent even when the move was held at a limit.
    if (message.responder && position >= 0 && position < stateCount) {
        message.setIntValue(stateValues[position]);
        message.dispatch(kMessageSetData);
    }
    return 0;
}

int CTurnSwitchGauge::pollValue(int) {
    if (!message.responder) return 0;
    message.dispatch(kMessageGetData);
    const int found = positionOfValue(message.intValue());
    // A click has already moved the position, so an answer that agrees with it is silent. A sound
    // comes when the subsystem stands at another known state, the left one for a lower position
    // and the right one for a higher.
    if (found >= 0 && found != position) {
        playGaugeSound(found < position ? leftSound : rightSound, vehicle);
        position = found;
    }
    return message.result;
}

void CTurnSwitchGauge::fetchValue() {
    CGauge::fetchValue();
    if (!message.responder) return;
    const int found = positionOfValue(message.intValue());
    // An unknown first value leaves the position as it was, and no sound is played.
    if (found >= 0) position = found;
}

void CTurnSwitchGauge::drawNeedles() {
    pollValue(0);
    // The position is held against the number of frames, which need not equal the number of
    // states.
    if (position < 0 || position >= frames.count) return;
    const CPackedBitmap& frame = frames.frames[position];
    // The whole frame is drawn at its own size, where the other switches cut theirs to the gauge's
    // size.
    frame.drawRegion(x + drawOffsetX, y + drawOffsetY, 0, 0, frame.width, frame.height);
}

void CTurnSwitchGauge::showHelp(int helpX, int helpY) {
    if (!switchShowPositionHelp(*this, stateTexts, stateCount, position)) CGauge::showHelp(helpX, helpY);
}

void CTurnSwitchGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
}

void CTurnSwitchGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    frames.setBrightness(level);
}

// ---- CDualSwitchGauge ----

CDualSwitchGauge::CDualSwitchGauge() {
    // Both travel the gauge's own link to its vehicle.
    messageA.receiver = this;
    messageB.receiver = this;
}

// Message A belongs to the upper or left end of the switch and message B to the lower or right
// end. The sounds pair up the same way.
int CDualSwitchGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(bitmapName);
            return kHandled;
        case makeTag("csrl"):
        case makeTag("csru"):
            stream.readString(upCursorName);
            return kHandled;
        case makeTag("csrd"):
        case makeTag("csrr"):
            stream.readString(downCursorName);
            return kHandled;
        case makeTag("sfxl"):
        case makeTag("sfxu"):
            stream.readString(soundA);
            return kHandled;
        case makeTag("sfxd"):
        case makeTag("sfxr"):
            stream.readString(soundB);
            return kHandled;
        case makeTag("sstr"):
            switchReadTexts(stream, positionTexts, kMaxTexts);
            return kHandled;
        case makeTag("nums"):
            // Kept as read, without a limit, so uses of the text array must bound it themselves.
            stream.readInt(positionCount);
            return kHandled;
        case makeTag("orie"):
            stream.readInt(orientation);
            return kHandled;
        case makeTag("dflt"):
            stream.readInt(defaultPosition);
            return kHandled;
        case makeTag("mmnt"):
            switchFlags |= kSpringLoaded;
            return kHandled;
        case makeTag("usrl"):
        case makeTag("usru"):
            readMessage(&stream, &messageA);
            return kHandled;
        case makeTag("usrd"):
        case makeTag("usrr"):
            readMessage(&stream, &messageB);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CDualSwitchGauge::readFinished() {
    CGauge::readFinished();
    switchLoadFrames(frames, bitmapName);
    upCursor = switchFindCursor(upCursorName);
    downCursor = switchFindCursor(downCursorName);
    // Settled here because the default and the spring tag may come in either order. A
    // spring-loaded switch with default 0 starts at 1, the middle of three positions and the place
    // mouseUp returns it to.
    position = defaultPosition == 0 && (switchFlags & kSpringLoaded) ? 1 : defaultPosition;
}

void CDualSwitchGauge::setOnOff(EventMessage& out, std::int32_t v) {
    if (!out.responder) return;
    const bool on = out.intValue() != 0;
    // Any value but zero counts as on. A message already in the wanted state is not sent again, so
    // repeated clicks at one end stay quiet on the line. The comparison uses the value the message
    // holds from the last fetch, poll or send.
    if (v == 0 ? !on : on) return;
    out.setIntValue(v);
    out.dispatch(kMessageSetData);
}

int CDualSwitchGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    const int last = positionCount - 1;
    if (switchClickInLowerHalf(*this, orientation, px, py)) {
        // With three positions, a lower click at 1 goes to 2 and turns B on; an upper click at 2
        // goes back to 1 and turns both off.
        if (position < last) ++position;
        if (position == last) {
            // The opposite side is switched off before this one is switched on, so the two are not
            // asked to be on together. The upper end below keeps the same order.
            setOnOff(messageA, 0);
            setOnOff(messageB, 1);
        } else {
            setOnOff(messageA, 0);
            setOnOff(messageB, 0);
        }
        // Played for each click, even when the switch was already at its end.
        playGaugeSound(soundB, vehicle);
    } else {
        if (position > 0) --position;
        if (position == 0) {
            setOnOff(messageB, 0);
            setOnOff(messageA, 1);
        } else {
            setOnOff(messageA, 0);
            setOnOff(messageB, 0);
        }
        playGaugeSound(soundA, vehicle);
    }
    if ((switchFlags & kSpringLoaded) == 0) return 0;
    if (target) *target = this;
    return 1;
}

// The panel hands drags in its entry coordinates: its scroll is added back, so that the
// halves are those of the click.
int CDualSwitchGauge::mouseDragEntry(std::int32_t px, std::int32_t py, std::int32_t) {
    if (panel) {
        int scrollX = 0, scrollY = 0;
        panel->getScroll(scrollX, scrollY);
        px += scrollX;
        py -= scrollY;
    }
    EventMessage& held = switchClickInLowerHalf(*this, orientation, px, py) ? messageB : messageA;
    // Repeats the value the message already holds, without the comparison in setOnOff, so a held
    // switch keeps sending for as long as drags arrive.
    if (held.responder) held.dispatch(kMessageSetData);
    return 1;
}

int CDualSwitchGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    if ((switchFlags & kSpringLoaded) == 0) return 0;
    // Both sides are sent an off, even one that is off already, because this path also skips
    // setOnOff. The list holds pointers, so the loop works on the members and not on copies.
    for (EventMessage* off : {&messageB, &messageA}) {
        if (!off->responder) continue;
        off->setIntValue(0);
        off->dispatch(kMessageSetData);
    }
    // Just three positions have a middle to return to; with any other count the position stays
    // where the click left it.
    if (positionCount == 3) position = 1;
    return 0;
}

void CDualSwitchGauge::fetchValue() {
    CGauge::fetchValue();
    for (EventMessage* each : {&messageA, &messageB}) {
        // Cleared before asking, so a side that gets no answer counts as off in setOnOff and
        // pollValue.
        each->setIntValue(0);
        each->sendAction(kMessageGetData);
    }
}

int CDualSwitchGauge::pollValue(int) {
    // The old values are kept before the requests overwrite them, as the sounds depend on the
    // change.
    const std::int32_t wasA = messageA.intValue(), wasB = messageB.intValue();
    if (messageA.responder) messageA.dispatch(kMessageGetData);
    if (messageB.responder) messageB.dispatch(kMessageGetData);
    // Just a change from off to on is heard, and A's sound hides B's when both come on at once. A
    // click has already stored its 1 in the message, so the following poll does not sound again.
    if (wasA == 0 && messageA.intValue() != 0)
        playGaugeSound(soundA, vehicle);
    else if (wasB == 0 && messageB.intValue() != 0)
        playGaugeSound(soundB, vehicle);
    return 0;
}

void CDualSwitchGauge::drawNeedles() {
    // The poll renews the two messages' values and may play a sound; the position drawn is still
    // the one set by clicks.
    pollValue(0);
    drawGaugeFrame(frames, position, x + drawOffsetX, y + drawOffsetY, width, height);
}

void CDualSwitchGauge::showHelp(int helpX, int helpY) {
    // The count comes unlimited from the panel, so it is cut to the size of the text array before
    // the lookup.
    if (!switchShowPositionHelp(*this, positionTexts, std::min(positionCount, kMaxTexts), position))
        CGauge::showHelp(helpX, helpY);
}

void CDualSwitchGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
    // Sounds are listed along with the art, each when it is named.
    if (!soundA.isEmpty()) findSoundFile(soundA.text(), list);
    if (!soundB.isEmpty()) findSoundFile(soundB.text(), list);
}

int CDualSwitchGauge::setCursor(std::int32_t px, std::int32_t py) {
    return switchShowHalfCursor(*this, orientation, px, py, upCursor, downCursor);
}

void CDualSwitchGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    frames.setBrightness(getBrightness());
}
