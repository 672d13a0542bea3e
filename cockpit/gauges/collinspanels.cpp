/*
 * Works three Collins panels: the EFIS selection panel, the V-speed panel and the HF radio head.
 * Each reads its click areas from the panel file, moves them to the gauge's place once reading is
 * finished, and on each fetch looks up the subsystem it controls, which stays null when the
 * responder is of another kind. A press either acts at once or captures a knob in heldArea;
 * mouseDrag then repeats the knob's step by counting frameStep down, and mouseUp clears the held
 * state. The settings themselves live in the subsystems, so drawing and help read them from there
 * each time.
 */
#include "cockpit/gauges/collinspanels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/collinsgauges.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/input/keys.h"
#include "core/input/mouse.h"
#include "core/object/registry.h"
#include "core/radio/hfradio.h"
#include "core/sim/situation.h"
#include "engine/bitfont.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"

const SClassInfo CCollinsEFISSelectionPanel::classRecord("CCollinsEFISSelectionPanel", makeTag("cesp"),
                                                         &newObject<CCollinsEFISSelectionPanel>,
                                                         &CBitmapGauge::classRecord, 0);
const SClassInfo CCollinsVSpeedPanel::classRecord("CCollinsVSpeedPanel", makeTag("cvsp"),
                                                  &newObject<CCollinsVSpeedPanel>, &CBitmapGauge::classRecord, 0);
const SClassInfo CCollinsHFRadioGauge::classRecord("CCollinsHFRadioGauge", makeTag("khfr"),
                                                   &newObject<CCollinsHFRadioGauge>, &CBitmapGauge::classRecord, 0);

namespace {

// Times in 1/65536 s.
constexpr std::int32_t kPanelSecond = 65536;
// The wait between two steps of a held knob on the EFIS and V-speed panels.
constexpr std::int32_t kEighthSecond = 8192;
// The wait between two steps of a held knob on the radio head.
constexpr std::int32_t kQuarterSecond = 16384;
// The step of the bearing and course knobs grows 1, 3, 5, 7, 9 and then stops at 10.
constexpr std::int32_t kEFISLargestStep = 10;
// Cast because 175 does not fit a signed char; the help lines print it with %c straight after the
// number.
constexpr char kDegreeSign = static_cast<char>(175);

// The gauge's corner on the screen, wide: its place moved by its draw offset.
std::int64_t panelScreenX(const CGauge& gauge) { return std::int64_t{gauge.x} + gauge.drawOffsetX; }
// Summed in 64 bits, so a large place plus a large offset cannot overflow; gaugeScreenPoint later
// decides whether the result can be drawn.
std::int64_t panelScreenY(const CGauge& gauge) { return std::int64_t{gauge.y} + gauge.drawOffsetY; }

// -1 for the down bit (bit 0), else 1 for the up bit (bit 1), 0 for neither.
int downFirst(std::int32_t buttons) {
    // Both buttons together, value 3, count as down because bit 0 is tested first.
    if (buttons & 1) return -1;
    return (buttons & 2) ? 1 : 0;
}

// The course sources the panel selects, in their order.
constexpr std::int32_t kCourseSources[] = {0, 1, 3, 5};

// The position of a source in the list, or -1 for one the panel does not offer: source 3 gives 2,
// source 2 gives -1. The panel steps and draws by this position, which is how it passes over the
// gaps in the source numbers. The loop's 4 has to match the list's length.
int courseSourceIndex(std::int32_t source) {
    for (int i = 0; i < 4; ++i)
        if (kCourseSources[i] == source) return i;
    return -1;
}

// The range is checked before the table is read. An unknown source gives an empty name, so the
// help line ends in empty brackets.
const char* bearingSourceName(std::int32_t source) {
    static const char* const names[] = {"OFF", "VOR1", "VOR2", "WPT", "ADF"};
    return source >= 0 && source < 5 ? translateText(names[source]) : "";
}

// Not the numbering of the bearing sources: 2 is VOR2 there and has no name here.
const char* courseSourceName(std::int32_t source) {
    switch (source) {
        case 0: return translateText("OFF");
        case 1: return translateText("VOR1");
        case 3: return translateText("WPT");
        case 5: return translateText("MLS");
        default: return "";
    }
}

// The same rule as for the bearing sources: a format outside 0 to 2 gives an empty name.
const char* formatName(std::int32_t format) {
    static const char* const names[] = {"Rose", "Approach", "Enroute"};
    return format >= 0 && format < 3 ? translateText(names[format]) : "";
}

// The rectangles stay relative to the gauge; the offset is what lets contains take panel points.
// Drawing adds the gauge's corner itself.
void setOffsets(std::initializer_list<CClickArea*> areas, std::int32_t x, std::int32_t y) {
    for (CClickArea* area : areas) area->setOffset(x, y);
}

}  // namespace

