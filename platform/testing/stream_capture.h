// Test support: what the code under test writes to standard error (or standard output) while
// the scope lives goes into a file of the test program's temporary folder instead of the
// console, and `text` reads it back. Scopes nest: each puts back the stream it found.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/temp_folder.h"

class ScopedStreamCapture {
public:
    explicit ScopedStreamCapture(int fd = STDERR_FILENO) : fd_(fd) {
        std::string pattern = testfolders::temporaryBase() + "/stream.XXXXXX";
        const int file = mkstemp(pattern.data());
        if (file < 0) return;
        path_ = pattern;
        flush();
        saved_ = dup(fd_);
        dup2(file, fd_);
        close(file);
    }
    ~ScopedStreamCapture() {
        if (saved_ < 0) return;
        flush();
        dup2(saved_, fd_);
        close(saved_);
        unlink(path_.c_str());
    }
    ScopedStreamCapture(const ScopedStreamCapture&) = delete;
    ScopedStreamCapture& operator=(const ScopedStreamCapture&) = delete;

    // Everything written so far.
    std::string text() {
        flush();
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void flush() const { std::fflush(fd_ == STDOUT_FILENO ? stdout : stderr); }

    int fd_;
    int saved_ = -1;
    std::string path_;
};
