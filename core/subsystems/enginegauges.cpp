/*
 * Implements the engine gauges and hour meters: rpm, N1, N2, torque, oil pressure, temperatures,
 * manifold pressure and running time. At each poll a gauge moves its indication with a lag towards
 * the engine's reading, or towards its off value when inactive, while the hour meters add up run
 * time instead. Messages go through two shared address tests: one addressed to another gauge is
 * refused, one for this gauge is answered, and the rest go on to the base. Most answers carry the
 * lagged indication, so they depend on poll() having run.
 */
#include "core/subsystems/enginegauges.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"

// Tag 0 and no creator: this record serves as a parent for the tachometers and cannot make an
// object.
const SClassInfo CTachometerBase::classRecord("CTachometerBase", 0, nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo CTachometer::classRecord("CTachometer", makeTag("TACH"), &newObjectAs<CSubsystem, CTachometer>,
                                          &CTachometerBase::classRecord, 0);
const SClassInfo CN1Tachometer::classRecord("CN1Tachometer", makeTag("_N1_"), &newObjectAs<CSubsystem, CN1Tachometer>,
                                            &CEngineSubsystem::classRecord, 0);
const SClassInfo CN2Tachometer::classRecord("CN2Tachometer", makeTag("_N2_"), &newObjectAs<CSubsystem, CN2Tachometer>,
                                            &CEngineSubsystem::classRecord, 0);
const SClassInfo CTorqueMeter::classRecord("CTorqueMeter", makeTag("torq"), &newObjectAs<CSubsystem, CTorqueMeter>,
                                           &CEngineSubsystem::classRecord, 0);
const SClassInfo COilPressureGage::classRecord("COilPressureGage", makeTag("oilP"),
                                               &newObjectAs<CSubsystem, COilPressureGage>,
                                               &CEngineSubsystem::classRecord, 0);
// Has a tag but no creator, so only the gauges derived from it can be made.
const SClassInfo CEngineGage::classRecord("CEngineGage", makeTag("egag"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo COilTemperatureGage::classRecord("COilTemperatureGage", makeTag("oilT"),
                                                  &newObjectAs<CSubsystem, COilTemperatureGage>,
                                                  &CEngineGage::classRecord, 0);
const SClassInfo CExhaustGasTemperatureGage::classRecord("CExhaustGasTemperatureGage", makeTag("eEGT"),
                                                         &newObjectAs<CSubsystem, CExhaustGasTemperatureGage>,
                                                         &CEngineGage::classRecord, 0);
const SClassInfo CCylinderHeadTemperatureGage::classRecord("CCylinderHeadTemperatureGage", makeTag("eCHT"),
                                                           &newObjectAs<CSubsystem, CCylinderHeadTemperatureGage>,
                                                           &CEngineGage::classRecord, 0);
const SClassInfo CInterturbineTemperatureGage::classRecord("CInterturbineTemperatureGage", makeTag("eITT"),
                                                           &newObjectAs<CSubsystem, CInterturbineTemperatureGage>,
                                                           &CEngineGage::classRecord, 0);
const SClassInfo CManifoldPressureGage::classRecord("CManifoldPressureGage", makeTag("eMAP"),
                                                    &newObjectAs<CSubsystem, CManifoldPressureGage>,
                                                    &CEngineGage::classRecord, 0);
// Both hour meters name the engine subsystem as their parent record, although in C++ they derive
// from CHourMeter.
const SClassInfo CHobbsMeter::classRecord("CHobbsMeter", makeTag("hobs"), &newObjectAs<CSubsystem, CHobbsMeter>,
                                          &CEngineSubsystem::classRecord, 0);
const SClassInfo CTachTimer::classRecord("CTachTimer", makeTag("takt"), &newObjectAs<CSubsystem, CTachTimer>,
                                         &CEngineSubsystem::classRecord, 0);

namespace {

// Which address words of a get or set a gauge compares besides its unit id.
struct SGaugeAddress {
    bool hardware;
    bool unit;
    bool engine;
};
// The rpm, N1, N2 and torque gauges compare all three words, so two gauges with the same id on one
// engine can be told apart by unit number.
constexpr SGaugeAddress kRpmGaugeAddress{true, true, true};
// The unit number is left out: a message naming unit 2 is still answered by unit 1 if the id,
// hardware and engine agree.
constexpr SGaugeAddress kEngineGageAddress{true, false, true};
// Neither unit nor engine counts: an hour meter on engine 1 also answers a message whose engine
// word is 2.
constexpr SGaugeAddress kHourMeterAddress{true, false, false};

// A get or set to this gauge's unit id whose compared words match (0 matches anything).
bool isGaugeRequest(const CEngineSubsystem& gauge, std::uint32_t id, EventMessage& message, SGaugeAddress words) {
    if (id != kMessageGetData && id != kMessageSetData) return false;
    // The unit id is compared with the message's own group word, not with the group argument of
    // receiveMessage().
    if (message.group != gauge.unitId()) return false;
    if (words.hardware && !message.matchAddressPart(kAddressHardware, gauge.getHardware())) return false;
    if (words.unit && !message.matchAddressPart(kAddressUnit, gauge.unitNumber())) return false;
    if (words.engine && !message.matchAddressPart(kAddressEngine, gauge.getEngineNumber())) return false;
    return true;
}

// A get or set to this gauge's unit id that another gauge's words address: not for this one.
bool isForAnotherGauge(const CEngineSubsystem& gauge, std::uint32_t id, EventMessage& message, SGaugeAddress words) {
    // True only for a get or set that carries this unit id but fails the address test. Callers
    // then return 0 at once; falling through would let the base see a message meant for another
    // gauge. Any other id or group gives false and stays open to the base.
    return (id == kMessageGetData || id == kMessageSetData) && message.group == gauge.unitId() &&
           !isGaugeRequest(gauge, id, message, words);
}

std::uint32_t gaugeDataTag(const EventMessage& message) {
    // Address words are signed, tags unsigned; the cast lets the word be compared with makeTag().
    return static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
}

}  // namespace

// Set after the base constructor has run, so that the hardware word of a message is matched
// against GAUGE.
CTachometerBase::CTachometerBase(std::uint32_t classTag) : CEngineSubsystem(classTag) { hardware_ = hardware::GAUGE; }

// ---- tachometer ----

CTachometer::CTachometer() : CTachometerBase(makeTag("TACH")) {}

CTachometer* CTachometer::clone() const { return cloneOf(*this); }

void CTachometer::poll(float& elapsed) {
    // An inactive gauge is lagged too, so its needle sinks to the off value and does not jump
    // there.
    lagIndication(isActive() ? static_cast<float>(getRpm()) : getOffValue(), elapsed);
}

int CTachometer::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (isForAnotherGauge(*this, id, message, kRpmGaugeAddress)) return 0;
    if (id == kMessageGetData && isGaugeRequest(*this, id, message, kRpmGaugeAddress)) {
        switch (gaugeDataTag(message)) {
            case makeTag("rpmn"):
                // The engine's rpm at this moment, not the lagged needle.
                message.replyFloat(this, static_cast<float>(getRpm()));
                return 1;
            case makeTag("rpm1"):
                // The break leaves the switch, so a gauge on engine 2 asked for rpm1 passes the
                // request to the base and does not refuse it.
                if (engineNumber_ != 1) break;
                message.replyFloat(this, static_cast<float>(getRpm()));
                return 1;
            case makeTag("rpm2"):
                if (engineNumber_ != 2) break;
                message.replyFloat(this, static_cast<float>(getRpm()));
                return 1;
            default:
                break;
        }
    }
    return CTachometerBase::receiveMessage(id, group, message);
}

// ---- N1, N2 and torque ----

CN1Tachometer::CN1Tachometer() : CEngineSubsystem(makeTag("_N1_")) { hardware_ = hardware::GAUGE; }

// Written out by hand, so a new field must be added here to be carried over by an assignment.
CN1Tachometer& CN1Tachometer::operator=(const CN1Tachometer& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    referenceSetting_ = other.referenceSetting_;
    referenceMin_ = other.referenceMin_;
    referenceMax_ = other.referenceMax_;
    return *this;
}

CN1Tachometer* CN1Tachometer::clone() const { return cloneOf(*this); }

int CN1Tachometer::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("refr"):
            // The three figures are stored as read and may come in any order; the limits are
            // applied to the setting when a message changes it.
            stream.readFloat(referenceSetting_);
            return kHandled;
        case makeTag("rmin"):
            stream.readFloat(referenceMin_);
            return kHandled;
        case makeTag("rmax"):
            stream.readFloat(referenceMax_);
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CN1Tachometer::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    // The reference figures go only into text written for `levl`, and are written even when they
    // are 0.
    if (!stream.callerIs("levl")) return;
    stream.writeTag("refr", "-- reference setting --");
    stream.writeFloat(referenceSetting_);
    stream.writeTag("rmin", "-- reference min --");
    stream.writeFloat(referenceMin_);
    stream.writeTag("rmax", "-- reference max --");
    stream.writeFloat(referenceMax_);
}

void CN1Tachometer::poll(float& elapsed) {
    lagIndication(isActive() ? static_cast<float>(getN1()) : getOffValue(), elapsed);
}

int CN1Tachometer::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (isForAnotherGauge(*this, id, message, kRpmGaugeAddress)) return 0;
    // Past this line the message is a get or a set for this gauge; unlike its neighbours, this
    // gauge accepts sets as well.
    if (!isGaugeRequest(*this, id, message, kRpmGaugeAddress))
        return CEngineSubsystem::receiveMessage(id, group, message);
    const std::uint32_t dataTag = gaugeDataTag(message);
    // Picks the field once for both get and set. Null means that the data tag names none of the
    // three.
    float* reference = dataTag == makeTag("refr")   ? &referenceSetting_
                       : dataTag == makeTag("rmin") ? &referenceMin_
                       : dataTag == makeTag("rmax") ? &referenceMax_
                                                    : nullptr;
    if (id == kMessageSetData) {
        // Only the reference figures can be set here; any other set, including one for the needle,
        // goes to the base.
        if (!reference) return CEngineSubsystem::receiveMessage(id, group, message);
        auto value = static_cast<float>(message.realValue());
        // Only the setting is held between the limits: with 20 and 100, a value of 120 is stored
        // as 100 and 10 as 20. The limits themselves are stored as sent.
        if (reference == &referenceSetting_)
            value = value < referenceMin_ ? referenceMin_ : value > referenceMax_ ? referenceMax_ : value;
        *reference = value;
        // Replies with the stored figure, so the sender sees where the limits held it.
        message.replyFloat(this, *reference);
        return 1;
    }
    // A get has three outcomes: a reference figure, the engine's own N1 for the tag `true`, or the
    // lagged needle for any other tag.
    if (reference)
        message.replyFloat(this, *reference);
    else if (dataTag == makeTag("true"))
        message.replyFloat(this, static_cast<float>(getN1()));
    else
        message.replyFloat(this, indication_);
    return 1;
}

