/*
 * Models a navigation receiver with an active and a standby frequency, and holds the station
 * received on the active one. Knobs, seeks and the swap change frequencies; whatever reaches the
 * active one ends in a tuning step that drops the old station, looks up a new one, keeps it if the
 * vehicle can receive it and announces it. The frame poll repeats the lookup once the vehicle has
 * moved far enough. Stations are reference counted, so each lookup result is either kept or
 * released.
 */
#include "core/radio/navradio.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/radio/audiopanel.h"
#include "core/radio/headknobs.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"

// The tag "navi" is repeated in the constructors, in clone and in classSignature; the four places
// must agree.
const SClassInfo CNavRadio::classRecord("CNavRadio", makeTag("navi"), nullptr, &CRadio::classRecord, 0);

namespace {

// Chooses the text that names a station by its real type, with the key for kinds other than navaid
// and ILS. The pointer refers to the station's own text, so use it only while the station is held.
const CBasicNavaid* asNavaidIdentity(const CBasicNavaid& station, const char*& identifier) {
    if (const auto* navaid = dynamic_cast<const CNavaid*>(&station))
        identifier = navaid->identifier.text();
    else if (const auto* ils = dynamic_cast<const CILS*>(&station))
        identifier = ils->identifier.text();
    else
        identifier = station.key.text();
    return &station;
}

}  // namespace

// Five bytes: the four letters and the closing zero.
void CNavRadio::classSignature(char (&out)[5]) const { std::memcpy(out, "navi", 5); }

// Compares by content, not by address, since a lookup may give another object for the same
// station. Position is not compared: stations equal in identifier, kind, type, class and frequency
// count as one.
bool isSameStation(const CBasicNavaid& a, const CBasicNavaid& b) {
    const char* idA = nullptr;
    const char* idB = nullptr;
    asNavaidIdentity(a, idA);
    asNavaidIdentity(b, idB);
    return std::strcmp(idA, idB) == 0 && std::strcmp(a.kindTag, b.kindTag) == 0 && a.type == b.type &&
           a.navClass == b.navClass && a.frequency == b.frequency;
}

CNavRadio::CNavRadio() : CNavRadio(nullptr, makeTag("navi")) {}

CNavRadio::CNavRadio(CVehicle* owner, std::uint32_t classTag) : CRadio(owner, classTag) {
    lowRange_.setMHz(108.0);
    highRange_.setMHz(117.95);
    // Assigned directly and not tuned: a radio under construction looks up no station and
    // broadcasts nothing.
    activeFrequency_ = CFreq(108.0);
    standbyFrequency_ = CFreq(108.0);
    seekIncrement_ = 0.05;
    navFlags_ = 0;
    // This kind lets findRadioByKind find the radio and also forms the group of its tune
    // broadcast.
    kindBits_ = radiokind::kNav;
}

int CNavRadio::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("stby")) {
        double mhz = 0.0;
        stream.readDouble(mhz);
        standbyFrequency_ = CFreq(mhz);  // not a number or out of reach: 0.000
        return kHandled;
    }
    return CRadio::handleTag(tagText, stream);
}

void CNavRadio::writeBody(CStream& stream) {
    CRadio::writeBody(stream);
    // The standby frequency is written only for a "levl" caller, under the tag that handleTag
    // reads back.
    if (stream.callerIs("levl")) {
        stream.writeTag("stby", "---- standby frequency ----");
        stream.writeDouble(standbyFrequency_.toMHz());
    }
}

bool CNavRadio::movedPastRecheck() const {
    const CVehicle* owner = ownerVehicle();
    if (!owner) return false;
    const SVector d = subtractPosition(owner->position(), lastCheckPosition_);
    // Compares squares, which saves the root. The reference position moves only in recheckStation,
    // so the distance builds up over many frames.
    return d.x * d.x + d.y * d.y + d.z * d.z > kRecheckDistanceSquared;
}

void CNavRadio::poll(float& elapsed) {
    CDependent::poll(elapsed);
    // Rechecking goes by distance, not time, so a parked vehicle causes no lookups.
    if (movedPastRecheck()) recheckStation();
}

CNavRadio* CNavRadio::clone() const {
    auto* copy = new CNavRadio(ownerVehicle(), makeTag("navi"));
    copy->assign(*this);
    return copy;
}

// Returns 1 for any frequency in range, even if no station answers; setFrequency gives the tuning
// result instead.
int CNavRadio::setFrequencyChecked(const CFreq& frequency, int which) {
    if (frequency < lowRange_ || frequency > highRange_) return 0;
    setFrequency(CNavFreq(frequency), which);
    return 1;
}

