/*
 * Computes and paints a navigation display. connect() links the autopilot panel, gyro, course
 * selector and radar, and looks up the owner's radios. updateTimers() then turns the chosen course
 * and bearing sources into plain values such as pointers, deviation, flags and distance, and
 * draw() paints from those values and the linked instruments. pointer2 carries the course side and
 * pointer1 the bearing side. The selected course and the heading bug are held by the linked
 * instruments, so their setters write through to them. connect() needs an owner set first, and
 * must run again on a copy.
 */
#include "cockpit/glass/collinsnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/navindication.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/navigationgage.h"
#include "core/subsystems/weatherradar.h"
#include "support/clone.h"
#include "support/tag.h"
#include "ui/gps/kln89gps.h"

namespace {

constexpr double kNdFeetPerNm = 6076.0;
// Cross-track distance for full deflection, 5 x 6076 = 30380 feet; a leg 2.5 miles to the side
// gives half of it.
constexpr double kNdGpsFullScale = 5.0 * kNdFeetPerNm;

}  // namespace

const SClassInfo CCollinsND::classRecord("CCollinsND", makeTag("cnvd"), nullptr,
                                         &CHawkerCompassRoseDisplay::classRecord, 0);

CCollinsND::CCollinsND() : CHawkerCompassRoseDisplay(makeTag("cnvd")) {}

// Copies the settings and the last computed values but clears the radio pointers, because they
// point at radios found through the source's owner and the copy may get another. The copy
// constructor and clone() come through here too, so a new field that should survive copying has to
// be added to this list.
CCollinsND& CCollinsND::operator=(const CCollinsND& other) {
    if (&other == this) return *this;
    CHawkerCompassRoseDisplay::operator=(other);
    glideSlopeDeviation = other.glideSlopeDeviation;
    glideSlopeShown = other.glideSlopeShown;
    stationIdentifier = other.stationIdentifier;
    courseColorKind = other.courseColorKind;
    distance = other.distance;
    toFrom = other.toFrom;
    radarOverlay = other.radarOverlay;
    format = other.format;
    glideSlopeFlag = other.glideSlopeFlag;
    localizerFlag = other.localizerFlag;
    deviationType = other.deviationType;
    headingBugAngle = other.headingBugAngle;
    headingBugShown = other.headingBugShown;
    magneticHeading = other.magneticHeading;
    courseSource_ = other.courseSource_;
    bearingSource_ = other.bearingSource_;
    navaidsShown_ = other.navaidsShown_;
    nav_[0] = nav_[1] = adf_ = nullptr;
    gps_ = nullptr;
    return *this;
}

CDependent* CCollinsND::clone() const { return cloneOf(*this); }

// The display's own links are tried first, so 'ap__' fills the link that panel() reads before the
// glass display can take the tag. A tag that is not one of them falls through to the glass
// display.
int CCollinsND::handleTag(const char* tagText, CStream& stream) {
    // One bit for each link number below kLinkCount; a count of 4 would give binary 1111,
    // admitting links 0 to 3.
    constexpr unsigned accepted = (1u << kLinkCount) - 1;
    if (readLink(makeTag(tagText), stream, accepted)) return kHandled;
    return CGlassDisplay::handleTag(tagText, stream);
}

void CCollinsND::connect() {
    CGlassDisplay::connect();
    constexpr int order[] = {kRadarLink, kGyroLink, kCourseSelectorLink, kPanelLink};
    // The second argument is the length of the list above, so the two change together.
    connectLinks(order, 4);
    if (CWeatherRadar* shown = radar()) shown->displayFlag = 1;
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    // NAV 1 and NAV 2 are looked up by fixed unit, since either can be a source on any display,
    // while the ADF and GPS follow the display's own unit number. Code that uses these pointers
    // has to allow for null; the GPS one is also null when the radio found is of another class.
    nav_[0] = findRadioByKind(vehicle, 2, 1);
    nav_[1] = findRadioByKind(vehicle, 2, 2);
    adf_ = findRadioByKind(vehicle, 64, unitNumber());
    gps_ = dynamic_cast<CKLN89GPSRadio*>(findRadioByKind(vehicle, 32, unitNumber()));
}

// ---- the controls ----

int CCollinsND::setCourseSource(int source) {
    courseSource_ = source;
    // ADF, MLS and no source share position 1 with NAV 1. The source is stored before this, so it
    // changes even with no panel linked.
    if (CAutopilotPanel* ap = panel()) ap->setFcsSwitchPosition(source == kNav2 ? 2 : source == kWaypoint ? -1 : 1);
    return source;
}

