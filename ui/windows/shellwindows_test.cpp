/*
 * Drives the intro dialog and the graphics options as a user would and checks the globals, files
 * and fake devices they leave behind. A test puts the settings in place first, because the windows
 * read them when they are built, then presses buttons or sets popups and looks at the result. For
 * the graphics options the path has two steps: OK fills graphicsChoice and the accepted flag, and
 * applyGraphics later turns these into settings and a video mode. Nearly all of this state is
 * global, so the fixtures save it before a test and put it back afterwards.
 */
#include "ui/windows/shellwindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/input/testing/input_testing.h"
#include "core/models/aircraftmodel.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/terrain/scenerydetail.h"
#include "core/terrain/sceneryfile.h"
#include "engine/framebuffer.h"
#include "engine/inifile.h"
#include "engine/renderer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/renderer_settings.h"
#include "support/testing/scoped_seam.h"
#include "support/testing/scoped_value.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/windows/windowsworld.h"
#include "wincore/testing/fake_video.h"
#include "wincore/testing/video_state.h"
#include "wincore/testing/window_state.h"

namespace {

// The situation while alive; counts the display changes it is told of.
class DisplayWatchingSituation : public CSituation {
public:
    // The old pointer is saved in the initializer, before the body replaces the global, so the
    // destructor can put it back. Nested instances must therefore end in reverse order.
    DisplayWatchingSituation() : previous_(situation) { situation = this; }
    ~DisplayWatchingSituation() override { situation = previous_; }
    void displayModeChanged() override { ++displayChanges; }
    int displayChanges = 0;

private:
    CSituation* previous_;
};

// Gives the tests a 640 x 480 x 16 screen with settings to match, and the window templates in the
// working directory.
class ShellWindowsTest : public ::testing::Test {
protected:
    ShellWindowsTest() {
        // The error code overload does not throw when the copy fails, and files already there are
        // skipped, so many tests can share one working directory.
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
        // Changes the settings and not the mode in force: xSize, ySize and bitsPerPixel stay as
        // they are until something applies the settings. The members width_, height_ and bits_ put
        // the old values back.
        gamePIXX = width;
        gamePIXY = height;
        gameBitsPerPixel = bits;
    }
    // accepted_ was read when the fixture was built, before the test body ran, so a flag left at 1
    // by OK cannot make a later applyGraphics act on it.
    ~ShellWindowsTest() override { graphicsAccepted = accepted_; }

    // Presses and releases at the centre of the component in desktop coordinates, so the event
    // takes the route of a real click and a covering window or a disabled button matters. A
    // component at 100 that is 80 wide is hit at 140. A missing id ends this helper, not the test
    // that called it.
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

// The graphics options' settings, choices and card lists as each test gives them, put back
// after it; no renderer named, not a first run, the reminder not yet shown.
class GraphicsOptionsTest : public ShellWindowsTest {
protected:
    // Null when the id is missing or belongs to another kind of component, as the cast passes null
    // through. itemTexts uses the result unchecked, so its id must name a popup.
    static CPBGPopupMenu* popup(CContainer& window, const char* id) {
        return dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag(id)));
    }
    // Sets the value without the mouse. The tests count on the window reacting at once, as they
    // look at the card list or the AGP box straight after.
    static void choose(CContainer& window, const char* id, std::uint32_t value) {
        CPBGPopupMenu* menu = popup(window, id);
        ASSERT_NE(menu, nullptr) << id;
        menu->setValue(static_cast<int>(value));
    }
    // The texts in menu order. An item that yields no text is left out, so the result can be
    // shorter than the item count.
    static std::vector<std::string> itemTexts(CContainer& window, const char* id) {
        std::vector<std::string> texts;
        CComponentMenu* menu = popup(window, id)->getMenu();
        for (int i = 0; i < menu->itemCount(); ++i) {
            char text[160] = {};
            if (menu->getItemText(i, false, text, sizeof text)) texts.emplace_back(text);
        }
        return texts;
    }

