/*
 * Implements two needle gauges with clickable areas and the text line that shows a value with its
 * unit. The first points its needle at one of three meter messages, chosen by the area being held.
 * The second adds a lamp, a marker moved by holding a knob, and help text for both heights. In
 * each, tags fill the fields, readFinished moves the areas to the gauge's position, and fetchValue
 * sends the messages whose responders are tested later, before values are drawn or shown.
 */
#include "cockpit/gauges/jometers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cockpit/framework/gaugeunits.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/object/registry.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CJoAmpsGauge::classRecord("CJoAmpsGauge", makeTag("namp"), &newObject<CJoAmpsGauge>,
                                           &CNeedleGauge::classRecord, 0);
const SClassInfo CJoRadarAltimeterGauge::classRecord("CJoRadarAltimeterGauge", makeTag("nral"),
                                                     &newObject<CJoRadarAltimeterGauge>, &CNeedleGauge::classRecord,
                                                     0);

namespace {

// A safe value format that also converts exactly one value: "%%" alone prints none.
bool hasOneValueConversion(const char* format) {
    // The safety test comes first, so the loop only has to find one percent sign that is not
    // doubled. "%.1f%%" passes, while "100%%" fails because it would print no value.
    if (!isSafeValueFormat(format)) return false;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            // Steps over the second sign of the pair, which would otherwise look like the start of
            // a conversion: "%%d" is a percent sign followed by a plain d.
            ++p;
            continue;
        }
        return true;
    }
    return false;
}

}  // namespace

// An empty result means the gauge has neither a unit nor a format, and showHelp relies on that.
// With a format the value is converted to the preferred unit; with only a unit it is printed
// unconverted.
StringSB gaugeUnitLine(const CGauge& gauge, double v) {
    const char* format = nullptr;
    if (!gauge.displayFormat.isEmpty()) {
        format = translateFormat(gauge.displayFormat.text());
        // The check is made on the translated text, since that is what reaches snprintf. A format
        // that fails it is replaced by "%f", so a value still appears.
        if (!hasOneValueConversion(format)) format = "%f";
    }
    // snprintf cuts longer output to fit and keeps the terminator.
    char text[128] = {};
    if (gauge.unit == 0) {
        if (!format) return StringSB();
        std::snprintf(text, sizeof text, format, v);
        return StringSB(text);
    }
    // The suffix is taken from this code, so it must change together with the conversion. If only
    // the number were converted, it would be labelled with the wrong unit.
    std::int32_t shown = gauge.unit;
    if (format) {
        shown = preferredUnitCode(gauge.unit);
        std::snprintf(text, sizeof text, format, convertUnits(v, gauge.unit, shown));
    } else {
        std::snprintf(text, sizeof text, "%f", v);
    }
    StringSB line(text);
    line.appendText(" ");
    line.appendText(gaugeUnitSuffix(shown));
    return line;
}

// ---- CJoAmpsGauge ----

CJoAmpsGauge::CJoAmpsGauge() {
    // The three meters start as real zeros and the two switches as integer zeros, the same kinds
    // that fetchNeedleValue reads and setSwitch writes.
    chargeMessage.setRealValue(0.0);
    leftMeterMessage.setRealValue(0.0);
    leftSwitchMessage.setIntValue(0);
    rightMeterMessage.setRealValue(0.0);
    rightSwitchMessage.setIntValue(0);
}

int CJoAmpsGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ca01"):
            leftArea.readFrom(stream, 1);
            return kHandled;
        case makeTag("ca02"):
            rightArea.readFrom(stream, 1);
            return kHandled;
        case makeTag("mChg"):
            readMessage(&stream, &chargeMessage);
            return kHandled;
        case makeTag("mLtM"):
            readMessage(&stream, &leftMeterMessage);
            return kHandled;
        case makeTag("mLtS"):
            readMessage(&stream, &leftSwitchMessage);
            return kHandled;
        case makeTag("mRtM"):
            readMessage(&stream, &rightMeterMessage);
            return kHandled;
        case makeTag("mRtS"):
            readMessage(&stream, &rightSwitchMessage);
            return kHandled;
        // The 'us' tags from here on fill the same five messages as the 'm' tags above, but
        // through readMessageSpec.
        case makeTag("usrc"):
            readMessageSpec(stream, chargeMessage);
            return kHandled;
        case makeTag("usrl"):
            readMessageSpec(stream, leftMeterMessage);
            return kHandled;
        case makeTag("usls"):
            readMessageSpec(stream, leftSwitchMessage);
            return kHandled;
        case makeTag("usrr"):
            readMessageSpec(stream, rightMeterMessage);
            return kHandled;
        case makeTag("usrs"):
            readMessageSpec(stream, rightSwitchMessage);
            return kHandled;
        default:
            return CNeedleGauge::handleTag(tagText, stream);
    }
}

