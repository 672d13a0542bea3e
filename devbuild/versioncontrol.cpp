/*
 * Keeps the check-out list in memory and on disk, opens shared files under a lock, copies file
 * data, reads and formats history lines, and asks the replace question. The list reads and writes
 * a stream that its caller opened, so a lock taken by openSharedFile covers reading, changing and
 * rewriting until that stream is closed. The list shows its own error messages, while opening,
 * copying and history parsing hand back a result and leave the telling to the caller. Waiting for
 * a busy file happens only in openSharedFile, paced by the global shareRetryMilliseconds.
 */
#include "devbuild/versioncontrol.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "platform/paths.h"
#include "shape/filemanager.h"
#include "shape/strlist.h"
#include "support/gtfo.h"

SVersionControlAccount versionControlAccount;
int shareRetryMilliseconds = 500;

namespace {

constexpr const char* kSerious =
    "\nThis is serious: get the person who looks after version control to look at it now.";

void trimInPlace(std::string& s) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // base() of the reverse search points just behind the last character kept. An all-blank string
    // is already empty here, and erasing its empty range does nothing.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
}

void showSerious(const char* text) {
    fileManagerScreens().showError((std::string(text) + kSerious).c_str());
}

}  // namespace

bool CCheckOutList::read(std::FILE* file) {
    // Emptied before anything can fail, so an early return leaves no records of a former read.
    records_.clear();
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        fileManagerScreens().showError("File I/O error accessing checkout file.");
        return false;
    }
    std::string line;
    bool corrupt = false;
    for (int c = 0; !corrupt;) {
        line.clear();
        while ((c = std::fgetc(file)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
        // Only an empty line that ends at EOF stops the loop. A last line without a newline is
        // still parsed, and the next round then ends here.
        if (line.empty() && c == EOF) break;
        // The first '=' separates, so "a = b = c" gives the name "a" and the user "b = c".
        const std::size_t equals = line.find('=');
        std::string name = line.substr(0, equals), user = equals == std::string::npos ? "" : line.substr(equals + 1);
        trimInPlace(name);
        trimInPlace(user);
        // A line of blanks or a lone CR trims to nothing and is skipped. A lone "=" has its
        // separator and goes on to count as corrupt.
        if (name.empty() && user.empty() && equals == std::string::npos) continue;  // a blank line
        // add comes last, so only a line that passed the other tests is stored. A zero byte is
        // refused because the fields are C strings and would end there.
        if (equals == std::string::npos || line.find('\0') != std::string::npos || name.empty() || user.empty() ||
            !add(name.c_str(), user.c_str())) {
            corrupt = true;
            break;
        }
        // The new record is the last one, so the first match has index count() - 1 unless an
        // earlier record has the name. With a.pod at 0 and A.POD at 1, find gives 0 and the list
        // is refused.
        const int first = find(name.c_str());
        if (first != count() - 1) {
            char text[700];
            std::snprintf(text, sizeof text,
                          "Multiple checkout detected for %s (users %s and %s).\nCheckout file probably corrupt.",
                          name.c_str(), at(first).userName, user.c_str());
            showSerious(text);
            records_.clear();
            return false;
        }
    }
    if (corrupt || std::ferror(file)) {
        showSerious("Checkout file is corrupt, or file I/O error.");
        records_.clear();
        return false;
    }
    return true;
}

bool CCheckOutList::write(std::FILE* file) const {
    bool ok = std::fseek(file, 0, SEEK_SET) == 0;
    for (const SCheckOutRecord& r : records_)
        if (ok) ok = std::fprintf(file, "%s = %s\n", r.fileName, r.userName) > 0;
    if (ok) ok = std::fflush(file) == 0;
    // The position after the flush is the new length, and the cut there drops what remains of a
    // longer old list. Going from three 6-byte records to one cuts 18 bytes to 6; an empty list
    // cuts the file to 0.
    const long end = ok ? std::ftell(file) : -1;
    if (!ok || end < 0 || ftruncate(fileno(file), end) != 0) {
        showSerious("File I/O error accessing checkout file.");
        return false;
    }
    return true;
}

void CCheckOutList::remove(int index) {
    if (index < 0 || index >= count()) {
        GTFO("CCheckOutList::remove - invalid index!");
        return;
    }
    records_.erase(records_.begin() + index);
    // erase keeps the memory it had; swapping with an empty vector gives it back once the last
    // record is gone.
    if (records_.empty()) std::vector<SCheckOutRecord>().swap(records_);
}

bool CCheckOutList::add(const char* fileName, const char* userName) {
    SCheckOutRecord r;
    // The terminating zero needs room too, so 259 characters fit for a file and 99 for a user. A
    // longer name is refused rather than shortened, since a shortened one would stand for another
    // file or user.
    if (std::strlen(fileName) >= sizeof r.fileName || std::strlen(userName) >= sizeof r.userName) return false;
    std::snprintf(r.fileName, sizeof r.fileName, "%s", fileName);
    std::snprintf(r.userName, sizeof r.userName, "%s", userName);
    records_.push_back(r);
    return true;
}

// Gives the lowest matching index, which read relies on to notice a name recorded twice.
int CCheckOutList::find(const char* fileName) const {
    for (int i = 0; i < count(); ++i)
        if (strcasecmp(records_[static_cast<std::size_t>(i)].fileName, fileName) == 0) return i;
    return -1;
}

std::FILE* openSharedFile(const char* diskPath, const char* mode) {
    if (!diskPath || !*diskPath || !mode) return nullptr;
    std::error_code ignored;
    const std::filesystem::path path(diskPath);
    // A failure here is not reported by itself: the open below then fails and decides the result.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = O_RDONLY;
    const char* streamMode = "rb";
    // Only the first letter and '+' matter; 't' and 'b' change nothing, and the streams are opened
    // as binary.
    if (mode[0] == 'r' && update) flags = O_RDWR | O_CREAT, streamMode = "r+b";
    if (mode[0] == 'a') flags = O_WRONLY | O_APPEND | O_CREAT, streamMode = "ab";
    if (mode[0] == 'w') flags = O_WRONLY | O_CREAT | O_TRUNC, streamMode = "wb";
    const int lock = (flags & (O_WRONLY | O_RDWR)) ? LOCK_EX : LOCK_SH;
    for (int attempt = 0; attempt < 10; ++attempt) {
        // No wait before the first try, so ten tries have nine waits: 4.5 seconds at 500 ms.
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(shareRetryMilliseconds));
        // The truncation waits for the lock: a file someone else holds is never cut.
        const int fd = ::open(diskPath, (flags & ~O_TRUNC) | O_CLOEXEC, 0644);
        if (fd < 0) {
            // These refusals may pass when another user lets go, so they are tried again. Anything
            // else, such as a missing file opened for reading, fails at once.
            if (errno == EACCES || errno == EBUSY || errno == ETXTBSY) continue;
            return nullptr;
        }
        // LOCK_NB makes a held lock fail at once, which leaves the waiting to this loop. The
        // descriptor is closed and the path opened anew on the next try.
        if (::flock(fd, lock | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return nullptr;
        }
        // From here the stream owns the descriptor, and the caller's fclose also releases the
        // lock.
        std::FILE* file = ::fdopen(fd, streamMode);
        if (!file) {
            ::close(fd);
            return nullptr;
        }
        std::setvbuf(file, nullptr, _IONBF, 0);
        return file;
    }
    return nullptr;
}

std::string copyFileData(std::FILE* source, std::FILE* target, const char* sourceName, const char* targetName,
                         std::int64_t length) {
    CFileManagerScreens& screens = fileManagerScreens();
    const bool progress = length > 51200;
    if (progress) {
        char title[600];
        std::snprintf(title, sizeof title, "Copying %s -> %s", sourceName, targetName);
        screens.openPercentageWindow(title);
    }
    std::vector<char> block(32768);
    std::string error;
    for (std::int64_t done = 0; done < length && error.empty();) {
        // The last block takes the rest: 70000 bytes go as 32768, 32768 and 4464.
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(length - done, 32768));
        // A read that merely meets the end of the file sets no errno. Clearing it keeps an older
        // error out of the message, and EIO's text stands in.
        errno = 0;
        if (std::fread(block.data(), 1, want, source) != want)
            error = std::string("Error reading ") + sourceName + "\n" + std::strerror(errno ? errno : EIO);
        else if (std::fwrite(block.data(), 1, want, target) != want)
            error = std::string("Error writing ") + targetName + "\n" + std::strerror(errno ? errno : EIO);
        done += static_cast<std::int64_t>(want);
        if (progress) screens.updatePercentageWindow(done, length);
    }
    // Bytes still buffered in the target may fail only now, so a copy counts as done after the
    // flush and not before.
    if (error.empty() && std::fflush(target) != 0)
        error = std::string("Error writing ") + targetName + "\n" + std::strerror(errno ? errno : EIO);
    if (progress) screens.closeWindow();
    return error;
}

