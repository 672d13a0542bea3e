// The zylsdk methods on the table lists, graphs and pictures of script windows and on file
// dialogs. Lists and graphs are addressed by (window, component) as every control; a file
// dialog by the script's own id, and its result comes back to the script's EventNotice.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/pywindows.h"

PyObject* zylAddUIListColumn(PyObject* self, PyObject* args);
PyObject* zylAddUIListRow(PyObject* self, PyObject* args);
PyObject* zylGetUIListSelectedRow(PyObject* self, PyObject* args);
PyObject* zylSelectUIListRow(PyObject* self, PyObject* args);
PyObject* zylGetUIListCellText(PyObject* self, PyObject* args);
PyObject* zylAddUIGraphTrace(PyObject* self, PyObject* args);
PyObject* zylAddUIGraphTracePoint(PyObject* self, PyObject* args);
PyObject* zylSetUIGraphTraceRange(PyObject* self, PyObject* args);
PyObject* zylSetUIGraphGridRange(PyObject* self, PyObject* args);
PyObject* zylSetUIGraphGridSpacing(PyObject* self, PyObject* args);
PyObject* zylGetUIGraphGridRange(PyObject* self, PyObject* args);
PyObject* zylGetUIGraphGridSpacing(PyObject* self, PyObject* args);
PyObject* zylOpenFileDialog(PyObject* self, PyObject* args);
PyObject* zylSaveFileDialog(PyObject* self, PyObject* args);
PyObject* zylGetFilePath(PyObject* self, PyObject* args);