    const ScopedRendererSettings renderer_{0, 0, 1, 1, 0};
    const ScopedValue<int> firstRun_{firstRun, 0}, memory_{userVRAMSetting, -1}, ask_{askUserForGraphicSettings, 1};
    const ScopedValue<bool> alerted_{graphicsAskAlertShown, false};
    const ScopedValue<SGraphicsChoice> choice_{graphicsChoice};
    // The whole table is saved because card lists last for the run: a list fetched in one test
    // would otherwise keep the next from asking the library.
    const ScopedValue<SRendererInfo[kRendererCount]> table_{rendererTable};
    const ScopedValue<char[64]> language_{language};
};

// Where the renderer libraries are bound while they list their cards: they keep the window and
// draw nothing into it.
void* listingWindow() {
    // Static, so the address stays valid after the return. What matters is that it is not null, as
    // a null window means the library is not asked.
    static int window;
    return &window;
}

// Counts the settings file writes asked of the program.
class SavingWorld : public CWindowsWorld {
public:
    void saveGlobalSettings() override { ++saves; }
    int saves = 0;
};

// The video layer on a display of its own, at 640 x 480 x 16 as the settings hold.
class FakeScreen {
public:
    // The hooks and the display must be in place before the mode is set, since setting it goes
    // through them. The display is declared before the two state savers and so outlives them: the
    // old video state is back before the display is destroyed.
    FakeScreen() {
        appActive = 1;
        appInactive = 0;
        installScreenHooks();
        setVideoDisplay(&display);
        initVideoMemory();
        setScreenResolution(640, 480, 16);
    }
    CFakeDisplay display;

private:
    ScopedWindowState window_;
    ScopedVideoState video_;
};

TEST_F(ShellWindowsTest, TheIntroShowsTheModeAndRendererAndAButtonIsItsChoice) {
    CUIIntroDialog intro;
    centerWindow(desktop, &intro);
    struct Field {
        const char* id;
        const char* text;
    };
    // The mode comes from the settings the fixture made. "Software" and "primary" are what
    // getCurrentRenderer answers while no renderer is bound.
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

TEST_F(GraphicsOptionsTest, TheGraphicsOptionsCloseWithOkOrQuit) {
    struct Case {
        const char* button;
        int accepted;
    };
    for (const Case& c : {Case{"OK  ", 1}, Case{"quit", 0}}) {
        // Starts the flag at the opposite value, so the check after the click shows that the
        // button wrote it: 0 before OK, 1 before quit.
        graphicsAccepted = 1 - c.accepted;
        // Not self-deleting, so closed can still be read after the click has closed it.
        CUIGraphics window;
        window.idle();
        EXPECT_EQ(window.closed, 0) << "it waits for the user";
        click(window, c.button);
        EXPECT_EQ(window.closed, 1) << c.button;
        EXPECT_EQ(graphicsAccepted, c.accepted) << c.button;
    }
}

TEST_F(GraphicsOptionsTest, TheLanguagePopupOffersTheAvailableLanguagesAndAChoiceReopensInIt) {
    std::filesystem::create_directories("data");
    std::ofstream("data/de.msg", std::ios::binary)
        << "Messages\n0\nDouble-byte\n0\nFont\n\"Arial\"\n\"Quit\", \"Beenden\"\n";
    // Three languages: one without a message file, one whose file does not exist, and one whose
    // file was written just above. The middle one is there to be left out of the popup.
    std::ofstream("data/Languages.dat", std::ios::binary)
        << "<bgno>\n<info>\n<bgno>\n<name>\nEnglish\n<id  >\nENG\n<msgf>\n\n<endo>\n"
           "<info>\n<bgno>\n<name>\nFrancais\n<id  >\nFRA\n<msgf>\ndata\\missing.msg\n<endo>\n"
           "<info>\n<bgno>\n<name>\nDeutsch\n<id  >\nDEU\n<msgf>\ndata\\de.msg\n<endo>\n<endo>\n";
    // Must be set before the window is built, as the popup opens on the language in force.
    std::snprintf(language, sizeof language, "ENG");
    CUIGraphics window;
    auto* popup = dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag("lang")));
    ASSERT_NE(popup, nullptr);
    char text[64] = {};
    EXPECT_EQ(popup->getSelection(text, sizeof text), 1);
    EXPECT_STREQ(text, "English");
    EXPECT_FALSE(popup->getMenu()->getItemText(2, false, text, sizeof text))
        << "a language without its file is not offered";
    EXPECT_FALSE(window.closed);
    popup->setValue(3);
    EXPECT_TRUE(window.languageChanged) << "the shell builds the window again in the new language";
    EXPECT_EQ(window.closed, 1);
    EXPECT_STREQ(language, "DEU");
    EXPECT_STREQ(translateText("Quit"), "Beenden");
    // The fixture puts back the language code but not the loaded messages. Left loaded, they would
    // translate the texts later tests compare in English.
    unloadMessageFile();
}

