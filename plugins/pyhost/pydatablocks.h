// The zylsdk methods on the user vehicle's data blocks: open, read, change, write back and
// close them. The blocks belong to the host; items come and go as dictionaries holding both
// views of their 32-bit value.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "plugins/pyhost/zylsdkmodule.h"

// "label", "intData" (the value's bits as a signed integer) and "floatData" (the same bits as
// a float). A new reference, null with an error set.
PyObject* buildDataItemDict(const SDataItem& item);
// The label and "floatData" stored as a float: "intData" is not read, so a dictionary read
// and written back unchanged writes the same bits.
SDataItem readDataItemDict(PyObject* dict);

PyObject* zylOpenDataBlock(PyObject* self, PyObject* args);
PyObject* zylCloseDataBlock(PyObject* self, PyObject* args);
PyObject* zylDataBlockSize(PyObject* self, PyObject* args);
PyObject* zylReadDataBlock(PyObject* self, PyObject* args);
PyObject* zylWriteDataBlock(PyObject* self, PyObject* args);
PyObject* zylReadDataItem(PyObject* self, PyObject* args);
PyObject* zylReadDataItemInt(PyObject* self, PyObject* args);
PyObject* zylReadDataItemFloat(PyObject* self, PyObject* args);
PyObject* zylWriteDataItem(PyObject* self, PyObject* args);
PyObject* zylWriteDataItemInt(PyObject* self, PyObject* args);
PyObject* zylWriteDataItemFloat(PyObject* self, PyObject* args);
