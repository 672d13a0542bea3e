// Runs the built program from its folder as a user would: one instance at a time, and an
// orderly end on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

const std::string kProgram = std::string(ZYL_PROGRAM_DIR) + "/zyl2";

// The file the program writes its frame count to at the end of the flight.
std::string frameLogPath() {
    static const std::string path = [] {
        char name[] = "/tmp/zyl_program_XXXXXX";
        const char* folder = mkdtemp(name);
        return std::string(folder ? folder : "/tmp") + "/frames.txt";
    }();
    return path;
}

pid_t start() {
    const std::string log = frameLogPath();  // made before the fork, so both sides share it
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

    // It ran a frame after frame, and ended the flight in order before it stopped.
    std::ifstream log(frameLogPath());
    std::string word;
    int frames = 0;
    log >> word >> frames;
    EXPECT_EQ(word, "frames");
    EXPECT_GT(frames, 10);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(frameLogPath()).parent_path(), ignored);
}

}  // namespace
