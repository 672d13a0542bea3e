// Feeds arbitrary bytes to the theme reader as "UI\Themes\fuzz.sch", read through the file
// lookup as the toolkit's start-up reads it; one more file exists to include, "UI\Themes\more.sch",
// and the fuzzed file may include itself. Pieces it may name: "UI\Themes\a.PBM" (4 x 3) and
// "UI\Themes\b.PBG" (two frames of 2 x 5). Every widget read is then bound to an artwork
// and drawn into a small frame, in the frame number the input's first byte gives (and
// around a cut-out when its bit 2 is set).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/drawsurface.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "support/testing/fuzz_testing.h"
#include "ui/toolkit/artwork.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/theme.h"

namespace {

void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) std::abort();
}

// The frame every input draws into, mapped for the whole run.
MappedFrame* themeFuzzFrame = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("theme_fuzz");
    std::filesystem::create_directories("UI/Themes");
    const char more[] = "WIDGET List\nCOLOR TEXT 1 2 3 0\nBITMAP LEFT UI\\Themes\\b.PBG\nWIDGETEND\n";
    writeFile("UI/Themes/more.sch", reinterpret_cast<const std::uint8_t*>(more), sizeof more - 1);
    pbmfiles::writePbm("UI/Themes/a.PBM", {{1, 2, -1, 3}, {4, 5, 6, 7}, {-1, -1, 8, 9}});
    pbmfiles::writePbg("UI/Themes/b.PBG", {pbmfiles::solid(2, 5, 10), pbmfiles::solid(2, 5, 11)});
    themeFuzzFrame = new MappedFrame(48, 32, 32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    writeFile("UI/Themes/fuzz.sch", data, size);
    loadThemes();
    SColour colour;
    themeColour("List", "TEXT", colour);
    if (colour.r < 0 || colour.r > 255) std::abort();
    const CDrawSurface surface(3, 2, 40, 28, nullptr);
    for (CThemeManager::SThemeEntry& theme : themeManager->themes) {
        for (CWidgetData& widget : theme.widgets) {
            CArtwork art;
            art.frame = size ? data[0] % 4 : 0;
            art.applyTheme(widget.name.c_str(), theme.id);
            // A theme whose id another entry took first: bind its widget directly.
            if (art.themeData != &widget) {
                art.themeData = &widget;
                art.loadPieces();
            }
            if (size && (data[0] & 4)) art.addCutout(1, 4, 4, 12, 9);
            art.drawArtwork(&surface);
        }
    }
    unloadThemes();
    return 0;
}