// ---- EFIS selection panel ----

CCollinsEFISSelectionPanel::CCollinsEFISSelectionPanel()
    : pfdMessage(this), ndMessage(this), mndMessage(this), adMessage(this), autopilotMessage(this) {}

// One list for reading, placing, art and brightness, so an area added here gets all four. Its
// cursor, mouse, help and drawing are written out separately. The two indicators are in the list
// because they have art, though they take no clicks.
#define EFIS_AREAS                                                                                             \
    &bearingArea, &bearingSourceArea, &bearingSourceIndicator, &decisionHeightArea, &formatArea, &weatherArea, \
        &secondPointerArea, &navaidArea, &courseArea, &courseSourceArea, &courseSourceIndicator

int CCollinsEFISSelectionPanel::handleTag(const char* tagText, CStream& stream) {
    // Areas are tried first; a result of 0 means that no area has this name and that the tag may
    // be a message or one of the gauge's own.
    if (readCollinsArea({EFIS_AREAS}, tagText, stream)) return kHandled;
    switch (makeTag(tagText)) {
        case makeTag("pfdm"): readCollinsMessage(*this, stream, pfdMessage); return kHandled;
        case makeTag("ehim"): readCollinsMessage(*this, stream, ndMessage); return kHandled;
        case makeTag("mndm"): readCollinsMessage(*this, stream, mndMessage); return kHandled;
        case makeTag("adm_"): readCollinsMessage(*this, stream, adMessage); return kHandled;
        case makeTag("aplt"): readCollinsMessage(*this, stream, autopilotMessage); return kHandled;
        default: return CGauge::handleTag(tagText, stream);
    }
}

void CCollinsEFISSelectionPanel::readFinished() {
    CGauge::readFinished();
    // Done here and not while reading, because the gauge's place is certain only once the whole
    // record has been read, whatever the order of its tags.
    setOffsets({EFIS_AREAS}, x, y);
}

void CCollinsEFISSelectionPanel::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    for (CClickArea* area : {EFIS_AREAS}) area->findArtFiles(list);
}

void CCollinsEFISSelectionPanel::setBrightness(float level) {
    CGauge::setBrightness(level);
    for (CClickArea* area : {EFIS_AREAS}) area->setBrightness(level);
}

// A message that the panel file did not give is not asked, and its pointer stays as it was. A
// given one is asked on every fetch, so a subsystem that has gone or is of another kind turns into
// null.
void CCollinsEFISSelectionPanel::fetchValue() {
    CGauge::fetchValue();
    // The autopilot message is read for the file's sake; the panel never asks it.
    if (pfdMessage.specified) pfd = dynamic_cast<ICollinsPFD*>(askCollinsSubsystem(pfdMessage));
    if (ndMessage.specified) nd = dynamic_cast<ICollinsND*>(askCollinsSubsystem(ndMessage));
    if (mndMessage.specified) mnd = dynamic_cast<ICollinsMND*>(askCollinsSubsystem(mndMessage));
    if (adMessage.specified) ad = dynamic_cast<ICollinsAD*>(askCollinsSubsystem(adMessage));
}

// The indicators are left out, as they only show a value. Where areas overlap, the earlier one in
// this list gives the cursor.
int CCollinsEFISSelectionPanel::setCursor(std::int32_t px, std::int32_t py) {
    return setCollinsCursor(*this,
                            {&bearingArea, &bearingSourceArea, &decisionHeightArea, &formatArea, &weatherArea,
                             &secondPointerArea, &navaidArea, &courseArea, &courseSourceArea},
                            px, py);
}

