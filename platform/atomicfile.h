// Replacing a file whole or not at all. The new bytes go to a temporary file beside it,
// "<name>.<pid>.<n>.tmp", which is flushed to disk and then renamed over the file, so a
// write that is interrupted (a crash, a kill, a full disk) leaves the old file as it was.
// Temporary files that interrupted writers left behind are removed when the file is next
// written. Every writer of settings and key files goes through here.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
public:
    enum class Error {
        none,
        readOnly,     // the file exists and may not be written: it keeps its contents
        noTemporary,  // no temporary file could be made beside it
        failed,       // writing, flushing or renaming failed
    };

    // Opens the temporary file for the file at this disk path. A symbolic link is followed,
    // so the link stays and its target gets the bytes.
    explicit AtomicFile(std::string path);
    // A temporary file that was not committed is removed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    Error error() const { return error_; }
    bool existed() const { return existed_; }  // the file was there before
    std::FILE* file() const { return file_; }  // for writers that stream their bytes

    bool write(std::string_view bytes);
    // Flushes the bytes to disk, gives them the old file's permissions and renames them over
    // the file, then removes stale temporary files of the same name. On false the old file
    // is untouched.
    bool commit();

private:
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    Error error_ = Error::none;
    bool existed_ = false;
};

// The file at this disk path replaced by the bytes through an AtomicFile.
bool replaceFile(const std::string& path, std::string_view bytes);

}  // namespace platform
