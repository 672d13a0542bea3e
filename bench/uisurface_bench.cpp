// The UI surface's bulk drawing against the C library doing the same bytes in the same
// iteration: fillRect of a 1024 x 768 picture against memset, a fan of lines against a plain
// loop storing the same number of pixels, and a half-scale copyBits against memcpy of the
// bytes it writes. "ratio" is the surface's time over the baseline's. The image canvas's copy
// of a 1024 x 768 view into the frame buffer runs against memcpy of the same rows into the
// same frame rows (target at most 1.5 at 32 bits; 16 bits, which converts each pixel,
// reported); a repeater over 5,000 lat/lon positions against ten draws of one over 500 (cost
// per item flat: at most 1.2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/imagecanvas.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/uibitmap.h"
#include "ui/toolkit/uisurface.h"

namespace uisurface_bench {

constexpr int kWidth = 1024, kHeight = 768;

bool makeSurface(CUISurface& s, int bits, int w, int h) {
    return bits == 32 ? s.createPixelsARGB(w, h, true) : s.createPixels1555(w, h, true);
}

void BM_UISurfaceFillRect(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    CUISurface surface;
    if (!makeSurface(surface, bits, kWidth, kHeight)) return state.SkipWithError("no buffer");
    const std::size_t bytes = static_cast<std::size_t>(surface.rowBytes) * kHeight;
    std::vector<std::uint8_t> plain(bytes);
    sideBySide(
        state,
        [&] {
            std::memset(plain.data(), 0x5A, bytes);
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            surface.fillRect({0, 0, kHeight, kWidth}, kUIColorGrey, true);
            benchmark::DoNotOptimize(surface.pixels);
        });
}
BENCHMARK(BM_UISurfaceFillRect)->ArgName("bits")->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_UISurfaceDrawLine(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    CUISurface surface;
    if (!makeSurface(surface, bits, kWidth, kHeight)) return state.SkipWithError("no buffer");
    // A fan of lines from the centre to every 8th pixel of the top edge.
    std::vector<std::uint32_t> plain(static_cast<std::size_t>(kWidth) * kHeight);
    const std::size_t plotted = static_cast<std::size_t>(kWidth / 8) * (kHeight / 2);
    sideBySide(
        state,
        [&] {
            std::uint32_t* p = plain.data();
            for (std::size_t i = 0; i < plotted; ++i) p[(i * 7919) % plain.size()] = 0x808080u;
            benchmark::DoNotOptimize(p);
        },
        [&] {
            for (int x = 0; x < kWidth; x += 8) surface.drawLine({kWidth / 2, kHeight / 2}, {x, 0}, kUIColorGrey, true, 1);
            benchmark::DoNotOptimize(surface.pixels);
        });
}
BENCHMARK(BM_UISurfaceDrawLine)->ArgName("bits")->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_UISurfaceHalfScaleCopy(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    CUISurface source, target;
    if (!makeSurface(source, bits, kWidth, kHeight) || !makeSurface(target, bits, kWidth / 2, kHeight / 2))
        return state.SkipWithError("no buffer");
    const std::size_t bytes = static_cast<std::size_t>(target.rowBytes) * (kHeight / 2);
    std::vector<std::uint8_t> plain(bytes);
    sideBySide(
        state,
        [&] {
            std::memcpy(plain.data(), source.pixels, bytes);
            benchmark::DoNotOptimize(plain.data());
        },
        [&] {
            source.copyBits(target, {0, 0, kHeight / 2, kWidth / 2});
            benchmark::DoNotOptimize(target.pixels);
        });
}
BENCHMARK(BM_UISurfaceHalfScaleCopy)->ArgName("bits")->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_ImageCanvasViewCopy(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    ScopedDrawState saved;
    MappedFrame frame(kWidth, kHeight, bits);
    ScopedDesktop screen(kWidth, kHeight);
    CUIImageCanvas canvas(nullptr);
    canvas.setBounds(0, 0, kWidth, kHeight);
    canvas.createViewBuffer();
    if (!canvas.hasPixels()) return state.SkipWithError("no buffer");
    const std::size_t rowBytes = static_cast<std::size_t>(kWidth) * (bits / 8);
    auto* picture = static_cast<std::uint8_t*>(canvas.pixels);
    for (int y = 0; y < kHeight; ++y) std::memset(picture + y * canvas.rowBytes, 0x37 + y % 64, rowBytes);
    // Every frame row must be written, and at 32 bits hold the picture's row.
    for (int y = 0; y < kHeight; ++y) std::memset(rowTable[y], 0, rowBytes);
    canvas.redraw();
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* row = rowTable[y];
        const bool shown = bits == 32 ? std::memcmp(row, picture + y * canvas.rowBytes, rowBytes) == 0
                                      : std::find_if(row, row + rowBytes, [](std::uint8_t b) { return b != 0; }) != row + rowBytes;
        if (!shown) return state.SkipWithError("the redraw left a frame row unwritten");
    }
    // The baseline writes the same frame rows from the same picture. A buffer of its own sits
    // wherever the heap puts it, and one 16 bytes past the picture modulo 4 KiB made memcpy
    // ten times slower than the canvas.
    sideBySide(
        state,
        [&] {
            for (int y = 0; y < kHeight; ++y) std::memcpy(rowTable[y], picture + y * canvas.rowBytes, rowBytes);
            benchmark::DoNotOptimize(rowTable[0]);
        },
        [&] {
            canvas.redraw();
            benchmark::DoNotOptimize(rowTable[0]);
        });
}
BENCHMARK(BM_ImageCanvasViewCopy)->ArgName("bits")->Arg(32)->Arg(16)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

SPosition benchAt(double latitude, double longitude) {
    SPosition p;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

void BM_LatLonRepeaterPerItem(benchmark::State& state) {
    ScopedDrawState saved;
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(kWidth, kHeight / 2);
    canvas.setViewBox(benchAt(324000, 0), benchAt(-324000, 0));
    struct SRepeated {
        explicit SRepeated(int count) {
            for (int i = 0; i < count; ++i) places.addPoint(benchAt((i * 7919) % 600000 - 300000.0, (i * 104729) % 1296000));
            auto* symbol = new CUILatLonBitmap;
            symbol->createPixels1555(8, 8, true);
            symbol->centred = true;
            repeater = std::make_unique<GUIRepeater>(&places, symbol, true);
        }
        CUIMultiLatLon places;
        std::unique_ptr<GUIRepeater> repeater;
    };
    SRepeated few(500), many(5000);
    sideBySide(
        state,
        [&] {
            for (int i = 0; i < 10; ++i) few.repeater->draw(canvas);
            benchmark::DoNotOptimize(canvas.pixels);
        },
        [&] {
            many.repeater->draw(canvas);
            benchmark::DoNotOptimize(canvas.pixels);
        });
}
BENCHMARK(BM_LatLonRepeaterPerItem)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace uisurface_bench
