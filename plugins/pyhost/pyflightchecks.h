// The zylsdk methods for script keys, the callback period and the flight checks: the key and
// period methods act on the running script; the checks test the user object's altitude,
// heading, airspeed or vertical rate against a target with tolerances.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

PyObject* zylSetCallbackRate(PyObject* self, PyObject* args);
PyObject* zylDefineKey(PyObject* self, PyObject* args);
PyObject* zylDefineKeyEvent(PyObject* self, PyObject* args);
PyObject* zylRemoveKeyEvent(PyObject* self, PyObject* args);
PyObject* zylAltitudeCheckAGL(PyObject* self, PyObject* args);
PyObject* zylAltitudeCheckMSL(PyObject* self, PyObject* args);
PyObject* zylHeadingCheck(PyObject* self, PyObject* args);
PyObject* zylAirspeedCheck(PyObject* self, PyObject* args);
PyObject* zylVerticalRateCheck(PyObject* self, PyObject* args);
