// zylsdk.SetUIListCellText as a script fills a table list: 200 rows of 4 columns through the
// program's host table, each cell addressed by window and component id, against the same 800
// cells set by calling the host entry straight from C with the same texts.
// "us_interpreter" is the same loop calling a method of the same kind that does nothing: what
// the interpreter's own call costs, which no work in zylsdk can save. It alone costs more than
// the entry, so the script's whole time over the entry's ("ratio_whole") stays above 2 even
// with zylsdk's share at nothing.
// "ratio" takes the interpreter's share out first (at most 2): parsing the arguments and
// handing the text over may not cost more than the entry's own search for the list and the
// cell's change.
// "us_script_alone" is the script's fill with the entry left empty: the part that is Python's.
#include "plugins/pyhost/zylsdkmodule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <string>

#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "plugins/pyhost/testing/scoped_interpreter.h"
#include "sdk/hostapi.h"
#include "sdk/sdkwindow.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/tablelist.h"

namespace pylistcells_bench {

constexpr int kRows = 200, kColumns = 4;
constexpr std::int32_t kWindowId = 7;
constexpr std::int32_t kListId = ZYL_TAG('l', 'i', 's', 't');
const std::array<const char*, kColumns> kTexts = {"XZVA", "ZYLVANE VALLEY", "12.5", "064"};

PyObject* doNothing(PyObject*, PyObject*) { Py_RETURN_NONE; }
PyMethodDef idleMethods[] = {{"SetUIListCellText", doNothing, METH_VARARGS, nullptr}, {nullptr, nullptr, 0, nullptr}};
PyModuleDef idleModule = {PyModuleDef_HEAD_INIT, "idle", nullptr, -1, idleMethods, nullptr, nullptr, nullptr, nullptr};

// A desktop of its own with one script window holding the list, zylsdk over the program's
// host table, and Python running while it lasts.
class CListScene {
public:
    CListScene() : previous_(desktop) {
        desktop = new CDesktop;
        desktop->setBounds(0, 0, 1024, 768);
        auto* window = new CZylSDKWindow(nullptr, nullptr);
        window->setId(kWindowId);
        auto* list = new CTableList;
        list->addTo(window, static_cast<std::uint32_t>(kListId));
        for (int c = 0; c < kColumns; ++c) list->addColumn(60, "");
        list->addRows(kRows, 12);
        fillHostApi(table_);
        copyHostApi(table_, nullptr);
        if (!Py_IsInitialized()) return;
        registerScriptModules();
        globals_ = PyDict_New();
        PyDict_SetItemString(globals_, "__builtins__", PyEval_GetBuiltins());
        PyObject* idle = PyModule_Create(&idleModule);
        const bool idleThere = idle != nullptr && PyDict_SetItemString(globals_, "idle", idle) == 0;
        Py_XDECREF(idle);
        // The fill as a script's callback writes it: a function of the module.
        const std::string setup = "import zylsdk\ntexts = ['" + std::string(kTexts[0]) + "', '" + kTexts[1] + "', '" +
                                  kTexts[2] + "', '" + kTexts[3] + "']\nlist_id = " + std::to_string(kListId) +
                                  "\ndef fill():\n"
                                  "    for row in range(200):\n"
                                  "        for column in range(4):\n"
                                  "            zylsdk.SetUIListCellText(7, list_id, row, column, texts[column])\n"
                                  "def idle_fill():\n"
                                  "    for row in range(200):\n"
                                  "        for column in range(4):\n"
                                  "            idle.SetUIListCellText(7, list_id, row, column, texts[column])\n";
        PyObject* ran = PyRun_String(setup.c_str(), Py_file_input, globals_, globals_);
        Py_XDECREF(ran);
        PyErr_Clear();
        fill_ = Py_CompileString("fill()\n", "<fill>", Py_file_input);
        if (idleThere) idleFill_ = Py_CompileString("idle_fill()\n", "<idle fill>", Py_file_input);
    }
    ~CListScene() {
        Py_XDECREF(idleFill_);
        Py_XDECREF(fill_);
        Py_XDECREF(globals_);
        clearHostApi();
        delete desktop;
        desktop = previous_;
    }
    CListScene(const CListScene&) = delete;
    CListScene& operator=(const CListScene&) = delete;

    bool ready() const { return fill_ != nullptr && idleFill_ != nullptr && globals_ != nullptr; }
    bool fillFromScript() const { return run(fill_); }
    // The interpreter's share: the same loop and arguments into a method that does nothing.
    double secondsOfInterpreter() const {
        return secondsPerCall([&] { run(idleFill_); }, 20);
    }
    void fillFromC() const {
        const auto entry = reinterpret_cast<ZylSetListCellTextFn>(table_[kHostSetUIListCellText]);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) entry(kWindowId, kListId, row, column, kTexts[column]);
    }
    // The script's own share: the same fill with entry 457 left empty.
    double secondsWithoutEntry() {
        ZylHostEntry emptied[ZYL_HOST_API_ENTRIES];
        std::copy(std::begin(table_), std::end(table_), std::begin(emptied));
        emptied[kHostSetUIListCellText] = nullptr;
        copyHostApi(emptied, nullptr);
        const double seconds = secondsPerCall([&] { fillFromScript(); }, 20);
        copyHostApi(table_, nullptr);
        return seconds;
    }
    std::string cell(int row, int column) const {
        char text[ZYL_UI_TEXT_CAPACITY] = {};
        reinterpret_cast<ZylGetListCellTextFn>(table_[kHostGetUIListCellText])(kWindowId, kListId, row, column, text);
        return text;
    }

private:
    bool run(PyObject* code) const {
        PyObject* result = PyEval_EvalCode(code, globals_, globals_);
        if (result == nullptr) {
            PyErr_Clear();
            return false;
        }
        Py_DECREF(result);
        return true;
    }

    CDesktop* previous_;
    ScopedPythonInterpreter python_;  // stops after the rest has let go of Python
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
    PyObject* globals_ = nullptr;
    PyObject* fill_ = nullptr;
    PyObject* idleFill_ = nullptr;
};

void BM_ScriptFillsTableList(benchmark::State& state) {
    CListScene scene;
    if (!scene.ready() || !scene.fillFromScript() || scene.cell(kRows - 1, kColumns - 1) != kTexts[kColumns - 1]) {
        state.SkipWithError("the script did not fill the list");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(scene.fillFromScript());
    const double script = secondsPerCall([&] { scene.fillFromScript(); }, 20);
    const double direct = secondsPerCall([&] { scene.fillFromC(); }, 20);
    state.counters["us_script"] = script * 1e6;
    state.counters["us_entry"] = direct * 1e6;
    state.counters["us_script_alone"] = scene.secondsWithoutEntry() * 1e6;
    const double interpreter = scene.secondsOfInterpreter();
    state.counters["us_interpreter"] = interpreter * 1e6;
    state.counters["ratio_whole"] = direct > 0 ? script / direct : 0;
    state.counters["ratio"] = direct > 0 ? (script - interpreter) / direct : 0;
}
BENCHMARK(BM_ScriptFillsTableList)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace pylistcells_bench
