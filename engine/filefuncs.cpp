/*
 * Finds files by lists of wildcard patterns, takes paths apart and puts them together, and
 * creates, deletes, stamps and copies files. The platform layer turns each path into a disk path
 * before the disk is touched. A search begins with start, which uses findNextPattern to expand one
 * list entry at a time, list its folder once and keep the matches; open then steps through them
 * and on to the next entry until the list runs out. The copy functions write a replacement file
 * and give it the source's time, which copyFileIfNewer compares on its next call.
 */
#include "engine/filefuncs.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

bool isSlash(char c) { return c == '\\' || c == '/'; }

// Without the cast, bytes above 127 could reach toupper as negative values, which it does not
// accept.
int foldChar(char c) { return std::toupper(static_cast<unsigned char>(c)); }

bool hasDrive(const std::string& s) { return s.size() >= 2 && s[1] == ':'; }

bool startsWithTwoSlashes(const std::string& s) { return s.size() >= 2 && isSlash(s[0]) && isSlash(s[1]); }

// Copies at most size - 1 bytes and adds the closing zero, so "texture" in a buffer of 4 becomes
// "tex". A null out is skipped, which is how splitPath lets callers leave out parts. Text and out
// must not overlap.
void copyCut(char* out, std::size_t size, const char* text, std::size_t length) {
    if (!out || size == 0) return;
    const std::size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
}

void setError(char* errorText, std::size_t size, const char* format, const char* path) {
    if (errorText && size) std::snprintf(errorText, size, format, path ? path : "");
}

// The format must end in a newline and take one string. The log is opened and closed for each
// line; when it can't be opened, the line is dropped.
void logToPythonLog(const char* format, const char* text) {
    std::string disk;
    if (!platform::resolvePath("python.log", disk)) return;
    std::FILE* log = std::fopen(disk.c_str(), "ab");
    if (!log) return;
    std::string line(format);
    line.pop_back();  // the format's '\n', written as CR LF like every text file
    std::fprintf(log, line.c_str(), text);
    std::fputs("\r\n", log);
    std::fclose(log);
}

template <std::size_t N>
bool fitsName(char (&out)[N], const char* text) {
    // snprintf returns the length of the uncut text, so N or more means it did not fit and out
    // holds only its beginning.
    const int length = std::snprintf(out, N, "%s", text ? text : "");
    return length >= 0 && static_cast<std::size_t>(length) < N;
}

std::FILE* openDisk(const char* path, const char* mode) { return platform::openResolved(path, mode); }

void removeDisk(const char* path) {
    std::string disk;
    if (platform::resolvePath(path, disk)) std::remove(disk.c_str());
}

}  // namespace

// ---- search patterns ----

const char* nextListItem(const char* text, std::string& entry, char& separator) {
    // Blanks around the entry are trimmed. An empty entry, as in "a;;b", is still returned,
    // because its separator can end a group.
    entry.clear();
    separator = 0;
    if (!text || !*text) return nullptr;
    const char* end = text;
    while (*end && *end != ';' && *end != ',') ++end;
    const char* from = text;
    const char* to = end;
    while (from < to && std::isspace(static_cast<unsigned char>(*from))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(to[-1]))) --to;
    entry.assign(from, to);
    separator = *end;
    // After the last entry this points at the closing zero instead of being null, so the caller
    // still handles that entry and the next call ends the walk.
    return *end ? end + 1 : end;
}

// Walks the list from its start to the non-empty entry numbered index, counting from 0. The first
// entry of a group lends its drive and folder to those that follow after commas; a semicolon
// starts a new group. In "art\*.raw,*.pcx;*.txt", index 1 gives "art\*.pcx" and index 2 gives
// "*.txt".
bool expandPatternList(const char* searchSpec, int index, std::string& pattern) {
    pattern.clear();
    if (index < 0) return false;
    std::string entry;
    char separator = 0;
    std::string groupDrive, groupFolder;
    bool groupStarted = false;
    int count = 0;
    const char* p = searchSpec;
    while ((p = nextListItem(p, entry, separator)) != nullptr) {
        if (!entry.empty()) {
            std::string result;
            // An entry with its own drive or two leading slashes stands alone, and leaves the
            // group's drive and folder as they were for later entries.
            if (groupStarted && !hasDrive(entry) && !startsWithTwoSlashes(entry)) {
                char folder[kMaxDir], name[kMaxFileName], extension[kMaxExtension];
                splitPath(entry.c_str(), nullptr, folder, name, extension);
                result = groupDrive;
                // A folder starting with a slash replaces the group's folder but keeps its drive:
                // after "C:\a\*.x", "\b\*.y" gives "C:\b\*.y" and "b\*.y" gives "C:\a\b\*.y".
                if (!isSlash(folder[0])) result += groupFolder;
                result = result + folder + name + extension;
            } else {
                result = entry;
                if (!groupStarted) {
                    char drive[kMaxDrive], folder[kMaxDir];
                    splitPath(entry.c_str(), drive, folder, nullptr, nullptr);
                    groupDrive = drive;
                    groupFolder = folder;
                    groupStarted = true;
                }
            }
            if (count == index) {
                pattern = result;
                return true;
            }
            ++count;
        }
        // Done for empty entries too, so a stray comma before the semicolon does not carry the
        // group on.
        if (separator == ';') groupStarted = false;
    }
    return false;
}