std::string historyLine(int revision, const std::tm& when, const char* user) {
    char line[300];
    // tm counts years from 1900 and months from 0, so 126 and 0 print as 2026/01.
    std::snprintf(line, sizeof line, "%4d: %04d/%02d/%02d %02d:%02d:%02d \"%s\"\n", revision, when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec, user);
    return line;
}

int currentRevision(const std::string& text, int& badRecord) {
    int highest = 0, record = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // Blank lines are skipped before the count, so badRecord numbers records, not lines of the
        // file.
        if (std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); })) continue;
        ++record;
        int revision = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
        char user[100] = {};
        // The eight fields match even without the closing quote; only %n, reached after that
        // quote, tells the difference by leaving `used` at 0. Blanks in the format accept any run
        // of space or none. The user needs 1 to 99 characters.
        if (std::sscanf(line.c_str(), "%d: %d / %d / %d %d : %d : %d \"%99[^\"]\"%n", &revision, &y, &mo, &d, &h, &mi,
                        &s, user, &used) != 8 ||
            used == 0) {
            badRecord = record;
            return -1;
        }
        // The highest number counts, not the last: revisions 1, 12, 3 give 12.
        highest = std::max(highest, revision);
    }
    return highest;
}

std::string sharePath(const char* share, const char* name) {
    if (!share || !*share || !name || !platform::isSafeRelativePath(name) || !*name) return {};
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string out = share;
    if (out.back() != '/') out += '/';
    return out + relative;
}

int askYesAllNoNoAll(const char* question, int& state) {
    // Cancel sticks like the "to all" answers: later questions of the same run give -1 without a
    // screen.
    if (state == answerYesToAll) return 1;
    if (state == answerNoToAll) return 0;
    if (state == answerCancel) return -1;
    CPickList list;
    static const char* const kChoices[] = {"[Y]es", "Yes to [A]ll", "[N]o", "N[o] to all", "Cancel"};
    // Cancel, the fifth row, gets no hot key.
    static const int kKeys[] = {'Y', 'A', 'N', 'O'};
    for (int i = 0; i < 5; ++i) {
        list.add(kChoices[i]);
        if (i < 4) list.setItemHotKey(i, kKeys[i]);
    }
    // The enum values are also the row numbers, so the previous answer serves as the preselected
    // row.
    const int chosen = fileManagerScreens().pick(list, question, state, 0);
    // Esc gives a negative row and Cancel gives 4; both end up as answerCancel.
    state = chosen >= 0 && chosen < 4 ? chosen : answerCancel;
    // Depends on the order of the enum: 0 and 1 give 1, 2 and 3 give 0, 4 gives -1.
    return state <= answerYesToAll ? 1 : state <= answerNoToAll ? 0 : -1;
}
