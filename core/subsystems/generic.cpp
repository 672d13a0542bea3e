#include "core/subsystems/generic.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/base/polynomial.h"
#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CGenericBase::classRecord("CGenericBase", makeTag("genB"), nullptr, &CDependent::classRecord, 0);
const SClassInfo CGenericMonitor::classRecord("CGenericMonitor", makeTag("genM"),
                                              &newObjectAs<CSubsystem, CGenericMonitor>, &CGenericBase::classRecord, 0);
const SClassInfo CGenericIndicator::classRecord("CGenericIndicator", makeTag("genI"),
                                                &newObjectAs<CSubsystem, CGenericIndicator>, &CGenericBase::classRecord,
                                                0);

namespace {

void copyTagText(char (&to)[5], const char (&from)[5]) { std::memcpy(to, from, sizeof to); }

}  // namespace

// ---- the base ----

CGenericBase::~CGenericBase() {
    for (EventMessage* m : pollMessages) delete m;
}

CGenericBase& CGenericBase::operator=(const CGenericBase& o) {
    if (this == &o) return *this;
    CDependent::operator=(o);
    copyTagText(operation, o.operation);
    absolute = o.absolute;
    for (EventMessage* m : pollMessages) delete m;
    pollMessages.clear();
    for (const EventMessage* m : o.pollMessages) {
        EventMessage* copy = nullptr;
        EventMessage::replaceWithCopy(this, copy, m);
        pollMessages.push_back(copy);
    }
    return *this;
}

int CGenericBase::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("mVal"): {
            EventMessage* message = nullptr;
            try {
                EventMessage::readSpec(this, stream, message);
            } catch (...) {
                delete message;  // a fatal report that returns by throwing (tests, fuzzing)
                throw;
            }
            pollMessages.push_back(message);
            return kHandled;
        }
        case makeTag("abs_"):
            absolute = 1;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CGenericBase::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    for (const EventMessage* m : pollMessages) {
        stream.writeTag("mVal", nullptr);
        writeMessageObject(stream, m);
    }
    if (absolute) stream.writeTag("abs_", nullptr);
}

// ---- monitor ----

CGenericMonitor::CGenericMonitor() : CGenericBase(makeTag("genM")) {
    hardware_ = hardware::STATE;
    state_ = 1;
    active_ = 1;
}

int CGenericMonitor::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("hiLm"):
            stream.readFloat(highLimit);
            return kHandled;
        case makeTag("loLm"):
            stream.readFloat(lowLimit);
            return kHandled;
        case makeTag("comp"):
            stream.readFloat(comparatorValue);
            return kHandled;
        default:
            return CGenericBase::handleTag(tagText, stream);
    }
}

void CGenericMonitor::writeBody(CStream& stream) {
    CGenericBase::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("hiLm", "-- High Limit --");
    stream.writeFloat(highLimit);
    stream.writeTag("loLm", "-- Low Limit --");
    stream.writeFloat(lowLimit);
    stream.writeTag("comp", "-- Comparator Value --");
    stream.writeFloat(comparatorValue);
}

CGenericMonitor* CGenericMonitor::clone() const {
    auto* copy = new CGenericMonitor;
    static_cast<CGenericBase&>(*copy) = *this;
    copyTagText(copy->comparator, comparator);
    copy->highLimit = highLimit;
    copy->lowLimit = lowLimit;
    copy->comparatorValue = comparatorValue;
    return copy;
}

// ---- indicator ----

CGenericIndicator::CGenericIndicator() : CGenericBase(makeTag("genI")) {
    hardware_ = hardware::GAUGE;
    state_ = 1;
    active_ = 1;
    std::memcpy(operation, "++++", 5);
}

CGenericIndicator::~CGenericIndicator() { delete polynomial; }

int CGenericIndicator::handleTag(const char* tagText, CStream& stream) {
    StringSB word;
    switch (makeTag(tagText)) {
        case makeTag("cvrt"): {
            auto made = std::make_unique<CPolynomial>();
            made->readFrom(stream, 1);
            delete polynomial;
            polynomial = made.release();
            return kHandled;
        }
        case makeTag("alia"):
            stream.readString(word);
            std::memset(alias, 0, sizeof alias);
            std::snprintf(alias, sizeof alias, "%.4s", word.text());
            return kHandled;
        case makeTag("offV"):
            stream.readFloat(offset);
            return kHandled;
        default:
            return CGenericBase::handleTag(tagText, stream);
    }
}

void CGenericIndicator::writeBody(CStream& stream) {
    CGenericBase::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (polynomial) {
        stream.writeTag("cvrt", "-- Conversion Polynomial --");
        polynomial->writeTo(stream, nullptr, nullptr);
    }
    if (alias[0]) {
        stream.writeTag("alia", nullptr);
        stream.writeString(StringSB(alias));
    }
    stream.writeTag("offV", nullptr);
    stream.writeFloat(offset);
}

CGenericIndicator* CGenericIndicator::clone() const {
    auto* copy = new CGenericIndicator;
    static_cast<CGenericBase&>(*copy) = *this;
    copy->polynomial = polynomial ? polynomial->clone() : nullptr;
    copy->offset = offset;
    copyTagText(copy->alias, alias);
    return copy;
}
