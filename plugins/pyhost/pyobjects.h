// The zylsdk methods on world objects: finding and listing them, their kind, names, tail
// numbers and models, the vehicles a script creates, gestalt flags, and the state queries
// (position, motion, air data, ground contact, engines). Most take an optional object
// reference first; without it they act on the user object. Each is a thin conversion around
// host entries; a getter whose entry fails answers zero.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/zylsdkmodule.h"

PyObject* zylGetObject(PyObject* self, PyObject* args);
PyObject* zylGetUserObject(PyObject* self, PyObject* args);
PyObject* zylGetAircraft(PyObject* self, PyObject* args);
PyObject* zylGetObjects(PyObject* self, PyObject* args);
PyObject* zylIsObjectValid(PyObject* self, PyObject* args);
PyObject* zylObjectType(PyObject* self, PyObject* args);
PyObject* zylGetObjectName(PyObject* self, PyObject* args);
PyObject* zylSetObjectName(PyObject* self, PyObject* args);
PyObject* zylGetTailNumber(PyObject* self, PyObject* args);
PyObject* zylSetTailNumber(PyObject* self, PyObject* args);
PyObject* zylCreateVehicle(PyObject* self, PyObject* args);
PyObject* zylDisposeVehicle(PyObject* self, PyObject* args);
PyObject* zylSetVehiclePath(PyObject* self, PyObject* args);
PyObject* zylGestalt(PyObject* self, PyObject* args);
PyObject* zylGetPosition(PyObject* self, PyObject* args);
PyObject* zylSetPosition(PyObject* self, PyObject* args);
PyObject* zylSetSpeed(PyObject* self, PyObject* args);
PyObject* zylGetEngineState(PyObject* self, PyObject* args);
PyObject* zylAllEnginesRunning(PyObject* self, PyObject* args);

// The families of methods that differ only in their host entry.
PyObject* loadObjectModel(PyObject* args, int entry);       // name, tag
PyObject* selectObjectModel(PyObject* args, int entry);     // tag
PyObject* changeObjectGestalt(PyObject* args, int entry);   // flags
PyObject* objectVectorByValue(PyObject* args, int entry);   // the entry returns the vector
PyObject* objectVectorByOut(PyObject* args, int entry);     // the entry writes the vector
PyObject* setObjectVector(PyObject* args, int entry);
PyObject* objectFloat(PyObject* args, int entry);
PyObject* objectInt(PyObject* args, int entry);
PyObject* objectAction(PyObject* args, int entry);          // no argument, no result

template <int Entry>
PyObject* zylLoadObjectModel(PyObject*, PyObject* args) { return loadObjectModel(args, Entry); }
template <int Entry>
PyObject* zylSelectObjectModel(PyObject*, PyObject* args) { return selectObjectModel(args, Entry); }
template <int Entry>
PyObject* zylChangeObjectGestalt(PyObject*, PyObject* args) { return changeObjectGestalt(args, Entry); }
template <int Entry>
PyObject* zylObjectVector(PyObject*, PyObject* args) { return objectVectorByValue(args, Entry); }
template <int Entry>
PyObject* zylObjectStateVector(PyObject*, PyObject* args) { return objectVectorByOut(args, Entry); }
template <int Entry>
PyObject* zylSetObjectVector(PyObject*, PyObject* args) { return setObjectVector(args, Entry); }
template <int Entry>
PyObject* zylObjectFloat(PyObject*, PyObject* args) { return objectFloat(args, Entry); }
template <int Entry>
PyObject* zylObjectInt(PyObject*, PyObject* args) { return objectInt(args, Entry); }
template <int Entry>
PyObject* zylObjectAction(PyObject*, PyObject* args) { return objectAction(args, Entry); }
