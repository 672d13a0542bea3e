/*
 * Fills the fields of the teleport windows from a position, reads them back and has the object
 * moved after a short wait. The 'goto' button calls startTeleport(), which puts up an alert and
 * sets a countdown; idle() counts down and then calls performTeleport(), which each derived window
 * answers from its own fields. Success deletes the window, while failure only takes the alert
 * down. A waypoint directory reports through notify(), and showWaypoint() puts its choice into the
 * fields.
 */
#include "ui/windows/teleport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/navdb/fpwaypoint.h"
#include "core/sim/situation.h"
#include "core/terrain/tiling.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/placement.h"
#include "ui/windows/waypointdir.h"

namespace {

// Angles here are in arc-seconds, 3600 to a degree: 85 * 3600 = 306000.
constexpr double kMaxTeleportLatitude = 306000.0;  // 85 degrees
constexpr double kHalfTurnArcsec = 648000.0;       // 180 degrees
constexpr double kTurnArcsecTeleport = 1296000.0;

void setNumber(CContainer& window, const char* id, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    window.setChildText(makeTag(id), text);
}

// Up to the first character that cannot continue the number; no number reads as 0.
double readDecimal(CContainer& window, const char* id) {
    char text[64] = {};
    window.getChildText(makeTag(id), text, sizeof text);
    const double value = std::strtod(text, nullptr);
    // strtod also accepts "nan" and "inf", and "1e999" overflows to infinity. A NaN would pass the
    // range checks, since it compares false with every limit, so such values become 0.
    return std::isfinite(value) ? value : 0.0;
}

long readInteger(CContainer& window, const char* id) {
    char text[64] = {};
    window.getChildText(makeTag(id), text, sizeof text);
    return std::strtol(text, nullptr, 10);
}

// Degrees, minutes and seconds of a non-negative angle, each cut toward zero.
void fillAngle(CContainer& window, double arcsec, const char* degreesId, const char* minutesId, const char* secondsId) {
    // For 145815.7 the degrees are 40, which leaves 1815.7; the minutes are 30, which leaves 15.7;
    // the seconds are 15.
    const double degrees = std::trunc(arcsec / 3600);
    const double minutes = std::trunc((arcsec - degrees * 3600) / 60);
    const double seconds = std::trunc(arcsec - degrees * 3600 - minutes * 60);
    setNumber(window, degreesId, static_cast<int>(degrees));
    setNumber(window, minutesId, static_cast<int>(minutes));
    setNumber(window, secondsId, static_cast<int>(seconds));
}

CWorldObject* teleportUserVehicle() { return situation ? situation->getUserVehicle() : nullptr; }

}  // namespace

CUITeleport::CUITeleport(const char* templateName) : CZylWindow(templateName) {}

// The alert is still up when the window closes during the countdown. Deleting null does nothing.
CUITeleport::~CUITeleport() { delete teleportAlert.get(); }

CUITeleport* openTeleportWindow(bool leftShift) {
    if (leftShift) return new CUITeleportGround;
    return new CUITeleportLatLon;
}

void CUITeleport::openDirectory() {
    auto* directory = new CUIWaypointDirectory;
    directory->subscribe(this);
}

void CUITeleport::startTeleport() {
    // A second press during the wait replaces the alert and starts the count again.
    delete teleportAlert.get();
    teleportAlert = new CAlert(translateText("Teleporting, please wait..."), 2, true);
    teleportCountdown = kTeleportPasses;
}

int CUITeleport::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // The window's own id is 'goto' too: only its button teleports.
    if (event != kNoticeAction || !source || source == this) return CZylWindow::eventNotice(source, event, data);
    if (source->id == makeTag("dirc"))
        openDirectory();
    else if (source->id == makeTag("goto"))
        startTeleport();
    return 1;
}

void CUITeleport::notify(std::uint32_t event, std::uint32_t subject, void* datum) {
    if (subject != makeTag("selw")) return;
    if (event == makeTag("warp")) {
        delete this;
        return;
    }
    if (event != makeTag("wsel") || !datum) return;
    // The datum of 'wsel' must be the directory itself: a cast from void* checks nothing.
    auto* directory = static_cast<CUIWaypointDirectory*>(datum);
    if (CFPWaypoint* waypoint = directory->getSelectedWaypoint(false)) showWaypoint(*waypoint);
}

