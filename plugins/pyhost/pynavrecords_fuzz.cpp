// Two kinds of outside input meet the navigation dictionaries: the dictionaries a script
// hands in (read into airport and navaid records, and passed to the navigation methods as
// their arguments), and the database texts and numbers the host copies into its records.
// The first byte picks the kind; the rest is either a dictionary of the records' keys with
// values of any type, or the raw bytes of the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plugins/pyhost/pynavigation.h"
#include "plugins/pyhost/testing/fuzz_host_testing.h"

namespace {

const char* const kRecordKeys[] = {
    "airportKey", "faaID", "icaoID", "type", "name", "country", "state", "county", "city", "elevation",
    "ownership", "usage", "magneticVariation", "trafficAltitude", "fssAvailable", "notamAvailable",
    "atcAvailable", "segmentedCircle", "landingFeesCharged", "jointUseAirport", "militaryLandingRights",
    "customsEntryPoint", "fuelTypes", "frameService", "engineService", "bottledOxygen", "bulkOxygen",
    "beaconLensColor", "basedAircraft", "annualCommercialOps", "annualGeneralAvOps", "annualMilitaryOps",
    "attendanceFlags", "lightingFlags", "pos", "id", "classification", "freq", "range", "slavedVariation", "lat",
    "lon", "alt", "runways", "comms"};
constexpr std::size_t kRecordKeyCount = sizeof(kRecordKeys) / sizeof(kRecordKeys[0]);

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    // Up to `count` bytes from here on.
    std::size_t take(std::size_t count) {
        const std::size_t start = at;
        at = count < size - at ? at + count : size;
        return start;
    }
};

PyObject* scriptValue(Bytes& in, int depth) {
    const std::uint8_t kind = in.next();
    switch (kind % 7) {
    case 0: {
        std::int64_t value = 0;
        for (int i = 0; i < 8; ++i) value = static_cast<std::int64_t>((static_cast<std::uint64_t>(value) << 8) | in.next());
        return PyLong_FromLongLong(value);
    }
    case 1: {
        // Longer than any field, and wider than 64 bits.
        PyObject* big = PyLong_FromLong(in.next());
        PyObject* shift = PyLong_FromLong(kind);
        PyObject* shifted = big != nullptr && shift != nullptr ? PyNumber_Lshift(big, shift) : nullptr;
        Py_XDECREF(big);
        Py_XDECREF(shift);
        return shifted;
    }
    case 2: {
        double value = 0.0;
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | in.next();
        std::memcpy(&value, &bits, sizeof(value));
        return PyFloat_FromDouble(value);
    }
    case 3: {
        const std::size_t length = in.next() % 80;
        const std::size_t start = in.take(length);
        const char* text = reinterpret_cast<const char*>(in.data + start);
        const auto count = static_cast<Py_ssize_t>(in.at - start);
        // Code points past the code page too, and lone surrogates.
        return kind & 0x80 ? PyUnicode_DecodeUTF16(text, count & ~Py_ssize_t{1}, nullptr, nullptr)
                           : PyUnicode_DecodeLatin1(text, count, nullptr);
    }
    case 4: {
        const std::size_t start = in.take(in.next() % 80);
        return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(in.data + start),
                                         static_cast<Py_ssize_t>(in.at - start));
    }
    case 5: {
        if (depth >= 2) return PyList_New(0);
        PyObject* dict = PyDict_New();
        for (int i = in.next() % 8; dict != nullptr && i > 0 && in.at < in.size; --i) {
            PyObject* value = scriptValue(in, depth + 1);
            if (value == nullptr) {
                PyErr_Clear();
                continue;
            }
            PyDict_SetItemString(dict, kRecordKeys[in.next() % kRecordKeyCount], value);
            Py_DECREF(value);
        }
        return dict;
    }
    default: Py_RETURN_NONE;
    }
}

// A host that answers every question with records holding texts without their zero and
// bytes that are no UTF-8.
template <class Record>
void fuzzRecord(Record* out) {
    std::memset(static_cast<void*>(out), 0xE9, offsetof(Record, pos));
}
std::int32_t fuzzUserObject(SDLLObjectRef* out) {
    *out = {1, 0, 0};
    return 1;
}
std::int32_t fuzzNearestAirport(const SDLLPosition*, SAirport* out, float* distance) {
    fuzzRecord(out);
    *distance = 1.0f;
    return 1;
}
std::int32_t fuzzNearestComm(const SDLLPosition*, float, SComm* out, float* distance) {
    fuzzRecord(out);
    *distance = 2.0f;
    return 1;
}
std::int32_t fuzzAirportByKey(const char* key, SAirport* out) {
    if (std::strlen(key) > 62) std::abort();
    fuzzRecord(out);
    return 1;
}
std::int32_t fuzzFindNavaids(const char* text, std::int32_t, SNavaid** head) {
    if (std::strlen(text) > 62) std::abort();
    *head = static_cast<SNavaid*>(std::calloc(1, sizeof(SNavaid)));
    fuzzRecord(*head);
    return 1;
}
void fuzzFreeNavaids(SNavaid* head) { std::free(head); }
void fuzzFreeAirports(SAirport* head) { std::free(head); }
std::int32_t fuzzTunedNavaid(const SDLLObjectRef*, std::int32_t, std::int32_t, SNavaid* out) {
    fuzzRecord(out);
    return 1;
}
std::int32_t fuzzTunedILS(const SDLLObjectRef*, std::int32_t, std::int32_t, SILS* first, SILS*, SILS*, SILS*, SILS*,
                          SILS* last) {
    fuzzRecord(first);
    fuzzRecord(last);
    return 2;
}

