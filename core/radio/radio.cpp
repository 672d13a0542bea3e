/*
 * Holds what all receivers share: one active frequency with a range, stepping and wrapping of it,
 * the station records found for it, and the voice and text of radio messages. A lookup in the
 * navigation database yields counted records; the radio keeps one reference for each pointer it
 * stores and gives it back when it retunes, resets or dies. For COM radios, tuning also subscribes
 * to an air traffic control site through a replaceable link and enters the radio in the listener
 * list. The listener's id is kept in the subscription, so the listener must be untuned before the
 * subscription ends.
 */
#include "core/radio/radio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <string>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/navdb/comm.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/navdb/navdata.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/radio/airwaves.h"
#include "core/radio/transmission.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "core/sound/wavheader.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"

// Zero stops new message windows from being opened; a window already open still receives text.
int showATCScrollingText = 1;

// Abstract: no creator.
const SClassInfo CRadio::classRecord("CRadio", makeTag("rdio"), nullptr, &CDependent::classRecord, 0);

namespace {

// Stand in whenever no real link or window set is installed, so the code below can call through
// the current pointer without a null test.
CRadioATCLink silentATCLink;
CRadioATCLink* currentATCLink = &silentATCLink;
CRadioTextWindows silentTextWindows;
CRadioTextWindows* currentTextWindows = &silentTextWindows;

// Numbers the radios in the order they are built. The number goes into each radio's sound name,
// which keeps their sounds apart in the engine.
std::int32_t radioCounter = 0;

// Distance limit of a comm station the radio keeps: 100 nm.
constexpr double kCommStationRange = 607600.0;

// A wave fragment the radio could not use is reported once per name and reason.
void reportSkippedWave(const char* reason, const char* name) {
    // The mutex guards the set, since the function may be entered from more than one thread.
    // Reason and name are joined by a newline into one key, so the same file is reported again
    // only for a different reason.
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> hold(lock);
    if (!reported.insert(std::string(reason) + '\n' + name).second) return;
    std::fprintf(stderr, "%s %s: the message is shown without its sound\n", reason, name);
}

}  // namespace

// Installs a link and returns the one it replaces. Null stands for the silent link in both
// directions, so passing the returned value back later restores the earlier state. The link is not
// owned here and must outlive its use.
CRadioATCLink* setRadioATCLink(CRadioATCLink* link) {
    CRadioATCLink* previous = currentATCLink == &silentATCLink ? nullptr : currentATCLink;
    currentATCLink = link ? link : &silentATCLink;
    return previous;
}
CRadioATCLink& radioATCLink() { return *currentATCLink; }

// Follows the same contract as `setRadioATCLink`, null included.
CRadioTextWindows* setRadioTextWindows(CRadioTextWindows* windows) {
    CRadioTextWindows* previous = currentTextWindows == &silentTextWindows ? nullptr : currentTextWindows;
    currentTextWindows = windows ? windows : &silentTextWindows;
    return previous;
}
CRadioTextWindows& radioTextWindows() { return *currentTextWindows; }


// ---- life ----

CRadio::CRadio(CVehicle* owner, std::uint32_t classTag)
    : CDependent(classTag),
      incomingQueue_(std::make_unique<CRadioTransmissionQueue>()),
      outgoingQueue_(std::make_unique<CRadioTransmissionQueue>()),
      radioNumber_(radioCounter++) {
    owner_ = owner;
    hardware_ = hardware::RADIO;
    // This is the name under which `playTransmission` registers its sound from memory, for example
    // "radio3.wav"; that function opens no file of this name.
    std::snprintf(soundName_, sizeof soundName_, "radio%d.wav", radioNumber_);
}

// The order matters. Untuning needs the subscription, which holds the listener id, and also the
// text window, so both are given up only afterwards. The queues are members and still exist while
// this body runs. The qualified call makes plain that no derived version takes part in
// destruction.
CRadio::~CRadio() {
    CRadio::untuneATC();
    releaseStations();
    releaseATCStation();
    endSubscription();
    if (textWindow_) radioTextWindows().destroy(textWindow_);
    textWindow_ = nullptr;
}

// Null when there is no owner or when the owner is not a vehicle, so callers must test the result.
CVehicle* CRadio::ownerVehicle() const { return dynamic_cast<CVehicle*>(owner_); }

