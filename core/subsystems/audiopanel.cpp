/*
 * Implements two audio selector panels that share one switch store and differ mainly in how
 * messages address them. The table below gives each switch its tag, save comment and index, and
 * reading, saving and messages all go through that index. A tag or message the switches don't
 * recognise goes on to CDependent. Requests that set a switch end in publishIntTagged, while
 * loading and cloning write the values directly and announce nothing.
 */
#include "core/subsystems/audiopanel.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/subsystems/versionone.h"
#include "support/tag.h"

const SClassInfo CAudioPanel::classRecord("CAudioPanel", makeTag("AUDP"), &newObjectAs<CSubsystem, CAudioPanel>,
                                          &CDependent::classRecord, 0);
const SClassInfo CAudioPanelV1::classRecord("CAudioPanelV1", makeTag("audp"),
                                            &newObjectAs<CSubsystem, CAudioPanelV1>, &CDependent::classRecord, 0);

namespace {

struct SAudioSwitch {
    const char* tag;
    const char* comment;
};
// A row's position is the switch's index in values, so the order matters: kMicSelect is 1 because
// "mics" is the second row. Adding or moving a row means changing kCount and kMicSelect to match.
constexpr SAudioSwitch kAudioSwitches[CAudioSwitches::kCount] = {
    {"mrks", "-- Marker Sensitivity HI --"},   {"mics", "-- MIC Select --"},
    {"sTel", "-- Telephone on speaker --"},    {"sCm1", "-- COM1 on speaker --"},
    {"sCm2", "-- COM2 on speaker --"},         {"sNv1", "-- NAV1 on speaker --"},
    {"sNv2", "-- NAV2 on speaker --"},         {"sDME", "-- DME on speaker --"},
    {"sADF", "-- ADF on speaker --"},          {"sMkr", "-- Marker on speaker --"},
    {"sAto", "-- auto speaker audio --"},      {"pTel", "-- Telephone on headphones --"},
    {"pCm1", "-- COM1 on headphones --"},      {"pCm2", "-- COM2 on headphones --"},
    {"pNv1", "-- NAV1 on headphones --"},      {"pNv2", "-- NAV2 on headphones --"},
    {"pDME", "-- DME on headphones --"},       {"pADF", "-- ADF on headphones --"},
    {"pMkr", "-- Marker on headphones --"},    {"pAto", "-- auto headphone audio --"}};

// Takes a set request's value through the change setter, which announces a real change.
void setSwitch(CSubsystem& panel, std::uint32_t tag, std::int32_t& field, EventMessage& message) {
    // Starts at 0 so that the value is defined even if the conversion leaves it alone.
    std::int32_t value = 0;
    message.getIntConverted(value);
    panel.publishIntTagged(tag, field, value, hardware::SWITCH, panel.unitNumber());
}

}  // namespace

int CAudioSwitches::indexOf(std::uint32_t tag) {
    for (int i = 0; i < kCount; ++i)
        if (makeTag(kAudioSwitches[i].tag) == tag) return i;
    return -1;
}

// There is no range check, so the index must be 0 to kCount - 1; the -1 from indexOf must not be
// passed in.
std::uint32_t CAudioSwitches::tagOf(int index) { return makeTag(kAudioSwitches[index].tag); }

bool CAudioSwitches::read(std::uint32_t tag, CStream& stream) {
    const int i = indexOf(tag);
    // Nothing has been taken from the stream yet, so the caller can still offer the tag to its
    // base class.
    if (i < 0) return false;
    // A flag is on by its mere presence and has no value line; reading one here would swallow the
    // next tag.
    if (i == kMicSelect)
        stream.readInt(values[i]);
    else
        values[i] = 1;
    return true;
}

void CAudioSwitches::write(CStream& stream) const {
    // Switch states belong to a situation, so a save under another caller tag, such as "sveh",
    // gets none of them.
    if (!stream.callerIs("levl")) return;
    for (int i = 0; i < kCount; ++i) {
        // A switch left out reads back as 0 in a new panel, since values start at zero.
        if (values[i] == 0) continue;
        stream.writeTag(kAudioSwitches[i].tag, kAudioSwitches[i].comment);
        if (i == kMicSelect) stream.writeInt(values[i]);
    }
}

// ---- the audio panel ----

CAudioPanel::CAudioPanel() : CDependent(makeTag("AUDP")) {}

int CAudioPanel::handleTag(const char* tagText, CStream& stream) {
    return switches.read(makeTag(tagText), stream) ? kHandled : CDependent::handleTag(tagText, stream);
}

void CAudioPanel::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // The switches must come after the dependent's part.
    switches.write(stream);
}

CAudioPanel* CAudioPanel::clone() const {
    auto* copy = new CAudioPanel;
    // Copying is deleted for the panel itself, so the base part is assigned through a CDependent
    // reference and the switches separately. A field added to the panel needs its own line here.
    // The caller owns the result.
    static_cast<CDependent&>(*copy) = *this;
    copy->switches = switches;
    return copy;
}

int CAudioPanel::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    const int i = CAudioSwitches::indexOf(dataTag);
    // The i < 0 test guards the array accesses below. A message that fails any of these tests may
    // still concern the dependent itself, so the base class gets it.
    if ((id != kMessageGetData && id != kMessageSetData) || i < 0 || !isAddressedBy(message))
        return CDependent::receiveMessage(id, group, message);
    if (id == kMessageGetData)
        message.replyInt(this, switches.values[i]);
    else
        setSwitch(*this, dataTag, switches.values[i], message);
    return 1;
}

// ---- the version-one audio panel ----

CAudioPanelV1::CAudioPanelV1() : CDependent(makeTag("audp")) {}

int CAudioPanelV1::handleTag(const char* tagText, CStream& stream) {
    return switches.read(makeTag(tagText), stream) ? kHandled : CDependent::handleTag(tagText, stream);
}

void CAudioPanelV1::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    switches.write(stream);
}

void CAudioPanelV1::readFinished() {
    CDependent::readFinished();
    // Runs after the base has finished its own reading, so it works on a completed dependent.
    versionOneAfterRead(*this);
}

CAudioPanelV1* CAudioPanelV1::clone() const {
    auto* copy = new CAudioPanelV1;
    static_cast<CDependent&>(*copy) = *this;
    copy->switches = switches;
    return copy;
}

int CAudioPanelV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Here the group names the switch, so it can't also name the panel; only the unit tells two
    // such panels apart.
    const int i = CAudioSwitches::indexOf(group);
    if ((id != kMessageGetData && id != kMessageSetData) || i < 0)
        return CDependent::receiveMessage(id, group, message);
    // A known switch for another unit is refused outright with 0, without trying the base class.
    if (!versionOneUnitMatches(*this, message)) return 0;
    if (id == kMessageGetData)
        message.answerInt(this, switches.values[i]);
    else
        setSwitch(*this, group, switches.values[i], message);
    return 1;
}
