// Radio navigation records: the common base (identity, type, position, one frequency, range,
// variation) with its reception test, the VOR, NDB and DME stations, and the named fixes of the
// waypoint database. Shared by reference: the last release deletes one.
#pragma once
#include <cstdint>

#include "core/base/qeltime.h"
#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/navdb/freq.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CBasicNavaid : public CStreamableObject {
public:
    enum Status { kSuccess = 0, kFrequencyMismatch, kOutOfRange, kTooHigh, kTooLow, kTooWide };

    CBasicNavaid();
    CBasicNavaid(const CBasicNavaid&) = delete;
    CBasicNavaid& operator=(const CBasicNavaid&) = delete;
    ~CBasicNavaid() override = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void release();
    // Whether a receiver tuned to a frequency at a place can use the station; sets the status.
    virtual bool receive(const CFreq& tuned, const SPosition& at);
    virtual CBasicNavaid* retain() = 0;
    virtual bool isValid() const;
    virtual bool hasDME() const { return (type & (4u | 16u)) != 0; }
    virtual bool inServiceVolume(const SPosition& at);
    virtual std::int32_t getStatus() const { return status; }
    virtual StringSB& getStatusText(StringSB& out) const;
    virtual void setStatus(std::int32_t code) { status = code; }

    char kindTag[5] = {'b', 'n', 'a', 'v', 0};
    StringSB key;
    std::uint32_t type = 0;
    std::int32_t navClass = 0;
    SPosition position;
    CFreq frequency{0.0, 1};
    float range = 0.0f;  // nm
    float magneticVariation = 0.0f;
    std::int32_t status = 0;
    std::int32_t refCount = 1;

protected:
    // Nautical miles to a place, great circle.
    double distanceNm(const SPosition& at) const;
    // The receiver's height above the station, or above the ground under a station at 0 ft.
    float heightAbove(const SPosition& at) const;
};

class CNavaid : public CBasicNavaid {
public:
    static constexpr int kRecordSize = 129;

    CNavaid();
    explicit CNavaid(const unsigned char* record);
    ~CNavaid() override;

    bool receive(const CFreq& tuned, const SPosition& at) override;
    bool inServiceVolume(const SPosition& at) override;
    CNavaid* retain() override {
        ++refCount;
        return this;
    }
    virtual void decodeRecord(const unsigned char* record);
    void assign(const CBasicNavaid& other);

    StringSB name;
    StringSB identifier;
    std::int32_t serviceClass = 0;
    float slavedVariation = 0.0f;
    CTimeOfDaySpan hours;
    std::int32_t auxiliaryCode = 0;

    static std::int32_t liveCount;
};

class CNavWaypoint : public CBasicNavaid {
public:
    static constexpr int kRecordSize = 105;

    explicit CNavWaypoint(const unsigned char* record);
    ~CNavWaypoint() override;

    CNavWaypoint* retain() override {
        ++refCount;
        return this;
    }
    virtual void decodeRecord(const unsigned char* record);

    StringSB identifier;
    StringSB recordKey;
    std::int32_t waypointType = 0;
    std::int32_t waypointCode = 0;
    std::uint8_t flagByte = 0;
    std::int32_t waypointData[4] = {};
    CNavaid* navaid = nullptr;  // one reference held

    static std::int32_t liveCount;
};

// The default range in nm of a record that gives none, by type and class.
float defaultNavaidRange(std::uint32_t type, std::int32_t navClass);

class CNavaidList : public DSTypedList<CNavaid> {
public:
    using DSTypedList::DSTypedList;
};
class CNavaidIter : public DSTypedIter<CNavaid> {
public:
    using DSTypedIter::DSTypedIter;
};
class CNavWaypointList : public DSTypedList<CNavWaypoint> {
public:
    using DSTypedList::DSTypedList;
};
class CNavWaypointIter : public DSTypedIter<CNavWaypoint> {
public:
    using DSTypedIter::DSTypedIter;
};
