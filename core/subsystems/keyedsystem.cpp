/*
 * Provides two subsystems driven by poll: one runs a time through a cycle and passes the resulting
 * fraction from 0 to 1 to its keyed parts, the other switches its state once its inputs have held
 * for a set delay. Both take their settings from description tags and let addressed messages read
 * or change them. For the keyed system, prepareMessages must follow the reading, because it places
 * the starting time by the cycle type and period just read. The poll then moves time_, the two
 * end-of-pass methods decide whether to wrap, turn round or stop, and the fraction is sent on when
 * it has changed.
 */
#include "core/subsystems/keyedsystem.h"

#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "core/models/keyedparts.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/modelobject.h"
#include "core/sim/simobject.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CKeyedSystem::classRecord("CKeyedSystem", makeTag("keyd"), &newObjectAs<CSubsystem, CKeyedSystem>,
                                           &CDependent::classRecord, 0);
const SClassInfo CTimeDelay::classRecord("CTimeDelay", makeTag("tdla"), &newObjectAs<CSubsystem, CTimeDelay>,
                                         &CDependent::classRecord, 0);

namespace {

// The index of a name is stored as the cycle type, so the order here has to match the kCycle
// constants.
constexpr const char* kKeyedCycleNames[] = {"CYCLE_01", "CYCLE_10", "CYCLE_010", "CYCLE_101"};

std::uint32_t keyedDataTag(const EventMessage& message) {
    return static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
}

}  // namespace

// ---- keyed system ----

CKeyedSystem::CKeyedSystem() : CDependent(makeTag("keyd")) { hardware_ = hardware::OTHER; }

CKeyedSystem::~CKeyedSystem() { delete parts_; }

CKeyedSystem& CKeyedSystem::operator=(const CKeyedSystem& other) {
    // Needed because parts_ is deleted before the other's parts are cloned; assigning an object to
    // itself would clone from freed memory.
    if (&other == this) return *this;
    CDependent::operator=(other);
    delete parts_;
    parts_ = other.parts_ ? other.parts_->clone() : nullptr;
    repeat_ = other.repeat_;
    cycleType_ = other.cycleType_;
    visible_ = other.visible_;
    enabled_ = other.enabled_;
    forward_ = other.forward_;
    reset_ = other.reset_;
    toggle_ = other.toggle_;
    fraction_ = other.fraction_;
    period_ = other.period_;
    time_ = other.time_;
    return *this;
}

CKeyedSystem* CKeyedSystem::clone() const { return cloneOf(*this); }

// Without parts there is nothing to show or hide, and visible_ simply keeps its value.
void CKeyedSystem::applyVisibility() {
    if (!parts_) return;
    parts_->setHideMode(8);  // custom: the parts show by the value given
    parts_->setCustomHideValue(static_cast<float>(visible_));
}

int CKeyedSystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("part"):
            // The manager is created at the first part list; a further list is read into the same
            // one.
            if (!parts_) {
                parts_ = new (std::nothrow) CKeyedPartManager;
                if (!parts_) GTFO("Unable to allocate parts");
            }
            parts_->readPartList(stream);
            return kHandled;
        case makeTag("cyty"): {
            StringSB word;
            stream.readString(word);
            // Set before the search, so an unknown name leaves CYCLE_01 in place once the error
            // has been raised.
            cycleType_ = kCycle01;
            for (std::int32_t i = 0; i < 4; ++i)
                if (std::strcmp(word.text(), kKeyedCycleNames[i]) == 0) {
                    cycleType_ = i;
                    return kHandled;
                }
            GTFO("Invalid Cycle Type");
            return kHandled;
        }
        // The tag carries no value: its presence alone turns repeating on.
        case makeTag("rept"):
            repeat_ = 1;
            return kHandled;
        case makeTag("nabl"):
            stream.readInt(enabled_);
            return kHandled;
        case makeTag("rset"):
            stream.readInt(reset_);
            return kHandled;
        case makeTag("tggl"):
            stream.readInt(toggle_);
            return kHandled;
        case makeTag("pctf"):
            stream.readFloat(fraction_);
            return kHandled;
        case makeTag("cycP"):
            stream.readFloat(period_);
            return kHandled;
        case makeTag("vsbl"):
            stream.readInt(visible_);
            applyVisibility();
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

