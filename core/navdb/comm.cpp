/*
 * Decodes fixed-layout service records and shares the resulting objects by reference count. A new
 * object holds one reference, and the release that brings the count to zero deletes it, so it must
 * live on the heap if released.
 */
#include "core/navdb/comm.h"

#include <cstring>

#include "core/navdb/database.h"

std::int32_t CComm::liveCount = 0;

namespace {
// In the order of the flag bits: word i belongs to 1 << i, so flags 0x005 spell TOWER/GROUND.
constexpr const char* kServiceWords[] = {"TOWER",  "CLEARANCE", "GROUND", "APPROACH", "DEPARTURE", "FSS",
                                         "CENTER", "ATIS",      "CTAF",   "MULTICOM", "EMERGENCY"};
}

CComm::CComm() { ++liveCount; }

CComm::CComm(const unsigned char* record) : CComm() { decodeRecord(record); }

CComm::~CComm() { --liveCount; }

void CComm::release() {
    if (--refCount <= 0) delete this;
}

CComm* CComm::retain() {
    ++refCount;
    return this;
}

void CComm::decodeRecord(const unsigned char* record) {
    char text[21];
    recordText(record, 14, 10, text);
    airportKey = text;
    flags = static_cast<std::uint32_t>(recordInt(record, 44));
    position = makePosition(recordDouble(record, 88), recordDouble(record, 96), 0.0);
    const CFreq low(118.0), high(136.0);
    int filled = 0;
    for (int i = 0; i < 5; ++i) {
        const CFreq value(recordDouble(record, 48 + 8 * i));
        // Values outside 118 to 136 MHz are dropped and the rest move up, so the kept ones stand
        // together at the front.
        if (value >= low && value <= high) frequencies[filled++] = value;
    }
    // Done before the name is built, so such a service is called MULTICOM there.
    if (flags & kCTAF) flags = (flags & ~kCTAF) | kMulticom;
    recordText(record, 24, 20, text);
    int end = static_cast<int>(std::strlen(text));
    while (end > 0 && text[end - 1] == ' ') text[--end] = 0;
    name = text;
    // A blank name is replaced by the service words of the flags.
    if (end == 0) {
        StringSB built;
        for (int bit = 0; bit < 11; ++bit) {
            if (!(flags & (1u << bit))) continue;
            if (built.length()) built.appendText("/");
            built.appendText(kServiceWords[bit]);
        }
        name = built;
    }
}

bool CComm::hasFrequency(CFreq frequency) const {
    for (const CFreq& f : frequencies)
        if (f == frequency) return true;
    return false;
}

bool CComm::isWithinRange(const SPosition& from) const { return greatCircleDistance(position, from) < 607600.0; }

// refCount stays as it is: it counts the holders of this object, not of the other.
void CComm::assign(const CComm& other) {
    if (this == &other) return;
    airportKey = other.airportKey;
    name = other.name;
    flags = other.flags;
    copyPosition(position, other.position);
    for (int i = 0; i < 5; ++i) frequencies[i] = other.frequencies[i];
}

bool CComm::equals(const CComm& other) const {
    return airportKey == other.airportKey && name == other.name && flags == other.flags;
}

int CCommFilter::compare(void* a, void* b) {
    const int c = std::strcmp(static_cast<CComm*>(a)->name.text(), static_cast<CComm*>(b)->name.text());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
