// The navigation display of the glass cockpits: a rose turned by the magnetic heading in full
// or arc format, the course pointer and deviation bar on a selectable source (NAV 1 or 2, the
// GPS leg, ADF or MLS legends), a bearing pointer on another, the autopilot panel's heading
// bug, a glide-slope scale, distance, identifier, flags and source legends, and the weather
// radar's picture behind the arc when asked.
#pragma once

#include <algorithm>
#include <cstdint>

#include "cockpit/glass/rosedisplay.h"
#include "support/stringsb.h"

class CKLN89GPSRadio;
class CRadio;

class CCollinsND : public CHawkerCompassRoseDisplay, public ICollinsND {
public:
    static const SClassInfo classRecord;

    enum ESource : std::int32_t { kNoSource = 0, kNav1 = 1, kNav2 = 2, kWaypoint = 3, kAdf = 4, kMls = 5 };
    enum EToFrom : std::int32_t { kNeither = 0, kTo = 1, kFrom = 2 };
    enum EDeviationType : std::int32_t { kLinear = 0, kAngular = 1, kCrossTrack = 2 };

    CCollinsND();
    CCollinsND(const CCollinsND& other) : CCollinsND() { *this = other; }
    CCollinsND& operator=(const CCollinsND& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CDependent* clone() const override;
    // 'ap__', 'gyro', 'obs_', 'wrdr' are the display's own links; the rest goes to the glass display.
    int handleTag(const char* tagText, CStream& stream) override;
    void connect() override;
    void updateTimers() override;
    void draw() override;

    // ---- the EFIS selection panels' controls ----
    void nextFormat() { format = format >= 2 ? 0 : format + 1; }
    void previousFormat() { format = format <= 0 ? 2 : format - 1; }
    void cycleFormat() override { nextFormat(); }
    void cycleFormatBack() override { previousFormat(); }
    // Also moves the autopilot panel's FCS switch: 2 for NAV 2, -1 for the GPS, else 1.
    int setCourseSource(int source) override;
    void setBearingSource(int source) override;
    int bearingPointerOn() override { return pointer1.visible; }
    void setBearingPointerOn(int on) override { pointer1.visible = on; }
    std::int32_t& displayFormat() override { return format; }
    std::int32_t& bearingSource() override { return bearingSource_; }
    std::int32_t& courseSource() override { return courseSource_; }
    std::int32_t& weatherShown() override { return radarOverlay; }
    std::int32_t& navaidsShown() override { return navaidsShown_; }
    // The selected course lives on the course selector: 0 and no setting without one.
    int course() const;
    void setCourse(int degrees) override;
    // The heading bug lives on the autopilot panel: 0 and no setting without one.
    int headingBug() const;
    void setHeadingBug(int degrees);
    // The heading bug's size for a rose radius: a seventh of it, at most 7 pixels.
    static int headingBugSize(float radius) { return std::min(7, static_cast<int>(radius * 0.14285715f)); }

    // The EFIS panel's bearing knob turns the heading bug.
    int getBearing() override { return headingBug(); }
    void setBearing(int degrees) override { setHeadingBug(degrees); }
    int getCourse() override { return course(); }

    float glideSlopeDeviation = 0.0f;
    std::int32_t glideSlopeShown = 1;
    StringSB stationIdentifier;
    std::int32_t courseColorKind = 0;  // 0 green, 1 white
    float distance = 0.0f;             // feet
    std::int32_t toFrom = kNeither;
    std::int32_t radarOverlay = 0;
    std::int32_t format = 0;  // 0 full rose, 1 arc, 2 arc with radar
    std::int32_t glideSlopeFlag = 0;
    std::int32_t localizerFlag = 0;
    std::int32_t deviationType = kAngular;
    std::int32_t headingBugAngle = 0;  // degrees, the bug less the heading
    std::int32_t headingBugShown = 0;
    std::int32_t magneticHeading = 0;

private:
    void navDeviation(CRadio* radio);
    void gpsDeviation();
    void updateBearing(CRadio* radio);
    void drawHeadingBug() const;
    void drawTexts() const;

    std::int32_t courseSource_ = kNav1;
    std::int32_t bearingSource_ = kNoSource;
    std::int32_t navaidsShown_ = 0;
    CRadio* nav_[2] = {};
    CRadio* adf_ = nullptr;
    CKLN89GPSRadio* gps_ = nullptr;
};
