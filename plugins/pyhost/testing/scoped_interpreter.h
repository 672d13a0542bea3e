// An isolated Python interpreter for a test or a benchmark that needs one running.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

// Starts an isolated interpreter when none runs, and stops it again at the end.
class ScopedPythonInterpreter {
public:
    ScopedPythonInterpreter() {
        if (Py_IsInitialized()) return;
        PyConfig config;
        PyConfig_InitIsolatedConfig(&config);
        const PyStatus status = Py_InitializeFromConfig(&config);
        PyConfig_Clear(&config);
        started_ = !PyStatus_Exception(status);
    }
    ~ScopedPythonInterpreter() {
        if (started_) Py_FinalizeEx();
    }
    ScopedPythonInterpreter(const ScopedPythonInterpreter&) = delete;
    ScopedPythonInterpreter& operator=(const ScopedPythonInterpreter&) = delete;

private:
    bool started_ = false;
};