void CUITeleport::idle() {
    CZylWindow::idle();
    // The alert doubles as the sign that a teleport is pending: without it the countdown stands
    // still. From 4 the passes give 3, 2, 1 and 0, so the fourth one moves the object.
    if (!teleportAlert || --teleportCountdown > 0) return;
    if (performTeleport()) {
        delete this;
        return;
    }
    delete teleportAlert.get();
    teleportAlert = nullptr;
}

CUITeleportLatLon::CUITeleportLatLon() : CUITeleport("teleport.win") {
    if (CWorldObject* vehicle = teleportUserVehicle()) fillFromPosition(vehicle->position());
}

void CUITeleportLatLon::fillFromPosition(const SPosition& position) {
    double latitude = position.latitude;
    const bool south = latitude < 0;
    if (south) latitude = -latitude;
    fillAngle(*this, latitude, "lath", "latm", "lats");
    setChildValue(makeTag(south ? "dirS" : "dirN"), 1);
    double longitude = position.longitude.value;
    // Longitude runs eastward through the full turn, so 1025395 is shown as 1296000 - 1025395 =
    // 270605, which is 75 degrees 10 minutes 5 seconds west. Exactly 180 degrees counts as east.
    const bool west = longitude > kHalfTurnArcsec;
    if (west) longitude = kTurnArcsecTeleport - longitude;
    fillAngle(*this, longitude, "lonh", "lonm", "lons");
    setChildValue(makeTag(west ? "dirW" : "dirE"), 1);
}

void CUITeleportLatLon::showWaypoint(const CFPWaypoint& waypoint) { fillFromPosition(waypoint.position); }

bool CUITeleportLatLon::positionFromFields(SPosition& out) {
    const char* failure = nullptr;
    const double latDegrees = readDecimal(*this, "lath"), latMinutes = readDecimal(*this, "latm"),
                 latSeconds = readDecimal(*this, "lats");
    const double lonDegrees = readDecimal(*this, "lonh"), lonMinutes = readDecimal(*this, "lonm"),
                 lonSeconds = readDecimal(*this, "lons");
    // The totals are sizes without a side. A typed degree value of -1 makes the total negative and
    // is refused below; south and west come from the direction controls alone.
    double latitude = latDegrees * 3600 + latMinutes * 60 + latSeconds;
    double longitude = lonDegrees * 3600 + lonMinutes * 60 + lonSeconds;
    if (latMinutes > 59)
        failure = "Latitude minutes must be between 0 and 59.";
    else if (latSeconds > 59)
        failure = "Latitude seconds must be between 0 and 59.";
    else if (lonMinutes > 59)
        failure = "Longitude minutes must be between 0 and 59.";
    else if (lonSeconds > 59)
        failure = "Longitude seconds must be between 0 and 59.";
    else if (latitude > kMaxTeleportLatitude || latitude < 0)
        failure = "Latitude must be within 0 to 85 degrees.";
    else if (longitude > kHalfTurnArcsec || longitude < 0)
        failure = "Longitude must be within 0 to 180 degrees.";
    if (failure) {
        new CAlert(translateText(failure), 0, false);
        return false;
    }
    // The side is applied only after the checks, which expect non-negative totals. A failed check
    // returns earlier and leaves the output position untouched.
    if (getChildValue(makeTag("dirS"))) latitude = -latitude;
    if (getChildValue(makeTag("dirW"))) longitude = kTurnArcsecTeleport - longitude;
    out = makePosition(latitude, longitude, 0.0);
    return true;
}

bool CUITeleportLatLon::performTeleport() {
    SPosition target;
    // Refused fields stop here before anything moves; a false from teleportObject() keeps the
    // window open as well.
    return positionFromFields(target) && teleportObject(target, true, nullptr);
}

CUITeleportGround::CUITeleportGround() : CUITeleport("teleportxz.win") {
    if (CWorldObject* vehicle = teleportUserVehicle()) {
        setNumber(*this, "gndX", globeTileX(vehicle->position()));
        setNumber(*this, "gndZ", globeTileZ(vehicle->position()));
    }
}

bool CUITeleportGround::performTeleport() {
    // Only the low eight bits count: any number names a tile.
    const auto column = static_cast<int>(static_cast<unsigned long>(readInteger(*this, "gndX")) & 255);
    const auto row = static_cast<int>(static_cast<unsigned long>(readInteger(*this, "gndZ")) & 255);
    return teleportObject(globeTileOrigin(column, row), true, nullptr);
}
