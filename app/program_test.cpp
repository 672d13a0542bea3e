// Runs the built program from its folder as a user would: one instance at a time, and an
// orderly end on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/testing/temp_folder.h"

namespace {

const std::string kProgram = std::string(ZYL_PROGRAM_DIR) + "/zyl2";

// The program writes its frame count at the end of the flight to the file named here.
pid_t start(const std::string& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ZYL_FRAME_LOG", log.c_str(), 1);
        execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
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

TEST(Program, RunsAsOneInstanceAndEndsInOrderOnSigterm) {
    TempFolder folder;
    const std::string log = folder / "frames.txt";
    const pid_t first = start(log);
    ASSERT_GT(first, 0);
    // Still running after a while: it runs the situation frame after frame headless.
    EXPECT_EQ(waitFor(first, std::chrono::milliseconds(1500)), -1);

    const pid_t second = start(log);
    EXPECT_EQ(waitFor(second, std::chrono::seconds(10)), 1);

    kill(first, SIGTERM);
    const int code = waitFor(first, std::chrono::seconds(10));
    if (code == -1) kill(first, SIGKILL);
    EXPECT_EQ(code, 0);

    // It ran a frame after frame, and ended the flight in order before it stopped.
    std::ifstream report(log);
    std::string word;
    int frames = 0;
    report >> word >> frames;
    EXPECT_EQ(word, "frames");
    EXPECT_GT(frames, 10);
}

}  // namespace
