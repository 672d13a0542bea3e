// The heading-up compass display the navigation displays are built on: a rose turned by the
// magnetic heading, two bearing pointers whose head and body shapes are chosen per pointer, a
// course deviation bar with its dots, fixed index marks and an aircraft symbol. It also keeps
// the extra source links (autopilot panel, gyro, course selector, weather radar) the concrete
// displays read from their descriptions.
#pragma once

#include <cstdint>

#include "cockpit/glass/glassdisplay.h"

class CNavigationGage;
class CWeatherRadar;

struct SRoseColor {
    std::int32_t r = 0, g = 0, b = 0;
};

struct SRosePointer {
    float bearing = 0.0f;  // radians, magnetic
    std::int32_t visible = 0;
    std::int32_t flagged = 0;  // the deviation bar blinks yellow
    std::int32_t headStyle = 0;
    std::int32_t bodyStyle = 0;
    SRoseColor color;
};

class CHawkerCompassRoseDisplay : public CGlassDisplay {
public:
    static const SClassInfo classRecord;

    // Head styles: 0 filled arrow, 1 hollow arrow, 3 ring, 5 cross bar, others none.
    // Body styles: 0 single bar, 1 course bar with deviation, 2 hollow bar.
    enum ELink : int { kPanelLink, kGyroLink, kCourseSelectorLink, kRadarLink, kLinkCount };

    explicit CHawkerCompassRoseDisplay(std::uint32_t classTag);
    ~CHawkerCompassRoseDisplay() override;
    CHawkerCompassRoseDisplay(const CHawkerCompassRoseDisplay& other) : CHawkerCompassRoseDisplay(makeTag("dpnd")) {
        *this = other;
    }
    CHawkerCompassRoseDisplay& operator=(const CHawkerCompassRoseDisplay& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CDependent* clone() const override;

    // The glass base draw, then the rose, the pointers, the index marks and the symbol.
    void draw() override;
    // The picture alone: rose, pointers, index marks, aircraft symbol.
    void drawPicture() const;
    void drawPointer(float bearing, int headStyle, int bodyStyle) const;
    void drawIndexMarks() const;
    void drawAircraftSymbol() const;

    // Degrees 0..360: the owner's true heading less its magnetic variation; 0 without owner.
    float magneticHeadingDegrees() const;
    // The screen angle (radians, counter-clockwise from +x) at which a magnetic bearing shows.
    float screenAngle(float bearing) const;

    CAutopilotPanel* panel() const;
    CNavigationGage* courseSelector() const;
    CWeatherRadar* radar() const;
    const EventMessage* linkMessage(int which) const { return linkMessages_[which]; }

    float roseRadius = 0.0f;
    float roseX = 0.0f;
    float roseY = 0.0f;
    std::int32_t drawCircle = 0;
    std::int32_t labelsInside = 1;
    float courseDeviation = 0.0f;  // full scale is +-1
    SRoseColor symbolColor;
    SRoseColor indexColor;
    SRoseColor roseColor{0, 255, 0};
    std::int32_t roseVisible = 1;
    SRosePointer pointer2{0.0f, 0, 0, 0, 1, {0, 255, 0}};  // the course pointer
    SRosePointer pointer1{0.0f, 0, 0, 3, 2, {0, 0, 0}};    // the bearing pointer

protected:
    // Reads a link's message when the tag names one of the links in `accepted` (bits by
    // ELink); 0 when it does not.
    int readLink(std::uint32_t tag, CStream& stream, unsigned accepted);
    // Asks each described link of `order` with 'getd' and keeps an answer of its class.
    void connectLinks(const int* order, int count);
    void useColor(const SRoseColor& color) const;
    void useColor(int r, int g, int b) const;
    // A point at radius r along a screen angle from the rose centre, truncated.
    void rosePoint(double angle, double r, std::int32_t& x, std::int32_t& y) const;
    // (x, y) turned clockwise on the screen by an angle, truncated, and moved to (px, py).
    static void turnedPoint(double x, double y, double angle, int px, int py, std::int32_t* out);
    // The heading bug's outline, `size` pixels, outside the ring at a relative angle (radians,
    // clockwise from the top), in the current colour.
    void drawHeadingBugOutline(double angle, int size) const;

    EventMessage* linkMessages_[kLinkCount] = {};  // owned
    CEventHandler* links_[kLinkCount] = {};
};
