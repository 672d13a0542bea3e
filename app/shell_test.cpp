#include "app/shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/loadingscreen.h"
#include "app/settings.h"
#include "engine/bitfont.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/renderer_settings.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/shellwindows.h"
#include "wincore/testing/fake_video.h"
#include "wincore/testing/video_state.h"
#include "wincore/testing/window_state.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

// Trace steps, tool runs and card lists share this one log, so a comparison checks their order as
// well as their presence.
std::vector<std::string> events;
std::vector<std::uint32_t> introAnswers;  // one per intro shown
std::string introPath;
int graphicsAnswer = 1;      // 1 OK, 0 quit
int framesBeforeIntro = -1;  // frames before the one that returns to the intro; -1 none

class AnsweringIntro : public CUIIntroDialog {
public:
    void idle() override {
        // With no answers left the intro quits, so a shell that shows it once too often still ends
        // and the surplus shows up in the log. Tests that only need to quit can leave the list
        // empty.
        if (introAnswers.empty()) {
            choice = makeTag("quit");
            return;
        }
        choice = introAnswers.front();
        introAnswers.erase(introAnswers.begin());
    }
    // snprintf writes at most size - 1 characters and a terminator, so a long path arrives cut but
    // still ended.
    void selectedPath(char* path, std::size_t size) const override {
        std::snprintf(path, size, "%s", introPath.c_str());
    }
};

bool recordCards = false;  // the graphics window tells its card list before it answers

class AnsweringGraphics : public CUIGraphics {
public:
    void idle() override {
        if (recordCards) {
            std::string cards = "cards";
            // The reference cast throws if the control is not a popup menu, which fails the test
            // instead of reading a wrong type.
            CComponentMenu* menu = dynamic_cast<CPBGPopupMenu&>(*findById(makeTag("card"))).getMenu();
            for (int i = 0; i < menu->itemCount(); ++i) {
                char text[kRendererTextSize] = {};
                // Items that give no text are left out; a single card gives "cards OpenGL".
                if (menu->getItemText(i, false, text, sizeof text)) cards += std::string(" ") + text;
            }
            events.push_back(cards);
        }
        if (!graphicsAnswer) {
            // Returning here keeps ok() from running after quit() and turning the answer round.
            quit();
            return;
        }
        // The software frame buffer, chosen as a click would.
        if (recordCards) dynamic_cast<CPBGPopupMenu&>(*findById(makeTag("rend"))).setValue(makeTag("soft"));
        ok();
    }
};

// The step is logged before anything is decided, so the frame that ends a flight is in the log
// too. With framesBeforeIntro at 1, the first frame lowers it to 0 and the second sets introFlag;
// at -1 the first frame requests quit.
void record(const char* what) {
    events.emplace_back(what);
    if (events.back() != "frame") return;
    // A frame either returns to the intro (as the menu's debg item does) or ends the program.
    if (framesBeforeIntro > 0) {
        --framesBeforeIntro;
    } else if (framesBeforeIntro == 0) {
        introFlag = 1;
        // Back to none, so the return happens once and a later flight ends on its first frame.
        framesBeforeIntro = -1;
    } else {
        quitRequested = 1;
    }
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loading screens, from the program folder.
        std::error_code ignored;
        // The target is relative to the working directory and later tests find it already there,
        // hence skip_existing. The error code keeps a failed copy from throwing; it shows in the
        // tests that look at the loading screen.
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
        events.clear();
        introAnswers.clear();
        introPath.clear();
        graphicsAnswer = 1;
        framesBeforeIntro = -1;
        appActive = 1;
        appInactive = 0;
        // A flight ended by record() leaves this set for the next test.
        quitRequested = 0;
        // The settings' video mode is the one in force: a flight leaves it alone.
        gamePIXX = screenWidth;
        gamePIXY = screenHeight;
        gameBitsPerPixel = screenBitsPerPixel;
        // Each setter hands back what it replaced, which TearDown() needs to undo the change.
        previousTrace_ = setShellTrace(record);
        previousIntro_ = setIntroDialogMaker([]() -> CUIIntroDialog* { return new AnsweringIntro; });
        previousGraphics_ = setGraphicsWindowMaker([]() -> CUIGraphics* { return new AnsweringGraphics; });
        previousTools_ = setContentToolRunner([](std::uint32_t tool) {
            // Unpacks the tag from its high byte down, so 'fman' is logged as "tool fman"; the
            // closing 0 ends the string.
            const char text[] = {'t', 'o', 'o', 'l', ' ', static_cast<char>(tool >> 24), static_cast<char>(tool >> 16),
                                 static_cast<char>(tool >> 8), static_cast<char>(tool), 0};
            events.emplace_back(text);
        });
    }
    void TearDown() override {
        setShellTrace(previousTrace_);
        setIntroDialogMaker(previousIntro_);
        setGraphicsWindowMaker(previousGraphics_);
        setContentToolRunner(previousTools_);
        // runShell() itself changes some of these: Ctrl at start, for example, turns
        // showIntroDialog on and clears askUserForGraphicSettings.
        askUserForGraphicSettings = ask_;
        showIntroDialog = intro_;
        startupOptions = options_;
        firstRun = first_;
        introFlag = introFlag_;
        graphicsAccepted = accepted_;
        // The leaving screen is still loaded when runShell() returns.
        freeLoadingScreen();
    }

    ScopedWindowState window_;
    // Members are built before SetUp() runs, so these and the saved flags below take the values
    // from before the test touches them.
    const ScopedValue<int> width_{gamePIXX}, height_{gamePIXY}, bits_{gameBitsPerPixel};
    ShellTrace previousTrace_ = nullptr;
    IntroDialogMaker previousIntro_ = nullptr;
    GraphicsWindowMaker previousGraphics_ = nullptr;
    ContentToolRunner previousTools_ = nullptr;
    int ask_ = askUserForGraphicSettings, intro_ = showIntroDialog, options_ = startupOptions, first_ = firstRun;
    int introFlag_ = introFlag, accepted_ = graphicsAccepted;
};

