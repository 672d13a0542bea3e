// The zylsdk methods on the navigation data around the user: the local navaids, ILS
// transmitters, stations, centres, airports and waypoints as lists, and the nearest navaid,
// ILS or station to a position with its distance.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

PyObject* zylLocalNavaids(PyObject* self, PyObject* args);
PyObject* zylLocalILS(PyObject* self, PyObject* args);
PyObject* zylLocalComms(PyObject* self, PyObject* args);
PyObject* zylLocalCenters(PyObject* self, PyObject* args);
PyObject* zylLocalAirports(PyObject* self, PyObject* args);
PyObject* zylLocalWaypoints(PyObject* self, PyObject* args);
PyObject* zylNearestNavaid(PyObject* self, PyObject* args);
PyObject* zylNearestNavaidByFreq(PyObject* self, PyObject* args);
PyObject* zylNearestILS(PyObject* self, PyObject* args);
PyObject* zylNearestComm(PyObject* self, PyObject* args);
PyObject* zylNearestAirportComm(PyObject* self, PyObject* args);
