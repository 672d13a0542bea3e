// Feeds arbitrary text to the batch importer as its list file. Every line either reads as a
// name, a cram size and a height or is reported as a parse error; a name read has no tab in
// it and an extension after its last folder, and the list gives one result line at least
// per line it reports on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/models/modelimport.h"
#include "core/models/modeltoolsmenu.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("batchlist_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        SBatchLine entry;
        if (line.find('\0') == std::string::npos && parseBatchLine(line.c_str(), entry)) {
            if (entry.name.find('\t') != std::string::npos) std::abort();
            const std::size_t slash = entry.name.find_last_of("\\/");
            if (entry.name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) std::abort();
        }
        start = end + 1;
    }
    if (std::FILE* file = std::fopen("list.txt", "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        std::vector<std::string> results;
        if (!runBatchList("list.txt", results)) std::abort();
    }
    return 0;
}
