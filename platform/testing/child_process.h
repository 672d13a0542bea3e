// Test support: work done in a child process, so that a test can stop work that hangs or
// kill a writer in the middle of its file.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace childprocess {

// Runs the work in a forked child and gives its result (0 to 255), or -1 when the child did
// not end within the limit (it is killed then) or ended by a signal.
inline int runWithin(std::chrono::milliseconds limit, const std::function<int()>& work) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        int result = 255;
        try {
            result = work();
        } catch (...) {
        }
        _exit(result & 0xFF);
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// Kills a writer at varied moments of its work, `rounds` times. Each round forks a child
// that calls write(0), write(1), … without end; once its first call has returned, the
// parent waits a while that differs from round to round, kills it with SIGKILL, reaps it
// and calls check(round) on what the child left. Stops after a round with a fatal failure.
inline void killWriterAtVariedMoments(int rounds, const std::function<void(unsigned)>& write,
                                      const std::function<void(int)>& check) {
    for (int round = 0; round < rounds; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(started[0]);
            try {
                for (unsigned i = 0;; ++i) {
                    write(i);
                    if (i == 0 && ::write(started[1], "w", 1) != 1) _exit(2);
                }
            } catch (...) {
            }
            _exit(1);
        }
        close(started[1]);
        char byte = 0;
        const bool wrote = read(started[0], &byte, 1) == 1;
        close(started[0]);
        if (wrote) std::this_thread::sleep_for(std::chrono::microseconds(97 * (round % 23)));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        ASSERT_TRUE(wrote) << "the writer ended before its first write was done";
        check(round);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Kills a writer of one file at varied moments (as above): after every kill the file must
// hold one of the contents its writer writes, whole.
inline void expectWholeAfterKills(const std::string& path, int rounds, const std::function<void(unsigned)>& write,
                                  const std::vector<std::string>& wholes) {
    killWriterAtVariedMoments(rounds, write, [&](int round) {
        std::ifstream in(path, std::ios::binary);
        const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_NE(std::find(wholes.begin(), wholes.end(), now), wholes.end())
            << "round " << round << " left " << path << " with " << now.size() << " bytes";
    });
}

// Runs the work in a child as runWithin does, on a disk that is all but full: no file may
// grow past `bytes`, and a write that would fails (the process is not stopped for it).
inline int runOnAFullDisk(std::size_t bytes, const std::function<int()>& work) {
    return runWithin(std::chrono::seconds(60), [&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        return work();
    });
}

}  // namespace childprocess
