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

// Data files are regular files inside the program folder (the current one): a FIFO or a
// device where a data file should be would stop its reader or never end, and a symbolic
// link is followed only where it stays inside the folder, as the folder listings do. What
// breaks the rule is not found.

// Resolves the path against the current folder as resolvePath does and gives the status of
// what it names, a data file or a folder. False when the path is unsafe or names nothing on
// disk that the rule above lets through. Folder listings are kept between calls and read
// again once a folder changes, so a file added or removed on disk is seen at once.
bool findFile(const char* path, std::string& out, FileStatus& status);

// Opens a disk path the resolver gave with fopen's mode ('r', 'w' or 'a', then '+', 'b',
// 't'), as a data file only: null, with errno ENOENT, for anything else. The open never
// waits for a peer, and a file that is refused is neither created nor cut.
std::FILE* openDataFile(const std::string& diskPath, const char* mode);

// Resolves the path as resolvePath does and opens it with openDataFile; null for a null or
// unsafe path or when it does not open.
std::FILE* openResolved(const char* path, const char* mode);

// For a writer that replaces the file at a disk path the resolver gave: true when the
// file, or where it is missing its folder, lies inside the program folder once the links
// on the way are followed.
bool replacesInsideFolder(const std::string& diskPath);

// The data files' rule for files found in another folder of the program's (its libraries):
// true when the file at the disk path exists and, once the links on its way are followed,
// lies inside the folder (empty: the current one).
bool liesInsideFolder(const std::string& diskPath, const std::string& folder = {});

}  // namespace platform
