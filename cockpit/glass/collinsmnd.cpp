/*
 * Paints a compass rose whose page depends on the format field, and turns the gauge's knobs into
 * changes of heading bug, course or receiver choice. connect() looks up the radios once. After
 * that updateTimers() reads the panel, radios and vehicle and stores the results in plain fields,
 * and draw() only turns those fields into a picture. The distance, DME and identifier slots and
 * the two rose pointers are shared by the pages, so after a format change they hold the former
 * page's values until the next update.
 */
#include "cockpit/glass/collinsmnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/math/units.h"
#include "core/navdb/navaid.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/navindication.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "support/clone.h"
#include "support/tag.h"

namespace {

constexpr std::uint32_t kMndNavKind = 2;
constexpr std::uint32_t kMndAdfKind = 64;
// Stands in EReceiver order, because drawRmiPage() indexes it directly with a pointer's source.
constexpr const char* kMndReceiverLabels[4] = {"VOR1", "VOR2", "ADF1", "ADF2"};

// Brings any angle into 0..359. The remainder keeps the sign of its operand, so a negative angle
// needs the added turn: -2 gives -2, then 358; the second remainder brings 360 back to 0.
int mndWrapDegrees(int degrees) { return ((degrees % 360) + 360) % 360; }

// The navaid a powered receiver is tuned to, when the station is one.
CNavaid* mndStationOf(const CRadio* radio) {
    if (!radio || !radio->isPowered()) return nullptr;
    // The cast gives null for no station as well as for one of another type, so callers have a
    // single null test for no radio, no power, no station and an ILS.
    return dynamic_cast<CNavaid*>(radio->tunedStation());
}

}  // namespace

// The tag here and the one the constructor hands to the base class are the same and have to change
// together.
const SClassInfo CCollinsMND::classRecord("CCollinsMND", makeTag("cmnd"), nullptr,
                                          &CHawkerCompassRoseDisplay::classRecord, 0);

CCollinsMND::CCollinsMND() : CHawkerCompassRoseDisplay(makeTag("cmnd")) {}

// The copy constructor builds a default display and then assigns, so a field left out of this list
// comes out of a copy with its default value.
CCollinsMND& CCollinsMND::operator=(const CCollinsMND& other) {
    if (&other == this) return *this;
    CHawkerCompassRoseDisplay::operator=(other);
    headingBugAngle = other.headingBugAngle;
    headingBugShown = other.headingBugShown;
    headingValue = other.headingValue;
    format = other.format;
    pointer2Source = other.pointer2Source;
    pointer1Source = other.pointer1Source;
    hsiSource = other.hsiSource;
    selectedCourse = other.selectedCourse;
    dmeLeftSource = other.dmeLeftSource;
    dmeRightSource = other.dmeRightSource;
    for (int i = 0; i < 2; ++i) {
        distance[i] = other.distance[i];
        hasDme[i] = other.hasDme[i];
        identifier[i] = other.identifier[i];
        // These pointers belong to the source display's own lookup on its owner. The copy starts
        // with none, and receiver() answers null until connect() has run on it.
        nav_[i] = adf_[i] = nullptr;
    }
    deviationValid = other.deviationValid;
    toFlag = other.toFlag;
    glideSlopeDeviation = other.glideSlopeDeviation;
    glideSlopeScaleShown = other.glideSlopeScaleShown;
    glideSlopePointerShown = other.glideSlopePointerShown;
    return *this;
}

CDependent* CCollinsMND::clone() const { return cloneOf(*this); }

// The display's own links are tried first and a tag taken here goes no further, so 'ap__' fills
// panel() and leaves the glass display's autopilotPanel() empty.
int CCollinsMND::handleTag(const char* tagText, CStream& stream) {
    // One bit for each link kind that readLink() may take; a new link needs its bit here and its
    // entry in connect()'s order.
    constexpr unsigned accepted = (1u << kPanelLink) | (1u << kGyroLink) | (1u << kCourseSelectorLink);
    if (readLink(makeTag(tagText), stream, accepted)) return kHandled;
    return CGlassDisplay::handleTag(tagText, stream);
}