void CJoAmpsGauge::readFinished() {
    CNeedleGauge::readFinished();
    // Done after the tags are read, when x and y are known. The mouse methods compare pointer
    // positions with these areas directly, so the offset has to be in place first.
    leftArea.setOffset(x, y);
    rightArea.setOffset(x, y);
}

void CJoAmpsGauge::fetchValue() {
    CGauge::fetchValue();
    // The loop goes over pointers so that the members themselves are sent and keep their
    // responders, not copies of them.
    for (EventMessage* each :
         {&chargeMessage, &leftMeterMessage, &leftSwitchMessage, &rightMeterMessage, &rightSwitchMessage})
        each->sendAction(kMessageGetData);
}

void CJoAmpsGauge::setSwitch(EventMessage& message, std::int32_t v) {
    // A switch that nobody answers is skipped, so holding an area still selects its meter when no
    // switch is connected.
    if (!message.responder) return;
    message.setIntValue(v);
    message.sendAction(kMessageSetData);
}

int CJoAmpsGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (leftArea.contains(px, py)) {
        heldArea = &leftArea;
        // The opposite switch is set to 0 before this one is set to 1, so this gauge never asks
        // for both at once. Keep that order in the other branch too.
        setSwitch(rightSwitchMessage, 0);
        setSwitch(leftSwitchMessage, 1);
    } else if (rightArea.contains(px, py)) {
        heldArea = &rightArea;
        setSwitch(leftSwitchMessage, 0);
        setSwitch(rightSwitchMessage, 1);
    } else {
        // A click outside both areas leaves the held area, the switches and the target untouched.
        return 0;
    }
    if (target) *target = this;
    return 1;
}

int CJoAmpsGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // Nothing is sent here: the switches keep the values written by the press, and the needle goes
    // back to the charge message at its next fetch.
    heldArea = nullptr;
    return 0;
}

void CJoAmpsGauge::fetchNeedleValue() {
    // The held area is recognised by its address, so heldArea must point at this gauge's own
    // members or be null.
    EventMessage& shown = heldArea == &leftArea    ? leftMeterMessage
                          : heldArea == &rightArea ? rightMeterMessage
                                                   : chargeMessage;
    // With no responder the needle is given 0 and does not keep the reading of the message shown
    // before.
    double v = 0.0;
    if (shown.responder) {
        shown.dispatch(kMessageGetData);
        v = shown.realValue();
    }
    setValue(v);
}

int CJoAmpsGauge::setCursor(std::int32_t px, std::int32_t py) {
    // An area under the pointer that sets no cursor does not end the search; the gauge's own
    // cursor is the last resort.
    for (const CClickArea* area : {&leftArea, &rightArea})
        if (area->contains(px, py) && area->setCursor(this)) return 1;
    return CGauge::setCursor(px, py);
}

// ---- CJoRadarAltimeterGauge ----

CJoRadarAltimeterGauge::CJoRadarAltimeterGauge(const CJoRadarAltimeterGauge& other)
    : CNeedleGauge(other),
      dhLampName(other.dhLampName),
      dhLampX(other.dhLampX),
      dhLampY(other.dhLampY),
      markerName(other.markerName),
      markerX(other.markerX),
      markerY(other.markerY),
      dhTable(other.dhTable ? other.dhTable->clone() : nullptr),
      markerAngle(other.markerAngle),
      markerStep(other.markerStep),
      knobArea(other.knobArea),
      heldTime(other.heldTime),
      markerGiven(other.markerGiven) {
    // The receiver is set after each assignment, so that both messages name this gauge whatever
    // the assignment brought over.
    dhLampMessage = other.dhLampMessage;
    dhLampMessage.receiver = this;
    markerMessage = other.markerMessage;
    markerMessage.receiver = this;
    if (dhTable) dhTable->prepare();
}