void CCollinsEFISSelectionPanel::drawNeedles() {
    // Without a navigation display all three values are 0, so the first frames are drawn.
    const std::int32_t bearing = nd ? nd->bearingSource() : 0;
    const std::int32_t course = nd ? nd->courseSource() : 0;
    const std::int32_t format = nd ? nd->displayFormat() : 0;
    const std::int64_t bx = panelScreenX(*this), by = panelScreenY(*this);
    // A value without a frame draws nothing (a negative one would draw the current frame).
    if (bearing >= 0) drawAreaFrame(bearingSourceIndicator, bx, by, bearing);
    // The frame is the position in the source list, not the source: source 5 draws frame 3.
    if (courseSourceIndex(course) >= 0) drawAreaFrame(courseSourceIndicator, bx, by, courseSourceIndex(course));
    if (format >= 0) drawAreaFrame(formatArea, bx, by, format);
    const bool lit = hasLight();
    for (CClickArea* area : {&decisionHeightArea, &weatherArea, &secondPointerArea, &navaidArea}) {
        // Only these four areas take the gauge's light at drawing time; the indicators and the
        // format area above are drawn with the level they already have.
        if (lit) area->setBrightness(getBrightness());
        drawAreaFrame(*area, bx, by);
    }
}

// Three knobs are captured and return 1 without changing anything; their first step comes from
// mouseDrag. The other controls act once and fall through to the 0 at the end, so nothing is held.
// Since these are separate tests, a point lying in two such areas works both.
int CCollinsEFISSelectionPanel::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons,
                                          CEventHandler** target) {
    const auto capture = [&](CClickArea& area) {
        heldArea = &area;
        // The caller may pass no target; the knob is held all the same.
        if (target) *target = this;
        return 1;
    };
    if (bearingArea.contains(px, py)) return capture(bearingArea);
    // A source the panel does not select stays as it is.
    if (nd && bearingSourceArea.contains(px, py)) {
        const std::int32_t source = nd->bearingSource();
        // Clamped at both ends and not wrapped: up from 4 stays 4, down from 0 stays 0.
        if (source >= 0 && source <= 4) {
            if (buttons & 1)
                nd->setBearingSource(std::max(source - 1, 0));
            else if (buttons & 2)
                nd->setBearingSource(std::min(source + 1, 4));
        }
    }
    if (decisionHeightArea.contains(px, py)) return capture(decisionHeightArea);
    if (nd) {
        // The format steps up when both buttons are down; every other control steps down.
        if (formatArea.contains(px, py)) {
            if (buttons & 2)
                nd->cycleFormat();
            else if (buttons & 1)
                nd->cycleFormatBack();
        }
        // The display hands out a reference, so the assignment changes its own flag. The navaid
        // switch below works the same way, while the second pointer goes through a setter.
        if (weatherArea.contains(px, py)) nd->weatherShown() = nd->weatherShown() ? 0 : 1;
        if (secondPointerArea.contains(px, py)) nd->setBearingPointerOn(nd->bearingPointerOn() ? 0 : 1);
        if (navaidArea.contains(px, py)) nd->navaidsShown() = nd->navaidsShown() ? 0 : 1;
    }
    if (courseArea.contains(px, py)) return capture(courseArea);
    if (nd && courseSourceArea.contains(px, py)) {
        // Steps by position: source 3 is at 2, so down selects source 1 and up selects source 5.
        // At either end the source is set to itself, and a source outside the list is left alone.
        const int at = courseSourceIndex(nd->courseSource());
        if (at >= 0 && (buttons & 1))
            nd->setCourseSource(kCourseSources[std::max(at - 1, 0)]);
        else if (at >= 0 && (buttons & 2))
            nd->setCourseSource(kCourseSources[std::min(at + 1, 3)]);
    }
    return 0;
}

// Bearing and course move by the growing step and wrap, so 355 with a step of 10 becomes 5. The
// decision height ignores knobStep and makes one call a step, however long the knob is held. A
// knob whose display is missing does nothing.
void CCollinsEFISSelectionPanel::stepKnob(int sign) {
    if (heldArea == &bearingArea && nd)
        nd->setBearing(wrapCollinsDegrees(nd->getBearing() + sign * knobStep));
    else if (heldArea == &courseArea && nd)
        nd->setCourse(wrapCollinsDegrees(nd->getCourse() + sign * knobStep));
    else if (heldArea == &decisionHeightArea && pfd) {
        if (sign > 0)
            pfd->decisionHeightUp();
        else
            pfd->decisionHeightDown();
    }
}

