// Feeds arbitrary Windows-style paths to the resolver, in a folder of mixed-case names,
// names equal but for case, links and a file standing where a folder is looked for. The
// first byte may add or remove a file first, so kept listings must follow the disk; the
// entry is put back as it was afterwards. Each path, cut from the rest at NUL bytes, must
// resolve as a plain walk of the disk resolves it, never to a path outside the folder, and
// findFile must agree with what is there.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/testing/fuzz_folder.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::string base;

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

std::string join(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (!out.empty() && out.back() != '/') out += '/';
    out.append(name);
    return out;
}

// The resolution done plainly: each component as written when it exists, else the first
// entry in byte order equal to it without case; below a missing one, as written.
std::string plainResolve(const char* path, const std::string& root, bool& allFound) {
    std::vector<std::string_view> parts;
    const std::string_view text(path);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t stop = start;
        while (stop < text.size() && text[stop] != '\\' && text[stop] != '/') ++stop;
        const std::string_view part = text.substr(start, stop - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = stop + 1;
    }
    std::string result = root;
    bool searching = true;
    for (std::string_view part : parts) {
        std::string next = join(result, part);
        struct stat st {};
        if (searching && lstat(next.c_str(), &st) != 0) {
            std::string best;
            bool any = false;
            if (DIR* dir = opendir(result.empty() ? "." : result.c_str())) {
                while (const dirent* e = readdir(dir)) {
                    const std::string_view name(e->d_name);
                    if (!equalFolded(name, part)) continue;
                    if (!any || name < std::string_view(best)) best.assign(name);
                    any = true;
                }
                closedir(dir);
            }
            if (any)
                next = join(result, best);
            else
                searching = false;
        }
        result = std::move(next);
    }
    allFound = searching;
    return result.empty() ? std::string(".") : result;
}

void touch(const std::string& path) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
}

// An entry as it stood before an input changed it, so that it can be put back: the next
// input starts from the same folder.
struct SavedEntry {
    explicit SavedEntry(const std::string& at) : path(at), existed(lstat(at.c_str(), &status) == 0) {
        if (existed && S_ISLNK(status.st_mode)) {
            char target[4096];
            const ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
            if (n >= 0) link.assign(target, static_cast<std::size_t>(n));
        }
    }
    void restore() const {
        struct stat now {};
        const bool exists = lstat(path.c_str(), &now) == 0;
        if (exists && !existed)
            std::remove(path.c_str());
        else if (!exists && existed && S_ISLNK(status.st_mode))
            check(symlink(link.c_str(), path.c_str()) == 0);
        else if (!exists && existed && S_ISDIR(status.st_mode))
            check(mkdir(path.c_str(), 0700) == 0);
        else if (!exists && existed)
            touch(path);
    }

    std::string path;
    struct stat status {};
    bool existed;
    std::string link;
};

const char* const kFolders[] = {"Data", "data/Sub", "MIX", "Link", "."};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterFreshFolder("paths_fuzz");
    base = fuzztesting::workFolder;
    std::filesystem::create_directories("Data/Sub");
    std::filesystem::create_directories("data/Sub");
    std::filesystem::create_directories("MIX/deep/er");
    touch("Data/Sub/File.TXT");
    touch("MIX/a.txt");
    touch("MIX/A.txt");
    touch("MIX/deep/er/x");
    touch("plain");
    std::filesystem::create_directory_symlink("MIX", "Link");
    std::filesystem::create_symlink("nowhere", "dangling");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    // The first byte: bit 0 adds a file, bit 1 removes it, the rest picks the folder; its
    // name comes from the next bytes, letters only.
    const std::uint8_t op = data[0];
    std::string name;
    for (std::size_t i = 1; i < size && name.size() < 8; ++i) {
        const char c = static_cast<char>(data[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) name += c;
    }
    if (name.empty()) name = "n";
    const std::string file = join(kFolders[(op >> 2) % 5], name);
    const SavedEntry saved(file);
    if (op & 1) touch(file);
    if (op & 2) std::remove(file.c_str());

    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t stop = text.find('\0', start);
        if (stop == std::string::npos) stop = text.size();
        const std::string path = text.substr(start, stop - start);
        start = stop + 1;

        std::string out;
        const bool safe = platform::isSafeRelativePath(path.c_str());
        check(platform::resolvePath(path.c_str(), out) == safe);
        platform::FileStatus status;
        std::string found;
        const bool exists = platform::findFile(path.c_str(), found, status);
        if (!safe) {
            check(out.empty() && !exists);
            continue;
        }
        bool allFound = false;
        check(out == plainResolve(path.c_str(), "", allFound));
        check(!out.empty() && out[0] != '/');
        struct stat st {};
        check(exists == (allFound && stat(out.c_str(), &st) == 0));
        if (exists) check(found == out && status.size == st.st_size);

        std::string absolute;
        check(platform::resolvePath(path.c_str(), absolute, base));
        check(absolute == plainResolve(path.c_str(), base, allFound));
        check(absolute.compare(0, base.size(), base) == 0);
    }
    saved.restore();
    return 0;
}