void CCollinsND::setBearingSource(int source) {
    bearingSource_ = source;
    // Takes effect at once; updateTimers() derives the same state from the source again on its
    // next run.
    pointer1.visible = source != kNoSource;
}

int CCollinsND::course() const {
    const CNavigationGage* selector = courseSelector();
    return selector ? selector->obsHeading() : 0;
}

void CCollinsND::setCourse(int degrees) {
    if (CNavigationGage* selector = courseSelector()) selector->setObsHeading(degrees);
}

int CCollinsND::headingBug() const {
    const CAutopilotPanel* ap = panel();
    return ap ? ap->headingBug() : 0;
}

void CCollinsND::setHeadingBug(int degrees) {
    if (CAutopilotPanel* ap = panel()) ap->setHeadingBug(degrees);
}

// ---- the update ----

void CCollinsND::updateTimers() {
    CGlassSurface::updateTimers();
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    if (CAutopilotPanel* ap = panel()) {
        headingBugShown = 1;
        const float m = magneticHeadingDegrees();
        // The bug is kept relative to the heading, as the rose turns with it: bug 33 at heading 40
        // gives -7. The result is not wrapped, so bug 350 at heading 10 gives 340, the same
        // direction as -20.
        headingBugAngle = static_cast<std::int32_t>(static_cast<float>(ap->headingBug()) - m);
    }
    if (courseSource_ != kNoSource) {
        // Pointer bearings are in radians, while the selector holds whole degrees.
        pointer2.bearing = static_cast<float>(course() * UNITS_PI / 180.0);
        pointer2.visible = 1;
        // These results are cleared before the source is read, so a source that finds nothing does
        // not show the name, to/from mark or glide slope of an earlier one.
        glideSlopeShown = 0;
        stationIdentifier = StringSB();
        toFrom = kNeither;
        switch (courseSource_) {
            case kNav1:
            case kNav2:
                courseColorKind = 0;
                // The index relies on kNav1 and kNav2 being 1 and 2.
                navDeviation(nav_[courseSource_ - 1]);
                break;
            case kWaypoint:
                courseColorKind = 1;
                gpsDeviation();
                break;
            case kMls:
                deviationType = kLinear;
                break;
            default:
                break;
        }
    } else {
        pointer2.visible = 0;
    }
    // Stays null for the waypoint and MLS sources as well as for a radio that is not fitted;
    // updateBearing() tells these cases apart by the source.
    CRadio* bearingRadio = bearingSource_ == kNav1   ? nav_[0]
                           : bearingSource_ == kNav2 ? nav_[1]
                           : bearingSource_ == kAdf  ? adf_
                                                     : nullptr;
    if (bearingSource_ != kNoSource) {
        pointer1.visible = 1;
        updateBearing(bearingRadio);
    } else {
        pointer1.visible = 0;
    }
    // Cut to whole degrees, not rounded: 95.7 reads 95.
    magneticHeading = vehicle ? static_cast<std::int32_t>(vehicle->magneticHeading()) : 0;
}

// Fills the course side from a VOR or localizer radio. The radio may be null: the computation is
// then skipped, and the flags below are set from the indication's initial state.
void CCollinsND::navDeviation(CRadio* radio) {
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    CBasicNavaid* station = radio && radio->isPowered() ? radio->tunedStation() : nullptr;
    // A station of another class sets no name, and the identifier stays empty as updateTimers()
    // left it.
    if (const auto* navaid = dynamic_cast<const CNavaid*>(station)) stationIdentifier = navaid->identifier;
    CILS* ils = radio ? radio->tunedILS() : nullptr;
    // The course pointer follows the localizer course.
    if (ils) setCourse(static_cast<int>(wrap360(ils->localizerCourse - ils->magneticVariation)));
    // The computation below reads course() afresh, so it has to follow the localizer's setCourse()
    // above. A localizer course of 244 with a variation of 2.5 gives 241.5, cut to 241.
    SNavIndication out;
    if (vehicle && radio)
        computeNavIndication(*vehicle, station, radio->ilsLocalizer(), radio->glideSlopeSource(), course(), out);
    deviationType = kAngular;
    if (out.toFrom == navstate::kFrom)
        toFrom = kFrom;
    else if (out.toFrom == navstate::kTo)
        toFrom = kTo;
    distance = static_cast<float>(out.distance);
    // While the lateral signal is flagged, courseDeviation keeps its last value and the pointer is
    // marked instead.
    if (out.lateralFlag) {
        localizerFlag = 1;
        pointer2.flagged = 1;
    } else {
        courseDeviation = static_cast<float>(out.lateralDeviation);
        localizerFlag = 0;
        pointer2.flagged = 0;
    }
    // The scale and its flag exclude each other, and a plain VOR, having no localizer, raises the
    // flag. The sign is turned so that a positive value puts the pointer below centre, which means
    // the aircraft is above the path.
    if (radio && radio->ilsLocalizer() && !out.glideSlopeHidden) {
        glideSlopeDeviation = static_cast<float>(-out.glideSlopeDeviation);
        glideSlopeShown = 1;
        glideSlopeFlag = 0;
    } else {
        glideSlopeShown = 0;
        glideSlopeFlag = 1;
    }
}

