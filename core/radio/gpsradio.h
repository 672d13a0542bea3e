// The base of the GPS receivers as the autopilot panels, the glass displays and the map see
// them: a radio of kind 32 whose active leg is read from outside, and which reads the flight
// plan of the vehicle that carries it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/navdb/segment.h"
#include "core/radio/radio.h"

class CFlightPlan;

class CGPSRadio : public CRadio {
public:
    static const SClassInfo classRecord;

    CGPSRadio(CVehicle* owner, std::uint32_t classTag);
    ~CGPSRadio() override;
    CGPSRadio(const CGPSRadio&) = delete;
    CGPSRadio& operator=(const CGPSRadio&) = delete;

    // ---- the bases' operations ----
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;
    CGPSRadio* clone() const override;

    // ---- operations the GPS radio adds ----
    // The radio copy, then a copy of the other's leg; nothing when other is this.
    virtual void copyFrom(const CGPSRadio& other);
    // Names of the waypoint the owner's flight plan points at, of its current waypoint and of
    // the waypoint after the next; empty when there is no plan or no such waypoint.
    virtual std::string planWaypointName() const;
    virtual std::string currentWaypointName() const;
    virtual std::string waypointAfterNextName() const;
    // True once for each change of the owner's flight plan.
    virtual bool planChanged();
    // The unit's own power switch.
    virtual bool isPowerOn() const { return isPowered(); }
    // The active leg, true course in radians, ending at the active waypoint; none without one
    // and none while the unit is switched off: a dark receiver steers nothing.
    virtual const CSegment* activeLeg() const;

    // The active leg's true course in degrees, 0 to 360; 0 without one.
    double legTrueCourse() const;
    // The leg as it is held, whatever the power.
    CSegment* heldLeg() const { return leg_.get(); }
    void setActiveLeg(std::unique_ptr<CSegment> leg) { leg_ = std::move(leg); }
    void clearActiveLegPath() { leg_.reset(); }
    // The owner vehicle's flight plan; none without one.
    CFlightPlan* ownerFlightPlan() const;

    // The plan's change counter when last looked at; -1 before.
    std::int32_t planChangeMark = -1;

private:
    std::unique_ptr<CSegment> leg_;
};
