/*
 * Works the control panel of two displays, which it finds again on each fetch through the objects
 * that answer its two messages. A press on one of the four adjusting areas is remembered in
 * pressedArea and changes nothing yet; mouseDrag then repeats the adjustment while the button is
 * held, and mouseUp resets the step and the timers. The format and source areas act at once in
 * mouseDown. The display pointers can be null, so code that uses them checks first.
 */
#include "cockpit/gauges/pilatusefis.h"

#include <algorithm>
#include <cstdio>

#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/collinsgauges.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CPilatusEFISPanel::classRecord("CPilatusEFISPanel", makeTag("pefs"), &newObject<CPilatusEFISPanel>,
                                                &CGauge::classRecord, 0);

namespace {

// Times in 1/65536 s.
constexpr std::int32_t kEfisPanelSecond = 65536;
// An eighth of a second: 65536 / 8.
constexpr std::int32_t kEfisPanelRepeat = 8192;
constexpr std::int32_t kEfisPanelLargestStep = 10;
constexpr char kEfisPanelDegreeSign = static_cast<char>(175);

// The next source, back to 0 past the last.
std::int32_t nextEfisSource(std::int32_t source) {
    // Wraps past the last source, and a negative source also starts again at 0.
    return source + 1 > CPilatusEFISPanel::kLastSource || source < 0 ? 0 : source + 1;
}

// Takes off or adds a single turn, which is enough for a step of at most 10 from a heading of 0 to
// 359: 355 + 10 becomes 5, and 3 - 10 becomes 353.
int wrapEfisDegrees(int degrees) {
    if (degrees > 359) return degrees - 360;
    if (degrees < 0) return degrees + 360;
    return degrees;
}

}  // namespace

CPilatusEFISPanel::CPilatusEFISPanel() : pfdMessage(this), navMessage(this) {}

// One list for reading the tags and for choosing the cursor, so an area added here takes part in
// both.
#define PEFS_AREAS                                                                                                 \
    &areas[kDh], &areas[kBrt], &areas[kCrs], &areas[kHdg], &areas[kHsi], &areas[kArc], &areas[kNav], &areas[kRangeUp], \
        &areas[kRangeDown], &areas[kNav1], &areas[kNav2], &areas[kOneTwo]

int CPilatusEFISPanel::handleTag(const char* tagText, CStream& stream) {
    // The areas are offered the tag first; what they do not take goes on to the messages and then
    // to the base gauge.
    if (readCollinsArea({PEFS_AREAS}, tagText, stream)) return kHandled;
    const std::uint32_t tag = makeTag(tagText);
    if (tag == makeTag("pfdm") || tag == makeTag("navm")) {
        readCollinsMessage(*this, stream, tag == makeTag("pfdm") ? pfdMessage : navMessage);
        return kHandled;
    }
    return CGauge::handleTag(tagText, stream);
}

void CPilatusEFISPanel::readFinished() {
    CGauge::readFinished();
    // The areas take their offset from the gauge's position, which is known only once the
    // description has been read.
    for (CClickArea& area : areas) area.setOffset(x, y);
}

void CPilatusEFISPanel::fetchValue() {
    CGauge::fetchValue();
    if (pfdMessage.specified) {
        pfdMessage.sendAction(kMessageGetData);
        // Null when nobody answered or the responder is of another type. Without a described
        // message the pointer is left untouched.
        pfd = dynamic_cast<IPilatusPFD*>(pfdMessage.responder);
    }
    if (navMessage.specified) {
        navMessage.sendAction(kMessageGetData);
        nd = dynamic_cast<ICollinsND*>(navMessage.responder);
    }
}

void CPilatusEFISPanel::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    for (const CClickArea& area : areas) area.findArtFiles(list);
}

int CPilatusEFISPanel::setCursor(std::int32_t px, std::int32_t py) {
    return setCollinsCursor(*this, {PEFS_AREAS}, px, py);
}

void CPilatusEFISPanel::setBrightness(float level) {
    CGauge::setBrightness(level);
    // The base call comes first because getBrightness is read after it. With the light off, the
    // areas take the level as passed in.
    const float tint = isLightOn() ? getBrightness() : level;
    for (CClickArea& area : areas) area.setBrightness(tint);
}

