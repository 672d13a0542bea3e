/*
 * Moves a cabin pressure toward a target at a limited rate on each poll, and reports it as psi, as
 * an altitude and as a climb rate. Reading a description fills the selections and limits;
 * prepareMessages must follow, since it derives the warning pressure and the starting cabin
 * pressure that poll works from. The selected altitude is held twice, as a number and as the state
 * of cabinAir_, and the two have to change together.
 */
#include "core/subsystems/pressurization.h"

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/flightevents.h"
#include "core/sim/simobject.h"
#include "support/clone.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CPressurization::classRecord("CPressurization", makeTag("pzat"),
                                              &newObjectAs<CSubsystem, CPressurization>, &CEngineSubsystem::classRecord,
                                              0);

namespace {

constexpr double kPsiPerInHg = 0.491120541;
// One foot per minute counts as this many psi per second at every altitude: the default 500 ft/min
// gives 0.0041667 psi per second.
constexpr double kPsiPerSecondPerFpm = 8.333333e-6;
// Negative because a falling cabin pressure is a climbing cabin: -0.0041667 psi per second gives
// about +500 ft/min.
constexpr double kFpmPerPsiPerSecond = -119999.99;

}  // namespace

CPressurization::CPressurization() : CEngineSubsystem(makeTag("pzat")) { hardware_ = hardware::OTHER; }

CPressurization& CPressurization::operator=(const CPressurization& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    cabinAltitudeRate_ = other.cabinAltitudeRate_;
    selectedCabinAltitude_ = other.selectedCabinAltitude_;
    pressMode_ = other.pressMode_;
    pressEnabled_ = other.pressEnabled_;
    maxDifferential_ = other.maxDifferential_;
    warningAltitude_ = other.warningAltitude_;
    warningPressure_ = other.warningPressure_;
    cabinPressure_ = other.cabinPressure_;
    cabinClimbRate_ = other.cabinClimbRate_;
    cabinAir_ = other.cabinAir_;
    // Reading cAlt sets only the number, so the source's air may still stand at another altitude;
    // the copy's air is set from the copied selection.
    cabinAir_.setAltitude(selectedCabinAltitude_);
    warningAnnouncer_ = other.warningAnnouncer_;
    return *this;
}

CPressurization* CPressurization::clone() const { return cloneOf(*this); }

int CPressurization::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("rate"):
            stream.readInt(cabinAltitudeRate_);
            return kHandled;
        case makeTag("cAlt"):
            stream.readInt(selectedCabinAltitude_);
            return kHandled;
        // The two switch tags carry no value; their presence alone means 1.
        case makeTag("swCP"):
            pressMode_ = 1;
            return kHandled;
        case makeTag("swPC"):
            pressEnabled_ = 1;
            return kHandled;
        case makeTag("difP"):
            stream.readFloat(maxDifferential_);
            return kHandled;
        case makeTag("warn"):
            stream.readInt(warningAltitude_);
            return kHandled;
        case makeTag("_CP_"):
            stream.readFloat(cabinPressure_);
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CPressurization::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    // The enclosing tag picks the part to write: selections and state under levl, limits under
    // sveh. A rate, differential or warning altitude at its default is left out, since a new
    // object already holds it.
    const std::uint32_t caller = makeTag(stream.getTag());
    if (caller == makeTag("levl")) {
        if (selectedCabinAltitude_ > 0) {
            stream.writeTag("cAlt", "-- Selected Cabin Altitude --");
            stream.writeInt(selectedCabinAltitude_);
        }
        if (cabinAltitudeRate_ != 500) {
            stream.writeTag("rate", "-- Selected Cabin Altitude Rate --");
            stream.writeInt(cabinAltitudeRate_);
        }
        if (pressMode_ == 1) stream.writeTag("swCP", "-- Cabin Press Switch (NORM) --");
        if (pressEnabled_) stream.writeTag("swPC", "-- Pressurization Enabled --");
        if (cabinPressure_ > 0.0f) {
            stream.writeTag("_CP_", "-- Cabin Pressure (psi) --");
            stream.writeFloat(cabinPressure_);
        }
    } else if (caller == makeTag("sveh")) {
        if (maxDifferential_ != 5.5f) {
            stream.writeTag("difP", "-- Max Differential Pressure (psi) --");
            stream.writeFloat(maxDifferential_);
        }
        if (warningAltitude_ != 10000) {
            stream.writeTag("warn", "-- Warning Altitude (ft) --");
            stream.writeInt(warningAltitude_);
        }
    }
}

double CPressurization::getOutsidePressure() const { return owner_ ? owner_->staticPressure() * kPsiPerInHg : 0.0; }

double CPressurization::getDifferentialPressure() const { return cabinPressure_ - getOutsidePressure(); }

// Times 144 turns psi into pounds per square foot.
double CPressurization::getCabinAltitude() const { return pressureAltitude(cabinPressure_ * 144.0f); }

// poll takes its target from cabinAir_, so changing the number alone would leave the cabin heading
// for the old altitude.
void CPressurization::setSelectedCabinAltitude(std::int32_t feet) {
    selectedCabinAltitude_ = feet;
    cabinAir_.setAltitude(feet);
}

