/*
 * Draws a compass gauge whose art is picked by whole degrees: the card by the heading, the course
 * items by the course minus the heading. Panel tags fill in names, places and messages,
 * readFinished turns the names into bitmaps, and fetchValue finds the subsystems and the radio.
 * Each drawNeedles then polls the messages, computes the course and deviations into members, and
 * draws; drawOverlay uses the same members, so it belongs after drawNeedles. The knobs write
 * either straight into a GPS receiver or through the course and marker messages.
 */
#include "cockpit/gauges/hsi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cockpit/gauges/heldknob.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/object/registry.h"
#include "ui/gps/kln89gps.h"
#include "core/radio/navindication.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "engine/bitmapmanager.h"
#include "engine/packedbitmap.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CHorizontalSituationGauge::classRecord("CHorizontalSituationGauge", makeTag("hsi_"),
                                                        &newObject<CHorizontalSituationGauge>,
                                                        &CBitmapGauge::classRecord, 0);

namespace {

void readHsiArt(CStream& stream, StringSB& name, std::int32_t& x, std::int32_t& y) {
    stream.readString(name);
    stream.readInt(x);
    stream.readInt(y);
}

void readHsiMessage(CGauge& gauge, CStream& stream, EventMessage& into) {
    gauge.readMessage(&stream, &into);
    into.receiver = &gauge;
}

// A message given in the panel file asks its subsystem; one never given asks nobody.
void askHsiSubsystem(EventMessage& message) {
    if (message.specified) message.sendAction(kMessageGetData);
}

void pollHsiSubsystem(EventMessage& message) {
    // A message without a responder is skipped and keeps the value it last had.
    if (message.responder) message.dispatch(kMessageGetData);
}

// 360 names the same course as 0 but draws as 359.
std::int32_t hsiCourseOf(std::int32_t degrees) { return degrees == 360 ? 359 : wrap360i(degrees); }

}  // namespace

std::int32_t hsiWholeDegrees(double degrees) {
    // The test is written as a negation so that NaN fails it too. Both limits are excluded, which
    // keeps the cast below within what an int32 can hold; outside them the cast would be
    // undefined. 350.7 gives 350, and infinity gives -1, which drawArtFrame takes as no frame.
    if (!(degrees > -2147483648.0 && degrees < 2147483648.0)) return -1;
    return static_cast<std::int32_t>(degrees);
}

CHorizontalSituationGauge::CHorizontalSituationGauge() {
    sourceMessage.receiver = this;
    courseMessage.receiver = this;
    markerMessage.receiver = this;
}

int CHorizontalSituationGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // Seven items share one layout in the panel file, a name followed by x and y. The rows point
    // into this gauge, so a match fills the member in place. A new item of this kind also has to
    // be added to the lists in readFinished, setBrightness, findArtFiles and clone.
    const std::pair<std::uint32_t, SHsiArt*> artTags[] = {
        {makeTag("comp"), &card},  {makeTag("cour"), &pointer}, {makeTag("apbg"), &marker},  {makeTag("devi"), &bar},
        {makeTag("devb"), &scale}, {makeTag("to__"), &toFlag},  {makeTag("from"), &fromFlag}};
    for (const auto& [artTag, art] : artTags) {
        if (artTag != tag) continue;
        readHsiArt(stream, art->name, art->x, art->y);
        return kHandled;
    }
    switch (tag) {
        // This one is a single picture with fields of its own, not a frame set, so it stays out of
        // the table.
        case makeTag("glid"):
            readHsiArt(stream, glideName, glideX, glideY);
            return kHandled;
        case makeTag("lcdf"):
            stream.readFloat(lateralScale);
            return kHandled;
        case makeTag("gsdf"):
            stream.readFloat(glideSlopeScale);
            return kHandled;
        case makeTag("radi"):
            // Kept as text here; fetchValue turns it back into a tag for the radio lookup.
            tagToString(stream.readCode(), radioTag);
            stream.readInt(radioUnit);
            return kHandled;
        case makeTag("knob"):
            courseKnob.readFrom(stream, 1);
            return kHandled;
        case makeTag("apkb"):
            markerKnob.readFrom(stream, 1);
            return kHandled;
        case makeTag("fcs_"):
            // Makes fetchValue try the source message before the radio named by 'radi'.
            sourceFlags |= 1;
            readHsiMessage(*this, stream, sourceMessage);
            return kHandled;
        case makeTag("obsm"):
            readHsiMessage(*this, stream, courseMessage);
            return kHandled;
        case makeTag("bugm"):
            readHsiMessage(*this, stream, markerMessage);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

// Also run by clone on the copy, so it must work from the names and knobs alone. An item with no
// name, or a gauge read while there is no bitmap manager, ends with a null pointer, and the
// drawing code skips it.
void CHorizontalSituationGauge::readFinished() {
    CBitmapGauge::readFinished();
    for (SHsiArt* art : {&card, &pointer, &marker, &bar, &scale, &toFlag, &fromFlag})
        art->frames =
            art->name.isEmpty() || !packedBitmapManager ? nullptr : packedBitmapManager->getBitmapSet(art->name.text());
    glide = glideName.isEmpty() || !packedBitmapManager ? nullptr : packedBitmapManager->getBitmap(glideName.text());
    // The knob rectangles are given relative to the gauge, while mouse positions are not. With the
    // gauge at 10, a knob spanning 20 to 29 answers at 30 to 39.
    courseKnob.setOffset(x, y);
    markerKnob.setOffset(x, y);
}

// ---- the radio, the course and the indications ----

CKLN89GPSRadio* CHorizontalSituationGauge::gpsRadio() const { return dynamic_cast<CKLN89GPSRadio*>(radio); }

// Finds who answers each message and which radio to follow. The source message wins if something
// responds to it, even when its selector finds no radio; otherwise the tag and unit from 'radi'
// decide.
void CHorizontalSituationGauge::fetchValue() {
    CGauge::fetchValue();
    askHsiSubsystem(courseMessage);
    askHsiSubsystem(markerMessage);
    if (sourceFlags & 1) {
        askHsiSubsystem(sourceMessage);
        if (sourceMessage.responder) {
            radio = findRadioBySelector(vehicle, sourceMessage.intValue());
            return;
        }
    }
    radio = findRadio(vehicle, makeTag(radioTag), 0, radioUnit);
}

int CHorizontalSituationGauge::pollValue(int ignored) {
    CGauge::pollValue(ignored);
    // Read before the polling below overwrites it, since a changed selector is what triggers the
    // switch.
    const std::int32_t before = sourceMessage.intValue();
    pollHsiSubsystem(courseMessage);
    pollHsiSubsystem(markerMessage);
    pollHsiSubsystem(sourceMessage);
    const std::int32_t selector = sourceMessage.intValue();
    // The radio is looked up again only when the selector changes, not on each poll.
    if (selector == before) return 1;
    // gpsRadio() looks at the current radio, so this has to be taken before radio is reassigned.
    CKLN89GPSRadio* previousGps = gpsRadio();
    CRadio* previous = radio;
    radio = findRadioBySelector(vehicle, selector);
    if (radio == previous || !courseMessage.responder) return 1;
    // The course follows the source across a switch between GPS and NAV.
    if (previousGps) {
        // turnCourse leaves "incr" or "decr" in the message's action. Clearing it makes this a
        // plain set of the value, not one more step.
        courseMessage.setIntValue(previousGps->selectedCourse);
        courseMessage.action = 0;
        courseMessage.dispatch(kMessageSetData);
    } else if (CKLN89GPSRadio* gps = gpsRadio()) {
        // The course message was polled above, so the receiver starts from the current course.
        gps->selectedCourse = courseMessage.intValue();
    }
    return 1;
}

std::int32_t CHorizontalSituationGauge::courseShown() const {
    if (courseMessage.responder) return hsiCourseOf(courseMessage.intValue());
    // With no course subsystem the heading serves as the course: 123.9 gives 123.
    const std::int32_t heading = hsiWholeDegrees(message.realValue());
    return heading == 360 ? 359 : heading;
}

// The course goes in as the caller's choice and may come out as the receiver's. The early returns
// leave the deviations untouched, so the bar stays where it last was.
std::int32_t CHorizontalSituationGauge::computeIndication(std::int32_t& course) {
    if (!radio || !vehicle) return navstate::kNone;
    SNavIndication out;
    if (CKLN89GPSRadio* gps = gpsRadio()) {
        if (!gps->isActive()) return navstate::kNone;
        // Set before the guidance checks, so the pointer follows an active receiver's course even
        // when it has no waypoint to steer to.
        course = gps->selectedCourse;
        if (gps->navigationMode == CKLN89GPSRadio::kNoGuidance ||
            gps->activeWaypoint.kind == CKLN89GPSRadio::kNoWaypoint)
            return navstate::kNone;
        computeGpsIndication(*vehicle, gps->activeWaypoint.position, gps->legTrueCourse(), course, 0.0, out);
        lateralDeviation = out.lateralDeviation;
        return out.toFrom;
    }
    // An inactive radio passes a null station instead of returning early, so all three members are
    // still rewritten.
    computeNavIndication(*vehicle, radio->isActive() ? radio->tunedStation() : nullptr, radio->ilsLocalizer(),
                         radio->glideSlopeSource(), course, out);
    glideSlopeDeviation = out.glideSlopeDeviation;
    glideSlopeHidden = out.glideSlopeHidden;
    lateralDeviation = out.lateralDeviation;
    return out.toFrom;
}

// ---- drawing ----

// A frame outside the set draws nothing.
void CHorizontalSituationGauge::drawArtFrame(const SHsiArt& art, std::int32_t frame, std::int64_t dx,
                                             std::int64_t dy) const {
    // The -1 that hsiWholeDegrees gives for an unusable angle ends here, as does frame 8 of an
    // 8-frame set.
    if (!art.frames || frame < 0 || frame >= art.frames->count) return;
    const CPackedBitmap& picture = art.frames->frames[frame];
    std::int32_t px = 0, py = 0;
    // The sum is made in 64 bits so that large offsets from the panel file can't overflow before
    // the range check.
    if (!gaugeScreenPoint(std::int64_t{x} + drawOffsetX + art.x + dx, std::int64_t{y} + drawOffsetY + art.y + dy, px,
                          py))
        return;
    // The last two arguments are the far corner, included in the region: a one-pixel picture
    // passes 0 and 0.
    picture.drawRegion(px, py, 0, 0, picture.width - 1, picture.height - 1);
}

void CHorizontalSituationGauge::drawNeedles() {
    // Has to come first, because it refreshes the messages and may replace the radio that
    // everything below reads.
    pollValue(0);
    const double heading = message.realValue();
    std::int32_t course = courseShown();
    const std::int32_t state = computeIndication(course);
    // A course taken from the heading itself points straight up.
    const CKLN89GPSRadio* gps = gpsRadio();
    // Without this case the fraction of the heading would show: heading 123.9 gives course 123,
    // the difference -0.9 wraps to 359.1, and the pointer would sit at 359 instead of 0.
    const bool followsHeading = !courseMessage.responder && !(gps && gps->isActive());
    // Wrapping comes before truncation: course 10 at heading 350.7 is -340.7, which wraps to 19.3
    // and draws frame 19.
    const std::int32_t relative = followsHeading ? 0 : hsiWholeDegrees(wrap360(course - heading));

    drawArtFrame(scale, relative);
    // The frame set is shared, so this gauge's brightness is applied again right before the card
    // is drawn.
    if (card.frames) card.frames->setBrightness(getBrightness());
    drawArtFrame(card, hsiWholeDegrees(heading));
    std::int32_t markerFrame = 0;
    if (markerMessage.responder && marker.frames) {
        // Spreads one turn over the set, whatever its size. With 8 frames, a marker 90 degrees
        // from the heading gives 7 * 0.25 = 1.75, so frame 1. Without a responder frame 0 is
        // drawn.
        const double turned = wrap360(markerMessage.intValue() - heading) / 360.0;
        markerFrame = hsiWholeDegrees((marker.frames->count - 1) * turned);
    }
    drawArtFrame(marker, markerFrame);
    if (state == navstate::kFrom) drawArtFrame(fromFlag, relative);
    if (state == navstate::kTo) drawArtFrame(toFlag, relative);
    drawArtFrame(pointer, relative);

    // The bar moves across the course pointer by the deviation, toward the course line.
    const double shift = -(static_cast<double>(lateralScale) * lateralDeviation);
    // The shift is laid along the turned pointer's crosswise axis, with y growing downward. At
    // relative 20, scale 23 and deviation 1 the shift is -23, giving -21.6 and -7.9, truncated to
    // -21 and -7.
    const double angle = relative * (3.14159265358979 / 180.0);
    const double dx = std::trunc(shift * std::cos(angle)), dy = std::trunc(shift * std::sin(angle));
    // Converting a NaN, an infinity or a huge double to an integer is undefined, so the bar is
    // left out in those cases.
    if (std::isfinite(dx) && std::isfinite(dy) && std::fabs(dx) < kGaugeScreenReach &&
        std::fabs(dy) < kGaugeScreenReach)
        drawArtFrame(bar, relative, static_cast<std::int64_t>(dx), static_cast<std::int64_t>(dy));
}

void CHorizontalSituationGauge::drawOverlay() {
    CBitmapGauge::drawOverlay();
    const std::int64_t gx = std::int64_t{x} + drawOffsetX, gy = std::int64_t{y} + drawOffsetY;
    if (glideSlopeHidden == 0 && glide && !glide->isEmpty()) {
        // A positive deviation moves the picture up, as y grows downward. With the gauge at y 10,
        // glideY 100, scale 20, deviation 0.5 and a one-pixel picture: 110 - 10 + 0 = 100.
        const double top = std::trunc(static_cast<double>(gy + glideY) -
                                      static_cast<double>(glideSlopeScale) * glideSlopeDeviation + glide->height / 2);
        std::int32_t px = 0, py = 0;
        if (std::isfinite(top) && std::fabs(top) < kGaugeScreenReach &&
            gaugeScreenPoint(gx + glideX, static_cast<std::int64_t>(top), px, py))
            glide->drawRegion(px, py, 0, 0, glide->width - 1, glide->height - 1);
    }
    std::int32_t px = 0, py = 0;
    if (!gaugeScreenPoint(gx, gy, px, py)) return;
    courseKnob.drawFrame(px, py, -1);
    markerKnob.drawFrame(px, py, -1);
}

// ---- the knobs ----

int CHorizontalSituationGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    // Runs before the hit test, so a press that misses both knobs goes through it too.
    pressHeldKnob(knobRepeat, knobHold);
    if (!courseKnob.contains(px, py) && !markerKnob.contains(px, py)) return 0;
    if (target) *target = this;
    return 1;
}

int CHorizontalSituationGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    for (CClickArea* knob : {&courseKnob, &markerKnob}) {
        if (!knob->contains(px, py)) continue;
        // Zero means no step is due yet. It is asked for only while the pointer is over a knob.
        const std::int32_t step = heldKnobStep(knobRepeat, knobHold);
        // Bit 0 turns down and bit 1 turns up; with both held, down wins.
        const bool down = (buttons & 1) != 0, up = !down && (buttons & 2) != 0;
        if (!step || !(down || up)) continue;
        // The knob picture moves one frame per drag that acts, however many degrees the step
        // holds.
        if (down)
            knob->previousFrame();
        else
            knob->nextFrame();
        if (knob == &courseKnob)
            turnCourse(up, step);
        else
            turnMarker(up, step);
    }
    return 1;
}

// A GPS course turned across north keeps what is left of the step: 355 + 6 is 1.
void CHorizontalSituationGauge::turnCourse(bool up, std::int32_t step) {
    if (CKLN89GPSRadio* gps = gpsRadio()) {
        gps->selectedCourse = wrap360i(gps->selectedCourse + (up ? step : -step));
        return;
    }
    // The command carries a direction but no amount, so it is sent once per degree: a step of 3 up
    // from 10 gives 11, 12 and 13.
    courseMessage.action = makeTag(up ? "incr" : "decr");
    for (std::int32_t i = 0; i < step; ++i) courseMessage.dispatch(kMessageSetData);
}

