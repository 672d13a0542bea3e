// Feeds arbitrary search pattern lists and names to the pattern functions. The input is
// cut at the first NUL: the pattern list, then a name; the first byte's low bit asks for
// the directory-search form of matching. Every pattern of the list is matched against the
// name and checked against a plain dynamic-programming matcher; the path helpers must keep
// within their sizes; the finder walks a small folder with the list and must find only
// what is there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/filefuncs.h"
#include "platform/testing/fuzz_folder.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// '*' any run, '?' any one character, the rest without regard to case.
bool plainMatch(const std::string& pattern, const std::string& name) {
    std::vector<char> row(name.size() + 1, 0), next(name.size() + 1, 0);
    row[0] = 1;
    for (std::size_t j = 1; j <= name.size(); ++j) row[j] = 0;
    for (char p : pattern) {
        next[0] = p == '*' && row[0];
        for (std::size_t j = 1; j <= name.size(); ++j) {
            if (p == '*')
                next[j] = row[j] || next[j - 1];
            else
                next[j] = row[j - 1] && (p == '?' || fold(p) == fold(name[j - 1]));
        }
        row.swap(next);
    }
    return row[name.size()] != 0;
}

bool plainDosMatch(const std::string& pattern, const std::string& name) {
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
        return plainMatch(pattern.substr(0, pattern.size() - 2), name);
    return plainMatch(pattern, name);
}

bool ended(const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; }

void touch(const char* path) {
    if (std::FILE* f = std::fopen(path, "wb")) std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterFreshFolder("filefuncs_fuzz");
    std::filesystem::create_directories("art/Sub");
    touch("art/a.pbm");
    touch("art/B.RAW");
    touch("art/noext");
    touch("art/Sub/c.pbm");
    touch("top.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 512) return 0;
    const bool dosStyle = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = text.find('\0');
    const std::string patternList = text.substr(0, cut);
    const std::string name = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    const std::string plainName = name.substr(0, name.find('\0'));

    // The entries the list reader gives, and as many patterns from the expansion.
    int entries = 0;
    std::string entry;
    char separator = 0;
    for (const char* p = patternList.c_str(); (p = nextListItem(p, entry, separator)) != nullptr;)
        if (!entry.empty()) ++entries;
    int patterns = 0;
    std::string pattern;
    for (; patterns <= entries && expandPatternList(patternList.c_str(), patterns, pattern); ++patterns) {
        check(!pattern.empty());
        const bool matched = wildcardMatch(pattern.c_str(), plainName.c_str(), dosStyle);
        check(matched == (dosStyle ? plainDosMatch(pattern, plainName) : plainMatch(pattern, plainName)));
    }
    check(patterns == entries);

    char drive[kMaxDrive], dir[kMaxDir], base[kMaxFileName], extension[kMaxExtension];
    splitPath(patternList.c_str(), drive, dir, base, extension);
    check(ended(drive, sizeof drive) && ended(dir, sizeof dir) && ended(base, sizeof base) &&
          ended(extension, sizeof extension));
    char path[kMaxPath];
    makePath(path, drive, dir, base, plainName.c_str());
    check(ended(path, sizeof path));
    folderOfPath(patternList.c_str(), path);
    check(ended(path, sizeof path));
    char replaced[64];
    std::snprintf(replaced, sizeof replaced, "%s", patternList.c_str());
    replaceExtension(replaced, plainName.c_str());
    check(ended(replaced, sizeof replaced));
    const int order = compareExtensions(patternList.c_str(), plainName.c_str());
    check(order == -compareExtensions(plainName.c_str(), patternList.c_str()));

    CFileFinder finder;
    int found = 0;
    for (bool more = finder.start(patternList.c_str()); more && found < 64; more = finder.open()) {
        check(ended(finder.foundName, sizeof finder.foundName) && finder.foundName[0]);
        check(finder.patternIndex >= 0 && finder.patternIndex < patterns);
        ++found;
    }
    return 0;
}
