/*
 * Places glass displays in a cockpit panel and turns presses on the knobs around them into display
 * settings. fetchValue casts the message's responder to a display interface, which drawing and the
 * setting of values need. A knob press stores heldArea; drags add frameStep to timers that repeat
 * the step and enlarge it, and mouseUp resets them for the next press. The shared helpers take
 * lists of click areas, so tags, cursor and help are handled alike in both knobbed gauges.
 */
#include "cockpit/gauges/collinsgauges.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/subsystems/navigationgage.h"
#include "engine/drawsurface.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CCollinsPFDGauge::classRecord("CCollinsPFDGauge", makeTag("cpfd"), &newObject<CCollinsPFDGauge>,
                                               &CBitmapGauge::classRecord, 0);
const SClassInfo CCollinsNDGauge::classRecord("CCollinsNDGauge", makeTag("cnvd"), &newObject<CCollinsNDGauge>,
                                              &CBitmapGauge::classRecord, 0);

// Fits the display to the gauge's rectangle and draws it. The viewport must be set first, as
// draw() takes no position. Nothing is drawn for a null display or a corner that gaugeScreenPoint
// turns down, and a gauge without a light leaves the display's brightness as it was.
void drawGlassDisplayOverGauge(CGauge& gauge, IGlassDisplay* display) {
    if (!display) return;
    if (gauge.hasLight()) display->setBrightness(gauge.getBrightness());
    std::int32_t sx = 0, sy = 0;
    if (!gaugeScreenPoint(std::int64_t{gauge.x} + gauge.drawOffsetX, std::int64_t{gauge.y} + gauge.drawOffsetY, sx, sy))
        return;
    display->drawingSurface().setViewport(sx, sy, gauge.width, gauge.height, nullptr);
    display->draw();
}

const SClassInfo CCollinsADGauge::classRecord("CCollinsADGauge", makeTag("cadd"), &newObject<CCollinsADGauge>,
                                              &CBitmapGauge::classRecord, 0);
const SClassInfo CCollinsMNDGauge::classRecord("CCollinsMNDGauge", makeTag("cmnd"), &newObject<CCollinsMNDGauge>,
                                               &CBitmapGauge::classRecord, 0);

// ---- shared ----

int readCollinsArea(std::initializer_list<CClickArea*> areas, const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // An area's name doubles as its tag. With no match the stream is left unread, and the 0 lets
    // the caller pass the tag on to its base class.
    for (CClickArea* area : areas) {
        if (tag != makeTag(area->name)) continue;
        area->readFrom(stream, 1);
        return 1;
    }
    return 0;
}

void readCollinsMessage(CGauge& gauge, CStream& stream, EventMessage& into) {
    gauge.readMessage(&stream, &into);
    into.receiver = &gauge;
}

// Sends the request and returns whoever answered; a message that was not specified gives null and
// sends nothing.
CEventHandler* askCollinsSubsystem(EventMessage& message) {
    if (!message.specified) return nullptr;
    message.request(kMessageGetData);
    return message.responder;
}

int setCollinsCursor(CGauge& gauge, std::initializer_list<CClickArea*> areas, std::int32_t px, std::int32_t py) {
    if (CClickArea* area = firstAreaAt(areas, px, py)) return area->setCursor(&gauge);
    // The qualified call skips the override. A plain gauge.setCursor would run the derived gauge's
    // method, which calls this function again without end.
    return gauge.CGauge::setCursor(px, py);
}

void drawCollinsHelp(CGauge& gauge, const char* second) {
    gauge.drawHelpBox(gauge.helpText.text(), second, nullptr, nullptr, -1);
}

// Remainders keep their sign in C++, so 360 is added before the second one: -10 goes to 350, and
// 725 goes to 5, 365 and 5.
int wrapCollinsDegrees(int degrees) { return ((degrees % 360) + 360) % 360; }

namespace {

// Time in 1/65536 s.
constexpr std::int32_t kOneSecond = 65536;
constexpr std::int32_t kADRepeat = 16384;
constexpr std::int32_t kMNDRepeat = 8192;
constexpr int kADLargestStep = 10;  // grown past by its last step: 11
// Reached exactly, as the MND caps the step after adding 2: 1, 3, 5, 7, 9, 10.
constexpr int kMNDLargestStep = 10;

// The gauge's corner on the screen: its place moved by its draw offset.
bool collinsScreenCorner(const CGauge& gauge, std::int32_t& sx, std::int32_t& sy) {
    return gaugeScreenPoint(std::int64_t{gauge.x} + gauge.drawOffsetX, std::int64_t{gauge.y} + gauge.drawOffsetY, sx,
                            sy);
}

}  // namespace

// ---- AD ----

int CCollinsADGauge::handleTag(const char* tagText, CStream& stream) {
    if (readCollinsArea({&screenArea, &baroArea, &verticalSpeedArea, &altitudeArea, &inchesArea, &millibarArea},
                        tagText, stream))
        return kHandled;
    return CBitmapGauge::handleTag(tagText, stream);
}

