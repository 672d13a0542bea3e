#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Orders names ignoring ASCII case; -1, 0 or 1.
int compareFolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char ca = foldAscii(a[i]), cb = foldAscii(b[i]);
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Splits into components, dropping empty and "." ones; false for an unsafe path.
bool splitSafe(const char* path, std::vector<std::string_view>& parts) {
    if (!path) return false;
    parts.reserve(16);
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

std::string joined(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (!out.empty() && out.back() != '/') out += '/';
    out.append(name);
    return out;
}

// ---- folder listings kept between resolutions ----
// Matching a component without case needs the folder's names, so each folder's listing is
// kept. A folder below the current one, reached without passing a symbolic link, is
// watched (inotify): its listing holds until an event says its entries changed, and events
// are read before every resolution, so a file added or removed is seen at once. Any other
// folder is checked by one stat(): same device, inode, change and modification times. Such
// a listing is trusted only once those times lie clearly before the moment it was read, so
// a change within the same clock tick (file times are coarse) is never missed.

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::int64_t nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

struct ListedEntry {
    std::string name;
    bool isLink;
};

struct Listing {
    int watch = -1;  // the inotify watch that keeps it current; -1 when checked by stat
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    bool settled = false;              // the times lie before the reading by more than a tick
    bool readable = false;             // the folder could be read
    std::vector<ListedEntry> entries;  // folded order, then byte order among equal folds

    bool sameFolder(const struct stat& st) const {
        return st.st_dev == device && st.st_ino == inode && st.st_mtim == modified && st.st_ctim == changed;
    }

    static bool before(const ListedEntry& e, std::string_view name) {
        const int order = compareFolded(e.name, name);
        return order != 0 ? order < 0 : std::string_view(e.name) < name;
    }

    // A watched folder's change applied in place: a writer filling a folder with many files
    // would otherwise have it read again after each one.
    void add(std::string_view name, bool isLink) {
        const auto at = std::lower_bound(entries.begin(), entries.end(), name, before);
        if (at != entries.end() && at->name == name)
            at->isLink = isLink;  // put in the place of what was there
        else
            entries.insert(at, {std::string(name), isLink});
    }
    void remove(std::string_view name) {
        const auto at = std::lower_bound(entries.begin(), entries.end(), name, before);
        if (at != entries.end() && at->name == name) entries.erase(at);
    }

    // The entry matching the name ignoring case: an exact match first, else the first in
    // byte order. Null when none.
    const ListedEntry* find(std::string_view name) const {
        auto at = std::lower_bound(entries.begin(), entries.end(), name, [](const ListedEntry& e, std::string_view n) {
            return compareFolded(e.name, n) < 0;
        });
        const ListedEntry* first = nullptr;
        for (; at != entries.end() && compareFolded(at->name, name) == 0; ++at) {
            if (at->name == name) return &*at;
            if (!first) first = &*at;
        }
        return first;
    }
};

// Below `key`: the key itself or a path inside it. The current folder's key is "".
bool isAtOrBelow(const std::string& path, const std::string& key) {
    if (key.empty()) return path.empty() || path[0] != '/';
    return path.compare(0, key.size(), key) == 0 && (path.size() == key.size() || path[key.size()] == '/');
}

class ListingCache {
public:
    ListingCache() { pthread_atfork(nullptr, nullptr, [] { forkedChild_ = true; }); }

    // Resolves the components below `root` ("" for the current folder). `allFound` tells
    // whether every component was there; `viaLink`, whether a component may be a link.
    std::string resolve(const std::vector<std::string_view>& parts, std::string result, bool& allFound,
                        bool& viaLink) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (forkedChild_) leaveParentsWatches();
        const bool relative = result.empty();
        if (relative) checkCurrentFolder();
        readEvents();
        bool searching = true;  // false once a component is missing: nothing below it exists
        bool watchable = relative;
        viaLink = false;
        result.reserve(result.size() + 64);
        for (std::string_view part : parts) {
            // The folder's own path is the key of its listing, so the name is added after.
            std::string_view name = part;
            if (searching) {
                const Listing* listing = current(result, watchable);
                if (listing && listing->readable) {
                    if (const ListedEntry* match = listing->find(part)) {
                        name = match->name;
                        if (match->isLink) {
                            watchable = false;
                            viaLink = true;
                        }
                    } else {
                        searching = false;
                    }
                } else if (exists(joined(result, part))) {
                    watchable = false;  // a folder that cannot be listed is only entered as written
                    viaLink = true;     // and what is in it is not known
                } else {
                    searching = false;
                }
            }
            if (!result.empty() && result.back() != '/') result += '/';
            result.append(name);
        }
        allFound = searching;
        return result;
    }

private:
    static constexpr std::size_t kMaxListings = 1024;
    static constexpr std::uint32_t kWatchMask =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR;

    // The listings below the current folder hold only while it stays the same folder. Its
    // path tells (getcwd costs the kernel less than a stat): a folder moved or removed from
    // under that path is told by its watch's events, read next.
    void checkCurrentFolder() {
        char here[PATH_MAX];
        const bool known = getcwd(here, sizeof here) != nullptr;
        if (known && hasRoot_ && rootPath_ == here) return;
        forgetBelow("");
        hasRoot_ = known;
        rootPath_ = known ? here : "";
    }

    void readEvents() {
        if (notify_ < 0) return;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(notify_, buffer, sizeof buffer);
            if (n <= 0) return;
            for (const char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                p += sizeof(inotify_event) + event->len;
                if (event->mask & IN_Q_OVERFLOW) {
                    forgetAll();
                    continue;
                }
                const auto found = keysByWatch_.find(event->wd);
                if (found == keysByWatch_.end()) continue;
                const std::vector<std::string> keys = found->second;
                const bool named = event->len > 0 && event->name[0];
                if ((event->mask & IN_ATTRIB) && named) continue;  // a file's own attributes
                for (const std::string& key : keys) {
                    if (named) {
                        const std::string entry = joined(key, event->name);
                        forgetBelow(entry);
                        noteEntry(key, event->name, entry, event->mask);
                    } else {
                        forgetBelow(key);
                    }
                }
            }
        }
    }

    // An entry of the folder `key` made, removed or renamed. The events come in order, so
    // one that the listing already shows (it was read after the change) is undone or
    // repeated by the later ones: the listing ends as the folder is.
    void noteEntry(const std::string& key, std::string_view name, const std::string& entry, std::uint32_t mask) {
        const auto found = listings_.find(key);
        if (found == listings_.end()) return;
        Listing& listing = found->second;
        if (!listing.readable) {
            forget(key);
            return;
        }
        if (mask & (IN_DELETE | IN_MOVED_FROM)) {
            listing.remove(name);
            return;
        }
        struct stat own {};
        listing.add(name, lstat(entry.c_str(), &own) == 0 && S_ISLNK(own.st_mode));
    }

    // The folder's listing as it is now; null when the folder is not there.
    const Listing* current(const std::string& folder, bool watchable) {
        const char* path = folder.empty() ? "." : folder.c_str();
        auto found = listings_.find(folder);
        if (found != listings_.end() && found->second.watch >= 0) return &found->second;
        struct stat st {};
        if (stat(path, &st) != 0) {
            if (found != listings_.end()) forget(folder);
            return nullptr;
        }
        if (found != listings_.end()) {
            if (found->second.settled && found->second.sameFolder(st)) return &found->second;
            readFolder(path, st, found->second);
            return &found->second;
        }
        if (listings_.size() >= kMaxListings) forgetAll();
        Listing& listing = listings_[folder];
        if (watchable && startWatching()) {
            // watched before it is read: a change from here on is an event
            listing.watch = inotify_add_watch(notify_, path, kWatchMask);
            if (listing.watch >= 0) keysByWatch_[listing.watch].push_back(folder);
        }
        readFolder(path, st, listing);
        return &listing;
    }

    bool startWatching() {
        if (notify_ == -2) notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        return notify_ >= 0;
    }

    static void readFolder(const char* path, const struct stat& st, Listing& out) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        out.device = st.st_dev;
        out.inode = st.st_ino;
        out.modified = st.st_mtim;
        out.changed = st.st_ctim;
        // times in whole seconds suggest a file system of coarse times: wait out two seconds
        const bool wholeSeconds = st.st_mtim.tv_nsec == 0 && st.st_ctim.tv_nsec == 0;
        const std::int64_t margin = wholeSeconds ? 2000000000 : 50000000;
        out.settled = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)) < nanoseconds(now) - margin;
        out.entries.clear();
        DIR* dir = opendir(path);
        out.readable = dir != nullptr;
        if (!dir) return;
        while (const dirent* entry = readdir(dir)) {
            bool isLink = entry->d_type == DT_LNK;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat own {};
                isLink = fstatat(dirfd(dir), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
            }
            out.entries.push_back({entry->d_name, isLink});
        }
        closedir(dir);
        std::sort(out.entries.begin(), out.entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
            const int order = compareFolded(a.name, b.name);
            return order != 0 ? order < 0 : a.name < b.name;
        });
    }

    void forget(const std::string& key) {
        const auto found = listings_.find(key);
        if (found == listings_.end()) return;
        const int watch = found->second.watch;
        listings_.erase(found);
        if (watch < 0) return;
        std::vector<std::string>& keys = keysByWatch_[watch];
        keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        if (keys.empty()) {
            keysByWatch_.erase(watch);
            inotify_rm_watch(notify_, watch);
        }
    }

    void forgetBelow(const std::string& key) {
        std::vector<std::string> below;
        for (const auto& [path, listing] : listings_)
            if (isAtOrBelow(path, key)) below.push_back(path);
        for (const std::string& path : below) forget(path);
    }

    void forgetAll() {
        for (const auto& [watch, keys] : keysByWatch_) inotify_rm_watch(notify_, watch);
        keysByWatch_.clear();
        listings_.clear();
    }

    // A forked child shares the parent's inotify instance: events it read would be lost to
    // the parent. It forgets the parent's listings (without touching its watches) and makes
    // an instance of its own.
    void leaveParentsWatches() {
        forkedChild_ = false;
        if (notify_ >= 0) close(notify_);
        notify_ = -2;
        keysByWatch_.clear();
        listings_.clear();
        hasRoot_ = false;
    }

    static inline bool forkedChild_ = false;
    std::mutex mutex_;
    int notify_ = -2;  // the inotify instance; -2 before it is made, -1 when it cannot be
    bool hasRoot_ = false;
    std::string rootPath_;
    std::unordered_map<std::string, Listing> listings_;  // by the folder's disk path
    std::unordered_map<int, std::vector<std::string>> keysByWatch_;
};

