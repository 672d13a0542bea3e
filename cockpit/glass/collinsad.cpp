/*
 * Draws a round altimeter with a vertical speed scale inside it, and passes altitude and vertical
 * speed settings on to the autopilot panel. updateTimers copies the panel's vertical speed command
 * into a kept field, and draw then takes altitude and climb from the owner and paints the dial,
 * digits, pointer, corner texts and scale in turn. Colour and font are set through static
 * CDrawSurface calls, so each drawing step has to choose its own before it measures or draws text.
 * Angles run counter-clockwise from +x while shapes turn clockwise, and the helpers at the top
 * convert both to screen pixels.
 */
#include "cockpit/glass/collinsad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/sim/simobject.h"
#include "support/clone.h"
#include "support/tag.h"

namespace {

constexpr double kAdPi = 3.1415926535898;
constexpr double kAdRadiansPerDegree = kAdPi / 180.0;

struct SAdColour {
    int r, g, b;
};
constexpr SAdColour kAdWhite{255, 255, 255};
constexpr SAdColour kAdGreen{0, 192, 0};
constexpr SAdColour kAdCyan{0, 255, 255};
constexpr SAdColour kAdYellow{255, 255, 0};
constexpr SAdColour kAdMagenta{255, 0, 255};

// A point at radius r along the screen angle a (counter-clockwise from +x), truncated.
struct SAdPolar {
    // Screen y grows downward, so the sine is subtracted. Radius 10 at 45 degrees about (100, 100)
    // gives (107, 92), as 107.07 and 92.93 both lose their fractions.
    int cx, cy;
    void at(double r, double a, int& x, int& y) const {
        x = static_cast<int>(cx + r * std::cos(a));
        y = static_cast<int>(cy - r * std::sin(a));
    }
};

// The closed outline of a shape given in screen offsets, turned clockwise by `turn` radians
// and placed at radius r along the angle a.
template <int N>
void drawAdShape(const CDrawSurface& surface, const SAdPolar& polar, double r, double a, double turn,
                 const double (&shape)[N][2]) {
    // The anchor stays in double so that each corner is truncated once, after its offset is added.
    // Because y points down, this rotation is clockwise on screen: a quarter turn takes (0, -10),
    // pointing up, to (10, 0), pointing right.
    const double px = polar.cx + r * std::cos(a);
    const double py = polar.cy - r * std::sin(a);
    const double c = std::cos(turn), s = std::sin(turn);
    std::int32_t points[2 * N];
    for (int i = 0; i < N; ++i) {
        points[2 * i] = static_cast<std::int32_t>(px + shape[i][0] * c - shape[i][1] * s);
        points[2 * i + 1] = static_cast<std::int32_t>(py + shape[i][0] * s + shape[i][1] * c);
    }
    surface.drawPolyline(N, points);
}

// The colour stays current for whatever is drawn next. Channels are truncated: 255 at brightness
// 0.5 becomes 127.
void useAdColour(const SAdColour& c, float brightness) {
    CDrawSurface::setColor(static_cast<int>(c.r * brightness), static_cast<int>(c.g * brightness),
                           static_cast<int>(c.b * brightness));
}

// A source's value held within +-limit, 0 when it is no number, so that the readouts' integer
// parts always fit.
double adHeld(double value, double limit) {
    // A NaN is unequal to itself. It has to be caught before the clamp, which would hand it
    // through to an integer cast with no defined result.
    if (!(value == value)) return 0.0;
    return std::clamp(value, -limit, limit);
}

// Values under 1 ft/min in size read as none.
float adQuietBelowOne(float feetPerMinute) { return std::fabs(feetPerMinute) < 1.0f ? 0.0f : feetPerMinute; }

}  // namespace

// The tag here and the one given to the base in the constructor are the same and have to change
// together.
const SClassInfo CCollinsAD::classRecord("CCollinsAD", makeTag("cadd"), &newObjectAs<CSubsystem, CCollinsAD>,
                                         &CGlassDisplay::classRecord, 0);

CCollinsAD::CCollinsAD() : CGlassDisplay(makeTag("cadd")) {}

// The copy constructor builds a default display and then assigns, so a field left out here would
// keep its default in a copy.
CCollinsAD& CCollinsAD::operator=(const CCollinsAD& other) {
    if (&other == this) return *this;
    CGlassDisplay::operator=(other);
    dialRadius_ = other.dialRadius_;
    baroUnits_ = other.baroUnits_;
    baro_ = other.baro_;
    verticalSpeedTarget_ = other.verticalSpeedTarget_;
    return *this;
}