void CPressurization::prepareMessages() {
    CEngineSubsystem::prepareMessages();
    warningAnnouncer_.setMessage(makeTag("hcaw"), messageInfo_);
    listAnnouncer(&warningAnnouncer_);
    // cabinAir_ is borrowed to turn the warning altitude into a pressure, about 10.11 psi for
    // 10000 ft, then set to the selection. Left at the warning altitude, it would give poll the
    // wrong target.
    cabinAir_.setAltitude(warningAltitude_);
    warningPressure_ = static_cast<float>(cabinAir_.getPressure() / 144.0);
    cabinAir_.setAltitude(selectedCabinAltitude_);
    cabinPressure_ = static_cast<float>(getOutsidePressure());
}

// A press switch other than NORM (1) is taken as off (0): the cabin follows the outside.
void CPressurization::poll(float& elapsed) {
    const double dt = elapsed;
    // The rate below is divided by dt.
    if (dt <= 0.0) return;
    CEngineManagerLink* engines = engineManager();
    const bool norm = pressMode_ == 1;
    // All of these must hold before the cabin may gain pressure; losing it needs none of them.
    const bool pressurizing =
        pressEnabled_ && norm && owner_ && !owner_->isOnGround() && engines && engines->anyCriticalRunning();
    const double outside = getOutsidePressure();
    double target = outside;
    // The limit in psi per second with the switch off, equal to 10000 ft/min.
    double largest = 0.083333336;
    if (norm) {
        largest = cabinAltitudeRate_ * kPsiPerSecondPerFpm;
        const double d = getDifferentialPressure();
        // Too large a differential is brought down to the limit, and a cabin below the outside
        // pressure up to the outside. In between, the selected altitude's pressure is kept within
        // that same band: 8000 ft asks for 10.92 psi, but with 2.59 psi outside and a limit of 5.5
        // the target is 8.09.
        if (d > maxDifferential_) {
            target = outside + maxDifferential_;
        } else if (d < -0.0001) {
            target = outside;
        } else {
            target = cabinAir_.getPressure() / 144.0;
            if (target < outside) target = outside;
            if (target > outside + maxDifferential_) target = outside + maxDifferential_;
        }
    }
    // The rate that would reach the target in this one step, then cut to the limit both ways. From
    // 14.7 psi toward 10.92 in 0.1 s it is -37.8 psi per second; at 500 ft/min it becomes
    // -0.0041667.
    double rate = (target - cabinPressure_) / dt;
    if (rate > largest) rate = largest;
    if (rate < -largest) rate = -largest;
    // The cabin may only lose pressure while it is not pressurized; the snap to the target
    // below must not raise it either.
    const bool held = !pressurizing && rate > 0.0;
    if (held) rate = 0.0;
    cabinPressure_ = static_cast<float>(cabinPressure_ + rate * dt);
    double climb = 0.0;
    // 0.0001 psi per second is about 12 ft/min. Under it the climb counts as 0, and a cabin that
    // is not held takes the target itself.
    if ((rate < 0.0 ? -rate : rate) < 0.0001) {
        if (!held) cabinPressure_ = static_cast<float>(target);
    } else {
        climb = rate * kFpmPerPsiPerSecond;
    }
    lagFilter(static_cast<float>(climb), lagRate_, &cabinClimbRate_, static_cast<float>(dt));
    warningAnnouncer_.setValue(cabinPressure_ < warningPressure_ ? 1 : 0);
    // The changed value is 1 on the poll where the warning comes on, so staying below the warning
    // pressure posts nothing more.
    if (warningAnnouncer_.getChangedValue() == 1)
        postFlightEvent(translateText("Unsafe Cabin Pressure"), 3, owner_, makeTag("hcaw"), 5);
}

int CPressurization::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CEngineSubsystem::receiveMessage(id, group, message);
    // A set writes first and then replies with the value held. The computed figures are read only:
    // a set of them leaves the switch and goes to the base class, as an unknown tag does.
    const bool set = id == kMessageSetData;
    switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
        case makeTag("altS"):
            if (set) setSelectedCabinAltitude(message.intValue());
            message.replyInt(this, selectedCabinAltitude_);
            return 1;
        case makeTag("ratS"):
            if (set) cabinAltitudeRate_ = message.intValue();
            message.replyInt(this, cabinAltitudeRate_);
            return 1;
        case makeTag("swCP"):
            if (set) pressMode_ = message.intValue();
            message.replyInt(this, pressMode_);
            return 1;
        case makeTag("swPC"):
            if (set) pressEnabled_ = message.intValue();
            message.replyInt(this, pressEnabled_);
            return 1;
        // In a message cAlt is the altitude the cabin has now; in the description the same tag is
        // the selected one, which messages call altS.
        case makeTag("cAlt"):
            if (set) break;
            message.replyFloat(this, static_cast<float>(getCabinAltitude()));
            return 1;
        case makeTag("cRat"):
            if (set) break;
            message.replyFloat(this, cabinClimbRate_);
            return 1;
        case makeTag("difP"):
            if (set) break;
            message.replyFloat(this, static_cast<float>(getDifferentialPressure()));
            return 1;
        default:
            break;
    }
    return CEngineSubsystem::receiveMessage(id, group, message);
}
