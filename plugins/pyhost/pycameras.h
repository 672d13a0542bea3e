// The zylsdk methods on the view: cameras by their tags, panning, zooming and placing the
// camera, stepping through and showing the cockpit panels, and pointing at a gauge. Angles
// come from scripts in degrees and go to the host in radians.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

PyObject* zylSelectCamera(PyObject* self, PyObject* args);
PyObject* zylCurrentCamera(PyObject* self, PyObject* args);
PyObject* zylHasCamera(PyObject* self, PyObject* args);
PyObject* zylIsInteriorCamera(PyObject* self, PyObject* args);
PyObject* zylIsExteriorCamera(PyObject* self, PyObject* args);
PyObject* zylPanCamera(PyObject* self, PyObject* args);
PyObject* zylZoomCamera(PyObject* self, PyObject* args);
PyObject* zylSelectPanel(PyObject* self, PyObject* args);
PyObject* zylPositionCamera(PyObject* self, PyObject* args);
PyObject* zylHiliteGauge(PyObject* self, PyObject* args);
PyObject* zylScrollToGauge(PyObject* self, PyObject* args);

// The panel steps without arguments (SelectRightPanel … HidePanel, the VFR and IFR sets).
PyObject* panelAction(PyObject* args, int entry);
template <int Entry>
PyObject* zylPanelAction(PyObject*, PyObject* args) { return panelAction(args, Entry); }
