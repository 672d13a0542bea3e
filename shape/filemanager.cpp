/*
 * Reads and writes the text files of the pod tools, holds the program-wide build settings, ignore
 * table and user name, and runs the mount screen. Constructing a manager resets the shared
 * settings and reloads the ignore table; readFileList later turns "level.lst" into a sorted list
 * that holds each name once unless the settings allow duplicates. Questions and messages go
 * through one replaceable screens object, so the same code runs on toolkit windows or on scripted
 * answers. The mount list is read from "pod.ini", edited in memory, written back and followed by a
 * remount. An unusable list file ends in GTFO, while a bad configuration line just shows a
 * message.
 */
#include "shape/filemanager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/base/podset.h"
#include "engine/filefuncs.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "shape/edtools.h"
#include "shape/filepicker.h"
#include "shape/inputstring.h"
#include "shape/strlist.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

SPodBuildSettings podBuildSettings;
SIgnoreRecord ignoreTable[kMaxIgnoreRecords];
int ignoreCount = 0;
char fileManagerUserName[32] = {};
char versionControlDirectory[256] = {};

// ---- screens ----
void CFileManagerScreens::showError(const char*) {}
void CFileManagerScreens::showWarning(const char*) {}
void CFileManagerScreens::showMessage(const char*) {}
void CFileManagerScreens::showStatus(const char*) {}
bool CFileManagerScreens::askYesNo(const char*) { return false; }
int CFileManagerScreens::askYesAllCancel(const char*) { return -1; }
bool CFileManagerScreens::inputString(const char*, char*, int) { return false; }
bool CFileManagerScreens::askFileName(const char*, const char*, char*, std::size_t, const char*) { return false; }
bool CFileManagerScreens::inputInteger(const char*, std::int32_t&, std::int32_t, std::int32_t) { return false; }
bool CFileManagerScreens::inputNumber(const char*, double&, double, double) { return false; }
bool CFileManagerScreens::browseFile(const char*, const char*, char*, std::size_t) { return false; }
bool CFileManagerScreens::chooseFile(const char*, const char*, const char*, char*, std::size_t) { return false; }
int CFileManagerScreens::pick(CPickList&, const char*, int, int) { return -1; }
void CFileManagerScreens::openPercentageWindow(const char*) {}
void CFileManagerScreens::updatePercentageWindow(std::int64_t, std::int64_t) {}
void CFileManagerScreens::closeWindow() {}