// So does the heading marker: 358 + 3 is 1.
void CHorizontalSituationGauge::turnMarker(bool up, std::int32_t step) {
    markerMessage.setIntValue(wrap360i(markerMessage.intValue() + (up ? step : -step)));
    markerMessage.dispatch(kMessageSetData);
}

int CHorizontalSituationGauge::setCursor(std::int32_t px, std::int32_t py) {
    if (courseKnob.contains(px, py)) return courseKnob.setCursor(this);
    if (markerKnob.contains(px, py)) return markerKnob.setCursor(this);
    return CBitmapGauge::setCursor(px, py);
}

// ---- help, art and copies ----

void CHorizontalSituationGauge::showHelp(std::int32_t px, std::int32_t py) {
    // Only these two messages are polled, so asking for help doesn't switch the radio.
    pollHsiSubsystem(courseMessage);
    pollHsiSubsystem(markerMessage);
    std::int32_t course = courseShown();
    // Taken even from an inactive receiver, for which computeIndication leaves the course alone.
    // That is also the course the knob turns.
    if (CKLN89GPSRadio* gps = gpsRadio()) course = hsiCourseOf(gps->selectedCourse);
    const std::int32_t state = computeIndication(course);
    char line[80];
    if (courseKnob.contains(px, py)) {
        const char* flag = state == navstate::kTo ? "TO" : state == navstate::kFrom ? "FR" : "OFF";
        std::snprintf(line, sizeof line, "%d%c [%s] (%s)", course, static_cast<char>(175), flag, translateText("OBS"));
    } else if (markerKnob.contains(px, py)) {
        std::snprintf(line, sizeof line, "%d%c (%s)", markerMessage.intValue(), static_cast<char>(175),
                      translateText("AP Course"));
    } else {
        CBitmapGauge::showHelp(px, py);
        return;
    }
    drawHelpBox(helpText.text(), line, nullptr, nullptr, -1);
}

void CHorizontalSituationGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // Read back after the base class has taken the level, so the art gets the base's resulting
    // brightness while the knobs get the raw level.
    const float tint = getBrightness();
    for (const SHsiArt* art : {&card, &pointer, &marker, &bar, &scale, &toFlag, &fromFlag})
        if (art->frames) art->frames->setBrightness(tint);
    if (glide) glide->setBrightness(tint);
    courseKnob.setBrightness(level);
    markerKnob.setBrightness(level);
}

// Works from the names, not the loaded sets, so it doesn't depend on readFinished having run.
void CHorizontalSituationGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const StringSB* name :
         {&card.name, &pointer.name, &marker.name, &bar.name, &scale.name, &toFlag.name, &fromFlag.name, &glideName})
        if (!name->isEmpty()) findArtFile(name->text(), list);
    courseKnob.findArtFiles(list);
    markerKnob.findArtFiles(list);
}

CGauge* CHorizontalSituationGauge::clone() const {
    auto* copy = new CHorizontalSituationGauge;
    // Copies only the base part; each member of this class has to be listed below, so a new field
    // needs a line here. The two knob times are not copied and start at zero.
    static_cast<CBitmapGauge&>(*copy) = *this;
    copy->card = card;
    copy->pointer = pointer;
    copy->marker = marker;
    copy->bar = bar;
    copy->scale = scale;
    copy->toFlag = toFlag;
    copy->fromFlag = fromFlag;
    copy->glideName = glideName;
    copy->glideX = glideX;
    copy->glideY = glideY;
    copy->lateralScale = lateralScale;
    copy->glideSlopeScale = glideSlopeScale;
    copy->courseKnob = courseKnob;
    copy->markerKnob = markerKnob;
    std::memcpy(copy->radioTag, radioTag, sizeof radioTag);
    copy->radioUnit = radioUnit;
    copy->sourceFlags = sourceFlags;
    for (auto [to, from] :
         {std::pair{&copy->sourceMessage, &sourceMessage}, std::pair{&copy->courseMessage, &courseMessage},
          std::pair{&copy->markerMessage, &markerMessage}}) {
        *to = *from;
        // The assignment also brought over the original as receiver. Left so, the copy's messages
        // would point at another gauge, and dangle once that one is deleted.
        to->receiver = copy;
    }
    copy->radio = radio;
    copy->lateralDeviation = lateralDeviation;
    copy->glideSlopeDeviation = glideSlopeDeviation;
    copy->glideSlopeHidden = glideSlopeHidden;
    // Comes last because it needs the copied names and knobs; it also finds the glide picture,
    // which isn't copied above.
    copy->readFinished();
    return copy;
}
