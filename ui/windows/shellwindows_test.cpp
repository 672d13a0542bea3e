#include "ui/windows/shellwindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/input/testing/input_testing.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "support/testing/scoped_value.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "wincore/testing/fake_video.h"
#include "wincore/testing/video_state.h"
#include "wincore/testing/window_state.h"

namespace {

// The situation while alive; counts the display changes it is told of.
class DisplayWatchingSituation : public CSituation {
public:
    DisplayWatchingSituation() : previous_(situation) { situation = this; }
    ~DisplayWatchingSituation() override { situation = previous_; }
    void displayModeChanged() override { ++displayChanges; }
    int displayChanges = 0;

private:
    CSituation* previous_;
};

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
    // The settings' video mode; it starts as the mode in force.
    static void setVideoMode(int width, int height, int bits) {
        gamePIXX = width;
        gamePIXY = height;
        gameBitsPerPixel = bits;
    }
    ~ShellWindowsTest() override { graphicsAccepted = accepted_; }

    static void click(CContainer& window, const char* id) {
        const CComponent* c = window.findById(makeTag(id));
        ASSERT_NE(c, nullptr) << id;
        const int x = c->absX() + c->width / 2, y = c->absY() + c->height / 2;
        uitesting::press(x, y);
        uitesting::release(x, y);
    }

    ScopedDrawState state_;
    ScopedDesktop screen_{640, 480};
    const ScopedValue<int> width_{gamePIXX, 640}, height_{gamePIXY, 480}, bits_{gameBitsPerPixel, 16};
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
        ASSERT_NE(intro.findById(makeTag(f.id)), nullptr) << f.id;
        EXPECT_EQ(textOf(intro.findById(makeTag(f.id))), f.text) << f.id;
    }
    EXPECT_FALSE(intro.findById(makeTag("load"))->isEnabled()) << "nothing to load or resume";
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
        EXPECT_EQ(textOf(window.findById(makeTag("resb"))), "640x480x16");
        window.idle();
        EXPECT_EQ(window.closed, 0) << "it waits for the user";
        click(window, c.button);
        EXPECT_EQ(window.closed, 1) << c.button;
        EXPECT_EQ(graphicsAccepted, c.accepted) << c.button;
    }
}

TEST_F(ShellWindowsTest, TheLanguagePopupOffersTheAvailableLanguagesAndAChoiceReopensInIt) {
    std::filesystem::create_directories("data");
    std::ofstream("data/de.msg", std::ios::binary) << "Messages\n0\nDouble-byte\n0\nFont\n\"Arial\"\n\"Quit\", \"Beenden\"\n";
    std::ofstream("data/Languages.dat", std::ios::binary)
        << "<bgno>\n<info>\n<bgno>\n<name>\nEnglish\n<id  >\nENG\n<msgf>\n\n<endo>\n"
           "<info>\n<bgno>\n<name>\nFrancais\n<id  >\nFRA\n<msgf>\ndata\\missing.msg\n<endo>\n"
           "<info>\n<bgno>\n<name>\nDeutsch\n<id  >\nDEU\n<msgf>\ndata\\de.msg\n<endo>\n<endo>\n";
    const ScopedValue<char[64]> setting{language};
    std::snprintf(language, sizeof language, "ENG");
    CUIGraphics window;
    auto* popup = dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag("lang")));
    ASSERT_NE(popup, nullptr);
    char text[64] = {};
    EXPECT_EQ(popup->getSelection(text, sizeof text), 1);
    EXPECT_STREQ(text, "English");
    EXPECT_FALSE(popup->getMenu()->getItemText(2, false, text, sizeof text)) << "a language without its file is not offered";
    EXPECT_FALSE(window.closed);
    popup->setValue(3);
    EXPECT_TRUE(window.languageChanged);
    EXPECT_EQ(window.closed, 1);
    EXPECT_EQ(window.reopen, 1) << "the shell builds the window again in the new language";
    EXPECT_STREQ(language, "DEU");
    EXPECT_STREQ(translateText("Quit"), "Beenden");
    unloadMessageFile();
}

TEST_F(ShellWindowsTest, TheDialogsShowTheSettingsModeAndTheRenderersFileName) {
    setVideoMode(1024, 768, 32);
    const std::string savedName = rendererDllName();
    const int savedLoaded = rendererLoaded;
    setRendererDllName("qeldx8tl.dll");
    rendererLoaded = 1;
    {
        CUIIntroDialog intro;
        EXPECT_EQ(textOf(intro.findById(makeTag("resb"))), "1024x768x32");
        EXPECT_EQ(textOf(intro.findById(makeTag("rend"))), "qeldx8tl.so");
        CUIGraphics graphics;
        EXPECT_EQ(textOf(graphics.findById(makeTag("rend"))), "qeldx8tl.so");
    }
    rendererLoaded = savedLoaded;
    setRendererDllName(savedName.c_str());
}

