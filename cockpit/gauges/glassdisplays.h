// What the panel gauges use of the electronic displays. The displays live in the glass
// library above this one and implement these; a gauge finds its display as the responder of
// its value message and takes it only when it implements the interface of the gauge's kind
// (a responder of another kind counts as missing).
#pragma once

#include <cstdint>

class CDrawSurface;

class IGlassDisplay {
public:
    virtual ~IGlassDisplay() = default;

    // The surface the gauge places over its rectangle (setViewport) before the display draws.
    virtual CDrawSurface& drawingSurface() = 0;
    // When on: renders the picture when due and writes it into the frame at the viewport.
    virtual void draw() = 0;
    virtual void setBrightness(float value) = 0;
    virtual void brighter() = 0;
    virtual void dimmer() = 0;
    // Degrees selected on the display's linked source, 0 without one.
    virtual int getBearing() = 0;
    virtual void setBearing(int degrees) = 0;
    virtual int getCourse() = 0;
    virtual void setCourse(int degrees) = 0;
};

class ICollinsAD : public virtual IGlassDisplay {
public:
    virtual float verticalSpeed() = 0;
    virtual void setVerticalSpeed(float value) = 0;
    virtual float baro() = 0;
    virtual int setBaro(float inches) = 0;
    virtual int baroUnits() = 0;  // 0 inches of mercury, 1 millibars
    virtual int setBaroUnits(int units) = 0;
    virtual int selectedAltitude() = 0;
    virtual void setSelectedAltitude(int feet) = 0;
};

class ICollinsMND : public virtual IGlassDisplay {
public:
    virtual void nextFormat() = 0;
    virtual void previousFormat() = 0;
    // 1 when the step set a continuous value (a held knob repeats it), 0 when it toggled.
    virtual int headingUp(int step) = 0;
    virtual int headingDown(int step) = 0;
    virtual int courseUp(int step) = 0;
    virtual int courseDown(int step) = 0;
};

class ICollinsND : public virtual IGlassDisplay {
public:
    virtual void cycleFormat() = 0;
    virtual void cycleFormatBack() = 0;
    virtual void setBearingSource(int source) = 0;
    virtual int setCourseSource(int source) = 0;
    virtual int bearingPointerOn() = 0;
    virtual void setBearingPointerOn(int on) = 0;
    // Fields the EFIS selection panel reads or flips directly.
    virtual std::int32_t& displayFormat() = 0;
    virtual std::int32_t& bearingSource() = 0;
    virtual std::int32_t& courseSource() = 0;
    virtual std::int32_t& weatherShown() = 0;
    virtual std::int32_t& navaidsShown() = 0;
};

class ICollinsPFD : public virtual IGlassDisplay {
public:
    virtual void decisionHeightUp() = 0;
    virtual void decisionHeightDown() = 0;
    virtual std::int32_t decisionHeight() = 0;
    virtual int vSpeedIndex() = 0;
    virtual void nextVSpeed() = 0;
    virtual int isVSpeedOn() = 0;
    virtual void setVSpeedOn(int on) = 0;
    virtual float vSpeed() = 0;
    virtual void setVSpeed(float knots) = 0;
    virtual int speedMarkerOn() = 0;
    virtual void setSpeedMarkerOn(int on) = 0;
    virtual float speedMarker() = 0;
    virtual void setSpeedMarker(float knots) = 0;
    virtual void initSpeedMarker() = 0;
};

// What the Pilatus EFIS control panel works of its primary flight display.
class IPilatusPFD : public virtual IGlassDisplay {
public:
    virtual void decisionHeightUp() = 0;
    virtual void decisionHeightDown() = 0;
};
