// Feeds arbitrary bytes to the response-file reader as a response file, read unattended:
// every member line lands in "level.lst" cut to 511 characters, and a build that follows
// stays inside the work folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/podset.h"
#include "shape/filemanager.h"
#include "support/testing/fuzz_testing.h"

namespace {
CFileManagerScreens quietScreens;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("responsefile_fuzz");
    setFileManagerScreens(&quietScreens);
    podSet = nullptr;
    std::FILE* f = std::fopen("member.txt", "wb");
    if (f) {
        std::fputs("a member", f);
        std::fclose(f);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    fuzztesting::writeWholeFile("response.txt", data, size);
    {
        fileManager fm;
        fm.buildFromResponseFile("response.txt", 0, 1);
    }
    std::FILE* list = std::fopen("level.lst", "rb");
    if (list) {
        char line[600];
        while (std::fgets(line, sizeof line, list))
            if (std::string(line).size() > 513) std::abort();  // 511 characters and CR LF
        std::fclose(list);
    }
    // whatever was built goes; the work folder keeps its two fixtures
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string name = e.path().filename().string();
        if (name != "member.txt" && name != "gtfo.txt") std::filesystem::remove_all(e.path());
    }
    return 0;
}
