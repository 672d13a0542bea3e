// Feeds arbitrary bytes to a cockpit as its panel file: the panel reads it (gauges made by
// tag among them), loads its art, scrolls, draws a frame and takes the mouse. A corrupt file
// can only end in the fatal report, which returns here as it does under a debugger.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gauge.h"
#include "core/object/instance.h"
#include "engine/framebuffer.h"
#include "engine/testing/pbm_files.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"
#include "core/object/testing/object_world.h"

namespace {

// A gauge that takes presses, so the mouse reaches a gauge's own operations too.
class FuzzPanelGauge : public CGauge {
public:
    int mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler**) override { return 1; }
};

CStreamableObject* makeFuzzPanelGauge(std::uint32_t category, std::uint32_t classTag) {
    if (category == makeTag("gage") && classTag == makeTag("test")) return new FuzzPanelGauge;
    return nullptr;
}

std::vector<std::uint8_t> fuzzFrame(320 * 240);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("cockpit_fuzz");
    std::filesystem::create_directories("data");
    for (const char* name :
         {"divileft.pbm", "divirght.pbm", "arrowul.pbm", "arrowll.pbm", "arrowur.pbm", "arrowlr.pbm"})
        pbmfiles::writePbm(std::filesystem::path("art") / name, pbmfiles::solid(6, 8, 3));
    pbmfiles::Rows art = pbmfiles::solid(400, 120, 7);
    for (int x = 0; x < 400; ++x) art[0][x] = -1;
    pbmfiles::writePbm("art/fuzzpanel.pbm", art);
    mapFrameBuffer(fuzzFrame.data(), 320, 240, 8, 0);
    usePluginObjectFactory(&makeFuzzPanelGauge);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* file = std::fopen("data/fuzz.PNL", "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CCockpit cockpit;
    cockpit.setIdentity("fuzz.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollBy(37, -15);
    cockpit.update();
    cockpit.draw(1);
    CEventHandler* capture = nullptr;
    cockpit.mouseMove(60, 200);
    cockpit.mouseDown(60, 200, 1, capture);
    cockpit.mouseHeld(62, 190, 1);
    cockpit.mouseUp(62, 190, 1);
    cockpit.isOverPanel(10, 230);
    cockpit.deactivate();
    return 0;
}