template <std::size_t N>
void requireEnded(const char (&field)[N]) {
    if (std::memchr(field, '\0', N) == nullptr) std::abort();
}

void readScriptDicts(Bytes& in) {
    PyObject* dict = scriptValue(in, 0);
    if (dict == nullptr) {
        PyErr_Clear();
        return;
    }
    SAirport airport;
    std::memset(&airport, 0, sizeof(airport));
    readAirportDict(dict, &airport);
    PyErr_Clear();
    requireEnded(airport.airportKey);
    requireEnded(airport.faaID);
    requireEnded(airport.icaoID);
    requireEnded(airport.name);
    requireEnded(airport.country);
    requireEnded(airport.state);
    requireEnded(airport.county);
    requireEnded(airport.city);
    // The lists are never read from a script: they stay null.
    if (airport.runways != nullptr || airport.comms != nullptr || airport.next != nullptr) std::abort();
    SNavaid navaid;
    std::memset(&navaid, 0, sizeof(navaid));
    readNavaidDict(dict, &navaid);
    PyErr_Clear();
    requireEnded(navaid.name);
    requireEnded(navaid.id);
    if (navaid.next != nullptr) std::abort();

    // The same dictionary as the methods' arguments, as a script may pass it.
    PyObject* zylsdk = PyImport_ImportModule("zylsdk");
    if (zylsdk == nullptr) std::abort();
    const char* const calls[][2] = {{"NearestAirport", "(O)"}, {"NearestCenterComm", "(Of)"},
                                    {"SearchAirportsByKey", "(O)"}, {"SearchNavaidsByID", "(Oi)"},
                                    {"GetTunedNavaid", "(Oii)"}, {"GetTunedILS", "(Oii)"}};
    for (const auto& call : calls) {
        PyObject* result = call[1][2] == 'f'   ? PyObject_CallMethod(zylsdk, call[0], call[1], dict, 121.5)
                           : call[1][2] == 'i' ? PyObject_CallMethod(zylsdk, call[0], call[1], dict, 9, 1)
                                               : PyObject_CallMethod(zylsdk, call[0], call[1], dict);
        // A result is never built around a failed conversion.
        if (result == nullptr && PyErr_Occurred() == nullptr) std::abort();
        Py_XDECREF(result);
        PyErr_Clear();
    }
    Py_DECREF(zylsdk);

    // What was read builds again, whatever the script handed in.
    PyObject* rebuilt = buildAirportDicts(&airport, 0);
    PyObject* rebuiltNavaid = buildNavaidDicts(&navaid, 0);
    if (rebuilt == nullptr || rebuiltNavaid == nullptr) std::abort();
    Py_DECREF(rebuilt);
    Py_DECREF(rebuiltNavaid);
    Py_DECREF(dict);
}

template <class Record>
void fillRaw(Bytes& in, Record& record) {
    std::memset(&record, 0, sizeof(record));
    const std::size_t start = in.take(sizeof(record));
    std::memcpy(&record, in.data + start, in.at - start);
}

// Raw record bytes, as a database might hold them: texts without their zero, any number.
void buildRawRecords(Bytes& in) {
    SNavaid navaid;
    SComm comm;
    SWaypoint waypoint;
    SILS ils;
    SRunway runway;
    SAirport airport;
    fillRaw(in, navaid);
    fillRaw(in, comm);
    fillRaw(in, waypoint);
    fillRaw(in, ils);
    fillRaw(in, runway);
    fillRaw(in, airport);
    navaid.next = nullptr;
    comm.next = nullptr;
    waypoint.next = nullptr;
    ils.next = nullptr;
    runway.next = nullptr;
    runway.baseEnd.glideslope = &ils;
    runway.baseEnd.localizer = nullptr;
    runway.reciprocalEnd.glideslope = nullptr;
    runway.reciprocalEnd.localizer = &ils;
    airport.runways = &runway;
    airport.comms = &comm;
    airport.next = nullptr;
    PyObject* built[] = {buildNavaidDicts(&navaid, 1), buildCommDicts(&comm, 1), buildWaypointDicts(&waypoint, 1),
                         buildILSDicts(&ils, 1), buildAirportDicts(&airport, 1)};
    for (PyObject* dicts : built) {
        // Every text converts: a database text never fails the build.
        if (dicts == nullptr || PyList_Size(dicts) != 1) std::abort();
        Py_DECREF(dicts);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzHost({fuzzHostFake(kHostGetUserObject, fuzzUserObject),
                   fuzzHostFake(kHostNearestAirport, fuzzNearestAirport),
                   fuzzHostFake(kHostNearestCenterComm, fuzzNearestComm),
                   fuzzHostFake(kHostSearchAirportsByKey, fuzzAirportByKey),
                   fuzzHostFake(kHostFindNavaidsById, fuzzFindNavaids),
                   fuzzHostFake(kHostFreeNavaidList, fuzzFreeNavaids),
                   fuzzHostFake(kHostFreeAirportList, fuzzFreeAirports),
                   fuzzHostFake(kHostGetRadioTunedNavaid, fuzzTunedNavaid),
                   fuzzHostFake(kHostGetRadioTunedILS, fuzzTunedILS)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 12) return 0;
    Bytes in{data, size, 1};
    if (data[0] & 1) {
        readScriptDicts(in);
    } else {
        buildRawRecords(in);
    }
    return 0;
}
