// The navaid of one instrument landing system: a localizer or glide slope of one runway end,
// with the localizer course taken from the runway database and its own reception test.
#pragma once

#include "core/navdb/navaid.h"

class CILS : public CBasicNavaid {
public:
    static constexpr int kRecordSize = 130;
    static constexpr std::uint32_t kLocalizer = 0x40;
    static constexpr std::uint32_t kGlideSlope = 0x80;

    explicit CILS(const unsigned char* record);
    ~CILS() override;

    // The height and the angle off the front or back course decide the status; the result
    // is true within 30 nm whatever the status says. The tuned frequency is not compared.
    bool receive(const CFreq& tuned, const SPosition& at) override;
    bool isValid() const override;
    CILS* retain() override {
        ++refCount;
        return this;
    }
    virtual void decodeRecord(const unsigned char* record);

    StringSB airportKey;
    StringSB runwayEnd;
    StringSB identifier;
    double glideSlopeAngle = 3.0;
    double localizerCourse = 0.0;  // degrees true
    std::uint32_t ilsFlags = 0;

    static std::int32_t liveCount;
};

class CILSList : public DSTypedList<CILS> {
public:
    using DSTypedList::DSTypedList;
};
class CILSIter : public DSTypedIter<CILS> {
public:
    using DSTypedIter::DSTypedIter;
};
