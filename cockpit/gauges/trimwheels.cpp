/*
 * Draws cockpit trim wheels and position indicators from sets of frames and turns a held mouse
 * button into repeated trim commands. The panel's tags fill names, areas and limits, and
 * readFinished then loads the frames and places the areas. While the gauge runs, drawNeedles asks
 * the responder for the position and leaves the answer in the gauge's message, where the help
 * texts and the wheel's end-stop test read it again. A press records the held area, drag calls add
 * up time until a command is due, and the release clears both. The helpers in the unnamed
 * namespace carry this for the two wheel families, which share no base below CGauge.
 */
#include "cockpit/gauges/trimwheels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cockpit/gauges/switches.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/flight/airplane.h"
#include "core/math/units.h"
#include "core/object/registry.h"
#include "core/subsystems/flapcontrol.h"
#include "support/tag.h"
#include "support/translate.h"

// Ties the tag to a factory and to the parent's record, which has to name the same parent as the
// C++ class declaration.
const SClassInfo CTrimWheelGauge::classRecord("CTrimWheelGauge", makeTag("twhl"), &newObject<CTrimWheelGauge>,
                                              &CGauge::classRecord, 0);
const SClassInfo CTrimWheelIndicatorGauge::classRecord("CTrimWheelIndicatorGauge", makeTag("twhi"),
                                                       &newObject<CTrimWheelIndicatorGauge>,
                                                       &CTrimWheelGauge::classRecord, 0);
const SClassInfo CZylhawkElevatorTrim::classRecord("CZylhawkElevatorTrim", makeTag("shet"),
                                                   &newObject<CZylhawkElevatorTrim>, &CBitmapGauge::classRecord, 0);
const SClassInfo CIndicatorGauge::classRecord("CIndicatorGauge", makeTag("indi"), &newObject<CIndicatorGauge>,
                                              &CGauge::classRecord, 0);
const SClassInfo CFlapsIndicatorGauge::classRecord("CFlapsIndicatorGauge", makeTag("find"),
                                                   &newObject<CFlapsIndicatorGauge>, &CIndicatorGauge::classRecord, 0);

namespace {

constexpr std::int32_t kDataTagUnit = static_cast<std::int32_t>(makeTag("unit"));

// An empty name means the panel gave no picture: the set stays as it is, and drawWholeFrame draws
// nothing from a set without frames.
void loadFrames(CPackedBitmapSet& frames, const StringSB& name) {
    if (!name.isEmpty()) frames.load(name.text(), 0, 1);
}

// A whole frame of the set with its corner at (x, y); nothing for a frame the set lacks.
void drawWholeFrame(const CPackedBitmapSet& frames, std::int32_t index, std::int64_t x, std::int64_t y) {
    if (index < 0 || index >= frames.count || !frames.frames) return;
    const CPackedBitmap& frame = frames.frames[index];
    drawGaugeFrame(frames, index, static_cast<int>(x), static_cast<int>(y), frame.width - 1, frame.height - 1);
}

// The trim position asked of the responder; false without one.
bool readTrimPosition(EventMessage& message) {
    if (!message.responder) return false;
    message.setAddressPart(kAddressDataTag, kDataTagUnit);
    // The answer comes back in the message itself, so callers read realValue() only after this
    // call returned true.
    message.dispatch(kMessageGetData);
    return true;
}

// One command with the value the message holds; the answered position stays in the message.
void sendTrimCommand(EventMessage& message, const char* command) {
    if (!message.responder) return;
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(command)));
    message.dispatch(kMessageSetData);
    // Puts the reading tag back, so the message is not left addressed to a command.
    message.setAddressPart(kAddressDataTag, kDataTagUnit);
}

// Handles the two tags the wheel families have in common. The stream is read only on a match, so
// after false the caller can pass the tag on with its data still unread.
bool readHoldArea(STrimWheelHold& hold, const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("up  ")) {
        hold.upArea.readFrom(stream, 1);
        return true;
    }
    if (makeTag(tagText) == makeTag("down")) {
        hold.downArea.readFrom(stream, 1);
        return true;
    }
    return false;
}