void CCollinsMND::connect() {
    CGlassDisplay::connect();
    constexpr int order[] = {kGyroLink, kCourseSelectorLink, kPanelLink};
    connectLinks(order, 3);
    // The cast gives null when the owner is no vehicle.
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    // Units count from 1 and the slots from 0. A unit the vehicle lacks leaves its slot null,
    // which the updates allow for. A radio fitted later is seen only after another connect().
    for (int unit = 1; unit <= 2; ++unit) {
        nav_[unit - 1] = findRadioByKind(vehicle, kMndNavKind, unit);
        adf_[unit - 1] = findRadioByKind(vehicle, kMndAdfKind, unit);
    }
}

// A source outside the enumeration falls to null, which updateStation() treats like a missing
// receiver.
CRadio* CCollinsMND::receiver(int source) const {
    switch (source) {
        case kNav1:
            return nav_[0];
        case kNav2:
            return nav_[1];
        case kAdf1:
            return adf_[0];
        case kAdf2:
            return adf_[1];
        default:
            return nullptr;
    }
}

// ---- the controls ----

void CCollinsMND::nextFormat() { format = format >= kDmeData ? kHsiNav1 : format + 1; }
// Wraps from the first format to the last, 0 to 3; a value below 0 lands on 3 too.
void CCollinsMND::previousFormat() { format = format <= kHsiNav1 ? kDmeData : format - 1; }

// Returns 1 where the knob steps a value and 0 where it toggles a source. A toggle ignores the
// size and sign of the step, so up and down do the same there.
int CCollinsMND::stepHeading(int step) {
    switch (format) {
        case kHsiNav1:
        case kHsiNav2:
            // The bug lives in the panel, and the display picks it up at the next update: 355
            // stepped by 10 is 365, stored as 5. Without a panel nothing moves, but the answer is
            // still 1.
            if (CAutopilotPanel* ap = panel()) ap->setHeadingBug(mndWrapDegrees(ap->headingBug() + step));
            return 1;
        case kBearings:
            // Pointer 2 switches between the first units, NAV 1 and ADF 1; stepCourse() switches
            // pointer 1 between the second units.
            pointer2Source = pointer2Source == kNav1 ? kAdf1 : kNav1;
            return 0;
        case kDmeData:
            dmeLeftSource = dmeLeftSource == 0 ? 1 : 0;
            return 0;
        default:
            return 0;
    }
}

// The counterpart of stepHeading() with the same answers, but the course it steps is this
// display's own field and needs no panel: 350 stepped by 15 becomes 5.
int CCollinsMND::stepCourse(int step) {
    switch (format) {
        case kHsiNav1:
        case kHsiNav2:
            selectedCourse = mndWrapDegrees(selectedCourse + step);
            return 1;
        case kBearings:
            pointer1Source = pointer1Source == kNav2 ? kAdf2 : kNav2;
            return 0;
        case kDmeData:
            dmeRightSource = dmeRightSource == 0 ? 1 : 0;
            return 0;
        default:
            return 0;
    }
}

// ---- the updates ----

