// Test support for the compass-rose displays: the receivers' world (radios, navaids, a running
// situation) on a vehicle that also answers for an autopilot panel ('appl') and a course
// selector ('navg'), a 32-bit frame to draw into, and the display on the vehicle.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "core/base/testing/streamtext.h"
#include "core/math/vector.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/subsystems/navigationgage.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/surface_font.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

// The pixels of a font of '-', '.', '/', the digits and capitals, each glyph 4 x 5 with its own pattern, so
// that different texts leave different ink.
inline std::string roseTestFontPixels() {
    constexpr int kGlyphs = 'Z' - '-' + 1;
    std::string raw;
    const auto marker = [&raw] {
        for (int g = 0; g < kGlyphs; ++g) raw += std::string(4, '\x02') + '\xff';
    };
    marker();
    for (int row = 0; row < 5; ++row)
        for (int g = 0; g < kGlyphs; ++g) {
            const unsigned bits = static_cast<unsigned>(g + '-') * 2654435761u >> (row * 4 + 3);
            for (int col = 0; col < 4; ++col) raw += (row == 4 && col == 0) || ((bits >> col) & 1) ? '\x64' : '\xff';
            raw += '\xff';
        }
    marker();
    return raw;
}

// The toolkit's four fonts all the test font while alive, so that displays made meanwhile
// draw their texts with it.
class ScopedGlassFonts {
public:
    explicit ScopedGlassFonts(CBitFont* font) {
        for (CBitFont** slot : slots_) *slot = font;
    }
    ~ScopedGlassFonts() {
        for (int i = 0; i < 4; ++i) *slots_[i] = saved_[i];
    }
    ScopedGlassFonts(const ScopedGlassFonts&) = delete;
    ScopedGlassFonts& operator=(const ScopedGlassFonts&) = delete;

private:
    CBitFont** slots_[4] = {&uiFontMicr, &uiFontTiny, &uiFontSmal, &uiFontTall};
    CBitFont* saved_[4] = {uiFontMicr, uiFontTiny, uiFontSmal, uiFontTall};
};

template <class Display>
class RoseDisplayWorld : public ReceiverWorldOn<COfferingVehicle> {
protected:
    static constexpr int kFrameSize = 400;

    RoseDisplayWorld() {
        panel.setUnitId(makeTag("appl"));
        panel.setOwner(&vehicle);
        selector.setUnitId(makeTag("navg"));
        selector.setOwner(&vehicle);
        vehicle.addReceiver(&panel);
        vehicle.addReceiver(&selector);
        display.setOwner(&vehicle);
    }
    ~RoseDisplayWorld() override {
        vehicle.removeReceiver(&selector);
        vehicle.removeReceiver(&panel);
    }

    // A description entry linking a source tag to a unit id.
    static std::string link(const char* tag, const char* unitId) {
        return std::string("<") + tag + ">\n<bgno>\n<grou>\n'" + unitId + "'\n<endo>\n";
    }
    // Reads the links (all three when none are given), connects, and places a square surface.
    void connect(int size, const std::string& links = link("ap__", "appl") + link("obs_", "navg")) {
        readFromText(display, "<bgno>\n" + links + "<endo>\n");
        display.connect();
        display.surface.setViewport(0, 0, size, size, nullptr);
    }
    void headTo(double degrees) { vehicle.setAngularPosition(SVector{0.0, degrees * 3.1415926535898 / 180.0, 0.0}); }
    void update() {
        ++world().elapsedMs;
        display.updateTimers();
    }
    void clearFrame() { frame.bytes().assign(frame.bytes().size(), 0); }
    // Whether any pixel within a pixel of (x, y) is lit.
    bool litNear(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (frame.pixel(x + dx, y + dy)) return true;
        return false;
    }
    struct SPlacedText {
        int x, y;
        const char* text;
        int align;  // 0 left, 1 right, 2 centred on x, 3 centred on (x, y)
    };
    // Whether the rectangle holds exactly the ink of these texts in the current font: they are
    // drawn again, alone, on a cleared frame and the two are compared. Leaves that frame.
    bool holdsTexts(int x1, int y1, int x2, int y2, std::initializer_list<SPlacedText> texts) {
        const auto inkIn = [&] {
            std::vector<std::pair<int, int>> ink;
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x)
                    if (frame.pixel(x, y)) ink.emplace_back(x, y);
            return ink;
        };
        const auto shown = inkIn();
        clearFrame();
        CDrawSurface::setColor(255, 255, 255);
        for (const SPlacedText& t : texts) {
            if (t.align == 1)
                display.surface.drawTextRight(t.x, t.y, t.text);
            else if (t.align == 2)
                display.surface.drawTextCentered(t.x, t.y, t.text);
            else if (t.align == 3)
                display.surface.drawTextCenteredXY(t.x, t.y, t.text);
            else
                display.surface.drawText(t.x, t.y, t.text);
        }
        const auto expected = inkIn();
        return !expected.empty() && shown == expected;
    }
    static CSituation& world() { return *situation; }
    static std::uint32_t pixelOf(int r, int g, int b) {
        CDrawSurface::setColor(r, g, b);
        return CDrawSurface::currentPixel();
    }

    ScopedDrawState state;
    MappedFrame frame{kFrameSize, kFrameSize, 32};
    ScopedSurfaceFont font{"rosefont", roseTestFontPixels(), ('Z' - '-' + 1) * 5, 7, '-', 'Z', 0};
    ScopedGlassFonts glassFonts{&font.font};
    CAutopilotPanel panel;
    CNavigationGage selector;
    Display display;
};