CJoRadarAltimeterGauge::~CJoRadarAltimeterGauge() {
    // The table belongs to this gauge alone, which is why the copy constructor clones it and does
    // not share the pointer.
    delete dhTable;
    dhTable = nullptr;
}

void CJoRadarAltimeterGauge::freeModel() {
    CNeedleGauge::freeModel();
    delete dhTable;
    // Clearing the pointer keeps the destructor from deleting the table twice and lets the null
    // tests elsewhere skip it.
    dhTable = nullptr;
}

int CJoRadarAltimeterGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("dhms"):
            readMessage(&stream, &dhLampMessage);
            return kHandled;
        case makeTag("bMsg"):
            readMessage(&stream, &markerMessage);
            // Tells fetchValue to use this message and not derive one from the gauge's own.
            markerGiven = true;
            return kHandled;
        case makeTag("plit"):
            stream.readString(dhLampName);
            stream.readInt(dhLampX);
            stream.readInt(dhLampY);
            return kHandled;
        case makeTag("bug "):
            stream.readString(markerName);
            stream.readInt(markerX);
            stream.readInt(markerY);
            return kHandled;
        case makeTag("dhbt"):
            // A repeated tag reads into the table already there, so no earlier one is lost.
            if (!dhTable) dhTable = new CTable;
            dhTable->readFrom(stream, 1);
            return kHandled;
        case makeTag("knob"):
            knobArea.readFrom(stream, 1);
            return kHandled;
        default:
            return CNeedleGauge::handleTag(tagText, stream);
    }
}

void CJoRadarAltimeterGauge::readFinished() {
    CNeedleGauge::readFinished();
    if (!markerName.isEmpty()) markerFrames.load(markerName.text(), 0, 1);
    if (!dhLampName.isEmpty()) dhLampFrames.load(dhLampName.text(), 0, 1);
    knobArea.setOffset(x, y);
    if (dhTable) dhTable->prepare();
}

void CJoRadarAltimeterGauge::fetchValue() {
    CGauge::fetchValue();
    dhLampMessage.sendAction(kMessageGetData);
    if (markerGiven) {
        markerMessage.sendAction(kMessageGetData);
        return;
    }
    // Without a marker message of its own, the marker asks the gauge's subsystem for 'dhb_'.
    // Working on a copy keeps that answer from overwriting the main value, and the copy is taken
    // after the base fetch so that it starts from the message as that left it.
    markerMessage = message;
    markerMessage.receiver = this;
    markerMessage.send(kMessageGetData, makeTag("dhb_"), 0);
}

// Frame indices come from subsystem values: one the set does not hold draws nothing.
void CJoRadarAltimeterGauge::drawNeedles() {
    const std::int32_t sx = x + drawOffsetX, sy = y + drawOffsetY;
    if (dhLampMessage.responder && dhLampFrames.count > 0) {
        dhLampMessage.dispatch(kMessageGetData);
        const std::int32_t lamp = dhLampMessage.intValue();
        if (lamp >= 0 && lamp < dhLampFrames.count) {
            const CPackedBitmap& frame = dhLampFrames.frames[lamp];
            frame.drawRegion(sx + dhLampX, sy + dhLampY, 0, 0, frame.width, frame.height);
        }
    }
    if (markerFrames.count > 0) {
        double index = 0.0;
        if (markerMessage.responder) {
            markerMessage.dispatch(kMessageGetData);
            markerAngle = valueToAngle(markerMessage.realValue());
            // The marker has a picture per whole angle, so 42.7 shows frame 42. With no responder
            // the index stays at 0 and the first frame is drawn.
            index = std::trunc(markerAngle);
        }
        // The range is tested while the index is still a double, because converting one that does
        // not fit an int is undefined. A value that is not a number fails the test and draws
        // nothing.
        if (index >= 0.0 && index < markerFrames.count) {
            const CPackedBitmap& frame = markerFrames.frames[static_cast<int>(index)];
            frame.drawRegion(sx + markerX, sy + markerY, 0, 0, frame.width, frame.height);
        }
    }
    // The needle comes after the lamp and the marker and so lies over them; the knob is drawn
    // last.
    CNeedleGauge::drawNeedles();
    knobArea.drawFrame(sx, sy, -1);
}

int CJoRadarAltimeterGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons,
                                      CEventHandler** target) {
    if (!knobArea.contains(px, py)) return 0;
    // Time adds up over the calls of one press, and the marker stays still until it exceeds
    // kStepDelay. From then on each call enlarges the step by kStepGrowth, up to kLargestStep, so
    // a long hold moves faster.
    heldTime += frameStep;
    if (heldTime > kStepDelay) {
        markerStep = std::min(markerStep + kStepGrowth, kLargestStep);
        int moved = 0;
        if ((buttons & 1) && markerAngle > angleLow) {
            // The limit stops the last step from overshooting: at angle 3 with a step of 5 and a
            // low end of 0, the result is 0 and not -2. At the limit itself moved stays 0, so
            // nothing is written and the knob does not turn.
            markerAngle = std::max(markerAngle - markerStep, angleLow);
            moved = -1;
        } else if ((buttons & 2) && markerAngle < angleHigh) {
            markerAngle = std::min(markerAngle + markerStep, angleHigh);
            moved = 1;
        }
        if (moved != 0) {
            // The table turns the angle into the value the subsystem expects.
            if (dhTable) markerMessage.setRealValue(dhTable->lookup(markerAngle));
            markerMessage.dispatch(kMessageSetData);
            // Reading back at once leaves the subsystem's answer in the message, which showHelp
            // prints without asking again.
            markerMessage.dispatch(kMessageGetData);
            if (moved < 0)
                knobArea.previousFrame();
            else
                knobArea.nextFrame();
        }
    }
    // The press is claimed even during the delay, before anything has moved.
    if (target) *target = this;
    return 1;
}

int CJoRadarAltimeterGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // Both are cleared so that the next press waits out the delay again and starts with the
    // smallest step.
    markerStep = 0.0;
    heldTime = 0;
    return 0;
}

void CJoRadarAltimeterGauge::showHelp(int px, int py) {
    const StringSB height = gaugeUnitLine(*this, value);
    if (height.isEmpty()) {
        drawHelpBox(helpText.text(), nullptr, nullptr, nullptr, -1);
        return;
    }
    StringSB marker;
    // The marker's height is added only while the pointer is over the knob, from the last value
    // the message received.
    if (knobArea.contains(px, py)) marker = gaugeUnitLine(*this, markerMessage.realValue());
    drawHelpBox(helpText.text(), height.text(), marker.isEmpty() ? nullptr : marker.text(), nullptr, -1);
}

void CJoRadarAltimeterGauge::findArtFiles(StringList& list) {
    CNeedleGauge::findArtFiles(list);
    if (!markerName.isEmpty()) findArtFile(markerName.text(), list);
    if (!dhLampName.isEmpty()) findArtFile(dhLampName.text(), list);
    knobArea.findArtFiles(list);
}

int CJoRadarAltimeterGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (knobArea.contains(px, py) && knobArea.setCursor(this)) return 1;
    return CGauge::setCursor(px, py);
}

void CJoRadarAltimeterGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // The level is read back after the base call, and that result, not the argument, goes to the
    // lamp, the marker and the knob.
    const float shown = getBrightness();
    dhLampFrames.setBrightness(shown);
    markerFrames.setBrightness(shown);
    knobArea.setBrightness(shown);
}

CGauge* CJoRadarAltimeterGauge::clone() const {
    auto* copy = new CJoRadarAltimeterGauge(*this);
    // The copy constructor does not take over the lamp and marker frames, so they are loaded here
    // from the copied names.
    copy->readFinished();
    return copy;
}
