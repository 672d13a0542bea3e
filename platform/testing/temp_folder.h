// Test support: a fresh folder under $TMPDIR (else /tmp), removed with everything in it at
// the end, and small file helpers. The shared test main points $TMPDIR at the test
// program's own folder, so whatever a test leaves behind goes when the program ends.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace testfolders {

// The folder temporary folders go in: $TMPDIR when set, else /tmp.
inline std::string temporaryBase() {
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

// A new, empty folder named prefix + six random characters under the temporary base; empty
// when it cannot be made.
inline std::string makeUniqueFolder(const std::string& prefix) {
    std::string pattern = temporaryBase() + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

// Removes the folder and everything below it, even where a test took away the write or
// search permission of a folder inside.
inline void removeTree(const std::string& path) {
    if (path.empty()) return;
    std::error_code ignored;
    chmod(path.c_str(), 0700);
    for (auto it = std::filesystem::recursive_directory_iterator(
             path, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(path, ignored);
}

}  // namespace testfolders

class TempFolder {
public:
    TempFolder() : path_(testfolders::makeUniqueFolder("zyl_")) {}
    ~TempFolder() { testfolders::removeTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes the bytes to the relative path, creating its folders.
    void write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = path_ + "/" + relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(path_ + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

// Makes the folder current for the life of the object.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};