CN2Tachometer::CN2Tachometer() : CEngineSubsystem(makeTag("_N2_")) { hardware_ = hardware::GAUGE; }

CN2Tachometer* CN2Tachometer::clone() const { return cloneOf(*this); }

void CN2Tachometer::poll(float& elapsed) {
    lagIndication(isActive() ? static_cast<float>(getN2()) : getOffValue(), elapsed);
}

int CN2Tachometer::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (isForAnotherGauge(*this, id, message, kRpmGaugeAddress)) return 0;
    // Sets are not taken by this gauge: even when addressed correctly they go to the base.
    if (id != kMessageGetData || !isGaugeRequest(*this, id, message, kRpmGaugeAddress))
        return CEngineSubsystem::receiveMessage(id, group, message);
    // The tag `true` asks for the engine's reading without the lag; every other tag gets the
    // needle.
    message.replyFloat(this, gaugeDataTag(message) == makeTag("true") ? static_cast<float>(getN2()) : indication_);
    return 1;
}

CTorqueMeter::CTorqueMeter() : CEngineSubsystem(makeTag("torq")) { hardware_ = hardware::GAUGE; }

CTorqueMeter* CTorqueMeter::clone() const { return cloneOf(*this); }

void CTorqueMeter::poll(float& elapsed) {
    // Torque is lagged exactly like the rpm readings, including the fall to the off value.
    lagIndication(isActive() ? static_cast<float>(getTorque()) : getOffValue(), elapsed);
}

