#include "core/subsystems/sets.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CSubsystemSet::classRecord("CSubsystemSet", makeTag("sset"), nullptr, &CDependent::classRecord, 0);
const SClassInfo CSwitchSet::classRecord("CSwitchSet", makeTag("swst"), &newObjectAs<CSubsystem, CSwitchSet>,
                                         &CSubsystemSet::classRecord, 0);
const SClassInfo CIndicatorSet::classRecord("CIndicatorSet", makeTag("inds"), &newObjectAs<CSubsystem, CIndicatorSet>,
                                            &CSubsystemSet::classRecord, 0);

// ---- subsystem set ----

CSubsystemSet::CSubsystemSet(std::uint32_t classTag) : CDependent(classTag) {}

CSubsystemSet::~CSubsystemSet() {
    for (EventMessage* m : members_) delete m;
}

CSubsystemSet& CSubsystemSet::operator=(const CSubsystemSet& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    index = other.index;
    zeroBased = other.zeroBased;
    defaultIndex = other.defaultIndex;
    pendingCountdown = other.pendingCountdown;
    for (EventMessage* m : members_) delete m;
    members_.clear();
    for (const EventMessage* m : other.members_) {
        EventMessage* copy = nullptr;
        EventMessage::replaceWithCopy(this, copy, m);
        addMember(copy);
    }
    return *this;
}

void CSubsystemSet::addMember(EventMessage* message) {
    if (message) members_.push_back(message);
}

int CSubsystemSet::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("smsg"): {
            // The set owns the member before it is read, so a read ended by a fatal report
            // leaves nothing behind.
            members_.push_back(nullptr);
            EventMessage::readSpec(this, stream, members_.back());
            return kHandled;
        }
        case makeTag("andx"):
            stream.readInt(index);
            return kHandled;
        case makeTag("dflt"):
            stream.readInt(defaultIndex);
            return kHandled;
        case makeTag("zero"):
            zeroBased = 1;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CSubsystemSet::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (stream.callerIs("levl") && index > 0) {
        stream.writeTag("andx", "-- Active System --");
        stream.writeInt(index);
    }
    if (!stream.callerIs("sveh")) return;
    for (const EventMessage* m : members_) {
        stream.writeTag("smsg", "-- Subsystem Message Data --");
        writeMessageObject(stream, m);
    }
    if (zeroBased) stream.writeTag("zero", "-- Enable Zero Based Indexing --");
    if (defaultIndex > 0) {
        stream.writeTag("dflt", "-- Default switch position Index --");
        stream.writeInt(defaultIndex);
    }
}

// ---- switch set ----

CSwitchSet::CSwitchSet() : CSubsystemSet(makeTag("swst")) {
    hardware_ = hardware::SWITCH;
    state_ = 0;
    silentState_ = 0;
}

int CSwitchSet::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("sync"):
            sync = 1;
            return kHandled;
        case makeTag("ssOn"):
            stream.readInt(onValue);
            return kHandled;
        case makeTag("ssOf"):
            stream.readInt(offValue);
            return kHandled;
        default:
            return CSubsystemSet::handleTag(tagText, stream);
    }
}

void CSwitchSet::writeBody(CStream& stream) {
    CSubsystemSet::writeBody(stream);
    // The on and off values are not written: a saved set keeps the ones its description gives.
    if (stream.callerIs("sveh") && sync) stream.writeTag("sync", "-- Sync Switch States --");
}

CSwitchSet* CSwitchSet::clone() const {
    auto* copy = new CSwitchSet;
    static_cast<CSubsystemSet&>(*copy) = *this;
    copy->sync = sync;
    copy->onValue = onValue;
    copy->offValue = offValue;
    return copy;
}

// ---- indicator set ----

CIndicatorSet::CIndicatorSet() : CSubsystemSet(makeTag("inds")) { hardware_ = hardware::GAUGE; }

int CIndicatorSet::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("scal")) return CSubsystemSet::handleTag(tagText, stream);
    stream.readFloat(scale);
    return kHandled;
}

void CIndicatorSet::writeBody(CStream& stream) {
    CSubsystemSet::writeBody(stream);
    if (!stream.callerIs("sveh") || scale == 1.0f) return;
    stream.writeTag("scal", "-- Alternate Indication Scale --");
    stream.writeFloat(scale);
}

CIndicatorSet* CIndicatorSet::clone() const {
    auto* copy = new CIndicatorSet;
    static_cast<CSubsystemSet&>(*copy) = *this;
    copy->scale = scale;
    return copy;
}
