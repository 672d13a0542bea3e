/*
 * Draws a heading-up compass picture and links the display to the subsystems it reads. readLink
 * stores a message for a source named in the description; connectLinks later sends the messages
 * and keeps answers of the expected class, which panel, courseSelector and radar hand out. draw
 * runs the base draw and then drawPicture, where bearings pass through screenAngle and
 * magneticHeadingDegrees, and rosePoint and turnedPoint turn the results into pixels. The parts
 * share one current colour, so it has to be set before each of them is drawn.
 */
#include "cockpit/glass/rosedisplay.h"

#include <algorithm>
#include <cmath>

#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/navigationgage.h"
#include "core/subsystems/weatherradar.h"
#include "support/clone.h"
#include "support/tag.h"

namespace {

// Indexed by ELink, so the order here must follow the enum: readLink uses the matching index both
// for the accepted bit and for the slot in linkMessages_.
constexpr std::uint32_t kRoseLinkTags[CHawkerCompassRoseDisplay::kLinkCount] = {makeTag("ap__"), makeTag("gyro"),
                                                                                makeTag("obs_"), makeTag("wrdr")};

// The answer when it is of the link's class. The directional gyro has no subsystem class
// here, so its link is read and asked but stays empty; nothing on the displays reads it.
CEventHandler* roseLinkOfClass(int which, CEventHandler* responder) {
    switch (which) {
        case CHawkerCompassRoseDisplay::kPanelLink:
            return dynamic_cast<CAutopilotPanel*>(responder);
        case CHawkerCompassRoseDisplay::kCourseSelectorLink:
            return dynamic_cast<CNavigationGage*>(responder);
        case CHawkerCompassRoseDisplay::kRadarLink:
            return dynamic_cast<CWeatherRadar*>(responder);
        default:
            return nullptr;
    }
}

}  // namespace

const SClassInfo CHawkerCompassRoseDisplay::classRecord("CHawkerCompassRoseDisplay", makeTag("hcrd"), nullptr,
                                                        &CGlassDisplay::classRecord, 0);

CHawkerCompassRoseDisplay::CHawkerCompassRoseDisplay(std::uint32_t classTag) : CGlassDisplay(classTag) {}

// The messages are owned and deleted here; links_ merely points at the handlers that answered, so
// it is left alone.
CHawkerCompassRoseDisplay::~CHawkerCompassRoseDisplay() {
    for (EventMessage*& m : linkMessages_) {
        delete m;
        m = nullptr;
    }
}

CHawkerCompassRoseDisplay& CHawkerCompassRoseDisplay::operator=(const CHawkerCompassRoseDisplay& other) {
    // Without this test a self-assignment would run the loop below and drop the links already
    // connected.
    if (&other == this) return *this;
    CGlassDisplay::operator=(other);
    roseRadius = other.roseRadius;
    roseX = other.roseX;
    roseY = other.roseY;
    drawCircle = other.drawCircle;
    labelsInside = other.labelsInside;
    courseDeviation = other.courseDeviation;
    symbolColor = other.symbolColor;
    indexColor = other.indexColor;
    roseColor = other.roseColor;
    roseVisible = other.roseVisible;
    pointer2 = other.pointer2;
    pointer1 = other.pointer1;
    // The destructor deletes linkMessages_, so sharing the pointers would free a message twice.
    // The links are cleared, not copied: this display has to ask for itself through connectLinks.
    for (int i = 0; i < kLinkCount; ++i) {
        EventMessage::replaceWithCopy(this, linkMessages_[i], other.linkMessages_[i]);
        links_[i] = nullptr;
    }
    return *this;
}

CDependent* CHawkerCompassRoseDisplay::clone() const { return cloneOf(*this); }

// A known tag that is not in accepted also gives 0, with the stream unread, so the caller can try
// the tag elsewhere. With accepted = 1 << kRadarLink, 'wrdr' is read and 'ap__' is refused.
int CHawkerCompassRoseDisplay::readLink(std::uint32_t tag, CStream& stream, unsigned accepted) {
    for (int i = 0; i < kLinkCount; ++i) {
        if (kRoseLinkTags[i] != tag || !(accepted & (1u << i))) continue;
        EventMessage::readSpec(this, stream, linkMessages_[i]);
        return 1;
    }
    return 0;
}

