// Feeds arbitrary bytes to the lens flare reader as a flare file: whatever the input, the
// tables hold no more than they have room for and every name ends inside its record; what a
// flare read without a fault writes reads back without one and writes the same again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/weather/lensflare.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

namespace {

void checkFlareTables(const CLensFlare& flare) {
    if (flare.layerCount() < 0 || flare.layerCount() > kMaxFlareLayers) std::abort();
    if (flare.rayCount() < 0 || flare.rayCount() > kMaxFlareRays) std::abort();
    for (int i = 0; i < flare.layerCount(); ++i)
        if (std::strlen(flare.layer(i).texture.name) > static_cast<std::size_t>(kFlareTextureNameLength)) std::abort();
}

// True when the file read without a fatal report.
bool readFlareFile(CLensFlare& flare, const char* name) {
    std::FILE* f = std::fopen(name, "rb");
    if (!f) std::abort();
    const int fatal = fuzztesting::fatalReports;
    flare.read(f);
    std::fclose(f);
    return fuzztesting::fatalReports == fatal;
}

std::string writtenFlare(CLensFlare& flare, const char* name) {
    std::FILE* out = std::fopen(name, "wb");
    if (!out) std::abort();
    flare.write(out);
    std::fclose(out);
    std::FILE* in = std::fopen(name, "rb");
    if (!in) std::abort();
    std::string text;
    for (int c; (c = std::fgetc(in)) != EOF;) text += static_cast<char>(c);
    std::fclose(in);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("lensflare_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    fuzztesting::writeWholeFile("flare.txt", data, size);
    CLensFlare flare;
    const bool clean = readFlareFile(flare, "flare.txt");
    checkFlareTables(flare);
    StringList names;
    flare.listFiles(names);
    if (static_cast<int>(names.count()) < flare.layerCount()) std::abort();
    if (!clean) return 0;
    const std::string first = writtenFlare(flare, "written.txt");
    CLensFlare again;
    if (!readFlareFile(again, "written.txt")) std::abort();
    checkFlareTables(again);
    if (writtenFlare(again, "again.txt") != first) std::abort();
    return 0;
}