// Fills the course side from the active GPS leg. An early return leaves deviation, distance and
// flags as they last were; the identifier and to/from mark were already cleared by updateTimers().
void CCollinsND::gpsDeviation() {
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    if (!vehicle || !gps_ || !gps_->isPowered() || gps_->activeWaypoint.kind == CKLN89GPSRadio::kNoWaypoint) return;
    // The receiver keeps no waypoint name yet: the identifier stays empty.
    const double track = wrap360(gps_->legTrueCourse());
    const double variation = vehicle->getMagneticVariation();
    // The leg's course is true and the selector's magnetic. Wrapping after the subtraction matters
    // near north: a track of 1 with a variation of 3 gives 358, not -2.
    const int selected = static_cast<int>(wrap360(track - variation));
    SNavIndication out;
    // The selected course goes in as an argument, not through course(), so the result is the same
    // with no course selector linked.
    computeGpsIndication(*vehicle, gps_->activeWaypoint.position, track, selected, kNdGpsFullScale, out);
    setCourse(selected);
    deviationType = kCrossTrack;
    if (out.toFrom == navstate::kFrom)
        toFrom = kFrom;
    else if (out.toFrom == navstate::kTo)
        toFrom = kTo;
    distance = static_cast<float>(out.distance);
    courseDeviation = static_cast<float>(std::clamp(out.lateralDeviation, -1.0, 1.0));
    localizerFlag = 0;
    // A pegged bar counts as flagged. The exact comparison works because the clamp returns the
    // limit itself: 6 miles off would be 1.2 and becomes exactly 1.0.
    pointer2.flagged = std::fabs(courseDeviation) == 1.0f;
}

// Sets pointer1.bearing in radians, or leaves it alone when there is no vehicle, no radio or no
// current waypoint.
void CCollinsND::updateBearing(CRadio* radio) {
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    if (!vehicle) return;
    SNavIndication out;
    if (bearingSource_ == kWaypoint && !radio) {
        const CFlightPlan* plan = vehicleFlightPlan(*vehicle);
        const CFPWaypoint* waypoint = plan ? plan->getCurrentWaypoint() : nullptr;
        if (!waypoint) return;
        // Only the bearing is taken from the result, so track, course and full scale are passed as
        // zero.
        computeGpsIndication(*vehicle, waypoint->position, 0.0, 0, 0.0, out);
        pointer1.bearing = static_cast<float>(out.bearing);
        return;
    }
    if (!radio) return;
    // A radio that is off or receives no station parks the pointer at zero instead of holding the
    // last bearing.
    if (!radio->isPowered() || !radio->tunedStation()) {
        pointer1.bearing = 0.0f;
        return;
    }
    computeNavIndication(*vehicle, radio->tunedStation(), nullptr, nullptr, 0, out);
    pointer1.bearing = static_cast<float>(out.bearing);
}

// ---- drawing ----

