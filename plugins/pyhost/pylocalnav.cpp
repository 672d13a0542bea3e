/*
 * Answers navigation queries in two shapes. A list method takes no arguments, has the host build a
 * linked chain, turns it into a Python list and gives the chain back to the release entry for its
 * record type. A nearest method reads a position dict, lets the host fill a local record, and
 * returns that record as a dict together with the distance. Chains therefore belong to the host
 * and must be returned, while the single records need no release.
 */
#include "plugins/pyhost/pylocalnav.h"

#include <cstdint>

#include "plugins/pyhost/pynavigation.h"
#include "plugins/pyhost/zylsdkmodule.h"

namespace {

// The entry types and the index arguments have to agree, since callHost calls whatever sits at the
// index through the given type. Record ties the filler, the builder and the release entry to one
// kind of chain.
template <class Record, class FillEntry, class FreeEntry>
PyObject* localList(PyObject* args, int fillIndex, PyObject* (*build)(const Record*, int), int freeIndex) {
    // The empty format rejects any argument, and it does so before the host allocates a chain that
    // would need releasing.
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    // Stays null if the host fills nothing, which gives an empty list.
    Record* head = nullptr;
    callHost<FillEntry>(fillIndex, &head);
    return listAndFree<Record, FreeEntry>(head, build, freeIndex);
}

// A nearest station on a frequency: the zeroed record and 0.0 when nothing is found.
PyObject* nearestComm(PyObject* args, int entry) {
    PyObject* dict = nullptr;
    float mhz = 0.0f;
    if (!PyArg_ParseTuple(args, "Of", &dict, &mhz)) return nullptr;
    const SDLLPosition position = readPositionDict(dict);
    // readPositionDict returns a plain record, so a bad value such as {'lat': 'north'} shows only
    // in the Python error state. Without this test the host would be asked and a result returned
    // with an error pending.
    if (PyErr_Occurred() != nullptr) return nullptr;
    SComm comm{};
    float distance = 0.0f;
    if (callHost<ZylNearestCommFn>(entry, &position, mhz, &comm, &distance) == 0) {
        // Reset even though both began as zero, because the host may have written to them before
        // it answered 0.
        comm = SComm{};
        distance = 0.0f;
    }
    return withDistance(buildCommDicts(&comm, 0), distance);
}

}  // namespace

PyObject* zylLocalNavaids(PyObject*, PyObject* args) {
    return localList<SNavaid, ZylGetLocalNavaidsFn, ZylFreeNavaidListFn>(args, kHostGetLocalNavaids, buildNavaidDicts,
                                                                        kHostFreeNavaidList);
}
PyObject* zylLocalILS(PyObject*, PyObject* args) {
    return localList<SILS, ZylGetLocalILSFn, ZylFreeILSListFn>(args, kHostGetLocalILS, buildILSDicts, kHostFreeILSList);
}
PyObject* zylLocalComms(PyObject*, PyObject* args) {
    return localList<SComm, ZylGetLocalCommsFn, ZylFreeCommListFn>(args, kHostGetLocalComms, buildCommDicts,
                                                                  kHostFreeCommList);
}
// Centres are SComm records too, so they share the builder and the release entry with
// zylLocalComms; only the fill entry differs.
PyObject* zylLocalCenters(PyObject*, PyObject* args) {
    return localList<SComm, ZylGetLocalCommsFn, ZylFreeCommListFn>(args, kHostGetLocalCenterComms, buildCommDicts,
                                                                  kHostFreeCommList);
}
PyObject* zylLocalAirports(PyObject*, PyObject* args) {
    return localList<SAirport, ZylGetLocalAirportsFn, ZylFreeAirportListFn>(args, kHostGetLocalAirports,
                                                                           buildAirportDicts, kHostFreeAirportList);
}
PyObject* zylLocalWaypoints(PyObject*, PyObject* args) {
    return localList<SWaypoint, ZylGetLocalWaypointsFn, ZylFreeWaypointListFn>(
        args, kHostGetLocalWaypoints, buildWaypointDicts, kHostFreeWaypointList);
}

// The mask goes to the host as given. When nothing is found, the script still gets a pair, with a
// blank record and 0.0, not None or an exception.
PyObject* zylNearestNavaid(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    int mask = 0;
    if (!PyArg_ParseTuple(args, "Oi", &dict, &mask)) return nullptr;
    const SDLLPosition position = readPositionDict(dict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    SNavaid navaid{};
    float distance = 0.0f;
    if (callHost<ZylNearestNavaidFn>(kHostNearestNavaid, &position, std::int32_t{mask}, &navaid, &distance) == 0) {
        navaid = SNavaid{};
        distance = 0.0f;
    }
    return withDistance(buildNavaidDicts(&navaid, 0), distance);
}

PyObject* zylNearestNavaidByFreq(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    int mask = 0;
    float mhz = 0.0f;
    // The f format stores the frequency in single precision: 128.25 is exact, 133.3 becomes the
    // nearest float.
    if (!PyArg_ParseTuple(args, "Oif", &dict, &mask, &mhz)) return nullptr;
    const SDLLPosition position = readPositionDict(dict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    SNavaid navaid{};
    float distance = 0.0f;
    if (callHost<ZylNearestNavaidByFreqFn>(kHostNearestNavaidByFreq, &position, std::int32_t{mask}, mhz, &navaid,
                                           &distance) == 0) {
        navaid = SNavaid{};
        distance = 0.0f;
    }
    return withDistance(buildNavaidDicts(&navaid, 0), distance);
}

// Follows the same steps as nearestComm, with an SILS record and its own builder.
PyObject* zylNearestILS(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    float mhz = 0.0f;
    if (!PyArg_ParseTuple(args, "Of", &dict, &mhz)) return nullptr;
    const SDLLPosition position = readPositionDict(dict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    SILS ils{};
    float distance = 0.0f;
    if (callHost<ZylNearestILSFn>(kHostNearestILS, &position, mhz, &ils, &distance) == 0) {
        ils = SILS{};
        distance = 0.0f;
    }
    return withDistance(buildILSDicts(&ils, 0), distance);
}

PyObject* zylNearestComm(PyObject*, PyObject* args) { return nearestComm(args, kHostNearestComm); }
PyObject* zylNearestAirportComm(PyObject*, PyObject* args) { return nearestComm(args, kHostNearestAirportComm); }