int CCollinsEFISSelectionPanel::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (!heldArea) return 1;
    // The timer is 0 after a release, so the first held frame takes it below zero and steps at
    // once. With frames of 8192 it then runs 8192, 0, -8192, a step every second frame.
    repeatTimer -= frameStep;
    heldTime += frameStep;
    // Checked before the repeat below, so a step due in the same frame already uses the larger
    // size. The count starts over each time, giving one growth for each second or so of holding.
    if (heldTime > kPanelSecond) {
        knobStep = std::min(knobStep + 2, kEFISLargestStep);
        heldTime = 0;
    }
    if (repeatTimer >= 0) return 1;
    // Restarted before the pointer and buttons are checked, so a turn that falls while the pointer
    // is off the knob is used up, not saved for its return.
    repeatTimer = kEighthSecond;
    const int sign = downFirst(buttons);
    if (sign != 0 && heldArea->contains(px, py)) stepKnob(sign);
    return 1;
}

int CCollinsEFISSelectionPanel::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // All four values go back together; a step size or timer left over would make the next press
    // start fast or late.
    knobStep = 1;
    heldArea = nullptr;
    repeatTimer = heldTime = 0;
    return 0;
}

// The first area under the pointer that has help text and whose display is present supplies the
// line, with the current value beside the text. If none does, the gauge's own help is shown. The
// weather, second pointer and navaid areas have no value to show, so they need no display.
void CCollinsEFISSelectionPanel::showHelp(int px, int py) {
    // The text is filled in only when the point is inside the area, so a failed test leaves it
    // untouched for the next one, unless showHelp itself writes before failing.
    const auto help = [px, py](const CClickArea& area, StringSB& text) {
        return area.contains(px, py) && area.showHelp(text);
    };
    StringSB text;
    // snprintf cuts a longer translated text to fit and still ends it with a zero.
    char line[300];
    if (nd && help(bearingArea, text))
        std::snprintf(line, sizeof line, "%d%c (%s)", nd->getBearing(), kDegreeSign, text.text());
    else if (nd && help(bearingSourceArea, text))
        std::snprintf(line, sizeof line, "%s (%s)", text.text(), bearingSourceName(nd->bearingSource()));
    else if (pfd && help(decisionHeightArea, text))
        std::snprintf(line, sizeof line, "%d AGL (%s)", static_cast<int>(pfd->decisionHeight()), text.text());
    else if (nd && help(courseArea, text))
        std::snprintf(line, sizeof line, "%d%c (%s)", nd->getCourse(), kDegreeSign, text.text());
    else if (nd && help(courseSourceArea, text))
        std::snprintf(line, sizeof line, "%s (%s)", text.text(), courseSourceName(nd->courseSource()));
    else if (nd && help(formatArea, text))
        std::snprintf(line, sizeof line, "%s (%s)", text.text(), formatName(nd->displayFormat()));
    else if (help(weatherArea, text) || help(secondPointerArea, text) || help(navaidArea, text))
        std::snprintf(line, sizeof line, "%s", text.text());
    else {
        CGauge::showHelp(px, py);
        return;
    }
    drawCollinsHelp(*this, line);
}

#undef EFIS_AREAS

// ---- V-speed panel ----

int CCollinsVSpeedPanel::handleTag(const char* tagText, CStream& stream) {
    // Both areas are read by name; any other tag is left to the base gauge.
    if (readCollinsArea({&speedArea, &selectArea}, tagText, stream)) return kHandled;
    return CBitmapGauge::handleTag(tagText, stream);
}

void CCollinsVSpeedPanel::readFinished() {
    CBitmapGauge::readFinished();
    setOffsets({&speedArea, &selectArea}, x, y);
}

void CCollinsVSpeedPanel::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    speedArea.findArtFiles(list);
    selectArea.findArtFiles(list);
}

void CCollinsVSpeedPanel::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    speedArea.setBrightness(level);
    selectArea.setBrightness(level);
}

void CCollinsVSpeedPanel::fetchValue() {
    CGauge::fetchValue();
    // The panel works on the display that answers its own value message, so it needs no nested
    // message as the EFIS panel does.
    pfd = dynamic_cast<ICollinsPFD*>(message.responder);
}