CDependent* CCollinsAD::clone() const { return cloneOf(*this); }

void CCollinsAD::activate() {
    // The base goes first, so that the font chosen below is the one left current.
    CGlassDisplay::activate();
    ownFont_ = 1;
    CDrawSurface::setFont(fonts_[0]);
}

void CCollinsAD::updateTimers() {
    CGlassDisplay::updateTimers();
    // The altimeter has no subsystem class yet, so its link stays empty: the kept setting
    // and units stand.
    if (const CAutopilotPanel* panel = autopilotPanel())
        verticalSpeedTarget_ = static_cast<float>(panel->verticalSpeedCommand());
}

int CCollinsAD::altitudePreselect() const {
    const CAutopilotPanel* panel = autopilotPanel();
    if (!panel) return 0;
    // Adding 0.5 before the cast rounds to the nearest hundred: 12345 gives 123.95, hence 12300,
    // and 12350 gives 124.0, hence 12400. The limit of 1e7 keeps the product at 1e9, which a
    // 32-bit int can hold.
    return static_cast<int>(adHeld(panel->altitudePreselect() / 100.0 + 0.5, 1e7)) * 100;
}

void CCollinsAD::setAltitudePreselect(int feet) {
    // The panel gets the unrounded feet; without a panel the request is dropped.
    if (CAutopilotPanel* panel = autopilotPanel()) panel->setAltitudePreselect(feet);
}

float CCollinsAD::verticalSpeedTarget() const {
    const CAutopilotPanel* panel = autopilotPanel();
    return panel ? static_cast<float>(panel->verticalSpeedCommand()) : verticalSpeedTarget_;
}

void CCollinsAD::setVerticalSpeedTarget(float feetPerMinute) {
    // The kept field is left alone here, so the mark follows at the next updateTimers.
    if (CAutopilotPanel* panel = autopilotPanel()) panel->setVerticalSpeedCommand(feetPerMinute);
}

int CCollinsAD::setBaro(float inches) {
    // Values out of range are held and not refused: 35 is stored as 32, and the return value is 0
    // either way.
    baro_ = std::clamp(inches, 22.0f, 32.0f);
    return 0;
}

int CCollinsAD::setBaroUnits(int units) {
    baroUnits_ = units;
    return 0;
}

double CCollinsAD::altitude() const {
    // An owner that is missing or of another class makes the cast null, and the altitude then
    // reads 0.
    const auto* vehicle = dynamic_cast<const CSimulatedObject*>(owner());
    return vehicle ? adHeld(vehicle->position().altitude, 1e9) : 0.0;
}

float CCollinsAD::verticalSpeedNow() const {
    const auto* vehicle = dynamic_cast<const CSimulatedObject*>(owner());
    // The y component is the climb in feet per second, hence the factor 60.
    const float v = vehicle ? static_cast<float>(vehicle->velocityWorld().y * 60.0) : 0.0f;
    return adQuietBelowOne(v);
}

// The first 2000 ft/min take a quarter circle and the next 4000 another, so the outer part is half
// as fine; the pieces meet at 90 and 270 degrees. 1500 gives d = 0.75, angle 112.5 and turn 67.5;
// 4000 gives d = 0.5, angle 45 and turn 135. In each branch the turn is 180 degrees minus the
// angle. The range is not checked here, so callers must keep within +-6000.
void CCollinsAD::verticalSpeedAngle(float feetPerMinute, double& angle, double& turn) {
    const double v = feetPerMinute;
    if (v > 2000.0) {
        const double d = (v - 2000.0) * 0.00025;
        angle = kAdPi / 2.0 - d * kAdPi / 2.0;
        turn = 90.0 * (d + 1.0);
    } else if (v < -2000.0) {
        const double d = (v + 2000.0) * 0.00025;
        angle = 4.7123889803847 - d * kAdPi / 2.0;
        turn = 90.0 * d - 90.0;
    } else {
        const double d = v * 0.0005;
        angle = kAdPi - d * kAdPi / 2.0;
        turn = 90.0 * d;
    }
}

