/*
 * Ties a subsystem to one hook of its vehicle, chosen by type, and lets get and set messages read
 * and change that hook. The type comes from the stream, setHookType or a message, and connect
 * looks for the hook once the vehicle is there to be searched. Disarming by message starts a
 * countdown that poll runs down before it arms the hook again. With no hook bound, messages are
 * still answered, with zeros in place of the hook's own values.
 */
#include "core/flight/hooksubsystem.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/math/position.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/sim/hooks.h"
#include "core/sim/simobject.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// A vector answer goes into the three doubles the message points at.
void answerVector(EventMessage& message, CEventHandler* from, double x, double y, double z) {
    void* buffer = nullptr;
    if (message.getVoidPointer(buffer) && buffer) {
        const double parts[3] = {x, y, z};
        // The sender must have room for three doubles, 24 bytes, at the address it passes.
        std::memcpy(buffer, parts, sizeof parts);
    }
    message.setVoidPointer(from, buffer);
}

void answerPosition(EventMessage& message, CEventHandler* from, const SPosition& p) {
    answerVector(message, from, p.latitude, p.longitude, p.altitude);
}

// A vector set: the three doubles the message points at; false without them.
bool vectorOf(const EventMessage& message, SVector& out) {
    void* buffer = nullptr;
    // On failure out is left as it was, so a caller must test the result before using it.
    if (!message.getVoidPointer(buffer) || !buffer) return false;
    double parts[3];
    std::memcpy(parts, buffer, sizeof parts);
    out = SVector(parts[0], parts[1], parts[2]);
    return true;
}

}  // namespace

const SClassInfo CHookSubsystem::classRecord("CHookSubsystem", makeTag("hook"),
                                             &newObjectAs<CSubsystem, CHookSubsystem>, &CDependent::classRecord, 0);

int CHookSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("htyp"):
            // Only the type is stored here; connect looks for the hook later.
            hookType_ = stream.readCode();
            return kHandled;
        case makeTag("hrsp"):
            stream.readFloat(rearmTime_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CHookSubsystem::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    stream.writeTag("htyp", "-- hook type --");
    // Four characters and the terminating zero.
    char type[5];
    tagToString(hookType_, type);
    stream.writeCode(type);
    stream.writeTag("hrsp", "-- re-arm time (s) --");
    stream.writeFloat(rearmTime_);
}

CDependent* CHookSubsystem::clone() const {
    auto* copy = new CHookSubsystem;
    // The base's assignment copies just the base's part, so a field added to this class needs its
    // own line below. The copied hook pointer still names the source's hook until the copy is
    // bound through its own owner.
    copy->CDependent::operator=(*this);
    copy->hookType_ = hookType_;
    copy->hook_ = hook_;
    copy->countdown_ = countdown_;
    copy->rearmTime_ = rearmTime_;
    return copy;
}

// Hooks are numbered from 1 and empty places are skipped. If several have the type, the lowest
// number wins; without an owner or a holder the result is null.
CHook* CHookSubsystem::firstHookOf(std::uint32_t type) const {
    CCaptainHook* holder = owner_ ? owner_->hookHolder() : nullptr;
    for (int i = 1; holder && i <= holder->hookCount(); ++i) {
        CHook* hook = holder->hookByIndex(i);
        if (hook && hook->type() == type) return hook;
    }
    return nullptr;
}

void CHookSubsystem::bindHook() {
    // With nothing to search, the present binding stays and no error is raised. A holder without
    // the type is an error.
    if (!owner_ || !owner_->hookHolder()) return;
    hook_ = firstHookOf(hookType_);
    if (hook_) return;
    char text[5];
    tagToString(hookType_, text);
    GTFO("HookSubsystem: No Hook of type (%s)", text);
}

void CHookSubsystem::setHookType(std::uint32_t type) {
    hookType_ = type;
    bindHook();
}

void CHookSubsystem::connect() {
    CDependent::connect();
    bindHook();
}

void CHookSubsystem::poll(float& elapsed) {
    CDependent::poll(elapsed);
    // 0 means that no re-arming is pending. With a re-arm time of 2 s and polls of 0.5 s, the
    // fourth poll brings the countdown to 0 and arms the hook.
    if (countdown_ <= 0.0f) return;
    countdown_ -= elapsed;
    // Reaching 0 exactly also re-arms: a countdown left at 0 would be idle, the hook disarmed.
    if (countdown_ > 0.0f) return;
    countdown_ = 0.0f;
    if (hook_) hook_->setArmed(true);
}