bool CRadio::ownerIsUserCurrent() const {
    CVehicle* user = userVehicle();
    // The user's vehicle is converted to the base type first, so that both sides of the comparison
    // point to the same kind of base object. Without a user vehicle the answer is false.
    return user && static_cast<CSimulatedObject*>(user) == owner_;
}

void CRadio::closeATCWindowIfFirstCom() {
    // Three conditions guard the window: the user's own vehicle, a COM radio, and unit 1. Another
    // aircraft or COM 2 being retuned must not close it.
    if (ownerIsUserCurrent() && isKind(radiokind::kCom) && unitNumber_ == 1) radioATCLink().closeATCWindow();
}

void CRadio::untuneListener() {
    if (!atcSubscription_) return;
    const std::int32_t id = radioATCLink().listenerId(atcSubscription_);
    // A negative id means the subscription has no entry in the listener list. It is set back to -1
    // after the removal, so a second call does nothing.
    if (id < 0) return;
    listenerList.untune(id);
    radioATCLink().setListenerId(atcSubscription_, -1);
}

void CRadio::emptyQueues() {
    incomingQueue_->clear();
    outgoingQueue_->clear();
}

// Ends the subscription at the link and forgets it. The listener entry is not removed here:
// `untuneListener` reads its id from the subscription and has to run earlier.
void CRadio::endSubscription() {
    CATCSubscription* subscription = atcSubscription_;
    if (!subscription) return;
    radioATCLink().endSubscription(subscription);
    atcSubscription_ = nullptr;
}

// Drops the pointer without calling the link, for a subscription that is ended from the other
// side. A subscription this radio no longer holds is ignored, so a late notice cannot clear a
// newer one.
void CRadio::forgetSubscription(CATCSubscription* subscription) {
    if (subscription == atcSubscription_) atcSubscription_ = nullptr;
}

// ---- the stream ----

int CRadio::handleTag(const char* tagText, CStream& stream) {
    double value = 0.0;
    switch (makeTag(tagText)) {
        case makeTag("tune"):
            stream.readDouble(value);
            // Stored directly, without `setActiveFrequency`: the station lookup waits until
            // `prepareMessages`, when the rest of the object has been read.
            activeFrequency_ = CFreq(value);
            return 1;
        case makeTag("lowf"):
            stream.readDouble(value);
            lowRange_ = CFreq(value);
            return 1;
        case makeTag("high"):
            stream.readDouble(value);
            highRange_ = CFreq(value);
            return 1;
        case makeTag("seek"):
            stream.readDouble(seekIncrement_);
            return 1;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

// Splits the data by caller: `levl` gets the tuned frequency, which changes in use, and `sveh`
// gets the range and seek increment. `handleTag` accepts all four tags whatever the caller, so a
// tag added here needs a case there too.
void CRadio::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (stream.callerIs("levl")) {
        stream.writeTag("tune", "---- tuned frequency ----");
        stream.writeDouble(activeFrequency_.toMHz());
    } else if (stream.callerIs("sveh")) {
        stream.writeTag("lowf", "---- low frequency range ----");
        stream.writeDouble(lowRange_.toMHz());
        stream.writeTag("high", "---- high frequency range ----");
        stream.writeDouble(highRange_.toMHz());
        stream.writeTag("seek", "---- seek increment ----");
        stream.writeDouble(seekIncrement_);
    }
}

// Copies five bytes, the four letters and the closing zero.
void CRadio::classSignature(char (&out)[5]) const { std::memcpy(out, "rdio", 5); }

void CRadio::addHelpLines(StringList& lines) const {
    lines.append(new StringSB("CRadio"));
    CDependent::addHelpLines(lines);
}

void CRadio::stopSound() {
    // The handle stays in `voice_` after the stop, which is why `isTransmissionPlaying` asks the
    // engine and does not go by the handle alone.
    if (voice_ && gFlightSoundEngine) gFlightSoundEngine->stopSound(static_cast<std::uint32_t>(voice_));
}

void CRadio::prepareMessages() {
    CDependent::prepareMessages();
    // A radio loaded from a file looks up its station.
    if (activeFrequency_.isInRange()) {
        // The setter takes a reference and writes the active frequency. Handing it a copy keeps
        // its argument from changing while it works.
        const CFreq loaded = activeFrequency_;
        setActiveFrequency(loaded);
    }
}

int CRadio::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Takes only get and set messages addressed to this unit type and number; the rest goes to the
    // base. Data tags not known here are passed on in the same way further down.
    if ((id != kMessageGetData && id != kMessageSetData) || message.group != unitId_ ||
        !message.matchAddressPart(kAddressUnit, unitNumber_))
        return CDependent::receiveMessage(id, group, message);
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("hfrq"):
                message.replyDouble(this, highRange_.toMHz());
                return 1;
            case makeTag("lfrq"):
                message.replyDouble(this, lowRange_.toMHz());
                return 1;
            case makeTag("sinc"):
                message.replyDouble(this, seekIncrement_);
                return 1;
            case makeTag("test"):
                message.replyInt(this, testMode_);
                return 1;
            case makeTag("tune"):
                message.replyDouble(this, activeFrequency_.toMHz());
                return 1;
            default:
                return CDependent::receiveMessage(id, group, message);
        }
    }
    double value = 0.0;
    message.getDoubleValue(value);
    switch (dataTag) {
        case makeTag("hfrq"):
            // Range and increment are only stored. The active frequency is not checked against the
            // new limits here.
            highRange_ = CFreq(value);
            break;
        case makeTag("lfrq"):
            lowRange_ = CFreq(value);
            break;
        case makeTag("sinc"):
            seekIncrement_ = value;
            break;
        case makeTag("test"): {
            std::int32_t on = 0;
            // Any nonzero number becomes 1, so a 5 sent to `test` is answered as 1 by a later get.
            message.getIntConverted(on);
            testMode_ = on != 0 ? 1 : 0;
            break;
        }
        case makeTag("tune"):
            // Goes through the virtual setter, so a derived receiver applies its own rules and
            // station lookup to a frequency that arrives by message.
            setActiveFrequency(CFreq(value));
            break;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
    message.setResponder(this);
    return 1;
}

