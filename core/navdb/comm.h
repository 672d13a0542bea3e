// Communication services of airports and ATC centres: type bits, up to five frequencies, a
// name and a position. Records are shared by reference: the last release deletes one.
#pragma once
#include <cstdint>

#include "core/math/position.h"
#include "core/navdb/freq.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CComm {
public:
    static constexpr int kRecordSize = 104;
    enum : std::uint32_t {
        kTower = 0x001,
        kClearance = 0x002,
        kGround = 0x004,
        kApproach = 0x008,
        kDeparture = 0x010,
        kFSS = 0x020,
        kCenter = 0x040,
        kATIS = 0x080,
        kCTAF = 0x100,
        kMulticom = 0x200,
        kEmergency = 0x400,
    };

    CComm();
    explicit CComm(const unsigned char* record);
    CComm(const CComm&) = delete;
    CComm& operator=(const CComm&) = delete;
    virtual ~CComm();

    virtual void release();
    virtual void decodeRecord(const unsigned char* record);
    virtual bool hasFrequency(CFreq frequency) const;
    // Below 100 nm.
    virtual bool isWithinRange(const SPosition& from) const;
    virtual CComm* retain();
    virtual void assign(const CComm& other);
    // Same airport key, name and flags.
    virtual bool equals(const CComm& other) const;

    StringSB airportKey;
    StringSB name;
    std::uint32_t flags = 0;
    CFreq frequencies[5];
    SPosition position;
    std::int32_t refCount = 1;

    static std::int32_t liveCount;
};

class CCommList : public DSTypedList<CComm> {
public:
    using DSTypedList::DSTypedList;
};
class CCommIter : public DSTypedIter<CComm> {
public:
    using DSTypedIter::DSTypedIter;
};

// Ascending by name, byte for byte.
class CCommFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};