void CCollinsND::draw() {
    if (!on_) return;
    CGlassDisplay::draw();
    const int w = surface.width, h = surface.height;
    // The radar picture goes down before the rose, so that the rose and its pointers lie over it.
    if (radarOverlay && format != 0) {
        if (CWeatherRadar* shown = radar()) {
            shown->setScreenSize(w, h);
            shown->drawScreen(surface.originX, surface.originY);
        }
    }
    const SRoseColor white{255, 255, 255};
    roseColor = indexColor = symbolColor = white;
    pointer2.color = {0, 255, 0};
    if (pointer2.visible) {
        pointer2.headStyle = 0;
        pointer2.bodyStyle = 1;
    }
    pointer1.color = {255, 0, 255};
    // NAV radios get head style 3, the waypoint and ADF sources 5. MLS lies outside the range and
    // keeps the styles last set.
    if (bearingSource_ >= kNav1 && bearingSource_ <= kAdf) {
        pointer1.bodyStyle = 0;
        pointer1.headStyle = bearingSource_ <= kNav2 ? 3 : 5;
    }
    // Set before any measuring: the rose radius below and the rows in drawTexts() both depend on
    // this font's height.
    CDrawSurface::setFont(fonts_[1]);
    const int fh = CDrawSurface::fontHeight();
    // Two sevenths of the width, taken off for the arc: a width of 200 gives 57 and leaves 143.
    // The height is treated alike.
    const int e = static_cast<int>(w - w * 0.71428573f);
    const int eh = static_cast<int>(h - h * 0.71428573f);
    // Kept because the arc formats change the member surface itself; it is put back before the
    // texts, which are laid out over the whole display.
    const CDrawSurface full = surface;
    if (format == 0) {
        roseRadius = static_cast<float>(std::min(w / 2, h / 2) - 2 * fh);
        roseX = static_cast<float>(w / 2);
        roseY = static_cast<float>(h / 2);
    } else {
        // The arc: a narrower viewport, the rose centre low in it.
        surface.setViewport(full.originX + e / 2, full.originY, w - e, h, nullptr);
        // Intersects the new clip with the previous one, so the narrower viewport cannot paint
        // where the full surface was not allowed to.
        surface.clipLeft = std::max(surface.clipLeft, full.clipLeft);
        surface.clipTop = std::max(surface.clipTop, full.clipTop);
        surface.clipRight = std::min(surface.clipRight, full.clipRight);
        surface.clipBottom = std::min(surface.clipBottom, full.clipBottom);
        // Format 2 sets no geometry of its own and draws with the radius and centre last stored.
        if (format == 1) {
            roseRadius = static_cast<float>(h - eh);
            roseX = static_cast<float>(surface.width / 2);
            roseY = static_cast<float>(h - h / 7);
            useColor(0, 192, 0);
            const std::int32_t bottom = surface.clipBottom;
            // Cuts the half-range ring to the upper part of the arc. At height 200 the last row is
            // 142, while the rose centre lies at row 172. The old clip is restored straight after,
            // since the rose needs the rows below.
            surface.clipBottom = std::min(bottom, surface.originY + h - eh - 1);
            surface.drawCircle(static_cast<int>(roseX), static_cast<int>(roseY), static_cast<int>(roseRadius / 2));
            surface.clipBottom = bottom;
        }
    }
    drawPicture();
    drawHeadingBug();
    surface = full;
    drawTexts();
}

void CCollinsND::drawHeadingBug() const {
    if (!headingBugShown) return;
    useColor(255, 0, 255);
    drawHeadingBugOutline(headingBugAngle * UNITS_PI / 180.0, headingBugSize(roseRadius));
}