int CCollinsVSpeedPanel::setCursor(std::int32_t px, std::int32_t py) {
    return setCollinsCursor(*this, {&speedArea, &selectArea}, px, py);
}

void CCollinsVSpeedPanel::showHelp(int px, int py) {
    // An area without help text, or a point outside both areas, falls back to the gauge's help.
    if (!showAreaHelp(*this, {&speedArea, &selectArea}, px, py)) CGauge::showHelp(px, py);
}

void CCollinsVSpeedPanel::drawNeedles() {
    drawAreaFrame(speedArea, panelScreenX(*this), panelScreenY(*this));
    drawAreaFrame(selectArea, panelScreenX(*this), panelScreenY(*this));
}

// A press on the select area moves to the next V-speed and is not held. A press on the speed area
// captures the knob, unless it is the second of two quick clicks with shift down: that one
// switches the selected speed, or the marker, on or off. Without a display nothing is taken.
int CCollinsVSpeedPanel::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!pfd) return 0;
    if (selectArea.contains(px, py)) pfd->nextVSpeed();
    if (!speedArea.contains(px, py)) return 0;
    const std::int32_t now = situation ? situation->clockMs() : 0;
    // Subtracted in 64 bits so that it cannot overflow. A negative result, from a clock that was
    // set back, does not count as a double click.
    const std::int64_t since = std::int64_t{now} - lastClickTime;
    // Without a mouse device half a second is used. Clicks at 1000 and 1400 ms are then 400 apart
    // and count as a pair.
    const std::int64_t limit = situation && situation->mouseDevice ? situation->mouseDevice->doubleClickTime() : 500;
    const bool shift = keyManager && keyManager->isShiftDown();
    if (lastClickArea == &speedArea && since >= 0 && since <= limit && shift) {
        // A negative index means that no V-speed is selected, and the knob and the switch then
        // work the speed marker instead.
        if (pfd->vSpeedIndex() < 0)
            pfd->setSpeedMarkerOn(pfd->speedMarkerOn() ? 0 : 1);
        else
            pfd->setVSpeedOn(pfd->isVSpeedOn() ? 0 : 1);
        // The click time is not renewed here, so the limit for a further click still runs from the
        // press that was captured.
        return 0;
    }
    lastClickArea = &speedArea;
    lastClickTime = now;
    heldArea = &speedArea;
    if (target) *target = this;
    // Prepared at the press, before the first held frame reads the marker and adds to it.
    if (pfd->vSpeedIndex() < 0) pfd->initSpeedMarker();
    return 1;
}

// Turns the selected V-speed, or the marker, for as long as the knob is held. The pointer's
// position is not looked at, so the knob goes on turning when the pointer leaves it.
int CCollinsVSpeedPanel::mouseDrag(std::int32_t, std::int32_t, std::int32_t buttons) {
    if (!heldArea) return 1;
    repeatTimer -= frameStep;
    if (repeatTimer >= 0) return 1;
    repeatTimer = kEighthSecond;
    // Counts every due repeat, even one without a button or display, so the speed of turning
    // follows the time held.
    stepCount += 1;
    const int sign = downFirst(buttons);
    if (sign == 0 || !pfd) return 1;
    // Whole division before the sign is applied, so up and down are alike: counts 4 to 7 change
    // the speed by 1, 8 to 11 by 2, and so on without a limit.
    const float change = static_cast<float>(sign * (stepCount / 4));
    if (pfd->vSpeedIndex() >= 0)
        pfd->setVSpeed(pfd->vSpeed() + change);
    else
        pfd->setSpeedMarker(pfd->speedMarker() + change);
    return 1;
}

int CCollinsVSpeedPanel::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // The last click's area and time are kept on purpose of the double click test, which compares
    // the next press with them.
    stepCount = kFirstStepCount;
    heldArea = nullptr;
    repeatTimer = 0;
    return 0;
}

// ---- HF radio head ----

CCollinsHFRadioGauge::CCollinsHFRadioGauge() : font(uiFontDigi) {}