// The shell applies the settings' video mode before a flight: a renderer that draws hands the
// screen back for the change and takes it again at the new size, and the desktop follows.
TEST_F(ShellWindowsTest, TheSettingsVideoModeIsSetWithTheRendererAndTheDesktopFollows) {
    ScopedWindowState windowState;
    appActive = 1;
    appInactive = 0;
    CFakeDisplay display;
    CFakeRenderer renderer;
    ScopedVideoState video;
    installScreenHooks();
    setVideoDisplay(&display);
    initVideoMemory();
    ASSERT_EQ(setScreenResolution(640, 480, 32), 1);
    setVideoRenderer(&renderer);
    renderer.active_ = true;  // as start-up leaves a renderer library that binds

    ScopedKeyManager keys{true};
    DisplayWatchingSituation world;

    setVideoMode(1024, 768, 32);
    applyGraphicsChoice();
    EXPECT_EQ(world.displayChanges, 1) << "the situation is told of the new mode";
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"desktop", "state bound inactive", "mode 1024x768x32"}));
    EXPECT_EQ(display.width, 1024) << "the software frame buffer blanked the new mode";
    EXPECT_EQ(xSize, 1024);
    EXPECT_EQ(ySize, 768);
    EXPECT_EQ(desktop->width, 1024);
    EXPECT_EQ(desktop->height, 768);
    EXPECT_TRUE(renderer.active());

    renderer.calls.clear();
    applyGraphicsChoice();
    EXPECT_TRUE(renderer.calls.empty()) << "the mode in force is left alone";
    EXPECT_EQ(world.displayChanges, 1);

    // A mode the display cannot show leaves the one in force.
    display.accepts = [](int w, int, int) { return w <= 1024; };
    gamePIXX = 4096;
    gamePIXY = 1024;
    applyGraphicsChoice();
    EXPECT_EQ(renderer.calls.back(), "mode 1024x768x32");
    EXPECT_EQ(xSize, 1024);
    EXPECT_EQ(desktop->width, 1024);
}

// The situations of the world folder fill the table; choosing one names its file and lets the
// load button load it.
TEST_F(ShellWindowsTest, TheIntroListsTheWorldSituationsAndLoadsTheChosenOne) {
    struct WorldFolder {
        WorldFolder() {
            std::filesystem::create_directories("World/folder.sit");
            std::ofstream("World/Beta.SIT", std::ios::binary) << std::string(1500, 'x');
            std::ofstream("World/alpha.sit", std::ios::binary) << "x";
            std::ofstream("World/notes.txt", std::ios::binary) << "x";
            std::ofstream("World/gamma.sit.bak", std::ios::binary) << "x";
        }
        ~WorldFolder() { std::filesystem::remove_all("World"); }
    } world;
    std::vector<std::string> lines;
    listMatchingFiles(lines, "world", "*.sit");
    ASSERT_EQ(lines.size(), 2u) << "files only, by their whole name";
    EXPECT_EQ(lines[0].rfind("alpha\tsit\t1K\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Beta\tSIT\t2K\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].size(), 12u + 17u) << "a date of 16 characters, tab-ended: " << lines[1];

    CUIIntroDialog intro;
    centerWindow(desktop, &intro);
    CTableList* table = intro.situationTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_STREQ(table->getCellText(1, 0), "Beta");
    EXPECT_STREQ(table->getCellText(1, 1), "SIT");
    CComponent* load = intro.findById(makeTag("load"));
    EXPECT_FALSE(load->isEnabled()) << "no row chosen, nothing loaded";
    char path[16] = "junk";
    intro.selectedPath(path, sizeof path);
    EXPECT_STREQ(path, "");

    // A click on the second row chooses it.
    const int x = table->absX() + 20, y = table->absY() + 18;
    uitesting::ScopedTestClock clock;
    uitesting::press(x, y);
    uitesting::release(x, y);
    EXPECT_EQ(intro.choice, 0u) << "choosing a row is not an answer";
    intro.selectedPath(path, sizeof path);
    EXPECT_STREQ(path, "Beta.SIT");
    char tiny[8] = "junk";
    intro.selectedPath(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "") << "a name cut short would name another file";
    EXPECT_TRUE(load->isEnabled());
    EXPECT_EQ(textOf(load), "Load Situation");
    click(intro, "load");
    EXPECT_EQ(intro.choice, makeTag("load"));

    // A double click on a row is the table's answer.
    intro.choice = 0;
    clock.advance(10);
    uitesting::press(x, y - 12);
    uitesting::release(x, y - 12);
    clock.advance(0.2);
    uitesting::press(x, y - 12);
    EXPECT_EQ(intro.choice, makeTag("sits"));
    intro.selectedPath(path, sizeof path);
    EXPECT_STREQ(path, "alpha.sit");
}

}  // namespace
