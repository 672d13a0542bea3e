// The zylsdk methods on the value controls of script windows: scroll bars, sliders, text
// fields and progress bars. Scroll bar values and slider tick spacings are floats, every other
// value an integer; the host entry finds the control, and one it can't find (or of another
// kind) leaves setters without effect and getters at 0, 0.0, "" or (0, 0).
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/pywindows.h"

PyObject* controlFloat(PyObject* args, int entry);     // w, c -> float
PyObject* controlSetFloat(PyObject* args, int entry);  // w, c, value ("iif") -> None
PyObject* zylGetUITextSelection(PyObject* self, PyObject* args);

template <int Entry>
PyObject* zylControlFloat(PyObject*, PyObject* args) { return controlFloat(args, Entry); }
template <int Entry>
PyObject* zylControlSetFloat(PyObject*, PyObject* args) { return controlSetFloat(args, Entry); }
