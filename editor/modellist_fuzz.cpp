// Feeds arbitrary bytes to the model list reader as one list file and checks that every record
// it keeps fits its fields and names categories the list holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/placemodel.h"
#include "shape/strlist.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Runs once before the first input, so files the reader may touch are looked up from the
    // fuzzer's own work folder.
    fuzztesting::enterWorkFolder("modellist_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs above 65536 bytes are skipped, which bounds the time of one run.
    if (size > 1 << 16) return 0;
    CStrList categories;
    SceneryModelList records;
    readModelListText(reinterpret_cast<const char*>(data), size, categories, records, nullptr);
    const int read = categories.count();
    sortModelCategories(categories, records);
    // Sorting adds one entry, "Show All" at index 0, so 4 categories read become 5.
    if (categories.count() != read + 1 || std::strcmp(categories.get(0), "Show All") != 0) std::abort();
    SceneryModelIter walker(&records);
    while (SceneryModel* model = walker.getItem(true)) {
        if (std::memchr(model->file, 0, sizeof model->file) == nullptr || model->file[0] == '\0') std::abort();
        if (std::memchr(model->name, 0, sizeof model->name) == nullptr) std::abort();
        // A slot is -1 when unused, or an index from 1 up to count - 1. Index 0 is refused because
        // "Show All" is no category a record may name.
        for (std::int32_t slot : model->categories)
            if (slot == 0 || slot < -1 || slot >= categories.count()) std::abort();
        if (model->detail != 1 && model->detail != 3 && model->detail != 5) std::abort();
        delete model;
    }
    // Starts at 1 to pass over the added "Show All".
    for (int i = 1; i < categories.count(); ++i)
        if (std::strlen(categories.get(i)) > kLongestModelCategory) std::abort();
    return 0;
}
