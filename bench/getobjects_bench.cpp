// zylsdk.GetObjects as a script calls it: the real host table over a running situation, the
// host's chain turned into a list of reference dictionaries and handed back. The cost per
// object at 10,000 world objects over the cost per object at 100 ("ratio", measured in one
// run) stays at or below 2: the host walks its list once and the list is built once.
// "vs_plain_list" compares the call at 10,000 with a list of the same dictionaries built
// straight in Python, to show what the host's chain adds.
#include "plugins/pyhost/zylsdkmodule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "platform/testing/temp_folder.h"
#include "sdk/hostapi.h"

namespace getobjects_bench {

// A situation with zylsdk over the program's host table, and Python running while it lasts.
class ScriptWorld {
public:
    ScriptWorld() : current_(folder_.path()) {
        startSituation();
        fillHostApi(table_);
        copyHostApi(table_, nullptr);
        if (!Py_IsInitialized()) {
            PyConfig config;
            PyConfig_InitIsolatedConfig(&config);
            const PyStatus status = Py_InitializeFromConfig(&config);
            PyConfig_Clear(&config);
            startedPython_ = !PyStatus_Exception(status);
        }
        if (!Py_IsInitialized()) return;
        registerScriptModules();
        if (PyObject* zylsdk = PyImport_ImportModule("zylsdk")) {
            getObjects_ = PyObject_GetAttrString(zylsdk, "GetObjects");
            Py_DECREF(zylsdk);
        }
        noArguments_ = PyTuple_New(0);
    }
    ~ScriptWorld() {
        Py_XDECREF(getObjects_);
        Py_XDECREF(noArguments_);
        clearHostApi();
        if (startedPython_) Py_FinalizeEx();
        stopSituation();
    }
    ScriptWorld(const ScriptWorld&) = delete;
    ScriptWorld& operator=(const ScriptWorld&) = delete;

    bool ready() const { return situation && situation->allObjects && getObjects_ && noArguments_; }
    std::uint32_t objectCount() const { return situation->allObjects->count(); }
    // Adds plain world objects until the situation holds n.
    void growTo(std::uint32_t n) {
        while (objectCount() < n) situation->addObject(new CWorldObject);
    }

    // Nanoseconds per listed object of one GetObjects call, the quickest of `rounds`.
    double callPerObject(int rounds) {
        double best = 1e30;
        for (int r = 0; r < rounds; ++r) {
            const auto start = std::chrono::steady_clock::now();
            PyObject* list = PyObject_CallObject(getObjects_, noArguments_);
            const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            const Py_ssize_t listed = list ? PyList_Size(list) : 0;
            Py_XDECREF(list);
            if (listed > 0) best = std::min(best, ns / static_cast<double>(listed));
        }
        return best;
    }

    // The baseline: the same number of reference dictionaries put in a list by Python alone.
    double plainListPerObject(int rounds) {
        const std::uint32_t n = objectCount();
        double best = 1e30;
        for (int r = 0; r < rounds; ++r) {
            const auto start = std::chrono::steady_clock::now();
            PyObject* list = PyList_New(0);
            for (std::uint32_t i = 1; list && i <= n; ++i) {
                PyObject* ref = Py_BuildValue("{s:l,s:l,s:l}", "objectPtr", static_cast<long>(i), "superSig", 1L,
                                              "classSig", 2L);
                if (!ref || PyList_Append(list, ref) != 0) Py_CLEAR(list);
                Py_XDECREF(ref);
            }
            const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            Py_XDECREF(list);
            best = std::min(best, ns / static_cast<double>(n));
        }
        return best;
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder current_;
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
    bool startedPython_ = false;
    PyObject* getObjects_ = nullptr;
    PyObject* noArguments_ = nullptr;
};

void BM_GetObjectsPerObjectAt10000Over100(benchmark::State& state) {
    ScriptWorld world;
    if (!world.ready()) {
        state.SkipWithError("no situation or no zylsdk");
        return;
    }
    double small = 0.0;
    double large = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        world.growTo(100);
        if (world.objectCount() != 100) {
            state.SkipWithError("the situation starts with more than 100 objects");
            return;
        }
        small = world.callPerObject(200);
        world.growTo(10000);
        large = world.callPerObject(20);
        plain = world.plainListPerObject(20);
        state.SetIterationTime(large * 1e-9 * world.objectCount());
    }
    state.counters["ns_per_object_100"] = small;
    state.counters["ns_per_object_10000"] = large;
    state.counters["ns_per_object_plain_list"] = plain;
    state.counters["ratio"] = small > 0.0 ? large / small : 0.0;
    state.counters["vs_plain_list"] = plain > 0.0 ? large / plain : 0.0;
}
BENCHMARK(BM_GetObjectsPerObjectAt10000Over100)->Iterations(1)->UseManualTime();

}  // namespace getobjects_bench
