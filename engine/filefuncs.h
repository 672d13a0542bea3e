// The plain file functions beside the file lookup: a wildcard finder over
// search patterns, path splitting and joining, folder creation and copying a file with its
// time. Paths are Windows-style and relative to the program folder; one that would leave
// it (a drive, a leading separator, "..") finds nothing and opens nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

struct SFileInfo;

// ---- search patterns ----
// Path patterns separated by ';' or ','. A ';' starts a group; an entry after a ',' without
// a drive and not starting with two slashes takes the drive and folder of its group's first
// entry (a folder of its own starting with a slash replaces the group's folder).

// The next entry of the text, white space around it dropped (possibly empty), and the
// separator that ended it (';', ',' or 0 at the end of the text). Returns the text after
// that separator, or null when the text was already at its end.
const char* nextListItem(const char* text, std::string& entry, char& separator);
// The pattern at the 0-based index among the non-empty entries; false when there is none.
bool expandPatternList(const char* searchSpec, int index, std::string& pattern);

// Wildcard match over a whole name: '*' any run, '?' any one character, other characters
// without regard to case. With dosStyle, a pattern ending in ".*" also matches a name
// without any dot, as directory searches do.
bool wildcardMatch(const char* pattern, const char* name, bool dosStyle = false);

// ---- the finder ----
enum FileAttributes : std::int32_t {
    kFileArchive = 1,
    kFileHidden = 2,
    kFileFolder = 4,
    kFileReadOnly = 8,
};

class CFileFinder {
public:
    CFileFinder() = default;
    CFileFinder(const CFileFinder&) = delete;
    CFileFinder& operator=(const CFileFinder&) = delete;
    ~CFileFinder() { close(); }

    // Closes an open search and finds the first file the search names. True when found.
    bool start(const char* text);
    // The next file: the next match of the current pattern, else the first of the next
    // pattern. Fatal without an open search.
    bool open();
    void close();

    char foundName[256] = {};
    std::int32_t attributes = 0;
    std::int32_t size = 0;
    std::int32_t time = 0;     // seconds since 1970
    bool logSearches = false;  // each search is logged to "python.log"
    std::string searchSpec;
    std::string currentPattern;
    int patternIndex = -1;  // -1 when no search is open

private:
    bool findNextPattern();
    void convertMatch(const platform::FolderEntry& match);

    bool searchOpen = false;  // a system search is open
    std::vector<platform::FolderEntry> matches;
    std::size_t nextMatch = 0;
};

// Attributes of folder\name, or -1 when not found.
std::int32_t getFileAttributes(const char* folder, const char* name);

// ---- paths ----
constexpr std::size_t kMaxDrive = 3;
constexpr std::size_t kMaxDir = 256;
constexpr std::size_t kMaxFileName = 256;
constexpr std::size_t kMaxExtension = 256;
constexpr std::size_t kMaxPath = 260;

// Splits into drive ("C:"), folder (up to and including the last separator), base name and
// extension (with its dot). Any output may be null; outputs are cut to the sizes above.
void splitPath(const char* path, char* drive, char* folder, char* baseName, char* extension);
// Joins the parts: the drive's letter and ':', the folder with a '\' added when it lacks an
// ending separator, the base name, the extension with a '.' added when it lacks one. Any
// part may be null. `out` holds kMaxPath characters.
void makePath(char* out, const char* drive, const char* folder, const char* baseName, const char* extension);
// Drive and folder of the path, ending with '\' when not empty. `out` holds kMaxPath.
void folderOfPath(const char* path, char* out);
// Replaces the extension in place; `capacity` is the size of the path's buffer.
void replaceExtension(char* path, std::size_t capacity, const char* extension);
template <std::size_t N>
void replaceExtension(char (&path)[N], const char* extension) {
    replaceExtension(path, N, extension);
}
// Compares without regard to case, each side less one leading '.'; 0 when equal.
int compareExtensions(const char* a, const char* b);
// The full path: the path as it lies below the program folder, components matched on disk
// and joined with '\'. 1 with it, or 0 with the path copied unchanged when it has none (a
// path that would leave the program folder). `out` holds kMaxPath characters.
int fullPathOrCopy(char* out, const char* path);

// ---- files and folders ----
// Creates every level of the folder path; 1 when the last level was created.
int createFolders(const char* path);
int deleteFile(const char* path);  // 1 when removed
// Sets the modification time, keeping the access time; 1 on success.
int setFileModTime(const char* path, std::int32_t time);

// Copies the file that the information describes (a disk file or a pod member) to the
// destination and gives it the source's time. 1, or -1 .. -5 with a reason in errorText.
int copyFileWithTime(const SFileInfo& source, const char* destination, char* errorText, std::size_t errorTextSize);
// Copies only when the destination is missing, differs in size or is older. 2 when nothing
// was copied; otherwise as copyFileWithTime, or -1 when the source is missing.
int copyFileIfNewer(const char* source, const char* destination, char* errorText, std::size_t errorTextSize);
