#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>
#include <vector>

namespace platform {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Splits into components, dropping empty and "." ones; false for an unsafe path.
bool splitSafe(const char* path, std::vector<std::string_view>& parts) {
    if (!path) return false;
    const std::string_view text(path);
    if (!text.empty() && isSeparator(text[0])) return false;  // rooted, or a "\\server" name
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        return false;  // drive letter, with or without a separator after it
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isSeparator(text[end])) ++end;
        const std::string_view part = text.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    return true;
}

// The entry of `folder` that matches `name` ignoring ASCII case; the first in byte order
// when several do, so the choice does not depend on the directory's listing order.
bool findIgnoringCase(const std::string& folder, std::string_view name, std::string& found) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view candidate(entry->d_name);
        if (!equalsIgnoringCase(candidate, name)) continue;
        if (!any || candidate < std::string_view(found)) found.assign(candidate);
        any = true;
    }
    closedir(dir);
    return any;
}

}  // namespace

bool isSafeRelativePath(const char* path) {
    std::vector<std::string_view> parts;
    return splitSafe(path, parts);
}

bool resolvePath(const char* path, std::string& out, const std::string& base) {
    out.clear();
    std::vector<std::string_view> parts;
    if (!splitSafe(path, parts)) return false;

    std::string result = base;
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    auto join = [](const std::string& folder, std::string_view name) {
        std::string joined = folder;
        if (!joined.empty() && joined.back() != '/') joined += '/';
        joined.append(name);
        return joined;
    };

    // Fast path: the path exists as written, and an exact match is preferred at every step.
    std::string direct = result;
    for (std::string_view part : parts) direct = join(direct, part);
    if (!parts.empty() && exists(direct)) {
        out = std::move(direct);
        return true;
    }

    bool searching = true;  // false once a component is missing: nothing below it exists
    for (std::string_view part : parts) {
        std::string next = join(result, part);
        if (searching && !exists(next)) {
            std::string match;
            if (findIgnoringCase(result, part, match))
                next = join(result, match);
            else
                searching = false;
        }
        result = std::move(next);
    }
    out = result.empty() ? std::string(".") : std::move(result);
    return true;
}

}  // namespace platform
