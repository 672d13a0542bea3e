// Feeds arbitrary bytes to the theme reader as "UI\Themes\fuzz.sch", read through the file
// lookup as the toolkit's start-up reads it; one more file exists to include, "UI\Themes\more.sch",
// and the fuzzed file may include itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/testing/fuzz_testing.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/theme.h"

namespace {

void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("theme_fuzz");
    std::filesystem::create_directories("UI/Themes");
    const char more[] = "WIDGET List\nCOLOR TEXT 1 2 3 0\nWIDGETEND\n";
    writeFile("UI/Themes/more.sch", reinterpret_cast<const std::uint8_t*>(more), sizeof more - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    writeFile("UI/Themes/fuzz.sch", data, size);
    loadThemes();
    SColour colour;
    themeColour("List", "TEXT", colour);
    if (colour.r < 0 || colour.r > 255) std::abort();
    unloadThemes();
    return 0;
}
