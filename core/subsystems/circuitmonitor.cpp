/*
 * Implements gauges that show the load, voltage or frequency of another subsystem. The shared base
 * reads and writes the message that addresses the watched subsystem and an optional conversion
 * polynomial, and it answers requests for the indication. connect() sends that message and keeps
 * the responder; until one is found, the poll methods do nothing. Each poll takes one raw value
 * from the watched subsystem, converts it and passes it to lagIndication().
 */
#include "core/subsystems/circuitmonitor.h"

#include "core/base/polynomial.h"
#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"

// The null creator means this base is not created by tag; the three meters below name it as their
// parent.
const SClassInfo CCircuitMonitor::classRecord("CCircuitMonitor", makeTag("cMon"), nullptr, &CDependent::classRecord, 0);
const SClassInfo CAmmeter::classRecord("CAmmeter", makeTag("amps"), &newObjectAs<CSubsystem, CAmmeter>,
                                       &CCircuitMonitor::classRecord, 0);
const SClassInfo CVoltmeter::classRecord("CVoltmeter", makeTag("volt"), &newObjectAs<CSubsystem, CVoltmeter>,
                                         &CCircuitMonitor::classRecord, 0);
const SClassInfo CFrequencyMeter::classRecord("CFrequencyMeter", makeTag("freq"),
                                              &newObjectAs<CSubsystem, CFrequencyMeter>, &CCircuitMonitor::classRecord,
                                              0);

CCircuitMonitor::CCircuitMonitor(std::uint32_t classTag) : CDependent(classTag) { hardware_ = hardware::GAUGE; }

// The message and the polynomial are owned here. The watched subsystem is only referred to, so it
// is not deleted.
CCircuitMonitor::~CCircuitMonitor() {
    delete monitorMessage_;
    delete polynomial_;
}

CCircuitMonitor& CCircuitMonitor::operator=(const CCircuitMonitor& other) {
    // Needed for more than speed: on self-assignment the polynomial would be deleted below and
    // then cloned from freed memory.
    if (&other == this) return *this;
    CDependent::operator=(other);
    EventMessage::replaceWithCopy(this, monitorMessage_, other.monitorMessage_);
    // A plain pointer copy: both meters refer to the same subsystem until connect() looks it up
    // again.
    watched_ = other.watched_;
    delete polynomial_;
    // Cleared so that copying from a meter without a polynomial leaves this one without a
    // conversion.
    polynomial_ = nullptr;
    if (other.polynomial_) polynomial_ = other.polynomial_->clone();
    return *this;
}

int CCircuitMonitor::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("mMon"):
            EventMessage::readSpec(this, stream, monitorMessage_);
            return kHandled;
        case makeTag("cvrt"): {
            // Read in full before the old polynomial is dropped; if the tag appears twice, the
            // last one stays.
            auto* polynomial = new CPolynomial;
            polynomial->readFrom(stream, 1);
            delete polynomial_;
            polynomial_ = polynomial;
            return kHandled;
        }
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CCircuitMonitor::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // The watched subsystem is written in vehicle files too, so a written description reads
    // back to the same meter.
    if ((stream.callerIs("levl") || stream.callerIs("sveh")) && monitorMessage_) {
        stream.writeTag("mMon", "-- Monitor System --");
        writeMessageObject(stream, monitorMessage_);
    }
    // The polynomial goes into vehicle files only, unlike the message above.
    if (stream.callerIs("sveh") && polynomial_) {
        stream.writeTag("cvrt", "-- Conversion Polynomial --");
        polynomial_->writeTo(stream, nullptr, nullptr);
    }
}

void CCircuitMonitor::connect() {
    CDependent::connect();
    if (!monitorMessage_) return;
    // Must come before the responder is read. With no responder, or one that is not a CDependent,
    // the cast gives null and polling stays off.
    monitorMessage_->sendAction(kMessageGetData);
    watched_ = dynamic_cast<CDependent*>(monitorMessage_->responder);
    if (watched_) return;
    if (std::FILE* log = getLogFile()) {
        std::fprintf(log, "\nUnable to contact Monitored Subsystem\n");
        dumpIdentity();
        std::fprintf(log, "Monitored Subsystem Info\n");
        debugDump(*monitorMessage_);
    }
}

