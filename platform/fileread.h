// Positional reads of open files, for readers that keep their own place in a file (pod
// members, read-ahead blocks) and need no seek before each read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace platform {

// Reads up to `count` bytes at an absolute offset of an open file without moving the file's
// own position or touching its buffer: the count read (short only at the file's end), or -1
// on an error (a file that cannot seek among them).
std::int64_t readFileAt(std::FILE* file, std::int64_t offset, void* buffer, std::size_t count);

}  // namespace platform