void CCollinsADGauge::readFinished() {
    CBitmapGauge::readFinished();
    // screenArea isn't moved with the others, since drawNeedles adds the gauge's corner to it
    // itself.
    for (CClickArea* area : {&baroArea, &verticalSpeedArea, &altitudeArea, &inchesArea, &millibarArea})
        area->setOffset(x, y);
}

void CCollinsADGauge::fetchValue() {
    CGauge::fetchValue();
    display = dynamic_cast<ICollinsAD*>(message.responder);
}

void CCollinsADGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // The inches and millibar areas get no brightness or art; they serve for presses, cursor and
    // help.
    for (CClickArea* area : {&baroArea, &verticalSpeedArea, &altitudeArea}) area->setBrightness(level);
}

void CCollinsADGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (CClickArea* area : {&baroArea, &verticalSpeedArea, &altitudeArea}) area->findArtFiles(list);
}

int CCollinsADGauge::setCursor(std::int32_t px, std::int32_t py) {
    return setCollinsCursor(*this, {&baroArea, &verticalSpeedArea, &altitudeArea, &inchesArea, &millibarArea}, px,
                            py);
}

void CCollinsADGauge::showHelp(int px, int py) {
    if (!showAreaHelp(*this, {&baroArea, &verticalSpeedArea, &altitudeArea, &inchesArea, &millibarArea}, px, py))
        CGauge::showHelp(px, py);
}

void CCollinsADGauge::drawNeedles() {
    if (!display) return;
    if (hasLight()) display->setBrightness(getBrightness());
    std::int32_t sx = 0, sy = 0, screenX = 0, screenY = 0;
    if (!collinsScreenCorner(*this, sx, sy) ||
        !gaugeScreenPoint(std::int64_t{sx} + screenArea.left, std::int64_t{sy} + screenArea.top, screenX, screenY))
        return;
    // Reversed edges give a size of 0, not a negative one. The right and bottom edges aren't
    // counted: left 8 and right 208 make a width of 200.
    const std::int64_t w = std::max<std::int64_t>(0, std::int64_t{screenArea.right} - screenArea.left);
    const std::int64_t h = std::max<std::int64_t>(0, std::int64_t{screenArea.bottom} - screenArea.top);
    display->drawingSurface().setViewport(screenX, screenY, static_cast<int>(w), static_cast<int>(h), nullptr);
    display->draw();
    // Comes after the display, so the knob lies on top where they overlap. The units, set to 0 or
    // 1 in mouseDown, choose its frame.
    drawAreaFrame(baroArea, sx, sy, display->baroUnits());
}

int CCollinsADGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    // Knobs are tested first and captured without a change; the first drag makes the first step.
    // The two unit areas act at the press and return 0, so holding them repeats nothing.
    if (CClickArea* knob = firstAreaAt({&baroArea, &verticalSpeedArea, &altitudeArea}, px, py)) {
        heldArea = knob;
        if (target) *target = this;
        return 1;
    }
    if (display && inchesArea.contains(px, py)) display->setBaroUnits(0);
    if (display && millibarArea.contains(px, py)) display->setBaroUnits(1);
    return 0;
}

// After mouseUp repeatTimer is 0, so the next press steps on its first drag with time in it; later
// steps wait for more than 16384 units. The hold time is looked at only when a step is due, and
// past one second the step size grows by 2. At 9 it is still below the limit, so it ends at 11.
int CCollinsADGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (!display || !heldArea) return 1;
    repeatTimer -= frameStep;
    heldTime += frameStep;
    if (repeatTimer >= 0) return 1;
    repeatTimer = kADRepeat;
    if (heldTime > kOneSecond) {
        if (knobStep < kADLargestStep) knobStep += 2;
        heldTime = 0;
    }
    // Tested after the timers, so time spent off the knob still counts toward the next step and
    // its size.
    if (!heldArea->contains(px, py)) return 1;
    int sign = 0;
    if (buttons & 1)
        sign = -1;
    else if (buttons & 2)
        sign = 1;
    if (sign == 0) return 1;
    // At a step size of 3, one step changes vertical speed by 30, baro by 0.03 and altitude by
    // 300. With both buttons down, the lowering one wins.
    if (heldArea == &verticalSpeedArea)
        display->setVerticalSpeed(display->verticalSpeed() + static_cast<float>(sign * 10 * knobStep));
    else if (heldArea == &baroArea)
        display->setBaro(display->baro() + static_cast<float>(sign) * 0.01f * static_cast<float>(knobStep));
    else if (heldArea == &altitudeArea)
        display->setSelectedAltitude(display->selectedAltitude() + sign * 100 * knobStep);
    return 1;
}

int CCollinsADGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    heldArea = nullptr;
    repeatTimer = heldTime = 0;
    knobStep = 1;
    return 0;
}

// ---- MND ----

CCollinsMNDGauge::CCollinsMNDGauge() : autopilotMessage(this), navInstrumentMessage(this) {}

