// The scenery editor's frame step over a world of placed objects, with its location window
// open (the step counts the model objects near the user) and one object selected and riding
// with the marker. The time of a step at 10,000 objects over the time at 1,000 ("ratio",
// measured in one run) stays at or below 12: the step walks the world once. "vs_plain_walk"
// compares the step at 10,000 with a plain loop over the same objects' positions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/sim/editobject.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "editor/sceneryeditor.h"

namespace editorstep_bench {

class StepWorld : public CSituation {
public:
    bool isMouseOverWorldView() override { return false; }
};

class LocationWindowOpen : public CSceneryEditorWindows {
public:
    bool locationWindowOpen() override { return true; }
    void setLocationField(std::uint32_t, const char* text) override { written += text[0]; }
    int written = 0;
};

class EditorBench {
public:
    EditorBench() : previous_(situation), current_(gCurrentObject), camera_(gCameraObject), focus_(gFocusObject) {
        situation = &world_;
        setSceneryEditorWindows(&windows_);
        user_ = new CModelObject;
        user_->setGestalt(gestalt::selectable);
        user_->setPosition(makePosition(100000.0, 800000.0, 0.0));
        world_.addObject(user_);
        user_->makeCurrent(1, 1);
        startSceneryEditor();
    }
    ~EditorBench() {
        releaseSceneryEditor();
        setSceneryEditorWindows(nullptr);
        gCurrentObject = current_;
        gCameraObject = camera_;
        gFocusObject = focus_;
        situation = previous_;
    }
    EditorBench(const EditorBench&) = delete;
    EditorBench& operator=(const EditorBench&) = delete;

    // Placed objects on a grid 100 ft apart around the user, until the world holds n of them.
    void growTo(int n) {
        while (placed_ < n) {
            auto* object = new CModelObject;
            object->setGestalt(gestalt::scenery);
            const double x = (placed_ % 100 - 50) * 100.0, z = (placed_ / 100 - 50) * 100.0;
            object->setPosition(addVector(user_->position(), SVector(x, 0.0, z)));
            world_.addObject(object);
            object->setHolder(gEditObject);
            if (placed_ == 0) selectSceneryObject(object);
            ++placed_;
        }
    }

    // Nanoseconds of one frame step, the quickest of `rounds`.
    static double stepTime(int rounds) {
        double best = 1e30;
        for (int r = 0; r < rounds; ++r) {
            const auto start = std::chrono::steady_clock::now();
            updateSceneryEditor();
            best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    }

    // The baseline: a plain walk over the positions of the world's objects.
    double plainWalkTime(int rounds) const {
        std::vector<const CWorldObject*> objects;
        for (std::uint32_t i = 1; i <= world_.allObjects->count(); ++i) objects.push_back(world_.allObjects->at(i));
        double best = 1e30;
        for (int r = 0; r < rounds; ++r) {
            const auto start = std::chrono::steady_clock::now();
            double sum = 0.0;
            for (const CWorldObject* object : objects) sum += object->position().latitude;
            benchmark::DoNotOptimize(sum);
            best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    }

private:
    StepWorld world_;
    LocationWindowOpen windows_;
    CModelObject* user_ = nullptr;
    int placed_ = 0;
    CSituation* previous_;
    CWorldObject* current_;
    CWorldObject* camera_;
    CWorldObject* focus_;
};

void BM_EditorStepAt10000Over1000(benchmark::State& state) {
    EditorBench bench;
    double small = 0.0, large = 0.0, plain = 0.0;
    for (auto _ : state) {
        bench.growTo(1000);
        small = EditorBench::stepTime(50);
        bench.growTo(10000);
        large = EditorBench::stepTime(20);
        plain = bench.plainWalkTime(20);
        state.SetIterationTime(large * 1e-9);
    }
    state.counters["ns_step_1000"] = small;
    state.counters["ns_step_10000"] = large;
    state.counters["ratio"] = small > 0.0 ? large / small : 0.0;
    state.counters["vs_plain_walk"] = plain > 0.0 ? large / plain : 0.0;
}
BENCHMARK(BM_EditorStepAt10000Over1000)->Iterations(1)->UseManualTime();

}  // namespace editorstep_bench
