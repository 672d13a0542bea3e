// Test support for the module zylsdk: an interpreter started for one test and stopped after
// it, and a host API table of fakes copied in as DLLInitPrivate copies the host's, both put
// back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "plugins/pyhost/testing/scoped_interpreter.h"
#include "plugins/pyhost/zylsdkmodule.h"

// A fixture with a running interpreter, zylsdk registered, and a table whose entries the test
// sets with `setEntry` before it calls `installHost`.
class ZylsdkModuleTest : public ::testing::Test {
public:
    ~ZylsdkModuleTest() override { Py_XDECREF(globals_); }

protected:
    void SetUp() override {
        ASSERT_TRUE(Py_IsInitialized());
        installHost();
    }
    void TearDown() override {
        PyErr_Clear();
        clearHostApi();
        clearHostHandles();
        setErrorStreamMaker(nullptr);
    }

    template <class Entry>
    void setEntry(int index, Entry entry) {
        table_[index] = reinterpret_cast<ZylHostEntry>(entry);
    }
    // Copies the table into the module and registers the modules again.
    void installHost() {
        copyHostApi(table_, &library_);
        registerScriptModules();
    }

    // Runs Python statements in a fresh namespace; false (with the error printed into
    // `error_`) when they raise.
    bool run(const std::string& code) {
        PyObject* result = PyRun_String(code.c_str(), Py_file_input, globals_, globals_);
        if (result == nullptr) {
            PyObject* type = nullptr;
            PyObject* value = nullptr;
            PyObject* trace = nullptr;
            PyErr_Fetch(&type, &value, &trace);
            PyErr_NormalizeException(&type, &value, &trace);
            error_ = exceptionName(type);
            Py_XDECREF(type);
            Py_XDECREF(value);
            Py_XDECREF(trace);
            return false;
        }
        Py_DECREF(result);
        return true;
    }
    // The repr of a Python expression evaluated in the namespace, or "<" and the name of the
    // exception it raised ">".
    std::string reprOf(const std::string& expression) {
        if (!run("shown_ = repr(" + expression + ")\n")) return "<" + error_ + ">";
        const char* text = PyUnicode_AsUTF8(global("shown_"));
        return text == nullptr ? "" : text;
    }
    // A global of the namespace (borrowed), or null.
    PyObject* global(const char* name) const { return PyDict_GetItemString(globals_, name); }
    long globalInt(const char* name) const {
        PyObject* value = global(name);
        return value == nullptr ? -999 : PyLong_AsLong(value);
    }

    static std::string exceptionName(PyObject* type) {
        if (type == nullptr || !PyType_Check(type)) return "";
        return reinterpret_cast<PyTypeObject*>(type)->tp_name;
    }

    ScopedPythonInterpreter python_;
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
    int library_ = 0;
    PyObject* globals_ = makeGlobals();
    std::string error_;

private:
    static PyObject* makeGlobals() {
        if (!Py_IsInitialized()) return nullptr;
        PyObject* globals = PyDict_New();
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
        return globals;
    }
};
