// Feeds arbitrary bytes to the display-list check as a list of that many bytes; a list it
// accepts is drawn into a mapped 64 x 64 frame (8, 16 or 32 bits a pixel by the list's
// length in words) with a depth buffer, the generated textures in the cache and the
// translucent batch open around it. Drawing an accepted list may write only inside the frame
// and its depth buffer, and stops only for a texture the cache cannot load or a polygon the
// clipper gives up on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/mrgl.h"
#include "engine/testing/layer3d_state.h"
#include "engine/testing/mrgl_builder.h"
#include "engine/texturecache.h"
#include "support/testing/fuzz_testing.h"
#include "engine/engineworld.h"
#include "support/testing/fatal_hook.h"

namespace {

// Unwinds out of the list; gtfo is made ready for the next input first.
void throwMRGLFatal(const char* message, const char* file, int line) {
    resetGtfoForTests();
    fuzztesting::throwFatal(message, file, line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("mrgl_fuzz");
    useFatalHandler(&throwMRGLFatal);
    initSineTables();
    initTexture(8);
    registerTestTextures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::int32_t> list((size + 3) / 4 + 1, 0);
    if (size) std::memcpy(list.data(), data, size);
    if (!validateMRGL(list.data(), static_cast<std::int64_t>(size))) return 0;

    static const int kDepths[3] = {8, 16, 32};
    ScopedLayerFrame frame(kDepths[(size / 4) % 3]);
    setTextureCache(&textureCacheEntries());
    const SEngineFrame saved = engineFrame;
    engineFrame.step = 0x1000;
    try {
        beginPolygonBatch();
        drawMRGL(list.data());
        flushPolygonBatch();
    } catch (const fuzztesting::Fatal& fatal) {
        // Only a texture the cache cannot find, or the clipper's limit on the vertices it
        // makes, may stop an accepted list.
        const char* message = fatal.what();
        if (std::strncmp(message, "Can't load texture", 18) != 0 && std::strcmp(message, "Ran out of clipped verts!") != 0)
            std::abort();
    }
    engineFrame = saved;
    return 0;
}
