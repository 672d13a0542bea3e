/*
 * Exercises the platform layer's mutexes, clock, thread priorities, library loading and message
 * boxes through their public calls. The mutex test hands a probe to worker threads and polls it
 * for their answer. Priorities and the counter switch outlast a single call, so tests put them
 * back or, for the starting priority, work in a forked child whose exit code names the step that
 * failed.
 */
#include "platform/system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/testing/child_process.h"

namespace {

// Shared by the test and its worker thread. The result is -1 until the worker has answered, then 0
// (not taken) or 1 (taken).
struct MutexProbe {
    platform::MutexHandle mutex;
    std::atomic<int> result{-1};
};

TEST(Mutex, IsRecursiveAndTimesOutForOtherThreads) {
    MutexProbe probe{platform::createMutex()};
    ASSERT_TRUE(platform::waitMutex(probe.mutex));
    ASSERT_TRUE(platform::waitMutexMilliseconds(probe.mutex, 0));  // the owner may lock again
    auto tryFromAnotherThread = [](void* p) {
        auto* probe = static_cast<MutexProbe*>(p);
        // The wait is bounded, so a mutex held elsewhere gives false after about 30 ms instead of
        // blocking the worker.
        const bool got = platform::waitMutexMilliseconds(probe->mutex, 30);
        // Released before the result is stored, because the test may close the mutex as soon as it
        // sees 1.
        if (got) platform::releaseMutex(probe->mutex);
        probe->result = got ? 1 : 0;
    };
    // The handle is closed at once and nothing joins the thread; the loop below is what waits for
    // it.
    platform::closeThread(platform::startThread(tryFromAnotherThread, &probe));
    while (probe.result < 0) platform::sleepMilliseconds(1);
    EXPECT_EQ(probe.result, 0) << "another thread took a held mutex";

    platform::releaseMutex(probe.mutex);
    platform::releaseMutex(probe.mutex);  // both levels released: free for others
    // Without this reset the second loop would end at once on the old 0.
    probe.result = -1;
    platform::closeThread(platform::startThread(tryFromAnotherThread, &probe));
    while (probe.result < 0) platform::sleepMilliseconds(1);
    EXPECT_EQ(probe.result, 1);
    platform::closeMutex(probe.mutex);
    EXPECT_FALSE(platform::waitMutex(nullptr));
    EXPECT_FALSE(platform::waitMutexMilliseconds(nullptr, 1));
}

TEST(Clock, CounterRunsForwardAndCanBeWithdrawn) {
    std::uint64_t frequency = 0;
    ASSERT_TRUE(platform::queryCounterFrequency(frequency));
    EXPECT_EQ(frequency, 1000000000u);
    const std::uint64_t first = platform::queryCounter();
    const std::uint32_t ms = platform::milliseconds();
    platform::sleepMilliseconds(5);
    // At 1,000,000,000 ticks a second, 5 ms is 5,000,000 ticks.
    EXPECT_GE(platform::queryCounter() - first, 5000000u);
    // Unsigned subtraction survives a wrap of the 32-bit count: from 0xFFFFFFFE to 3 still gives
    // 5.
    EXPECT_GE(platform::milliseconds() - ms, 5u);
    platform::setCounterAvailable(false);
    EXPECT_FALSE(platform::queryCounterFrequency(frequency));
    platform::setCounterAvailable(true);
}

TEST(ThreadPriority, AnIdleThreadCanAlwaysComeBack) {
    const auto self = static_cast<id_t>(syscall(SYS_gettid));
    const int start = getpriority(PRIO_PROCESS, self);
    platform::setThreadPriority(platform::ThreadPriority::idle);
    platform::setThreadPriority(platform::ThreadPriority::aboveNormal);
    // A lower nice value means a higher priority. From a start of 5 the thread must be back at 5
    // or lower; from -5, reaching 0 is enough.
    EXPECT_LE(getpriority(PRIO_PROCESS, self), start < 0 ? 0 : start);
    platform::setThreadPriority(platform::ThreadPriority::normal);
}

// Started with a lower priority (`nice -n 3`), the program's threads never go above it: not
// by its own raises, nor by a library that asks the system straight for the highest (as
// SDL's audio thread does), even as root. Idle and back comes back to it.
TEST(ThreadPriority, NoThreadGoesAboveThePriorityTheProgramStartedWith) {
    const int result = childprocess::runWithin(std::chrono::seconds(20), [] {
        const auto self = static_cast<id_t>(syscall(SYS_gettid));
        const int start = getpriority(PRIO_PROCESS, self) + 3;
        if (setpriority(PRIO_PROCESS, self, start) != 0) return 10;
        // Must follow the lowering: from nice 0, the remembered start is then 3, not 0.
        platform::rememberStartingPriority();
        platform::setThreadPriority(platform::ThreadPriority::highest);
        if (getpriority(PRIO_PROCESS, self) != start) return 11;
        platform::setThreadPriority(platform::ThreadPriority::idle);
        platform::setThreadPriority(platform::ThreadPriority::aboveNormal);
        if (getpriority(PRIO_PROCESS, self) != start) return 12;
        int other = 0;
        std::thread library([&] {
            const auto tid = static_cast<id_t>(syscall(SYS_gettid));
            // The return value is ignored, since only the nice value read back counts.
            setpriority(PRIO_PROCESS, tid, -20);
            other = getpriority(PRIO_PROCESS, tid);
        });
        library.join();
        // With a start of 3, reading 3 passes and reading 0 gives 13.
        return other >= start ? 0 : 13;
    });
    EXPECT_EQ(result, 0);
}

TEST(Libraries, AbsentOrUnsafeNamesLoadNothing) {
    EXPECT_EQ(platform::loadLibrary("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(platform::loadLibrary("..\\outside.dll"), nullptr);
    EXPECT_EQ(platform::loadLibrary("/usr/lib/x86_64-linux-gnu/libc.so.6"), nullptr);
    EXPECT_EQ(platform::loadLibrary(nullptr), nullptr);
    EXPECT_EQ(platform::getProcAddress(nullptr, "x"), nullptr);
}

TEST(Libraries, TheFileNameIsTheSharedObjectTheLoadOpens) {
    struct Case {
        const char* name;
        const char* file;
    };
    // A .dll ending in either case becomes .so, a bare name gains .so, and a name already ending
    // so, or empty, is unchanged.
    for (const Case& c : {Case{"qeldx8tl.dll", "qeldx8tl.so"}, Case{"NoSuchRenderer.DLL", "NoSuchRenderer.so"},
                          Case{"plain", "plain.so"}, Case{"already.so", "already.so"}, Case{"", ""}})
        EXPECT_EQ(platform::libraryFileName(c.name), c.file) << c.name;
    EXPECT_EQ(platform::libraryFileName(nullptr), "");
}

TEST(MessageBox, WithoutADisplayWritesToStandardErrorAndTakesTheFirstButton) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        platform::messageBox("Unable to set timer", "Zylvane", platform::mbOkCancel | platform::mbIconExclamation),
        platform::idOk);
    EXPECT_EQ(platform::messageBox("Question", "Zylvane", platform::mbYesNo), platform::idYes);
    // Reading the captured text also ends the capture, so it comes after both boxes.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zylvane: Unable to set timer\nZylvane: Question\n");
}

}  // namespace
