/*
 * Shows the particulars of one vehicle in a window and keeps them current from the idle pass. The
 * constructor fills in the fixed texts through refresh(); idle() then rewrites place, speed and
 * height whenever the timer is due. The go-to button moves nothing by itself: eventNotice() puts
 * up an alert and starts a countdown, and idle() makes the move when that runs out. The vehicle is
 * reached through vehicle(), which looks it up in the situation anew each time, so the window may
 * outlast its vehicle until the next idle pass.
 */
#include "ui/windows/vehicledetails.h"

#include <cmath>

#include "core/flight/airvehicle.h"
#include "core/math/position.h"
#include "core/math/units.h"
#include "core/sim/screen/floatingwindows.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/terrain/globe.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/placement.h"
#include "wincore/clock.h"

namespace {

constexpr float kPositionPeriod = 5.0f;  // seconds
constexpr double kGoToDistance = 500.0;  // ft
constexpr double kLowHeight = 50.0;      // ft
constexpr int kGoToPasses = 4;           // idle passes, so that the alert is drawn first
constexpr const char* kDefaultIcon = "ui\\vehicons\\zylhawk.pbm";

// Null without a situation, without a user vehicle, or when the user's object is no CVehicle. A
// live vehicle compared with null counts as somebody else's.
CVehicle* userVehicleOfFlight() { return situation ? dynamic_cast<CVehicle*>(situation->getUserVehicle()) : nullptr; }

}  // namespace

CVehicleDetails::CVehicleDetails(CVehicle* vehicle) : CZylWindow("vehinfo.win"), vehicle_(vehicle) {
    armed = 1;
    lastFired = 0;
    period = kPositionPeriod;
    // Must be set before refresh(), whose call of vehicle() looks this serial up.
    serial_ = vehicle ? vehicle->serial() : 0;
    refresh();
}

CVehicleDetails::~CVehicleDetails() { delete alert; }

CVehicle* CVehicleDetails::vehicle() const {
    // The stored pointer is compared, not followed, as its object may already be deleted. Serial
    // and address must agree, so a new object at a reused address does not pass for the old one.
    if (!vehicle_ || !situation || situation->objectBySerial(serial_) != vehicle_) return nullptr;
    return vehicle_;
}

void CVehicleDetails::refresh() {
    CVehicle* shown = vehicle();
    CVehicleInfo* info = shown ? shown->vehicleInfo() : nullptr;
    if (!info) return;
    setChildText(makeTag("name"), info->make().text());
    setChildText(makeTag("cate"), vehicleClassText(info->classification()).text());
    // An icon a description names but nobody shipped leaves the picture empty: loading an
    // absent picture would end the program.
    const char* iconName = info->iconFile().isEmpty() ? kDefaultIcon : info->iconFile().text();
    if (auto* icon = dynamic_cast<CPicture*>(findById(makeTag("icon"))); icon && artFileFound(iconName))
        icon->load(iconName);
    setChildText(makeTag("tail"), dynamic_cast<CAirVehicle*>(shown) ? shown->getAircraftId().text() : "");
    setChildText(makeTag("nick"), "");
    enableChild(makeTag("chat"), false);
    if (CComponent* separator = findById(makeTag("sepr"))) {
        // Taking the borders off the present width keeps the window as wide as it was; only its
        // height shrinks, to just above the separator.
        const int clientWidth = isBorderVisible() ? width - leftBorder - rightBorder : width;
        setClientSize(clientWidth, separator->y - 1);
    }
    if (shown == userVehicleOfFlight()) enableChild(makeTag("goto"), false);
}

void CVehicleDetails::updatePosition() {
    CVehicle* shown = vehicle();
    if (!shown) return;
    const SPosition& at = shown->position();
    StringSB text;
    formatLatitude(at, text, true);
    setChildText(makeTag("lat "), text.text());
    formatLongitude(at, text, true);
    setChildText(makeTag("lon "), text.text());
    enableChild(makeTag("view"), shown != userVehicleOfFlight());
    const double knots = shown->velocityWorld().length() * KNOTS_PER_FPS;
    char number[32];
    // The cast cuts toward zero, so 100.9 knots reads 100, while 1.4 falls under the threshold and
    // reads 0.
    std::snprintf(number, sizeof number, "%d", knots < 1.5 ? 0 : static_cast<int>(knots));
    setChildText(makeTag("sped"), number);
    std::snprintf(number, sizeof number, "%d", static_cast<int>(at.altitude));
    setChildText(makeTag("alt "), number);
}

void CVehicleDetails::idle() {
    if (!vehicle()) {
        // No member may be touched after this, hence the immediate return. It also means that
        // idle() may only meet a lost vehicle in a window made with new.
        delete this;
        return;
    }
    CZylWindow::idle();
    const std::uint32_t now = readTicks();
    if (isDue(now)) {
        fire(now);
        updatePosition();
    }
    // Counted on every pass, whether or not the timer was due: from 4, the fourth pass reaches 0
    // and moves the user.
    if (alert && --countdown <= 0) {
        teleportToVehicle();
        delete alert;
        alert = nullptr;
    }
}

int CVehicleDetails::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event != kNoticeAction || !source || source == this) return CZylWindow::eventNotice(source, event, data);
    switch (source->id) {
        case makeTag("goto"):
            // A second press while the alert stands is ignored and does not restart the countdown.
            if (!alert) {
                alert = new CAlert(translateText("Teleporting, please wait..."), 2, true);
                countdown = kGoToPasses;
            }
            break;
        case makeTag("view"):
            if (CVehicle* shown = vehicle(); shown && situation) situation->setViewObject(shown);
            break;
        default:
            break;
    }
    return 1;
}

void CVehicleDetails::teleportToVehicle() {
    CVehicle* shown = vehicle();
    CVehicle* user = userVehicleOfFlight();
    if (!shown || !user) return;
    // Behind the vehicle, along its heading turned round.
    SPosition target;
    target.setFromCourseDistance(shown->position(), kGoToDistance, (shown->trueHeading() + 180.0) * RADIANS_PER_DEGREE);
    const int targetAltitude = static_cast<int>(target.altitude);
    // Taken before the move, while the user's position is still the old one.
    const int userHeight =
        static_cast<int>(user->position().altitude) - static_cast<int>(globeGroundAltitude(user->position()));
    const int ground = static_cast<int>(globeGroundAltitude(target));
    // With the ground at 600 ft, a user 5 ft up arrives at 605. A higher one arrives at 3000
    // behind a vehicle at 3000, but at 670 behind one at 620, since 620 - 600 is under 50.
    if (userHeight < kLowHeight)
        target.altitude = ground + userHeight;
    else
        target.altitude = targetAltitude - ground < kLowHeight ? targetAltitude + kLowHeight : targetAltitude;
    teleportObject(target, false, user);
}

void openVehicleDetails(CVehicle* vehicle) {
    if (vehicle) new CVehicleDetails(vehicle);
}