void CCollinsMND::updateTimers() {
    CGlassSurface::updateTimers();
    // The heading readout and bug follow the autopilot panel's bug, the one the knob sets.
    if (CAutopilotPanel* ap = panel()) {
        // The angle is not wrapped: bug 10 on heading 350 gives -340 degrees, about -5.93 radians,
        // the same direction as 20 degrees to the right.
        headingValue = ap->headingBug();
        headingBugAngle =
            static_cast<float>(headingValue * UNITS_PI / 180.0 - magneticHeadingDegrees() * UNITS_PI / 180.0);
        headingBugShown = 1;
    } else {
        // Only the flag changes; the angle and the heading value keep what they last held.
        headingBugShown = 0;
    }
    switch (format) {
        case kHsiNav1:
            // Set anew at each update because updateHsi() may turn it into kLocalizer; once the
            // ILS is no longer tuned, the page thus returns to VOR1.
            hsiSource = kVor1;
            updateHsi();
            break;
        case kHsiNav2:
            hsiSource = kVor2;
            updateHsi();
            break;
        case kBearings:
            // Side 0 is the left one and goes with pointer 2, side 1 the right one with pointer 1.
            updateStation(0, receiver(pointer2Source), &pointer2);
            updateStation(1, receiver(pointer1Source), &pointer1);
            break;
        case kDmeData:
            // The null pointer argument leaves the rose pointers as they are; this page needs only
            // the station data.
            updateStation(0, dmeLeftSource == 0 ? nav_[0] : adf_[0], nullptr);
            updateStation(1, dmeRightSource == 0 ? nav_[1] : adf_[1], nullptr);
            break;
        default:
            break;
    }
}

void CCollinsMND::updateHsi() {
    // The radio is picked before the source may change to the localizer further down; any source
    // but kVor2 means NAV 1.
    CRadio* radio = hsiSource == kVor2 ? nav_[1] : nav_[0];
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    CNavaid* station = mndStationOf(radio);
    // A tuned ILS is no navaid but still gives the localizer and glide-slope deviations.
    CBasicNavaid* tuned = radio && radio->isPowered() ? radio->tunedStation() : nullptr;
    SNavIndication out;
    // Without a radio or a vehicle, out keeps its initial values and the fields below are filled
    // from those.
    if (radio && vehicle)
        computeNavIndication(*vehicle, tuned, radio->ilsLocalizer(), radio->glideSlopeSource(), selectedCourse, out);
    // Only NAV 1 turns to the localizer page; an ILS on NAV 2 leaves the source at kVor2.
    if (radio && radio->tunedILS() && hsiSource == kVor1) hsiSource = kLocalizer;
    // A negative toFrom means no valid indication, yet it also makes toFlag 1, so toFlag counts
    // only together with deviationValid, as drawHsiPage() reads it.
    deviationValid = out.toFrom >= 0;
    toFlag = out.toFrom != 0;
    pointer2.visible = 1;
    // On the HSI pages pointer 2 serves as the course pointer. Its bearing is the course itself,
    // while headingBugAngle already has the heading taken off.
    pointer2.bearing = static_cast<float>(selectedCourse * UNITS_PI / 180.0);
    distance[0] = static_cast<float>(out.distance);
    // Station is null for an ILS, so an ILS gives deviations but neither a distance nor an
    // identifier.
    hasDme[0] = station && station->hasDME();
    identifier[0] = station ? station->identifier : StringSB();
    courseDeviation = static_cast<float>(out.lateralDeviation);
    // The sign turns because screen rows grow downward: a positive value here puts the pointer
    // below the centre, which is where it belongs when the vehicle is above the path.
    glideSlopeDeviation = static_cast<float>(-out.glideSlopeDeviation);
}

void CCollinsMND::updateStation(int side, CRadio* radio, SRosePointer* pointer) {
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    // Set before the early return below, so that a missing or unpowered receiver hides its pointer
    // too.
    if (pointer) pointer->visible = radio && radio->isPowered() && radio->tunedStation();
    CNavaid* station = mndStationOf(radio);
    if (!station || !vehicle) {
        if (pointer) pointer->bearing = 0.0f;
        // Clears the side so that nothing stays from the previous station; the empty identifier
        // also makes drawDmePage() skip the side.
        distance[side] = 0.0f;
        hasDme[side] = 0;
        identifier[side] = StringSB();
        return;
    }
    SNavIndication out;
    // Only bearing and distance are used from the result, so no localizer, glide slope or course
    // is passed.
    computeNavIndication(*vehicle, station, nullptr, nullptr, 0, out);
    if (pointer) pointer->bearing = static_cast<float>(out.bearing);
    distance[side] = static_cast<float>(out.distance);
    hasDme[side] = station->hasDME();
    identifier[side] = station->identifier;
}

