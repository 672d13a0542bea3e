// Feeds arbitrary bytes to the command-line editors as a macro file someone else wrote: every
// line goes through the object editor's words and the base's. A bad command must end in its
// command error and leave the editor usable; a nested loop ends at once (the window closes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "shape/objecteditor.h"
#include "support/testing/fuzz_testing.h"
#include "wincore/winmain.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("cad_fuzz");
    useFatalHandler(&fuzztesting::throwFatal);
    std::filesystem::create_directories("macros");
    std::filesystem::create_directories("world");
    static std::vector<std::uint32_t> frame(64 * 48);
    mapFrameBuffer(frame.data(), 64, 48, 32, 0);
    setClipWindow(0, 0, 63, 47);
    quitRequested = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    fuzztesting::writeWholeFile("macros/fuzz.mac", data, size);
    viewZoom = 32768;
    CObjectEditor editor;
    try {
        editor.doCommand("run macro fuzz.mac");
    } catch (const CCadError&) {
    } catch (const fuzztesting::Fatal&) {
        resetGtfoForTests();
    }
    if (cadShared.macroDepth != 0) std::abort();
    if (viewZoom < kCadZoomMin || viewZoom > kCadZoomMax) std::abort();
    return 0;
}