using Events = std::vector<std::string>;

TEST_F(ShellTest, CtrlAtStartShowsTheIntroAndClearsTheGraphicsQuestion) {
    askUserForGraphicSettings = 1;
    showIntroDialog = 0;
    // Held down before the shell starts; it has to override both settings above, which ask for the
    // opposite.
    keyDown[29] = 1;
    runShell();
    EXPECT_EQ(showIntroDialog, 1);
    EXPECT_EQ(askUserForGraphicSettings, 0);
    // endFlight is logged on quitting from the intro although no flight began.
    EXPECT_EQ(events, (Events{"intro", "choice quit", "endFlight", "leaving"}));
    EXPECT_EQ(firstRun, 0);
    // The intro's opening screen was freed by the flight's steps; leaving shows its own.
    ASSERT_NE(loadingScreen, nullptr);
    EXPECT_STREQ(loadingScreen->name, "UI\\Loading Screen\\leaving.pbm");
    EXPECT_EQ(loadingScreen->width, 320);
}

TEST_F(ShellTest, AFlightFreesTheOpeningScreenAndQuittingShowsTheLeavingOne) {
    askUserForGraphicSettings = 0;
    showIntroDialog = 0;
    runShell();
    ASSERT_NE(loadingScreen, nullptr);
    EXPECT_STREQ(loadingScreen->name, "UI\\Loading Screen\\leaving.pbm");
    EXPECT_FALSE(loadingScreen->isEmpty());
}

struct GraphicsCase {
    const char* name;
    int answer;
    Events expected;
};

class GraphicsAtStart : public ShellTest, public ::testing::WithParamInterface<GraphicsCase> {};

// The settings name the transforming renderer: the window lists its library's cards, and OK
// with the software frame buffer chosen starts the flight without it.
TEST_P(GraphicsAtStart, QuitEndsTheProgramAndOkStartsTheDefaultFlight) {
    const ScopedRendererSettings renderer{1, 0, 1, 1, 0};
    std::snprintf(rendererDLLPath, sizeof rendererDLLPath, "qeldx8tl.dll");
    const ScopedValue<SRendererInfo[kRendererCount]> cards{rendererTable};
    const ScopedValue<SGraphicsChoice> choice{graphicsChoice};
    const ScopedValue<int> memory{userVRAMSetting};
    const ScopedValue<bool> listing{recordCards, true};
    static int window;  // the library keeps it while it lists its cards and draws nothing into it
    // The window is static, so the lambda can name it without a capture; only its address is used.
    const RendererProbeWindow previousWindow = setRendererProbeWindow([]() -> void* { return &window; });
    askUserForGraphicSettings = 1;
    showIntroDialog = 0;
    firstRun = 0;
    graphicsAnswer = GetParam().answer;
    runShell();
    setRendererProbeWindow(previousWindow);
    EXPECT_EQ(events, GetParam().expected);
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(graphicsAccepted, 0) << "the choice was applied";
    // OK applies the software frame buffer and turns this off; quit leaves the setting as it was.
    // The library's path stays in both cases.
    EXPECT_EQ(useDirect3D, GetParam().answer ? 0 : 1);
    EXPECT_STREQ(rendererDLLPath, "qeldx8tl.dll");
    EXPECT_EQ(rendererLoaded, 0);
}

