// Feeds arbitrary text to the lookup table reader (fmt1, fmt3, nested data entries and
// polynomials), then prepares the table, looks it up at spread arguments, writes it and
// clones it. A corrupt table can only end in the fatal report.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/base/table.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

const bool installed = [] {
    fuzztesting::enterWorkFolder("table_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    std::vector<char> bytes(data, data + size);
    try {
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, CStream::kTextMode);
        CTable table;
        table.readFrom(stream, 1);
        table.prepare();
        const double args[] = {-1e300, -1.0, 0.0, 0.5, 1.0, 3.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                               2.0,    -0.5};
        for (double x : args) (void)table.lookup(x);
        CCountingStream counting("sveh", 1, CStream::kTextMode);
        table.writeTo(counting, nullptr, nullptr);
        std::unique_ptr<CTable> copy(table.clone());
        if (copy) {
            copy->prepare();
            for (double x : args) (void)copy->lookup(x);
        }
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
