// A cumulus layer drawn once a frame, its puffs moved with the eye and sorted far to near,
// into a renderer that only counts its lists: the setting at 50 (48 puffs) against 500. "ratio"
// is the time of a 500-puff frame over that of a 48-puff frame (at most 16: ten times the
// puffs and a sort); "allocations" what the frames after the first allocated (0).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/counting_view.h"
#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "core/math/viewpoint.h"
#include "core/weather/cumulus.h"
#include "platform/random.h"

namespace cumulus_bench {

// A scattered layer of `count` puffs at 6,000 ft under an eye at 5,000 ft that flies north
// east 300 ft a frame; the eye and the setting are put back when it goes.
class CumulusField {
public:
    explicit CumulusField(int count) : eye_(SViewPoint::eye), setting_(scatteredCloudCount) {
        SViewPoint::setEye(makePosition(47.0 * 3600, 8.0 * 3600, 5000.0));
        platform::seedRandom(5);
        scatteredCloudCount = count;
        layer_.setKind(kCloudScattered);
        layer_.setBase(6000);
        layer_.setThickness(2000);
        layer_.buildPuffs();
        frame();  // the first draw remembers the eye
    }
    ~CumulusField() {
        scatteredCloudCount = setting_;
        SViewPoint::setEye(eye_);
    }
    CumulusField(const CumulusField&) = delete;
    CumulusField& operator=(const CumulusField&) = delete;

    int puffs() const { return layer_.puffCount(); }
    void frame() {
        SViewPoint::setEye(addVector(SViewPoint::eye, SVector(200.0, 0.0, 220.0)));
        layer_.draw(SCloudFrame{});  // the pipeline's sky, no display list
    }

private:
    CCountingNorthView view_;
    SPosition eye_;
    std::int32_t setting_;
    CCumulus layer_;
};

void BM_CumulusFrame(benchmark::State& state) {
    long long allocations = 0;
    CumulusField few(50);
    CumulusField many(500);
    if (few.puffs() != 48 || many.puffs() != 500) state.SkipWithError("the fields are not full");
    const auto counted = [&](CumulusField& field) {
        const long long before = allocationCount.load();
        field.frame();
        allocations += allocationCount.load() - before;
    };
    sideBySide(
        state, [&] { counted(few); }, [&] { counted(many); });
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_CumulusFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Apply(fixedIterations);

}  // namespace cumulus_bench