TEST_F(ShellWindowsTest, TheIntroShowsTheSettingsModeAndTheRenderersFileName) {
    setVideoMode(1024, 768, 32);
    // Kept as a string of its own, because the name is replaced two lines below and has to be put
    // back at the end.
    const std::string savedName = rendererDllName();
    const int savedLoaded = rendererLoaded;
    setRendererDllName("qeldx8tl.dll");
    // Set by hand without binding a library: the dialog needs the flag and the name to show the
    // renderer.
    rendererLoaded = 1;
    {
        CUIIntroDialog intro;
        EXPECT_EQ(textOf(intro.findById(makeTag("resb"))), "1024x768x32");
        EXPECT_EQ(textOf(intro.findById(makeTag("rend"))), "qeldx8tl.so");
    }
    rendererLoaded = savedLoaded;
    setRendererDllName(savedName.c_str());
}

// The options open on the settings' renderer, depth and resolution; a width they do not offer
// opens on no item, and OK keeps that resolution.
TEST_F(GraphicsOptionsTest, TheOptionsOpenOnTheSettingsAndOkKeepsAResolutionTheyDoNotOffer) {
    struct Case {
        int width, height, bits, direct3D;
        const char* library;
        std::uint32_t resolution, depth, renderer;
    };
    // The first row has the library in capitals and still finds its entry, so names match without
    // regard to case. The second has a width that is not offered, which reads back as 1. The third
    // names a library but has useDirect3D at 0, and the fourth names one the options do not list;
    // both open on the software entry.
    for (const Case& c : {Case{1024, 768, 32, 1, "QELDX8TL.DLL", makeTag("1024"), makeTag("32bt"), makeTag("DX8t")},
                          Case{1360, 768, 16, 1, "qeldx8.dll", 1, makeTag("16bt"), makeTag("DX8 ")},
                          Case{800, 600, 16, 0, "qeldx8.dll", makeTag("r800"), makeTag("16bt"), makeTag("soft")},
                          Case{640, 480, 32, 1, "qeld3d.dll", makeTag("r640"), makeTag("32bt"), makeTag("soft")}}) {
        setVideoMode(c.width, c.height, c.bits);
        useDirect3D = c.direct3D;
        std::snprintf(rendererDLLPath, sizeof rendererDLLPath, "%s", c.library);
        CUIGraphics window;
        EXPECT_EQ(static_cast<std::uint32_t>(window.getChildValue(makeTag("gres"))), c.resolution) << c.width;
        EXPECT_EQ(static_cast<std::uint32_t>(window.getChildValue(makeTag("bitd"))), c.depth) << c.width;
        EXPECT_EQ(static_cast<std::uint32_t>(window.getChildValue(makeTag("rend"))), c.renderer) << c.library;
        EXPECT_FALSE(window.findById(makeTag("mipm"))->isEnabled());
        // Without applyGraphics the result stays in graphicsChoice. The 1360 x 768 row comes back
        // whole because the choice starts with the resolution from before the window opened, and a
        // popup on no item does not replace it.
        window.ok();
        EXPECT_EQ(graphicsChoice.width, c.width);
        EXPECT_EQ(graphicsChoice.height, c.height);
        EXPECT_EQ(graphicsChoice.bits, c.bits);
    }
}

