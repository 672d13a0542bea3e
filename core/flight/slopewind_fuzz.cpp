// Feeds arbitrary text to the slope-wind model as a vehicle's `_SWD` file, then runs it over
// a few slopes and heights as the vehicle does each frame, prints its read-out and copies it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/slopewind.h"
#include "core/math/simutil.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

// The lambda runs once during static initialisation, so the work folder and the throwing fatal
// handler are in place before the first input arrives.
const bool installed = [] {
    fuzztesting::enterWorkFolder("slopewind_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

// The read-out text is thrown away, but debugPrint still has to build it.
class Discard : public CDebugTextTarget {
public:
    void appendText(const char*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    // A fatal report raised by bad text arrives here as an exception, which ends this input only.
    try {
        CSlopeWind model;
        // The input is const, so the stream gets a copy of its own.
        std::vector<char> bytes(data, data + size);
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, CStream::kTextMode);
        model.readFrom(stream, 1);
        model.prepare();
        // Level ground, a slope leaning to +x and a vertical wall.
        const SVector normals[] = {SVector(0.0, 1.0, 0.0), SVector(0.6, 0.8, 0.0), SVector(0.0, 0.0, 1.0)};
        SSlopeWindInput input;
        input.timeStep = 0.05f;
        for (const SVector& normal : normals) {
            for (float height : {0.0f, 15.0f, 800.0f}) {
                input.groundNormal = normal;
                input.heightAboveGround = height;
                input.elevation = 2000.0f + height;
                // The three heights give the ground types 0, 2 and 7.
                input.groundType = static_cast<int>(height) % 13;
                input.wind = SVector(-20.0, 0.0, 5.0);
                SVector out;
                model.slopeWind(input, out);
            }
        }
        Discard discard;
        model.debugPrint(discard);
        std::unique_ptr<CSlopeWind> copy(model.clone());
        copy->prepare();
        copy->update();
    } catch (const Fatal&) {
        // Clears what the report left behind, so that the next input starts afresh.
        resetGtfoForTests();
    }
    return 0;
}
