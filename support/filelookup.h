// The file lookup: every data file is opened by folder and name through a table of
// get-file-information hooks (the pod set's and the disk's) in the user's order, or from
// the disk when no hook is registered. Paths are Windows-style and relative to the program
// folder; the platform resolver matches them case-insensitively and refuses any that would
// leave the folder.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct SFileInfo {
    char name[256];        // the path asked for (folder and name joined)
    char path[256];        // where the bytes are: the pod archive's path or the disk file's
    std::int32_t offset;   // the member's offset in the archive; 0 for a disk file
    std::int32_t size;     // size in bytes
    std::int32_t inPod;    // 1 when found in a pod
    std::int32_t time;     // member or file time, seconds since 1970
    std::int32_t archiveTime;
};

using GetFileInfoHook = int (*)(SFileInfo& info);
// From start-up on joinPath keeps a name that holds a backslash (joinPathKeepingFolders);
// before, and after false, it always joins the folder.
void keepFoldersInJoinedPaths(bool keep);
// A join returns false, with `out` empty, when the joined path does not fit: a path cut
// short would name another file.
bool joinPathKeepingFolders(const char* folder, const char* name, char (&out)[256]);
bool joinPath(const char* folder, const char* name, char (&out)[256]);  // through the current joiner

void addGetFileInfoHook(GetFileInfoHook hook);  // a sixth is fatal
void removeGetFileInfoHook(GetFileInfoHook hook);
int getFileInfo(SFileInfo& info);
int diskFileInfoHook(SFileInfo& info);

std::int32_t getFileSize(const char* folder, const char* name);  // -1 when not found
// A mode that writes ('w', 'a' or '+') opens the disk file, never a pod member; 'w' and 'a'
// create the folder first. Without 'b', text is written with CR LF line ends.
std::FILE* openFileInFolder(const char* folder, const char* name, const char* mode);
// The disk path such a write of folder\name goes to, the folder made first; false when the
// path is unsafe or too long, or leads out of the program folder.
bool diskPathForWriting(const char* folder, const char* name, std::string& disk);
int fileExists(const char* folder, const char* name);
std::FILE* openPodFileStream(const char* folder, const char* name, const char* mode);
void closePodFileStream(std::FILE* file);
