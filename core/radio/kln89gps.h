// The KLN 89 GPS receiver as its panel head, the course instruments and the GPS window see it:
// a radio (kind 32) with a power switch, a screen drawn at one of two scales, numbered
// controls, a selected course and the active leg, which it offers the autopilot as a path. The receiver's pages,
// database searches and steering fill these in; until then it holds the values and draws an empty screen.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/radio/gpsradio.h"

class CKLN89GPSRadio : public CGPSRadio {
public:
    static const SClassInfo classRecord;

    // The numbers `pressControl` takes.
    enum EControl : std::int32_t {
        kKnobRight = 0,
        kKnobLeft = 1,
        kFirstButton = 2,  // the eight buttons under the screen are 2 to 9
        kLastButton = 9,
        kPowerSwitch = 10,
        kFirstPageKey = 15,  // APT, VOR, NDB, INT, USR, ACT, NAV, FPL, CAL, SET, OTH: 15 to 25
        kLastPageKey = 25,
    };
    // Screen scales of `setScreenMode`.
    enum EScreenMode : std::int32_t { kWindowScreen = 0, kPanelScreen = 1 };
    // Navigation mode without course guidance, and the waypoint kind of no active leg.
    static constexpr std::int32_t kNoGuidance = 2;
    static constexpr std::int32_t kNoWaypoint = 6;

    CKLN89GPSRadio();
    explicit CKLN89GPSRadio(CVehicle* owner);
    ~CKLN89GPSRadio() override = default;
    CKLN89GPSRadio(const CKLN89GPSRadio&) = delete;
    CKLN89GPSRadio& operator=(const CKLN89GPSRadio&) = delete;

    // ---- the bases' operations ----
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CKLN89GPSRadio* clone() const override;

    // ---- the unit ----
    // One control of the unit; what a number does on a page is the pages' business.
    virtual void pressControl(std::int32_t control);
    bool isPowerOn() const override { return powerOn_ != 0; }
    // None while the active waypoint kind says there is no leg.
    const CSegment* activeLeg() const override;
    virtual void setScreenMode(std::int32_t mode) { screenMode_ = mode; }
    std::int32_t screenMode() const { return screenMode_; }
    // 322 by 78 at the window scale, 161 by 39 on the panel, 0 for any other mode.
    std::int32_t screenWidth() const;
    std::int32_t screenHeight() const;
    // Draws the unit's screen with its top-left at the screen point x, y.
    virtual void drawScreen(std::int32_t x, std::int32_t y);

    // ---- navigation state the course instruments read and set ----
    // Whole degrees, 0 to 359.
    std::int32_t selectedCourse() const { return selectedCourse_; }
    void setSelectedCourse(std::int32_t degrees) { selectedCourse_ = degrees; }
    std::int32_t navigationMode() const { return navigationMode_; }
    void setNavigationMode(std::int32_t mode) { navigationMode_ = mode; }
    // The kind of the active leg's waypoint; `kNoWaypoint` when there is no leg.
    std::int32_t activeWaypointKind() const { return activeWaypointKind_; }
    const SPosition& activeWaypointPosition() const { return activeWaypoint_; }
    // The angle stored with the active leg, degrees.
    double legAngle() const { return legAngle_; }
    // A leg ending at `waypoint` on the true course `angle` (degrees).
    void setActiveLeg(const SPosition& waypoint, std::int32_t kind, double angle);
    // The leg from `from` to the waypoint `to`; its angle is the leg's true course.
    void setActiveLeg(const SPosition& from, const SPosition& to, std::int32_t kind, const char* waypointName);
    void clearActiveLeg();

    // What the moving map reads directly: its mode word (0 the current leg, 1 the flight
    // plan), whether a leg is active, and the leg's two ends.
    std::int32_t mapMode = 0;
    std::int32_t legActive = 0;
    SPosition legStart;
    SPosition legEnd;

    // The unit settings the pages show values in (0 nm/kt, ft, inches, gallons first) and the
    // SET page's brightness level 0 to 9.
    std::int32_t distanceUnits = 0;
    std::int32_t altitudeUnits = 0;
    std::int32_t baroUnits = 0;
    std::int32_t fuelUnits = 0;
    std::int32_t brightnessLevel = 9;

protected:
    void copyGpsFrom(const CKLN89GPSRadio& other);

    std::int32_t powerOn_ = 0;
    std::int32_t screenMode_ = kWindowScreen;
    std::int32_t selectedCourse_ = 0;
    std::int32_t navigationMode_ = kNoGuidance;
    std::int32_t activeWaypointKind_ = kNoWaypoint;
    SPosition activeWaypoint_;
    double legAngle_ = 0.0;
};
