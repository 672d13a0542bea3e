// A frame of the trainer-like panel: CCockpit::draw of a 1024 x 330 panel under the 3D view,
// with its anti-aliased edges and 40 gauges each restoring the art under it, against the bare
// blit of the same packed panel art at 16 and 32 bits per pixel. "ratio" is the panel's frame
// over the bare blit; "allocations" counts the allocations of a drawn frame (none expected).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gauge.h"
#include "core/models/camera.h"
#include "core/object/instance.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/testing/pbm_files.h"
#include "support/tag.h"
#include "core/object/testing/object_world.h"

namespace cockpitdraw_bench {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kPanelWidth = 1024, kPanelHeight = 330;
constexpr int kGauges = 40;

// A gauge that draws by restoring the panel art under it, as a gauge about to draw afresh does.
class ArtRestoringGauge : public CGauge {
public:
    void drawBitmap() override { drawBackground(); }
};

CStreamableObject* makeArtRestoringGauge(std::uint32_t category, std::uint32_t classTag) {
    if (category == makeTag("gage") && classTag == makeTag("bnch")) return new ArtRestoringGauge;
    return nullptr;
}

void appendLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The art: transparent above a curved glare shield, a face of one colour with lighter bezels;
// the edges follow the curve; the panel file places 40 gauges in four rows of ten.
void writeTrainerPanel() {
    pbmfiles::Rows art(kPanelHeight, std::vector<int>(kPanelWidth, 40));
    std::vector<std::uint8_t> edges;
    appendLe(edges, 1, 4);
    appendLe(edges, kPanelWidth / 8, 4);
    for (int x = 0; x < kPanelWidth; ++x) {
        const int dx = x - kPanelWidth / 2;
        const int shield = 30 - 30 * dx * dx / ((kPanelWidth / 2) * (kPanelWidth / 2));
        for (int y = 0; y < shield; ++y) art[y][x] = -1;
        if (x % 8 == 0) {
            const int x1 = std::min(x + 8, kPanelWidth - 1);
            const int dx1 = x1 - kPanelWidth / 2;
            const int shield1 = 30 - 30 * dx1 * dx1 / ((kPanelWidth / 2) * (kPanelWidth / 2));
            const int y0 = std::min(shield, shield1), y1 = std::max(shield, shield1);
            appendLe(edges, static_cast<std::uint32_t>(shield == y0 ? x : x1), 2);
            appendLe(edges, static_cast<std::uint32_t>(y0), 2);
            appendLe(edges, static_cast<std::uint32_t>(shield == y0 ? x1 : x), 2);
            appendLe(edges, static_cast<std::uint32_t>(y1), 2);
        }
    }
    std::string gauges;
    for (int i = 0; i < kGauges; ++i) {
        const int gx = 12 + (i % 10) * 100, gy = 50 + (i / 10) * 70;
        for (int y = gy - 3; y < gy + 63; ++y)
            for (int x = gx - 3; x < gx + 63; ++x) art[y][x] = 60;
        char id[5];
        std::snprintf(id, sizeof id, "g%03d", i);
        gauges += "<gage>\nbnch\n<bgno>\n<unid>\n" + std::string(id) + "\n<size>\n" + std::to_string(gx) + "\n" +
                  std::to_string(gy) + "\n60\n60\n<endo>\n";
    }
    pbmfiles::writePbm("art/benchpanel.pbm", art);
    std::vector<std::uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
        palette[3 * i] = static_cast<std::uint8_t>(i);
        palette[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
        palette[3 * i + 2] = static_cast<std::uint8_t>(i / 2);
    }
    pbmfiles::writeAct("art/benchpanel.ACT", palette);
    pbmfiles::writeBytes("art/benchpanel.AAI", edges);
    for (const char* name : {"divileft.pbm", "divirght.pbm"})
        pbmfiles::writePbm(std::string("art/") + name, pbmfiles::solid(8, 16, 3));
    std::filesystem::create_directories("data");
    std::FILE* file = std::fopen("data/benchpanel.PNL", "wb");
    const std::string text =
        "<bgno>\n<panl>\nbenchpanel.pbm\n<isiz>\n1024\n330\n<3Dxy>\n0\n-438\n<3Dsz>\n1024\n468\n"
        "<home>\n768\n0\n438\n" +
        gauges + "<endo>\n";
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void BM_CockpitFrame(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const PluginObjectFactory previous = usePluginObjectFactory(&makeArtRestoringGauge);
    const std::int32_t savedZoom = CCamera::currentZoom;
    writeTrainerPanel();
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * bits / 8);
    mapFrameBuffer(frame.data(), kScreenWidth, kScreenHeight, bits, 0);
    {
        CCockpit cockpit;
        cockpit.setIdentity("benchpanel.PNL", "frnt");
        cockpit.activate();
        CPackedBitmap bare;
        bare.loadPBM("benchpanel.pbm");
        cockpit.draw(1);  // the first frame may set things up

        long long allocations = 0;
        sideBySide(
            state,
            [&] {
                bare.draw(0, 438);
                benchmark::DoNotOptimize(frame.data());
            },
            [&] {
                const long long before = allocationCount.load();
                cockpit.draw(1);
                allocations += allocationCount.load() - before;
                benchmark::DoNotOptimize(frame.data());
            });
        state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
        cockpit.deactivate();
    }
    unmapFrameBuffer();
    usePluginObjectFactory(previous);
    CCamera::currentZoom = savedZoom;
}
BENCHMARK(BM_CockpitFrame)->Arg(16)->Arg(32)->UseManualTime()->Apply(fixedIterations);

}  // namespace cockpitdraw_bench
