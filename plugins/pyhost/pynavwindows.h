// The zylsdk methods on the navigation windows and the radios: an airport's or a navaid's
// information window from a script's dictionary, what the vector map draws and its zoom, and
// tuning a radio of the user's vehicle or reading what it is tuned to.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

PyObject* zylCreateAirportWindow(PyObject* self, PyObject* args);
PyObject* zylCloseAirportWindow(PyObject* self, PyObject* args);
PyObject* zylCreateNavaidWindow(PyObject* self, PyObject* args);
PyObject* zylCloseNavaidWindow(PyObject* self, PyObject* args);
PyObject* zylVectorMapZoom(PyObject* self, PyObject* args);
PyObject* zylTuneRadio(PyObject* self, PyObject* args);
PyObject* zylGetTunedFrequency(PyObject* self, PyObject* args);

// The vector map's drawing switches, one entry each.
PyObject* vectorMapSwitch(PyObject* args, int entry);
template <int Entry>
PyObject* zylVectorMapSwitch(PyObject*, PyObject* args) { return vectorMapSwitch(args, Entry); }
