// Feeds arbitrary bytes to the Collins radio tuning unit gauge as the body of its panel-file
// description, then works it with a live unit and live radios of both sides: every page with
// a selected line is drawn at 8 and 16 bits per pixel at two brightnesses, and each area
// is pressed at its corners and middle, held with each button combination, hovered and asked
// for help. The panel file's rectangles, places and colours may hold anything an int holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/gauges/collinsrtu.h"
#include "cockpit/gauges/testing/panel_fuzz_art.h"
#include "cockpit/gauges/testing/pixel_fonts.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/radio/adf.h"
#include "core/radio/commradio.h"
#include "core/radio/dmepanel.h"
#include "core/radio/navradio.h"
#include "core/radio/transponder.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

namespace {

template <class Radio>
struct SLiveRtuRadio : Radio {
    SLiveRtuRadio() { this->setActive(1); }
};

std::vector<std::uint8_t> rtuFuzzScreen(320 * 240 * 2);
ScopedPixelFonts* rtuFuzzFonts = nullptr;

// Every page, each with one selected line that the input chooses (a different one on each
// page): every line of every page is reached across inputs, at a sixth of the work per input.
void exerciseRtu(CCollinsRTUGauge& gauge, CCollinsRTU& unit, int chosenLine) {
    for (int page = 0; page <= 5; ++page) {
        {
            const int line = (chosenLine + page) % 6;
            unit.page = page;
            unit.line = line;
            for (float level : {1.0f, 0.5f}) {
                unit.brightness = level;
                for (int bits : {8, 16}) {
                    mapFrameBuffer(rtuFuzzScreen.data(), 320, 240, bits, 0);
                    gauge.drawNeedles();
                    unmapFrameBuffer();
                }
            }
            for (int n = 1; n <= CCollinsRTUGauge::kAreaCount; ++n) {
                const CClickArea& area = gauge.area(n);
                const std::int64_t left = std::int64_t{area.left} + area.offsetX;
                const std::int64_t top = std::int64_t{area.top} + area.offsetY;
                const std::int64_t right = std::int64_t{area.right} + area.offsetX;
                const std::int64_t bottom = std::int64_t{area.bottom} + area.offsetY;
                const std::int64_t points[3][2] = {
                    {left, top}, {(left + right) / 2, (top + bottom) / 2}, {right, bottom}};
                for (const auto& p : points) {
                    const auto px = static_cast<std::int32_t>(p[0]), py = static_cast<std::int32_t>(p[1]);
                    gauge.setCursor(px, py);
                    gauge.showHelp(px, py);
                    for (std::int32_t buttons : {0, 1, 2, 3}) {
                        CEventHandler* target = nullptr;
                        if (gauge.mouseDown(px, py, buttons, &target) == 1)
                            for (int frame = 0; frame < 3; ++frame) gauge.mouseHold(px, py, buttons);
                    }
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("collinsrtu_fuzz");
    writePanelFuzzArt();
    situation = new CSituation;
    rtuFuzzFonts = new ScopedPixelFonts;
    frameStep = 12000;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    std::string text = "<bgno>\n";
    text.append(reinterpret_cast<const char*>(data), size);
    text += "\n<endo>\n";
    auto gauge = std::make_unique<CCollinsRTUGauge>();
    try {
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        gauge->readFrom(in, 1);
    } catch (const fuzztesting::Fatal&) {
        return 0;
    }
    CCollinsRTU unit;
    unit.setActive(1);
    SLiveRtuRadio<CCommRadio> com1, com2;
    SLiveRtuRadio<CNavRadio> nav1, nav2;
    SLiveRtuRadio<CTransponder> xpdr1, xpdr2;
    SLiveRtuRadio<CAutoDirectionFinder> adf1;
    CDMEPanel dme1, dme2;
    gauge->rtu = &unit;
    gauge->com = gauge->com1 = &com1;
    gauge->com2 = &com2;
    gauge->nav = gauge->nav1 = &nav1;
    gauge->nav2 = &nav2;
    gauge->xpdr = gauge->xpdr1 = &xpdr1;
    gauge->xpdr2 = &xpdr2;
    gauge->adf = gauge->adf1 = &adf1;
    gauge->dme = gauge->dme1 = &dme1;
    gauge->dme2 = &dme2;
    exerciseRtu(*gauge, unit, size > 0 ? data[size - 1] % 6 : 0);
    StringList files(false);
    gauge->findArtFiles(files);
    return 0;
}