bool wildcardMatch(const char* pattern, const char* name, bool dosStyle) {
    if (dosStyle) {
        const std::size_t n = std::strlen(pattern);
        // In DOS style a closing ".*" also accepts names without a dot: "*.*" is retried as "*"
        // and so matches "README".
        if (n >= 2 && pattern[n - 2] == '.' && pattern[n - 1] == '*' && !std::strchr(name, '.')) {
            const std::string shorter(pattern, n - 2);
            return wildcardMatch(shorter.c_str(), name, false);
        }
    }
    const char* star = nullptr;  // the last '*' seen, to back up to
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && foldChar(*pattern) == foldChar(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // On a mismatch the last star takes one more character and matching restarts behind
            // it. For "*ab" on "aab", 'b' fails against the second 'a', resume moves to index 1
            // and "ab" then fits.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // Stars left over match nothing, but any other pattern character left means the name was too
    // short.
    return *pattern == 0;
}

// ---- the finder ----

bool CFileFinder::start(const char* text) {
    close();
    searchSpec = text ? text : "";
    // findNextPattern looks at patternIndex + 1, so -1 makes it begin with entry 0.
    patternIndex = -1;
    return findNextPattern();
}

bool CFileFinder::open() {
    // The index is negative before start and again once the list has run out, since close resets
    // it. Callers must therefore stop at the first false.
    if (patternIndex < 0) {
        GTFO_AT("DOSIO", 832, "CFileFinder::open - search not opened!");
        return false;
    }
    if (searchOpen && nextMatch < matches.size()) {
        convertMatch(matches[nextMatch++]);
        return true;
    }
    return findNextPattern();
}

void CFileFinder::close() {
    searchOpen = false;
    matches.clear();
    nextMatch = 0;
    patternIndex = -1;
}

bool CFileFinder::findNextPattern() {
    for (;;) {
        std::string pattern;
        if (!expandPatternList(searchSpec.c_str(), patternIndex + 1, pattern)) {
            close();
            return false;
        }
        // Advanced before the folder is read, so an entry that finds nothing is passed over and
        // not tried again.
        ++patternIndex;
        currentPattern = pattern;
        searchOpen = false;
        matches.clear();
        nextMatch = 0;
        if (logSearches) logToPythonLog("Searching with wildcard %s\n", pattern.c_str());

        // the system search: the folder part names a folder, the last part is the pattern
        const std::size_t cut = pattern.find_last_of("\\/");
        // Only the last part may hold wildcards; the folder part is resolved as it stands.
        // "art\*.raw" looks in "art" for "*.raw".
        const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut);
        const std::string namePattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
        std::string disk;
        std::vector<platform::FolderEntry> entries;
        if (platform::resolvePath(folder.c_str(), disk) && platform::listFolder(disk, entries)) {
            for (platform::FolderEntry& e : entries)
                if (wildcardMatch(namePattern.c_str(), e.name.c_str(), true)) matches.push_back(std::move(e));
        }
        // An unresolved folder, a failed listing and a folder without matches all lead on to the
        // next entry. Matches are not compared between entries, so a file that fits two patterns
        // is found twice.
        if (matches.empty()) {
            if (logSearches) logToPythonLog("FindFirstFile returned error string: %s\n", std::strerror(ENOENT));
            continue;
        }
        searchOpen = true;
        // The first match is converted at once, so a successful start already fills the fields and
        // open goes on with the second.
        convertMatch(matches[nextMatch++]);
        return true;
    }
}

void CFileFinder::convertMatch(const platform::FolderEntry& match) {
    copyCut(foundName, sizeof foundName, match.name.c_str(), match.name.size());
    // A leading dot marks a hidden file, as on Unix systems, except for the folder entries "." and
    // "..".
    const bool dotName = match.name[0] == '.' && match.name != "." && match.name != "..";
    attributes = match.status.isFolder ? kFileFolder : kFileArchive;
    if (dotName) attributes |= kFileHidden;
    if (match.status.readOnly) attributes |= kFileReadOnly;
    // The size field is a signed 32-bit number, so 2,147,483,647 bytes is the most it can hold.
    if (match.status.size > 0x7FFFFFFF) {
        GTFO_AT("DOSIO", 964, "CFileFinder::convertStruct - file too big!");
    }
    size = match.status.isFolder ? 0 : static_cast<std::int32_t>(match.status.size);
    time = static_cast<std::int32_t>(match.status.modificationTime);
}

