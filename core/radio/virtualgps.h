// A GPS without a panel unit: it keeps a leg along the owner's flight plan, from the current
// waypoint to the one ahead, so that the autopilot can fly GPS legs in aircraft without a
// receiver. No pages, display or controls.
#pragma once

#include "core/radio/gpsradio.h"

class CFPWaypoint;

class CVirtualGPS : public CGPSRadio {
public:
    static const SClassInfo classRecord;

    CVirtualGPS() : CVirtualGPS(nullptr) {}
    explicit CVirtualGPS(CVehicle* owner);

    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;
    void poll(float& elapsed) override;
    CVirtualGPS* clone() const override;

    // Keeps the leg while the plan is unchanged; otherwise builds it again, or drops it when
    // the plan has no leg to fly.
    void update();
    // A leg end's altitude: 1,000 ft above the waypoint, or its planned altitude when higher.
    static double legEndAltitude(const CFPWaypoint& waypoint);
};