void CCollinsAD::draw() {
    if (!on_) return;
    CGlassDisplay::draw();
    const int w = surface.width;
    const int h = surface.height;
    // A surface of 200 x 200 gives (200 - 15) / 2 = 92.
    const int radius = std::min((w - 15) / 2, (h - 15) / 2);
    dialRadius_ = static_cast<float>(radius);
    const int cx = w / 2, cy = h / 2;
    // Read once, so that the digits and the pointer show the same altitude.
    const double feet = altitude();
    drawDial(cx, cy, radius);
    drawDigitalAltitude(feet);
    drawHundredsPointer(cx, cy, radius, feet);
    drawCornerTexts();
    drawVerticalSpeedScale(cx, cy, radius);
}

void CCollinsAD::drawDial(int cx, int cy, int radius) const {
    const SAdPolar polar{cx, cy};
    const double r = radius;
    CDrawSurface::setFont(fonts_[1]);
    useAdColour(kAdWhite, brightness_);
    int x1, y1, x2, y2;
    for (int i = 0; i < 10; ++i) {
        const double a = kAdPi / 2.0 - i * 36.0 * kAdRadiansPerDegree;
        polar.at(r, a, x1, y1);
        polar.at(r + 0.1 * r, a, x2, y2);
        surface.drawLine(x1, y1, x2, y2);
        polar.at(r - 6.0, a, x1, y1);
        surface.drawTextCenteredXYF(x1, y1, "%d", i);
    }
    for (int i = 0; i < 50; ++i) {
        // Every fifth of these falls on a numbered tick, since 5 * 7.2 = 36 degrees.
        if (i % 5 == 0) continue;
        const double a = kAdPi / 2.0 - i * 7.2 * kAdRadiansPerDegree;
        polar.at(r, a, x1, y1);
        polar.at(r + 0.1 * r * 8.0 / 15.0, a, x2, y2);
        surface.drawLine(x1, y1, x2, y2);
    }
}

void CCollinsAD::drawDigitalAltitude(double feet) const {
    // 12345 splits into 12 and 345. The cast relies on altitude() holding the value within a
    // billion feet.
    const int thousands = static_cast<int>(feet * 0.001);
    const int rest = static_cast<int>(feet - 1000.0 * thousands);
    useAdColour(kAdCyan, brightness_);
    // Text width and font height come from the current font, so each font must be set before its
    // text is placed.
    CDrawSurface::setFont(fonts_[2]);
    surface.drawTextRightF(surface.width / 2 + CDrawSurface::textWidth("X") - 2,
                           surface.height / 2 - CDrawSurface::fontHeight() / 2, "%02d", thousands);
    CDrawSurface::setFont(fonts_[1]);
    char text[16];
    std::snprintf(text, sizeof text, "%03d", rest);
    surface.drawTextLeft(text, surface.width / 2 + CDrawSurface::textWidth("X") + 4,
                         surface.height / 2 - CDrawSurface::fontHeight() / 2);
}

void CCollinsAD::drawHundredsPointer(int cx, int cy, int radius, double feet) const {
    double within = std::fmod(feet, 1000.0);
    // fmod keeps the sign of its first argument: -200 becomes 800, and the pointer stands at 0.8
    // of a turn.
    if (within < 0.0) within += 1000.0;
    const double f = within * 0.001;
    const int s = radius / 3;
    const double half = s / 2.0;
    // The corners follow the outline from the tip, with (0, 0) as the notch in the tail. For
    // radius 92, s is 30 and half is 15, so the dart sits at radius 77 with its tip at 107.
    const double dart[4][2] = {{0.0, -static_cast<double>(s)}, {half, half}, {0.0, 0.0}, {-half, half}};
    useAdColour(kAdGreen, brightness_);
    drawAdShape(surface, SAdPolar{cx, cy}, radius - half, kAdPi / 2.0 - 2.0 * kAdPi * f, 2.0 * kAdPi * f, dart);
}

void CCollinsAD::drawCornerTexts() const {
    char text[32];
    useAdColour(kAdCyan, brightness_);
    CDrawSurface::setFont(fonts_[1]);
    std::snprintf(text, sizeof text, "%03d", altitudePreselect());
    // The text is formatted first because its width decides where it starts.
    surface.drawTextLeft(text, surface.width - CDrawSurface::textWidth(text),
                         surface.height - CDrawSurface::fontHeight());
    std::snprintf(text, sizeof text, "%.2f", baro_);
    surface.drawTextLeft(text, 0, surface.height - CDrawSurface::fontHeight());
}

