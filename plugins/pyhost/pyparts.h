// The zylsdk methods on the named parts of an object's model: moving, turning, showing and
// hiding them, and driving the key frames of keyframed models. Every one takes an object
// reference in front, or acts on the user vehicle without one.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/zylsdkmodule.h"

PyObject* zylGetPartPosition(PyObject* self, PyObject* args);
PyObject* zylSetPartPosition(PyObject* self, PyObject* args);
PyObject* zylGetPartOrientation(PyObject* self, PyObject* args);
PyObject* zylSetPartOrientation(PyObject* self, PyObject* args);
PyObject* zylGetPartBodyOrientation(PyObject* self, PyObject* args);
PyObject* zylSetPartBodyOrientation(PyObject* self, PyObject* args);
PyObject* zylRotatePart(PyObject* self, PyObject* args);
PyObject* zylShowPart(PyObject* self, PyObject* args);
PyObject* zylHidePart(PyObject* self, PyObject* args);
PyObject* zylSetPart(PyObject* self, PyObject* args);
PyObject* zylSetPartFrame(PyObject* self, PyObject* args);
