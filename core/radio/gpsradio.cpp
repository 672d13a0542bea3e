#include "core/radio/gpsradio.h"

const SClassInfo CGPSRadio::classRecord("CGPSRadio", 0, nullptr, &CRadio::classRecord, 0);

CGPSRadio::CGPSRadio(CVehicle* owner, std::uint32_t classTag) : CRadio(owner, classTag) { kindBits_ = radiokind::kGPS; }

CGPSRadio::~CGPSRadio() = default;

const CSegment* CGPSRadio::activeLeg() const { return isPowerOn() ? leg_.get() : nullptr; }

namespace {
// The whole path, course word included, which the segment's own copy leaves out.
std::unique_ptr<CSegment> gpsLegCopy(const CSegment& leg) {
    auto copy = std::make_unique<CSegment>();
    copy->copy(leg);
    copy->userWord = leg.userWord;
    return copy;
}
}  // namespace

void CGPSRadio::setActiveLegPath(const CSegment& leg, const char* waypointName) {
    leg_ = gpsLegCopy(leg);
    activeWaypointName_ = waypointName ? waypointName : "";
}

void CGPSRadio::clearActiveLegPath() {
    leg_.reset();
    activeWaypointName_.clear();
}

void CGPSRadio::copyLegFrom(const CGPSRadio& other) {
    if (&other == this) return;
    leg_ = other.leg_ ? gpsLegCopy(*other.leg_) : nullptr;
    activeWaypointName_ = other.activeWaypointName_;
}
