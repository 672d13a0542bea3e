// Feeds arbitrary bytes to the scenario reader as a file "Adventures\x.sce", read the way the
// scenario picker reads it: listed from disk, then through the file lookup in text mode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "support/testing/fuzz_testing.h"
#include "ui/windows/zylnow.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("zylnow_fuzz");
    std::filesystem::create_directories("Adventures");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    fuzztesting::writeWholeFile("Adventures/x.sce", data, size);
    SScenarioInfoList list;
    list.load();
    check(list.count() == 1);
    const SScenarioInfo& info = *list.first();
    check(info.file == "Adventures\\x.sce");
    for (const StringSB* text : {&info.name, &info.category, &info.situationFile, &info.description, &info.picture})
        check(text->text() != nullptr);
    return 0;
}