// An area is matched by the name it carries, so the file may give the areas in any order. The ft13
// tag only swaps the font; the digits are measured in readFinished, so it too may stand anywhere.
int CCollinsHFRadioGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (CClickArea& area : areas) {
        if (tag != makeTag(area.name)) continue;
        area.readFrom(stream, 1);
        return kHandled;
    }
    if (tag == makeTag("ft13")) {
        font = uiFontDg13;
        return kHandled;
    }
    return CBitmapGauge::handleTag(tagText, stream);
}

// Places an invisible area over each digit, counted from the right edge of its knob, so that
// hovering and turning can tell the digits apart. The areas are as wide as the widest glyph.
// Without a font every width is 0 and the digit areas have no breadth.
void CCollinsHFRadioGauge::readFinished() {
    CBitmapGauge::readFinished();
    for (CClickArea& area : areas) area.setOffset(x, y);
    const int w = font ? font->widestGlyph : 0;
    const int s = font ? font->charSpacing : 0;
    const int point = font ? font->charWidth('.') : 0;
    const auto layOut = [this, w](EDigit digit, const CClickArea& knob, int shift) {
        digits[digit].setRect(knob.right - w - shift, knob.top, knob.right - shift, knob.bottom);
        digits[digit].setOffset(x, y);
    };
    const CClickArea& mhz = areas[kMHz];
    const CClickArea& khz = areas[kKHz];
    layOut(kMHz2, mhz, 0);
    layOut(kMHz1, mhz, w + s);
    layOut(kKHz4, khz, 0);
    // With a glyph width of 10, spacing 2 and a point 4 wide this is 18. For a knob ending at 100
    // the tenth then lies from 90 to 100 and the digits before it from 72 to 82, 60 to 70 and 48
    // to 58.
    const int third = w + s + s + point;  // room for the point
    layOut(kKHz3, khz, third);
    layOut(kKHz2, khz, third + w + s);
    layOut(kKHz1, khz, third + 2 * (w + s));
}

void CCollinsHFRadioGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    for (const CClickArea& area : areas) area.findArtFiles(list);
}

void CCollinsHFRadioGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // The digit areas are not included, as they have no art and serve only to find the pointer.
    for (CClickArea& area : areas) area.setBrightness(level);
}

void CCollinsHFRadioGauge::fetchValue() {
    CGauge::fetchValue();
    radio = dynamic_cast<CHFCommRadio*>(message.responder);
}

int CCollinsHFRadioGauge::setCursor(std::int32_t px, std::int32_t py) {
    // Marks the digit under the pointer for the next drawNeedles, which colours it and then clears
    // the mark. The highlight therefore lasts only while this is called again before each drawing.
    for (int i = 0; i < kDigitCount; ++i)
        if (digits[i].contains(px, py)) digitHover[i] = 1;
    for (CClickArea& area : areas) {
        if (!area.contains(px, py)) continue;
        // The channel number is lit as a whole, so it has one flag and no digit areas.
        if (&area == &areas[kChannel]) channelHover = 1;
        return area.setCursor(this);
    }
    return CGauge::setCursor(px, py);
}

void CCollinsHFRadioGauge::showHelp(int px, int py) {
    for (const CClickArea& area : areas) {
        StringSB text;
        // An area without text does not end the search; a later one under the same point may still
        // have some.
        if (!area.contains(px, py) || !area.showHelp(text)) continue;
        drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
        return;
    }
    CGauge::showHelp(px, py);
}

namespace {

// The brighter red marks what the pointer is on; the same colour function serves the channel and
// each digit.
void setHFColour(std::int32_t hover) { CBitFont::setTrueColor(hover == 1 ? 255 : 180, 0, 0); }

// A character at a wide position in the current true colour; nothing out of reach.
void drawHFChar(CBitFont& font, char ch, std::int64_t x, std::int64_t y) {
    std::int32_t sx = 0, sy = 0;
    // The cast keeps characters above 127 from turning into negative glyph numbers where char is
    // signed.
    if (gaugeScreenPoint(x, y, sx, sy)) font.drawChar(static_cast<unsigned char>(ch), sx, sy, -2, -1);
}

}  // namespace