ListingCache& listingCache() {
    static ListingCache* cache = new ListingCache;  // never destroyed: resolutions may run at exit
    return *cache;
}

// ---- data files ----

// The real path is the real folder or lies below it.
bool realPathIsBelow(const std::string& real, std::string_view folder) {
    return folder == "/" || (real.compare(0, folder.size(), folder) == 0 &&
                             (real.size() == folder.size() || real[folder.size()] == '/'));
}

// The real path lies in the current folder's real path or below it.
bool insideCurrentFolder(const std::string& real) {
    char* here = getcwd(nullptr, 0);
    if (!here) return false;
    const bool inside = realPathIsBelow(real, here);
    std::free(here);
    return inside;
}

// Opens the path with every step of its resolution kept inside the current folder: a link
// that leads out (or an absolute one) fails with EXDEV. ENOSYS where the kernel cannot.
int openBeneath(const std::string& path, int flags) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.mode = (flags & O_CREAT) ? 0666 : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how));
}

// Opens the path; `beneath` tells whether the kernel kept the resolution inside the
// current folder. Where it could not tell (a link that leads out, an absolute link, an old
// kernel), the file is opened as written and its place is for the caller to check.
int openDataPath(const std::string& path, int flags, bool& beneath) {
    const int fd = openBeneath(path, flags);
    beneath = fd >= 0;
    if (fd >= 0 || (errno != EXDEV && errno != ENOSYS && errno != EPERM)) return fd;
    // Nothing is created where the folder lies outside.
    if ((flags & O_CREAT) && !replacesInsideFolder(path)) {
        errno = ENOENT;
        return -1;
    }
    return open(path.c_str(), flags, 0666);
}