// AGP textures need the largest video memory class: below it the box is disabled and OK
// stores them off, ticked or not.
TEST_F(GraphicsOptionsTest, AgpTexturesNeedTheLargestMemoryClass) {
    struct Case {
        int memoryClass, ticked;
        bool enabled;
        int agpMode;
    };
    // applyGraphics sets the video mode, so it needs a display to set it on.
    FakeScreen screen;
    // On is stored as 2 and off as 0, while the box itself reads 1 or 0. In the first row the box
    // is ticked with class 1: it is disabled, and the mode ends at 0. With class 2 the tick
    // decides, giving 2 or 0.
    for (const Case& c : {Case{1, 1, false, 0}, Case{0, 1, false, 0}, Case{2, 1, true, 2}, Case{2, 0, true, 0}}) {
        // Set on each pass because applyGraphics overwrote it on the one before. The memory class
        // is not reset, so later windows open on the class chosen last.
        useAGPFlag = 2;
        CUIGraphics window;
        EXPECT_EQ(window.getChildValue(makeTag("agpt")), 1) << "opens on the setting";
        choose(window, "vmem", static_cast<std::uint32_t>(c.memoryClass));
        EXPECT_EQ(window.findById(makeTag("agpt"))->isEnabled(), c.enabled) << c.memoryClass;
        // The class is written as soon as it is chosen, before OK.
        EXPECT_EQ(userVRAMSetting, c.memoryClass);
        window.setChildValue(makeTag("agpt"), c.ticked);
        window.ok();
        applyGraphics();
        EXPECT_EQ(useAGPFlag, c.agpMode) << c.memoryClass << " ticked " << c.ticked;
    }
}

// The chosen renderer becomes the settings' library; the software frame buffer leaves the
// library named as it was. A library that is not there is still chosen.
TEST_F(GraphicsOptionsTest, OkWritesTheChosenRendererIntoTheSettings) {
    struct Case {
        const char* renderer;
        int direct3D;
        const char* library;
    };
    FakeScreen screen;
    SavingWorld world;
    // Routes the settings write to the counter for as long as this object lives. It is declared
    // after world, so the old one is back before world is destroyed.
    const ScopedSeam<CWindowsWorld> installed(setWindowsWorld, &world);
    for (const Case& c :
         {Case{"soft", 0, "qeldx8tl.dll"}, Case{"DX8 ", 1, "qeldx8.dll"}, Case{"DX7 ", 1, "qeldx7.dll"}}) {
        // Both settings are reset on each pass, since the pass before applied its own choice to
        // them. In the "soft" row this name is also the expected result: useDirect3D drops to 0
        // and the library stays "qeldx8tl.dll".
        useDirect3D = 1;
        std::snprintf(rendererDLLPath, sizeof rendererDLLPath, "qeldx8tl.dll");
        CUIGraphics window;
        choose(window, "rend", makeTag(c.renderer));
        click(window, "OK  ");
        // The window is closed by now but still exists. The call relies on the accepted flag the
        // click set, and clears it, so a second call would not apply the choice again.
        applyGraphics();
        EXPECT_EQ(useDirect3D, c.direct3D) << c.renderer;
        EXPECT_STREQ(rendererDLLPath, c.library) << c.renderer;
        EXPECT_EQ(graphicsAccepted, 0) << "applied";
        // The settings keep the chosen library and useDirect3D at 1 although binding failed, so a
        // choice survives a run in which it could not be bound.
        EXPECT_EQ(rendererLoaded, 0) << "no display to bind to here";
    }
    EXPECT_EQ(world.saves, 3) << "each confirmed choice is written";
}

