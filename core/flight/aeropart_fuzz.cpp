// Feeds arbitrary text to the aero part manager as a description, binds every channel,
// applies the parts to a model that takes any part, writes the list, reads it back and copies
// it. A corrupt description can only end in the fatal report.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/aeropart.h"
#include "core/models/modelmanager.h"
#include "core/object/alerthook.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "core/object/testing/object_world.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

// Replaces the alert display with nothing, so a bad description does not stop the run at a
// message.
void quietAlert(const char*) {}

// Accepts every part name, so binding cannot fail for want of a matching model part. The fixed
// poses keep runs repeatable.
class AnyModel : public CModelManager, public CArticulatedPartAccess, public CKeyframeAccess {
public:
    bool partPosition(const char*, SVector& out) const override {
        out = SVector(1.0, 2.0, 3.0);
        return true;
    }
    bool partOrientation(const char*, SVector& out) const override {
        out = SVector(0.1, 0.2, 0.3);
        return true;
    }
    void setPartPosition(const char*, const SVector&) override {}
    void setPartOrientation(const char*, const SVector&) override {}
    void runKeyframe(const char*, double, double) override {}
};

// The initializer runs the setup once, so fatal reports are thrown as exceptions before the first
// input is read.
const bool installed = [] {
    fuzztesting::enterWorkFolder("aeropart_fuzz");
    useFatalHandler(&throwFatal);
    useAlertFunction(&quietAlert);
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    // The exact-size heap copy lets an address sanitizer notice a read past the input.
    std::vector<char> bytes(data, data + size);
    try {
        CAeroPartManager parts;
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, CStream::kTextMode);
        parts.readFrom(stream, 1);
        AnyModel model;
        parts.bindModel(&model);
        parts.captureRestPoses();
        // Static, because the bound channels are given its address; every channel shares this one
        // value.
        static double value = 0.3;
        for (const char* name : {"FLAP", "RUDDER", "AILERON", "ELEVATOR", "SPOILER"})
            parts.bindDeflection(name, &value);
        for (const char* name : {"LEADING", "TRAILING", "FLAP"}) parts.bindPosition(name, &value);
        parts.applyAll();
        // A dry run measures the text first, so the real buffer can be sized: a count of 40
        // allocates 41 bytes.
        CCountingStream counting("sveh", 1, CStream::kTextMode);
        parts.writeTo(counting, nullptr, nullptr);
        CMemoryStream out(counting.getCount() + 1, "sveh", 1, CStream::kTextMode);
        parts.writeTo(out, nullptr, nullptr);
        // The length comes from the write position, not from a terminator.
        std::string written(out.getData(), out.tell());
        CMemoryStream again(written.data(), static_cast<std::uint32_t>(written.size()), "sveh", 1, CStream::kTextMode);
        CAeroPartManager reread;
        reread.readFrom(again, 1);
        // Deleting the clone at once exercises the copy and its destructor while the source is
        // still alive.
        delete reread.clone();
    } catch (const Fatal&) {
        // Clears the fatal state so that one rejected input does not affect the next.
        resetGtfoForTests();
    }
    return 0;
}
