// Feeds arbitrary text to the piston engine's reader (its tables, governors, fuel data,
// wear record, keyed parts and nested propeller) as a description, a saved state or a
// history, then prepares it, steps it, writes it in every mode and clones it. A corrupt
// description can only end in the fatal report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/propulsion/pistonengine.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

const bool installed = [] {
    fuzztesting::enterWorkFolder("engine_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    if (size == 0) return 0;
    static const char* const kTypes[] = {"sveh", "levl", "hist"};
    const char* type = kTypes[data[0] % 3];
    std::vector<char> bytes(data + 1, data + size);
    try {
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
        CPlaneEngine engine;
        engine.readFrom(stream, 1);
        engine.prepare();
        for (int i = 0; i < 20; ++i) {
            engine.setTimeStep(0.02f);
            engine.updateModel();
            engine.updateDamage();
            engine.postUpdate();
        }
        for (const char* out : kTypes) {
            CCountingStream counting(out, 1, CStream::kTextMode);
            engine.writeTo(counting, nullptr, nullptr);
        }
        std::unique_ptr<CEngine> copy(engine.clone());
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