void CHawkerCompassRoseDisplay::connectLinks(const int* order, int count) {
    for (int k = 0; k < count; ++k) {
        const int i = order[k];
        // Cleared before asking, so a repeated call leaves no stale pointer when the message is
        // absent, nobody answers or the answer is of another class.
        links_[i] = nullptr;
        EventMessage* m = linkMessages_[i];
        if (!m) continue;
        m->receiver = static_cast<CDependent*>(this);
        m->send(kMessageGetData, m->group, m->system);
        if (m->responder) links_[i] = roseLinkOfClass(i, m->responder);
    }
}

// The static downcasts in these three accessors rely on roseLinkOfClass having checked the class
// before connectLinks stored the pointer. The result is null until a link is answered, so callers
// have to test it.
CAutopilotPanel* CHawkerCompassRoseDisplay::panel() const { return static_cast<CAutopilotPanel*>(links_[kPanelLink]); }
CNavigationGage* CHawkerCompassRoseDisplay::courseSelector() const {
    return static_cast<CNavigationGage*>(links_[kCourseSelectorLink]);
}
CWeatherRadar* CHawkerCompassRoseDisplay::radar() const { return static_cast<CWeatherRadar*>(links_[kRadarLink]); }

// The owner is looked up on each call, so the picture follows the vehicle without a cached
// heading. The outer wrap is needed because the subtraction can leave the range: heading 5 less
// variation 10 gives -5, which becomes 355.
float CHawkerCompassRoseDisplay::magneticHeadingDegrees() const {
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    if (!vehicle) return 0.0f;
    return static_cast<float>(wrap360(wrap360(vehicle->trueHeading()) - vehicle->getMagneticVariation()));
}

float CHawkerCompassRoseDisplay::screenAngle(float bearing) const {
    return static_cast<float>(1.57 - (bearing - magneticHeadingDegrees() * UNITS_PI / 180.0));
}

void CHawkerCompassRoseDisplay::useColor(int r, int g, int b) const {
    CDrawSurface::setColor(static_cast<int>(r * brightness_), static_cast<int>(g * brightness_),
                           static_cast<int>(b * brightness_));
}
void CHawkerCompassRoseDisplay::useColor(const SRoseColor& c) const { useColor(c.r, c.g, c.b); }

// The sine is subtracted because screen y grows downwards. Truncation comes after the centre is
// added, so a fractional roseX or roseY counts.
void CHawkerCompassRoseDisplay::rosePoint(double angle, double r, std::int32_t& x, std::int32_t& y) const {
    x = static_cast<std::int32_t>(roseX + r * std::cos(angle));
    y = static_cast<std::int32_t>(roseY - r * std::sin(angle));
}

// Here the offset is truncated before the anchor is added, so opposite corners stay symmetrical
// about it: offsets of 7.07 and -7.07 become 7 and -7.
void CHawkerCompassRoseDisplay::turnedPoint(double x, double y, double a, int px, int py, std::int32_t* out) {
    out[0] = px + static_cast<std::int32_t>(x * std::cos(a) - y * std::sin(a));
    out[1] = py + static_cast<std::int32_t>(x * std::sin(a) + y * std::cos(a));
}

// The anchor lies at roseRadius + size and positive y in the shape points to the centre, so the
// box stands on the ring: radius 100 and size 8 span radii 100 to 108. After the outline, the last
// points trace the line that divides the box in the middle.
void CHawkerCompassRoseDisplay::drawHeadingBugOutline(double angle, int size) const {
    const double r = roseRadius + size;
    const int px = static_cast<int>(roseX + r * std::cos(1.57 - angle));
    const int py = static_cast<int>(roseY - r * std::sin(1.57 - angle));
    const int s = size;
    const int shape[][2] = {{-s, 0}, {0, 0}, {s, 0}, {s, s}, {0, s}, {-s, s}, {-s, 0}, {0, 0}, {0, s}, {-s, s}};
    std::int32_t bug[20];
    for (int i = 0; i < 10; ++i) turnedPoint(shape[i][0], shape[i][1], angle, px, py, bug + 2 * i);
    surface.drawPolyline(10, bug);
}

void CHawkerCompassRoseDisplay::draw() {
    CGlassDisplay::draw();
    drawPicture();
}

