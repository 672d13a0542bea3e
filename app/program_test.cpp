// Runs the built program from its folder as a user would: one instance at a time, and an
// orderly end on SIGTERM.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

const std::string kProgram = std::string(ZYL_PROGRAM_DIR) + "/zyl2";

pid_t start() {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Starts the program with SIGTERM blocked until it unblocks it itself, and sends SIGTERM at
// once: the signal is pending from the program's first instruction, the earliest moment
// a signal can reach it, whatever the timing of the machine.
pid_t startAndTerminateAtOnce() {
    sigset_t term, previous;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, &previous);
    const pid_t pid = start();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid > 0) kill(pid, SIGTERM);
    return pid;
}

// Whether the process has its instance lock file open: the first thing it does after taking
// over the termination signals, long before its window exists.
bool holdsInstanceLock(pid_t pid) {
    std::error_code error;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.filename() == "Zylvane.lock") return true;
    }
    return false;
}

// The exit code, or -1 when the process did not end within the time.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

TEST(Program, RunsAsOneInstanceAndEndsInOrderOnSigterm) {
    const pid_t first = start();
    ASSERT_GT(first, 0);
    // Still running after a while: it pumps an empty frame loop headless.
    EXPECT_EQ(waitFor(first, std::chrono::milliseconds(1500)), -1);

    const pid_t second = start();
    EXPECT_EQ(waitFor(second, std::chrono::seconds(10)), 1);

    kill(first, SIGTERM);
    const int code = waitFor(first, std::chrono::seconds(10));
    if (code == -1) kill(first, SIGKILL);
    EXPECT_EQ(code, 0);
}

TEST(Program, ASigtermEarlyInStartUpEndsInOrder) {
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!holdsInstanceLock(pid) && std::chrono::steady_clock::now() < end) sched_yield();
    kill(pid, SIGTERM);
    const int code = waitFor(pid, std::chrono::seconds(20));
    if (code == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(code, 0);
}

TEST(Program, ASigtermAtTheVeryStartStillEndsInOrder) {
    const pid_t pid = startAndTerminateAtOnce();
    ASSERT_GT(pid, 0);
    const int code = waitFor(pid, std::chrono::seconds(20));
    if (code == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(code, 0);
}

}  // namespace
