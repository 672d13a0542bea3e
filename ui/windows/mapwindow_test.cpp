#include "ui/windows/mapwindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// The map control's template class is the program's: the test takes it back.
class MapWindowTest : public ::testing::Test {
protected:
    MapWindowTest() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive, ignored);
        installMapWindows();
    }
    ~MapWindowTest() override { removeMapWindows(); }

    static std::vector<CUIMapWindow*> openWindows() {
        std::vector<CUIMapWindow*> found;
        for (CComponent* child : desktop->children())
            if (auto* window = dynamic_cast<CUIMapWindow*>(child)) found.push_back(window);
        return found;
    }

    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    ScopedDrawState drawState_;
    ScopedDesktop screen_{800, 600};
};

TEST_F(MapWindowTest, TheCommandTogglesOneWindowUnlessManyAreAllowed) {
    toggleMapWindow(false);
    ASSERT_EQ(openWindows().size(), 1u);
    CUIMapWindow* window = openWindows().front();
    EXPECT_EQ(window->id, makeTag("mapw"));
    ASSERT_NE(window->map, nullptr);
    EXPECT_EQ(window->map->id, makeTag("map_"));
    EXPECT_NE(window->findById(makeTag("mbar")), nullptr);
    EXPECT_EQ(window->map->viewer(), nullptr);  // no situation, no viewer
    toggleMapWindow(false);
    EXPECT_TRUE(openWindows().empty());
    toggleMapWindow(true);
    toggleMapWindow(true);
    EXPECT_EQ(openWindows().size(), 2u);
}

TEST_F(MapWindowTest, WithoutAMapTheControlIsBlack) {
    std::vector<std::uint32_t> frame(800 * 600, 0x00FFFFFF);
    mapFrameBuffer(frame.data(), 800, 600, 32, 800 * 4);
    setClipWindow(0, 0, 799, 599);
    toggleMapWindow(false);
    ASSERT_EQ(openWindows().size(), 1u);
    desktop->drawAll();
    const CZylMap& map = *openWindows().front()->map;
    EXPECT_EQ(frame[static_cast<std::size_t>(map.originY + 2) * 800 + map.originX + 2] & 0xFFFFFF, 0u);
}

}  // namespace
