// Feeds arbitrary bytes to the reader of the building substitution list and checks that
// what it keeps stays within the list's bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "editor/substitution.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("substitution_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const auto names = parseSubstitutionList(reinterpret_cast<const char*>(data), size);
    if (names.size() > kMostSubstituteModels) std::abort();
    for (const auto& name : names)
        if (name.empty() || name.size() > kLongestSubstituteName || name.find_first_of("/\\:") != name.npos)
            std::abort();
    return 0;
}
