// Windows-style data paths: relative to the program folder, '\' or '/' separators, any
// letter case. One resolver turns them into disk paths, matching each component
// case-insensitively. Names from data never leave the program folder.
#pragma once
#include <cstdio>
#include <string>

#include "platform/files.h"

namespace platform {

// True when the path is relative and has no ".." component: no drive ("C:"), no leading
// separator. A null path is not safe; an empty one names the base folder itself.
bool isSafeRelativePath(const char* path);

// Resolves a Windows-style path against `base` (the current folder when empty). Both '\'
// and '/' separate; empty and "." components are skipped. Each existing component is
// matched ignoring ASCII case, an exact match first, else the first match in byte order;
// components that do not exist are kept as written so a file can be created. The result
// is relative when `base` is empty ("." for the folder itself). Returns false (and leaves
// `out` empty) for an unsafe path.
bool resolvePath(const char* path, std::string& out, const std::string& base = {});

// Resolves the path against the current folder as resolvePath does and gives the status of
// what it names. False when the path is unsafe or names nothing on disk. Folder listings
// are kept between calls and read again once a folder changes, so a file added or removed
// on disk is seen at once.
bool findFile(const char* path, std::string& out, FileStatus& status);

// Resolves the path as resolvePath does and opens it with fopen's mode; null for a null or
// unsafe path or when it does not open.
std::FILE* openResolved(const char* path, const char* mode);

}  // namespace platform