// ---- stations ----

CBasicNavaid* CRadio::retainStation(CBasicNavaid* station) { return station ? station->retain() : nullptr; }

// Prefers the separate glide slope record. Without one, an ILS whose flags announce a glide slope
// serves as its own source. The pointer is lent, not retained.
CBasicNavaid* CRadio::glideSlopeSource() const {
    if (glideSlope_) return glideSlope_;
    if (tunedILS_ && (tunedILS_->ilsFlags & ilscomponent::kHasGlideSlope)) return tunedStation_;
    return nullptr;
}

CBasicNavaid* CRadio::dmeStation() const {
    // Tests one bit of the station type: type 17 is 0x11 and passes, type 1 gives null.
    return tunedStation_ && (tunedStation_->type & 0x10u) ? tunedStation_ : nullptr;
}

// Fills all four slots, with null where a component is absent. The pointers are lent and stay
// valid only while the radio keeps its stations.
void CRadio::ilsComponents(CILS* (&out)[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = ilsComponents_[i];
}

void CRadio::assign(const CRadio& other) {
    // Without this test, assigning a radio to itself would release its stations and then copy the
    // nulls left behind.
    if (&other == this) return;
    CDependent::operator=(other);
    activeFrequency_ = other.activeFrequency_;
    lowRange_ = other.lowRange_;
    highRange_ = other.highRange_;
    seekIncrement_ = other.seekIncrement_;
    owner_ = other.owner_;
    // Releasing first does no harm when both radios hold the same record, because the other
    // radio's own reference keeps it alive. Each pointer copied below then takes a reference of
    // its own. The ATC station, subscription, queues and text window of this radio are not
    // touched.
    releaseStations();
    tunedStation_ = retainStation(other.tunedStation_);
    tunedILS_ = static_cast<CILS*>(retainStation(other.tunedILS_));
    ilsLocalizer_ = static_cast<CILS*>(retainStation(other.ilsLocalizer_));
    glideSlope_ = static_cast<CILS*>(retainStation(other.glideSlope_));
    for (int i = 0; i < 4; ++i) ilsComponents_[i] = static_cast<CILS*>(retainStation(other.ilsComponents_[i]));
}

void CRadio::releaseStations() {
    // A generic lambda, because the fields have different pointer types. Setting each to null
    // makes a repeated release harmless.
    auto drop = [](auto*& station) {
        if (station) station->release();
        station = nullptr;
    };
    drop(tunedStation_);
    drop(tunedILS_);
    drop(ilsLocalizer_);
    drop(glideSlope_);
    for (CILS*& component : ilsComponents_) drop(component);
}

// Kept apart from `releaseStations`, since the ATC station follows `tuneATC` and not the
// navigation tuning.
void CRadio::releaseATCStation() {
    if (atcStation_) atcStation_->release();
    atcStation_ = nullptr;
}

// Returns a record whose reference the caller must release, or null without database, owner or
// match. Both searches run, and the loser's reference is given back at once.
CBasicNavaid* CRadio::findNavStation(const CFreq& frequency) {
    if (!gDBCache || !owner_) return nullptr;
    const SPosition& at = owner_->position();
    double navaidDistance = -1.0, ilsDistance = -1.0;
    CNavaid* navaid = gDBCache->findNearestNavaidOnFrequency(at, frequency, &navaidDistance, 0);
    CILS* ils = gDBCache->findNearestILSOnFrequency(at, frequency, &ilsDistance);
    if (navaid && ils) {
        // Strictly nearer wins for the ILS, so at equal distance the navaid is taken. An ILS at
        // 30,000 feet beats a navaid at 40,000.
        if (ilsDistance < navaidDistance) {
            navaid->release();
            return ils;
        }
        ils->release();
        return navaid;
    }
    if (navaid) return navaid;
    return ils;
}

CComm* CRadio::findCommStation(const CFreq& frequency) {
    if (!gDBCache || !owner_) return nullptr;
    double distance = -1.0;
    CComm* comm = gDBCache->findNearestCommOnFrequency(owner_->position(), frequency, &distance);
    // The distance starts at -1, so a record for which the search stored no distance is refused as
    // well. The limit itself is already too far: 607,599 feet passes, 607,600 does not.
    if (comm && distance >= 0.0 && distance < kCommStationRange) return comm;
    if (comm) comm->release();
    return nullptr;
}

// Sorts the ILS records of one runway into the radio's slots and returns the localizer, or null if
// there is none. Every record taken from the list is either stored or released. The slots are not
// emptied first, so a caller who changes station must call `releaseStations` before.
CILS* CRadio::findILSComponents(CILS& ils) {
    if (!gDBCache) return nullptr;
    CILSList runway(true);
    gDBCache->collectRunwayILS(ils.airportKey, ils.runwayEnd, runway);
    CILS* localizer = nullptr;
    // If a runway has two records of one kind, the later one replaces the earlier, whose reference
    // is released here.
    auto keep = [](CILS*& slot, CILS* component) {
        if (slot) slot->release();
        slot = component;
    };
    // The list counts from 1, so the last index is the count itself.
    for (std::uint32_t i = 1; i <= runway.count(); ++i) {
        CILS* component = runway.at(i);
        const std::uint32_t code = component->type;
        if (code == ilscomponent::kLocalizer) {
            keep(localizer, component);
            continue;
        }
        if (code == ilscomponent::kGlideSlope) {
            // Marks the caller's ILS record itself, which `glideSlopeSource` later reads through
            // `tunedILS_`.
            ils.ilsFlags |= ilscomponent::kHasGlideSlope;
            keep(glideSlope_, component);
            continue;
        }
        bool kept = false;
        // A marker's slot is its index in `kMarkers`, so readers of `ilsComponents` depend on the
        // order of that table.
        for (int m = 0; m < 4; ++m) {
            if (code != ilscomponent::kMarkers[m]) continue;
            keep(ilsComponents_[m], component);
            kept = true;
            break;
        }
        if (!kept) component->release();
    }
    return localizer;
}

void CRadio::setNavFrequency(const CFreq& frequency, int which) {
    // This base version knows only the active frequency, so any other `which`, or a radio that is
    // no NAV receiver, changes nothing.
    if (!isKind(radiokind::kNav) || which != 0) return;
    setActiveFrequency(frequency);
    // The setter may be overridden and may have stored stations of its own; they are dropped
    // before the search. The search uses the active frequency and not the argument, because the
    // setter may have adjusted it.
    releaseStations();
    tunedStation_ = findNavStation(activeFrequency_);
    // A station that fails the reception test remains in `tunedStation_`; only the ILS part below
    // is skipped.
    if (!tunedStation_ || !owner_ || !tunedStation_->receive(activeFrequency_, owner_->position())) return;
    // Null for a plain navaid, which has no components. For an ILS the same record is held twice,
    // as station and as ILS, so it needs the second reference taken below: `releaseStations`
    // releases both fields.
    auto* ils = dynamic_cast<CILS*>(tunedStation_);
    if (!ils) return;
    // The record came from the manager's loaded list, so it is registered there already.
    tunedILS_ = ils->retain();
    ilsLocalizer_ = findILSComponents(*tunedILS_);
}

// ---- frequencies ----

CFreq CRadio::frequencyOfKind(std::uint32_t mask) const { return isKind(mask) ? activeFrequency_ : CFreq(); }

void CRadio::activeText(StringSB& out) const {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", activeFrequency_.toMHz());
    out = text;
}

// The right frequency alone is not enough; a station must have been found on it too.
bool CRadio::isTunedTo(const CFreq& frequency) const { return frequency == activeFrequency_ && hasStation(); }

// Both ends belong to the range.
bool CRadio::isWithinRange(const CFreq& frequency) const { return frequency >= lowRange_ && frequency <= highRange_; }

// A step of 0 means the radio's own increment. Passing one end lands exactly on the other, and the
// excess is dropped: with a range of 108.00 to 117.95, 117.90 plus 0.10 gives 108.00.
CFreq CRadio::seekedFrom(const CFreq& from, double step, bool up) const {
    const double by = step == 0.0 ? seekIncrement_ : step;
    CFreq next;
    next.setMHz(from.toMHz() + (up ? by : -by));
    if (up && next > highRange_) return lowRange_;
    if (!up && next < lowRange_) return highRange_;
    return next;
}

CFreq CRadio::seekUp(double step) {
    setActiveFrequency(seekedFrom(activeFrequency_, step, true));
    // Returns what was really set, which can differ from the sought value when an override rounds
    // or refuses it.
    return activeFrequency_;
}

CFreq CRadio::seekDown(double step) {
    setActiveFrequency(seekedFrom(activeFrequency_, step, false));
    return activeFrequency_;
}

// Lends the range to the frequency object, whose own digit arithmetic then respects it. The carry
// left by an earlier turn is cleared first, so it cannot affect this one.
void CRadio::turnDigitInRange(CFreq& frequency, int position, bool up) const {
    frequency.setHighLimit(highRange_);
    frequency.setLowLimit(lowRange_);
    frequency.carry = 0;
    if (up)
        frequency.incrementDigit(position);
    else
        frequency.decrementDigit(position);
}

void CRadio::stepDigit(int position, bool up) {
    // The turn is made on a copy, so the active frequency changes only through the setter and its
    // station lookup.
    CFreq turned = activeFrequency_;
    turnDigitInRange(turned, position, up);
    setActiveFrequency(turned);
}

void CRadio::fractionUp() { setActiveFrequency(CFreq(seekFractionUp(activeFrequency_.toMHz()))); }

void CRadio::fractionDown() { setActiveFrequency(CFreq(seekFractionDown(activeFrequency_.toMHz()))); }

namespace {

// Kilohertz of a value in MHz, rounded to the nearest.
long long roundedKHz(double mhz) { return std::llround(mhz * 1000.0); }

// Joins the whole MHz of the first argument with a new fraction in kHz: 112,300 and 50 give
// 112.05.
double withFraction(long long kHz, long long fraction) {
    return static_cast<double>(kHz / 1000) + static_cast<double>(fraction) / 1000.0;
}

}  // namespace

// Only the fraction turns; the whole MHz stays. 108.95 plus 0.05 is 109,000 kHz, whose remainder 0
// gives 108.00. Whole kilohertz avoid the drift of repeated decimal additions, and the second
// remainder turns a negative first one positive.
double CRadio::fractionStepUp(double value, double step) const {
    const long long k = roundedKHz(value), s = roundedKHz(step);
    return withFraction(k, (((k + s) % 1000) + 1000) % 1000);
}

// The mirror of the step up: 108.00 minus 0.05 is 107,950 kHz, remainder 950, and the whole part
// of the old value makes it 108.95.
double CRadio::fractionStepDown(double value, double step) const {
    const long long k = roundedKHz(value), s = roundedKHz(step);
    return withFraction(k, (((k - s) % 1000) + 1000) % 1000);
}

namespace {

// The digit of a weight, the value without it, and the valid digits within a range.
struct SRangeDigit {
    int digit = 0;
    double base = 0.0;
    // Stays -1 when no digit from 0 to 9 brings the value into the range; the callers test this
    // field.
    int lowest = -1;
    int highest = -1;
};

// Splits off the digit at a weight and tries all ten digits in its place. For 117.5 at weight 1
// within 108.00 to 117.95, the digit is 7 and the base 110.5; digits 0 to 7 fit, since 118.5 is
// too high.
SRangeDigit rangeDigitOf(double value, int weight, double low, double high) {
    SRangeDigit d;
    const double w = weight;
    d.digit = static_cast<int>(std::trunc(std::fmod(value, 10.0 * w))) / weight;
    d.base = value - d.digit * w;
    for (int digit = 0; digit <= 9; ++digit) {
        const double candidate = d.base + digit * w;
        if (candidate < low || candidate > high) continue;
        if (d.lowest < 0) d.lowest = digit;
        d.highest = digit;
    }
    return d;
}

}  // namespace

double CRadio::digitUpInRange(double value, int weight, double low, double high) const {
    // A weight of zero would divide by zero in the split.
    if (weight <= 0) return value;
    const SRangeDigit d = rangeDigitOf(value, weight, low, high);
    if (d.lowest < 0) return value;
    // Past the highest fitting digit the knob continues at the lowest, and higher digits do not
    // move: 117.5 at weight 1 goes to 110.5.
    const int next = d.digit + 1 > d.highest ? d.lowest : d.digit + 1;
    return d.base + next * static_cast<double>(weight);
}

double CRadio::digitDownInRange(double value, int weight, double low, double high) const {
    if (weight <= 0) return value;
    const SRangeDigit d = rangeDigitOf(value, weight, low, high);
    if (d.lowest < 0) return value;
    // Below the lowest fitting digit it continues at the highest, so 110.5 goes back to 117.5.
    const int next = d.digit - 1 < d.lowest ? d.highest : d.digit - 1;
    return d.base + next * static_cast<double>(weight);
}

void CRadio::openRange() {
    lowRange_.setMHz(0.0);
    highRange_.setMHz(999999.0);
}

// An empty frequency answers for a radio that is no NAV receiver and for any `which` but 0, as
// this class has no standby.
CFreq CRadio::navFrequency(int which) const {
    return isKind(radiokind::kNav) && which == 0 ? activeFrequency_ : CFreq();
}

void CRadio::navFrequencyText(int which, StringSB& out) const {
    if (!isKind(radiokind::kNav) || which != 0) {
        out = "0.0";
        return;
    }
    activeText(out);
}

CFreq CRadio::comFrequency(int which) const {
    return isKind(radiokind::kCom) && which == 0 ? activeFrequency_ : CFreq();
}

void CRadio::comFrequencyText(int which, StringSB& out) const {
    if (!isKind(radiokind::kCom) || which != 0) {
        out = "000.0";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%03.2f", activeFrequency_.toMHz());
    out = text;
}

void CRadio::setComFrequencyAt(const CFreq& frequency, CComm* atcStation, int which) {
    if (!isKind(radiokind::kCom) || which != 0) return;
    const CFreq before = activeFrequency_;
    setActiveFrequency(frequency);
    // Setting the frequency already in use keeps the running conversation, unless there is no
    // subscription yet. The comparison uses the stored value, so a frequency the setter refused
    // does not retune either.
    if (activeFrequency_ != before || !atcSubscription_) tuneATC(activeFrequency_, atcStation);
}

// Passing no station makes `tuneATC` search for one itself.
void CRadio::setComFrequency(const CFreq& frequency, int which) { setComFrequencyAt(frequency, nullptr, which); }

// ---- air traffic control ----

void CRadio::tuneATC(const CFreq& frequency, CComm* station) {
    // Silences the radio and removes its listener, yet leaves the subscription in place: its
    // conversation state is still needed below.
    untuneATC();
    releaseATCStation();
    if (station) {
        // Takes a reference of its own; the caller keeps and releases its own one.
        atcStation_ = station->retain();
    } else if (gDBCache && owner_) {
        // The centre whose area holds the owner: the nearest centre on the frequency.
        double distance = -1.0;
        CComm* center = gDBCache->findCenterByFrequency(owner_->position(), frequency, &distance);
        if (center && center->hasFrequency(frequency)) {
            // Builds a private record carrying the centre's name, placed where the owner is at the
            // moment of tuning and offering just this frequency. The database record is left as it
            // was and is released below.
            auto* comm = new (std::nothrow) CComm;
            if (!comm) GTFO("%s", "No memory for new ATC comm");
            comm->name = center->name;
            copyPosition(comm->position, owner_->position());
            comm->flags = CComm::kCenter;
            comm->frequencies[0] = frequency;
            atcStation_ = comm;
        } else {
            // May be null. Unlike `findCommStation`, this path sets no distance limit of its own.
            atcStation_ = gDBCache->findNearestCommOnFrequency(owner_->position(), frequency, &distance);
        }
        if (center) center->release();
    }
    float volume = 0.0f;
    // A radio that is not listening keeps the station found above but gets no new subscription and
    // no listener entry.
    if (!isListening(comFrequency(0), volume)) return;
    CRadioATCLink& link = radioATCLink();
    CATCSite* site = nullptr;
    // The site stays null without a station or when the link does not serve that kind of facility.
    if (atcStation_ && link.servesFacility(atcStation_->flags)) site = link.findOrAddSiteByFreq(frequency, atcStation_);
    bool carried = false;
    std::int32_t state = 0;
    if (atcSubscription_ && link.siteOf(atcSubscription_) != site) {
        // The state has to be read before the old subscription ends. It is handed to the new one
        // below, so a conversation continues when the radio moves to another site.
        state = link.conversationState(atcSubscription_);
        carried = true;
        endSubscription();
    }
    // By now a subscription to another site has been ended, so tuning to an unserved frequency
    // leaves that conversation behind.
    if (!site) return;
    atcSubscription_ = link.subscribe(site, *this, atcStation_, frequency);
    if (!atcSubscription_) return;
    if (carried) link.setConversationState(atcSubscription_, state);
    CVehicle* vehicle = ownerVehicle();
    // The listener's name for the log: the aircraft's id.
    const StringSB name = vehicle ? vehicle->getAircraftId() : StringSB();
    const SPosition at = owner_ ? owner_->position() : SPosition();
    // The list receives a bare pointer to the incoming queue, which the radio still owns. The
    // entry must therefore be removed before the radio is destroyed.
    const std::int32_t id =
        listenerList.tune(name.text(), this, frequency, ownerIsUserCurrent() ? 1 : 0, at, incomingQueue_.get());
    // `untuneListener` finds the entry again through this id.
    link.setListenerId(atcSubscription_, id);
}

// Stops sound, listening and waiting messages but keeps station and subscription. The listener
// goes before the queues are emptied, so the list no longer refers to the queue when it is
// cleared.
void CRadio::untuneATC() {
    stopTransmission();
    untuneListener();
    emptyQueues();
    closeATCWindowIfFirstCom();
}

void CRadio::reset() {
    CSender::reset();
    untuneATC();
    releaseStations();
    releaseATCStation();
    // Comes after `untuneATC`, which still needs the listener id inside the subscription.
    endSubscription();
    // Written straight into the fields, so clearing the frequency starts no station lookup.
    activeFrequency_.whole = 0;
    activeFrequency_.fraction = 0;
}

// ---- messages ----

bool CRadio::isTransmissionPlaying() const {
    // A handle of 0 means nothing was started; otherwise the engine decides, because a sound that
    // ended by itself leaves the handle behind.
    return voice_ != 0 && gFlightSoundEngine && gFlightSoundEngine->isSoundPlaying(static_cast<std::uint32_t>(voice_));
}

void CRadio::stopTransmission() {
    stopSound();
    if (textWindow_) radioTextWindows().scroll(textWindow_);
}

void CRadio::showTransmissionText(CRadioTransmission& message) {
    CRadioTextWindows& windows = radioTextWindows();
    // A window belongs to one frequency, so a message on another one closes it and opens a new
    // one, if the display setting allows.
    if (textWindow_ && windows.frequencyOf(textWindow_) != message.frequency) {
        windows.destroy(textWindow_);
        textWindow_ = nullptr;
    }
    if (!textWindow_ && showATCScrollingText != 0) textWindow_ = windows.open(message.frequency, *this);
    if (!textWindow_) return;
    // The text is shortened in a copy; the message itself keeps its full text for the next call.
    CRadioTransmission shown(message);
    // Shows the part of the text not yet spoken. With the timer at 3 of 12 seconds and 40
    // characters, the text starts at character 10. The test for zero avoids a division by it, and
    // from the full duration on the text is empty, so the start cannot pass the end.
    if (message.timer > 0.0f && message.duration != 0.0f) {
        const double part = static_cast<double>(message.timer) / message.duration;
        const std::uint32_t length = message.text.length();
        if (part >= 1.0) {
            shown.text = "";
        } else {
            const auto start = static_cast<std::uint32_t>(part * length);
            shown.text = message.text.text() + start;
        }
    }
    windows.show(textWindow_, shown);
}

namespace {

// One fragment's format and data, read whole; false with a reason when it cannot be used.
struct SWaveFragment {
    int bits = 0;
    // Zero means that no fragment has been read yet, so the first one sets the format.
    std::int32_t rate = 0;
    std::uint32_t samples = 0;
};

// Appends one file's samples to the buffer and returns null, or returns the reason and leaves
// buffer and format as they were.
const char* appendWaveFragment(const char* name, std::vector<unsigned char>& buffer, SWaveFragment& format) {
    if (!isProgramDataName(name)) return "Can't open radio transmission wav file";
    std::FILE* file = openFileInFolder(CRadio::kSoundFolder, name, "rb");
    if (!file) return "Can't open radio transmission wav file";
    // Offsets in the header count from where the stream stands after opening, which need not be
    // the start of the file. A failed `ftell` gives -1 and is taken as 0.
    const long base = std::max(0L, std::ftell(file));
    JEXA::SWavHeader header;
    // The reader closes the file when it refuses it.
    if (JEXA::readWavHeader(file, base, header) != JEXA::kWavUsable) return "Invalid radio transmission wav file";
    const char* problem = nullptr;
    // The fragments are joined into one sound with one format, so bit depth and rate must match
    // those of the first.
    if (format.rate != 0 && (format.bits != header.bits || format.rate != header.rate)) {
        problem = "All radio transmission wavs don't have same format!";
    } else if (std::fseek(file, base + static_cast<long>(header.dataOffset), SEEK_SET) != 0) {
        problem = "Can't read wav data from sound file";
    } else {
        const std::size_t at = buffer.size();
        // Makes room for the samples and reads into it directly. After a short read the buffer is
        // cut back to its former size.
        buffer.resize(at + header.dataBytes);
        if (std::fread(buffer.data() + at, 1, header.dataBytes, file) != header.dataBytes) {
            buffer.resize(at);
            problem = "Can't read wav data from sound file";
        } else {
            format.bits = header.bits;
            format.rate = header.rate;
            format.samples += header.samples;
        }
    }
    std::fclose(file);
    return problem;
}

}  // namespace

// Joins all fragments the message names into one sound and starts it at the message's timer. If
// anything fails on the way, no new sound starts.
void CRadio::playTransmission(CRadioTransmission& message) {
    if (!gFlightSoundEngine || !gFlightSoundEngine->isATCSoundEnabled()) return;
    soundBuffer_.clear();
    SWaveFragment format;
    char name[256];
    // `nextWaveName` moves through the list and returns null at its end. An empty name in the
    // array marks one too long to fit.
    for (const char* p = message.waves.text(); (p = nextWaveName(p, name));) {
        const char* problem =
            name[0] ? appendWaveFragment(name, soundBuffer_, format) : "Can't open radio transmission wav file";
        // One unusable fragment drops the whole sound, so a message is not spoken with words
        // missing.
        if (problem) {
            // The message still shows its text; it is played without sound.
            reportSkippedWave(problem, name[0] ? name : "(name too long)");
            soundBuffer_.clear();
            return;
        }
    }
    if (format.rate <= 0 || format.samples == 0) return;
    // 66,150 samples at 22,050 per second last 3 seconds. With the timer at 2, playing begins at
    // sample 44,100.
    const double seconds = static_cast<double>(format.samples) / format.rate;
    // A message whose timer has reached the end of the sound is not started, so the start offset
    // stays inside the samples.
    if (!(seconds > message.timer)) return;
    // The new sound uses the same name as the last one, so the old voice is stopped before the
    // name is registered again.
    stopSound();
    if (!gFlightSoundEngine->createMemorySound(soundName_, soundBuffer_.data(),
                                               static_cast<std::int32_t>(format.samples), format.bits, format.rate))
        return;
    voice_ = static_cast<std::int32_t>(gFlightSoundEngine->playSound(soundName_));
    // A handle of 0 means the engine did not start the sound, so there is nothing to set flags or
    // an offset on.
    if (!voice_) return;
    const auto handle = static_cast<std::uint32_t>(voice_);
    gFlightSoundEngine->addSoundFlags(handle, 7);
    // The message plays on from where its timer has got to.
    gFlightSoundEngine->setSampleOffset(handle, static_cast<std::uint32_t>(message.timer * format.rate));
}