// Shifts both areas by the gauge's corner, so x, y and the areas must have been read before this
// runs.
void placeHold(STrimWheelHold& hold, const CGauge& gauge) {
    hold.upArea.setOffset(gauge.x, gauge.y);
    hold.downArea.setOffset(gauge.x, gauge.y);
}

// Only records which area is held; no command goes out on the press itself. Where the areas
// overlap, the up area wins. A point outside both returns 0 and leaves the target alone.
int pressHold(STrimWheelHold& hold, CGauge& gauge, std::int32_t px, std::int32_t py, CEventHandler** target) {
    if (hold.upArea.contains(px, py))
        hold.heldArea = &hold.upArea;
    else if (hold.downArea.contains(px, py))
        hold.heldArea = &hold.downArea;
    else
        return 0;
    if (target) *target = &gauge;
    return 1;
}

// The area that is due a command on this drag call, after the time held passed the interval;
// none while the time runs, with nothing held or with the point outside the held area.
const CClickArea* heldAreaDue(STrimWheelHold& hold, std::int32_t px, std::int32_t py, std::int32_t interval) {
    if (!hold.heldArea || !hold.heldArea->contains(px, py)) return nullptr;
    // Time counts only while the point is inside the held area. Leaving it pauses the count
    // without clearing it, and coming back goes on from there.
    hold.heldTime += frameStep;
    // The interval must be exceeded, not just reached. With a frame step of 1000 and an interval
    // of 0x1000 (4096), the sums 1000 to 4000 give nothing and the fifth call, at 5000, is due.
    if (hold.heldTime <= interval) return nullptr;
    // The surplus is dropped rather than carried over, so a long frame yields one command and not
    // a burst.
    hold.heldTime = 0;
    return hold.heldArea;
}

// The wheel turned by one command: down steps back through every frame, up steps forward
// through all but the last; the picture stops at the end stops.
void commandWheel(EventMessage& message, const STrimWheelHold& hold, const CClickArea* due, std::int32_t& frame,
                  std::int32_t count) {
    if (due == &hold.downArea) {
        sendTrimCommand(message, "incr");
        // The test uses the position after the command, so the wheel stands still once 1.0 is
        // reached. With 10 frames, frame 0 steps back to 9. An empty set gives -1, which
        // drawWholeFrame ignores.
        if (message.realValue() < 1.0) frame = frame - 1 < 0 ? count - 1 : frame - 1;
    } else if (due == &hold.upArea) {
        sendTrimCommand(message, "decr");
        if (message.realValue() > -1.0) {
            ++frame;
            // With 10 frames, 7 goes on to 8, and the next step reaches 9 and wraps to 0.
            if (frame >= count - 1) frame = 0;
        }
    }
}

// The time must be cleared along with the area: pressHold does not reset it, and a leftover would
// make the first command of the next press come early.
void releaseHold(STrimWheelHold& hold) {
    hold.heldArea = nullptr;
    hold.heldTime = 0;
}

// The call to CGauge::setCursor is qualified on purpose. A virtual call would come back to the
// gauge's own setCursor, which calls this function, and never end.
int holdCursor(const STrimWheelHold& hold, CGauge& gauge, std::int32_t px, std::int32_t py) {
    if (hold.upArea.contains(px, py)) return hold.upArea.setCursor(&gauge);
    if (hold.downArea.contains(px, py)) return hold.downArea.setCursor(&gauge);
    return gauge.CGauge::setCursor(px, py);
}

// The position's help line: its size in percent and its direction word from thousandths.
void trimHelpLine(double p, bool vertical, char* line, std::size_t size) {
    // The word carries the sign and the number is the bare size: -0.25 gives -250 thousandths and
    // "25% (Up)" on a vertical wheel. A position of 0.0004 gives 0 and counts as neutral.
    const std::int32_t t = truncToInt32(p * 1000.0);
    const char* word = t >= 1 ? (vertical ? "Down" : "Right") : t == 0 ? "Neutral" : (vertical ? "Up" : "Left");
    std::snprintf(line, size, "%.f%% (%s)", std::fabs(p) * 100.0, translateText(word));
}