std::int32_t getFileAttributes(const char* folder, const char* name) {
    char joined[256];
    if (!joinPath(folder, name, joined)) return -1;
    CFileFinder finder;
    // The lookup is a pattern search, so with wildcards in the name the first match supplies the
    // attributes.
    return finder.start(joined) ? finder.attributes : -1;
}

// ---- paths ----

void splitPath(const char* path, char* drive, char* folder, char* baseName, char* extension) {
    const char* p = path ? path : "";
    if (p[0] && p[1] == ':') {
        copyCut(drive, kMaxDrive, p, 2);
        p += 2;
    } else {
        copyCut(drive, kMaxDrive, p, 0);
    }
    // The folder keeps its closing slash and the extension its dot, so the parts joined in order
    // give the path back unless one was cut: "C:\art\sky.raw" gives "C:", "\art\", "sky" and
    // ".raw".
    const char* lastSlash = nullptr;
    const char* lastDot = nullptr;
    for (const char* q = p; *q; ++q) {
        if (isSlash(*q)) lastSlash = q;
        if (*q == '.') lastDot = q;
    }
    const char* name = lastSlash ? lastSlash + 1 : p;
    copyCut(folder, kMaxDir, p, static_cast<std::size_t>(name - p));
    // A dot before the last slash belongs to a folder: "a.b\c" has no extension. A name such as
    // ".cfg" is all extension with an empty base name.
    if (lastDot && lastDot >= name) {
        copyCut(baseName, kMaxFileName, name, static_cast<std::size_t>(lastDot - name));
        copyCut(extension, kMaxExtension, lastDot, std::strlen(lastDot));
    } else {
        copyCut(baseName, kMaxFileName, name, std::strlen(name));
        copyCut(extension, kMaxExtension, "", 0);
    }
}

void makePath(char* out, const char* drive, const char* folder, const char* baseName, const char* extension) {
    // Building in a separate string lets out be the same buffer as one of the inputs. Only the
    // drive's first letter is used, so "C" and "C:" give the same result.
    std::string path;
    if (drive && *drive) {
        path += drive[0];
        path += ':';
    }
    if (folder && *folder) {
        path += folder;
        if (!isSlash(path.back())) path += '\\';
    }
    if (baseName) path += baseName;
    if (extension && *extension) {
        if (extension[0] != '.') path += '.';
        path += extension;
    }
    copyCut(out, kMaxPath, path.c_str(), path.size());
}

void folderOfPath(const char* path, char* out) {
    char drive[kMaxDrive], folder[kMaxDir];
    splitPath(path, drive, folder, nullptr, nullptr);
    std::string result = std::string(drive) + folder;
    // A folder from splitPath normally ends in a slash already, so this mostly serves a lone
    // drive: "C:sky.raw" gives "C:\". A bare file name gives an empty string.
    if (!result.empty() && !isSlash(result.back())) result += '\\';
    copyCut(out, kMaxPath, result.c_str(), result.size());
}

void replaceExtension(char* path, std::size_t capacity, const char* extension) {
    char drive[kMaxDrive], folder[kMaxDir], name[kMaxFileName];
    // The path is taken apart into local buffers first, so it can be rewritten in place. An empty
    // extension removes the old one.
    splitPath(path, drive, folder, name, nullptr);
    char result[kMaxPath];
    makePath(result, drive, folder, name, extension);
    copyCut(path, capacity, result, std::strlen(result));
}

