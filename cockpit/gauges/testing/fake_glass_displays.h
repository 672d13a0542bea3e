// Test support: glass displays as the panel gauges see them, subsystems that answer the
// gauge's 'getd' with themselves and record each draw: where their surface was placed and the
// brightness they had then. Their settings are plain fields the controls change.
#pragma once

#include <cstdint>
#include <vector>

#include "cockpit/gauges/glassdisplays.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/dependent.h"
#include "engine/drawsurface.h"
#include "support/tag.h"

// Stands in for a glass display so that a test can watch a gauge work it. The gauge's request
// arrives in receiveMessage, which names this object as the responder; the gauge can then call the
// display interface on it directly. Setters store what they get without range checks, so a test
// reads back exactly what a control sent. Some actions are only counted or logged and leave the
// related setting alone. The derived displays add one interface each and pass a fixed unit tag to
// the base, which decides the requests they answer.
class CFakeGlassDisplay : public CDependent, public virtual IGlassDisplay {
public:
    // Equality is memberwise, with the brightness compared exactly, so a test should expect a
    // value that a float holds without rounding.
    struct SDraw {
        int x, y, width, height;
        float brightness;
        bool operator==(const SDraw&) const = default;
    };

    explicit CFakeGlassDisplay(const char* unit) : CDependent(makeTag(unit)) { setUnitId(makeTag(unit)); }

    // The group is taken from the message, not from the second argument. Returning 0 leaves the
    // message unclaimed, so an offering vehicle can try its next subsystem.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (id != kMessageGetData || message.group != unitId()) return 0;
        message.answerInt(this, 0);
        return 1;
    }
    CDrawSurface& drawingSurface() override { return surface; }
    // Copies the surface's placement at the time of the call, so the gauge must place the surface
    // before drawing; moving it later leaves earlier entries unchanged.
    void draw() override {
        draws.push_back({surface.originX, surface.originY, surface.width, surface.height, brightness});
    }
    void setBrightness(float value) override { brightness = value; }
    // Counts the press only: brightness stays as it was until setBrightness or the test changes
    // it.
    void brighter() override { ++brighterCalls; }
    void dimmer() override { ++dimmerCalls; }
    int getBearing() override { return bearing; }
    void setBearing(int degrees) override { bearing = degrees; }
    int getCourse() override { return course; }
    void setCourse(int degrees) override { course = degrees; }

    CDrawSurface surface;
    float brightness = 1.0f;
    std::vector<SDraw> draws;
    int brighterCalls = 0, dimmerCalls = 0;
    int bearing = 0, course = 0;
};

class CFakeCollinsPFD : public CFakeGlassDisplay, public ICollinsPFD {
public:
    CFakeCollinsPFD() : CFakeGlassDisplay("cpfd") {}
    // Steps by 10 with no limit at either end: from 200, 21 steps down give -10.
    void decisionHeightUp() override { height += 10; }
    void decisionHeightDown() override { height -= 10; }
    std::int32_t decisionHeight() override { return height; }
    int vSpeedIndex() override { return selected; }
    // Does not advance the selection; a test that needs another V-speed sets `selected` itself.
    void nextVSpeed() override { ++nextCalls; }
    int isVSpeedOn() override { return vSpeedShown; }
    void setVSpeedOn(int on) override { vSpeedShown = on; }
    float vSpeed() override { return vSpeedKnots; }
    void setVSpeed(float knots) override { vSpeedKnots = knots; }
    int speedMarkerOn() override { return markerShown; }
    void setSpeedMarkerOn(int on) override { markerShown = on; }
    float speedMarker() override { return markerKnots; }
    void setSpeedMarker(float knots) override { markerKnots = knots; }
    // Leaves markerKnots and markerShown untouched.
    void initSpeedMarker() override { ++markerInits; }

    std::int32_t height = 200;
    int selected = -1;  // no V-speed selected
    int nextCalls = 0, vSpeedShown = 0, markerShown = 0, markerInits = 0;
    float vSpeedKnots = 100.0f, markerKnots = 150.0f;
};

class CFakeCollinsAD : public CFakeGlassDisplay, public ICollinsAD {
public:
    CFakeCollinsAD() : CFakeGlassDisplay("cadd") {}
    float verticalSpeed() override { return verticalSpeedTarget; }
    void setVerticalSpeed(float value) override { verticalSpeedTarget = value; }
    float baro() override { return baroInches; }
    int setBaro(float inches) override {
        baroInches = inches;
        return 1;
    }
    int baroUnits() override { return units; }
    // Returns the value just stored, so choosing unit 0 returns 0, unlike setBaro, which returns 1
    // for every input.
    int setBaroUnits(int value) override { return units = value; }
    int selectedAltitude() override { return altitude; }
    void setSelectedAltitude(int feet) override { altitude = feet; }

    float verticalSpeedTarget = 0.0f, baroInches = 29.92f;
    int units = 0, altitude = 5000;
};

// Heading and course steps are recorded; each answers `continuous`.
class CFakeCollinsMND : public CFakeGlassDisplay, public ICollinsMND {
public:
    CFakeCollinsMND() : CFakeGlassDisplay("cmnd") {}
    void nextFormat() override { ++format; }
    // No wrap here: one step back from 0 gives -1, which shows the direction of the steps.
    void previousFormat() override { --format; }
    int headingUp(int step) override { return record('H', step); }
    // A step down is logged with its sign turned, so headingDown(5) is kept as {'H', -5} and both
    // directions share one list.
    int headingDown(int step) override { return record('H', -step); }
    int courseUp(int step) override { return record('C', step); }
    int courseDown(int step) override { return record('C', -step); }

    struct SStep {
        char knob;
        int step;
        bool operator==(const SStep&) const = default;
    };
    int format = 0;
    int continuous = 1;
    std::vector<SStep> steps;

private:
    int record(char knob, int step) {
        steps.push_back({knob, step});
        return continuous;
    }
};

class CFakeCollinsND : public CFakeGlassDisplay, public ICollinsND {
public:
    CFakeCollinsND() : CFakeGlassDisplay("cnvd") {}
    void cycleFormat() override { fields_[0] = (fields_[0] + 1) % 3; }
    // Adding 2 modulo 3 steps back by one without going negative: 0 becomes 2, then 1, then 0.
    void cycleFormatBack() override { fields_[0] = (fields_[0] + 2) % 3; }
    void setBearingSource(int source) override { fields_[1] = source; }
    int setCourseSource(int source) override { return fields_[2] = source; }
    int bearingPointerOn() override { return pointerOn; }
    void setBearingPointerOn(int on) override { pointerOn = on; }
    // Hands out the stored field itself, so a caller can write through the reference and skip the
    // wrap to 0..2 that the cycle methods apply.
    std::int32_t& displayFormat() override { return fields_[0]; }
    std::int32_t& bearingSource() override { return fields_[1]; }
    std::int32_t& courseSource() override { return fields_[2]; }
    std::int32_t& weatherShown() override { return fields_[3]; }
    std::int32_t& navaidsShown() override { return fields_[4]; }

    int pointerOn = 0;

private:
    // The slots are, in order, display format, bearing source, course source, weather and navaids;
    // the setters and the reference getters must agree on these indices. All start at 0.
    std::int32_t fields_[5] = {};
};