void showTrimHelp(CGauge& gauge, const STrimWheelHold& hold, bool vertical, int hx, int hy) {
    StringSB text;
    const bool found = (hold.upArea.contains(hx, hy) && hold.upArea.showHelp(text)) ||
                       (hold.downArea.contains(hx, hy) && hold.downArea.showHelp(text));
    if (!found) {
        // Qualified for the same reason as in holdCursor: the gauge's own showHelp leads back
        // here.
        gauge.CGauge::showHelp(hx, hy);
        return;
    }
    char line[64] = {};
    // Uses the value already in the message and asks nothing new. Without a responder the second
    // line stays empty.
    if (gauge.message.responder) trimHelpLine(gauge.message.realValue(), vertical, line, sizeof line);
    gauge.drawHelpBox(text.text(), line, nullptr, nullptr, -1);
}

void tintHold(STrimWheelHold& hold, float level) {
    hold.upArea.setBrightness(level);
    hold.downArea.setBrightness(level);
}

// A frame index of a set held to its frames.
std::int32_t clampFrame(std::int64_t index, std::int32_t count) {
    // The upper bound is kept at 0 or more because std::clamp needs its low bound not above its
    // high one. An empty set therefore gives 0, which drawWholeFrame still refuses.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(index, 0, std::max(count - 1, 0)));
}

// A whole number of a double that may lie outside the int range.
std::int64_t truncWide(double v) {
    // NaN fails the comparison with itself and becomes 0. It has to be caught here, since clamp
    // would let it through and converting it to an integer is undefined. Infinities end at plus or
    // minus 1e15, which fits 64 bits.
    if (!(v == v)) return 0;
    return static_cast<std::int64_t>(std::clamp(v, -1e15, 1e15));
}

}  // namespace

// ---- CTrimWheelGauge ----

void CTrimWheelGauge::readFinished() {
    CGauge::readFinished();
    // Follows the base call and the reading of the tags, as it needs the gauge's final corner.
    placeHold(hold, *this);
    loadFrames(wheelFrames, wheelFramesName);
}

int CTrimWheelGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(wheelFramesName);
            return kHandled;
        case makeTag("UDIR"):
            vertical = 1;
            return kHandled;
        case makeTag("LDIR"):
            vertical = 0;
            return kHandled;
        case makeTag("rght"):
            // A sideways wheel reuses the same two areas, 'rght' filling the up area and 'left'
            // the down area, so the holding code needs no case for it. The flag only selects the
            // words of the help line.
            vertical = 0;
            hold.upArea.readFrom(stream, 1);
            return kHandled;
        case makeTag("left"):
            vertical = 0;
            hold.downArea.readFrom(stream, 1);
            return kHandled;
        default:
            if (readHoldArea(hold, tagText, stream)) return kHandled;
            return CGauge::handleTag(tagText, stream);
    }
}

void CTrimWheelGauge::showHelp(int hx, int hy) { showTrimHelp(*this, hold, vertical == 1, hx, hy); }

void CTrimWheelGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!wheelFramesName.isEmpty()) findArtFile(wheelFramesName.text(), list);
}

int CTrimWheelGauge::setCursor(std::int32_t px, std::int32_t py) { return holdCursor(hold, *this, px, py); }

void CTrimWheelGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    wheelFrames.setBrightness(level);
    tintHold(hold, level);
}

void CTrimWheelGauge::drawNeedles() {
    // The result is ignored because this picture shows turning, not position: wheelFrame changes
    // in mouseDrag alone, and the wheel is drawn even without a responder. The reading still
    // refreshes the value that the help shows.
    readTrimPosition(message);
    drawWholeFrame(wheelFrames, wheelFrame, std::int64_t{x} + drawOffsetX, std::int64_t{y} + drawOffsetY);
}

int CTrimWheelGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    return pressHold(hold, *this, px, py, target);
}

int CTrimWheelGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t) {
    if (const CClickArea* due = heldAreaDue(hold, px, py, kCommandTime))
        commandWheel(message, hold, due, wheelFrame, wheelFrames.count);
    return 1;
}

int CTrimWheelGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    releaseHold(hold);
    return 0;
}

// ---- CTrimWheelIndicatorGauge ----