int compareExtensions(const char* a, const char* b) {
    // The leading dot is optional and case is ignored, so ".raw" equals "RAW". Neither argument
    // may be null.
    if (*a == '.') ++a;
    if (*b == '.') ++b;
    for (;; ++a, ++b) {
        const int ca = foldChar(*a), cb = foldChar(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

int fullPathOrCopy(char* out, const char* path) {
    std::string disk;
    if (!path || !platform::resolvePath(path, disk)) {
        const char* text = path ? path : "";
        copyCut(out, kMaxPath, text, std::strlen(text));
        return 0;
    }
    for (char& c : disk)
        if (c == '/') c = '\\';
    copyCut(out, kMaxPath, disk.c_str(), disk.size());
    return 1;
}

// ---- files and folders ----

int createFolders(const char* path) {
    const std::string text = path ? path : "";
    bool created = false;
    // Makes each parent before its child: "art\new" tries "art", then "art\new". Starting at 1
    // skips a leading slash. Only the last step sets the result, so an earlier prefix that fails
    // does not decide it; an empty path returns 0.
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i < text.size() && !isSlash(text[i])) continue;
        std::string disk;
        created = platform::resolvePath(text.substr(0, i).c_str(), disk) && platform::makeFolder(disk);
    }
    return created ? 1 : 0;
}

int deleteFile(const char* path) {
    std::string disk;
    if (!path || !platform::resolvePath(path, disk)) return 0;
    return std::remove(disk.c_str()) == 0 ? 1 : 0;
}

int setFileModTime(const char* path, std::int32_t time) {
    std::string disk;
    if (!path || !platform::resolvePath(path, disk)) return 0;
    return platform::setModificationTime(disk, time) ? 1 : 0;
}

int copyFileWithTime(const SFileInfo& source, const char* destination, char* errorText, std::size_t errorTextSize) {
    // The source is opened before the destination is touched, so a missing source leaves the old
    // copy alone.
    std::FILE* in = openDisk(source.path, "rb");
    // a pod member starts at its offset in the archive
    if (in && source.offset != 0 && std::fseek(in, source.offset, SEEK_SET) != 0) {
        std::fclose(in);
        in = nullptr;
    }
    if (!in) {
        setError(errorText, errorTextSize, "Error opening %s", source.path);
        return -1;
    }
    // The copy replaces the destination whole: a kill or a full disk in the middle of it
    // leaves the file that was there (or none), never a cut one with a newer time. Never
    // through a link out of the program folder.
    std::string disk;
    std::optional<platform::AtomicFile> replacement;
    if (destination && platform::resolvePath(destination, disk) && platform::replacesInsideFolder(disk))
        replacement.emplace(disk);
    std::FILE* out = replacement && replacement->isOpen() ? replacement->file() : nullptr;
    if (!out) {
        std::fclose(in);
        setError(errorText, errorTextSize, "Error creating %s", destination);
        return -2;
    }

    constexpr std::int32_t kBlock = 131072;
    // The copy counts bytes instead of reading to the end of the file, because other data can
    // follow a pod member. A size of zero or less makes an empty file.
    const std::int32_t size = source.size > 0 ? source.size : 0;
    // The nothrow form gives null when memory is short, and the loop then copies byte by byte.
    // With a block, 300,000 bytes go in steps of 131,072, 131,072 and 37,856.
    std::unique_ptr<char[]> block(new (std::nothrow) char[size < kBlock ? (size ? size : 1) : kBlock]);
    int result = 1;
    for (std::int32_t done = 0; done < size && result == 1;) {
        if (block) {
            const std::size_t n = static_cast<std::size_t>(size - done < kBlock ? size - done : kBlock);
            if (std::fread(block.get(), 1, n, in) != n)
                result = -3;
            else if (std::fwrite(block.get(), 1, n, out) != n)
                result = -4;
            done += static_cast<std::int32_t>(n);
        } else {
            const int c = std::fgetc(in);
            if (c == EOF)
                result = -3;
            else if (std::fputc(c, out) == EOF)
                result = -4;
            ++done;
        }
    }
    std::fclose(in);
    // Commits only a complete copy, and does so before the time is set, because setFileModTime
    // finds the file by its destination name.
    if (result == 1 && !replacement->commit()) result = -4;
    replacement.reset();
    if (result != 1) {
        if (result == -3)
            setError(errorText, errorTextSize, "Error reading %s", source.path);
        else
            setError(errorText, errorTextSize, "Error writing %s", destination);
        return result;
    }
    if (!setFileModTime(destination, source.time)) {
        // With a wrong time the copy would mislead the comparison in copyFileIfNewer, so it is
        // removed.
        removeDisk(destination);
        setError(errorText, errorTextSize, "Error setting file time for %s (probably file time is in the future)",
                 destination);
        return -5;
    }
    if (errorText && errorTextSize) errorText[0] = 0;
    return 1;
}

int copyFileIfNewer(const char* source, const char* destination, char* errorText, std::size_t errorTextSize) {
    SFileInfo from{};
    // a name cut to the record would be another file's
    const bool sourceFits = fitsName(from.name, source);
    if (!sourceFits || !getFileInfo(from)) {
        setError(errorText, errorTextSize, "%s does not exist", source);
        return -1;
    }
    SFileInfo to{};
    // Returns 2 without copying when the sizes agree and the destination is at most one time unit
    // older: for a source at 1000, 999 is kept and 998 is replaced. A destination time of
    // 0x7FFFFFFF always leads to a copy.
    if (fitsName(to.name, destination) && diskFileInfoHook(to) && to.size == from.size && to.time != 0x7FFFFFFF &&
        std::int64_t{to.time} + 1 >= std::int64_t{from.time}) {
        if (errorText && errorTextSize) errorText[0] = 0;
        return 2;
    }
    return copyFileWithTime(from, destination, errorText, errorTextSize);
}