namespace {

// The program's screens: the editor toolkit's modal windows.
class CToolkitScreens : public CFileManagerScreens {
public:
    // The text is an argument of "%s" and not the format itself, so a percent sign in a file name
    // is shown as it stands.
    void showError(const char* text) override { gEdTools->showError("%s", text); }
    void showWarning(const char* text) override { gEdTools->showWarning("%s", text); }
    void showMessage(const char* text) override { gEdTools->showMessage("%s", text); }
    void showStatus(const char* text) override { gEdTools->showStatus("%s", text); }
    bool askYesNo(const char* text) override { return gEdTools->askYesNo("%s", text) == 1; }
    int askYesAllCancel(const char* text) override { return gEdTools->askYesAllCancel("%s", text); }
    void openPercentageWindow(const char* title) override { gEdTools->openPercentageWindow(title, kEdProgressAmounts); }
    void updatePercentageWindow(std::int64_t done, std::int64_t total) override {
        gEdTools->updatePercentageWindow(static_cast<double>(done), static_cast<double>(total), nullptr);
    }
    void closeWindow() override { gEdTools->closeWindow(); }
    int pick(CPickList& list, const char* title, int startRow, int flag) override {
        return list.pick(title, startRow, flag);
    }
    bool inputString(const char* title, char* text, int maxChars) override {
        // The limit grows by one for the terminator: ensureUserName asks for 32 characters with a
        // 33-byte buffer, and 33 is passed on here.
        return ::inputString(title, text, maxChars + 1, 1) != 0;
    }
    bool askFileName(const char* title, const char* folder, char* name, std::size_t capacity,
                     const char* extension) override {
        return ::askFileName(title, folder, extension, name, static_cast<int>(capacity), 0) != 0;
    }
    bool browseFile(const char* pattern, const char* title, char* path, std::size_t capacity) override {
        return ::browseFile(title, pattern, path, static_cast<int>(capacity), 0) != 0;
    }
    bool chooseFile(const char* title, const char* folder, const char* pattern, char* path,
                    std::size_t capacity) override {
        char name[260] = {};
        // Accepting an empty name counts as cancelling; otherwise the caller would get a path of
        // just the folder and a backslash.
        if (!::chooseFile(title, folder, pattern, name, 0) || !name[0]) return false;
        std::snprintf(path, capacity, "%s\\%s", folder, name);
        return true;
    }
    bool inputInteger(const char* title, std::int32_t& value, std::int32_t low, std::int32_t high) override {
        // The window edits a copy, so the caller's value changes only when the input is accepted.
        int v = value;
        if (!::inputInteger(title, &v, 1, low, high, 1)) return false;
        value = v;
        return true;
    }
    bool inputNumber(const char* title, double& value, double low, double high) override {
        // The window works on a float, so an accepted value comes back with float precision even
        // if the user left it alone: 0.1 returns as about 0.10000000149.
        auto v = static_cast<float>(value);
        if (!::inputNumber(title, &v, 1, static_cast<float>(low), static_cast<float>(high), 1)) return false;
        value = v;
        return true;
    }
};

CToolkitScreens defaultScreens;
// Never null: setFileManagerScreens replaces null with the default object, so callers use the
// reference without a check.
CFileManagerScreens* currentScreens = &defaultScreens;

constexpr const char* kConfigurationFile = "system\\fileman.txt";

// Works in place. The cast to unsigned char is needed because isspace is undefined for negative
// values, which bytes above 127 become where char is signed.
void trimRight(char* s) {
    std::size_t n = std::strlen(s);
    while (n > 0 && std::isspace(static_cast<unsigned char>(s[n - 1]))) s[--n] = 0;
}

char* skipSpace(char* s) {
    while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
    return s;
}

// Cuts the text to capacity - 1 characters and terminates it, so a 32-byte buffer keeps at most
// 31. Null is stored as an empty string, which lets callers pass the result of getenv directly.
void copyBounded(char* out, std::size_t capacity, const char* text) {
    std::snprintf(out, capacity, "%.*s", static_cast<int>(capacity - 1), text ? text : "");
}

// The text before the first comma: the name the duplicate rule compares.
std::string namePart(const char* line) {
    const char* comma = std::strchr(line, ',');
    return comma ? std::string(line, comma) : std::string(line);
}

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The full path of a pod name, for comparisons; the name itself when it has none.
std::string fullPathOf(const char* name) {
    char full[kMaxPath];
    fullPathOrCopy(full, name);
    return full;
}

}  // namespace

CFileManagerScreens* setFileManagerScreens(CFileManagerScreens* screens) {
    // The default is reported as null, so handing the returned pointer back to this function
    // restores the earlier state in either case.
    CFileManagerScreens* previous = currentScreens == &defaultScreens ? nullptr : currentScreens;
    currentScreens = screens ? screens : &defaultScreens;
    return previous;
}

CFileManagerScreens& fileManagerScreens() { return *currentScreens; }

void resetBuildSettings() { podBuildSettings = SPodBuildSettings{}; }

bool readToolLine(std::FILE* file, char (&line)[512]) {
    std::size_t n = 0;
    int c = std::fgetc(file);
    // False comes only when the first read already hits the end. An empty line therefore gives
    // true with an empty string, and a last line without a line end is still delivered.
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file))
        if (n < sizeof line - 1) line[n++] = static_cast<char>(c);
    if (n > 0 && line[n - 1] == '\r') --n;
    line[n] = 0;
    return true;
}

void stripComment(char* line) {
    // The comment is cut before trimming, so the blanks in front of it go too: "ignore  *.bak   //
    // editor backups" becomes "ignore  *.bak".
    if (char* comment = std::strstr(line, "//")) *comment = 0;
    trimRight(line);
    char* start = skipSpace(line);
    // Source and target overlap, hence memmove; the extra byte moves the terminator along.
    if (start != line) std::memmove(line, start, std::strlen(start) + 1);
}