// The order is the stacking: pointer2 covers pointer1, and the index marks and aircraft symbol lie
// over both.
void CHawkerCompassRoseDisplay::drawPicture() const {
    if (roseVisible) {
        useColor(roseColor);
        drawCompassRose(static_cast<int>(roseX), static_cast<int>(roseY), static_cast<int>(roseRadius),
                        -magneticHeadingDegrees(), labelsInside == 0, drawCircle != 0);
    }
    if (pointer1.visible) {
        useColor(pointer1.color);
        drawPointer(pointer1.bearing, pointer1.headStyle, pointer1.bodyStyle);
    }
    if (pointer2.visible) {
        useColor(pointer2.color);
        drawPointer(pointer2.bearing, pointer2.headStyle, pointer2.bodyStyle);
    }
    useColor(indexColor);
    drawIndexMarks();
    useColor(symbolColor);
    drawAircraftSymbol();
}

// theta places points by rosePoint and turn rotates shapes by turnedPoint; they run in opposite
// senses, so one cannot replace the other. A style without a case draws nothing for that part. The
// caller sets the colour.
void CHawkerCompassRoseDisplay::drawPointer(float bearing, int headStyle, int bodyStyle) const {
    const double theta = screenAngle(bearing);
    const double turn = bearing - magneticHeadingDegrees() * UNITS_PI / 180.0;  // clockwise on screen
    const double radius = roseRadius;
    const double length = radius - 10.0;
    // Widths and symbol sizes follow the surface, while lengths follow roseRadius. A 360-pixel
    // square gives half = 180, bars 5 wide, dots of half-diagonal 10 and an arrow 45 long.
    const double half = std::min(surface.width / 2, surface.height / 2);
    const int barWidth = static_cast<int>(half / 36.0);
    const auto thickLine = [&](double r1, double a1, double r2, double a2, int width, bool filled) {
        std::int32_t x1, y1, x2, y2, quad[8];
        rosePoint(a1, r1, x1, y1);
        rosePoint(a2, r2, x2, y2);
        makeThickLine(x1, y1, x2, y2, width, quad);
        if (filled)
            surface.fillPoly(4, quad);
        else
            surface.drawPolyline(4, quad);
    };
    switch (bodyStyle) {
        case 0:
            // The ring of head style 3 is centred at length - 5 with radius 5, so the bar stops 10
            // short to meet its edge and not cross it.
            thickLine(headStyle == 3 ? length - 10.0 : length, theta, length, theta + UNITS_PI, barWidth, true);
            break;
        case 1: {
            // Two fixed sections leave the middle open for the deviation bar. At radius 100,
            // length is 90: the head section runs from 72 to 45, the tail from 90 to 45, and the
            // moving bar covers 45 either side of the centre.
            thickLine(0.8 * length, theta, 0.5 * length, theta, barWidth, true);
            thickLine(length, theta + UNITS_PI, 0.5 * length, theta + UNITS_PI, barWidth, true);
            const double limit = 0.6 * radius;
            // Full scale is 0.6 of the radius and larger deviations stop there: at radius 100, 0.5
            // gives 30 pixels and 2.5 gives 60. side is a quarter turn counter-clockwise of the
            // pointer, so positive values move the bar left when it points up.
            const double d = std::clamp(0.6 * radius * courseDeviation, -limit, limit);
            const double side = theta + UNITS_PI / 2.0;
            const double sx = d * std::cos(side), sy = -d * std::sin(side);
            if (!pointer2.flagged || blinkShown()) {
                if (pointer2.flagged) useColor(255, 255, 0);
                std::int32_t quad[8];
                const double hx = 0.5 * length * std::cos(theta), hy = -0.5 * length * std::sin(theta);
                makeThickLine(static_cast<int>(roseX + sx + hx), static_cast<int>(roseY + sy + hy),
                              static_cast<int>(roseX + sx - hx), static_cast<int>(roseY + sy - hy), barWidth, quad);
                surface.fillPoly(4, quad);
                // Puts pointer2's colour back, or the dots and the head drawn below would turn
                // yellow too.
                if (pointer2.flagged) useColor(pointer2.color);
            }
            const int k = static_cast<int>(half / 18.0);
            // The dots mark half and full scale on either side, since 0.6 matches the bar's limit.
            // They lie outside the blink test, so they stay while the bar is hidden.
            for (const double at : {-0.6, -0.3, 0.3, 0.6}) {
                std::int32_t cx, cy, diamond[8];
                rosePoint(side, at * radius, cx, cy);
                turnedPoint(0, -k, turn, cx, cy, diamond);
                turnedPoint(k, 0, turn, cx, cy, diamond + 2);
                turnedPoint(0, k, turn, cx, cy, diamond + 4);
                turnedPoint(-k, 0, turn, cx, cy, diamond + 6);
                surface.fillPoly(4, diamond);
            }
            break;
        }
        case 2:
            thickLine(length, theta, length, theta + UNITS_PI, barWidth + 2, false);
            break;
        default:
            break;
    }
    const int s = static_cast<int>(half / 4.0);
    switch (headStyle) {
        case 0:
        case 1: {
            std::int32_t ax, ay, tri[6];
            // The apex sits one pixel past the bar's end, and the base lies s pixels back towards
            // the centre, 2s/3 wide.
            rosePoint(theta, length + 1.0, ax, ay);
            turnedPoint(0, 0, turn, ax, ay, tri);
            turnedPoint(-s / 3.0, s, turn, ax, ay, tri + 2);
            turnedPoint(s / 3.0, s, turn, ax, ay, tri + 4);
            if (headStyle == 0)
                surface.fillPoly(3, tri);
            else
                surface.drawPolyline(3, tri);
            break;
        }
        case 3: {
            std::int32_t x, y;
            rosePoint(theta, length - 5.0, x, y);
            surface.drawCircle(x, y, 5);
            break;
        }
        case 5: {
            std::int32_t x, y, bar[8];
            // The cross bar has a fixed size, 16 by 2 pixels, whatever the surface measures.
            rosePoint(theta, length - 8.0, x, y);
            turnedPoint(-8, -1, turn, x, y, bar);
            turnedPoint(8, -1, turn, x, y, bar + 2);
            turnedPoint(8, 1, turn, x, y, bar + 4);
            turnedPoint(-8, 1, turn, x, y, bar + 6);
            surface.fillPoly(4, bar);
            break;
        }
        default:
            break;
    }
}

