// The zylsdk methods on script windows and their controls: opening, closing, showing and
// hiding a window laid out from a ".win" template, asking what a control is, and the buttons,
// check boxes, radio buttons and groups, menu bars, pop-up menus, labels, slider and group box
// captions in it. The plug-in keeps no window state: every method hands the script's window
// and component identifiers to a host entry, which finds the control. Events of the windows
// come back through the host's event notice to the owning script's EventNotice.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/zylsdkmodule.h"

PyObject* zylOpenWindow(PyObject* self, PyObject* args);
PyObject* zylCloseWindow(PyObject* self, PyObject* args);
PyObject* zylIsWindowOpen(PyObject* self, PyObject* args);
PyObject* zylIsComponentType(PyObject* self, PyObject* args);
PyObject* zylHideWindow(PyObject* self, PyObject* args);
PyObject* zylShowWindow(PyObject* self, PyObject* args);
PyObject* zylCheckUIMenuItem(PyObject* self, PyObject* args);
PyObject* zylEnableUIMenuItem(PyObject* self, PyObject* args);
PyObject* zylGetUIPopupItemSelection(PyObject* self, PyObject* args);

// The families of control methods that differ only in their host entry. Every one takes the
// window and the component identifier first; `ints` counts them with the integers after them.
PyObject* controlText(PyObject* args, int entry);                 // w, c -> str
PyObject* controlInt(PyObject* args, int entry);                  // w, c -> int
PyObject* controlAction(PyObject* args, int entry, int ints);     // ints integers -> None
PyObject* controlSetText(PyObject* args, int entry, int ints);    // ints integers, a text -> None

template <int Entry>
PyObject* zylControlText(PyObject*, PyObject* args) { return controlText(args, Entry); }
template <int Entry>
PyObject* zylControlInt(PyObject*, PyObject* args) { return controlInt(args, Entry); }
template <int Entry, int Ints>
PyObject* zylControlAction(PyObject*, PyObject* args) { return controlAction(args, Entry, Ints); }
template <int Entry, int Ints>
PyObject* zylControlSetText(PyObject*, PyObject* args) { return controlSetText(args, Entry, Ints); }
