// Flies the flight plan's current leg with the autopilot panel: while the panel's navigation
// source selector stands at the auxiliary position (0), each frame turns the current waypoint's
// route data into panel settings (heading bug and heading hold for a heading leg; selected
// course, the leg's course segment as the auxiliary lateral path, NAV hold and the source
// radio's frequency for a course leg) and works out whether the leg's end condition is met.
// It never sequences the plan; the plan does that itself.
#pragma once

#include <cstdint>

#include "core/math/position.h"

class CAutopilotPanel;
class CFlightPlan;
class CFPWaypoint;
class CRouteData;
class CSegment;
class CSimulatedObject;
class CVehicle;

class CAutoNav {
public:
    explicit CAutoNav(CAutopilotPanel* panel) : panel_(panel) {}
    CAutoNav(const CAutoNav&) = delete;
    CAutoNav& operator=(const CAutoNav&) = delete;
    virtual ~CAutoNav() = default;

    // The panel's vehicle's position; a zero position without a panel or a vehicle.
    virtual void currentPosition(SPosition& out);

    // Heading legs: the bug on the leg heading with heading hold, then the end test (1 met).
    virtual std::int32_t headingToAltitude();
    virtual std::int32_t headingToDme();
    virtual std::int32_t headingToIntercept();
    virtual std::int32_t headingToVector();
    virtual std::int32_t headingToRadial();
    // Course legs: the course, path, NAV hold and radio set up, then the end test.
    virtual std::int32_t courseToFix();
    virtual std::int32_t courseToAltitude();
    virtual std::int32_t courseToDme();
    virtual std::int32_t courseToIntercept();
    virtual std::int32_t courseToVector();
    virtual std::int32_t courseToRadial();
    virtual std::int32_t courseFromIntercept();
    virtual std::int32_t courseFromAltitude();
    virtual std::int32_t courseFromDme();
    virtual std::int32_t courseFromVector();
    virtual std::int32_t courseFromRadial();
    // Legs the panel cannot fly by itself: nothing happens.
    virtual std::int32_t initialFix() { return 0; }
    virtual std::int32_t procedureTurn() { return 0; }
    virtual std::int32_t dmeArc() { return 0; }
    virtual std::int32_t directTo() { return 0; }
    // The path handed over only when the plan has changed; the range test every call.
    virtual std::int32_t fixTo();

    // Degrees; the bug truncated toward zero when the panel's target differs.
    virtual void setLegHeading(double degrees);
    virtual void setLegCourse();
    // Feet from the source radio's tuned station when it gives distance, else 0.
    virtual double stationDistance();

    // The current waypoint's route data; 0 (or none) without a plan or a current waypoint.
    virtual double legHeading();
    virtual double terminationAltitude();
    virtual double terminationDme();
    virtual CSegment* terminationSegment();
    virtual CSegment* courseSegment();
    // MHz; 0 for every waypoint that is not a navaid.
    virtual double waypointFrequency();
    virtual double courseRadial();
    virtual double courseDme();
    virtual std::int32_t pathType();
    virtual std::int32_t terminator();

    virtual void sendLateralPath(CSegment* segment);
    // The frame's step: -1 when the selector is off the auxiliary position; otherwise the
    // result of the leg's step (0 when the leg has none).
    virtual std::int32_t legStep();
    // 1 when the plan's change counter moved since last asked.
    virtual std::int32_t planChanged();

    // A new one for a copied panel, carrying what this one has seen of the plan.
    CAutoNav* cloneFor(CAutopilotPanel* panel) const;
    std::int32_t planChangeCount() const { return planChangeCount_; }
    CAutopilotPanel* panel() const { return panel_; }

private:
    CVehicle* vehicle();
    CFlightPlan* flightPlan();
    CFPWaypoint* currentWaypoint();
    const CRouteData& route();
    std::int32_t altitudeReached();
    std::int32_t dmeReached();
    std::int32_t terminationLineCrossed();

    CAutopilotPanel* panel_;
    // No plan's counter is negative, so the first look at a plan counts as a change.
    std::int32_t planChangeCount_ = -1;
    // The owner as a vehicle, cast again only when the owner changes.
    const CSimulatedObject* castOwner_ = nullptr;
    CVehicle* vehicle_ = nullptr;
};
