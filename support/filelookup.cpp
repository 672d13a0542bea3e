/*
 * Joins a folder and a name into one path, asks the registered hooks in registration order where
 * its bytes are, and opens what the first accepting hook describes. Reads depend on the SFileInfo
 * a hook fills in: openFileInFolder opens its path and seeks to its offset. Writes skip the hooks
 * and resolve the joined path straight to disk. The hook table, its count and the join mode are
 * shared by all lookups, so a change to them affects every later call.
 */
#include "support/filelookup.h"

#include <cstring>
#include <string>

#include "support/gtfo.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

constexpr int kMaxHooks = 5;
GetFileInfoHook hooks[kMaxHooks];
int hookCount = 0;
bool keepFolders = false;

void copyCut(char (&out)[256], const char* text) { std::snprintf(out, sizeof out, "%s", text); }

// Copies the text whole, or empties `out` and returns false when it does not fit.
bool copyWhole(char (&out)[256], int length) {
    // snprintf returns the length the whole text needs, without the ending zero, so 255 fits and
    // 256 does not. A negative value means that formatting failed, and counts as not fitting.
    if (length >= 0 && length < static_cast<int>(sizeof out)) return true;
    out[0] = 0;
    return false;
}

bool defaultJoiner(const char* folder, const char* name, char (&out)[256]) {
    // A null or empty folder gives the bare name, with no backslash in front.
    if (folder && *folder) return copyWhole(out, std::snprintf(out, sizeof out, "%s\\%s", folder, name ? name : ""));
    return copyWhole(out, std::snprintf(out, sizeof out, "%s", name ? name : ""));
}

// Any mode that can change the file: such an open always goes to a disk file.
bool writesFile(const char* mode) { return std::strpbrk(mode, "wWaA+") != nullptr; }
bool createsFile(const char* mode) { return std::strpbrk(mode, "wWaA") != nullptr; }

// Creates the folder one level at a time: every prefix ending before a separator, then the
// whole folder. Only the folder given is made, not folders named inside the file's name.
void createFolderLevels(const char* folder) {
    const std::string path = folder ? folder : "";
    if (path.empty()) return;
    for (std::size_t i = 1; i <= path.size(); ++i) {
        // For "data\maps" the loop acts at i = 4 ("data") and at i = 9, the full length
        // ("data\maps"). Parents come first because a level is made inside the one before it.
        // Starting at 1 keeps a leading separator from giving an empty prefix.
        if (i < path.size() && path[i] != '\\' && path[i] != '/') continue;
        std::string disk;
        if (platform::resolvePath(path.substr(0, i).c_str(), disk)) platform::makeFolder(disk);
    }
}

}  // namespace

void keepFoldersInJoinedPaths(bool keep) { keepFolders = keep; }

bool joinPathKeepingFolders(const char* folder, const char* name, char (&out)[256]) {
    // A name with a backslash counts as a complete path: folder "data" and name "art\x.raw" give
    // "art\x.raw", where defaultJoiner gives "data\art\x.raw". A forward slash does not have this
    // effect.
    if (name && std::strchr(name, '\\')) return copyWhole(out, std::snprintf(out, sizeof out, "%s", name));
    return defaultJoiner(folder, name, out);
}

bool joinPath(const char* folder, const char* name, char (&out)[256]) {
    return (keepFolders ? joinPathKeepingFolders : defaultJoiner)(folder, name, out);
}

void addGetFileInfoHook(GetFileInfoHook hook) {
    if (hookCount >= kMaxHooks) {
        GTFO_AT("DOSIO", 127, "addGetFileInfoHook - too many!");
        return;
    }
    hooks[hookCount++] = hook;
}

void removeGetFileInfoHook(GetFileInfoHook hook) {
    // Removes the first match only, so a hook added twice stays registered once.
    for (int i = 0; i < hookCount; ++i) {
        if (hooks[i] != hook) continue;
        // Closing the gap keeps the remaining hooks in their search order. For the last entry the
        // byte count is 0.
        std::memmove(hooks + i, hooks + i + 1, sizeof hooks[0] * static_cast<std::size_t>(hookCount - i - 1));
        --hookCount;
        return;
    }
}

int getFileInfo(SFileInfo& info) {
    // The disk is an implicit fallback only while the table is empty. Once a hook is registered,
    // disk files are found only if diskFileInfoHook, or another hook that looks there, is in the
    // table too.
    if (hookCount == 0) return diskFileInfoHook(info);
    for (int i = 0; i < hookCount; ++i)
        if (hooks[i](info)) return 1;
    return 0;
}

int diskFileInfoHook(SFileInfo& info) {
    std::string disk;
    platform::FileStatus status;
    if (!platform::findFile(info.name, disk, status) || !status.isFile) return 0;
    // The path stays in the form the caller asked for; `disk` serves only for the lookup here.
    copyCut(info.path, info.name);
    info.offset = 0;
    info.size = static_cast<std::int32_t>(status.size);
    info.inPod = 0;
    info.time = static_cast<std::int32_t>(status.modificationTime);
    info.archiveTime = info.time;
    return 1;
}

std::int32_t getFileSize(const char* folder, const char* name) {
    SFileInfo info{};
    if (!joinPath(folder, name, info.name)) return -1;
    return getFileInfo(info) ? info.size : -1;
}

bool diskPathForWriting(const char* folder, const char* name, std::string& disk) {
    char joined[256];
    // Cleared first, so a join that does not fit leaves no earlier path in `disk`.
    disk.clear();
    if (!joinPath(folder, name, joined)) return false;
    createFolderLevels(folder);
    return platform::resolvePath(joined, disk) && platform::replacesInsideFolder(disk);
}

std::FILE* openFileInFolder(const char* folder, const char* name, const char* mode) {
    SFileInfo info{};
    if (!mode || !joinPath(folder, name, info.name)) return nullptr;
    std::string disk;
    if (writesFile(mode)) {
        // The open itself keeps what it makes or cuts inside the program folder.
        if (createsFile(mode)) createFolderLevels(folder);
        if (!platform::resolvePath(info.name, disk)) return nullptr;
        std::FILE* file = platform::openDataFile(disk, mode);
        return std::strpbrk(mode, "bB") ? file : platform::openTextForWriting(file, mode);
    }
    if (!getFileInfo(info)) return nullptr;
    std::FILE* file = platform::openResolved(info.path, mode);
    // A pod member starts inside its archive, so the stream is moved to its first byte. Nothing
    // stops reads at the member's end; the caller has to keep to the size, which getFileSize
    // gives.
    if (file && info.offset != 0 && std::fseek(file, info.offset, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

int fileExists(const char* folder, const char* name) {
    // Opening for reading goes through the hooks, so a pod member counts as existing too.
    std::FILE* f = openFileInFolder(folder, name, "rb");
    if (!f) return 0;
    std::fclose(f);
    return 1;
}

std::FILE* openPodFileStream(const char* folder, const char* name, const char* mode) {
    char joined[256];
    // Joins here without regard to keepFolders, then passes an empty folder so that the second
    // join leaves the path as it is. A name with a backslash drops the folder.
    const bool whole = folder && *folder && name && !std::strchr(name, '\\')
                           ? copyWhole(joined, std::snprintf(joined, sizeof joined, "%s\\%s", folder, name))
                           : copyWhole(joined, std::snprintf(joined, sizeof joined, "%s", name ? name : ""));
    if (!whole) return nullptr;
    return openFileInFolder("", joined, mode);
}

void closePodFileStream(std::FILE* file) {
    if (file) std::fclose(file);
}
