// Feeds arbitrary bytes to the exterior cameras' readers: a vehicle's chase spring record,
// stepped afterwards as the chase camera steps it, and a camera list of an object's data with
// the exterior families made by type.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/models/exteriorcamera.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("exteriorcamera");
    static CZylInstance registry;
    registry.registerClass(category::came, makeTag("spot"), &newObject<CSpotCam>);
    registry.registerClass(category::came, makeTag("demo"), &newObject<CDemoCam>);
    registry.registerClass(category::came, makeTag("obsv"), &newObject<CObserverCam>);
    registry.registerClass(category::came, makeTag("flyb"), &newObject<CFlyByCam>);
    registry.registerClass(category::came, makeTag("towr"), &newObject<CTowerCam>);
    registry.registerClass(category::came, makeTag("chas"), &newObject<CChaseCam>);
    registry.registerClass(category::came, makeTag("edit"), &newObject<CEditorCam>);
    gZylInstance = &registry;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    {
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 0, CStream::kTextMode);
        CChaseCamData spring;
        spring.readFrom(stream, 1);
        spring.acceleration = SVector(3.0, -40.0, 250.0);
        spring.minimumDistance = 5.0f;
        for (int n = 0; n < 8; ++n) spring.step(0.05);
        // Whatever the limits read, the offsets stay within them.
        const double y = std::fabs(spring.offset.y), z = std::fabs(spring.offset.z);
        if (y > std::fabs(spring.limit.y) && std::isfinite(spring.limit.y)) __builtin_trap();
        if (z > std::fabs(spring.limit.z) && std::isfinite(spring.limit.z)) __builtin_trap();
    }
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 0, CStream::kTextMode);
    CCameraManager manager;
    manager.readFrom(stream, 1);
    manager.prepareCameras();
    if (manager.getCurrentCamera()) manager.updateCurrentCamera(nullptr);
    return 0;
}
