// Feeds arbitrary text to the payload manager as a vehicle description and as a saved state,
// then sums its mass, changes each load as the weight window does, writes it and copies it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/variableload.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

const bool installed = [] {
    fuzztesting::enterWorkFolder("variableload_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    try {
        CVariableLoadManager manager;
        for (const char* type : {"sveh", "levl"}) {
            std::vector<char> bytes(data, data + size);
            CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
            manager.readFrom(stream, 1);
        }
        for (const auto& load : manager.loads()) {
            load->setLoad(load->load > 1000000 ? 0 : load->load + 10);
            load->setHighLimit(load->upperLimit > 1000000 ? 0 : load->upperLimit + 1);
            load->setLowLimit(1);
        }
        manager.computeMassProperties();
        for (const char* type : {"sveh", "levl"}) {
            CCountingStream counting(type, 1, CStream::kTextMode);
            manager.writeTo(counting, nullptr, nullptr);
        }
        std::unique_ptr<CVariableLoadManager> copy(manager.clone());
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
