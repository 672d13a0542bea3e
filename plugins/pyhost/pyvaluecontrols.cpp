/*
 * Passes a window and a component number to a host entry and turns the answer into Python values,
 * parsing first so that bad arguments raise before the host is called.
 */
#include "plugins/pyhost/pyvaluecontrols.h"

#include <cstdint>

PyObject* controlFloat(PyObject* args, int entry) {
    int window = 0;
    int component = 0;
    if (!PyArg_ParseTuple(args, "ii", &window, &component)) return nullptr;
    return PyFloat_FromDouble(callHost<ZylGetWidgetFloatFn>(entry, window, component));
}

PyObject* controlSetFloat(PyObject* args, int entry) {
    int window = 0;
    int component = 0;
    float value = 0.0f;
    // The f code takes an int as well and narrows to a C float.
    if (!PyArg_ParseTuple(args, "iif", &window, &component, &value)) return nullptr;
    callHost<ZylSetWidgetFloatFn>(entry, window, component, value);
    return pythonNone();
}

PyObject* zylGetUITextSelection(PyObject*, PyObject* args) {
    int window = 0;
    int component = 0;
    if (!PyArg_ParseTuple(args, "ii", &window, &component)) return nullptr;
    // The host zeroes both slots for a missing field; an empty entry leaves them zero here.
    std::int32_t start = 0;
    std::int32_t end = 0;
    callHost<ZylGetWidgetPairFn>(kHostGetUITextSelection, window, component, &start, &end);
    // The l code reads a long, hence the casts.
    return Py_BuildValue("(ll)", static_cast<long>(start), static_cast<long>(end));
}