// Needs a radio and a font, which drawNeedles checks first. Draws the channel, the megahertz, the
// kilohertz with one decimal, and the transmit and dash marks, leaving out the parts that do not
// apply.
void CCollinsHFRadioGauge::drawReadout(std::int64_t bx, std::int64_t by) {
    CBitFont& f = *font;
    std::int32_t channel = 0;
    CFreq first, second;
    radio->currentChannel(channel, first, second);
    const CFreq& shown = radio->usesFirstFrequency() ? first : second;
    char text[32];
    const CClickArea& chan = areas[kChannel];
    std::int32_t sx = 0, sy = 0;
    // A channel below 1 is not shown. The number ends at the area's right edge, so its width does
    // not matter.
    if (channel >= 1 && gaugeScreenPoint(bx + chan.right, by + chan.top, sx, sy)) {
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(channel));
        setHFColour(channelHover);
        f.drawTextRight(sx, sy, -2, -1, text);
    }
    // The whole part is in kilohertz: 14250 gives 14 here and leaves 250 for the second group.
    // Below 1000 the megahertz stay blank.
    const std::uint32_t mhz = shown.whole / 1000;
    if (mhz >= 1) {
        const CClickArea& knob = areas[kMHz];
        std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(mhz));
        std::int64_t pen = bx + knob.right - f.widestGlyph;
        // Drawn from the right so that the last digit meets the knob's edge: for 14 the 4 takes
        // the hover flag of kMHz2 and the 1 that of kMHz1.
        for (int i = static_cast<int>(std::strlen(text)) - 1, fromRight = 0; i >= 0; --i, ++fromRight) {
            setHFColour(digitHover[fromRight == 0 ? kMHz2 : kMHz1]);
            drawHFChar(f, text[i], pen, by + knob.top);
            pen -= f.charWidth(static_cast<unsigned char>(text[i])) + f.charSpacing;
        }
    }
    // The kilohertz with their tenth, from the right: the point takes its left digit's colour.
    std::snprintf(text, sizeof text, "%05.1f", (shown.whole % 1000) + shown.fraction / 1000.0);
    const CClickArea& knob = areas[kKHz];
    std::int64_t pen = bx + knob.right;
    // Counting down from here relies on kKHz1 to kKHz4 being consecutive. For 14250 with a
    // fraction of 500 the text is 250.5: the last 5 uses kKHz4, the point and the 0 kKHz3, the
    // next 5 kKHz2 and the 2 kKHz1.
    int next = kKHz4;  // the digit area of the next digit from the right
    for (int i = static_cast<int>(std::strlen(text)) - 1; i >= 0; --i) {
        const char ch = text[i];
        // The lower bound keeps the index among the kilohertz digits, should rounding ever make
        // the text one digit longer.
        const int colourOf = std::max(next, int{kKHz1});
        if (ch != '.') --next;
        // The pen moves left by the character's own width before drawing, and by one more pixel
        // after it as the gap.
        pen -= f.charWidth(static_cast<unsigned char>(ch));
        setHFColour(digitHover[colourOf]);
        drawHFChar(f, ch, pen, by + knob.top);
        pen -= 1;
    }
    // The last digit may have left the hover colour set, and the marks below are always drawn in
    // the dim red.
    CBitFont::setTrueColor(180, 0, 0);
    if (radio->isTransmitting()) {
        const CClickArea& tx = areas[kTransmit];
        drawHFChar(f, 'T', bx + tx.left, by + tx.top);
        drawHFChar(f, 'X', bx + tx.left, by + tx.top + f.tallestGlyph);
    }
    if (radio->showsDash()) drawHFChar(f, '-', bx + areas[kDash].left, by + areas[kDash].top);
}

void CCollinsHFRadioGauge::drawNeedles() {
    // The readout needs an active radio, but the volume and tuning knobs show their positions even
    // when it is off.
    if (radio) {
        const std::int64_t bx = panelScreenX(*this), by = panelScreenY(*this);
        if (radio->isActive() && font) drawReadout(bx, by);
        const CClickArea& volume = areas[kVolume];
        // The volume spreads over the frames: with 11 frames 0.5 gives frame 5 and 0.99 gives 9,
        // so only full volume reaches frame 10. The range is tested before the cast, since
        // converting a value that does not fit an int is undefined; a value that is not a number
        // ends at frame 0.
        if (const int frames = volume.frameCount(); frames > 0) {
            // Truncated toward zero; a volume outside 0 to 1 keeps to the set.
            const double at = std::trunc(static_cast<double>(radio->volume()) * (frames - 1));
            const int frame = at >= 0.0 && at <= frames - 1 ? static_cast<int>(at) : (at > 0.0 ? frames - 1 : 0);
            drawAreaFrame(volume, bx, by, frame);
        }
        const CClickArea& tune = areas[kTune];
        // A negative mode has no frame and is skipped.
        if (tune.frameCount() > 0 && radio->emissionMode() >= 0) drawAreaFrame(tune, bx, by, radio->emissionMode());
    }
    // Cleared even without a radio, so that no highlight outlives the pointer.
    channelHover = 0;
    std::fill(std::begin(digitHover), std::end(digitHover), 0);
}

int CCollinsHFRadioGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) {
    if (!radio) return 0;
    // These four are held and turned by mouseDrag; the press itself changes nothing.
    if (CClickArea* knob = firstAreaAt({&areas[kChannel], &areas[kMHz], &areas[kKHz], &areas[kVolume]}, px, py)) {
        heldArea = knob;
        if (target) *target = this;
        return 1;
    }
    // The four mode buttons follow each other from kLSB, and the position of the button is the
    // mode it sets.
    for (int mode = 0; mode < 4; ++mode)
        if (areas[kLSB + mode].contains(px, py)) radio->setEmissionMode(mode);
    if (areas[kTune].contains(px, py)) {
        if (buttons & 1)
            radio->emissionModeDown();
        else if (buttons & 2)
            radio->emissionModeUp();
    }
    // Acts on the press with any button, and is not held.
    if (areas[kStore].contains(px, py)) radio->store();
    return 0;
}

void CCollinsHFRadioGauge::turnDigit(int sign, std::int32_t px, std::int32_t py) {
    const bool up = sign > 0;
    // The last digit area under the pointer.
    int under = -1;
    // The held knob limits the search to its own digits, two for the megahertz and four for the
    // kilohertz.
    const bool mhz = heldArea == &areas[kMHz];
    for (int i = mhz ? kMHz1 : kKHz1; i <= (mhz ? kMHz2 : kKHz4); ++i)
        if (digits[i].contains(px, py)) under = i;
    // With 14 and 250.5 on show, the pointer over the 4 works digit3 and over the 2 digit2.
    // Between two digits nothing is under the pointer and nothing turns.
    switch (under) {
        case kMHz1: up ? radio->digit4Up() : radio->digit4Down(); break;
        case kMHz2: up ? radio->digit3Up() : radio->digit3Down(); break;
        case kKHz1: up ? radio->digit2Up() : radio->digit2Down(); break;
        case kKHz2: up ? radio->digit1Up() : radio->digit1Down(); break;
        case kKHz3: up ? radio->digit0Up() : radio->digit0Down(); break;
        case kKHz4: up ? radio->fractionUp() : radio->fractionDown(); break;
        default: break;
    }
}

// Steps on the first held frame and then about every quarter second, always by the same amount.
// The timer restarts before the pointer is checked, so the knob waits its turn even when the
// pointer is elsewhere. The volume moves by 0.05 and is kept within 0 and 1, so 0.98 goes up to 1.
int CCollinsHFRadioGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    if (!heldArea || !radio) return 1;
    repeatTimer -= frameStep;
    if (repeatTimer >= 0) return 1;
    repeatTimer = kQuarterSecond;
    const int sign = downFirst(buttons);
    if (!heldArea->contains(px, py) || sign == 0) return 1;
    // For the frequency knobs the digit is looked up afresh at each step, so moving the pointer
    // while holding changes which digit turns.
    if (heldArea == &areas[kChannel])
        sign < 0 ? radio->channelDown() : radio->channelUp();
    else if (heldArea == &areas[kMHz] || heldArea == &areas[kKHz])
        turnDigit(sign, px, py);
    else if (heldArea == &areas[kVolume])
        radio->setVolume(sign < 0 ? std::max(radio->volume() - 0.05f, 0.0f) : std::min(radio->volume() + 0.05f, 1.0f));
    return 1;
}

int CCollinsHFRadioGauge::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    heldArea = nullptr;
    // Back to 0, so that the next press steps on its first held frame.
    repeatTimer = 0;
    return 0;
}