// ---- drawing ----

void CCollinsMND::draw() {
    if (!ready_ || !on_) return;
    CDrawSurface::setFont(fonts_[0]);
    const SRoseColor green{0, 255, 0};
    pointer1.color = pointer2.color = roseColor = indexColor = symbolColor = green;
    // The geometry before the picture, so that the first frame and a resized one are right.
    const float w = static_cast<float>(surface.width), h = static_cast<float>(surface.height);
    // The smaller side decides: 200 by 200 gives a radius of 80 around (100, 100).
    roseRadius = std::min(0.4f * h, 0.4f * w);
    roseX = static_cast<float>(surface.width / 2);
    roseY = static_cast<float>(surface.height / 2);
    // Needs the colours and geometry set above, and comes before the page so that texts and boxes
    // lie over the rose.
    CHawkerCompassRoseDisplay::draw();
    switch (format) {
        case kHsiNav1:
        case kHsiNav2:
            if (hsiSource == kLocalizer) {
                drawHsiShared();
                // Has to follow drawHsiShared(), which clears both flags.
                glideSlopeScaleShown = glideSlopePointerShown = 1;
                CDrawSurface::setFont(fonts_[1]);
                const int fh = CDrawSurface::fontHeight();
                useDimmedGreen();
                surface.drawText(15, 2, "LOC1");
                surface.drawTextRight(surface.width - 18, surface.height - fh - 1, "CRS");
                surface.drawText(15, surface.height - fh - 1, "HDG");
            } else {
                drawHsiPage();
            }
            drawHeadingBug();
            break;
        case kBearings:
            drawRmiPage();
            break;
        case kDmeData:
            drawDmePage();
            break;
        default:
            break;
    }
    // Comes after the page, since the HSI and RMI pages set the flags it tests.
    drawGlideSlope();
}

