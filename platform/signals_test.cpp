/*
 * Checks fault reporting, termination and the instance lock, largely in child processes, because
 * the calls under test replace signal handlers or end the process. The fault tests install a
 * translator in a death-test child, trigger a signal, and judge the child by how it ended and what
 * the translator wrote to stderr. The grace-time test and the lock test fork by hand instead,
 * since they deal with processes that must stay alive for a while, and use pipes to pass a pid or
 * to keep the steps in order.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/system.h"
#include "platform/testing/temp_folder.h"

namespace {

// Calls the mapping directly, so no signal is raised. For SIGSEGV the signal code makes no
// difference; only the overflow flag turns c0000005 into c00000fd.
TEST(ExceptionCode, MapsSignalsToTheWindowsCodes) {
    struct Case {
        int signal, code;
        bool overflow;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005}, {SIGSEGV, SEGV_ACCERR, false, 0xC0000005},
        {SIGSEGV, SEGV_MAPERR, true, 0xC00000FD},  {SIGBUS, BUS_ADRALN, false, 0x80000002},
        {SIGBUS, BUS_ADRERR, false, 0xC0000006},   {SIGBUS, BUS_OBJERR, false, 0xC0000006},
        {SIGILL, ILL_PRVOPC, false, 0xC0000096},   {SIGILL, ILL_PRVREG, false, 0xC0000096},
        {SIGILL, ILL_ILLOPC, false, 0xC000001D},   {SIGILL, ILL_ILLOPN, false, 0xC000001D},
        {SIGFPE, FPE_INTDIV, false, 0xC0000094},   {SIGFPE, FPE_INTOVF, false, 0xC0000095},
        {SIGFPE, FPE_FLTDIV, false, 0xC000008E},   {SIGFPE, FPE_FLTOVF, false, 0xC0000091},
        {SIGFPE, FPE_FLTUND, false, 0xC0000093},   {SIGFPE, FPE_FLTRES, false, 0xC000008F},
        {SIGFPE, FPE_FLTINV, false, 0xC0000090},   {SIGFPE, FPE_FLTSUB, false, 0xC000008C},
        {SIGTRAP, TRAP_BRKPT, false, 0x80000003},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::exceptionCodeForSignal(c.signal, c.code, c.overflow), c.expected)
            << "signal " << c.signal << " code " << c.code;
}

// ---- translators for the death tests: they print what they saw ----

std::uintptr_t expectedAddress = 0;

// Runs inside the fault handler, so the text is built in a stack buffer and sent with a bare write
// to stderr, where the death tests match it.
void say(const char* format, std::uint32_t code, std::uintptr_t address) {
    char text[96];
    const int n =
        std::snprintf(text, sizeof text, format, code, address == expectedAddress ? "at the fault" : "elsewhere");
    if (n > 0) (void)!write(2, text, static_cast<std::size_t>(n));
}

// Returning lets the handler restore the default action, after which the fault, repeated or raised
// again, ends the process.
bool passOn(std::uint32_t code, std::uintptr_t address) {
    say("passed on %08x %s\n", code, address);
    return false;
}

// Leaves from inside the handler, so exit code 7 proves the translator was reached and the
// signal's default was not.
bool report(std::uint32_t code, std::uintptr_t address) {
    say("reported %08x %s\n", code, address);
    _exit(7);
}

class Faults : public ::testing::Test {
protected:
    // The threadsafe style runs the test binary anew for the child, which so starts without state
    // left by earlier tests.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A raised signal has a code of zero or less, so the handler must raise it again. It stays pending
// until the handler returns, then the default action takes it.
TEST_F(Faults, APassedOnFaultEndsWithTheSignalsDefault) {
    EXPECT_EXIT(
        {
            platform::installFaultTranslator(passOn);
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "passed on c0000005");
    EXPECT_EXIT(
        {
            platform::installFaultTranslator(passOn);
            raise(SIGILL);
        },
        ::testing::KilledBySignal(SIGILL), "passed on c000001d");
}

// The page allows no access, so the read faults at a known address, 8 bytes in. The handler does
// not raise this one again: the read is simply retried under the default action.
TEST_F(Faults, ARealFaultIsSeenWithItsAddressAndThenTakesTheDefault) {
    EXPECT_EXIT(
        {
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            expectedAddress = reinterpret_cast<std::uintptr_t>(page) + 8;
            platform::installFaultTranslator(passOn);
            (void)*reinterpret_cast<volatile int*>(expectedAddress);
        },
        ::testing::KilledBySignal(SIGSEGV), "passed on c0000005 at the fault");
}

TEST_F(Faults, AReportedFaultReachesTheTranslator) {
    EXPECT_EXIT(
        {
            platform::installFaultTranslator(report);
            raise(SIGBUS);
        },
        ::testing::ExitedWithCode(7), "reported c0000006");
}

// Volatile, so the compiler cannot take the limit as known and must keep the recursion as written.
volatile int recursionLimit = INT_MAX;

// The volatile buffer and the addition after the call keep a frame alive per level. At 512 bytes
// or more a frame, an 8 MiB stack is gone within 16384 calls.
__attribute__((noinline)) int recurse(int depth) {
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (depth >= recursionLimit) return pad[0];
    return recurse(depth + 1) + pad[0];
}

// Installing and overflowing must happen on the same thread, because the alternate stack and the
// recorded stack bounds belong to the installing one.
TEST_F(Faults, AStackOverflowIsReportedFromTheAlternateStack) {
    EXPECT_EXIT(
        {
            platform::installFaultTranslator(report);
            recurse(0);
        },
        ::testing::ExitedWithCode(7), "reported c00000fd");
}

TEST_F(Faults, LeavesTheBreakpointSignalAloneAndRemovesCleanly) {
    EXPECT_EXIT(
        {
            struct sigaction before {};
            sigaction(SIGSEGV, nullptr, &before);
            platform::installFaultTranslator(report);
            struct sigaction trap {};
            sigaction(SIGTRAP, nullptr, &trap);
            struct sigaction during {};
            sigaction(SIGSEGV, nullptr, &during);
            platform::removeFaultTranslator();
            struct sigaction after {};
            sigaction(SIGSEGV, nullptr, &after);
            const bool ok = trap.sa_handler == SIG_DFL && during.sa_sigaction != before.sa_sigaction &&
                            after.sa_sigaction == before.sa_sigaction;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// raise returns only after the handler has run, so the flag can be read at once. The child exits
// by itself, which shows that one signal does not kill it.
TEST_F(Faults, InterruptAndTerminateOnlyRaiseTheFlag) {
    for (int signal : {SIGINT, SIGTERM}) {
        EXPECT_EXIT(
            {
                platform::installTerminationHandlers();
                const bool before = platform::terminationRequested();
                raise(signal);
                std::exit(!before && platform::terminationRequested() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// Passes only if the handler is in place before the signal is unblocked; in the other order the
// pending SIGTERM would kill the child.
TEST_F(Faults, ATerminationSentWhileBlockedIsTakenOnInstalling) {
    EXPECT_EXIT(
        {
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            pthread_sigmask(SIG_BLOCK, &term, nullptr);
            raise(SIGTERM);  // pending: without a handler it would end the process once unblocked
            platform::installTerminationHandlers();
            std::exit(platform::terminationRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A program past hearing the flag (in a box of the system's, in a loop that does not pump)
// still ends: by a second signal at once, or by the first once the grace time is over, a
// child it waits for (as SDL's box is) ended with it.
TEST_F(Faults, ATerminationNotHeededStillEndsTheProgram) {
    struct Case {
        const char* name;
        int signal;
        bool twice;
    };
    for (const Case& c : {Case{"a second SIGINT", SIGINT, true}, Case{"a second SIGTERM", SIGTERM, true},
                          Case{"SIGTERM and the grace time", SIGTERM, false}}) {
        SCOPED_TRACE(c.name);
        // Carries the box's pid to the test, which is not its parent and could not learn it
        // otherwise.
        int childPipe[2];
        ASSERT_EQ(pipe(childPipe), 0);
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            close(childPipe[0]);
            platform::installTerminationHandlers(1);
            // Forked after the handlers are installed, so the box inherits them, but not the
            // watchdog thread: a SIGTERM would leave it running.
            const pid_t box = fork();  // waits for a click that never comes
            if (box == 0) {
                for (;;) pause();
            }
            (void)!write(childPipe[1], &box, sizeof box);
            // The first signal sets the flag and wakes the watchdog; a second finds the flag set
            // and ends the program from within the handler.
            raise(c.signal);
            if (c.twice) raise(c.signal);
            for (;;) waitpid(box, nullptr, 0);  // never heeds the flag
        }
        // With this end closed, a program that dies before forking gives end of file here, not an
        // endless wait.
        close(childPipe[1]);
        pid_t box = 0;
        ASSERT_EQ(read(childPipe[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
        close(childPipe[0]);
        int status = 0;
        const auto start = std::chrono::steady_clock::now();
        pid_t done = 0;
        // Polls so that a program that never ends fails the test after 30 seconds; the grace time
        // is only 1 second.
        while ((done = waitpid(program, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done == 0) {
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
            kill(box, SIGKILL);
            ADD_FAILURE() << "the program did not end";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        if (!c.twice) {
            // The box went with it (reaped by init, or gone).
            bool gone = false;
            // Waits up to 500 * 10 ms = 5 seconds, as the box may linger as a zombie until it is
            // reaped. A zombie still answers kill and has its /proc entry, so the state letter
            // after the name's closing bracket is read too.
            for (int i = 0; i < 500 && !gone; ++i) {
                gone = kill(box, 0) != 0 || std::filesystem::exists("/proc/" + std::to_string(box)) == false;
                if (!gone) {
                    std::ifstream stat("/proc/" + std::to_string(box) + "/stat");
                    std::string line;
                    std::getline(stat, line);
                    gone = line.find(") Z") != std::string::npos;
                }
                if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_TRUE(gone) << "the program's child outlived it";
            if (!gone) kill(box, SIGKILL);
        } else {
            // A second signal skips the killing of children, so the box is still there and has to
            // be ended here.
            kill(box, SIGKILL);
        }
    }
}

TEST(InstanceLock, ASecondProcessIsRefusedWhileTheFirstLives) {
    TempFolder folder;
    const char* where = folder.path().c_str();
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Were this copy of the write end left open, the holder's read below would never see end
        // of file and the holder would never exit.
        close(toChild[1]);
        const char took = platform::acquireInstanceLock(where, "Zylvane") ? '1' : '0';
        (void)!write(fromChild[1], &took, 1);
        char go;
        (void)!read(toChild[0], &go, 1);
        _exit(0);
    }
    char took = 0;
    // The byte arrives only after the holder has tried for the lock, so the checks that follow
    // cannot run ahead of it.
    ASSERT_EQ(read(fromChild[0], &took, 1), 1);
    EXPECT_EQ(took, '1');
    EXPECT_TRUE(std::filesystem::exists(folder / "Zylvane.lock"));
    EXPECT_FALSE(platform::acquireInstanceLock(where, "Zylvane"));
    EXPECT_TRUE(platform::acquireInstanceLock(where, "Other"));

    close(toChild[1]);  // the holder ends, and its lock with it
    int status = 0;
    // The lock is released when the holder's descriptors close at its end, so this wait has to
    // come before the lock is tried again.
    waitpid(holder, &status, 0);
    close(toChild[0]);
    close(fromChild[0]);
    close(fromChild[1]);
    EXPECT_TRUE(platform::acquireInstanceLock(where, "Zylvane"));
    EXPECT_TRUE(platform::acquireInstanceLock(where, "Zylvane"));  // held already by this process
    EXPECT_TRUE(platform::acquireInstanceLock(where, "Other"));

    // The child inherits the list of held locks, but its pid differs from the recorded one, so the
    // list is cleared. It opens the file afresh and is refused; exit code 0 stands for that
    // refusal.
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) _exit(platform::acquireInstanceLock(where, "Zylvane") ? 1 : 0);
    waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process took the lock";
}

}  // namespace
