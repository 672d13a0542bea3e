// The plain file operations the settings files' benchmarks measure against: the bytes written
// into a file, and what any safe replacement of a file costs.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

inline void putFile(const char* name, const std::string& bytes) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::perror(name);
    close(fd);
}

// A new file written, flushed to disk, renamed over the old one.
inline void durableReplace(const char* name, const std::string& bytes) {
    const std::string temporary = std::string(name) + ".bench";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::perror(name);
    fsync(fd);
    close(fd);
    rename(temporary.c_str(), name);
}
