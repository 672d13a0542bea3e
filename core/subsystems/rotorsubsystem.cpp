/*
 * Turns data messages for one rotor into reads and writes on the vehicle's rotor manager,
 * converting between the messages' units and the manager's. connect must run first to fetch the
 * manager; receiveMessage then lets answerRotor try the tag and hands what it declines to the base
 * class. Only the rotor number and the manager pointer are kept here, so the rotor's figures are
 * read anew for every answer.
 */
#include "core/subsystems/rotorsubsystem.h"

#include "core/math/units.h"
#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/subsystems/rotorlink.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CRotorSubsystem::classRecord("CRotorSubsystem", makeTag("rtrs"),
                                              &newObjectAs<CSubsystem, CRotorSubsystem>, &CDependent::classRecord,
                                              0);

namespace {

// This is 1/550: 2000 ft·lbf at 30 rad/s is 60000 ft·lbf per second, or 109.09 horsepower.
constexpr double kHorsepowerPerFootPoundPerSecond = 0.0018181818;

using ERotorValue = CRotorManagerLink::EValue;

// The tags that read one value of the rotor, read only.
struct SRotorReadTag {
    std::uint32_t tag;
    ERotorValue value;
};
constexpr SRotorReadTag kRotorReadTags[] = {
    {makeTag("bldP"), CRotorManagerLink::kBladePitch},      {makeTag("indu"), CRotorManagerLink::kInducedVelocity},
    {makeTag("norm"), CRotorManagerLink::kNormalForce},     {makeTag("tang"), CRotorManagerLink::kTangentialForce},
};

}  // namespace

CRotorSubsystem::CRotorSubsystem() : CDependent(makeTag("rtrs")) {}

CRotorSubsystem& CRotorSubsystem::operator=(const CRotorSubsystem& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    rotorNumber_ = other.rotorNumber_;
    // Only the pointer is copied, so a clone talks to the same manager until it connects itself.
    rotors_ = other.rotors_;
    return *this;
}

CRotorSubsystem* CRotorSubsystem::clone() const { return cloneOf(*this); }

int CRotorSubsystem::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("rNum")) return CDependent::handleTag(tagText, stream);
    stream.readInt(rotorNumber_);
    return kHandled;
}

void CRotorSubsystem::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // Rotor 1 is the default, so its number is left out.
    if (!stream.callerIs("sveh") || rotorNumber_ == 1) return;
    stream.writeTag("rNum", "-- rotor number --");
    stream.writeInt(rotorNumber_);
}

void CRotorSubsystem::connect() {
    CDependent::connect();
    // Having no owner ends in the same fatal error as a vehicle without rotors.
    rotors_ = owner_ ? vehicleLink().rotorManager(owner_) : nullptr;
    if (!rotors_) GTFO("RotorSubsystem: No Rotor Manager");
}

bool CRotorSubsystem::answerRotor(std::uint32_t dataTag, bool set, EventMessage& message) {
    const int n = rotorNumber_;
    // A number outside the list is no error: values read 0 and writes are dropped, while tags
    // about the whole manager still answer.
    const bool exists = rotors_ && rotors_->hasRotor(n);
    auto value = [&](ERotorValue which) { return exists ? rotors_->rotorValue(n, which) : 0.0; };
    auto write = [&](ERotorValue which, double v) {
        if (exists) rotors_->setRotorValue(n, which, v);
    };
    auto rated = [&] {
        // A missing rated speed counts as 1 rpm, which keeps the percentage from dividing by zero.
        const double rpm = value(CRotorManagerLink::kRatedRpm);
        return rpm > 0.0 ? rpm : 1.0;
    };
    auto rpm = [&] { return value(CRotorManagerLink::kSpeed) * 60.0 / TWO_PI; };
    auto reply = [&](double v) { message.replyFloat(this, static_cast<float>(v)); };
    const double v = message.realValue();
    switch (dataTag) {
        case makeTag("_RPM"):
            // Writing comes before the reply, here and in the cases below, so the answer shows
            // what the rotor then holds. 300 rpm is stored as 31.416 rad/s.
            if (set) write(CRotorManagerLink::kSpeed, v * TWO_PI / 60.0);
            reply(rpm());
            return true;
        case makeTag("%RPM"):
            // 100 percent of a rated 400 rpm is stored as 41.89 rad/s.
            if (set) write(CRotorManagerLink::kSpeed, TWO_PI * (v * rated() * 0.01) / 60.0);
            reply(rpm() * 100.0 / rated());
            return true;
        case makeTag("%brk"):
            if (set) write(CRotorManagerLink::kBrake, v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v));
            reply(value(CRotorManagerLink::kBrake));
            return true;
        case makeTag("thru"):
            if (set) write(CRotorManagerLink::kThrust, v);
            reply(value(CRotorManagerLink::kThrust));
            return true;
        case makeTag("torq"):
            if (set) write(CRotorManagerLink::kTorque, v);
            reply(value(CRotorManagerLink::kTorque));
            return true;
        case makeTag("powr"):
            // A set of this or another derived figure changes nothing and is answered like a read.
            reply(value(CRotorManagerLink::kTorque) * value(CRotorManagerLink::kSpeed) *
                  kHorsepowerPerFootPoundPerSecond);
            return true;
        case makeTag("baoa"):
            reply(value(CRotorManagerLink::kBladeAngleOfAttack) * DEGREES_PER_RADIAN);
            return true;
        case makeTag("dscP"):
            reply(value(CRotorManagerLink::kCyclicPitch) + value(CRotorManagerLink::kPitchTrim));
            return true;
        case makeTag("dscR"):
            reply(value(CRotorManagerLink::kCyclicRoll) + value(CRotorManagerLink::kRollTrim));
            return true;
        case makeTag("cntr"):
            message.replyInt(this, value(CRotorManagerLink::kCentred) != 0.0 ? 1 : 0);
            return true;
        case makeTag("sumQ"):
            reply(rotors_ ? rotors_->summedTorque() : 0.0);
            return true;
        case makeTag("rNum"):
            // The new number takes effect for the rotor's values from the next message on, since n
            // was taken at the start of the call.
            if (set) rotorNumber_ = message.intValue();
            message.replyInt(this, rotorNumber_);
            return true;
        case makeTag("cont"):
            // Declining a set passes it on to the base class.
            if (set) return false;
            message.replyInt(this, rotors_ ? rotors_->rotorCount() : 0);
            return true;
        case makeTag("axis"): {
            void* record = nullptr;
            // The message carries the address of the sender's SVector, which must stay valid
            // during the call. A set moves the rotor, then the axis it holds is copied back into
            // the record. Without a rotor the record is left as it came, and a null address is
            // answered with null.
            message.getVoidPointer(record);
            if (record && exists) {
                auto* axis = static_cast<SVector*>(record);
                if (set) rotors_->setRotorAxis(n, *axis);
                *axis = rotors_->rotorAxis(n);
            }
            message.setVoidPointer(this, record);
            return true;
        }
        default:
            break;
    }
    for (const SRotorReadTag& entry : kRotorReadTags)
        if (entry.tag == dataTag) {
            reply(value(entry.value));
            return true;
        }
    return false;
}

int CRotorSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // The checks run left to right, so answerRotor, which may write to the rotor, is tried only
    // for a get or set meant for this unit.
    if ((id == kMessageGetData || id == kMessageSetData) && message.group == unitId_ &&
        answerRotor(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)), id == kMessageSetData, message))
        return 1;
    return CDependent::receiveMessage(id, group, message);
}
