#include "shape/filepicker.h"

#include <cctype>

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