// The renderer's library lists its cards once, unbound again after; the software frame buffer
// and a library that is not there have none.
TEST_F(GraphicsOptionsTest, TheCardPopupListsTheChosenRenderersCards) {
    // With a window to bind to, the libraries can be asked for their cards. The previous function
    // is kept for the last part, which needs the state without one.
    const RendererProbeWindow previous = setRendererProbeWindow(listingWindow);
    useDirect3D = 1;
    std::snprintf(rendererDLLPath, sizeof rendererDLLPath, "qeldx8tl.dll");
    {
        CUIGraphics window;
        // Already filled for the renderer of the settings when the window opens, before anything
        // is chosen.
        EXPECT_EQ(itemTexts(window, "card"), (std::vector<std::string>{"OpenGL"}));
        EXPECT_TRUE(window.findById(makeTag("card"))->isEnabled());
        EXPECT_EQ(window.getChildValue(makeTag("card")), 0);
        // Listing the cards binds the library for a moment and changes the renderer settings
        // meanwhile. These checks show that both are undone.
        EXPECT_EQ(rendererLoaded, 0) << "no renderer stays bound while the window is open";
        EXPECT_EQ(useDirect3D, 1);
        EXPECT_STREQ(rendererDLLPath, "qeldx8tl.dll");
        EXPECT_STREQ(findRenderer(makeTag("DX8t"))->cards[0].name, "libGL.so.1");
        char description[kRendererTextSize];
        int card = -1;
        EXPECT_STREQ(getCurrentRenderer(card, description, sizeof description), "qeldx8tl.dll");
        EXPECT_EQ(card, 0);
        EXPECT_STREQ(description, "OpenGL");
        for (const char* absent : {"DX7 ", "soft"}) {
            choose(window, "rend", makeTag(absent));
            EXPECT_TRUE(itemTexts(window, "card").empty()) << absent;
            EXPECT_FALSE(window.findById(makeTag("card"))->isEnabled()) << absent;
        }
        // This renderer has a list of its own in the table, so coming from an entry without cards
        // brings the popup back to life.
        choose(window, "rend", makeTag("DX8 "));
        EXPECT_EQ(itemTexts(window, "card"), (std::vector<std::string>{"OpenGL"}));
    }
    // A library that listed its cards is not asked again.
    std::snprintf(findRenderer(makeTag("DX8t"))->cards[0].description, kRendererTextSize, "kept");
    {
        CUIGraphics window;
        EXPECT_EQ(itemTexts(window, "card"), (std::vector<std::string>{"kept"}));
    }
    setRendererProbeWindow(previous);
    // Without a window to bind to, nothing is asked.
    findRenderer(makeTag("DX8 "))->cardCount = 0;
    CUIGraphics window;
    choose(window, "rend", makeTag("DX8 "));
    EXPECT_FALSE(window.findById(makeTag("card"))->isEnabled());
}

TEST_F(GraphicsOptionsTest, TickingTheStartQuestionTwiceRemindsOnceAndOkStoresIt) {
    // The reminders shown since the last look, closed so that they cover nothing.
    auto reminders = [] {
        // The texts are read before anything is deleted, since deleting an alert changes the list
        // of children being walked.
        std::vector<std::string> texts;
        for (CComponent* child : desktop->children())
            if (auto* alert = dynamic_cast<CAlert*>(child)) texts.push_back(textOf(alert->findById(makeTag("mesg"))));
        // Looks for the first alert again after each deletion, so no iterator outlives a change of
        // the list, and ends when none is left.
        while (CAlert* alert = [] {
            for (CComponent* child : desktop->children())
                if (auto* found = dynamic_cast<CAlert*>(child)) return found;
            // The cast gives both returns the same type, which a lambda without a declared return
            // type needs.
            return static_cast<CAlert*>(nullptr);
        }())
            delete alert;
        return texts;
    };
    // Clicks far apart in time: none is a double click.
    uitesting::ScopedTestClock clock;
    auto tick = [&](CUIGraphics& window) {
        clock.advance(5);
        click(window, "!ask");
    };
    {
        CUIGraphics window;
        // The box is the reverse of the setting: with the setting at 1 it opens clear. Three
        // clicks take it to 1, 0 and 1, so the first and the third tick it, and the first alone
        // brings the reminder.
        tick(window);
        EXPECT_EQ(reminders(), (std::vector<std::string>{"If you need to change settings later you must hold down the "
                                                         "Alt key while starting Zylvane."}));
        tick(window);
        tick(window);
        EXPECT_EQ(window.getChildValue(makeTag("!ask")), 1);
        EXPECT_TRUE(reminders().empty()) << "once";
        window.ok();
        // The ticked box is stored as 0: the options no longer open first at start.
        EXPECT_EQ(askUserForGraphicSettings, 0);
    }
    // The setting is put back but not graphicsAskAlertShown, so the new window has every cause to
    // remind except that it was done before.
    askUserForGraphicSettings = 1;
    CUIGraphics again;
    tick(again);
    EXPECT_TRUE(reminders().empty()) << "once per run";
    tick(again);
    EXPECT_EQ(again.getChildValue(makeTag("!ask")), 0);
    again.ok();
    EXPECT_EQ(askUserForGraphicSettings, 1);
}