int CCollinsMNDGauge::handleTag(const char* tagText, CStream& stream) {
    if (readCollinsArea({&formatArea, &headingArea, &courseArea, &brightnessArea}, tagText, stream)) return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("ap__"):
            readCollinsMessage(*this, stream, autopilotMessage);
            return kHandled;
        case makeTag("obs_"):
            readCollinsMessage(*this, stream, navInstrumentMessage);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CCollinsMNDGauge::readFinished() {
    CBitmapGauge::readFinished();
    for (CClickArea* area : {&formatArea, &headingArea, &courseArea, &brightnessArea}) area->setOffset(x, y);
}

void CCollinsMNDGauge::fetchValue() {
    CGauge::fetchValue();
    display = dynamic_cast<ICollinsMND*>(message.responder);
    // A pointer changes only if its message was specified, and becomes null when the answering
    // subsystem is of another class.
    if (navInstrumentMessage.specified)
        navInstrument = dynamic_cast<CNavigationGage*>(askCollinsSubsystem(navInstrumentMessage));
    if (autopilotMessage.specified)
        autopilot = dynamic_cast<CAutopilotPanel*>(askCollinsSubsystem(autopilotMessage));
}

int CCollinsMNDGauge::setCursor(std::int32_t px, std::int32_t py) {
    return setCollinsCursor(*this, {&formatArea, &headingArea, &courseArea, &brightnessArea}, px, py);
}

void CCollinsMNDGauge::showHelp(int px, int py) {
    StringSB text;
    char line[300];
    // The order within each test matters: showHelp fills in the text once the point is known to be
    // inside, and the instrument is checked before its heading is printed. Without the instrument,
    // the remaining areas are tried and then the gauge's own help.
    if (courseArea.contains(px, py) && courseArea.showHelp(text) && navInstrument) {
        std::snprintf(line, sizeof line, "%d%c (%s)", navInstrument->obsHeading(), static_cast<char>(175),
                      text.text());
    } else if (headingArea.contains(px, py) && headingArea.showHelp(text) && autopilot) {
        std::snprintf(line, sizeof line, "%d%c (%s)", autopilot->headingBug(), static_cast<char>(175), text.text());
    } else if ((formatArea.contains(px, py) && formatArea.showHelp(text)) ||
               (brightnessArea.contains(px, py) && brightnessArea.showHelp(text))) {
        std::snprintf(line, sizeof line, "%s", text.text());
    } else {
        CGauge::showHelp(px, py);
        return;
    }
    drawCollinsHelp(*this, line);
}

int CCollinsMNDGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    const auto capture = [&](CClickArea& area) {
        heldArea = &area;
        if (target) *target = this;
        return 1;
    };
    // Formats change once at the press; formatArea is never stored in heldArea, so it can't
    // repeat.
    if (display && formatArea.contains(px, py)) {
        if (buttons & 1)
            display->previousFormat();
        else if (buttons & 2)
            display->nextFormat();
    }
    // A knob that set a continuous value repeats while held; one that toggled acts once.
    if (display && headingArea.contains(px, py)) {
        int continuous = 0;
        if (buttons & 1)
            continuous = display->headingDown(knobStep);
        else if (buttons & 2)
            continuous = display->headingUp(knobStep);
        // The display has already made the first step by now, and capturing adds the repeats.
        if (continuous == 1) return capture(headingArea);
    }
    if (display && courseArea.contains(px, py)) {
        int continuous = 0;
        if (buttons & 1)
            continuous = display->courseDown(knobStep);
        else if (buttons & 2)
            continuous = display->courseUp(knobStep);
        if (continuous == 1) return capture(courseArea);
    }
    // Captured without a first step, and even with no display, which mouseDrag checks for itself.
    if (brightnessArea.contains(px, py)) return capture(brightnessArea);
    return 0;
}

int CCollinsMNDGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // Off the knob the timers stand still, unlike the AD's, and go on from the same count when the
    // pointer returns.
    if (!heldArea || !heldArea->contains(px, py)) return 1;
    repeatTime += frameStep;
    heldTime += frameStep;
    if (heldTime > kOneSecond) {
        knobStep = std::min(knobStep + 2, kMNDLargestStep);
        heldTime = 0;
    }
    // This timer counts up from 0, so the first repeat waits: with frames of 4096, the third drag
    // reaches 12288 and is the first past 8192.
    if (repeatTime <= kMNDRepeat) return 1;
    repeatTime = 0;
    const bool down = (buttons & 1) != 0;
    if (!display || (!down && !(buttons & 2))) return 1;
    if (heldArea == &brightnessArea) {
        if (down)
            display->dimmer();
        else
            display->brighter();
        return 1;
    }
    if (heldArea == &courseArea) return down ? display->courseDown(knobStep) : display->courseUp(knobStep);
    if (heldArea == &headingArea) return down ? display->headingDown(knobStep) : display->headingUp(knobStep);
    return 1;
}

int CCollinsMNDGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // Without this reset, the next press would take its first step at the size this one had grown
    // to.
    heldArea = nullptr;
    repeatTime = heldTime = 0;
    knobStep = 1;
    return 0;
}
