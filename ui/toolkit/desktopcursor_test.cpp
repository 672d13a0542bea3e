// The desktop's cursor follows the mouse device: drawn at the pointer less its hot spot while
// the device shows it, in the image the device names once that image loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/input/mouse.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// A function-local list, because the recorder below is called through a plain function pointer and
// has no object to write to.
std::vector<std::vector<int>>& dirtyRects() {
    static std::vector<std::vector<int>> rects;
    return rects;
}

// Fits the renderer's dirty-rectangle entry and notes each rectangle in the order left, top,
// right, bottom.
int recordDirty(int left, int top, int right, int bottom) {
    dirtyRects().push_back({left, top, right, bottom});
    return 1;
}

// A device with a fixed double-click time; none of these tests click, so the value has no part in
// their results.
struct PlainMouse : CMouseInputDevice {
    unsigned doubleClickTime() const override { return 500; }
};

class DesktopCursorTest : public ::testing::Test {
protected:
    // Puts the selection cursor where kDefaultCursorFile looks for it, relative to the working
    // folder, and a second copy of the same art under another name. The copy read into image_ is
    // what the drawn pixels are compared with.
    DesktopCursorTest() {
        const auto from = std::filesystem::path(ZYL_PROGRAM_DIR) / "UI" / "Cursors" / "cursor_select.PBM";
        std::filesystem::create_directories("UI/Cursors");
        std::filesystem::create_directories("art");
        std::filesystem::copy_file(from, "UI/Cursors/cursor_select.PBM",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(from, "art/other.pbm", std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(from, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        image_.readPBM(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    ~DesktopCursorTest() override {
        desktopCursor = saved_;
        CMouseInputDevice::currentCursor = savedCurrent_;
    }

    // The frame's pixels where the image lies with its top-left corner at (left, top): how
    // many of the image's own pixels show there.
    int imagePixelsAt(int left, int top) {
        // A negative getPixel() is a transparent pixel of the image, and kInkOther is what the
        // cleared frame holds. The result equals opaquePixels() when the whole image shows at this
        // place and is 0 when nothing was drawn there.
        int shown = 0;
        for (int y = 0; y < image_.height; ++y)
            for (int x = 0; x < image_.width; ++x)
                if (image_.getPixel(x, y) >= 0 && frame_.pixel(left + x, top + y) != kInkOther) ++shown;
        return shown;
    }
    int opaquePixels() const {
        int count = 0;
        for (int y = 0; y < image_.height; ++y)
            for (int x = 0; x < image_.width; ++x) count += image_.getPixel(x, y) >= 0;
        return count;
    }
    // Sets the pointer directly instead of sending a mouse message, then draws onto a cleared
    // frame, so nothing of the previous draw is counted.
    void redraw(int pointerX, int pointerY) {
        desktop->pointerX = pointerX;
        desktop->pointerY = pointerY;
        frame_.clear();
        desktop->drawAll();
    }

    // Members are initialised in this order, so both values are saved before frame_ sets up its
    // screen. The destructor's body puts them back before frame_ is taken down.
    SDesktopCursor saved_ = desktopCursor;
    CMouseCursor* savedCurrent_ = CMouseInputDevice::currentCursor;
    ScopedUiFrame frame_{320, 200};
    CPackedBitmap image_;
};

TEST_F(DesktopCursorTest, TheCursorIsDrawnAtThePointerWhileTheMouseDeviceShowsIt) {
    // A nearly blank image would let the pixel counts below agree without showing much.
    ASSERT_GT(opaquePixels(), 10);
    desktop->cursor.setDefault();
    ASSERT_TRUE(desktop->cursor.hasImage());
    PlainMouse mouse;
    struct Case {
        bool show;
        int x, y;
    };
    const auto keptDirty = rendererEntries.APIDLLsetDirtyRect;
    rendererEntries.APIDLLsetDirtyRect = recordDirty;
    // With hot spot (4, 4) the pointer (100, 50) puts the image's corner at (96, 46). The hidden
    // case uses the same point, so a cursor drawn in spite of it would be found; the last case
    // moves the pointer to show that the rectangle follows.
    for (const Case& c : {Case{true, 100, 50}, Case{false, 100, 50}, Case{true, 200, 120}}) {
        if (c.show)
            mouse.showCursor();
        else
            mouse.hideCursor();
        dirtyRects().clear();
        redraw(c.x, c.y);
        const std::vector<std::vector<int>> expected =
            c.show ? std::vector<std::vector<int>>{{c.x - 4, c.y - 4, c.x - 4 + image_.width, c.y - 4 + image_.height}}
                   : std::vector<std::vector<int>>{};
        EXPECT_EQ(dirtyRects(), expected) << "the renderer hears of the cursor's rectangle";
        EXPECT_EQ(imagePixelsAt(c.x - 4, c.y - 4), c.show ? opaquePixels() : 0) << c.x << "," << c.y;
        // Counts every changed pixel of the 320 x 200 frame. Together with the count at the
        // expected place, this leaves no room for a second or shifted copy.
        int elsewhere = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) elsewhere += frame_.pixel(x, y) != kInkOther;
        EXPECT_EQ(elsewhere, c.show ? opaquePixels() : 0) << "nothing but the cursor is drawn";
    }
    // The entry table is global, so the renderer's own function goes back in.
    rendererEntries.APIDLLsetDirtyRect = keptDirty;
}

TEST_F(DesktopCursorTest, AnImageTheDeviceNamesReplacesTheCursorOnceItLoads) {
    desktop->cursor.setDefault();
    ASSERT_TRUE(desktop->cursor.hasImage());
    PlainMouse mouse;
    mouse.showCursor();
    redraw(100, 50);
    EXPECT_EQ(imagePixelsAt(96, 46), opaquePixels()) << "the selection cursor at its hot spot (4, 4)";
    CMouseCursor missing("none.csr");
    missing.imageName = "missing.pbm";
    missing.hotX = 0;
    missing.hotY = 0;
    // The selection cursor is loaded at this point. Naming a file that cannot be read must take
    // that image away too, not leave the old one on the screen.
    mouse.setCursor(&missing);
    redraw(100, 50);
    EXPECT_EQ(imagePixelsAt(96, 46), 0) << "an image that does not load leaves no cursor";

    CMouseCursor other("none.csr");
    other.imageName = "other.pbm";
    other.hotX = 10;
    other.hotY = 2;
    mouse.setCursor(&other);
    redraw(100, 50);
    // other.pbm holds the same art, so image_ can still be compared and only the position tells
    // the cursors apart: 100 - 10 = 90 and 50 - 2 = 48.
    EXPECT_EQ(imagePixelsAt(90, 48), opaquePixels()) << "the device's image at its own hot spot";
}

}  // namespace
