// The set-up of the zylsdk fuzz targets: one isolated interpreter for the whole run and a
// host API table holding only the entries the target fakes, with the script modules
// registered on it.
#pragma once

#include <cstdlib>
#include <initializer_list>

#include "plugins/pyhost/zylsdkmodule.h"

// The interpreter lives to the end of the run; what it holds then is no leak of ours. (Each
// fuzz target is one file, so this stands once in its program.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\n"; }

struct SFuzzHostFake {
    int entry;
    ZylHostEntry function;
};

template <class Function>
SFuzzHostFake fuzzHostFake(int entry, Function* function) {
    return {entry, reinterpret_cast<ZylHostEntry>(function)};
}

// Every entry without a fake stays empty. A Python that does not start ends the run: no
// input could be tried.
inline void startFuzzHost(std::initializer_list<SFuzzHostFake> fakes) {
    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    const PyStatus status = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status)) std::abort();
    static ZylHostEntry table[ZYL_HOST_API_ENTRIES] = {};
    for (const SFuzzHostFake& fake : fakes) table[fake.entry] = fake.function;
    copyHostApi(table, nullptr);
    registerScriptModules();
}
