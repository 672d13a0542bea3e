// Feeds arbitrary bytes to the vehicle lights reader: as a lights description with every light
// class the registry makes, stepped, switched, cloned, written and read back. The first byte
// picks text or binary mode; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehiclelights.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

namespace {

// Filled on the first call and kept for the life of the process; the flag stops later calls from
// registering the five classes again.
CZylInstance* lightRegistry() {
    static CZylInstance registry;
    static bool filled = false;
    if (!filled) {
        registry.registerClass(category::vlit, makeTag("rlit"), &newObject<CRunningLight>);
        registry.registerClass(category::vlit, makeTag("flsh"), &newObject<CStrobeLight>);
        registry.registerClass(category::vlit, makeTag("spot"), &newObject<CSpotLight>);
        registry.registerClass(category::vlit, makeTag("keyd"), &newObject<CKeyframeLight>);
        registry.registerClass(category::vlit, makeTag("kspt"), &newObject<CKeyframeSpot>);
        filled = true;
    }
    return &registry;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("vehiclelights");
    // Set once, ahead of all inputs, so each run makes its lights from the same registry.
    gZylInstance = lightRegistry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no mode to pick, and data + 1 would lie past the end.
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, mode);
    // Declared before the manager, so it outlives the lights that point to it without owning it.
    CVehicle vehicle;
    CVehicleLightManager manager;
    manager.readFrom(in, 1);
    manager.setOwner(&vehicle);
    manager.switchAll(1);
    // About a sixtieth of a second in 1/65536 s (65536 / 60 = 1092.3), to agree with the seconds
    // passed to update.
    frameStep = 1093;
    for (int i = 0; i < 3; ++i) manager.update(1.0f / 60.0f);
    manager.switchNav(0);
    StringList files;
    manager.addDependencies(files);
    std::unique_ptr<CVehicleLightManager> copy(manager.clone());
    // This first writing only measures; its count sizes the memory stream that takes the second.
    CCountingStream counting("sveh", 1, mode);
    manager.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "sveh", 1, mode);
    manager.writeTo(out, nullptr, nullptr);
    out.rewind();
    CVehicleLightManager back;
    back.readFrom(out, 1);
    return 0;
}