void CCollinsAD::drawVerticalSpeedScale(int cx, int cy, int radius) const {
    const SAdPolar polar{cx, cy};
    const double r0 = 0.6 * radius;
    const double t = radius / 12.0;
    const float v = verticalSpeedNow();
    int x1, y1, x2, y2;
    // Ticks run inward from r0. Both lambdas write to the shared x1 and y1, so nothing may rely on
    // those across a call.
    const auto tick = [&](double degrees, double length) {
        const double a = degrees * kAdRadiansPerDegree;
        polar.at(r0, a, x1, y1);
        polar.at(r0 - length, a, x2, y2);
        surface.drawLine(x1, y1, x2, y2);
    };
    const auto label = [&](double degrees, int value) {
        polar.at(r0 - (t + 6.0), degrees * kAdRadiansPerDegree, x1, y1);
        surface.drawTextCenteredXYF(x1, y1, "%d", value);
    };
    useAdColour(kAdGreen, brightness_);
    CDrawSurface::setFont(fonts_[0]);
    // Over the middle of the scale 45 degrees stand for 1000 ft/min, so 4.5 is 100, 22.5 is 500,
    // and the labelled ticks run from -2 to 2 thousand. The zero at i = 2 stays without a number.
    for (int i = 0; i < 20; ++i) tick(225.0 - i * 4.5, t / 4.0);
    for (int i = 0; i < 7; ++i) tick(247.5 - i * 22.5, t / 2.0);
    for (int i = 0; i < 5; ++i) {
        tick(270.0 - i * 45.0, t);
        if (i != 2) label(270.0 - i * 45.0, std::abs(i - 2));
    }
    // The right half covers 2000 to 6000 either way, 22.5 degrees per 1000, so i = 1 and i = 5 are
    // +4000 and -4000. It appears before the pointer gets there at 2000.
    if (std::fabs(v) > 1200.0f) {
        for (int i = 0; i < 7; ++i) {
            tick(67.5 - i * 22.5, t);
            if (i == 1 || i == 5) label(67.5 - i * 22.5, 4);
        }
    }

    // The target in thousands of feet per minute, top left.
    const CAutopilotPanel* panel = autopilotPanel();
    const float target = panel ? adQuietBelowOne(static_cast<float>(panel->verticalSpeedCommand())) : v;
    const float f = target * 0.001f;
    char text[32];
    // A NaN fails both comparisons and so ends in the 99.9 branch.
    if (f > -99.0f && f < 99.0f) {
        std::snprintf(text, sizeof text, "%03.01f", std::fabs(f));
        useAdColour(kAdCyan, brightness_);
    } else {
        std::snprintf(text, sizeof text, "99.9");
        useAdColour(kAdYellow, brightness_);
    }
    // Starting one text width in leaves room for the minus sign, which is drawn separately at the
    // left edge.
    surface.drawTextLeft(text, CDrawSurface::textWidth(text), 0);
    if (f < 0.0f) {
        useAdColour(kAdCyan, brightness_);
        surface.drawTextLeft("-", 0, 0);
    }

    useAdColour(kAdMagenta, brightness_);
    const int s = static_cast<int>(0.25 * radius);
    // For radius 92, s is 23 and length is 31, so the triangle's tip at 54 stays just inside the
    // ticks, which start at 55.2.
    const int length = static_cast<int>(r0 - s - 1);
    double angle, turn;
    if (v >= -6000.0f && v <= 6000.0f) {
        verticalSpeedAngle(v, angle, turn);
        const double half = s / 2.0;
        // Unturned, the triangle points left, matching the zero of the scale.
        const double triangle[3][2] = {{0.0, half}, {0.0, -half}, {-static_cast<double>(s), 0.0}};
        drawAdShape(surface, polar, length, angle, turn * kAdRadiansPerDegree, triangle);
        polar.at(length, angle, x1, y1);
        polar.at(0.75 * length, angle, x2, y2);
        surface.drawLine(x1, y1, x2, y2);
    }
    // This tests the kept target, not the climb, so the mark is drawn even when the pointer is off
    // the scale.
    if (verticalSpeedTarget_ >= -6000.0f && verticalSpeedTarget_ <= 6000.0f) {
        verticalSpeedAngle(verticalSpeedTarget_, angle, turn);
        polar.at(length + 12.0, angle, x1, y1);
        surface.drawCircle(x1, y1, 1);
        surface.plot(x1, y1);
    }
}