// A first run sets the scenery by the AGP setting and the memory class.
TEST_F(GraphicsOptionsTest, AFirstRunSetsTheSceneryDefaults) {
    struct Case {
        int agp, memoryClass;
        float visibility;
        int high, level, water, nightLights, shadows, environment;
    };
    // The radius and the dynamic scenery start at 3 and 7, values no row expects, so finding 10
    // and 0 later proves that OK wrote them. The others are saved as they are.
    const ScopedValue<float> visibility{maxUserVisibility};
    const ScopedValue<int> high{highDetailRadius}, medium{medDetailRadius, 3}, level{sceneryDetailLevel},
        water{animateWater}, night{enableNightLights}, dynamic{numDynamicScenery, 7}, shadows{airShadowFlag},
        environment{environmentMap};
    // The detail level follows the memory class as 1, 3, 5 and the shadows as 0, 1, 2 for classes
    // 0, 1, 2. The longer visibility, the high detail radius, water, night lights and environment
    // map come with the row that has AGP and class 2.
    for (const Case& c : {Case{2, 2, 60.0f, 4, 5, 1, 1, 2, 1}, Case{0, 1, 20.0f, 0, 3, 0, 0, 1, 0},
                          Case{0, 0, 20.0f, 0, 1, 0, 0, 0, 0}}) {
        // Set before each window, because it holds 1 just until the first run has been configured.
        firstRun = 1;
        useAGPFlag = c.agp;
        CUIGraphics window;
        choose(window, "vmem", static_cast<std::uint32_t>(c.memoryClass));
        window.setChildValue(makeTag("agpt"), 1);
        window.ok();
        EXPECT_EQ(maxUserVisibility, c.visibility) << c.memoryClass;
        EXPECT_EQ(highDetailRadius, c.high) << c.memoryClass;
        EXPECT_EQ(medDetailRadius, 10);
        EXPECT_EQ(sceneryDetailLevel, c.level) << c.memoryClass;
        EXPECT_EQ(animateWater, c.water) << c.memoryClass;
        EXPECT_EQ(enableNightLights, c.nightLights) << c.memoryClass;
        EXPECT_EQ(numDynamicScenery, 0);
        EXPECT_EQ(airShadowFlag, c.shadows) << c.memoryClass;
        EXPECT_EQ(environmentMap, c.environment) << c.memoryClass;
    }
    firstRun = 0;
    // The passes above left it at 10. Back at 3, it would show a later run that wrote the defaults
    // again.
    medDetailRadius = 3;
    CUIGraphics window;
    window.ok();
    EXPECT_EQ(medDetailRadius, 3) << "later runs keep the user's scenery";
}