// CYCLE_01 and CYCLE_010 start at 0 going forward, the other two at the full period going
// backward. With a period of 2 s, CYCLE_10 starts at 2.0. The fraction is left as it is and
// follows at the next active poll.
void CKeyedSystem::restart() {
    const bool up = cycleType_ == kCycle01 || cycleType_ == kCycle010;
    time_ = up ? 0.0f : period_;
    forward_ = up ? 1 : 0;
}

void CKeyedSystem::prepareMessages() {
    CDependent::prepareMessages();
    restart();
}

void CKeyedSystem::connect() {
    CDependent::connect();
    if (!owner_ || !parts_) return;
    // The parts need the model manager before they are resolved. An owner that is not a model
    // object skips this step.
    if (auto* model = dynamic_cast<CModelObject*>(owner_)) parts_->setModelManager(model->activeModelManager());
    parts_->resolveParts();
}

// Handles the repeating two-phase types by moving time_ one period back into range, which keeps
// the overshoot and so the rhythm. With a period of 2 s, CYCLE_01 goes from 2.3 to 0.3 and
// CYCLE_10 from -0.3 to 1.7. Returns false when the caller must end the pass itself.
bool CKeyedSystem::wrapRepeatingPass() {
    if (!repeat_ || (cycleType_ != kCycle01 && cycleType_ != kCycle10)) return false;
    time_ += cycleType_ == kCycle01 ? -period_ : period_;
    return true;
}

void CKeyedSystem::endForwardPass() {
    if (wrapRepeatingPass()) return;
    if (repeat_) {  // the three-phase types bounce
        forward_ = 0;
        // Mirrors the overshoot at the end: with a period of 2 s, 2.3 becomes 1.7. The state stays
        // active, so the motion goes on until something else switches it off.
        time_ = period_ - (time_ - period_);
        return;
    }
    switch (cycleType_) {
        case kCycle01:
            time_ = period_;
            setState(0);
            // The flipped type makes the next restart() begin at the far end and run back.
            if (toggle_) cycleType_ = kCycle10;
            break;
        case kCycle010:
            // Only half of CYCLE_010 is done, so it turns round and stays active;
            // endBackwardPass() switches it off at 0. CYCLE_101 is the mirror image, turning at 0
            // and finishing here.
            forward_ = 0;
            time_ = period_;
            break;
        case kCycle101:
            time_ = period_;
            setState(0);
            break;
        default:
            break;
    }
}

void CKeyedSystem::endBackwardPass() {
    if (wrapRepeatingPass()) return;
    if (repeat_) {
        // The same mirroring at the lower end: -0.3 becomes 0.3.
        time_ = -time_;
        forward_ = 1;
        return;
    }
    switch (cycleType_) {
        case kCycle10:
            time_ = 0.0f;
            setState(0);
            if (toggle_) cycleType_ = kCycle01;
            break;
        case kCycle010:
            time_ = 0.0f;
            setState(0);
            break;
        case kCycle101:
            forward_ = 1;
            time_ = 0.0f;
            break;
        default:
            break;
    }
}

void CKeyedSystem::poll(float& elapsed) {
    CDependent::poll(elapsed);
    if (enabled_) {
        if (isActive()) {
            if (forward_) {
                time_ += elapsed;
                // Reaching the period exactly does not end the pass. With a period of 1 s and
                // steps of 0.5 s, the second poll gives a fraction of 1 and the third ends the
                // pass.
                if (time_ > period_) endForwardPass();
            } else {
                time_ -= elapsed;
                if (time_ < 0.0f) endBackwardPass();
            }
            if (period_ > 0.0f) {
                // The clamp matters when one step is longer than the period: a single wrap can
                // leave time_ outside the range, but the parts still get 0 to 1.
                const float f = time_ / period_;
                fraction_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            } else {
                fraction_ = forward_ ? 1.0f : 0.0f;  // no length: the pass is over at once
            }
        } else if (reset_) {
            restart();
        }
    }
    // Stands outside the enabled check, so a fraction set by message reaches the parts even while
    // the cycle is disabled or inactive. An unchanged value is not sent again.
    if (fraction_ != lastSent_) {
        if (parts_) parts_->setKeyValue(fraction_);
        lastSent_ = fraction_;
    }
}

int CKeyedSystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Only data requests addressed to this unit are handled here; the rest go to the base class. A
    // set is answered like a get, with the value that now holds.
    if ((id != kMessageGetData && id != kMessageSetData) || message.group != unitId_)
        return CDependent::receiveMessage(id, group, message);
    const bool set = id == kMessageSetData;
    std::int32_t* integer = nullptr;
    float* real = nullptr;
    switch (keyedDataTag(message)) {
        case makeTag("part"):
            // The part list can be asked for but not set, so a set falls through to the base
            // class.
            if (set) break;
            message.setResponder(this);
            return 1;
        case makeTag("rept"):
            integer = &repeat_;
            break;
        case makeTag("cyty"):
            integer = &cycleType_;
            break;
        case makeTag("vsbl"):
            if (set) {
                visible_ = message.intValue();
                applyVisibility();
            }
            message.replyInt(this, visible_);
            return 1;
        case makeTag("nabl"):
            if (set) enabled_ = message.intValue() != 0 ? 1 : 0;
            message.replyInt(this, enabled_);
            return 1;
        case makeTag("rset"):
            if (set) {
                const std::int32_t v = message.intValue();
                // A 1 restarts the cycle at once and leaves reset_ as it was, another non-zero
                // value turns on the restart while inactive, and 0 changes nothing. The reply is
                // reset_, so it can be 0 after a 1 was sent.
                if (v == 1)
                    restart();
                else if (v != 0)
                    reset_ = 1;
            }
            message.replyInt(this, reset_);
            return 1;
        case makeTag("pctf"):
            real = &fraction_;
            break;
        case makeTag("cycP"):
            real = &period_;
            break;
        case makeTag("cycT"):
            real = &time_;
            break;
        default:
            break;
    }
    if (integer) {
        if (set) *integer = message.intValue();
        message.replyInt(this, *integer);
        return 1;
    }
    if (real) {
        if (set) *real = static_cast<float>(message.realValue());
        message.replyFloat(this, *real);
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}

// ---- time delay ----

CTimeDelay::CTimeDelay() : CDependent(makeTag("tdla")) {}

CTimeDelay& CTimeDelay::operator=(const CTimeDelay& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    delay_ = other.delay_;
    elapsed_ = other.elapsed_;
    onDelay_ = other.onDelay_;
    offDelay_ = other.offDelay_;
    return *this;
}

CTimeDelay* CTimeDelay::clone() const { return cloneOf(*this); }

int CTimeDelay::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("dlay"):
            stream.readFloat(delay_);
            return kHandled;
        case makeTag("goOn"):
            // A delay without its tag stays kUnused, and poll() neither times nor re-arms it.
            onDelay_ = kArmed;
            return kHandled;
        case makeTag("goOf"):
            offDelay_ = kArmed;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CTimeDelay::poll(float& elapsed) {
    CDependent::poll(elapsed);
    // The delay the inputs start, the state it ends in, and the other delay it re-arms.
    const bool on = gateOfSources() == 1;
    std::int32_t& timing = on ? onDelay_ : offDelay_;
    std::int32_t& other = on ? offDelay_ : onDelay_;
    // The first poll with the input in place starts the count, and its own step is included. With
    // a delay of 2 s and steps of 0.5 s, the fourth poll reaches 2.0 and the fifth switches the
    // state.
    if (timing == kArmed) {
        timing = kTiming;
        elapsed_ = 0.0f;
    }
    if (timing == kTiming) {
        elapsed_ += elapsed;
        if (elapsed_ > delay_) {
            timing = kDone;
            setState(on ? 1 : 0);
        }
        return;
    }
    // Reached when the current side has nothing to time, being done or unused. Re-arming the other
    // side makes it count from zero next time: with only <goOn> in use, an input lost after 1.5 s
    // has to hold for the full delay again.
    if (other != kUnused) other = kArmed;
}

int CTimeDelay::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || message.group != unitId_)
        return CDependent::receiveMessage(id, group, message);
    const bool set = id == kMessageSetData;
    std::int32_t* delayState = nullptr;
    switch (keyedDataTag(message)) {
        case makeTag("dlay"):
            if (set) delay_ = static_cast<float>(message.realValue());
            message.replyFloat(this, delay_);
            return 1;
        case makeTag("goOn"):
            delayState = &onDelay_;
            break;
        case makeTag("goOf"):
            delayState = &offDelay_;
            break;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
    // A non-zero value arms the delay afresh, even one that is running or done, and 0 takes it out
    // of use. The reply is the resulting delay state, not the value sent.
    if (set) *delayState = message.intValue() != 0 ? kArmed : kUnused;
    message.replyInt(this, *delayState);
    return 1;
}
