// The interpreter keeps a few blocks of its own to the end of the process, also after
// Py_FinalizeEx; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\n"; }
