#include "core/flight/hooksubsystem.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/sim/hooks.h"
#include "core/sim/simobject.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CHookSubsystem::classRecord("CHookSubsystem", makeTag("hook"),
                                             &newObjectAs<CSubsystem, CHookSubsystem>, &CDependent::classRecord, 0);

int CHookSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("htyp"):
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
    char type[5];
    tagToString(hookType_, type);
    stream.writeCode(type);
    stream.writeTag("hrsp", "-- re-arm time (s) --");
    stream.writeFloat(rearmTime_);
}

CDependent* CHookSubsystem::clone() const {
    auto* copy = new CHookSubsystem;
    copy->CDependent::operator=(*this);
    copy->hookType_ = hookType_;
    copy->hook_ = hook_;
    copy->countdown_ = countdown_;
    copy->rearmTime_ = rearmTime_;
    return copy;
}

void CHookSubsystem::bindHook() {
    CCaptainHook* holder = owner_ ? owner_->hookHolder() : nullptr;
    if (!holder) return;
    hook_ = nullptr;
    for (int i = 1; i <= holder->hookCount(); ++i) {
        CHook* hook = holder->hookByIndex(i);
        if (hook && hook->type() == hookType_) {
            hook_ = hook;
            return;
        }
    }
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
    if (countdown_ <= 0.0f) return;
    countdown_ -= elapsed;
    if (countdown_ < 0.0f) countdown_ = 0.0f;
}

int CHookSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id != kMessageGetData && id != kMessageSetData) return CDependent::receiveMessage(id, group, message);
    if (!isAddressedBy(message)) return 0;
    const bool set = id == kMessageSetData;
    const CHook* h = hook_;
    switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
        case makeTag("hook"):
            message.replyInt(this, h && h->state() == 2 ? 1 : 0);
            return 1;
        case makeTag("able"):
            message.replyInt(this, h && h->isArmed() ? 1 : 0);
            return 1;
        case makeTag("phys"):
            message.replyInt(this, h && h->isPhysics() ? 1 : 0);
            return 1;
        case makeTag("gndr"):
            message.replyInt(this, h && !h->isFemale() ? 1 : 0);
            return 1;
        case makeTag("stch"):
            message.replyFloat(this, h ? h->stretch() : 0.0f);
            return 1;
        case makeTag("brak"):
            message.replyFloat(this, h ? h->breakLimit() : 0.0f);
            return 1;
        case makeTag("htyp"):
            if (set) setHookType(static_cast<std::uint32_t>(message.intValue()));
            message.replyUnsigned(this, hookType_);
            return 1;
        case makeTag("hrsp"):
            if (set) rearmTime_ = static_cast<float>(message.realValue());
            message.replyFloat(this, rearmTime_);
            return 1;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
}
