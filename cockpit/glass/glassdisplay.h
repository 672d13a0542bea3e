// A glass surface that is also an aircraft subsystem: powered and switched like any dependent,
// it finds its sources (altimeter, airspeed indicator, autopilot panel, vertical speed
// indicator) by 'getd' when the aircraft connects, and answers 'getd' with itself so that the
// gauge showing it can find it.
#pragma once

#include <cstdint>

#include "cockpit/gauges/glassdisplays.h"
#include "cockpit/glass/glasssurface.h"
#include "core/subsystems/dependent.h"

class CAutopilotPanel;
class CEventHandler;
class EventMessage;

class CGlassDisplay : public CGlassSurface, public CDependent, public virtual IGlassDisplay {
public:
    static const SClassInfo classRecord;

    enum ESource : int { kAltimeterSource, kAirspeedSource, kAutopilotSource, kVerticalSpeedSource, kSourceCount };

    explicit CGlassDisplay(std::uint32_t classTag);
    ~CGlassDisplay() override;
    CGlassDisplay(const CGlassDisplay& other) : CGlassDisplay(makeTag("dpnd")) { *this = other; }
    CGlassDisplay& operator=(const CGlassDisplay& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    // 'alti', 'aspd', 'ap__', 'vs__' read a message addressing that source; the rest is the
    // dependent's. Only the dependent part is written back.
    int handleTag(const char* tagText, CStream& stream) override;
    void connect() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    CDependent* clone() const override;

    // What the showing gauge calls (see glassdisplays.h).
    CDrawSurface& drawingSurface() override { return surface; }
    void draw() override { CGlassSurface::draw(); }
    void setBrightness(float value) override { CGlassSurface::setBrightness(value); }
    void brighter() override;
    void dimmer() override;
    // The bearing and course selected on the display's linked source; a display without one
    // answers 0 and ignores a setting.
    int getBearing() override { return 0; }
    void setBearing(int) override {}
    int getCourse() override { return 0; }
    void setCourse(int) override {}
    // Knots: the airspeed indicator's, else the owner's forward body speed.
    float indicatedAirspeed() const;

    std::int32_t on() const { return on_; }
    const EventMessage* sourceMessage(int which) const { return sourceMessages_[which]; }
    CEventHandler* source(int which) const { return sources_[which]; }
    CAutopilotPanel* autopilotPanel() const;

protected:
    std::int32_t on_ = 1;
    EventMessage* sourceMessages_[kSourceCount] = {};  // owned
    CEventHandler* sources_[kSourceCount] = {};
};
