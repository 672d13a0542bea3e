// The quit question in the program's real window: chosen from the Flight menu it shows the
// theme's window chrome and its message in the bitmap font; dragged by its title and
// cancelled, it opens again where it was left; its OK quits and the settings keep the place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "platform/testing/temp_folder.h"
#include "platform/window.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
int questionX = 0, questionY = 0;  // where the drag left the question

program_window::SPresentedFrame presented;

// The frame on the screen now; false when it cannot be read.
bool readScreen() {
    return presented.read();
}

std::uint32_t pixelAt(int x, int y) { return presented.at(x, y); }

// The RGB the frame shows for a colour: itself, or in 8 bits its nearest entry of the palette.
std::uint32_t shownRgb(int r, int g, int b) {
    if (bitsPerPixel != 8) return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
    const int i = nearestPaletteIndex(r, g, b, 0, 255);
    return (static_cast<std::uint32_t>(vgaPalette[i * 3]) << 16) | (vgaPalette[i * 3 + 1] << 8) | vgaPalette[i * 3 + 2];
}

int countIn(const CComponent& c, std::uint32_t rgb) {
    int count = 0;
    for (int y = c.absY(); y < c.absY() + c.height; ++y)
        for (int x = c.absX(); x < c.absX() + c.width; ++x) count += pixelAt(x, y) == rgb;
    return count;
}

// Pixels of the component whose blue stands well above their red: the focused title's art.
int bluishIn(const CComponent& c) {
    int count = 0;
    for (int y = c.absY(); y < c.absY() + c.height; ++y)
        for (int x = c.absX(); x < c.absX() + c.width; ++x) {
            const std::uint32_t p = pixelAt(x, y);
            count += p != 0xDEAD && static_cast<int>(p & 0xFF) > static_cast<int>(p >> 16) + 40;
        }
    return count;
}

// Item `row` of the first menu (Flight), which opens under its title.
void chooseFlightItem(const CUIMenu& bar, int row) {
    platform::testing::pushClick(bar.titleLeft(0) + 2, 5);
    const int x = bar.titleLeft(0) + 20, y = bar.height + row * kGlyphRows + kGlyphRows / 2;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
}

void clickOn(const CComponent* c) {
    if (c) platform::testing::pushClick(c->absX() + c->width / 2, c->absY() + c->height / 2);
}

constexpr int kQuitRow = 4;

void onShell(const char* what) {
    if (!run.followShell(what)) return;
    CUIMenu* bar = currentMenuBar;
    if (!bar || run.flightFrame < 0) return;
    COKCancel* question = bar->quitDialog.get();
    switch (run.frame - run.flightFrame) {
        case 3:
            chooseFlightItem(*bar, kQuitRow);
            break;
        case 6: {
            run.check(question != nullptr, "Flight, Quit opens the question");
            if (!question) break;
            run.check(readScreen(), "the frame reads back");
            run.check(question->isTitleVisible() && question->isBorderVisible(), "with its chrome");
            run.check(bluishIn(question->titleArea) * 2 > question->titleArea.width * question->titleArea.height,
                      "the title bar is the theme's focused title art");
            const CComponent* message = question->findById(makeTag("mesg"));
            run.check(message && countIn(*message, shownRgb(0, 0, 0)) > 20, "the message in the bitmap font's ink");
            run.check(countIn(question->clientArea, shownRgb(206, 212, 200)) > 100, "the client area's theme colour");
            // Dragged by its title.
            questionX = question->x + 40;
            questionY = question->y + 30;
            const int grabX = question->titleArea.absX() + question->titleArea.width / 2;
            const int grabY = question->titleArea.absY() + question->titleArea.height / 2;
            platform::testing::pushMouseButton(grabX, grabY, true);
            platform::testing::pushMotion(grabX + 40, grabY + 30);
            platform::testing::pushMouseButton(grabX + 40, grabY + 30, false);
            break;
        }
        case 9:
            run.check(question && question->x == questionX && question->y == questionY, "the title drags it");
            if (question) clickOn(question->findById(makeTag("canc")));
            break;
        case 12:
            run.check(!question && quitRequested == 0, "Cancel closes it without quitting");
            chooseFlightItem(*bar, kQuitRow);
            break;
        case 15:
            run.check(question != nullptr, "the question again");
            if (!question) break;
            run.check(question->x == questionX && question->y == questionY, "where it was left");
            clickOn(question->findById(makeTag("butn")));
            break;
        default:
            if (run.frame - run.flightFrame > 40) {
                run.check(false, "OK quits");
                quitRequested = 1;
            }
            break;
    }
}

int askToQuit() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models"});
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    run.check(quitRequested == 1, "the confirmed question quits");
    shutDown();
    std::ifstream ini("system/zyl.ini", std::ios::binary);
    const std::string settings((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    const std::string keyX = "WindowX_okcn=" + std::to_string(questionX);
    const std::string keyY = "WindowY_okcn=" + std::to_string(questionY);
    run.check(settings.find(keyX) != std::string::npos && settings.find(keyY) != std::string::npos,
              "the settings keep the question's place");
    return run.failures;
}

TEST(QuitQuestionWindow, ShowsTheThemesChromeReopensWhereDraggedAndOKQuits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(askToQuit()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
