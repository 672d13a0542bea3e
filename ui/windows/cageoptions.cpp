/*
 * Holds parts of the user vehicle's motion by setting bits and values in the vehicle's motion
 * hold. Notices from the boxes set or clear bits, and the Apply button turns field texts into held
 * values or, in approach mode, computes them. The window follows the user vehicle both in idle and
 * before handling a notice. One table ties each quantity to its box, its bit and its field, and
 * its order must match the Quantity enum, which indexes it.
 */
#include "ui/windows/cageoptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/math/simutil.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 180.0 / kPi;
// Feet per second in one knot: 168.9 ft/s is shown as 100 knots.
constexpr double kFpsPerKnot = 1.689;

enum Quantity { kAltitude, kRoll, kPitch, kYaw, kVelocityX, kVelocityY, kVelocityZ, kQuantities };

// The bits are distinct powers of two starting at 2; bit 1 belongs to the "LLoc" box, which has no
// field and no row here.
struct SRow {
    const char* box;
    std::int32_t bit;
    const char* field;
};

// In the order Apply stores them.
constexpr SRow kRows[kQuantities] = {
    {"altc", 2, "amsl"},  {"roll", 4, "crol"},   {"pitc", 8, "cpit"},   {"yaw_", 16, "cyaw"},
    {"xvel", 32, "cx_V"}, {"yvel", 64, "cy_V"}, {"zvel", 128, "cz_V"},
};

// The boxes and fields approach mode takes over (yaw's box too, its bit stays as it is).
constexpr Quantity kApproachRows[] = {kRoll, kPitch, kYaw, kVelocityX, kVelocityY, kVelocityZ};

// Gives the value in the units of the fields: angles in degrees, so pi/36 radians gives 5, and
// body velocities in knots.
double vehicleValue(const CVehicle& vehicle, Quantity q) {
    double pitch = 0.0, heading = 0.0, bank = 0.0;
    vehicle.getAngularPositionParts(pitch, heading, bank);
    const SVector& v = vehicle.velocityBody();
    switch (q) {
        case kAltitude: return vehicle.getAltitude();
        case kRoll: return bank * kDegreesPerRadian;
        case kPitch: return pitch * kDegreesPerRadian;
        case kYaw: return heading * kDegreesPerRadian;
        case kVelocityX: return v.x / kFpsPerKnot;
        case kVelocityY: return v.y / kFpsPerKnot;
        default: return v.z / kFpsPerKnot;
    }
}

// Altitude is kept in single precision, the others as doubles.
void store(SMotionHold& hold, Quantity q, double value) {
    switch (q) {
        case kAltitude: hold.altitude = static_cast<float>(value); return;
        case kRoll: hold.roll = value; return;
        case kPitch: hold.pitch = value; return;
        case kYaw: hold.heading = value; return;
        case kVelocityX: hold.velocityX = value; return;
        case kVelocityY: hold.velocityY = value; return;
        default: hold.velocityZ = value; return;
    }
}

}  // namespace

CCageOptions* CCageOptions::open = nullptr;

CCageOptions::CCageOptions() : CZylWindow("caging.win") {
    takeUserVehicle();
    for (const SRow& row : kRows) enableChild(makeTag(row.field), false);
    // The first window stays the registered one; a second neither replaces it nor, on closing,
    // clears it.
    if (!open) open = this;
}

CCageOptions::~CCageOptions() {
    if (open == this) open = nullptr;
}

SMotionHold* CCageOptions::hold() const { return vehicle_ ? vehicle_->motionHold() : nullptr; }

// Remembers the user object even when it is no CVehicle, so that idle doesn't repeat the work each
// frame. A hold that the vehicle already has is kept with its bits and values.
void CCageOptions::takeUserVehicle() {
    seenUser_ = situation ? situation->getUserVehicle() : nullptr;
    vehicle_ = dynamic_cast<CVehicle*>(seenUser_);
    if (vehicle_ && !vehicle_->motionHold()) vehicle_->resetMotionHold();
}

void CCageOptions::idle() {
    CZylWindow::idle();
    CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
    // Compares with the object last seen, not with vehicle_, which is null for a user that is not
    // a CVehicle.
    if (user != seenUser_) takeUserVehicle();
}

void CCageOptions::showValue(std::uint32_t fieldId, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    setChildText(fieldId, text);
}

void CCageOptions::setBoxState(std::uint32_t boxId, int state) {
    if (auto* box = dynamic_cast<CPBGCheckBox*>(findById(boxId))) box->setState(state);
}

// Needs a vehicle with a hold, which eventNotice has checked. Clearing drops just the bit; the
// stored value stays but is overwritten at the next tick.
void CCageOptions::quantityBox(int index, bool ticked) {
    const SRow& row = kRows[index];
    SMotionHold* held = hold();
    if (!ticked) {
        held->flags &= ~row.bit;
        enableChild(makeTag(row.field), false);
        return;
    }
    enableChild(makeTag(row.field), true);
    const double value = vehicleValue(*vehicle_, static_cast<Quantity>(index));
    showValue(makeTag(row.field), value);
    store(*held, static_cast<Quantity>(index), value);
    // The bit goes on last, when the hold already has the present value.
    held->flags |= row.bit;
}

