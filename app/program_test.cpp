// Runs the built program from its folder as a user would: one instance at a time, and an
// orderly end on SIGTERM. The program writes into its folder (lock, settings, keys), so it
// runs from a copy of the program folder of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/testing/temp_folder.h"

namespace {

pid_t start(const std::string& program) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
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

// Ends a process that did not end by itself, so none outlives the test.
void stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(Program, RunsAsOneInstanceAndEndsInOrderOnSigterm) {
    TempFolder folder;
    std::filesystem::copy(ZYL_PROGRAM_DIR, folder.path(), std::filesystem::copy_options::recursive);
    const std::string program = folder / "zyl2";
    ASSERT_TRUE(std::filesystem::exists(program));

    const pid_t first = start(program);
    ASSERT_GT(first, 0);
    // Still running after a while: it pumps an empty frame loop headless.
    EXPECT_EQ(waitFor(first, std::chrono::milliseconds(1500)), -1);

    const pid_t second = start(program);
    const int secondCode = waitFor(second, std::chrono::seconds(10));
    if (secondCode == -1) stop(second);
    EXPECT_EQ(secondCode, 1);

    kill(first, SIGTERM);
    const int code = waitFor(first, std::chrono::seconds(10));
    if (code == -1) stop(first);
    EXPECT_EQ(code, 0);
}

}  // namespace