int CNavRadio::setActiveFrequency(const CFreq& frequency) {
    CNavFreq tuned(frequency);
    // This radio's own limits must be in place before the clamp. A frequency beyond them is moved
    // to the limit, not refused: 120.0 becomes 117.95.
    tuned.setHighLimit(highRange_);
    tuned.setLowLimit(lowRange_);
    tuned.clampToRange();
    CBasicNavaid* station = nullptr;
    return tuneActive(tuned, station);
}

bool CNavRadio::isReceivable(CBasicNavaid& station) const {
    const CVehicle* owner = ownerVehicle();
    // Reads the active frequency, so that must be stored before a station is tested. Without an
    // owner there is no position to receive at.
    return owner && station.receive(activeFrequency_, owner->position());
}

void CNavRadio::publishTune() { broadcast(makeTag("tune"), kindBits_, this); }

int CNavRadio::tuneActive(const CFreq& frequency, CBasicNavaid*& station) {
    // Stored before the lookup and kept if that fails: a result of 0 means no station, not that
    // the frequency was refused.
    activeFrequency_ = frequency;
    station = nullptr;
    if (!ownerVehicle()) return 0;
    // The old stations go first, so a failed lookup leaves none tuned.
    releaseStations();
    CBasicNavaid* found = findNavStation(activeFrequency_);
    if (!found) return 0;
    if (!isReceivable(*found)) {
        found->release();
        return 0;
    }
    // The reference from the lookup passes to the radio here; the caller's pointer is only
    // borrowed.
    tunedStation_ = found;
    station = found;
    if (std::strcmp(found->kindTag, "nils") == 0) {
        auto* ils = static_cast<CILS*>(found);
        // The same object is now held through two members, so the second takes a reference of its
        // own.
        tunedILS_ = ils->retain();
        ilsLocalizer_ = findILSComponents(*ils);
    }
    // Sent only after the station pointers are set, so a listener that asks back finds the new
    // station. A failed tuning returns earlier and sends nothing.
    publishTune();
    // Whole megahertz, 110 for 110.3; within the receiver's range this is never 0.
    return static_cast<int>(frequency.whole);
}

CFreq CNavRadio::frequencyOfKind(std::uint32_t mask, int which) const {
    if (!isKind(mask)) return CFreq();
    if (which == 0) return activeFrequency_;
    if (which == 1) return standbyFrequency_;
    return CFreq();
}

CFreq CNavRadio::navFrequency(int which) const {
    if (which == 0) return CNavFreq(activeFrequency_);
    if (which == 1) return CNavFreq(standbyFrequency_);
    return CNavFreq(CFreq());
}

void CNavRadio::navFrequencyText(int which, StringSB& out) const {
    const CFreq none;
    headFrequencyText(which == 0 ? activeFrequency_ : which == 1 ? standbyFrequency_ : none, testMode_ != 0, out);
}

// On the active frequency each click tunes at once, with a new station lookup.
void CNavRadio::wholeUp(int which) {
    setFrequency(CNavFreq(wholeKnobStep(knobFrequency(which), true, 108.0, 117.0, 117.95)), which);
}

void CNavRadio::wholeDown(int which) {
    setFrequency(CNavFreq(wholeKnobStep(knobFrequency(which), false, 108.0, 117.0, 117.95)), which);
}

void CNavRadio::fractionKnobUp(int which) {
    setFrequency(CNavFreq(fractionStepUp(knobFrequency(which), fractionKnobStep())), which);
}

void CNavRadio::fractionKnobDown(int which) {
    setFrequency(CNavFreq(fractionStepDown(knobFrequency(which), fractionKnobStep())), which);
}

bool CNavRadio::isListening(const CFreq& frequency, float& volume) const {
    // Cleared first, so that another frequency or a missing audio panel gives silence. The result
    // and the volume are separate: a powered radio on this frequency returns true even when the
    // panel has not selected it.
    volume = 0.0f;
    if (!(frequency == activeFrequency_)) return false;
    const auto* panel =
        dynamic_cast<const CAudioPanelRadio*>(findRadioByKind(ownerVehicle(), radiokind::kAudioPanel, 1));
    volume = panel && panel->isNavSelected(unitNumber()) ? 1.0f : 0.0f;
    return isPowered();
}

void CNavRadio::assign(const CRadio& other) {
    CRadio::assign(other);
    // Another kind of radio hands over only the common part, and the standby frequency stays as it
    // was.
    if (const auto* nav = dynamic_cast<const CNavRadio*>(&other)) standbyFrequency_ = nav->standbyFrequency_;
}

