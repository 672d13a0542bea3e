// Feeds arbitrary bytes to the cockpit camera's reader as a cockpit camera object: its seat,
// width and panel entries, then walks the panels and writes the camera back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/models/interiorcamera.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("cockpitcam");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
    CCockpitCam camera;
    camera.readFrom(stream, 1);
    if (camera.panelEntries().count() > size) __builtin_trap();  // every entry takes bytes of its own
    SVector offset;
    for (int i = 0; i < 8; ++i) {
        camera.panelRight();
        camera.panelUp();
        camera.headPitchUp();
        camera.getExteriorRenderOffset(offset);
        camera.panelLeft();
        camera.panelDown();
    }
    CMemoryStream out(4096, "none", 1, CStream::kTextMode);
    camera.writeTo(out, nullptr, nullptr);
    CCockpitCam copy;
    copy.assign(camera);
    if (copy.panelEntries().count() != camera.panelEntries().count()) __builtin_trap();
    return 0;
}
