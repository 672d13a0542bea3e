/*
 * Simulates the cabin and duct temperatures and holds the wiper switch, both as subsystems that
 * read a text description and answer addressed messages. For the temperatures, prepareMessages()
 * sets the starting point, poll() moves them step by step, and messages read or overwrite the same
 * fields between polls. Messages or tags that a class does not know go on to CDependent. Text
 * written for the caller "sveh" gains the selected target or the wiper position; the running
 * temperatures are not written here.
 */
#include "core/subsystems/cabin.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "support/clone.h"
#include "support/tag.h"

const SClassInfo CTempControl::classRecord("CTempControl", makeTag("temp"), &newObjectAs<CSubsystem, CTempControl>,
                                           &CDependent::classRecord, 0);
const SClassInfo CWiperControl::classRecord("CWiperControl", makeTag("wipe"),
                                            &newObjectAs<CSubsystem, CWiperControl>, &CDependent::classRecord, 0);

namespace {

// 212 gives 100 and 32 gives 0; the float literals keep the division from being done in integers.
float cabinCelsius(float fahrenheit) { return (fahrenheit - 32.0f) * 5.0f / 9.0f; }

// Moves the value toward the goal by the rising or falling step, stopping at the goal.
void approachGoal(float& value, float goal, float rise, float fall) {
    // Going from 69.5 to 70 with a step of 1 lands on 70, not 70.5, so the value cannot swing
    // around its goal. At the goal neither branch runs. Steps must not be negative, or the value
    // would move away.
    if (value < goal)
        value = value + rise > goal ? goal : value + rise;
    else if (value > goal)
        value = value - fall < goal ? goal : value - fall;
}

}  // namespace

// ---- cabin temperature ----

CTempControl::CTempControl() : CDependent(makeTag("temp")) { hardware_ = hardware::OTHER; }

// The copy constructor also works through this assignment, so a new field has to be added here or
// copies will keep its default.
CTempControl& CTempControl::operator=(const CTempControl& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    cabin_ = other.cabin_;
    duct_ = other.duct_;
    target_ = other.target_;
    ductGoal_ = other.ductGoal_;
    rate_ = other.rate_;
    minimum_ = other.minimum_;
    maximum_ = other.maximum_;
    return *this;
}

CTempControl* CTempControl::clone() const { return cloneOf(*this); }

int CTempControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("max_"):
            stream.readFloat(maximum_);
            return kHandled;
        case makeTag("min_"):
            stream.readFloat(minimum_);
            return kHandled;
        case makeTag("targ"):
            stream.readFloat(target_);
            return kHandled;
        // A description value of 6 is stored as 0.1 per second. The default is already per second
        // and is not scaled.
        case makeTag("rate"):
            stream.readFloat(rate_);
            rate_ *= 1.0f / 60.0f;  // the description gives °F per minute
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CTempControl::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("targ", "-- Target temperature --");
    stream.writeFloat(target_);
}

// Without an owner there is no air to ask about, and 0 stands in.
float CTempControl::outsideAir() const { return owner_ ? static_cast<float>(owner_->outsideTemperature()) : 0.0f; }

float CTempControl::targetShare() const {
    const float span = maximum_ - minimum_;
    // Equal limits would divide by zero, so they give 0. The share is not clamped: a target of 212
    // in a range of 0 to 100 gives 2.12.
    return span != 0.0f ? (target_ - minimum_) / span : 0.0f;
}

void CTempControl::prepareMessages() {
    CDependent::prepareMessages();
    // Replaces whatever both fields held, so temperatures set by message before this call are
    // lost.
    cabin_ = duct_ = outsideAir();
}

void CTempControl::poll(float& elapsed) {
    CDependent::poll(elapsed);
    float goal = 0.0f;
    float ductGoal = 0.0f;
    if (isActive()) {
        goal = target_;
        // The duct overshoots by twice the cabin's gap: target 70 and cabin 60 give 90, while
        // target 50 and cabin 64 give 22. The excess vanishes as the cabin arrives. It uses the
        // cabin value from before this step, so it must stay ahead of the moves below.
        ductGoal_ = target_ + 2.0f * (target_ - cabin_);
        ductGoal = ductGoal_;
    } else {
        // The local goal alone changes here; the ductGoal_ field keeps its value from the last
        // active poll.
        goal = ductGoal = outsideAir();
    }
    const float step = rate_ * elapsed;
    approachGoal(cabin_, goal, step, step);
    approachGoal(duct_, ductGoal, 10.0f * step, 2.0f * step);
}

int CTempControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CDependent::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("temp"):
            case makeTag("tmpF"):
                message.replyFloat(this, cabin_);
                return 1;
            case makeTag("tmpC"):
                message.replyFloat(this, cabinCelsius(cabin_));
                return 1;
            case makeTag("duct"):
            case makeTag("dctF"):
                message.replyFloat(this, duct_);
                return 1;
            case makeTag("dctC"):
                message.replyFloat(this, cabinCelsius(duct_));
                return 1;
            case makeTag("targ"):
            case makeTag("trgF"):
                message.replyFloat(this, target_);
                return 1;
            case makeTag("trgC"):
                message.replyFloat(this, cabinCelsius(target_));
                return 1;
            case makeTag("tpct"):
                message.replyFloat(this, targetShare());
                return 1;
            default:
                break;
        }
        return CDependent::receiveMessage(id, group, message);
    }
    // Plain sets choose a field here and share the store and reply at the end. The Celsius and
    // explicit Fahrenheit tags can be read but not set, and fall to the base class.
    float* member = nullptr;
    switch (dataTag) {
        case makeTag("temp"):
            member = &cabin_;
            break;
        case makeTag("duct"):
            member = &duct_;
            break;
        case makeTag("targ"):
            member = &target_;
            break;
        case makeTag("tpct"):
            // Inverts targetShare(): limits 40 and 90 with a share of 0.2 give 50. Shares outside
            // 0..1 are accepted and put the target beyond the limits.
            target_ = minimum_ + (maximum_ - minimum_) * static_cast<float>(message.realValue());
            message.replyFloat(this, targetShare());
            return 1;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
    *member = static_cast<float>(message.realValue());
    // Answers with the stored value, so the sender sees it after narrowing to float.
    message.replyFloat(this, *member);
    return 1;
}

// ---- wipers ----

CWiperControl::CWiperControl() : CDependent(makeTag("wipe")) {
    hardware_ = hardware::SWITCH;
    silentState_ = 0;
}

CWiperControl& CWiperControl::operator=(const CWiperControl& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    position_ = other.position_;
    return *this;
}

CWiperControl* CWiperControl::clone() const { return cloneOf(*this); }

int CWiperControl::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("stat")) return CDependent::handleTag(tagText, stream);
    stream.readInt(position_);
    return kHandled;
}

void CWiperControl::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("stat", "-- State --");
    stream.writeInt(position_);
}

int CWiperControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message) ||
        static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)) != makeTag("stat"))
        return CDependent::receiveMessage(id, group, message);
    // A set stores first and then shares the reply with a get, so both answer the current
    // position. The integer is taken without a range check.
    if (id == kMessageSetData) position_ = message.intValue();
    message.replyInt(this, position_);
    return 1;
}
