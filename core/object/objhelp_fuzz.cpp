// Feeds arbitrary bytes to the object-help reader as a help file, then renders the help, which
// wraps every text it read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/object/objhelp.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("objhelp_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, CStream::kTextMode);
    CObjectHelp help(StringSB("CFuzzNoFile"), "fuzz", "ZYL!", nullptr);
    help.readHelp(stream);
    (void)help.helpText();
    return 0;
}
