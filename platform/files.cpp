#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

void fill(const struct stat& st, FileStatus& out) {
    out.isFolder = S_ISDIR(st.st_mode);
    out.isFile = S_ISREG(st.st_mode);
    out.readOnly = (st.st_mode & S_IWUSR) == 0;
    out.size = static_cast<std::int64_t>(st.st_size);
    out.modificationTime = static_cast<std::int64_t>(st.st_mtime);
    out.device = static_cast<std::uint64_t>(st.st_dev);
    out.inode = static_cast<std::uint64_t>(st.st_ino);
}

// ---- text written with CR LF ----

struct TextFile {
    std::FILE* file;  // holds the descriptor; its own buffer is never used
    int fd;
    bool afterCr = false;  // the last byte written was a CR
};

bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

ssize_t textWrite(void* cookie, const char* bytes, std::size_t size) {
    auto& text = *static_cast<TextFile*>(cookie);
    char out[4096];
    std::size_t used = 0;
    std::size_t done = 0;  // bytes of the caller's that have reached the file
    for (std::size_t i = 0; i < size; ++i) {
        if (used + 2 > sizeof out) {
            if (!writeAll(text.fd, out, used)) return static_cast<ssize_t>(done);
            used = 0;
            done = i;
        }
        const char c = bytes[i];
        if (c == '\n' && !text.afterCr) out[used++] = '\r';
        out[used++] = c;
        text.afterCr = c == '\r';
    }
    if (!writeAll(text.fd, out, used)) return static_cast<ssize_t>(done);
    return static_cast<ssize_t>(size);
}

ssize_t textRead(void* cookie, char* bytes, std::size_t size) {
    auto& text = *static_cast<TextFile*>(cookie);
    for (;;) {
        const ssize_t n = ::read(text.fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

int textSeek(void* cookie, off64_t* offset, int whence) {
    auto& text = *static_cast<TextFile*>(cookie);
    const off64_t at = lseek64(text.fd, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    text.afterCr = false;
    return 0;
}

int textClose(void* cookie) {
    auto* text = static_cast<TextFile*>(cookie);
    const int result = std::fclose(text->file);
    delete text;
    return result;
}

}  // namespace

bool fileStatus(const std::string& diskPath, FileStatus& out) {
    struct stat st {};
    if (stat(diskPath.c_str(), &st) != 0) return false;
    fill(st, out);
    return true;
}

bool listFolder(const std::string& diskPath, std::vector<FolderEntry>& out) {
    out.clear();
    const std::string folder = diskPath.empty() ? "." : diskPath;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = readdir(dir)) {
        FolderEntry e;
        e.name = entry->d_name;
        struct stat st {};
        // an entry that vanished or cannot be read (a dangling link) is left out
        if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) continue;
        fill(st, e.status);
        if (entry->d_type == DT_LNK) {
            e.status.isLink = true;
        } else if (entry->d_type == DT_UNKNOWN) {
            struct stat own {};
            e.status.isLink =
                fstatat(dirfd(dir), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
        }
        out.push_back(std::move(e));
    }
    closedir(dir);
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

bool makeFolder(const std::string& diskPath) { return mkdir(diskPath.c_str(), 0777) == 0; }

bool setModificationTime(const std::string& diskPath, std::int64_t seconds) {
    // A time later than the clock is refused: the pod tools rely on it to find such members.
    // The clock read finely: time() gives the second of the clock's last tick, and a file
    // written in the moment after a second turns can already carry the next one.
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (seconds > static_cast<std::int64_t>(now.tv_sec)) return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // access time kept
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, diskPath.c_str(), times, 0) == 0;
}

bool realPath(const std::string& diskPath, std::string& out) {
    char* real = ::realpath(diskPath.empty() ? "." : diskPath.c_str(), nullptr);
    if (!real) return false;
    out = real;
    std::free(real);
    return true;
}

std::FILE* openTextForWriting(const std::string& diskPath, const char* mode) {
    return openTextForWriting(std::fopen(diskPath.c_str(), mode), mode);
}

std::FILE* openTextForWriting(std::FILE* file, const char* mode) {
    if (!file) return nullptr;
    auto* text = new TextFile{file, fileno(file)};
    const cookie_io_functions_t functions = {textRead, textWrite, textSeek, textClose};
    // the stream keeps no buffer: what it reports as its position is the file's
    std::FILE* stream = fopencookie(text, std::strchr(mode, '+') ? "w+" : "w", functions);
    if (!stream) {
        std::fclose(file);
        delete text;
        return nullptr;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

}  // namespace platform
