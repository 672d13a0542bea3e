// The zylsdk methods on the user's vehicle and the simulation's state: the vehicle's position,
// heights, headings, climb, bank and pitch, the run, pause and slew switches, the screen size
// and the key command a script presses. Without a user vehicle the queries answer 0.0 (the
// position None), never an error.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

// An entry without arguments that answers an integer (IsSimulating, the camera kind queries).
PyObject* sceneQuery(PyObject* args, int entry);

PyObject* zylUserPosition(PyObject* self, PyObject* args);
PyObject* zylUserAltitudeAGL(PyObject* self, PyObject* args);
PyObject* zylUserAltitudeMSL(PyObject* self, PyObject* args);
PyObject* zylUserTrueHeading(PyObject* self, PyObject* args);
PyObject* zylUserMagneticHeading(PyObject* self, PyObject* args);
PyObject* zylUserAltitudeRate(PyObject* self, PyObject* args);
PyObject* zylUserBankAngle(PyObject* self, PyObject* args);
PyObject* zylUserPitchAngle(PyObject* self, PyObject* args);
PyObject* zylIsSimulating(PyObject* self, PyObject* args);
PyObject* zylIsSlewing(PyObject* self, PyObject* args);
PyObject* zylIsPaused(PyObject* self, PyObject* args);
PyObject* zylSetSlewing(PyObject* self, PyObject* args);
PyObject* zylSetPaused(PyObject* self, PyObject* args);
PyObject* zylMimicKeystroke(PyObject* self, PyObject* args);
PyObject* zylScreenPIXX(PyObject* self, PyObject* args);
PyObject* zylScreenPIXY(PyObject* self, PyObject* args);
