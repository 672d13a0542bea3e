// The zylsdk methods on the joystick, the simulation's date and time, the clocks and the
// host's geometry: great circles, angle wrapping, offsets and differences of positions, named
// objects' positions, positions made from text, the camera and the main window. The arithmetic
// is the host's; these methods only turn dictionaries into the host's records and back.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/zylsdkmodule.h"

// The polar offset of the great-circle entries: "p" pitch, "h" heading, "r" range, in the
// order of the host's record.
PyObject* buildPolarDict(const SDLLPolar& polar);
SDLLPolar readPolarDict(PyObject* dict);

PyObject* zylHasJoystickAxis(PyObject* self, PyObject* args);
PyObject* zylGetJoystickAxis(PyObject* self, PyObject* args);
PyObject* zylGetJoystickButtonCount(PyObject* self, PyObject* args);
PyObject* zylIsJoystickButtonPressed(PyObject* self, PyObject* args);
PyObject* zylGetDate(PyObject* self, PyObject* args);
PyObject* zylSetDate(PyObject* self, PyObject* args);
PyObject* zylGetTime(PyObject* self, PyObject* args);
PyObject* zylSetTime(PyObject* self, PyObject* args);
PyObject* zylGetTimeOfDay(PyObject* self, PyObject* args);
PyObject* zylAdvanceTime(PyObject* self, PyObject* args);
PyObject* zylGetDeltaTime(PyObject* self, PyObject* args);
PyObject* zylGetSystemTimer(PyObject* self, PyObject* args);
PyObject* zylGreatCircleDistance(PyObject* self, PyObject* args);
PyObject* zylGreatCirclePosition(PyObject* self, PyObject* args);
PyObject* zylGreatCirclePolar(PyObject* self, PyObject* args);
PyObject* zylWrap180(PyObject* self, PyObject* args);
PyObject* zylWrap360(PyObject* self, PyObject* args);
PyObject* zylWrapPi(PyObject* self, PyObject* args);
PyObject* zylWrapTwoPi(PyObject* self, PyObject* args);
PyObject* zylAddVector(PyObject* self, PyObject* args);
PyObject* zylSubtractVector(PyObject* self, PyObject* args);
PyObject* zylSubtractPosition(PyObject* self, PyObject* args);
PyObject* zylPositionFromNamedObject(PyObject* self, PyObject* args);
PyObject* zylDistanceToNamedObject(PyObject* self, PyObject* args);
PyObject* zylMakePosition(PyObject* self, PyObject* args);
PyObject* zylGetCameraPosition(PyObject* self, PyObject* args);
PyObject* zylMainWindowCoords(PyObject* self, PyObject* args);