void CTrimWheelIndicatorGauge::drawNeedles() {
    if (!readTrimPosition(message)) return;
    const double p = message.realValue();
    // Cuts the position to hundredths and maps -1..1 to 0..1. With 11 frames, 0.25 gives 0.625,
    // then 6.25, so frame 6; -1 gives frame 0 and 1 gives frame 10.
    const double place = (static_cast<double>(truncWide(p * 100.0)) * 0.01 + 1.0) * 0.5;
    wheelFrame = clampFrame(truncWide((wheelFrames.count - 1) * place), wheelFrames.count);
    drawWholeFrame(wheelFrames, wheelFrame, std::int64_t{x} + drawOffsetX, std::int64_t{y} + drawOffsetY);
}

// Does not step wheelFrame, as drawNeedles derives it anew from the answered position. A null
// result from heldAreaDue matches neither area, so nothing is sent.
int CTrimWheelIndicatorGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t) {
    // This wheel's directions are the plain wheel's reversed.
    const CClickArea* due = heldAreaDue(hold, px, py, kIndicatorCommandTime);
    if (due == &hold.downArea) sendTrimCommand(message, "decr");
    if (due == &hold.upArea) sendTrimCommand(message, "incr");
    return 1;
}

// ---- CZylhawkElevatorTrim ----

void CZylhawkElevatorTrim::readFinished() {
    CBitmapGauge::readFinished();
    placeHold(hold, *this);
    loadFrames(wheelFrames, wheelFramesName);
    loadFrames(indicatorFrames, indicatorFramesName);
}

int CZylhawkElevatorTrim::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("trmw"):
            // The name comes first, then x, then y; the reads must keep the order of the data.
            stream.readString(wheelFramesName);
            readPanelInt(stream, wheelX);
            readPanelInt(stream, wheelY);
            return kHandled;
        case makeTag("trmi"):
            stream.readString(indicatorFramesName);
            readPanelInt(stream, indicatorX);
            readPanelInt(stream, indicatorY);
            return kHandled;
        default:
            if (readHoldArea(hold, tagText, stream)) return kHandled;
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CZylhawkElevatorTrim::showHelp(int hx, int hy) { showTrimHelp(*this, hold, true, hx, hy); }

void CZylhawkElevatorTrim::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    if (!wheelFramesName.isEmpty()) findArtFile(wheelFramesName.text(), list);
    if (!indicatorFramesName.isEmpty()) findArtFile(indicatorFramesName.text(), list);
}

int CZylhawkElevatorTrim::setCursor(std::int32_t px, std::int32_t py) { return holdCursor(hold, *this, px, py); }

void CZylhawkElevatorTrim::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    wheelFrames.setBrightness(level);
    indicatorFrames.setBrightness(level);
    tintHold(hold, level);
}

void CZylhawkElevatorTrim::drawNeedles() {
    if (!readTrimPosition(message)) return;
    const double p = message.realValue();
    // Added in 64 bits, so the corner and the offsets cannot overflow an int while they are
    // summed.
    const std::int64_t sx = std::int64_t{x} + drawOffsetX, sy = std::int64_t{y} + drawOffsetY;
    drawWholeFrame(wheelFrames, wheelFrame, sx + wheelX, sy + wheelY);
    const std::int32_t last = indicatorFrames.count - 1;
    // The set runs backwards: -1 shows the last frame and 1 the first. With 11 frames, 0.5 gives
    // 7.5, cut to 7, and 10 - 7 is frame 3.
    const std::int32_t frame = clampFrame(last - truncWide((p + 1.0) * 0.5 * last), indicatorFrames.count);
    drawWholeFrame(indicatorFrames, frame, sx + indicatorX, sy + indicatorY);
}

int CZylhawkElevatorTrim::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    return pressHold(hold, *this, px, py, target);
}

int CZylhawkElevatorTrim::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t) {
    // Turns only the wheel picture; the indicator follows when drawNeedles next reads the
    // position.
    if (const CClickArea* due = heldAreaDue(hold, px, py, CTrimWheelGauge::kCommandTime))
        commandWheel(message, hold, due, wheelFrame, wheelFrames.count);
    return 1;
}