// A get and a set share each case: a set is applied first, and the reply then gives the resulting
// state. Returns 0 for a message addressed elsewhere.
int CHookSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id != kMessageGetData && id != kMessageSetData) return CDependent::receiveMessage(id, group, message);
    if (!isAddressedBy(message)) return 0;
    const bool set = id == kMessageSetData;
    CHook* h = hook_;
    const bool setsHook = set && h;
    switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
        case makeTag("hook"):
            // Only a 0 acts, and only with a partner to let go of; a set to another value just
            // gets the state back.
            if (setsHook && message.intValue() == 0 && h->partner()) h->letGo();
            message.replyInt(this, h && h->state() == 2 ? 1 : 0);
            return 1;
        case makeTag("able"):
            if (setsHook && message.intValue() != 0) {
                h->setArmed(true);
            } else if (setsHook) {
                // If the re-arm time is 0, poll sees nothing pending and the hook stays disarmed
                // until a message arms it.
                countdown_ = rearmTime_;
                h->disarm();
            }
            message.replyInt(this, h && h->isArmed() ? 1 : 0);
            return 1;
        case makeTag("phys"):
            if (setsHook) h->setPhysics(message.intValue() != 0);
            message.replyInt(this, h && h->isPhysics() ? 1 : 0);
            return 1;
        case makeTag("gndr"):
            // The sense is reversed: 0 stands for female and 1 for not female. Without a hook the
            // answer is also 0.
            if (setsHook) h->setFemale(message.intValue() == 0);
            message.replyInt(this, h && !h->isFemale() ? 1 : 0);
            return 1;
        case makeTag("stch"):
            if (setsHook) h->setStretch(static_cast<float>(message.realValue()));
            message.replyFloat(this, h ? h->stretch() : 0.0f);
            return 1;
        case makeTag("brak"):
            if (setsHook) h->setBreakLimit(static_cast<float>(message.realValue()));
            message.replyFloat(this, h ? h->breakLimit() : 0.0f);
            return 1;
        case makeTag("htyp"): {
            // A gauge or script naming a type the vehicle has no hook of keeps the binding.
            const auto type = static_cast<std::uint32_t>(message.intValue());
            // The search comes before any change, so a type that is not found is answered with 0
            // and leaves both type and hook alone. setHookType stores the type first and treats a
            // missing hook as an error.
            if (set && owner_ && owner_->hookHolder()) {
                CHook* hook = firstHookOf(type);
                if (!hook) {
                    message.replyUnsigned(this, 0);
                    return 1;
                }
                hookType_ = type;
                hook_ = hook;
            } else if (set) {
                // No hooks can be searched yet, so the type waits for connect.
                hookType_ = type;
            }
            message.replyUnsigned(this, hookType_);
            return 1;
        }
        case makeTag("hloc"):
        case makeTag("hfor"): {
            SVector moved;
            // The vector is read before the answer is written, because both use the same buffer.
            if (setsHook && vectorOf(message, moved)) h->setLocation(moved);
            const SVector at = h ? h->location() : SVector();
            answerVector(message, this, at.x, at.y, at.z);
            return 1;
        }
        case makeTag("hpos"):
            if (h && h->owner())
                answerPosition(message, this, h->worldPosition());
            else
                answerVector(message, this, 0.0, 0.0, 0.0);
            return 1;
        case makeTag("Hpos"):
            // Without a partner the answer is zero rather than the end of the program.
            if (h && h->partner() && h->partner()->owner())
                answerPosition(message, this, h->partner()->worldPosition());
            else
                answerVector(message, this, 0.0, 0.0, 0.0);
            return 1;
        case makeTag("hmom"):
        case makeTag("herr"):
            // Both tags answer zeros, and a set changes nothing.
            answerVector(message, this, 0.0, 0.0, 0.0);
            return 1;
        case makeTag("hrsp"):
            // Applies from the next disarming; a countdown already running keeps its time.
            if (set) rearmTime_ = static_cast<float>(message.realValue());
            message.replyFloat(this, rearmTime_);
            return 1;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
}