// The open file is a data file: regular, and where it was not opened beneath the current
// folder, inside it once the links on its way are followed. Its real path comes from the
// open descriptor itself, so a link changed since cannot lead elsewhere.
bool isDataFile(int fd, const std::string& diskPath, bool beneath) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (beneath) return true;
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string real(PATH_MAX, '\0');
    const ssize_t n = readlink(link, real.data(), real.size());
    if (n > 0 && static_cast<std::size_t>(n) < real.size()) {
        real.resize(static_cast<std::size_t>(n));
    } else if (!realPath(diskPath, real)) {
        return false;
    }
    return insideCurrentFolder(real);
}

std::string baseFolder(const std::string& base) {
    std::string result = base;
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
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
    const std::string root = baseFolder(base);

    // Fast path: the path exists as written, and an exact match is preferred at every step.
    std::string direct = root;
    for (std::string_view part : parts) direct = joined(direct, part);
    if (!parts.empty() && exists(direct)) {
        out = std::move(direct);
        return true;
    }

    bool allFound = false;
    bool viaLink = false;
    std::string result = listingCache().resolve(parts, root, allFound, viaLink);
    out = result.empty() ? std::string(".") : std::move(result);
    return true;
}

bool findFile(const char* path, std::string& out, FileStatus& status) {
    out.clear();
    std::vector<std::string_view> parts;
    if (!splitSafe(path, parts)) return false;
    if (parts.empty()) {
        out.assign(1, '.');
        return fileStatus(out, status);
    }
    // The kept listings answer without touching the disk when a component is missing.
    bool allFound = false;
    bool viaLink = false;
    out = listingCache().resolve(parts, std::string(), allFound, viaLink);
    if (!allFound || !fileStatus(out, status) || !(status.isFile || status.isFolder)) return false;
    std::string real;
    return !viaLink || (realPath(out, real) && insideCurrentFolder(real));
}