int CZylhawkElevatorTrim::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    releaseHold(hold);
    return 0;
}

// ---- CIndicatorGauge ----

void CIndicatorGauge::readFinished() {
    CGauge::readFinished();
    loadFrames(indicatorFrames, indicatorFramesName);
}

int CIndicatorGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(indicatorFramesName);
            return kHandled;
        case makeTag("lval"):
            stream.readDouble(lowValue);
            return kHandled;
        case makeTag("hval"):
            stream.readDouble(highValue);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

std::int32_t CIndicatorGauge::frameOf(double v) const {
    const double span = highValue - lowValue;
    // Equal limits give no place between them: the first frame.
    if (!(span > 0.0 || span < 0.0)) return 0;
    // A low value above the high one works too, since both signs cancel: limits 1 and -1 with v =
    // 0.5 give 0.25, which is frame 2 of 9. Values beyond the limits stay on the first or last
    // frame.
    return clampFrame(truncWide((v - lowValue) / span * (indicatorFrames.count - 1)), indicatorFrames.count);
}

void CIndicatorGauge::showHelp(int hx, int hy) {
    if (!message.responder) {
        CGauge::showHelp(hx, hy);
        return;
    }
    char line[48];
    // Percent of the raw value, not of the span between the limits: 0.25 reads 25% whatever they
    // are. The value is the one the last drawing fetched, and snprintf cuts a number too long for
    // the line.
    std::snprintf(line, sizeof line, "%.f%%", message.realValue() * 100.0);
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CIndicatorGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!indicatorFramesName.isEmpty()) findArtFile(indicatorFramesName.text(), list);
}

void CIndicatorGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    // The base call must come first, because the frames take the level the gauge then reports
    // instead of the argument.
    indicatorFrames.setBrightness(getBrightness());
}

void CIndicatorGauge::drawNeedles() {
    if (indicatorFrames.count <= 0) return;
    // Without a responder the first frame is still shown, so the gauge does not vanish from the
    // panel.
    std::int32_t frame = 0;
    if (message.responder) {
        message.send(kMessageGetData, makeTag(connection), 0);
        frame = frameOf(message.realValue());
    }
    drawWholeFrame(indicatorFrames, frame, std::int64_t{x} + drawOffsetX, std::int64_t{y} + drawOffsetY);
}

// ---- CFlapsIndicatorGauge ----

void CFlapsIndicatorGauge::drawNeedles() {
    if (!message.responder) return;
    message.send(kMessageGetData, makeTag(connection), 0);
    std::int64_t index = 0;
    // The answer's type decides: an integer is the frame index itself, while a real still has to
    // be converted. Other types leave frame 0.
    if (message.dataType == msgtype::intType) {
        index = message.intValue();
    } else if (message.dataType == msgtype::real) {
        const double v = message.realValue();
        // A table takes precedence over the limits. Without one, limits 0 and 40 with v = 10 and 5
        // frames give 0.25 * 4, frame 1. Unlike in frameOf, a high value not above the low one
        // leaves frame 0.
        if (table)
            index = truncWide(table->lookup(v));
        else if (highValue - lowValue > 0.0)
            index = truncWide((v - lowValue) / (highValue - lowValue) * (indicatorFrames.count - 1));
    }
    drawWholeFrame(indicatorFrames, clampFrame(index, indicatorFrames.count), std::int64_t{x} + drawOffsetX,
                   std::int64_t{y} + drawOffsetY);
}

void CFlapsIndicatorGauge::showHelp(int, int) {
    char line[32] = {};
    // Asks the airplane's flap control directly, not the message, so the angle needs no responder.
    // In a vehicle that is no airplane the line stays empty, and an airplane without this control
    // shows 0.
    if (auto* airplane = dynamic_cast<CAirplane*>(vehicle)) {
        auto* flaps = dynamic_cast<CFlapControl*>(airplane->control(CAeroControlAccess::kFlap));
        constexpr char kFlapDegreeMark = static_cast<char>(0xAF);
        std::snprintf(line, sizeof line, "%d%c", truncToInt32(flaps ? flaps->getAngle() : 0.0), kFlapDegreeMark);
    }
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}