// Steps clockwise from the top in eighths of a turn without using the heading, so the marks stay
// put while the rose turns. Right, bottom and left get a line; the top and the diagonals get a
// triangle.
void CHawkerCompassRoseDisplay::drawIndexMarks() const {
    const double radius = roseRadius;
    const int s = std::min(surface.width / 2, surface.height / 2) / 10;
    const int halfBase = static_cast<int>(std::tan(60.0 * UNITS_PI / 180.0) * s) / 2;
    for (int k = 0; k < 8; ++k) {
        const double angle = UNITS_PI / 2.0 - k * UNITS_PI / 4.0;
        if (k == 2 || k == 4 || k == 6) {
            std::int32_t x1, y1, x2, y2;
            rosePoint(angle, radius, x1, y1);
            rosePoint(angle, radius + static_cast<int>(0.1 * radius), x2, y2);
            surface.drawLine(x1, y1, x2, y2);
            continue;
        }
        std::int32_t ax, ay, tri[6];
        rosePoint(angle, radius + 1.0, ax, ay);
        const double turn = k * UNITS_PI / 4.0;
        turnedPoint(0, 0, turn, ax, ay, tri);
        // Negative y points away from the centre, so the base lies outside the ring and the apex
        // points in. For a 360-pixel square s is 18 and halfBase is 31 / 2 = 15.
        turnedPoint(-halfBase, -s, turn, ax, ay, tri + 2);
        turnedPoint(halfBase, -s, turn, ax, ay, tri + 4);
        surface.drawPolyline(3, tri);
    }
}

// Fuselage, wings and tail are sized from the surface and placed at the rose centre, never turned.
// For m = 180, a is 22, the wings reach 15 either side and the tail 11.
void CHawkerCompassRoseDisplay::drawAircraftSymbol() const {
    const float m = static_cast<float>(std::min(surface.width / 2, surface.height / 2));
    const int a = static_cast<int>(m / 8.0f);
    const int cx = static_cast<int>(roseX);
    surface.vLine(cx, static_cast<int>(roseY - a), static_cast<int>(roseY + a));
    surface.hLine(static_cast<int>(roseX - static_cast<int>(m / 12.0f)), static_cast<int>(roseY - a / 4.0f),
                  static_cast<int>(roseX + static_cast<int>(m / 12.0f)));
    surface.hLine(static_cast<int>(roseX - static_cast<int>(m / 16.0f)), static_cast<int>(roseY + 0.75f * a),
                  static_cast<int>(roseX + static_cast<int>(m / 16.0f)));
}
