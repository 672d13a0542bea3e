#include "plugins/pyhost/pynavigation.h"

#include <cstdint>
#include <cstdlib>

#include "plugins/pyhost/zylsdkmodule.h"

namespace {

// Search texts travel in 63-byte buffers (at most 62 characters reach the host); each of the
// ILS search's two texts in 31.
constexpr std::size_t kSearchTextBytes = 63;
constexpr std::size_t kILSTextBytes = 31;

// An airport record for the entries that fill a caller's record: it gets the host's runway
// and communication lists hung under it, which only the airport free entry releases (and
// that frees the record too), so the record is a one-record chain of our own allocation.
class OwnedAirport {
public:
    OwnedAirport() : airport_(static_cast<SAirport*>(std::calloc(1, sizeof(SAirport)))) {}
    ~OwnedAirport() {
        if (airport_ == nullptr) return;
        if (hostEntry<ZylFreeAirportListFn>(kHostFreeAirportList) != nullptr) {
            airport_->previous = nullptr;
            airport_->next = nullptr;
            callHost<ZylFreeAirportListFn>(kHostFreeAirportList, airport_);
        } else {
            std::free(airport_);
        }
    }
    OwnedAirport(const OwnedAirport&) = delete;
    OwnedAirport& operator=(const OwnedAirport&) = delete;
    SAirport* get() const { return airport_; }

private:
    SAirport* airport_;
};

PyObject* searchNavaids(PyObject* args, int findIndex) {
    PyObject* text = nullptr;
    int mask = 0;
    if (!PyArg_ParseTuple(args, "Ui", &text, &mask)) return nullptr;
    char key[kSearchTextBytes];
    copyPythonText(key, sizeof(key), text);
    SNavaid* head = nullptr;
    callHost<ZylFindNavaidsFn>(findIndex, static_cast<const char*>(key), static_cast<std::int32_t>(mask), &head);
    return listAndFree<SNavaid, ZylFreeNavaidListFn>(head, buildNavaidDicts, kHostFreeNavaidList);
}

PyObject* searchAirports(PyObject* args, int findIndex) {
    PyObject* text = nullptr;
    if (!PyArg_ParseTuple(args, "U", &text)) return nullptr;
    char key[kSearchTextBytes];
    copyPythonText(key, sizeof(key), text);
    SAirport* head = nullptr;
    callHost<ZylFindAirportsFn>(findIndex, static_cast<const char*>(key), &head);
    return listAndFree<SAirport, ZylFreeAirportListFn>(head, buildAirportDicts, kHostFreeAirportList);
}

// The position argument; false with the error of a key that is no number pending.
bool readPositionArgument(PyObject* dict, SDLLPosition* position) {
    *position = readPositionDict(dict);
    return PyErr_Occurred() == nullptr;
}

// The radio selector after the optional object: the reference, kind flags and radio number.
struct RadioSelector {
    SDLLObjectRef object{};
    int kind = 0;
    int unit = 0;
};
bool parseRadioSelector(PyObject* args, RadioSelector* radio) {
    return parseOptionalObject(args, 3, &radio->object, "ii", &radio->kind, &radio->unit);
}

}  // namespace

PyObject* withDistance(PyObject* dict, float distance) {
    if (dict == nullptr) return nullptr;
    return Py_BuildValue("(Nf)", dict, static_cast<double>(distance));
}

PyObject* zylNearestCenterComm(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    float mhz = 0.0f;
    if (!PyArg_ParseTuple(args, "Of", &dict, &mhz)) return nullptr;
    SDLLPosition position{};
    if (!readPositionArgument(dict, &position)) return nullptr;
    SComm comm{};
    float distance = 0.0f;
    if (callHost<ZylNearestCommFn>(kHostNearestCenterComm, static_cast<const SDLLPosition*>(&position), mhz, &comm,
                                   &distance) == 0) {
        comm = SComm{};
        distance = 0.0f;
    }
    return withDistance(buildCommDicts(&comm, 0), distance);
}

PyObject* zylNearestAirport(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    SDLLPosition position{};
    if (!readPositionArgument(dict, &position)) return nullptr;
    const OwnedAirport airport;
    if (airport.get() == nullptr) return PyErr_NoMemory();
    float distance = 0.0f;
    if (callHost<ZylNearestAirportFn>(kHostNearestAirport, static_cast<const SDLLPosition*>(&position), airport.get(),
                                      &distance) == 0) {
        distance = 0.0f;
    }
    return withDistance(buildAirportDicts(airport.get(), 0), distance);
}

PyObject* zylSearchNavaidsByID(PyObject*, PyObject* args) { return searchNavaids(args, kHostFindNavaidsById); }
PyObject* zylSearchNavaidsByName(PyObject*, PyObject* args) { return searchNavaids(args, kHostFindNavaidsByName); }

