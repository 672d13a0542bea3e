// The zylsdk methods that ask the host about the world around a position: inside a polygon,
// a circle or an airport's bounds, the ground's height, slope and kind, and where a straight
// line first meets the terrain or an object.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/zylsdkmodule.h"

// The answer of the ray entry: "collided" 0 or 1, the hit "pos" and the "object" hit (the
// empty reference for terrain or nothing). A new reference, null with an error set.
PyObject* buildIntersectionDict(const SRayHit& hit);

PyObject* zylPointInRegion(PyObject* self, PyObject* args);
PyObject* zylPointInCircle(PyObject* self, PyObject* args);
PyObject* zylPointInAirport(PyObject* self, PyObject* args);
PyObject* zylCalculateRunwayRegions(PyObject* self, PyObject* args);
PyObject* zylGroundHeight(PyObject* self, PyObject* args);
PyObject* zylGroundNormal(PyObject* self, PyObject* args);
PyObject* zylRayWorldIntersection(PyObject* self, PyObject* args);
PyObject* zylGetGroundTypeAtPos(PyObject* self, PyObject* args);
