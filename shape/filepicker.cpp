#include "shape/filepicker.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/base/podset.h"
#include "engine/filefuncs.h"
#include "platform/paths.h"
#include "shape/edtools.h"
#include "shape/inputstring.h"
#include "shape/strlist.h"
#include "support/translate.h"
#include "wincore/winmain.h"

bool matchWildcard(const char* pattern, const char* name, int caseSensitive) {
    // Trying the rest after a star at each place in turn; only the last star needs to be
    // retried, so the walk stays linear in the name for each pattern character.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        const auto p = static_cast<unsigned char>(*pattern);
        const auto n = static_cast<unsigned char>(*name);
        if (p == '*') {
            starPattern = ++pattern;
            starName = name;
            continue;
        }
        if (p && (p == '?' || (caseSensitive ? p == n : std::tolower(p) == std::tolower(n)))) {
            ++pattern;
            ++name;
            continue;
        }
        if (!starPattern) return false;
        pattern = starPattern;
        name = ++starName;
    }
    while (*pattern == '*') ++pattern;
    return *pattern == 0;
}

// ---- the file lists ----

namespace {

std::string upperText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string fileDate(std::int32_t seconds) {
    const std::time_t t = seconds;
    char text[31] = {};
    if (const std::tm* local = std::localtime(&t)) std::strftime(text, sizeof text, "%m/%d/%y %I:%M:%S %p", local);
    return text;
}

std::string searchPathOf(const char* folder, const char* pattern) {
    if (!pattern) pattern = "*.*";
    if (!folder || !*folder) return pattern;
    return std::string(folder) + "\\" + pattern;
}

// The name and extension (without its dot) of a path.
void nameAndExtension(const char* path, std::string& name, std::string& extension) {
    char base[kMaxFileName] = {}, ext[kMaxExtension] = {};
    splitPath(path, nullptr, nullptr, base, ext);
    name = base;
    extension = ext[0] == '.' ? ext + 1 : ext;
}

std::string nameDotExtension(const char* path) {
    std::string name, extension;
    nameAndExtension(path, name, extension);
    char joined[kMaxPath] = {};
    makePath(joined, nullptr, nullptr, name.c_str(), extension.c_str());
    return joined;
}

}  // namespace

void rowFileName(const char* row, char* out, int outSize) {
    char name[kMaxFileName] = {}, extension[kMaxExtension] = {};
    const char* rest = CPickList::nextColumn(row ? row : "", name, sizeof name);
    CPickList::nextColumn(rest, extension, sizeof extension);
    char joined[kMaxPath] = {};
    makePath(joined, nullptr, nullptr, name, extension);
    std::snprintf(out, static_cast<std::size_t>(outSize), "%s", joined);
}

