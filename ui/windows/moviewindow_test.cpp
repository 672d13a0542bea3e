/*
 * Checks the movie window against a live situation: how it is sized and added, how it closes at
 * the end of its movie, and how a double click pauses it. Every test plays a movie of two tenths
 * of a second written by the fixture, except the one for a file that does not open. A test
 * advances the clock and then calls draw(), since the window moves its movie on and decides about
 * closing only there. A counting screen stands in for the blitter.
 */
#include "ui/windows/moviewindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sim/testing/situation_testing.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_input.h"
#include "support/testing/scoped_seam.h"
#include "ui/windows/windowsworld.h"

namespace {

// A movie of `frames` tenths of a second, 8 x 6.
void writeShortMovie(const char* path, int frames) {
    CMovieFileWriter writer;
    ASSERT_TRUE(writer.create(path));
    // The picture does not matter in these tests, so every byte is the same; only size and
    // duration count.
    std::vector<std::uint8_t> pixels(8 * 6 * 4, 0x40), sample(maxAnimationFrameSize(8, 6));
    for (int k = 0; k < frames; ++k) {
        const std::size_t size = encodeAnimationFrame(pixels.data(), 8, 6, 32, sample.data());
        ASSERT_TRUE(writer.addSample(sample.data(), size, 60));
    }
    SMovieTrackLayout layout;
    layout.width = 8;
    layout.height = 6;
    ASSERT_TRUE(writer.finish(layout));
}

int drawsSeen = 0;
struct CountingScreen : CWindowsWorld {
    void blitMovieSurface(const SMovieSurface&) override { ++drawsSeen; }
};

// The situation is declared last and so destroyed first, while the screen, the frame and the clock
// its windows may use still exist.
class MovieWindows : public ::testing::Test {
protected:
    MovieWindows() {
        drawsSeen = 0;
        writeShortMovie("short.mov", 2);
    }
    CountingScreen screen_;
    const ScopedSeam<CWindowsWorld> seam_{setWindowsWorld, &screen_};
    bool listed(CMovieWindow* window) { return situation->hasWindow(window); }

    // A screen for the windows to fit.
    ScopedDrawState draw_;
    MappedFrame frame_{320, 200, 32};
    uitesting::ScopedTestClock clock_;
    ScopedSituation world_;
};

TEST_F(MovieWindows, AMovieWindowIsOnlyThePictureAndAddedInactive) {
    // An active window is needed first, to show that the movie window does not take the activation
    // from it.
    CManagedWindow* other = situation->addWindow(new CFloatingWindow(0, 0, 50, 50, makeTag("othr")), false, true);
    CMovieWindow* window = openMovieWindow("short.mov", 30, 40, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getX(), 30);
    EXPECT_EQ(window->getY(), 40);
    EXPECT_EQ(window->getWidth(), 8);
    EXPECT_EQ(window->getHeight(), 6);
    EXPECT_FALSE(window->isResizable());
    EXPECT_EQ(window->frameFlags & (kFrameTitleBar | kFrameSizeBox), 0);
    EXPECT_NE(window->frameFlags & kFrameCloseBox, 0);
    // On top, not active; the active window stays so.
    EXPECT_FALSE(window->isActive());
    EXPECT_TRUE(other->isActive());
    EXPECT_EQ(situation->floatingWindows.last(), window);
    // Open while the movie plays: found by its id.
    EXPECT_EQ(situation->findWindow("moov"), window);
    window->draw();
    EXPECT_EQ(drawsSeen, 1);
}

TEST_F(MovieWindows, ClosesItselfAtTheEndUnlessPaused) {
    struct Case {
        bool closeAtEnd, paused, closes;
    };
    // One second is far past the movie's end at 0.2, so only the flags decide: the window closes
    // when asked to and not paused.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        CMovieWindow* window = openMovieWindow("short.mov", 0, 0, c.closeAtEnd);
        ASSERT_NE(window->player, nullptr);
        if (c.paused) window->regionDoubleClicked(kRegionClient, 1, 1);
        EXPECT_EQ(window->paused, c.paused);
        clock_.advance(1.0);
        window->draw();
        // Checked before the deletion: the window leaves the list within draw() but is deleted
        // only by deleteClosingWindows.
        EXPECT_EQ(listed(window), !c.closes) << c.closeAtEnd << c.paused;
        situation->deleteClosingWindows();
        // A window that closed is gone by now, so its pointer may be used only in the other cases.
        if (!c.closes) {
            window->draw();
            EXPECT_TRUE(listed(window));
            situation->closeFloatingWindow(window, false);
        }
        EXPECT_EQ(situation->floatingWindows.count(), 0u);
    }
}

TEST_F(MovieWindows, ADoubleClickPausesAndResumes) {
    CMovieWindow* window = openMovieWindow("short.mov", 0, 0, true);
    window->regionDoubleClicked(kRegionClient, 1, 1);
    clock_.advance(0.15);
    window->draw();
    EXPECT_EQ(window->player->movie.time, 0u);  // paused: the time stands
    window->regionDoubleClicked(kRegionClient, 1, 1);
    EXPECT_FALSE(window->paused);
    // About 90 units, past the first frame but short of the end at 120, so this window, which
    // closes at the end, is still there to be read.
    clock_.advance(0.15);
    window->draw();
    EXPECT_GT(window->player->movie.time, 60u);
}

// Closing at the end is asked for, yet without a player there is no end to reach: draw() does
// nothing and the window stays listed.
TEST_F(MovieWindows, AMovieThatDoesNotOpenLeavesAnEmptyWindow) {
    CMovieWindow* window = openMovieWindow("missing.mov", 10, 10, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->player, nullptr);
    EXPECT_EQ(window->getWidth(), 0);
    EXPECT_EQ(window->getHeight(), 0);
    window->draw();
    window->regionDoubleClicked(kRegionClient, 10, 10);
    // The click returns before it flips the flag.
    EXPECT_FALSE(window->paused);
    EXPECT_EQ(drawsSeen, 0);
    EXPECT_TRUE(listed(window));
}

}  // namespace
