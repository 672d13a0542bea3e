// The frame loop's rest in the program's window: paused with P for five seconds the program
// takes at most a tenth of a core (its processor time as the system counts it, every thread),
// a pointer's move wakes it before its slow tick, and resumed it flies no more frames than the
// display's refresh allows. Both in the software frame and in the renderer's window through
// Mesa's software GL.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "platform/testing/sdl_input.h"
#include "platform/window.h"
#include "wincore/framepace.h"
#include "wincore/winmain.h"

namespace {

constexpr double kPausedSpan = 5.0;  // seconds
constexpr double kFlyingSpan = 3.0;
constexpr double kPausedShare = 0.10;  // of a core
constexpr int kFrameSlack = 3;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// The processor time of this process so far, user and system, as /proc counts it.
double processorSeconds() {
    std::ifstream in("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    // After the name: the state (field 3) up to the user (14) and system (15) times.
    std::istringstream fields(text.substr(close + 1));
    std::string skipped;
    for (int field = 3; field < 14; ++field) fields >> skipped;
    long long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

enum class EPhase { settling, pausing, paused, waking, resuming, flying, done };
EPhase phase = EPhase::settling;
double spanStart = 0.0, processorAtStart = 0.0, lastFrameAt = 0.0, tickGap = 0.0, movedAt = 0.0;
int framesInSpan = 0, phaseFrame = 0;

void pressP() { platform::testing::pushKeyPress(SDL_SCANCODE_P, SDLK_p); }

void beginSpan(EPhase next) {
    phase = next;
    spanStart = lastFrameAt = wallSeconds();
    processorAtStart = processorSeconds();
    framesInSpan = 0;
}

// A key that does not take within 30 frames fails the run.
void awaitKey(bool taken, EPhase next, const char* what) {
    if (taken) return beginSpan(next);
    if (run.frame - phaseFrame > 30) {
        check(false, what);
        quitRequested = 1;
    }
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const double now = wallSeconds();
    switch (phase) {
        case EPhase::settling:
            if (run.frame - run.flightFrame < 3) return;
            pressP();
            phase = EPhase::pausing;
            phaseFrame = run.frame;
            return;
        case EPhase::pausing:
            return awaitKey(situation && situation->isPaused(), EPhase::paused, "P pauses");
        case EPhase::paused: {
            ++framesInSpan;
            tickGap = now - lastFrameAt;
            lastFrameAt = now;
            const double span = now - spanStart;
            if (span < kPausedSpan) return;
            const double used = processorSeconds() - processorAtStart;
            std::fprintf(stderr, "paused: %.2f s of processor in %.2f s (%.1f %%), %d frames\n", used, span,
                         100.0 * used / span, framesInSpan);
            check(used <= kPausedShare * span, "paused, the program takes at most a tenth of a core");
            platform::testing::pushMotion(xSize / 2, ySize / 2);
            movedAt = wallSeconds();
            phase = EPhase::waking;
            return;
        }
        case EPhase::waking: {
            const double woken = now - movedAt;
            std::fprintf(stderr, "paused: ticks %.2f s apart, a move woke it after %.2f s\n", tickGap, woken);
            // Where frames are cheap the tick comes too soon to tell the two apart.
            if (tickGap >= 1.0) check(woken < tickGap / 2, "a pointer's move wakes the paused program");
            pressP();
            phase = EPhase::resuming;
            phaseFrame = run.frame;
            return;
        }
        case EPhase::resuming:
            return awaitKey(situation && !situation->isPaused(), EPhase::flying, "P again resumes");
        case EPhase::flying: {
            ++framesInSpan;
            const double span = now - spanStart;
            if (span < kFlyingSpan) return;
            const int rate = platform::displayRefreshRate(mainWindow);
            const double cap = rate > 0 ? rate : kUnknownRefreshRate;
            const double used = processorSeconds() - processorAtStart;
            std::fprintf(stderr, "flying: %d frames in %.2f s (cap %.0f Hz), %.2f s of processor (%.1f %%)\n",
                         framesInSpan, span, cap, used, 100.0 * used / span);
            check(framesInSpan <= cap * span + kFrameSlack, "flying, no more frames than the display's refresh");
            quitRequested = 1;
            phase = EPhase::done;
            return;
        }
        case EPhase::done:
            return;
    }
}

TEST(FrameRestWindow, PausedTheProgramRestsAndFlyingItKeepsToTheRefreshRate) {
    struct Case {
        const char* what;
        int (*open)();
    };
    const Case cases[] = {
        {"the software frame", program_window::openSoftwareWindow},
        {"the renderer's window", program_window::openProgramWindow},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        if (c.open == program_window::openProgramWindow && !std::getenv("DISPLAY")) continue;
        EXPECT_EXIT(
            {
                program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
                program_window::chooseRendererLibrary(c.open == program_window::openProgramWindow);
                if (const int failed = c.open()) std::_Exit(failed);
                startUp(0, nullptr);
                setShellTrace(onShell);
                shellLoop();
                shutDown();
                check(phase == EPhase::done, "the run paused, resumed and flew to its end");
                std::_Exit(run.failures);
            },
            ::testing::ExitedWithCode(0), "")
            << c.what;
    }
}

}  // namespace