int CTorqueMeter::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // A torque request for another unit or engine ends here with 0; the base is not asked.
    if (isForAnotherGauge(*this, id, message, kRpmGaugeAddress)) return 0;
    if (id != kMessageGetData || !isGaugeRequest(*this, id, message, kRpmGaugeAddress))
        return CEngineSubsystem::receiveMessage(id, group, message);
    message.replyFloat(this, gaugeDataTag(message) == makeTag("true") ? static_cast<float>(getTorque()) : indication_);
    return 1;
}

// ---- oil pressure ----

COilPressureGage::COilPressureGage() : CEngineSubsystem(makeTag("oilP")) { hardware_ = hardware::GAUGE; }

// Copies the announcer along with the limit. prepareMessages() hands out the address of the
// gauge's own announcer, so a copy needs that step itself.
COilPressureGage& COilPressureGage::operator=(const COilPressureGage& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    lowPressureLimit_ = other.lowPressureLimit_;
    lowPressureAnnouncer_ = other.lowPressureAnnouncer_;
    return *this;
}

COilPressureGage* COilPressureGage::clone() const { return cloneOf(*this); }

int COilPressureGage::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("lowP")) return CEngineSubsystem::handleTag(tagText, stream);
    stream.readInt(lowPressureLimit_);
    return kHandled;
}

