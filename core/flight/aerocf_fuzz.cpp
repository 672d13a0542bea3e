// Feeds arbitrary text to the airfoil reader (its three coefficients with slopes, tables and
// polynomials, and its Mach tables), then evaluates the coefficients across blends and
// inputs. A corrupt airfoil can only end in the fatal report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/aerocf.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

const bool installed = [] {
    fuzztesting::enterWorkFolder("aerocf_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    std::vector<char> bytes(data, data + size);
    try {
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, CStream::kTextMode);
        CAirfoil foil;
        foil.readFrom(stream, 1);
        std::unique_ptr<CAirfoil> copy(foil.clone());
        for (CAeroCf* cf : {&foil.lift, &foil.drag, &foil.moment, &copy->lift}) {
            for (float blend : {0.0f, 0.25f, 1.0f}) {
                cf->setBlend(blend);
                for (float x : {-3.0f, -0.1f, 0.0f, 0.2f, 1.5f}) (void)cf->evaluate(x, 1.0f);
            }
        }
        char code[8];
        surfaceCodeFromName(foil.name.text(), code);
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
