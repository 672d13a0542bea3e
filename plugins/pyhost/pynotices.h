// The zylsdk methods on files and pod volumes, timed notices, the user vehicle's checklists
// and the alert, OK/Cancel and debug boxes. A box belongs to the running script's host object,
// so its buttons' events reach that script's EventNotice under the script's own identifier.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/zylsdkmodule.h"

PyObject* zylDoesFileExist(PyObject* self, PyObject* args);
PyObject* zylDoesVolumeExist(PyObject* self, PyObject* args);
PyObject* zylNoticeToUser(PyObject* self, PyObject* args);
PyObject* zylIsChecklistRunning(PyObject* self, PyObject* args);
PyObject* zylRunChecklist(PyObject* self, PyObject* args);
PyObject* zylAlertBox(PyObject* self, PyObject* args);
PyObject* zylOKCancelBox(PyObject* self, PyObject* args);
PyObject* zylDebugString(PyObject* self, PyObject* args);