void COilPressureGage::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    // A limit of 0 or below is not written.
    if (!stream.callerIs("sveh") || lowPressureLimit_ <= 0) return;
    stream.writeTag("lowP", "-- Low Pressure Warning Limit (psi) --");
    stream.writeInt(lowPressureLimit_);
}

void COilPressureGage::prepareMessages() {
    CEngineSubsystem::prepareMessages();
    // The base's step comes first, and the announcer is then set up with the base's messageInfo_.
    lowPressureAnnouncer_.setMessage(makeTag("loOP"), messageInfo_);
    // Hands over a pointer to a member, so the announcer lives only as long as the gauge does.
    listAnnouncer(&lowPressureAnnouncer_);
}

void COilPressureGage::poll(float& elapsed) {
    lagIndication(isActive() ? static_cast<float>(getOilPressure()) : getOffValue(), elapsed);
    // The warning follows the needle, not the engine: with a limit of 25, a needle at 24.9 warns
    // and one at 25 does not. It is set after the lag step so that both belong to the same poll.
    // An inactive gauge warns as well once its needle sinks below the limit.
    lowPressureAnnouncer_.setValue(indication_ < static_cast<float>(lowPressureLimit_) ? 1 : 0);
}

int COilPressureGage::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (isForAnotherGauge(*this, id, message, kEngineGageAddress)) return 0;
    if (id != kMessageGetData || !isGaugeRequest(*this, id, message, kEngineGageAddress))
        return CEngineSubsystem::receiveMessage(id, group, message);
    // Makes the same comparison as poll() but on the spot, so the reply does not depend on the
    // announcer's state.
    if (gaugeDataTag(message) == makeTag("loOP"))
        message.replyInt(this, static_cast<float>(lowPressureLimit_) > indication_ ? 1 : 0);
    else
        message.replyFloat(this, indication_);
    return 1;
}

// ---- temperatures and manifold pressure ----

CEngineGage::CEngineGage(std::uint32_t classTag) : CEngineSubsystem(classTag) { hardware_ = hardware::GAUGE; }

CEngineGage& CEngineGage::operator=(const CEngineGage& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    // The unit choice is the only state this level adds; the derived gauges add none in their
    // generated bodies.
    celsius_ = other.celsius_;
    return *this;
}

int CEngineGage::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("degC"):
            // The tag alone carries the choice and no value follows it. If a description has both
            // tags, the later one wins.
            celsius_ = 1;
            return kHandled;
        case makeTag("degF"):
            celsius_ = 0;
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CEngineGage::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    // Exactly 1 and exactly 0 are tested, so any other value writes neither tag.
    if (celsius_ == 1) stream.writeTag("degC", "-- Gauge Units of Celsius --");
    if (celsius_ == 0) stream.writeTag("degF", "-- Gauge Units of Fahrenheit --");
}

void CEngineGage::poll(float& elapsed) {
    // The off value is taken as it stands: the conversion below applies only to a reading from the
    // engine.
    double value = getOffValue();
    if (isActive()) {
        value = readEngine();
        // Engine temperatures arrive in Fahrenheit: 212 gives (212 - 32) * 5/9 = 100. The
        // isTemperature() test keeps other readings out of the conversion even when degC is set.
        if (celsius_ == 1 && isTemperature()) value = (value - 32.0) * 0.5555555555555556;
    }
    // The conversion comes before the lag, so the needle and every answer are in the gauge's own
    // units.
    lagIndication(static_cast<float>(value), elapsed);
}

int CEngineGage::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (isForAnotherGauge(*this, id, message, kEngineGageAddress)) return 0;
    if (id != kMessageGetData || !isGaugeRequest(*this, id, message, kEngineGageAddress))
        return CEngineSubsystem::receiveMessage(id, group, message);
    // The data tag is not looked at: whatever it says, the answer is the needle.
    message.replyFloat(this, indication_);
    return 1;
}