// Quitting from the graphics window goes straight to leaving, with no endFlight, unlike quitting
// from the intro. OK goes on to the default flight, which record() ends after one frame.
INSTANTIATE_TEST_SUITE_P(
    Shell, GraphicsAtStart,
    ::testing::Values(GraphicsCase{"quit", 0, {"choice gchg", "graphics", "cards OpenGL", "leaving"}},
                      GraphicsCase{"ok",
                                   1,
                                   {"choice gchg", "graphics", "cards OpenGL", "choice defa", "flight", "frame",
                                    "endFlight", "leaving"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, AltAtStartAsksForTheGraphicsOptions) {
    askUserForGraphicSettings = 0;
    showIntroDialog = 0;
    // Quitting at once keeps the log to the question itself; recordCards is off, so no card list
    // appears.
    graphicsAnswer = 0;
    keyDown[56] = 1;
    runShell();
    EXPECT_EQ(askUserForGraphicSettings, 1);
    EXPECT_EQ(events, (Events{"choice gchg", "graphics", "leaving"}));
}

TEST_F(ShellTest, ReturningFromAFlightShowsTheIntroAgain) {
    askUserForGraphicSettings = 0;
    showIntroDialog = 0;
    framesBeforeIntro = 1;  // the second frame returns to the intro
    introAnswers = {makeTag("quit")};
    runShell();
    // The first endFlight belongs to the flight that returned to the intro, the second to quitting
    // there. The intro appears although showIntroDialog is 0, because introFlag asks for it.
    EXPECT_EQ(events, (Events{"choice defa", "flight", "frame", "frame", "endFlight", "intro", "choice quit",
                              "endFlight", "leaving"}));
}

// The settings' video mode at another depth: the UI fonts' own colours follow it.
TEST_F(ShellTest, AVideoModeOfAnotherDepthRemapsTheUIFonts) {
    std::error_code ignored;
    std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "art", "art",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                          ignored);
    ScopedDrawState draw;
    // Declared before the video state, so it is destroyed after it.
    CFakeDisplay display;
    ScopedVideoState video;
    installScreenHooks();
    setVideoDisplay(&display);
    initVideoMemory();
    ASSERT_EQ(setScreenResolution(640, 480, 32), 1);
    // The fonts must be loaded while the screen is at 32 bits; loaded after the change they would
    // have nothing to remap.
    loadUIFonts();
    gamePIXX = 640;
    gamePIXY = 480;
    gameBitsPerPixel = 16;
    askUserForGraphicSettings = 0;
    showIntroDialog = 1;
    introAnswers = {makeTag("quit")};
    runShell();
    EXPECT_EQ(bitsPerPixel, 16);
    for (const CBitFont* font : uiFontObjects().fonts) {
        int wide = 0;
        // A 16-bit pixel is at most 0xFFFF, so a larger entry such as 0xFF0000 is left over from
        // the 32-bit table. Counting them gives one failure for a font, not one for each colour.
        for (std::uint32_t value : font->bitmapPixelTables[0]) wide += value > 0xFFFF;
        EXPECT_EQ(wide, 0) << font->fontFileName;
    }
    unloadUIFonts();
}

TEST_F(ShellTest, ToolsAndUnknownChoicesComeBackToTheIntro) {
    askUserForGraphicSettings = 0;
    showIntroDialog = 1;
    // The first three answers each lead back to another intro and only the last one flies. Of
    // these, only 'fman' reaches the tool runner; the next two each leave an alert.
    introAnswers = {makeTag("fman"), makeTag("xyzw"), makeTag("netw"), makeTag("sits")};
    ScopedDesktop screen(640, 480);
    runShell();
    EXPECT_EQ(events, (Events{"intro", "choice fman", "tool fman", "intro", "choice xyzw", "intro", "choice netw", "intro",
                              "choice sits", "flight", "frame", "endFlight", "leaving"}));
    // The reports are alerts on the desktop, the later one in front.
    std::vector<std::string> alerts;
    for (CComponent* child : desktop->children())
        if (auto* alert = dynamic_cast<CAlert*>(child))
            alerts.push_back(textOf(alert->findById(makeTag("mesg"))));
    // The list starts with the front window, so the report of 'netw', made second, comes first.
    EXPECT_EQ(alerts, (std::vector<std::string>{". . . . Network Test Complete.", "Unknown Choice"}));
    EXPECT_FALSE(desktop->inputActive) << "input is off while leaving";
}

TEST_F(ShellTest, TheSituationPathIsCutToItsBuffer) {
    askUserForGraphicSettings = 0;
    showIntroDialog = 1;
    // 404 characters against a buffer of 256: 255 letters and the terminator fit, so the extension
    // is lost.
    introPath = std::string(400, 'a') + ".sit";
    introAnswers = {makeTag("load")};
    runShell();
    EXPECT_EQ(std::string(shellSituationPath()), std::string(kSituationPathSize - 1, 'a'));
}

}  // namespace
