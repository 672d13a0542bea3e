// Feeds arbitrary bytes to the readers of the moving world objects: an animated object with its
// segments, a hooked load with its hooks, a chain, and a flock of birds. The first byte picks
// text or binary mode (bit 0) and the class (bits 1-2); the rest is the object's description
// in a situation. What was read is prepared, run for a few frames, written and read back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/object/alerthook.h"
#include "core/sim/animobject.h"
#include "core/sim/birdgroup.h"
#include "core/sim/brick.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "core/object/testing/object_world.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

void quietAlert(const char*) {}

std::unique_ptr<CWorldObject> makeObject(int kind) {
    switch (kind) {
        case 0:
            return std::make_unique<CAnimatedObject>();
        case 1:
            return std::make_unique<CBrick>();
        case 2:
            return std::make_unique<CChain>();
        default:
            return std::make_unique<CBirdGroup>();
    }
}

void frames(CWorldObject& object, int kind) {
    for (int i = 0; i < 4; ++i) {
        const double dt = 0.05 + 0.1 * i;
        switch (kind) {
            case 0:
                static_cast<CAnimatedObject&>(object).simulateFor(dt);
                break;
            case 1:
                static_cast<CBrick&>(object).applyContactForces();
                static_cast<CBrick&>(object).applyHookForces();
                break;
            case 2:
                static_cast<CChain&>(object).simulateFor(dt);
                break;
            default:
                static_cast<CBirdGroup&>(object).simulateFor(dt);
                break;
        }
    }
}

void readRunAndRewrite(std::vector<char>& bytes, int mode, int kind) {
    try {
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 1, mode);
        std::unique_ptr<CWorldObject> object = makeObject(kind);
        object->readFrom(in, 1);
        if (kind == 2) static_cast<CChain&>(*object).setLength(object->position().altitude, 0.5);
        object->Prepare();
        object->markState2();
        frames(*object, kind);
        CCountingStream counting("levl", 1, mode);
        object->writeTo(counting, nullptr, nullptr);
        CMemoryStream out(counting.getCount() + 1, "levl", 1, mode);
        object->writeTo(out, nullptr, nullptr);
        out.rewind();
        std::unique_ptr<CWorldObject> back = makeObject(kind);
        back->readFrom(out, 1);
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("worldanim_fuzz");
    std::filesystem::create_directories("world");
    useFatalHandler(&throwFatal);
    useAlertFunction(&quietAlert);
    // A camera by the seeds' place, so flocks there fly.
    static CModelObject camera;
    camera.setPosition(makePosition(47.0 * 3600, 8.0 * 3600, 50.0));
    gCameraObject = &camera;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const int kind = (data[0] >> 1) & 3;
    std::vector<char> bytes(data + 1, data + size);
    readRunAndRewrite(bytes, mode, kind);
    return 0;
}
