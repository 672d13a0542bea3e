// The teleport windows: move the current object, keeping its height above the terrain, to a
// latitude and longitude in degrees, minutes and seconds ("teleport.win") or to the corner of
// a globe tile ("teleportxz.win"). A waypoint directory opened from either can fill the
// fields ('wsel') or teleport by itself, which closes the window too ('warp'). The move
// runs a few idle passes after the please-wait alert is up, so the alert gets drawn.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/object/senderreceiver.h"
#include "support/safeptr.h"
#include "ui/toolkit/dialogs.h"

class CFPWaypoint;

class CUITeleport : public CZylWindow, public CReceiver {
public:
    static constexpr int kTeleportPasses = 4;

    explicit CUITeleport(const char* templateName);
    ~CUITeleport() override;

    virtual void startTeleport();
    // False leaves the window open; true has it deleted.
    virtual bool performTeleport() { return false; }
    virtual void showWaypoint(const CFPWaypoint&) {}
    virtual void openDirectory();

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;
    void idle() override;

    SafePtr<CAlert> teleportAlert;
    int teleportCountdown = 0;
};

// The menu's teleport command: the ground window with left Shift held, else the latitude and
// longitude window.
CUITeleport* openTeleportWindow(bool leftShift);

class CUITeleportLatLon : public CUITeleport {
public:
    CUITeleportLatLon();

    bool performTeleport() override;
    void showWaypoint(const CFPWaypoint& waypoint) override;

    // Arc-seconds into the fields, each part truncated; west beyond 180 degrees east.
    void fillFromPosition(const SPosition& position);
    // The fields as a position at altitude 0; false (with the first failing check's alert)
    // when they are out of range.
    bool positionFromFields(SPosition& out);
};

class CUITeleportGround : public CUITeleport {
public:
    CUITeleportGround();

    bool performTeleport() override;
};
