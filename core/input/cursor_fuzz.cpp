// Feeds arbitrary bytes to the cursor manager as a cursor file: the cursor reads the
// tagged stream, then writes itself back and lists its files. A corrupt file can only end
// in the fatal report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "core/input/cursor.h"
#include "support/gtfo.h"
#include "core/base/stream.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The cursor file goes to "data" of a folder of its own.
    fuzztesting::enterWorkFolder("cursor_fuzz");
    std::filesystem::create_directories("data");
    useFatalHandler(&throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* file = std::fopen("data/fuzz.csr", "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CCursorManager manager;
    try {
        if (CMouseCursor* cursor = manager.findCursor("fuzz.csr")) {
            CMemoryStream out(4096u, "CURS", 1, CStream::kTextMode);
            cursor->writeTo(out, nullptr, nullptr);
            StringList files;
            manager.addDependencies(files);
        }
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