void addFileEntry(CPickList& list, const char* fileName, const char* podPath, std::int32_t size,
                  std::int32_t time) {
    const std::string key = nameDotExtension(fileName);
    int low = 0, high = list.count();
    while (low < high) {
        const int middle = (low + high) / 2;
        char row[kMaxPath];
        rowFileName(list.get(middle), row, sizeof row);
        const int order = strcasecmp(key.c_str(), row);
        if (order == 0) return;  // listed already
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    std::string name, extension;
    nameAndExtension(fileName, name, extension);
    const std::string pod = podPath && *podPath ? nameDotExtension(podPath) : "";
    const std::string row = name + "\t" + extension + "\t" + std::to_string(size) + "\t" + fileDate(time) + "\t" + pod;
    list.insert(low, upperText(row).c_str());
}

void addMatchingFiles(CPickList& list, const char* folder, const char* pattern) {
    const std::string search = searchPathOf(folder, pattern);
    if (podSet) {
        SPodFindRecord record;
        for (bool found = podSet->findFirst(search.c_str(), record); found; found = podSet->findNext(record))
            addFileEntry(list, record.info.name, record.info.path, record.info.size, record.info.time);
    }
    CFileFinder finder;
    for (bool found = finder.start(search.c_str()); found; found = finder.open())
        if (!(finder.attributes & kFileFolder)) addFileEntry(list, finder.foundName, nullptr, finder.size, finder.time);
}

void addFileNames(CStrList& list, const char* folder, const char* pattern) {
    const std::string search = searchPathOf(folder, pattern);
    if (podSet) {
        SPodFindRecord record;
        for (bool found = podSet->findFirst(search.c_str(), record); found; found = podSet->findNext(record)) {
            const std::string name = nameDotExtension(record.info.name);
            if (list.find(name.c_str()) < 0) list.add(name.c_str());
        }
    }
    const int before = list.count();
    CFileFinder finder;
    for (bool found = finder.start(search.c_str()); found; found = finder.open()) {
        if (finder.attributes & kFileFolder) continue;
        bool known = false;
        for (int i = 0; i < before && !known; ++i) known = strcasecmp(list.get(i), finder.foundName) == 0;
        if (!known) list.add(finder.foundName);
    }
}

void addFilePaths(CStrList& list, const char* folderPath, const char* pattern) {
    char drive[kMaxDrive] = {}, folder[kMaxDir] = {}, base[kMaxFileName] = {}, ext[kMaxExtension] = {};
    splitPath(folderPath ? folderPath : "", drive, folder, base, ext);
    char patternName[kMaxFileName] = {}, patternExt[kMaxExtension] = {};
    splitPath(pattern ? pattern : "*.*", nullptr, nullptr, patternName, patternExt);
    // The folder path's last part is a folder too.
    std::string folders = std::string(folder) + base + ext;
    char search[kMaxPath] = {};
    makePath(search, drive, folders.c_str(), patternName, patternExt);
    CFileFinder finder;
    for (bool found = finder.start(search); found; found = finder.open()) {
        if (finder.attributes & kFileFolder) continue;
        char joined[kMaxPath] = {}, full[kMaxPath] = {};
        makePath(joined, drive, folders.c_str(), finder.foundName, nullptr);
        fullPathOrCopy(full, joined);
        list.add(full);
    }
}

// ---- the chooser ----

namespace {

// Runs a list the caller filled: the chosen index or -1.
int runFileList(CPickList& list, const char* title, int selection) {
    const int savedMask = keyCodeMask;
    keyCodeMask = 511;
    list.begin(title, selection, 0);
    int result;
    while ((result = list.update()) == -2) gEdTools->runPass(1, [&list] { list.draw(); });
    gEdTools->endDialog(savedMask);
    return result;
}

}  // namespace

int chooseFile(const char* title, const char* folder, const char* pattern, char* name, int nameSize, int flags) {
    CPickList list;
    addMatchingFiles(list, folder, pattern);
    list.sortAll();
    if (list.count() == 0) {
        gEdTools->showError("%s", translateText("No files found"));
        return 0;
    }
    int selection = 0;
    if ((flags & 1) && name) {
        for (int i = 0; i < list.count(); ++i) {
            char row[kMaxPath];
            rowFileName(list.get(i), row, sizeof row);
            if (strcasecmp(row, name) == 0) {
                selection = i;
                break;
            }
        }
    }
    const int chosen = runFileList(list, title, selection);
    if (chosen < 0) return 0;
    if (name && nameSize > 0) rowFileName(list.get(chosen), name, nameSize);
    return 1;
}

// ---- the browser ----

namespace {

// A folder below the program folder, as its path from there ("" for the program folder).
struct SBrowseFolder {
    std::string path;

    std::string join(const char* name) const { return path.empty() ? name : path + "\\" + name; }
    bool enter(const char* name) {
        if (std::strcmp(name, "..") == 0) {
            const std::size_t cut = path.find_last_of('\\');
            path = cut == std::string::npos ? "" : path.substr(0, cut);
            return true;
        }
        return change(join(name));
    }
    // Changes to a path below the program folder; one that would leave it, or that names no
    // folder, is refused.
    bool change(std::string to) {
        for (char& c : to)
            if (c == '/') c = '\\';
        while (!to.empty() && to.back() == '\\') to.pop_back();
        while (to.rfind(".\\", 0) == 0) to.erase(0, 2);
        if (to.empty() || to == ".") {
            path.clear();
            return true;
        }
        if (!platform::isSafeRelativePath(to.c_str())) return false;
        if (getFileAttributes(nullptr, to.c_str()) < 0 || !(getFileAttributes(nullptr, to.c_str()) & kFileFolder))
            return false;
        path = upperText(to);
        return true;
    }
};

}  // namespace

int browseFile(const char* title, const char* pattern, char* path, int pathSize, int flags) {
    if (!pattern) pattern = "*.*";
    SBrowseFolder here;
    std::string preselect;
    if ((flags & 1) && path && *path) {
        char drive[kMaxDrive] = {}, folder[kMaxDir] = {}, base[kMaxFileName] = {}, ext[kMaxExtension] = {};
        splitPath(path, drive, folder, base, ext);
        here.change(folder);
        preselect = std::string(base) + ext;
        // A path that names a folder opens that folder.
        if (!preselect.empty() && here.enter(preselect.c_str())) preselect.clear();
    }
    int result = 0;
    for (;;) {
        const std::string shown = "\\" + here.path;
        const std::string windowTitle = std::string(title ? title : "") + "\n" + shown;
        CPickList list;
        CFileFinder finder;
        for (bool found = finder.start(here.join(pattern).c_str()); found; found = finder.open()) {
            if (finder.attributes & kFileFolder) continue;
            std::string name, extension;
            nameAndExtension(finder.foundName, name, extension);
            list.add(upperText(name + "\t" + extension + "\t" + std::to_string(finder.size) + "\t" +
                               fileDate(finder.time))
                         .c_str());
        }
        list.sortAll();
        int selection = 0;
        if (!preselect.empty()) {
            for (int i = 0; i < list.count(); ++i) {
                char row[kMaxPath];
                rowFileName(list.get(i), row, sizeof row);
                if (strcasecmp(row, preselect.c_str()) == 0) selection = i;
            }
            preselect.clear();
        }
        const int files = list.count();
        if (!here.path.empty()) list.add("..\t\t(DIR)");
        for (bool found = finder.start(here.join("*.*").c_str()); found; found = finder.open()) {
            if (!(finder.attributes & kFileFolder) || std::strcmp(finder.foundName, ".") == 0 ||
                std::strcmp(finder.foundName, "..") == 0)
                continue;
            std::string name, extension;
            nameAndExtension(finder.foundName, name, extension);
            list.add(upperText(name + "\t" + extension + "\t(DIR)").c_str());
        }
        list.sort(files, list.count() - 1);
        list.add("(Change Path)");

        const int chosen = runFileList(list, windowTitle.c_str(), selection);
        if (chosen < 0) break;
        const char* row = list.get(chosen);
        if (std::strcmp(row, "(Change Path)") == 0) {
            char typed[260] = {};
            while (editString("Enter new path", typed, sizeof typed, 1, 0)) {
                if (here.change(typed)) break;
                gEdTools->showError("Can't change to %s", typed);
            }
            continue;
        }
        char name[kMaxPath];
        rowFileName(row, name, sizeof name);
        if (std::strstr(row, "\t(DIR)")) {
            here.enter(std::strncmp(row, "..\t", 3) == 0 ? ".." : name);
            continue;
        }
        if (path && pathSize > 0) std::snprintf(path, static_cast<std::size_t>(pathSize), "%s", upperText(here.join(name)).c_str());
        result = 1;
        break;
    }
    return result;
}
