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
PathJoiner currentJoiner = nullptr;

void copyCut(char (&out)[256], const char* text) { std::snprintf(out, sizeof out, "%s", text); }

void defaultJoiner(const char* folder, const char* name, char (&out)[256]) {
    if (folder && *folder)
        std::snprintf(out, sizeof out, "%s\\%s", folder, name ? name : "");
    else
        copyCut(out, name ? name : "");
}

bool hasWriteMode(const char* mode) { return std::strpbrk(mode, "wW") != nullptr; }

// Creates the folder one level at a time: every prefix ending before a separator, then the
// whole folder. Only the folder given is made, not folders named inside the file's name.
void createFolderLevels(const char* folder) {
    const std::string path = folder ? folder : "";
    if (path.empty()) return;
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '\\' && path[i] != '/') continue;
        std::string disk;
        if (platform::resolvePath(path.substr(0, i).c_str(), disk)) platform::makeFolder(disk);
    }
}

}  // namespace

void setPathJoiner(PathJoiner joiner) { currentJoiner = joiner; }

void joinPathKeepingFolders(const char* folder, const char* name, char (&out)[256]) {
    if (name && std::strchr(name, '\\'))
        copyCut(out, name);
    else
        defaultJoiner(folder, name, out);
}

void joinPath(const char* folder, const char* name, char (&out)[256]) {
    (currentJoiner ? currentJoiner : defaultJoiner)(folder, name, out);
}

void addGetFileInfoHook(GetFileInfoHook hook) {
    if (hookCount >= kMaxHooks) {
        gtfoFile = "DOSIO";
        gtfoLine = 127;
        gtfo("addGetFileInfoHook - too many!");
        return;
    }
    hooks[hookCount++] = hook;
}

void removeGetFileInfoHook(GetFileInfoHook hook) {
    for (int i = 0; i < hookCount; ++i) {
        if (hooks[i] != hook) continue;
        std::memmove(hooks + i, hooks + i + 1, sizeof hooks[0] * static_cast<std::size_t>(hookCount - i - 1));
        --hookCount;
        return;
    }
}

int getFileInfo(SFileInfo& info) {
    if (hookCount == 0) return diskFileInfoHook(info);
    for (int i = 0; i < hookCount; ++i)
        if (hooks[i](info)) return 1;
    return 0;
}

int diskFileInfoHook(SFileInfo& info) {
    std::string disk;
    if (!platform::resolvePath(info.name, disk)) return 0;
    platform::FileStatus status;
    if (!platform::fileStatus(disk, status) || status.isFolder) return 0;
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
    joinPath(folder, name, info.name);
    return getFileInfo(info) ? info.size : -1;
}

std::FILE* openFileInFolder(const char* folder, const char* name, const char* mode) {
    SFileInfo info{};
    joinPath(folder, name, info.name);
    std::string disk;
    if (hasWriteMode(mode)) {
        createFolderLevels(folder);
        if (!platform::resolvePath(info.name, disk)) return nullptr;
        return std::fopen(disk.c_str(), mode);
    }
    if (!getFileInfo(info)) return nullptr;
    if (!platform::resolvePath(info.path, disk)) return nullptr;
    std::FILE* file = std::fopen(disk.c_str(), mode);
    if (file && info.offset != 0 && std::fseek(file, info.offset, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

int fileExists(const char* folder, const char* name) {
    std::FILE* f = openFileInFolder(folder, name, "rb");
    if (!f) return 0;
    std::fclose(f);
    return 1;
}

std::FILE* openPodFileStream(const char* folder, const char* name, const char* mode) {
    char joined[256];
    if (folder && *folder && name && !std::strchr(name, '\\'))
        std::snprintf(joined, sizeof joined, "%s\\%s", folder, name);
    else
        copyCut(joined, name ? name : "");
    return openFileInFolder("", joined, mode);
}

void closePodFileStream(std::FILE* file) {
    if (file) std::fclose(file);
}