// The settings and the ignore table are globals, so constructing another manager discards what was
// set through an earlier one. The count must be zero before the configuration is read, because
// readConfiguration appends at ignoreCount.
fileManager::fileManager() {
    resetBuildSettings();
    ignoreCount = 0;
    readConfiguration();
}

fileManager::~fileManager() {
    closeExtractFile();
    clearFileList();
}

void fileManager::clearFileList() {
    fileList.clear();
    listedNames_.clear();
}

void fileManager::readConfiguration() {
    std::FILE* file = platform::openResolved(kConfigurationFile, "rb");
    if (!file) return;
    char line[512];
    char message[1024];
    // The number advances in the loop header, so blank and comment lines skipped by continue still
    // count and messages give the true line of the file.
    for (int lineNumber = 1; readToolLine(file, line); ++lineNumber) {
        stripComment(line);
        if (!*line) continue;
        char* value = line;
        while (*value && !std::isspace(static_cast<unsigned char>(*value))) ++value;
        // Ends the tag in place and steps past the separator. A tag without a value leaves value
        // at the terminator, so a bare "ignore" is stored as an empty pattern.
        if (*value) *value++ = 0;
        value = skipSpace(value);
        // Tested before the tag is looked at: once the table is full, the next line with content
        // ends the reading, whatever its tag.
        if (ignoreCount >= kMaxIgnoreRecords) {
            std::snprintf(message, sizeof message, "%s has too many config items at line %d", kConfigurationFile,
                          lineNumber);
            fileManagerScreens().showError(message);
            break;
        }
        if (strcasecmp(line, "ignore") != 0) {
            std::snprintf(message, sizeof message, "%s has unknown tag %s at line %d", kConfigurationFile, line,
                          lineNumber);
            fileManagerScreens().showWarning(message);
            continue;
        }
        ignoreTable[ignoreCount].kind = 0;
        copyBounded(ignoreTable[ignoreCount].pattern, sizeof ignoreTable[ignoreCount].pattern, value);
        ++ignoreCount;
    }
    std::fclose(file);
}

// Takes the first name found: the one already stored, the platform's, the USERNAME variable, then
// one typed by the user. After a cancel the name stays empty, so the next call goes through the
// sources again.
bool fileManager::ensureUserName() {
    if (fileManagerUserName[0]) return true;
    copyBounded(fileManagerUserName, sizeof fileManagerUserName, platform::userName().c_str());
    if (!fileManagerUserName[0]) copyBounded(fileManagerUserName, sizeof fileManagerUserName, std::getenv("USERNAME"));
    while (!fileManagerUserName[0]) {
        char typed[33] = {};
        if (!fileManagerScreens().inputString("Enter user name", typed, 32)) {
            fileManagerUserName[0] = 0;
            return false;
        }
        if (!typed[0]) {
            fileManagerScreens().showError("You must enter a user name.");
            continue;
        }
        // Letters, digits and underscores pass; a blank or a backslash makes the loop ask again.
        if (!std::all_of(typed, typed + std::strlen(typed), isNameCharacter)) {
            fileManagerScreens().showError("Name contains invalid characters");
            continue;
        }
        copyBounded(fileManagerUserName, sizeof fileManagerUserName, typed);
    }
    return true;
}