// Expects the full surface and the font chosen in draw(), because rows and columns are counted
// from the display's edges in font heights and text widths.
void CCollinsND::drawTexts() const {
    const int w = surface.width, h = surface.height;
    const int fh = CDrawSurface::fontHeight();
    const auto useCourseColor = [&] {
        if (courseColorKind == 1)
            useColor(255, 255, 255);
        else
            useColor(0, 192, 0);
    };
    char text[32];
    if (pointer2.visible) {
        useCourseColor();
        surface.drawText(0, fh, stationIdentifier.text());
        surface.drawTextF(0, 0, "%5.1f", distance / kNdFeetPerNm);
    }
    if (glideSlopeFlag) {
        useColor(255, 255, 0);
        surface.drawTextRight(w - 3, h / 2 + 2 * fh, "G");
        surface.drawTextRight(w - 3, h / 2 + 3 * fh, "S");
    }
    if (localizerFlag) {
        useColor(255, 255, 0);
        surface.drawText(w / 2 + CDrawSurface::textWidth("X"), h / 2 - 2 * fh, "LOC");
    }
    if (pointer1.visible) {
        useColor(0, 192, 0);
        // Wrapped and then cut to whole degrees, so the readout stays below 360: 1.25 radians is
        // 71.6 degrees and prints 071.
        std::snprintf(text, sizeof text, "%03d", static_cast<int>(wrap360(pointer1.bearing * 180.0 / UNITS_PI)));
        surface.drawText(0, h - 1 - fh, text);
        surface.drawText(0, h - 1 - 2 * fh, "BRG");
    }
    if (pointer2.visible) {
        useCourseColor();
        std::snprintf(text, sizeof text, "%03d", course());
        surface.drawTextRight(w - 1, h - 1 - fh, text);
        surface.drawTextRight(w - 1, h - 1 - 2 * fh, "CRS");
    }
    const char unitDigit = unitNumber() == 1 ? '1' : '2';
    // Writes a word downwards, one character a row, with the digit in the row after it. A digit of
    // 0 means none. The second element of the buffer stays zero to end each one-letter string.
    const auto letters = [&](const char* word, char digit, int firstY, int stepY) {
        char one[2] = {0, 0};
        int y = firstY;
        for (const char* c = word; *c; ++c, y += stepY) {
            one[0] = *c;
            surface.drawText(0, y, one);
        }
        if (digit) {
            one[0] = digit;
            surface.drawText(0, y, one);
        }
    };
    // Chooses the legend for a source. NAV sources carry their radio's number, the others the
    // display's unit. A null word stands for the waypoint source, which the callers name
    // differently: WPT for the bearing, FMS for the course.
    const auto sourceWord = [&](int source, const char*& word, char& digit) {
        digit = 0;
        switch (source) {
            case kNav1:
            case kNav2: {
                const CRadio* radio = nav_[source - 1];
                word = radio && radio->tunedILS() ? "LOC" : "VOR";
                digit = source == kNav1 ? '1' : '2';
                return;
            }
            case kWaypoint:
                word = nullptr;
                break;
            case kAdf:
                word = "ADF";
                break;
            case kMls:
                word = "MLS";
                break;
            default:
                word = "";
                return;
        }
        digit = unitDigit;
    };
    if (pointer1.visible) {
        useColor(0, 255, 255);
        const char* word;
        char digit;
        sourceWord(bearingSource_, word, digit);
        letters(word ? word : "WPT", digit, h / 2 + 2 * fh, fh);
    }
    if (pointer2.visible) {
        useColor(0, 255, 255);
        const char* word;
        char digit;
        sourceWord(courseSource_, word, digit);
        // Starts four rows above the middle, so three letters and a digit end just over it; the
        // bearing legend starts two rows below.
        letters(word ? word : "FMS", digit, h / 2 - 4 * fh, fh);
    }
    useColor(255, 255, 255);
    const char* const typeWords[] = {"LIN", "ANG", "XTK"};
    // Guards the index into the words, which stand in the order of EDeviationType.
    if (deviationType >= 0 && deviationType <= 2) {
        char one[2] = {0, 0};
        for (int k = 0; k < 3; ++k) {
            one[0] = typeWords[deviationType][k];
            surface.drawText(CDrawSurface::textWidth("XXX"), (5 + k) * fh, one);
        }
    }
    if (glideSlopeShown) {
        const int d = h / 8, yc = h / 2;
        // Two dots either side of the centre, which has a line instead. At height 200 they fall on
        // rows 50, 75, 125 and 150.
        for (const int k : {-2, -1, 1, 2}) {
            surface.drawCircle(w - 10, yc + k * d, 1);
            surface.plot(w - 10, yc + k * d);
        }
        surface.hLine(w - 14, yc, w - 9);
        useColor(0, 192, 0);
        // Full deviation reaches the outer dot: at height 200, a value of 1 moves the pointer 2 x
        // 25 = 50 rows down.
        drawLeftTriangleGlyph(w - 5, yc + static_cast<int>(2.0f * d * glideSlopeDeviation), surface);
    }
    useColor(255, 255, 0);
    surface.drawTextF(w / 2 - CDrawSurface::textWidth("XX"), 0, "MAG %d", magneticHeading);
    if (toFrom != kNeither) {
        if (courseSource_ == kNav1 || courseSource_ == kNav2)
            useColor(0, 192, 0);
        else if (courseSource_ == kWaypoint)
            useColor(255, 255, 255);
        else
            useColor(255, 255, 0);
        surface.drawText(w / 2 + CDrawSurface::textWidth("XX"), h - fh - 1, toFrom == kTo ? "TO" : "FR");
    }
}