void CCollinsMND::drawHsiShared() {
    glideSlopeScaleShown = glideSlopePointerShown = 0;
    CDrawSurface::setFont(fonts_[0]);
    useDimmedGreen();
    const int fh = CDrawSurface::fontHeight();
    if (hasDme[0]) {
        // The distance is in feet and 6076 ft make a nautical mile, so 60760 prints as "10.0 NM".
        const double nm = std::min(distance[0] / 6076.0, 799.99);
        surface.drawTextRightF(surface.width - 18, 2, "%.1f NM", nm);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", headingValue);
    surface.drawTextCentered(surface.width / 2, surface.height - fh - 2, text);
    // The rose has already been drawn in this frame, so the pointer styles set here reach it with
    // the next one.
    pointer2.visible = 1;
    pointer2.headStyle = 0;
    pointer2.bodyStyle = 1;
    pointer1.visible = 0;
}

void CCollinsMND::drawHsiPage() {
    drawHsiShared();
    CDrawSurface::setFont(fonts_[1]);
    const int fh = CDrawSurface::fontHeight();
    useDimmedGreen();
    surface.drawText(15, 2, hsiSource == kVor1 ? "VOR1" : hsiSource == kVor2 ? "VOR2" : "");
    surface.drawTextRight(surface.width - 18, surface.height - fh - 1, "CRS");
    surface.drawText(15, surface.height - fh - 1, "HDG");
    // The TO/FROM triangle turns with the course pointer, by the course less the heading.
    const double flip = deviationValid && toFlag ? UNITS_PI : 0.0;
    const double course = selectedCourse * UNITS_PI / 180.0 - magneticHeadingDegrees() * UNITS_PI / 180.0;
    // 4.71 is about three quarters of a turn, which points down the screen. With course equal to
    // heading the apex lies 12 pixels below the centre; the half turn of flip for TO puts it 12
    // above.
    const double toward = 4.71 + flip - course;
    const int ax = static_cast<int>(roseX + 12.0 * std::cos(toward));
    const int ay = static_cast<int>(roseY - 12.0 * std::sin(toward));
    const int s = static_cast<int>(roseRadius / 6.0f);
    // Cut to whole pixels before halving: radius 80 gives s = 13, a base of 22 and a half base of
    // 11. The corners are turned about the apex, so the base falls back across the rose's centre.
    const double halfBase = static_cast<int>(std::tan(60.0 * UNITS_PI / 180.0) * s) / 2.0;
    std::int32_t tri[6];
    turnedPoint(0, 0, course + flip, ax, ay, tri);
    turnedPoint(-halfBase, -s, course + flip, ax, ay, tri + 2);
    turnedPoint(halfBase, -s, course + flip, ax, ay, tri + 4);
    surface.drawPolyline(3, tri);
}

void CCollinsMND::drawRmiPage() {
    glideSlopeScaleShown = glideSlopePointerShown = 0;
    CDrawSurface::setFont(fonts_[1]);
    const int fh = CDrawSurface::fontHeight();
    useDimmedGreen();
    surface.drawText(15, 2, "RMI");
    // The mask keeps the index within the four labels. The left label names pointer 2's receiver,
    // the right one pointer 1's.
    surface.drawText(15, surface.height - fh - 1, kMndReceiverLabels[pointer2Source & 3]);
    surface.drawTextRight(surface.width - 18, surface.height - fh - 1, kMndReceiverLabels[pointer1Source & 3]);
    drawLegends();
    pointer2.headStyle = 0;
    pointer2.bodyStyle = 0;
    pointer1.headStyle = 2;
    pointer1.bodyStyle = 2;
}

void CCollinsMND::drawDmePage() {
    CDrawSurface::setFont(fonts_[1]);
    const int fh = CDrawSurface::fontHeight();
    const int w = surface.width, h = surface.height;
    // Blacks out the rose under a text and then writes it centred on (x, y). The black fill
    // replaces the drawing colour, hence the second call for green.
    const auto boxed = [&](int x, int y, const char* text) {
        const int tw = CDrawSurface::textWidth(text);
        CDrawSurface::setBlack();
        // The corners are inclusive: a text 10 wide at x 86 fills columns 81 to 90.
        surface.fillRect(x - tw / 2, y - fh / 2, x - tw / 2 + tw - 1, y - fh / 2 + fh - 1);
        useDimmedGreen();
        surface.drawTextCenteredXY(x, y, text);
    };
    useDimmedGreen();
    surface.drawText(15, 2, "DME");
    surface.drawText(15, h - fh - 1, dmeLeftSource == 0 ? "VOR1" : "ADF1");
    surface.drawTextRight(w - 18, h - fh - 1, dmeRightSource == 0 ? "VOR2" : "ADF2");
    boxed(w / 2, h / 2 - 16, "DME");
    for (int side = 0; side < 2; ++side) {
        // No identifier means no station, and the whole side stays blank, its number included.
        if (identifier[side].isEmpty()) continue;
        const int x = side == 0 ? w / 2 - 14 : w / 2 + 14;
        boxed(x, h / 2 - 4 - fh, side == 0 ? "1" : "2");
        useDimmedGreen();
        if (side == 0)
            surface.hLine(w / 2 - 19, h / 2 - 4, w / 2 - 9);
        else
            surface.hLine(w / 2 + 9, h / 2 - 4, w / 2 + 19);
        boxed(x, h / 2 - 4 + fh, identifier[side].text());
        if (!hasDme[side]) continue;
        const double nm = std::min(distance[side] / 6076.0, 799.9);
        char text[16];
        // Tenths stop at 9.9 so that rounding cannot yield "10.0". From there on the cast cuts to
        // whole miles: 9.95 shows as 9, and the cap of 799.9 as 799.
        if (nm < 9.9)
            std::snprintf(text, sizeof text, "%3.1f", nm);
        else if (nm <= 99.9)
            std::snprintf(text, sizeof text, "%3d", static_cast<int>(nm));
        else
            std::snprintf(text, sizeof text, "%2d", static_cast<int>(nm));
        boxed(x, static_cast<int>(h / 2.0 + 2.5 * fh - 4), text);
    }
    drawLegends();
}

// Draws a small sample of each visible pointer beside its receiver label, 7 pixels outside the
// ring.
void CCollinsMND::drawLegends() const {
    useDimmedGreen();
    const double r = roseRadius + 7.0;
    if (pointer2.visible) {
        // 1.57 is about a quarter turn and converts an angle clockwise from the top into one for
        // cos and sin; 225 degrees is the lower left, and the 135 used for pointer 1 the lower
        // right.
        const double at = 1.57 - 225.0 * UNITS_PI / 180.0;
        const int px = static_cast<int>(roseX + r * std::cos(at)), py = static_cast<int>(roseY - r * std::sin(at));
        // One unbroken stroke: the shaft, then back around the head to the tip. Five points fill
        // the ten numbers of arrow.
        const double shape[][2] = {{0, -8}, {0, 8}, {-2, 6}, {2, 6}, {0, 8}};
        std::int32_t arrow[10];
        for (int i = 0; i < 5; ++i)
            turnedPoint(shape[i][0], shape[i][1], 135.0 * UNITS_PI / 180.0, px, py, arrow + 2 * i);
        surface.drawPolyline(5, arrow);
    }
    if (pointer1.visible) {
        const double at = 1.57 - 135.0 * UNITS_PI / 180.0;
        const int px = static_cast<int>(roseX + r * std::cos(at)), py = static_cast<int>(roseY - r * std::sin(at));
        const double turn = -135.0 * UNITS_PI / 180.0;
        for (const int x : {-1, 1}) {
            std::int32_t ends[4];
            turnedPoint(x, -8, turn, px, py, ends);
            turnedPoint(x, 8, turn, px, py, ends + 2);
            surface.drawLine(ends[0], ends[1], ends[2], ends[3]);
            // The sample lies on a diagonal, so an upright tick on one line's end and a level tick
            // on the other's form its head.
            if (x < 0)
                surface.vLine(ends[2], ends[3] - 2, ends[3] + 2);
            else
                surface.hLine(ends[2] - 2, ends[3], ends[2] + 2);
        }
    }
}

void CCollinsMND::drawHeadingBug() const {
    if (!headingBugShown) return;
    CDrawSurface::setColor(0, 255, 0);  // full green whatever the brightness
    drawHeadingBugOutline(headingBugAngle, static_cast<int>(roseRadius / 7.0f));
}

void CCollinsMND::drawGlideSlope() const {
    if (!glideSlopeScaleShown) return;
    useDimmedGreen();
    const int w = surface.width;
    const float g = static_cast<float>(surface.height / 10);
    // With a height of 200 the centre is row 99 and g is 20, which puts the dots on rows 59, 79,
    // 119 and 139.
    const int o = surface.height / 2 - 1;
    for (const float k : {-2.0f, -1.0f, 1.0f, 2.0f}) {
        const int y = static_cast<int>(o + k * g);
        surface.drawCircle(w - 5, y, 1);
        surface.plot(w - 5, y);
    }
    surface.hLine(w - 6, o, w - 4);
    if (!glideSlopePointerShown) return;
    // A deviation of 1 moves the pointer by 2 g, onto the outer dot.
    const int y = o + static_cast<int>(2.0f * g * glideSlopeDeviation);
    surface.vLine(w - 1, y - 5, y + 5);
    // Narrows from the bar toward the scale: rows y-3 and y+3, then 2, then 1 either side, with
    // the tip plotted last on the dots' column.
    for (int k = 1; k <= 3; ++k) {
        surface.plot(w - 1 - k, y - 4 + k);
        surface.plot(w - 1 - k, y + 4 - k);
    }
    surface.plot(w - 5, y);
}
