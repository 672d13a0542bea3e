#include "app/uimenu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings.h"
#include "app/shell.h"
#include "core/input/testing/input_testing.h"
#include "wincore/winmain.h"

namespace {

int windowsMade = 0;

CComponent* makeWindow() {
    ++windowsMade;
    return new CComponent;
}

class MenuBarTest : public ::testing::Test {
protected:
    MenuBarTest() {
        controlEventManager = new CControlEventManager;
        windowsMade = 0;
        previousCreator_ = setWindowCreator("CUIKeySetup", makeWindow);
    }
    ~MenuBarTest() override {
        setWindowCreator("CUIKeySetup", previousCreator_);
        delete controlEventManager;
        useOSMenus = osMenus_;
        introFlag = introFlag_;
    }

    // A bar with one menu of the items a test chooses, as the template lays them out.
    static void addItems(CUIMenu& bar) {
        bar.removeAllMenus();  // whatever the template gave
        bar.addMenu(SMenu{"",
                          {{"Keys & Buttons...", makeTag("keys")},
                           {"Quit", makeTag("quit")},
                           {"Return to intro", makeTag("debg")},
                           {"Pause", makeTag("paus")}}},
                    "Options");
    }

    ScopedWindowState window_;
    ScopedKeyManager keys_{true};
    ScopedControlState controls_;
    WindowCreator previousCreator_ = nullptr;
    int osMenus_ = useOSMenus, introFlag_ = introFlag;
};

TEST_F(MenuBarTest, AnItemAndItsKeyRunOneBindingAndOpenTheWindowOnce) {
    CUIMenu bar;
    addItems(bar);
    ASSERT_TRUE(bar.choose(0, 0));
    EXPECT_EQ(windowsMade, 1);
    CComponent* window = showWindowOnce("CUIKeySetup", makeTag("keys"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->raised, 1) << "found, not made again";
    // The key of the ID runs the same binding as the item.
    EXPECT_EQ(controlEventManager->sendKeyId("keys"), 1);
    EXPECT_EQ(windowsMade, 1);
    EXPECT_EQ(window->raised, 2);
    forgetWindow(window);
    delete window;
}

TEST_F(MenuBarTest, QuitTwiceGivesOneQuestionAndItsAnswerDecides) {
    CUIMenu bar;
    addItems(bar);
    const int open = COKCancel::openCount;
    bar.choose(0, 1);
    ASSERT_NE(bar.quitDialog, nullptr);
    COKCancel* question = bar.quitDialog;
    EXPECT_EQ(question->text, "Are you sure you want to quit Zylvane?");
    bar.choose(0, 1);
    EXPECT_EQ(COKCancel::openCount, open + 1);
    EXPECT_EQ(bar.quitDialog, question);
    EXPECT_EQ(question->raised, 1);

    question->cancel();  // deletes itself
    EXPECT_EQ(bar.quitDialog, nullptr);
    EXPECT_EQ(quitRequested, 0);
    bar.choose(0, 1);
    ASSERT_NE(bar.quitDialog, nullptr);
    bar.quitDialog->ok();
    EXPECT_EQ(bar.quitDialog, nullptr);
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(COKCancel::openCount, open);
}

TEST_F(MenuBarTest, DebgReturnsToTheIntroWithoutAsking) {
    CUIMenu bar;
    addItems(bar);
    introFlag = 0;
    bar.choose(0, 2);
    EXPECT_EQ(introFlag, 1);
    EXPECT_EQ(bar.quitDialog, nullptr);
}

TEST_F(MenuBarTest, OsMenusHideTheBarWhileTheKeysStillWork) {
    CUIMenu bar;
    useOSMenus = 0;
    bar.show(1);
    EXPECT_TRUE(bar.isShown());
    EXPECT_EQ(controlEventManager->sendKeyId("menu"), 1);
    EXPECT_FALSE(bar.isShown());
    EXPECT_EQ(controlEventManager->sendKeyId("menu"), 1);
    EXPECT_TRUE(bar.isShown());

    useOSMenus = 1;
    bar.show(1);
    EXPECT_FALSE(bar.isShown());
    controlEventManager->sendKeyId("menu");
    EXPECT_FALSE(bar.isShown());
    controlEventManager->sendKeyId("quit");
    ASSERT_NE(bar.quitDialog, nullptr);
    bar.quitDialog->cancel();
}

TEST_F(MenuBarTest, TheTemplateHoldsEveryBoundCommandPauseAndTheReturnToTheIntro) {
    std::error_code ignored;
    std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                          ignored);
    CUIMenu bar;
    ASSERT_FALSE(bar.menus.empty());
    for (const char* id :
         {"menu", "load", "save", "sava", "quit", "ogrp", "osnd", "keys", "axes", "tstc", "ockp", "otun", "real",
          "tree", "oair", "date", "gogo", "mute", "MPst", "dcon", "chat", "fndp", "motd", "admn", "sfly", "qfly",
          "goto", "sfpl", "navl", "fpck", "logb", "vdir", "cwpt", "sair", "ouch", "sful", "sbag", "adet", "cgin",
          "envo", "envc", "envw", "envm", "metr", "who ", "webs", "webt", "webg", "paus", "debg"}) {
        EXPECT_NE(bar.findItem(makeTag(id)), nullptr) << id;
        if (std::string(id) != "debg" && std::string(id) != "paus") {
            EXPECT_NE(bar.controls->findEventById(makeTag(id)), nullptr) << id << " is bound";
        }
    }
    EXPECT_EQ(bar.menus[0].items[0].caption, "Load Scenario...");
}

TEST_F(MenuBarTest, TheCurrentBarIsClearedWithItsBar) {
    {
        CUIMenu first;
        EXPECT_EQ(currentMenuBar, &first);
        {
            CUIMenu second;
            EXPECT_EQ(currentMenuBar, &second);
        }
        EXPECT_EQ(currentMenuBar, nullptr);
    }
    EXPECT_EQ(currentMenuBar, nullptr);
}

TEST_F(MenuBarTest, TheBarsBindingsEndWithIt) {
    {
        CUIMenu bar;
        EXPECT_EQ(controlEventManager->sendKeyId("keys"), 1);
    }
    EXPECT_EQ(controlEventManager->sendKeyId("keys"), 0);
    EXPECT_EQ(windowsMade, 1);
    CComponent* window = showWindowOnce("CUIKeySetup", makeTag("keys"));
    forgetWindow(window);
    delete window;
}

}  // namespace
