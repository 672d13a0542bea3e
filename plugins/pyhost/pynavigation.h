// Navigation data for scripts: the dictionaries that the host's navigation records (navaids,
// ILS transmitters, communication stations, waypoints, airports with their runways) become,
// the two readers that turn a script's airport or navaid dictionary back into a record, and
// the zylsdk methods that search the navigation database and ask what a radio is tuned to.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/zylsdkmodule.h"

// With `list` 1: a list with one dictionary per record of the chain from `first`, in chain
// order (empty for null). With 0: the dictionary of `first`, or the empty dictionary of the
// kind (empty texts, zeros) for null. A new reference; null with a Python error set when a
// value could not be built, never a dictionary with a missing value.
PyObject* buildNavaidDicts(const SNavaid* first, int list);
PyObject* buildILSDicts(const SILS* first, int list);
PyObject* buildCommDicts(const SComm* first, int list);
PyObject* buildWaypointDicts(const SWaypoint* first, int list);
PyObject* buildAirportDicts(const SAirport* first, int list);
PyObject* buildRunwayList(const SRunway* first);
PyObject* buildRunwayEndDict(const SRunwayEnd& end);

// Fill the record's fields from a dictionary (a missing key reads 0 or an empty text, a text
// keeps at most its field's width less one character). The chain pointers, and an airport's
// runway and communication lists, are left as they are.
void readAirportDict(PyObject* dict, SAirport* airport);
void readNavaidDict(PyObject* dict, SNavaid* navaid);

// The list of a chain (list flag 1), after which the chain goes back to the host's release
// entry of its kind whatever the build gave.
template <class Record, class FreeEntry>
PyObject* listAndFree(Record* head, PyObject* (*build)(const Record*, int), int freeIndex) {
    PyObject* list = build(head, 1);
    callHost<FreeEntry>(freeIndex, head);
    return list;
}
// A dictionary and its distance as "(Of)"; the tuple takes the dictionary's only reference.
PyObject* withDistance(PyObject* dict, float distance);

PyObject* zylNearestCenterComm(PyObject* self, PyObject* args);
PyObject* zylNearestAirport(PyObject* self, PyObject* args);
PyObject* zylSearchNavaidsByID(PyObject* self, PyObject* args);
PyObject* zylSearchNavaidsByName(PyObject* self, PyObject* args);
PyObject* zylSearchWaypointsByName(PyObject* self, PyObject* args);
PyObject* zylSearchAirportsByFAA(PyObject* self, PyObject* args);
PyObject* zylSearchAirportsByICAO(PyObject* self, PyObject* args);
PyObject* zylSearchAirportsByKey(PyObject* self, PyObject* args);
PyObject* zylSearchAirportsByName(PyObject* self, PyObject* args);
PyObject* zylSearchILS(PyObject* self, PyObject* args);
PyObject* zylGetTunedType(PyObject* self, PyObject* args);
PyObject* zylGetTunedNavaid(PyObject* self, PyObject* args);
PyObject* zylGetTunedILS(PyObject* self, PyObject* args);
PyObject* zylGetTunedComm(PyObject* self, PyObject* args);
