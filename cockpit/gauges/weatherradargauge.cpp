/*
 * Connects mouse areas on the panel to the operations of a CWeatherRadar and tells the radar the
 * size and place of its screen. handleTag() fills the areas, readFinished() places them and
 * fetchValue() finds the radar; while that link is null, nothing is drawn here and no operation
 * runs. mouseDown() remembers the area in pressed, mouseDrag() uses it for the knobs that step
 * while held, and mouseUp() uses it for the actions on release and then forgets it.
 */
#include "cockpit/gauges/weatherradargauge.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "cockpit/gauges/areagauge.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/object/registry.h"
#include "core/subsystems/weatherradar.h"
#include "support/tag.h"

const SClassInfo CWeatherRadarGauge::classRecord("CWeatherRadarGauge", makeTag("wrad"), &newObject<CWeatherRadarGauge>,
                                                 &CGauge::classRecord, 0);

namespace {

using A = CWeatherRadarGauge::EArea;

// Indexed by EArea, so ids and enumerators must keep the same order; swapping two ids would load
// one area's settings into the other.
constexpr const char* kRadarAreaIds[A::kAreaCount] = {"scrn", "wx__", "vp__", "map_", "nav_", "rng+", "rng-",
                                                      "trk-", "trk+", "powr", "tilt", "brit", "gain", "mode"};
// The order in which a press looks for its area.
constexpr A kRadarPressOrder[] = {A::kWeather,   A::kProfile,    A::kMap,       A::kNav,   A::kRangeUp,
                                  A::kRangeDown, A::kTrackMinus, A::kTrackPlus, A::kPower, A::kTilt,
                                  A::kGain,      A::kMode,       A::kBrightness};
// The order of help and cursor lookups.
constexpr A kRadarHelpOrder[] = {A::kWeather,    A::kProfile,    A::kMap,       A::kNav,   A::kRangeUp,
                                 A::kRangeDown,  A::kTrackMinus, A::kTrackPlus, A::kPower, A::kTilt,
                                 A::kBrightness, A::kGain,       A::kMode};

// A span between two panel-file numbers, as an int.
std::int32_t radarSpan(std::int32_t from, std::int32_t to) {
    // Subtracted in 64 bits and then clamped: from -2000000000 to 2000000000 is 4000000000, which
    // becomes 2147483647 instead of overflowing.
    const std::int64_t span = std::int64_t{to} - from;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(span, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

CWeatherRadarGauge::CWeatherRadarGauge() {
    // The names must be in place before any panel text is read, because handleTag() finds an area
    // by comparing the tag with them.
    for (int i = 0; i < kAreaCount; ++i) std::strncpy(areas[i].name, kRadarAreaIds[i], 4);
}

// pressed and the countdown keep their defaults. pressed points into a gauge's own areas, so a
// copied pointer would aim at the other gauge's array.
CWeatherRadarGauge::CWeatherRadarGauge(const CWeatherRadarGauge& other) : CGauge(other), radar(other.radar) {
    for (int i = 0; i < kAreaCount; ++i) {
        std::strncpy(areas[i].name, other.areas[i].name, 4);
        areas[i] = other.areas[i];
    }
}

void CWeatherRadarGauge::readFinished() {
    CGauge::readFinished();
    // Needs x and y as read from the panel, hence the call here and not while the tags are still
    // coming in.
    for (CClickArea& area : areas) area.setOffset(x, y);
}

int CWeatherRadarGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (CClickArea& area : areas)
        if (tag == makeTag(area.name)) {
            area.readFrom(stream, 1);
            return kHandled;
        }
    return CGauge::handleTag(tagText, stream);
}

void CWeatherRadarGauge::fetchValue() {
    CGauge::fetchValue();
    if (!message.responder) return;
    // A responder of another type gives null, which turns off drawing and the radar operations
    // until a later fetch finds a radar.
    radar = dynamic_cast<CWeatherRadar*>(message.responder);
    const CClickArea& screen = areas[kScreen];
    if (radar) radar->setScreenSize(radarSpan(screen.left, screen.right), radarSpan(screen.top, screen.bottom));
}

void CWeatherRadarGauge::showHelp(int px, int py) {
    for (A a : kRadarHelpOrder) {
        StringSB text;
        // An area without help does not end the search: a later area under the same point, or else
        // the gauge itself, can still supply the text.
        if (areas[a].contains(px, py) && areas[a].showHelp(text)) {
            drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
            return;
        }
    }
    CGauge::showHelp(px, py);
}

int CWeatherRadarGauge::setCursor(std::int32_t px, std::int32_t py) {
    // Unlike help, the first area under the point decides: if it has no cursor, the gauge's is
    // used and no later area is tried.
    for (A a : kRadarHelpOrder)
        if (areas[a].contains(px, py)) return areas[a].cursor ? areas[a].setCursor(this) : CGauge::setCursor(px, py);
    return CGauge::setCursor(px, py);
}

void CWeatherRadarGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (cursor) cursor->addDependencies(list);
    // Starts after kScreen, which serves only as the rectangle for the radar's picture.
    for (int i = kScreen + 1; i < kAreaCount; ++i) areas[i].findArtFiles(list);
}

void CWeatherRadarGauge::setBrightness(float level) {
    CGauge::setBrightness(level);
    for (int i = kScreen + 1; i < kAreaCount; ++i) areas[i].setBrightness(level);
}

void CWeatherRadarGauge::drawNeedles() {
    if (!radar) return;
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    const CClickArea& screen = areas[kScreen];
    std::int32_t sx = 0, sy = 0;
    // An inactive radar, an empty screen rectangle or a place that gaugeScreenPoint() refuses
    // skips only the picture; the mode knob below is still drawn.
    if (radar->isActive() && screen.right != screen.left && screen.bottom != screen.top &&
        gaugeScreenPoint(left + screen.left, top + screen.top, sx, sy))
        radar->drawScreen(sx, sy);
    const std::int32_t mode = radar->getMode();
    // The mode doubles as the frame number, so a value outside 0 to 4 draws no knob.
    if (mode >= 0 && mode <= 4) drawAreaFrame(areas[kMode], left, top, mode);
}

int CWeatherRadarGauge::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) {
    // The first match wins where areas overlap. This order puts brightness last, after gain and
    // mode, while the help order puts it before them.
    for (A a : kRadarPressOrder)
        if (areas[a].contains(px, py)) {
            pressed = &areas[a];
            if (target) *target = this;
            return 1;
        }
    return 0;
}