std::FILE* openDataFile(const std::string& diskPath, const char* mode) {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        errno = EINVAL;
        return nullptr;
    }
    const bool update = std::strchr(mode, '+') != nullptr;
    // Never blocking: a FIFO opens at once (or refuses a writer without a reader) and is
    // then refused with the rest.
    int flags = (update ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (mode[0] == 'a') flags |= O_APPEND;
    bool beneath = false;
    int fd = openDataPath(diskPath, flags, beneath);
    bool created = false;
    if (fd < 0 && errno == ENOENT && mode[0] != 'r') {
        fd = openDataPath(diskPath, flags | O_CREAT | O_EXCL, beneath);
        created = fd >= 0;
    }
    if (fd < 0) return nullptr;
    if (!isDataFile(fd, diskPath, beneath)) {
        close(fd);
        if (created) unlink(diskPath.c_str());
        errno = ENOENT;
        return nullptr;
    }
    // Cut only once it is known to be a data file. Its O_NONBLOCK may stay: a regular
    // file's reads and writes never wait on it.
    const bool cut = mode[0] == 'w' && !created && ftruncate(fd, 0) != 0;
    std::FILE* file = cut ? nullptr : fdopen(fd, mode);
    if (!file) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}

std::FILE* openResolved(const char* path, const char* mode) {
    std::string disk;
    if (!path || !resolvePath(path, disk)) return nullptr;
    return openDataFile(disk, mode);
}

bool replacesInsideFolder(const std::string& diskPath) {
    std::string real;
    if (realPath(diskPath, real)) return insideCurrentFolder(real);
    const std::size_t slash = diskPath.rfind('/');
    return realPath(slash == std::string::npos ? std::string(".") : diskPath.substr(0, slash), real) &&
           insideCurrentFolder(real);
}

bool liesInsideFolder(const std::string& diskPath, const std::string& folder) {
    std::string real;
    if (!realPath(diskPath, real)) return false;
    if (folder.empty()) return insideCurrentFolder(real);
    std::string base;
    return realPath(folder, base) && realPathIsBelow(real, base);
}

}  // namespace platform
