// The primary flight display drawn at 300 x 300 into a 1024 x 768 32-bit frame (sphere,
// ladder, bank scale, command bars, speed tape with its rolling digits, scales and readouts,
// with the program's glass fonts and rolling digits), against a fill of the same 300 x 300 area in the same
// iteration. "ratio" is the display's time over the fill's (target: at most 4).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/sample_font.h"
#include "bench/side_by_side.h"
#include "cockpit/glass/testing/pfd_testing.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/uifonts.h"

namespace pfd_bench {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kDisplayLeft = 200, kDisplayTop = 150, kDisplaySize = 300;

// The four glass fonts loaded from the data and put back as they were after.
class ScopedGlassFonts {
public:
    ScopedGlassFonts() : kept_{uiFontMicr, uiFontTiny, uiFontSmal, uiFontTall} {
        const char* stems[] = {"ftmicro5", "fttiny7", "ftasci10", "ftthin24"};
        for (int i = 0; i < 4; ++i) {
            copySampleFont(stems[i]);
            fonts_[i].loadFont((std::string(stems[i]) + ".fnt").c_str());
            fonts_[i].remapPalette();
        }
        uiFontMicr = &fonts_[0];
        uiFontTiny = &fonts_[1];
        uiFontSmal = &fonts_[2];
        uiFontTall = &fonts_[3];
    }
    ~ScopedGlassFonts() {
        uiFontMicr = kept_[0];
        uiFontTiny = kept_[1];
        uiFontSmal = kept_[2];
        uiFontTall = kept_[3];
    }
    ScopedGlassFonts(const ScopedGlassFonts&) = delete;
    ScopedGlassFonts& operator=(const ScopedGlassFonts&) = delete;

private:
    CBitFont fonts_[4];
    CBitFont* kept_[4];
};

void BM_PfdDraw(benchmark::State& state) {
    ScopedDrawState saved;
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4);
    mapFrameBuffer(screen.data(), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4);
    ScopedGlassFonts fonts;  // copies into the bench's own art folder
    std::filesystem::copy_file(std::filesystem::path(ZYL_PROGRAM_DIR) / "art" / "pfdfont.raw", "art/pfdfont.raw",
                               std::filesystem::copy_options::overwrite_existing);
    CPfdTestVehicle vehicle;
    vehicle.setIndicatedKnots(123.4);
    vehicle.setAttitude(-4.0, 17.0);
    CProbedPFD pfd;  // after the fonts: a display takes the glass fonts when made
    pfd.setOwner(&vehicle);
    pfd.activate();
    pfd.showLocalizer(0.3f, 1);
    pfd.surface.setViewport(kDisplayLeft, kDisplayTop, kDisplaySize, kDisplaySize, nullptr);
    pfd.draw();  // the tape's width comes from the frame before
    const CDrawSurface area(kDisplayLeft, kDisplayTop, kDisplaySize, kDisplaySize, nullptr);
    sideBySide(
        state,
        [&] {
            CDrawSurface::setColor(0x20, 0x30, 0x40);
            area.fillRect(0, 0, kDisplaySize - 1, kDisplaySize - 1);
            benchmark::DoNotOptimize(screen.data());
        },
        [&] {
            pfd.draw();
            benchmark::DoNotOptimize(screen.data());
        });
}
BENCHMARK(BM_PfdDraw)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace pfd_bench
