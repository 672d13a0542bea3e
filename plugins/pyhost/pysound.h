// The zylsdk methods on sounds and movies: play one sound or a chain of them, stop and steer a
// playing sound by the handle the host gave it, and open a movie window.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

PyObject* zylPlaySound(PyObject* self, PyObject* args);
PyObject* zylPlaySounds(PyObject* self, PyObject* args);
PyObject* zylStopSound(PyObject* self, PyObject* args);
PyObject* zylIsSoundValid(PyObject* self, PyObject* args);
PyObject* zylSetSoundVolume(PyObject* self, PyObject* args);
PyObject* zylSetSoundPosition(PyObject* self, PyObject* args);
PyObject* zylSetSoundDirection(PyObject* self, PyObject* args);
PyObject* zylSetSoundVelocity(PyObject* self, PyObject* args);
PyObject* zylSetSoundFrequency(PyObject* self, PyObject* args);
PyObject* zylPlayMovie(PyObject* self, PyObject* args);