void fileManager::readFileList() {
    clearFileList();
    std::FILE* file = platform::openResolved("level.lst", "rb");
    if (!file) {
        GTFO("Unable to open read level.lst");
        return;
    }
    char line[512];
    while (readToolLine(file, line)) {
        trimRight(line);
        char* start = skipSpace(line);
        if (!*start) continue;
        // The whole line is raised, including anything after a comma. This also makes the
        // case-sensitive duplicate rule treat "World\B.txt" and "world\b.txt" as one name.
        for (char* p = start; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        addFileToList(start);
    }
    std::fclose(file);
    fileManagerScreens().showStatus("Sorting file list...");
    // The comparison works on lower-case letters, so an underscore sorts before them: "A_X" comes
    // ahead of "AB". Being stable, the sort keeps lines that compare equal in the order they were
    // added.
    std::stable_sort(fileList.begin(), fileList.end(),
                     [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
}

void fileManager::addFileToList(const char* line) {
    if (!line) return;
    std::string name = namePart(line);
    // The set holds the part before the comma while the list keeps the full line, so the first
    // line of a name wins together with its extra text. With the check switched off, insert isn't
    // reached and the name is not recorded.
    if (!podBuildSettings.skipDuplicateCheck && !listedNames_.insert(name).second) return;
    fileList.emplace_back(line);

    char folder[kMaxDir], base[kMaxFileName], extension[kMaxExtension];
    splitPath(name.c_str(), nullptr, folder, base, extension);
    // Companions are looked for just for .raw files directly in the art folder; the compared
    // folder includes its trailing backslash and the extension its dot.
    if (strcasecmp(folder, "art\\") != 0 || strcasecmp(extension, ".raw") != 0) return;
    char companion[kMaxPath];
    makePath(companion, nullptr, folder, base, "OPA");
    const std::int32_t companionSize = getFileSize(nullptr, companion);
    // A negative size means there is no opacity map, which is a normal case and leaves the image
    // listed alone.
    if (companionSize < 0) return;
    if (companionSize != getFileSize(nullptr, name.c_str())) {
        GTFO("%s is not the same size as %s", companion, name.c_str());
        return;
    }
    // The recursion stops after one step, since the .OPA extension fails the .raw test above.
    // Going through this method also applies the duplicate rule to the companion.
    addFileToList(companion);
}

void fileManager::openExtractFile() {
    // Closes a list left open by an earlier call, whose handle would otherwise be lost when
    // extractFile_ is overwritten.
    closeExtractFile();
    closeCachedFileHandles();
    extractFile_ = openFileInFolder(nullptr, "level.lst", "w");
    if (!extractFile_) GTFO("fileManager::openExtractFile - Unable to open level.lst");
}

// Closing also flushes buffered lines, so a writer has to call this before the list is read back.
// The pointer is cleared, which makes repeated calls, such as the one in the destructor, do
// nothing.
void fileManager::closeExtractFile() {
    if (extractFile_) std::fclose(extractFile_);
    extractFile_ = nullptr;
}

// Appends to the list without clearing it, and a missing file adds nothing. The first number
// decides how many entries are read; text after them is ignored. On a parse error, entries read so
// far stay in the list.
void fileManager::readPodIni(CStrList& list) {
    std::FILE* file = platform::openResolved("pod.ini", "rb");
    if (!file) return;
    int count = -1;
    // The line feed in the format matches any run of white space, so CR LF ends and blank lines
    // are skipped alike.
    if (std::fscanf(file, "%d\n", &count) != 1 || count < 0) {
        std::fclose(file);
        GTFO("Error parsing POD.INI");
        return;
    }
    for (int i = 0; i < count; ++i) {
        char word[260] = {};
        // The width 259 leaves room for the terminator in the 260-byte buffer. Fewer entries than
        // announced is an error.
        if (std::fscanf(file, "%259s\n", word) != 1 || !word[0]) {
            std::fclose(file);
            GTFO("Error parsing POD.INI");
            return;
        }
        list.add(word);
    }
    std::fclose(file);
}

// Opening with "w" empties the file at once, so the old entries must have been read before this
// call.
void fileManager::writePodIni(const CStrList& list) {
    closeCachedFileHandles();
    std::FILE* file = openFileInFolder(nullptr, "pod.ini", "w");
    if (!file) {
        GTFO("Can't create POD.INI!");
        return;
    }
    std::fprintf(file, "%d\n", list.count());
    for (int i = 0; i < list.count(); ++i) std::fprintf(file, "%s\n", list.get(i));
    std::fclose(file);
}

void fileManager::remountAllPods() {
    if (!podSet) return;
    fileManagerScreens().showStatus("Remounting all pods...");
    podSet->dismountAll();
    podSet->mountStartupPods();
}

// Offers the pods of the current folder plus those in "pod.ini" that lie elsewhere. Choosing a row
// toggles that pod in memory; closing the list writes the file and remounts, even if nothing was
// changed.
void fileManager::mountDismountPods() {
    closeCachedFileHandles();
    std::vector<std::string> candidates;
    {
        CStrList names;
        addFileNames(names, nullptr, "*.pod");
        for (int i = 0; i < names.count(); ++i) candidates.emplace_back(names.get(i));
    }
    CStrList mountedList;
    readPodIni(mountedList);
    std::vector<std::string> mounted;
    for (int i = 0; i < mountedList.count(); ++i) mounted.emplace_back(mountedList.get(i));

    // Runs parallel to candidates, index for index, so both vectors must grow together.
    std::vector<std::string> candidatePaths;
    for (const std::string& c : candidates) candidatePaths.push_back(fullPathOf(c.c_str()));
    for (const std::string& m : mounted) {
        const std::string full = fullPathOf(m.c_str());
        if (std::find(candidatePaths.begin(), candidatePaths.end(), full) == candidatePaths.end()) {
            candidates.push_back(m);
            candidatePaths.push_back(full);
        }
    }

    // Gives the position in the mount order, or -1 if the pod is not mounted. Full paths are
    // compared because the same pod may be spelled differently in the folder listing and in
    // "pod.ini".
    const auto mountedIndex = [&](std::size_t candidate) {
        for (std::size_t i = 0; i < mounted.size(); ++i)
            if (fullPathOf(mounted[i].c_str()) == candidatePaths[candidate]) return static_cast<int>(i);
        return -1;
    };
    for (;;) {
        // Rebuilt on each pass, so the rows show the state after the last toggle.
        CPickList list;
        list.setCancelButtonText("Close");
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const std::string row = candidates[i] + (mountedIndex(i) >= 0 ? "\tMounted" : "\tNot mounted");
            list.add(row.c_str());
        }
        const int row = fileManagerScreens().pick(list, "Select PODs you wish to have mounted", mountRow_, 0);
        if (row < 0 || row >= static_cast<int>(candidates.size())) break;
        // A member, so the cursor returns to this row on the next pass and when the screen is
        // opened again.
        mountRow_ = row;
        // Removing an entry keeps the order of the rest, and a newly mounted pod goes last. From
        // a, b, toggling a twice gives b, a.
        const int at = mountedIndex(static_cast<std::size_t>(row));
        if (at >= 0)
            mounted.erase(mounted.begin() + at);
        else
            mounted.push_back(candidates[static_cast<std::size_t>(row)]);
    }
    fileManagerScreens().showStatus("Applying changes to POD.INI");
    CStrList result;
    for (const std::string& m : mounted) result.add(m.c_str());
    // Written before the remount, so the new "pod.ini" is on disk when the pods are mounted again.
    writePodIni(result);
    remountAllPods();
}

void fileManager::setVersionControlDirectory(const char* path) {
    copyBounded(versionControlDirectory, sizeof versionControlDirectory, path);
}

// An empty path is treated like null and opens the browser. An accepted but empty choice counts as
// cancelled.
bool fileManager::podPathOrBrowse(const char* given, const char* title, char (&path)[260]) {
    if (given && *given) {
        copyBounded(path, sizeof path, given);
        return true;
    }
    path[0] = 0;
    return fileManagerScreens().browseFile("*.pod", title, path, sizeof path) && path[0];
}

void CZylFileManager::extractPod(const char* podPath, int offerDismount) {
    unattended = 1;
    // The qualified name calls the base version directly; an unqualified call would be dispatched
    // back to this override and recurse without end.
    fileManager::extractPod(podPath, offerDismount);
    unattended = 0;
}

CZylFileManager::~CZylFileManager() = default;

// Only a backslash marks a name as having a folder. A null name is taken as empty, so folder
// "world" gives "world\".
bool joinFolderIfBareName(const char* folder, const char* name, char (&out)[256]) {
    const char* n = name ? name : "";
    const int written = (!std::strchr(n, '\\') && folder && *folder) ? std::snprintf(out, sizeof out, "%s\\%s", folder, n)
                                                                      : std::snprintf(out, sizeof out, "%s", n);
    // snprintf returns the length the full text needs, so 256 or more means it was cut. The output
    // is then emptied so that no shortened path is left in it.
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof out) {
        out[0] = 0;
        return false;
    }
    return true;
}