void CNavRadio::swap() {
    // Saved because the next line overwrites it. The old active frequency moves to standby as it
    // is, while the old standby is clamped and tuned.
    const CFreq oldStandby = standbyFrequency_;
    standbyFrequency_ = activeFrequency_;
    setActiveFrequency(CFreq(oldStandby.toMHz()));
}

CFreq CNavRadio::standbySeekUp(double step) {
    const double v = standbyFrequency_.toMHz() + (step == 0.0 ? seekIncrement_ : step);
    CFreq next;
    next.setMHz(v);
    // The wrap treats both limits as one point: 0.05 above 117.95 is 118.00, which becomes 108.05.
    // A step of 0 stands for the default increment.
    if (next > highRange_) next.setMHz(v - highRange_.toMHz() + lowRange_.toMHz());
    setStandby(next);
    return standbyFrequency_;
}

CFreq CNavRadio::standbySeekDown(double step) {
    const double v = standbyFrequency_.toMHz() - (step == 0.0 ? seekIncrement_ : step);
    CFreq next;
    next.setMHz(v);
    // The mirror of the upward wrap: 0.05 below 108.00 is 107.95, which becomes 117.90.
    if (next < lowRange_) next.setMHz(highRange_.toMHz() - (lowRange_.toMHz() - v));
    setStandby(next);
    return standbyFrequency_;
}

int CNavRadio::setFrequency(const CFreq& frequency, int which) {
    // Refuses what setActiveFrequency would clamp, so a bad value here changes nothing.
    if (frequency < lowRange_ || frequency > highRange_) return 0;
    if (which == 0) return setActiveFrequency(frequency);
    if (which == 1) {
        setStandby(frequency);
        return 1;
    }
    return which - 1;
}

void CNavRadio::stepStandbyDigit(int position, bool up) { turnDigitInRange(standbyFrequency_, position, up); }

void CNavRadio::standbyFractionUp() { setStandby(CFreq(seekFractionUp(standbyFrequency_.toMHz()))); }

void CNavRadio::standbyFractionDown() { setStandby(CFreq(seekFractionDown(standbyFrequency_.toMHz()))); }

bool CNavRadio::recheckStation() {
    bool keep = false;
    if (tunedStation_ && isReceivable(*tunedStation_)) {
        CBasicNavaid* nearest = findNavStation(activeFrequency_);
        // A held station stays while it is receivable and the lookup finds nothing else. A
        // different station on the same frequency replaces it.
        keep = !nearest || isSameStation(*nearest, *tunedStation_);
        if (nearest) nearest->release();
    }
    if (!keep) {
        releaseStations();
        // Tunes the unchanged frequency again for the sake of the lookup and the broadcast. This
        // also runs with no station held, which is how one is picked up on flying into its range.
        setFrequency(activeFrequency_, 0);
    }
    // Moved even when nothing was found, so the next try waits for another stretch of flight.
    if (const CVehicle* owner = ownerVehicle()) lastCheckPosition_ = owner->position();
    return tunedStation_ != nullptr;
}

int CNavRadio::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Messages for another unit go to the base class, as do data tags that the switches below do
    // not name.
    if (message.group != unitId() || !message.matchAddressPart(kAddressUnit, unitNumber()))
        return CRadio::receiveMessage(id, group, message);
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("25Kz"):
            case makeTag("50Kz"):
                message.replyInt(this, static_cast<std::int32_t>(navFlags_ & 1));
                return 1;
            case makeTag("navd"):
                // The pointer is null while no station is tuned.
                message.setVoidPointer(this, tunedStation_);
                return 1;
            case makeTag("stby"):
                message.replyDouble(this, standbyFrequency_.toMHz());
                return 1;
            default:
                break;
        }
    } else if (id == kMessageSetData) {
        switch (dataTag) {
            case makeTag("25Kz"):
            case makeTag("50Kz"): {
                std::int32_t on = 0;
                message.getIntConverted(on);
                // Both spacing tags share bit 0, so setting either shows in both. Any nonzero
                // value stores 1, and the reply gives the stored bit.
                navFlags_ = on ? (navFlags_ | 1u) : (navFlags_ & ~1u);
                message.replyInt(this, static_cast<std::int32_t>(navFlags_ & 1));
                return 1;
            }
            case makeTag("stby"): {
                double mhz = 0.0;
                message.getDoubleValue(mhz);
                standbyFrequency_.setMHz(mhz);
                // Replies with the value read back from the stored frequency, not with the number
                // sent.
                message.replyDouble(this, standbyFrequency_.toMHz());
                return 1;
            }
            default:
                break;
        }
    }
    return CRadio::receiveMessage(id, group, message);
}