// Generates what differs between these gauges: the tag passed to the constructor, a clone of the
// right type and the engine reading. Polling, units and messages all come from CEngineGage, which
// calls readEngine() from its poll().
#define ZYL_ENGINE_GAGE_BODY(Name, tag, reading)         \
    Name::Name() : CEngineGage(makeTag(tag)) {}          \
    Name* Name::clone() const { return cloneOf(*this); } \
    double Name::readEngine() const { return reading(); }
ZYL_ENGINE_GAGE_BODY(COilTemperatureGage, "oilT", getOilTemperature)
ZYL_ENGINE_GAGE_BODY(CExhaustGasTemperatureGage, "eEGT", getEgt)
ZYL_ENGINE_GAGE_BODY(CCylinderHeadTemperatureGage, "eCHT", getCht)
ZYL_ENGINE_GAGE_BODY(CInterturbineTemperatureGage, "eITT", getItt)
ZYL_ENGINE_GAGE_BODY(CManifoldPressureGage, "eMAP", getManifoldPressure)
#undef ZYL_ENGINE_GAGE_BODY

// ---- hour meters ----

CHourMeter::CHourMeter(std::uint32_t classTag) : CEngineSubsystem(classTag) {
    hardware_ = hardware::GAUGE;
    // Asks for a longer period than the moving needles need. The meters add the elapsed time they
    // are handed, but they look at the engine only when polled.
    setUpdatePeriod(60.0f);
}

CHourMeter& CHourMeter::operator=(const CHourMeter& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    hours_ = other.hours_;
    return *this;
}

int CHourMeter::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("hour")) return CEngineSubsystem::handleTag(tagText, stream);
    stream.readFloat(hours_);
    return kHandled;
}

void CHourMeter::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    // Zero hours are not written, so a new meter adds no line. The hours are kept only in text
    // written for `levl`.
    if (!stream.callerIs("levl") || hours_ == 0.0f) return;
    stream.writeTag("hour", "-- Number of hours Engine has run --");
    stream.writeFloat(hours_);
}

int CHourMeter::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (isForAnotherGauge(*this, id, message, kHourMeterAddress)) return 0;
    if (!isGaugeRequest(*this, id, message, kHourMeterAddress))
        return CEngineSubsystem::receiveMessage(id, group, message);
    // A set is carried out before the reply, so get and set share one answer: the hours as they
    // stand afterwards. The data tag is not looked at.
    if (id == kMessageSetData) setHours(static_cast<float>(message.realValue()));
    message.replyFloat(this, hours_);
    return 1;
}

CHobbsMeter::CHobbsMeter() : CHourMeter(makeTag("hobs")) {}

CHobbsMeter* CHobbsMeter::clone() const { return cloneOf(*this); }

void CHobbsMeter::poll(float& elapsed) {
    // Counts real time at any speed above 1 rpm; exactly 1.0 still counts as stopped.
    if (isActive() && getRpm() > 1.0) addRunTime(elapsed);
}

CTachTimer::CTachTimer() : CHourMeter(makeTag("takt")) {}

CTachTimer& CTachTimer::operator=(const CTachTimer& other) {
    if (&other == this) return *this;
    CHourMeter::operator=(other);
    // The hours come over with the base assignment; only the scale is this class's own.
    rpmScale_ = other.rpmScale_;
    return *this;
}

CTachTimer* CTachTimer::clone() const { return cloneOf(*this); }

// A scale that is not above 0 would divide the run time by nothing: it is not taken.
int CTachTimer::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("rpmK")) return CHourMeter::handleTag(tagText, stream);
    // Read into a local, so a refused figure leaves the former scale in place. The tag still
    // counts as handled, because its value has been taken from the stream.
    float scale = 0.0f;
    stream.readFloat(scale);
    if (scale > 0.0f) rpmScale_ = scale;
    return kHandled;
}

void CTachTimer::writeBody(CStream& stream) {
    CHourMeter::writeBody(stream);
    // The scale is written for `sveh` while the base writes the hours for `levl`, so no single
    // text holds both.
    if (!stream.callerIs("sveh") || rpmScale_ == 0.0f) return;
    stream.writeTag("rpmK", "-- RPM Scale --");
    stream.writeFloat(rpmScale_);
}

void CTachTimer::poll(float& elapsed) {
    // Read once, so the running test and the product below use the same figure.
    const double rpm = getRpm();
    // Time counts in proportion to speed: with a scale of 2400, 60 s at 1200 rpm adds 30 s and 60
    // s at 2400 rpm adds the full 60.
    if (isActive() && rpm > 1.0) addRunTime(static_cast<float>(rpm * elapsed / rpmScale_));
}