PyObject* zylSearchWaypointsByName(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    int unused = 0;
    if (!PyArg_ParseTuple(args, "Ui", &text, &unused)) return nullptr;
    char name[kSearchTextBytes];
    copyPythonText(name, sizeof(name), text);
    SWaypoint* head = nullptr;
    callHost<ZylFindWaypointsFn>(kHostFindWaypointsByName, static_cast<const char*>(name), &head);
    return listAndFree<SWaypoint, ZylFreeWaypointListFn>(head, buildWaypointDicts, kHostFreeWaypointList);
}

PyObject* zylSearchAirportsByFAA(PyObject*, PyObject* args) { return searchAirports(args, kHostFindAirportsByFAA); }
PyObject* zylSearchAirportsByICAO(PyObject*, PyObject* args) { return searchAirports(args, kHostFindAirportsByICAO); }
PyObject* zylSearchAirportsByName(PyObject*, PyObject* args) { return searchAirports(args, kHostFindAirportsByName); }

PyObject* zylSearchAirportsByKey(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    if (!PyArg_ParseTuple(args, "U", &text)) return nullptr;
    char key[kSearchTextBytes];
    copyPythonText(key, sizeof(key), text);
    const OwnedAirport airport;
    if (airport.get() == nullptr) return PyErr_NoMemory();
    callHost<ZylSearchAirportsByKeyFn>(kHostSearchAirportsByKey, static_cast<const char*>(key), airport.get());
    return buildAirportDicts(airport.get(), 0);
}

PyObject* zylSearchILS(PyObject*, PyObject* args) {
    PyObject* airportText = nullptr;
    PyObject* runwayText = nullptr;
    if (!PyArg_ParseTuple(args, "UU", &airportText, &runwayText)) return nullptr;
    char airportKey[kILSTextBytes];
    char runwayID[kILSTextBytes];
    copyPythonText(airportKey, sizeof(airportKey), airportText);
    copyPythonText(runwayID, sizeof(runwayID), runwayText);
    SILS* head = nullptr;
    callHost<ZylFindILSFn>(kHostFindILS, static_cast<const char*>(airportKey), static_cast<const char*>(runwayID),
                           &head);
    return listAndFree<SILS, ZylFreeILSListFn>(head, buildILSDicts, kHostFreeILSList);
}

PyObject* zylGetTunedType(PyObject*, PyObject* args) {
    RadioSelector radio;
    if (!parseRadioSelector(args, &radio)) return nullptr;
    return PyLong_FromLong(callHost<ZylGetRadioTunedTypeFn>(kHostGetRadioTunedType,
                                                            static_cast<const SDLLObjectRef*>(&radio.object),
                                                            radio.kind, radio.unit));
}

PyObject* zylGetTunedNavaid(PyObject*, PyObject* args) {
    RadioSelector radio;
    if (!parseRadioSelector(args, &radio)) return nullptr;
    SNavaid navaid{};
    if (callHost<ZylGetRadioTunedNavaidFn>(kHostGetRadioTunedNavaid, static_cast<const SDLLObjectRef*>(&radio.object),
                                           radio.kind, radio.unit, &navaid) == 0) {
        navaid = SNavaid{};
    }
    return buildNavaidDicts(&navaid, 0);
}

PyObject* zylGetTunedILS(PyObject*, PyObject* args) {
    RadioSelector radio;
    if (!parseRadioSelector(args, &radio)) return nullptr;
    SILS records[6] = {};
    callHost<ZylGetRadioTunedILSFn>(kHostGetRadioTunedILS, static_cast<const SDLLObjectRef*>(&radio.object),
                                    radio.kind, radio.unit, &records[0], &records[1], &records[2], &records[3],
                                    &records[4], &records[5]);
    return Py_BuildValue("(NNNNNN)", buildILSDicts(&records[0], 0), buildILSDicts(&records[1], 0),
                         buildILSDicts(&records[2], 0), buildILSDicts(&records[3], 0), buildILSDicts(&records[4], 0),
                         buildILSDicts(&records[5], 0));
}

PyObject* zylGetTunedComm(PyObject*, PyObject* args) {
    RadioSelector radio;
    if (!parseRadioSelector(args, &radio)) return nullptr;
    SComm comm{};
    if (callHost<ZylGetRadioTunedCommFn>(kHostGetRadioTunedComm, static_cast<const SDLLObjectRef*>(&radio.object),
                                         radio.kind, radio.unit, &comm) == 0) {
        comm = SComm{};
    }
    return buildCommDicts(&comm, 0);
}
