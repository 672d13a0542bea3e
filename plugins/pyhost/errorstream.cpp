// The error stream: sys.stderr of the scripts, gathering what Python writes (tracebacks) into
// one text that the error check hands to the host.
#include <string>

#include "plugins/pyhost/scripthost.h"

namespace {

std::string theErrorText;
// The type belongs to one interpreter: made at its first stream, dropped when it stops.
PyObject* streamType = nullptr;

// Appends a str as host text (code page 1252, what it cannot hold replaced).
bool appendText(PyObject* text) {
    if (!PyUnicode_Check(text)) {
        PyErr_SetString(PyExc_TypeError, "[write expected a string]");
        return false;
    }
    PyObject* bytes = PyUnicode_AsEncodedString(text, "cp1252", "replace");
    if (!bytes) return false;
    theErrorText.append(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    return true;
}

PyObject* streamWrite(PyObject*, PyObject* arguments) {
    PyObject* text = nullptr;
    if (!PyArg_ParseTuple(arguments, "U", &text)) return nullptr;
    if (!appendText(text)) return nullptr;
    Py_RETURN_NONE;
}

PyObject* streamWriteLines(PyObject*, PyObject* arguments) {
    PyObject* lines = nullptr;
    if (!PyArg_ParseTuple(arguments, "O", &lines)) return nullptr;
    if (!PySequence_Check(lines)) {
        PyErr_SetString(PyExc_TypeError, "[writelines expected sequence]");
        return nullptr;
    }
    const Py_ssize_t count = PySequence_Size(lines);
    if (count < 0) {
        PyErr_Clear();
        PyErr_SetString(PyExc_ValueError, "[length of sequence must be non-negative]");
        return nullptr;
    }
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PySequence_GetItem(lines, i);
        if (!item) return nullptr;
        const bool appended = appendText(item);
        Py_DECREF(item);
        if (!appended) return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* streamFlush(PyObject*, PyObject* arguments) {
    if (!PyArg_ParseTuple(arguments, "")) return nullptr;
    Py_RETURN_NONE;
}

PyMethodDef streamMethods[] = {
    {"write", streamWrite, METH_VARARGS, nullptr},
    {"writelines", streamWriteLines, METH_VARARGS, nullptr},
    {"flush", streamFlush, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot streamSlots[] = {
    {Py_tp_methods, streamMethods},
    {0, nullptr},
};

PyType_Spec streamSpec = {"error stream", 0, 0, Py_TPFLAGS_DEFAULT, streamSlots};

}  // namespace

PyObject* newErrorStream() {
    if (!Py_IsInitialized()) return nullptr;
    if (!streamType) streamType = PyType_FromSpec(&streamSpec);
    if (!streamType) return nullptr;
    return PyObject_CallNoArgs(streamType);
}

void dropErrorStreamType() { Py_CLEAR(streamType); }

const char* errorText() { return theErrorText.c_str(); }
void clearErrorText() { theErrorText.clear(); }
