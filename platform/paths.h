// Windows-style data paths: relative to the program folder, '\' or '/' separators, any
// letter case. One resolver turns them into disk paths, matching each component
// case-insensitively. Names from data never leave the program folder.
#pragma once
#include <string>

namespace platform {

// True when the path is relative and has no ".." component (no drive, no leading
// separator).
bool isSafeRelativePath(const char* path);

// Resolves a Windows-style path against `base` (the current folder when empty). Each
// existing component is matched case-insensitively; components that do not exist are
// kept as written so a file can be created. Returns false (and leaves `out` empty) for an
// unsafe path.
bool resolvePath(const char* path, std::string& out, const std::string& base = {});

}  // namespace platform
