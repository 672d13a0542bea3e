// The base of the GPS receivers as the autopilot panels, the glass displays and the map see
// them: a radio of kind 32 whose power switch and active flight-plan leg are read from outside.
#pragma once

#include <memory>
#include <string>

#include "core/navdb/segment.h"
#include "core/radio/radio.h"

class CGPSRadio : public CRadio {
public:
    static const SClassInfo classRecord;

    CGPSRadio(CVehicle* owner, std::uint32_t classTag);
    ~CGPSRadio() override;
    CGPSRadio(const CGPSRadio&) = delete;
    CGPSRadio& operator=(const CGPSRadio&) = delete;

    const SClassInfo* classInfo() const override { return &classRecord; }

    // The unit's own power switch.
    virtual bool isPowerOn() const { return isPowered(); }
    // The active leg as a path: true course in radians, ending at the active waypoint. None
    // without a leg, and none while the unit is switched off: a dark receiver steers nothing.
    virtual const CSegment* activeLeg() const;
    // The active waypoint's identifier; empty without a leg.
    const std::string& activeWaypointName() const { return activeWaypointName_; }

    // A copy of `leg` becomes the active leg; its far end is the active waypoint.
    void setActiveLegPath(const CSegment& leg, const char* waypointName);
    void clearActiveLegPath();

protected:
    // Copies the leg of another receiver (every field of the path, its course word included).
    void copyLegFrom(const CGPSRadio& other);

private:
    std::unique_ptr<CSegment> leg_;
    std::string activeWaypointName_;
};
