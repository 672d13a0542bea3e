#include "ui/windows/shellwindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/testing/draw_state.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

class ShellWindowsTest : public ::testing::Test {
protected:
    ShellWindowsTest() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
        xSize = 640;
        ySize = 480;
        bitsPerPixel = 16;
    }
    ~ShellWindowsTest() override { graphicsAccepted = accepted_; }

    static void click(const CContainer& window, const char* id) {
        const CComponent* c = window.findChild(makeTag(id));
        ASSERT_NE(c, nullptr) << id;
        const int x = c->absX() + c->width / 2, y = c->absY() + c->height / 2;
        desktop->mouseEvent(kMouseDown, x, y, 1);
        desktop->mouseEvent(kMouseUp, x, y, 1);
    }

    ScopedDrawState state_;
    ScopedDesktop screen_{640, 480};
    int accepted_ = graphicsAccepted;
};

TEST_F(ShellWindowsTest, TheIntroShowsTheModeAndRendererAndAButtonIsItsChoice) {
    CUIIntroDialog intro;
    centerWindow(desktop, &intro);
    struct Field {
        const char* id;
        const char* text;
    };
    for (const Field& f : {Field{"resb", "640x480x16"}, Field{"rend", "Software"}, Field{"card", "primary"},
                           Field{"agps", "Off"}, Field{"load", "Load Situation"}}) {
        ASSERT_NE(intro.findChild(makeTag(f.id)), nullptr) << f.id;
        EXPECT_STREQ(intro.findChild(makeTag(f.id))->getText(), f.text) << f.id;
    }
    EXPECT_FALSE(intro.findChild(makeTag("load"))->isEnabled()) << "nothing to load or resume";
    click(intro, "load");
    EXPECT_EQ(intro.choice, 0u) << "a disabled button does not act";
    for (const char* id : {"gchg", "quit", "defa"}) {
        intro.choice = 0;
        click(intro, id);
        EXPECT_EQ(intro.choice, makeTag(id));
    }
    EXPECT_TRUE(desktop->hasChild(&intro)) << "the shell ends the dialog";
}

TEST_F(ShellWindowsTest, TheGraphicsOptionsCloseWithOkOrQuit) {
    struct Case {
        const char* button;
        int accepted;
    };
    for (const Case& c : {Case{"butn", 1}, Case{"quit", 0}}) {
        graphicsAccepted = 1 - c.accepted;
        CUIGraphics window;
        EXPECT_STREQ(window.findChild(makeTag("resb"))->getText(), "640x480x16");
        window.idle();
        EXPECT_EQ(window.closed, 0) << "it waits for the user";
        click(window, c.button);
        EXPECT_EQ(window.closed, 1) << c.button;
        EXPECT_EQ(graphicsAccepted, c.accepted) << c.button;
    }
}

}  // namespace