// Boxes are disabled and shown ticked while the mode is on, and are freed and cleared when it
// ends. Leaving therefore also drops holds that were ticked before the mode began.
void CCageOptions::setApproachMode(int on) {
    approach_ = on;
    for (Quantity q : kApproachRows) {
        enableChild(makeTag(kRows[q].box), on == 0);
        enableChild(makeTag(kRows[q].field), false);
        setBoxState(makeTag(kRows[q].box), on);
    }
    SMotionHold* held = hold();
    if (!held) return;
    for (Quantity q : kApproachRows) {
        // Yaw's box follows the mode, yet a heading held before stays held, and one not held stays
        // free.
        if (q == kYaw) continue;
        if (on)
            held->flags |= kRows[q].bit;
        else
            held->flags &= ~kRows[q].bit;
    }
}

void CCageOptions::applyValues() {
    SMotionHold* held = hold();
    if (!held) return;
    if (approach_) {
        applyApproach();
        return;
    }
    for (int q = 0; q < kQuantities; ++q) {
        if (!(held->flags & kRows[q].bit) || !findById(makeTag(kRows[q].field))) continue;
        char text[256] = {};
        getChildText(makeTag(kRows[q].field), text, sizeof text);
        // An empty field keeps the value held so far.
        if (!*text) continue;
        // Text that is no number reads as 0. The cast rounds to single precision, so "12.3" is
        // stored as 12.3f.
        store(*held, static_cast<Quantity>(q), static_cast<float>(std::strtod(text, nullptr)));
    }
}

void CCageOptions::applyApproach() {
    SMotionHold* held = hold();
    if (!held) return;
    // A missing or empty field counts as 0, unlike in applyValues, where it is skipped.
    const auto number = [this](const char* field) {
        char text[256] = {};
        if (findById(makeTag(field))) getChildText(makeTag(field), text, sizeof text);
        return *text ? std::strtod(text, nullptr) : 0.0;
    };
    const double alpha = number("caoa"), speed = number("cspd"), climb = number("cvsi");
    // Both speeds are brought to feet per second: 500 ft/min is 8.33 and 100 knots is 168.9, a
    // ratio of 0.0493. A speed of 0 gives infinity or NaN, which the next check catches.
    const double ratio = (climb / 60.0) / (speed * kFpsPerKnot);
    // No speed, or a climb or descent faster than the speed, has no flight path angle.
    if (!std::isfinite(ratio) || std::fabs(ratio) > 1.0) {
        openAlert(translateText("The approach needs a speed above zero and a vertical speed slower than the speed."));
        return;
    }
    // With the ratio 0.0493 and an alpha of 3 this is 2.828 - 3 = -0.172 degrees.
    const double theta = std::asin(ratio) * kDegreesPerRadian - alpha;
    const double radians = theta / kDegreesPerRadian;
    // The speed is split along the body axes by theta. At 100 knots and -0.172 degrees vy is about
    // 0.30 and vz just under 100.
    const double vy = static_cast<float>(-speed * std::sin(radians));
    const double vz = static_cast<float>(speed * std::cos(radians));
    // Everything is computed before the first store, so a rejected entry leaves the whole hold as
    // it was. Heading is not touched.
    held->roll = 0.0;
    held->pitch = theta;
    held->velocityX = 0.0;
    held->velocityY = vy;
    held->velocityZ = vz;
    showValue(makeTag("crol"), 0.0);
    showValue(makeTag("cpit"), theta);
    showValue(makeTag("cx_V"), 0.0);
    showValue(makeTag("cy_V"), vy);
    showValue(makeTag("cz_V"), vz);
}

int CCageOptions::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (!source || source == this || !isOrContains(source)) return 1;
    const std::uint32_t id = source->id;
    const bool ticked = event == kNoticeCheck, cleared = event == kNoticeUncheck;
    // The two settings boxes come before the vehicle check, since they change globals and must
    // work without a vehicle.
    if (id == makeTag("sday") && (ticked || cleared)) {
        useStandardDay = ticked ? 1 : 0;
        return 1;
    }
    if (id == makeTag("wind") && (ticked || cleared)) {
        windMode = ticked ? 1 : 0;
        return 1;
    }
    // The user may have changed since the last idle, and a tick must not reach the hold of the
    // vehicle left behind.
    CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
    if (user != seenUser_) takeUserVehicle();
    SMotionHold* held = hold();
    if (!held) return 1;
    if (id == makeTag("LLoc") && (ticked || cleared)) {
        held->flags = ticked ? held->flags | 1 : held->flags & ~1;
        return 1;
    }
    for (int q = 0; q < kQuantities; ++q)
        if (id == makeTag(kRows[q].box) && (ticked || cleared)) {
            quantityBox(q, ticked);
            return 1;
        }
    if (id == makeTag("ccnc") && (ticked || cleared)) {
        setApproachMode(ticked ? 1 : 0);
        return 1;
    }
    if (id == makeTag("aply") && event == kNoticeAction) applyValues();
    return 1;
}
