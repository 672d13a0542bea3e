// Feeds arbitrary bytes to the table reader of navdbgen, then writes what it read.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/navdb/dbtable.h"
#include "platform/testing/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered = (fuzztesting::enterFreshFolder("dbtable"), true);
    (void)entered;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::map<std::string, std::vector<DBRecord>> records;
    std::string error;
    if (readNavTable(in, records, error)) writeNavTables("out", records, 1, error);
    return 0;
}
