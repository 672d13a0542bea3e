#include "platform/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

// A temporary file older than this is stale whoever made it: a writer takes milliseconds,
// and a process id can be reused by a process that never heard of the file.
constexpr std::time_t kStaleAfterSeconds = 10 * 60;

// The decimal number at the start of the text, up to the given character; false when the
// text does not start with 1 to 10 digits followed by it.
bool readNumber(std::string_view& text, char end, unsigned long long& value) {
    std::size_t n = 0;
    value = 0;
    while (n < text.size() && n < 11 && text[n] >= '0' && text[n] <= '9') value = value * 10 + (text[n++] - '0');
    if (n == 0 || n > 10 || n >= text.size() || text[n] != end) return false;
    text.remove_prefix(n + 1);
    return true;
}

bool processIsGone(unsigned long long pid) {
    if (pid == 0 || pid > 0x7FFFFFFF) return true;
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes "<base>.<pid>.<n>.tmp" files of writers that are no longer running, and any
// "<base>.<pid>.<n>.tmp" or "<base>.<n>.tmp" (an older naming) past the age bound.
void removeStaleTemporaries(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    const pid_t self = getpid();
    while (const dirent* entry = readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name.size() <= base.size() + 5 || name.substr(0, base.size()) != base || name[base.size()] != '.' ||
            name.substr(name.size() - 4) != ".tmp")
            continue;
        std::string_view middle = name.substr(base.size() + 1, name.size() - base.size() - 4);  // "<pid>.<n>."
        unsigned long long pid = 0, serial = 0;
        std::string_view rest = middle;
        const bool withPid = readNumber(rest, '.', pid) && readNumber(rest, '.', serial) && rest.empty();
        rest = middle;
        const bool plain = !withPid && readNumber(rest, '.', serial) && rest.empty();
        if (!withPid && !plain) continue;
        struct stat st {};
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool old = now - st.st_mtime > kStaleAfterSeconds;
        const bool orphan = withPid && pid != static_cast<unsigned long long>(self) && processIsGone(pid);
        if (old || orphan) unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : target_(std::move(path)) {
    struct stat st {};
    if (lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(target_.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
    }
    existed_ = stat(target_.c_str(), &st) == 0;
    mode_t mode = 0666;
    if (existed_) {
        // A file nobody may write keeps its contents, as it would where it is written in place.
        if ((st.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0) {
            error_ = Error::readOnly;
            return;
        }
        mode = st.st_mode & 07777;
    }

    static std::atomic<unsigned> counter{0};
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary_ = target_ + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
        fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd >= 0 && existed_) fchmod(fd, mode);  // the creation mask may have cut it
    if (fd >= 0) file_ = fdopen(fd, "wb");
    if (!file_) {
        if (fd >= 0) {
            close(fd);
            unlink(temporary_.c_str());
        }
        temporary_.clear();
        error_ = Error::noTemporary;
    }
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

bool AtomicFile::write(std::string_view bytes) {
    if (!file_) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

bool AtomicFile::commit() {
    if (!file_) return false;
    // On disk before the rename: after a power loss the name gives the old bytes or the
    // new ones, never an empty file.
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    ok = ok && fsync(fileno(file_)) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    ok = ok && rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        error_ = Error::failed;
        discard();
        return false;
    }
    temporary_.clear();
    removeStaleTemporaries(target_);
    return true;
}

bool replaceFile(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    return file.write(bytes) && file.commit();
}

}  // namespace platform