int CWeatherRadarGauge::mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    // 64 bits keep the subtraction from overflowing. The first drag after a press starts from 0,
    // so any positive frame step takes it below 0 and it acts at once.
    const std::int64_t left = std::int64_t{repeatCountdown} - frameStep;
    if (left >= 0) {
        repeatCountdown = static_cast<std::int32_t>(left);
        return 1;
    }
    // Restarted before the checks below, so the interval also runs while the mouse is off the
    // area, and coming back onto a knob can mean waiting for the rest of it.
    repeatCountdown = kRepeatInterval;
    if (!pressed || !radar || !pressed->contains(px, py)) return 1;
    // The left button steps down; any other button state steps up.
    const bool leftButton = (buttons & 1) != 0;
    if (pressed == &areas[kTilt]) {
        if (leftButton)
            radar->tiltDown();
        else
            radar->tiltUp();
    } else if (pressed == &areas[kBrightness]) {
        if (leftButton)
            radar->brightnessDown();
        else
            radar->brightnessUp();
    }
    return 1;
}

int CWeatherRadarGauge::mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) {
    CClickArea* area = pressed;
    // Cleared ahead of the early return, so the press ends even when the release does nothing.
    pressed = nullptr;
    repeatCountdown = 0;
    // Releasing outside the pressed area cancels the action.
    if (!area || !radar || !area->contains(px, py)) return 0;
    // pressed points into areas, so the distance from its start is the EArea value: &areas[5]
    // gives 5, kRangeUp.
    const int index = static_cast<int>(area - areas);
    switch (index) {
        case kWeather:
            radar->toggleWeather();
            break;
        case kProfile:
            radar->toggleVerticalProfile();
            break;
        case kMap:
            radar->toggleMap();
            break;
        case kNav:
            radar->toggleNav();
            break;
        case kRangeUp:
            radar->rangeUp();
            break;
        case kRangeDown:
            radar->rangeDown();
            break;
        case kTrackMinus:
            radar->trackMinus();
            break;
        case kTrackPlus:
            radar->trackPlus();
            break;
        case kMode:
            if (buttons & 1)
                radar->modeDown();
            else
                radar->modeUp();
            break;
        // Tilt and brightness end up here, since mouseDrag() has already made their steps.
        default:
            break;
    }
    return 0;
}
