// The zylsdk methods on the host's tagged stream files: open and close one through the
// script's stream dictionary, skip to a tag, and read or write numbers, texts, vectors,
// positions, times, time spans and messages. A dictionary that names no open stream (never
// opened, failed, or closed since) reaches no stream entry: reads answer zeros, writes write
// nothing.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

PyObject* zylOpenStream(PyObject* self, PyObject* args);
PyObject* zylCloseStream(PyObject* self, PyObject* args);
PyObject* zylSkipObject(PyObject* self, PyObject* args);
PyObject* zylAdvanceToTag(PyObject* self, PyObject* args);
PyObject* zylReadInt(PyObject* self, PyObject* args);
PyObject* zylReadFloat(PyObject* self, PyObject* args);
PyObject* zylReadString(PyObject* self, PyObject* args);
PyObject* zylReadVector(PyObject* self, PyObject* args);
PyObject* zylReadPosition(PyObject* self, PyObject* args);
PyObject* zylReadTime(PyObject* self, PyObject* args);
PyObject* zylReadTimeDelta(PyObject* self, PyObject* args);
PyObject* zylReadMessage(PyObject* self, PyObject* args);
PyObject* zylWriteTag(PyObject* self, PyObject* args);
PyObject* zylWriteInt(PyObject* self, PyObject* args);
PyObject* zylWriteFloat(PyObject* self, PyObject* args);
PyObject* zylWriteString(PyObject* self, PyObject* args);
PyObject* zylWriteVector(PyObject* self, PyObject* args);
PyObject* zylWritePosition(PyObject* self, PyObject* args);
PyObject* zylWriteTime(PyObject* self, PyObject* args);
PyObject* zylWriteTimeDelta(PyObject* self, PyObject* args);
PyObject* zylWriteMessage(PyObject* self, PyObject* args);
