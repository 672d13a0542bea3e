#include "core/subsystems/pitotstatic.h"

#include "core/base/stream.h"
#include "core/subsystems/portlink.h"
#include "core/subsystems/vehiclelink.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CPitotStaticSubsystem::classRecord("CPitotStaticSubsystem", makeTag("psys"), nullptr,
                                                    &CDependent::classRecord, 0);
const SClassInfo CAirspeedIndicatorBase::classRecord("CAirspeedIndicatorBase", 0, nullptr,
                                                     &CPitotStaticSubsystem::classRecord, 0);

namespace {

// More ports than any airframe carries; a larger count in a file is cut here.
constexpr std::int32_t kMaxPortNumbers = 256;

}  // namespace

CPitotStaticSubsystem& CPitotStaticSubsystem::operator=(const CPitotStaticSubsystem& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    portManager_ = other.portManager_;
    groupNumber_ = other.groupNumber_;
    portNumbers_ = other.portNumbers_;
    hasPortList_ = other.hasPortList_;
    return *this;
}

int CPitotStaticSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("gNum"):
            stream.readInt(groupNumber_);
            return kHandled;
        case makeTag("aray"): {
            std::int32_t count = 0;
            stream.readInt(count);
            // Each number takes at least two bytes of text (four binary): a count the rest of
            // the file cannot hold is cut before anything is kept.
            const std::uint32_t left = stream.getLength() > stream.tell() ? stream.getLength() - stream.tell() : 0;
            const auto fits = static_cast<std::int32_t>(left / (stream.isText() ? 2 : 4));
            if (count > fits) count = fits;
            if (count > kMaxPortNumbers) count = kMaxPortNumbers;
            portNumbers_.clear();
            hasPortList_ = true;
            for (std::int32_t i = 0; i < count && !stream.atEnd(); ++i) {
                std::int32_t n = 0;
                stream.readInt(n);
                portNumbers_.push_back(n);
            }
            return kHandled;
        }
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CPitotStaticSubsystem::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (groupNumber_ > 0) {
        stream.writeTag("gNum", "-- Group Number --");
        stream.writeInt(groupNumber_);
    }
    if (hasPortList_) {
        stream.writeTag("aray", "-- Port Numbers --");
        stream.writeInt(static_cast<std::int32_t>(portNumbers_.size()));
        for (std::int32_t n : portNumbers_) stream.writeInt(n);
    }
}

void CPitotStaticSubsystem::connect() {
    CDependent::connect();
    portManager_ = owner_ ? vehicleLink().portManager(owner_) : nullptr;
    if (!portManager_) GTFO("PitotStaticSubsystem: No Ports");
}

float CPitotStaticSubsystem::staticPressure() const {
    return portManager_ ? portManager_->getStaticPressure(groupNumber_) : 0.0f;
}

float CPitotStaticSubsystem::pitotPressure() const {
    return portManager_ ? portManager_->getPitotPressure(groupNumber_) : 0.0f;
}

std::int32_t CPitotStaticSubsystem::hasStaticSource() const {
    return portManager_ ? portManager_->hasStaticPort(groupNumber_) : 0;
}