void CPilatusEFISPanel::drawNeedles() {
    const std::int64_t bx = std::int64_t{x} + drawOffsetX, by = std::int64_t{y} + drawOffsetY;
    for (const CClickArea& area : areas)
        if (area.frameCount() > 0) drawAreaFrame(area, bx, by);
}

void CPilatusEFISPanel::showHelp(int px, int py) {
    for (CClickArea& area : areas) {
        StringSB text;
        // An area without a help text does not end the search, so another area under the same
        // point can still answer.
        if (!area.contains(px, py) || !area.showHelp(text)) continue;
        // Course and heading help leads with the current degrees and puts the text in brackets.
        // Without the navigation display the plain text is shown.
        if (nd && (&area == &areas[kCrs] || &area == &areas[kHdg])) {
            char line[300];
            const int degrees = &area == &areas[kCrs] ? nd->getCourse() : nd->getBearing();
            std::snprintf(line, sizeof line, "%d%c (%s)", degrees, kEfisPanelDegreeSign, text.text());
            drawCollinsHelp(*this, line);
        } else {
            drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
        }
        return;
    }
    CGauge::showHelp(px, py);
}

int CPilatusEFISPanel::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    if (!pfd || !nd) return 0;
    // Relies on the adjusting areas being numbered without a gap from kDh to kHdg; these are the
    // four that stepPressed handles.
    for (int i = kDh; i <= kHdg; ++i) {
        if (!areas[i].contains(px, py)) continue;
        pressedArea = &areas[i];
        if (target) *target = this;
        return 1;
    }
    // These act once per click and leave pressedArea alone, so holding the button does not repeat
    // them.
    if (areas[kArc].contains(px, py)) nd->cycleFormat();
    if (areas[kNav].contains(px, py)) nd->setCourseSource(nextEfisSource(nd->courseSource()));
    if (areas[kNav1].contains(px, py)) nd->setCourseSource(nextEfisSource(nd->courseSource()));
    if (areas[kNav2].contains(px, py)) nd->setBearingSource(nextEfisSource(nd->bearingSource()));
    return 0;
}

void CPilatusEFISPanel::stepPressed(std::int32_t buttons) {
    // Both bits can be set at once, which is why the branches below have an order of precedence.
    const bool left = (buttons & 1) != 0, right = (buttons & 2) != 0;
    if (pressedArea == &areas[kBrt] && pfd && nd) {
        // Left wins on the brightness and the decision height.
        if (left) {
            pfd->dimmer();
            nd->dimmer();
        } else if (right) {
            pfd->brighter();
            nd->brighter();
        }
    } else if (pressedArea == &areas[kDh] && pfd) {
        if (left)
            pfd->decisionHeightDown();
        else if (right)
            pfd->decisionHeightUp();
    } else if ((pressedArea == &areas[kCrs] || pressedArea == &areas[kHdg]) && nd) {
        // Right wins on the course and the heading bug.
        const int sign = right ? 1 : (left ? -1 : 0);
        // With neither button down, the course or heading is not written back at all.
        if (sign == 0) return;
        if (pressedArea == &areas[kCrs])
            nd->setCourse(wrapEfisDegrees(nd->getCourse() + sign * step));
        else
            nd->setBearing(wrapEfisDegrees(nd->getBearing() + sign * step));
    }
}

int CPilatusEFISPanel::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // Off the area the adjustment pauses: the timers stand still and the step reached so far is
    // kept until release.
    if (!pressedArea || !pressedArea->contains(px, py)) return 1;
    repeatTimer += frameStep;
    heldTime += frameStep;
    if (heldTime > kEfisPanelSecond) {
        // The step grows after each second held: 1, 3, 5, 7, 9, then 10, where the limit cuts off
        // 11. It affects just the course and the heading.
        step = std::min(step + 2, kEfisPanelLargestStep);
        heldTime = 0;
    }
    // At most one adjustment per call, however long the frame was; time beyond the interval is
    // dropped when the timer returns to 0.
    if (repeatTimer <= kEfisPanelRepeat) return 1;
    repeatTimer = 0;
    stepPressed(buttons);
    return 1;
}

int CPilatusEFISPanel::mouseUp(std::int32_t, std::int32_t, std::int32_t) {
    // The next press starts slowly again, at one degree.
    step = 1;
    pressedArea = nullptr;
    repeatTimer = heldTime = 0;
    return 0;
}

#undef PEFS_AREAS
