/*
 * Keeps a list of owned messages, each reaching one member, and an index that selects among them.
 * Configuration arrives tag by tag through handleTag, connect then runs through the positions and
 * settles on the default, and afterwards messages or a pending position seen by poll move the
 * index. Those moves go through the virtual setIndex, so the switch set can answer a change by
 * sending its members values, while the indicator set overrides poll and asks the selected member
 * for its value. Callers use outside indices; the stored index is 1-based, with 0 for no
 * selection.
 */
#include "core/subsystems/sets.h"

#include <algorithm>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/tag.h"

// The base set registers no creator, while the two concrete sets below supply one.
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

// Members are copied rather than shared, because each set deletes its own. The index is assigned
// directly and not through setIndex, so copying sends nothing to the members. Without the self
// test the loop would delete the very messages it is about to copy.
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

// Null is dropped here, but a member read from a description starts as a null slot, so code
// walking the list still tests for null.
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
        // This is the internal index, as writeBody saves it: it is taken as it stands, with
        // neither the zero-based shift nor the clamp of setIndex.
        case makeTag("andx"):
            stream.readInt(index);
            return kHandled;
        case makeTag("dflt"):
            stream.readInt(defaultIndex);
            return kHandled;
        // The tag carries no value; its presence alone turns zero-based counting on.
        case makeTag("zero"):
            zeroBased = 1;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CSubsystemSet::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // Two kinds of stream share this method: "levl" gets the current selection, "sveh" gets the
    // configuration. An index of 0 is left out because that is what a new set starts with.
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

// With three members and zeroBased 1, outside 2 becomes 3, 9 becomes 10 and is cut to 3, and -1
// becomes 0, no selection. In an empty set every input gives 0.
std::int32_t CSubsystemSet::internalIndex(std::int32_t outside) const {
    return std::clamp(outside + zeroBased, 0, getMemberCount());
}

void CSubsystemSet::setIndex(std::int32_t outside) { index = internalIndex(outside); }

void CSubsystemSet::nextIndex() {
    // The wrap is worked out on the internal index, then zeroBased is taken off because setIndex
    // adds it again. With three members, 3 wraps to 1; with no selection, 0 steps to 1.
    const std::int32_t next = index + 1 > getMemberCount() ? 1 : index + 1;
    setIndex(next - zeroBased);
}

void CSubsystemSet::previousIndex() {
    // Both the first member and no selection step back to the last one.
    const std::int32_t previous = index <= 1 ? getMemberCount() : index - 1;
    setIndex(previous - zeroBased);
}

void CSubsystemSet::toggleIndex() { setIndex(index <= 0 ? 1 : 0); }

void CSubsystemSet::publishIndex() {
    EventMessage message(this);
    // The template is copied first, since the assignment would otherwise overwrite the group, data
    // tag and value set below.
    if (messageInfo_) message = *messageInfo_;
    message.group = unitId_;
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("indx")));
    message.setIntValue(getIndex());
    message.sendAction(makeTag("chan"));
}

void CSubsystemSet::connect() {
    CDependent::connect();
    if (members_.empty()) return;
    // A switch set thereby sends its members their values once for every position.
    for (std::int32_t i = 1; i <= getMemberCount(); ++i) setIndex(i);
    // The default is an outside index, so 0 means no selection in a 1-based set and the first
    // member in a zero-based one.
    setIndex(defaultIndex);
}

// Moves to a pending position with a delay counted in polls, not in elapsed time. The first poll
// only loads the countdown with 5, the next five bring it to 0, and so the sixth makes the move.
// The countdown is then 0 again, ready for the next request.
void CSubsystemSet::poll(float&) {
    if (pendingIndex < 1) return;
    if (pendingCountdown == 0) {
        pendingCountdown = 5;
        return;
    }
    if (--pendingCountdown > 0) return;
    setIndex(pendingIndex);
    pendingIndex = 0;
    publishIndex();
}

int CSubsystemSet::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAddressedBy(message)) return 0;
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData && dataTag == makeTag("indx")) {
        message.replyInt(this, getIndex());
        return 1;
    }
    if (id == kMessageSetData) {
        switch (dataTag) {
            // The steps ignore the value in the message and answer with the index they arrive at.
            case makeTag("incr"):
                nextIndex();
                message.replyInt(this, getIndex());
                return 1;
            case makeTag("decr"):
                previousIndex();
                message.replyInt(this, getIndex());
                return 1;
            case makeTag("indx"): {
                // The requested index takes effect and is published at once. The switch part of
                // the address may name a second position, which poll takes up later; below 1 it
                // means none. The reply carries the index after clamping, which can differ from
                // the one asked for.
                setIndex(message.intValue());
                publishIndex();
                pendingIndex = message.addressPart(kAddressSwitch);
                message.replyInt(this, getIndex());
                return 1;
            }
            default:
                break;
        }
    }
    return CDependent::receiveMessage(id, group, message);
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

// Compares clamped indices, so with three members a request for 9 while on 3 sends nothing.
void CSwitchSet::setIndex(std::int32_t outside) {
    const std::int32_t next = internalIndex(outside);
    if (next == index) return;
    // The index is stored before the sending starts, so anything that reads it during a request
    // already sees the new position.
    index = next;
    const std::int32_t count = getMemberCount();
    for (std::int32_t i = 1; i <= count; ++i) {
        EventMessage* member = members()[static_cast<std::size_t>(i - 1)];
        if (!member) continue;
        // Synchronised members all follow whether the outside index is above 0. Position 2 of
        // three sends on to all of them, where an unsynchronised set sends off, on, off.
        const bool on = sync ? outside > 0 : i == index;
        member->setIntValue(on ? onValue : offValue);
        member->request(kMessageSetData);
    }
}

CSwitchSet* CSwitchSet::clone() const {
    auto* copy = new CSwitchSet;
    // Assigning through the base copies the members and shared settings. The switch set's own
    // fields follow by hand, so a field added to the class has to be added here too.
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

float CIndicatorSet::memberValue() {
    // The index can come straight from a description without clamping, so its range is tested
    // before it is used as a subscript.
    if (index < 1 || index > getMemberCount()) return 0.0f;
    EventMessage* member = members()[static_cast<std::size_t>(index - 1)];
    if (!member) return 0.0f;
    member->request(kMessageGetData);
    float value = 0.0f;
    if (!member->responder || !member->getFloatValue(value)) return 0.0f;
    return value;
}

void CIndicatorSet::poll(float& elapsed) {
    // The base runs first, so a pending position that falls due in this poll already decides which
    // member is shown.
    CSubsystemSet::poll(elapsed);
    lagIndication(memberValue(), elapsed);
}

int CIndicatorSet::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // The address is tested before the tags handled here, because the base makes its own test only
    // for what is passed on to it.
    if (!isAddressedBy(message)) return 0;
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData && dataTag == makeTag("indn")) {
        message.replyFloat(this, getIndication());
        return 1;
    }
    if (id == kMessageGetData && dataTag == makeTag("scld")) {
        message.replyFloat(this, scaledIndication());
        return 1;
    }
    if (id == kMessageSetData && dataTag == makeTag("scal")) {
        double value = 0.0;
        message.getDoubleValue(value);
        setScale(static_cast<float>(value));
        message.replyFloat(this, getScale());
        return 1;
    }
    return CSubsystemSet::receiveMessage(id, group, message);
}

CIndicatorSet* CIndicatorSet::clone() const {
    auto* copy = new CIndicatorSet;
    static_cast<CSubsystemSet&>(*copy) = *this;
    copy->scale = scale;
    return copy;
}
