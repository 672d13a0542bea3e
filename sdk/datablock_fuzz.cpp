// Feeds arbitrary bytes to the data block reader as a block's definition file: the block must
// survive reading, have one item per definition, and its items must answer reads, writes and
// a close without an owner to ask.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/object/eventhdl.h"
#include "sdk/datablock.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("datablock_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    fuzztesting::writeWholeFile("fuzz.blk", data, size);
    CEventHandler owner;
    CDataBlockSet set(&owner);
    SDataItem* items = nullptr;
    const std::int32_t count = set.openBlock("fuzz", "fuzz.blk", &items);
    if (!items) std::abort();
    CDataBlock* block = set.open("fuzz", nullptr);
    const std::size_t defined = block && block->definitions() ? block->definitions()->count() : 0;
    if (static_cast<std::size_t>(count) != defined) std::abort();
    if (set.refresh("fuzz") != count) std::abort();
    if (count > 0) {
        const std::uint32_t first = static_cast<std::uint32_t>(block->definitions()->at(0).tagValue());
        SDataItem item{};
        set.readItem("fuzz", tagTextOfTag(first), 0, &item);
        set.writeItemByTag("fuzz", tagTextOfTag(first), 0, 7);
    }
    set.writeAll("fuzz");
    if (set.close("fuzz") != 1) std::abort();
    return 0;
}