int CCircuitMonitor::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id == kMessageGetData) {
        // Group, hardware type and unit number must all match. A data request for another unit
        // returns 0 here and is not passed to the base class.
        if (message.group != unitId_ || !message.matchAddressPart(kAddressHardware, hardware_) ||
            !message.matchAddressPart(kAddressUnit, unitNumber_))
            return 0;
        // Replies with the converted, lagged indication, not the raw value of the watched
        // subsystem.
        message.replyFloat(this, indication_);
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}

// Without a polynomial the value passes through unchanged.
double CCircuitMonitor::convert(double x) const {
    return polynomial_ ? polynomial_->evaluate(x) : x;
}

// ---- the ammeter ----

CAmmeter::CAmmeter() : CCircuitMonitor(makeTag("amps")) {}

CAmmeter& CAmmeter::operator=(const CAmmeter& other) {
    if (&other == this) return *this;
    CCircuitMonitor::operator=(other);
    mode_ = other.mode_;
    return *this;
}

CAmmeter* CAmmeter::clone() const { return cloneOf(*this); }

// The two mode tags carry no value; if both appear, the later one wins.
int CAmmeter::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("lodm"):
            mode_ = kLoadMeter;
            return kHandled;
        case makeTag("chrg"):
            mode_ = kChargeMeter;
            return kHandled;
        default:
            return CCircuitMonitor::handleTag(tagText, stream);
    }
}

void CAmmeter::writeBody(CStream& stream) {
    CCircuitMonitor::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (mode_ == kLoadMeter) stream.writeTag("lodm", "-- Use as Load Meter --");
    if (mode_ == kChargeMeter) stream.writeTag("chrg", "-- Use as Charge Meter --");
}

void CAmmeter::poll(float& elapsed) {
    if (!watched_) return;
    float amperes = watched_->getLoad();
    // The sign is turned before conversion. A load of 12 becomes -12, and a polynomial of 0 + 2x
    // then gives -24.
    if (mode_ == kChargeMeter) amperes = -amperes;
    lagIndication(static_cast<float>(convert(amperes)), elapsed);
}

// ---- the voltmeter ----

CVoltmeter::CVoltmeter() : CCircuitMonitor(makeTag("volt")) {}

CVoltmeter& CVoltmeter::operator=(const CVoltmeter& other) {
    if (&other == this) return *this;
    CCircuitMonitor::operator=(other);
    // The low-voltage announcer is not copied; prepareMessages() sets up each meter's own.
    lowLimit_ = other.lowLimit_;
    return *this;
}

CVoltmeter* CVoltmeter::clone() const { return cloneOf(*this); }

int CVoltmeter::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("lowV")) {
        stream.readInt(lowLimit_);
        return kHandled;
    }
    return CCircuitMonitor::handleTag(tagText, stream);
}

void CVoltmeter::writeBody(CStream& stream) {
    CCircuitMonitor::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("lowV", "-- Low Valtage Limit --");
    stream.writeInt(lowLimit_);
}

void CVoltmeter::prepareMessages() {
    CCircuitMonitor::prepareMessages();
    // The announcement is tagged LowV, while the description's limit is lowV. Tags are
    // case-sensitive, so these are two different tags.
    lowAnnouncer_.setMessage(makeTag("LowV"), messageInfo_);
    listAnnouncer(&lowAnnouncer_);
}

void CVoltmeter::poll(float& elapsed) {
    if (!watched_) return;
    const float volts = watched_->getVoltage();
    // Compares the raw voltage, before conversion and lag, and strictly: with a limit of 22, 21.9
    // sets the announcer to 1 and 22.0 sets it to 0.
    lowAnnouncer_.setValue(volts < static_cast<float>(lowLimit_) ? 1 : 0);
    lagIndication(static_cast<float>(convert(volts)), elapsed);
}

// ---- the frequency meter ----

CFrequencyMeter::CFrequencyMeter() : CCircuitMonitor(makeTag("freq")) {}

// Assigns only the base part, which copies the message and polynomial. A field added to this class
// would need copying here as well.
CFrequencyMeter* CFrequencyMeter::clone() const {
    auto* copy = new CFrequencyMeter;
    static_cast<CCircuitMonitor&>(*copy) = *this;
    return copy;
}

void CFrequencyMeter::poll(float& elapsed) {
    if (!watched_) return;
    lagIndication(static_cast<float>(convert(watched_->getFrequency())), elapsed);
}