// The large 16-bit texture budget follows the AGP setting; a mode without its own budget gets
// the common one, -1 when there is none.
TEST_F(GraphicsOptionsTest, OkSetsTheTextureBudgetOfTheAgpMode) {
    struct Case {
        const char* file;
        int agp;
        int textures, nonAgp, withAgp;
    };
    constexpr const char* kKey = "maxTextures256_565";
    std::filesystem::create_directories("system");
    // In the second row the AGP section gets 200, the common value as the file had it, although
    // the common value itself becomes 100. The old one must therefore be read before the new one
    // is written. The third row takes 300 from the AGP section because the mode is 2.
    for (const Case& c :
         {Case{"[Textures]\nmaxTextures256_565=200\n", 0, 200, 200, 200},
          Case{"[Textures]\nmaxTextures256_565=200\n[NonAGP]\nmaxTextures256_565=100\n", 0, 100, 100, 200},
          Case{"[Textures]\nmaxTextures256_565=200\n[NonAGP]\nmaxTextures256_565=100\n[AGP]\nmaxTextures256_565=300\n",
               2, 300, 100, 300},
          Case{"[Graphics]\nwindowMode=1\n", 0, -1, -1, -1}}) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the window reads it. It is written anew for each row because OK changes it.
        std::ofstream("system/render.ini", std::ios::binary) << c.file;
        useAGPFlag = c.agp;
        CUIGraphics window;
        window.ok();
        auto budget = [&](const char* section) {
            char text[32] = "";
            readProfileString(section, kKey, "", text, sizeof text, ".\\system\\render.ini");
            // -99 marks a key that gave no text, to tell it from -1, which OK itself stores when
            // there is no budget.
            return text[0] ? std::atoi(text) : -99;
        };
        EXPECT_EQ(budget("Textures"), c.textures) << c.file;
        EXPECT_EQ(budget("NonAGP"), c.nonAgp) << c.file;
        EXPECT_EQ(budget("AGP"), c.withAgp) << c.file;
    }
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
    // Done before the renderer is installed, so this first change does not show in its calls.
    ASSERT_EQ(setScreenResolution(640, 480, 32), 1);
    setVideoRenderer(&renderer);
    renderer.active_ = true;  // as start-up leaves a renderer library that binds

    ScopedKeyManager keys{true};
    DisplayWatchingSituation world;

    setVideoMode(1024, 768, 32);
    applyGraphics();
    EXPECT_EQ(world.displayChanges, 1) << "the situation is told of the new mode";
    // The order matters: the renderer gives up the screen first and sets its own mode last.
    // Comparing the whole list also rules out extra calls.
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"desktop", "state bound inactive", "mode 1024x768x32"}));
    EXPECT_EQ(display.width, 1024) << "the software frame buffer blanked the new mode";
    EXPECT_EQ(xSize, 1024);
    EXPECT_EQ(ySize, 768);
    EXPECT_EQ(desktop->width, 1024);
    EXPECT_EQ(desktop->height, 768);
    EXPECT_TRUE(renderer.active());

    renderer.calls.clear();
    applyGraphics();
    EXPECT_TRUE(renderer.calls.empty()) << "the mode in force is left alone";
    EXPECT_EQ(world.displayChanges, 1);

    // A mode the display cannot show leaves the one in force.
    display.accepts = [](int w, int, int) { return w <= 1024; };
    // The width is over the 1024 the display accepts, so the change is refused after the renderer
    // has let go. The last call shows it taking the screen again in the old mode.
    gamePIXX = 4096;
    gamePIXY = 1024;
    applyGraphics();
    EXPECT_EQ(renderer.calls.back(), "mode 1024x768x32");
    EXPECT_EQ(xSize, 1024);
    EXPECT_EQ(desktop->width, 1024);
}

// The situations of the world folder fill the table; choosing one names its file and lets the
// load button load it.
TEST_F(ShellWindowsTest, TheIntroListsTheWorldSituationsAndLoadsTheChosenOne) {
    // The destructor removes the folder even when a failed assertion ends the test early, so other
    // tests do not find situations in it.
    struct WorldFolder {
        WorldFolder() {
            // A folder whose name fits the pattern, to be left out, as are the text file and the
            // name that merely contains ".sit".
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
    // A match searched from position 0 backwards can be found only there, so this tests how the
    // line begins. One byte counts as 1K and 1500 bytes as 2K: sizes are rounded up. By character
    // code "Beta" would come before "alpha".
    EXPECT_EQ(lines[0].rfind("alpha\tsit\t1K\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Beta\tSIT\t2K\t", 0), 0u) << lines[1];
    // The 12 are "Beta", "SIT" and "2K" with their three tabs, 4 + 3 + 2 + 3; the 17 are the date
    // and its tab.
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
    // Filled beforehand, so an empty result shows that the call wrote it.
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
    // "Beta.SIT" needs nine bytes with its terminator, one more than there is here.
    char tiny[8] = "junk";
    intro.selectedPath(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "") << "a name cut short would name another file";
    EXPECT_TRUE(load->isEnabled());
    EXPECT_EQ(textOf(load), "Load Situation");
    click(intro, "load");
    EXPECT_EQ(intro.choice, makeTag("load"));

    // A double click on a row is the table's answer.
    intro.choice = 0;
    // Ten seconds separate this press from the earlier clicks, so it starts a new pair. The next
    // follows after 0.2 and makes the double click, which answers on the press, before any
    // release.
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
