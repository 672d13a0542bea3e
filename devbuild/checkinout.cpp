// Checking files out of the share and in again.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "devbuild/devfilemanager.h"
#include "devbuild/devpaths.h"
#include "devbuild/versioncontrol.h"
#include "engine/draw2d.h"
#include "engine/filefuncs.h"
#include "platform/paths.h"
#include "shape/strlist.h"
#include "support/charstream.h"
#include "support/gtfo.h"
#include "wincore/winmain.h"

namespace devpaths {

// The disk path of a local name in the program folder; empty for a name that would leave it.
std::string localPath(const char* name) {
    std::string disk;
    // Null and empty names are turned away before resolvePath sees them, so a caller can test one
    // thing, an empty result, for every kind of unusable name.
    if (!name || !*name || !platform::resolvePath(name, disk)) return {};
    return disk;
}

// True means that the path exists and is a plain file. `out` is reset first, but after false it
// may still describe something else, such as a folder, so callers look at its fields only when the
// answer was true.
bool statusOf(const std::string& disk, platform::FileStatus& out) {
    out = {};
    return !disk.empty() && platform::fileStatus(disk, out) && out.isFile;
}

// Making a file writable gives back the owner's write bit alone, while making it read-only clears
// all three. Mode 0664 therefore becomes 0444, and 0644 when it is made writable again. The other
// mode bits are kept because the new mode is built from the current one.
bool setWritable(const std::string& disk, bool writable) {
    struct stat st;
    if (::stat(disk.c_str(), &st) != 0) return false;
    const mode_t mode = writable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return ::chmod(disk.c_str(), mode) == 0;
}

// The limit counts as equal, and both differences are tested so that the order of the two times
// does not matter.
bool sameTimes(std::int64_t a, std::int64_t b) { return a - b <= kSameTimeSeconds && b - a <= kSameTimeSeconds; }

}  // namespace devpaths

using namespace devpaths;

namespace {

constexpr const char* kCallHelp = "call the person who looks after version control.";
constexpr const char* kLeaveOnScreen =
    "Please leave this message on the screen and get the person who looks after version control.\n";
constexpr const char* kOutOfMemory = "Out of memory...Restart the application NOW.\nBetter yet, reboot the computer.";

// Takes patterns with at most two %s and no other conversions, since both arguments are strings. A
// pattern with one %s ignores `b`. The result is cut at 1199 characters, so longer messages are
// put together with + from several pieces.
std::string format(const char* pattern, const char* a, const char* b = "") {
    char text[1200];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

void error(const std::string& text) { fileManagerScreens().showError(text.c_str()); }
void status(const std::string& text) { fileManagerScreens().showStatus(text.c_str()); }

std::string checkOutListPath(const char* share) { return sharePath(share, "checkout.txt"); }

// Closes what a check-in opened and removes its temporary file unless it is to be kept.
struct SCheckInFiles {
    std::FILE* local = nullptr;
    std::FILE* list = nullptr;
    std::FILE* temporary = nullptr;
    std::string temporaryPath;
    // Set when the finished copy could not be moved into place, so that the user's data survives
    // the early return.
    bool keepTemporary = false;
    // Runs on every way out of checkInFile. Code that closes one of these files itself must set
    // its pointer to null afterwards, or the file would be closed twice here.
    ~SCheckInFiles() {
        for (std::FILE* f : {local, list, temporary})
            if (f) std::fclose(f);
        // An empty path means there is nothing to remove: either no temporary file was named yet,
        // or it has already become the network file.
        if (!keepTemporary && !temporaryPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove(temporaryPath, ignored);
        }
    }
};

// Puts the temporary file in the network file's place in one step, unless a reader holds the
// network file; the old network file stays whole until then.
bool replaceNetworkFile(const std::string& temporary, const std::string& network) {
    // Opened just to have a descriptor to lock. If the open fails, for instance because there is
    // no network file, the lock is skipped and the rename is tried all the same.
    const int fd = ::open(network.c_str(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes the call return at once when someone else holds a lock, which leaves the
    // waiting and the ESC key to the loop in checkInFile.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    setWritable(network, true);
    const bool moved = std::rename(temporary.c_str(), network.c_str()) == 0;
    // Closing gives up the lock. It comes after the rename so that the lock is held while the file
    // is swapped.
    if (fd >= 0) ::close(fd);
    return moved;
}

}  // namespace

bool CDevFileManager::logOnAsVersionControlUser() {
    // Without a configured account there is nothing to log on to: this succeeds and leaves
    // loggedOn_ alone, and revertLogOn may still be called afterwards.
    if (!versionControlAccount.userName[0]) return true;
    if (loggedOn_) {
        GTFO("fileManager::logOnAsVersionControlUser - already logged on!");
        return false;
    }
    error("Can't log on to server as version control user.");
    return false;
}

void CDevFileManager::revertLogOn() { loggedOn_ = false; }

// Asks whether a key is waiting before fetching it, so that polling does not block. A waiting key
// is used up even when it isn't ESC (27).
bool CDevFileManager::escapePressed() { return isKeyWaiting() && waitKey() == 27; }

void CDevFileManager::flushKeys() { flushKeyboard(); }

// Returns 1 when the list can be relied on, which includes a list file that does not exist yet,
// and 0 after a failure. An empty path skips the existence test and ends in the error message.
int CDevFileManager::readCheckOutList(const char* share, CCheckOutList& list) {
    const std::string path = checkOutListPath(share);
    platform::FileStatus st;
    if (!path.empty() && !platform::fileStatus(path, st)) return 1;  // no list yet: nobody holds anything
    std::FILE* file = path.empty() ? nullptr : openSharedFile(path.c_str(), "rt");
    if (!file) {
        error(format("Can't access %s.", path.c_str()));
        return 0;
    }
    const bool ok = list.read(file);
    std::fclose(file);
    return ok ? 1 : 0;
}

// True means the caller must stop, and the user has already been told why. A file held by the user
// counts as held too, with its own message. Names of users are compared without regard to case.
bool CDevFileManager::refuseHeld(const CCheckOutList& list, const char* name) {
    const int at = list.find(name);
    if (at < 0) return false;
    const char* holder = list.at(at).userName;
    if (strcasecmp(holder, fileManagerUserName) == 0)
        fileManagerScreens().showMessage(format("You already have %s checked out", name).c_str());
    else
        fileManagerScreens().showMessage(format("%s is currently checked out by %s", name, holder).c_str());
    return true;
}

// Brings the local copy in line with the network file and leaves it read-only. The data is copied
// only when the local file is missing or differs in size or time, so a second call right after a
// successful one just confirms the read-only state.
bool CDevFileManager::getFileFromServer(const char* networkPath, const char* localName) {
    platform::FileStatus net, local;
    std::FILE* source = statusOf(networkPath, net) ? openSharedFile(networkPath, "rb") : nullptr;
    if (!source) {
        error(format("Can't access %s.\nPerhaps someone else is checking it in, and it's taking a while?\nTry again "
                     "in a few minutes, and if that doesn't work, %s",
                     networkPath, kCallHelp));
        return false;
    }
    const std::string disk = localPath(localName);
    if (disk.empty()) {
        std::fclose(source);
        error(format("Can't create %s.", localName));
        return false;
    }
    const bool have = statusOf(disk, local);
    // `have` is tested first because `local` means nothing without it. Equal size and nearly equal
    // time stand for equal contents; the contents themselves are not compared.
    if (!have || local.size != net.size || !sameTimes(local.modificationTime, net.modificationTime)) {
        std::error_code ignored;
        // The old copy is normally read-only from the last fetch. It is removed rather than
        // overwritten, so the open below creates a new file.
        if (have) setWritable(disk, true);
        std::filesystem::remove(disk, ignored);
        closeCachedFileHandles();
        const std::filesystem::path target(disk);
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
        // a link on the way must not lead the copy out of the program folder
        std::FILE* out = platform::replacesInsideFolder(disk) ? std::fopen(disk.c_str(), "wb") : nullptr;
        if (!out) {
            std::fclose(source);
            error(format("Can't create %s.", localName));
            return false;
        }
        const std::string copyError = copyFileData(source, out, networkPath, localName, net.size);
        std::fclose(source);
        // Buffered data may reach the disk only now, so a failed close counts as a failed copy.
        const bool closed = std::fclose(out) == 0;
        if (!copyError.empty() || !closed) {
            error(copyError.empty() ? format("Error writing %s", localName) : copyError);
            return false;
        }
        // Must follow the close, because a late write would set the time to now. The time has to
        // match the network file's, or the comparison above would copy the file again on each
        // call.
        if (!platform::setModificationTime(disk, net.modificationTime)) {
            error(format("WARNING: Error setting date/time on %s.\n(Most likely reason: Tried to set the file time to "
                         "a time\nnewer than the current system time on your computer)",
                         localName));
            return false;
        }
    } else {
        std::fclose(source);
    }
    // The status is read again because the file may just have been created. A copy that is already
    // read-only needs no change.
    if (!statusOf(disk, local) || (!local.readOnly && !setWritable(disk, false))) {
        error(format("Error turning on read-only bit for %s.", localName));
        return false;
    }
    return true;
}

// Returns 1 when the file is checked out and writable, 0 when this file was refused or the list
// could not be used, and -1 when the user name, logon, list file or fetch failed. The name goes
// into the list before the file is fetched, so others see it as taken during the copy.
int CDevFileManager::checkOutFile(const char* share, const char* name) {
    if (!ensureUserName()) return -1;
    CCheckOutList list;
    if (share && *share) {
        if (!readCheckOutList(share, list)) return 0;
        if (refuseHeld(list, name)) return 0;
    }
    // Both answers start afresh on each call, so the question below does not begin with an answer
    // left from an earlier file.
    heldAnswer = writableAnswer = answerYes;
    platform::FileStatus local;
    const std::string disk = localPath(name);
    // A writable local file may hold changes made without a checkout, and the fetch further down
    // could replace it. The user is asked before anything is marked in the list.
    if (statusOf(disk, local) && !local.readOnly) {
        const int answer = askYesAllNoNoAll(format("A writable copy of %s exists.  Replace it?", name).c_str(),
                                            writableAnswer);
        // Zero and negative answers are handed on unchanged as this method's own result.
        if (answer <= 0) return answer;
    }
    if (versionControlAccount.userName[0]) status("Logging on as version control user...");
    if (!logOnAsVersionControlUser()) return -1;
    if (!share || !*share) {
        GTFO("versionControlDirectory not set!");
        return -1;
    }
    status(format("Marking %s as checked out...", name));
    const std::string listPath = checkOutListPath(share);
    std::FILE* file = listPath.empty() ? nullptr : openSharedFile(listPath.c_str(), "r+t");
    if (!file) {
        error(format("Can't access %s.", listPath.c_str()));
        revertLogOn();
        return -1;
    }
    // Someone else may have taken it since the first look.
    int result = 1;
    // The order matters: read the current list, test it again, then add and write through the same
    // open file. The earlier look at the list may be out of date by now, because the user could
    // have taken a while to answer the question.
    if (!list.read(file) || refuseHeld(list, name))
        result = 0;
    else if (!list.add(name, fileManagerUserName)) {
        error(kOutOfMemory);
        result = -1;
    } else if (!list.write(file))
        result = 0;
    std::fclose(file);
    revertLogOn();
    if (result != 1) return result;

    status(format("Getting %s...", name));
    // If the file can't be fetched, the mark just written is taken out again, so that the file
    // isn't left blocked for others.
    if (!getFileFromServer(sharePath(share, name).c_str(), name)) {
        removeCheckOutBookkeeping(share, name);
        return -1;
    }
    // getFileFromServer leaves its copy read-only, so write access is given as the last step of a
    // checkout.
    status(format("Clearing read-only bit for %s...", name));
    if (!setWritable(localPath(name), true)) {
        error(format("Error turning off read-only bit for %s", name));
        return -1;
    }
    return 1;
}

// Looks the entry up by file name and does not compare its holder, so callers must first make sure
// it is the user's own. checkInFile does so through chooseCheckedOutFile, and checkOutFile has
// just added the entry itself.
bool CDevFileManager::removeCheckOutBookkeeping(const char* share, const char* name) {
    if (!fileManagerUserName[0]) {
        GTFO("removeCheckOutBookkeeping - don't know user name!");
        return false;
    }
    if (!logOnAsVersionControlUser()) return false;
    status(format("Marking %s as no longer checked out", name));
    if (!share || !*share) {
        GTFO("versionControlDirectory not set!");
        return false;
    }
    const std::string listPath = checkOutListPath(share);
    std::FILE* file = listPath.empty() ? nullptr : openSharedFile(listPath.c_str(), "r+t");
    if (!file) {
        error(format("Can't access %s.", listPath.c_str()));
        revertLogOn();
        return false;
    }
    CCheckOutList list;
    // A list that cannot be read is left as it is.
    bool done = list.read(file);
    if (done) {
        const int at = list.find(name);
        // A missing entry leads to a warning, but `done` stays true: the file is not marked as
        // checked out, which is the state that was asked for.
        if (at >= 0) {
            list.remove(at);
            done = list.write(file);
        } else {
            fileManagerScreens().showWarning(
                (format("Tried to undo checkout on %s, but you didn't have the file checked out!\nThis should never "
                        "happen.\n",
                        name) +
                 kLeaveOnScreen)
                    .c_str());
        }
    }
    std::fclose(file);
    revertLogOn();
    return done;
}

// With a name, this confirms that the user holds that file and copies the name to `result`;
// `title` and `pattern` are then unused. With a null or empty name, the user picks from their own
// files that match `pattern`. On false, `result` is left untouched.
bool CDevFileManager::chooseCheckedOutFile(const char* share, const char* name, char* result, std::size_t size,
                                           const char* title, const char* pattern) {
    if (!ensureUserName()) return false;
    CCheckOutList list;
    if (!readCheckOutList(share, list)) return false;
    if (name && *name) {
        const int at = list.find(name);
        if (at >= 0 && strcasecmp(list.at(at).userName, fileManagerUserName) == 0) {
            std::snprintf(result, size, "%s", name);
            return true;
        }
        fileManagerScreens().showMessage(format("You do not currently have %s checked out", name).c_str());
        return false;
    }
    CPickList mine;
    for (int i = 0; i < list.count(); ++i)
        if (strcasecmp(list.at(i).userName, fileManagerUserName) == 0 && wildcardMatch(pattern, list.at(i).fileName))
            mine.add(list.at(i).fileName);
    if (mine.count() == 0) {
        fileManagerScreens().showMessage("You currently don't have any files checked out.");
        return false;
    }
    const int row = fileManagerScreens().pick(mine, title, 0, 0);
    // A negative row or one past the end means no choice was made, and must not be used as an
    // index.
    if (row < 0 || row >= mine.count()) return false;
    std::snprintf(result, size, "%s", mine.get(row));
    return true;
}

// Offers the files of the share that match `pattern`, with the holder beside each one that is
// taken. This only chooses a name; checkOutFile reads the list again before it marks anything.
bool CDevFileManager::chooseFileToCheckOut(const char* share, const char* pattern, char* result, std::size_t size) {
    if (!ensureUserName()) return false;
    CCheckOutList list;
    if (!readCheckOutList(share, list)) return false;
    std::vector<platform::FolderEntry> entries;
    CStrList names;
    if (share && *share && platform::listFolder(share, entries))
        for (const platform::FolderEntry& e : entries)
            if (e.status.isFile && wildcardMatch(pattern, e.name.c_str())) names.add(e.name.c_str());
    // Sorted before the rows are built, since row i must stand for names.get(i) when the choice
    // comes back.
    names.sortAll();
    for (;;) {
        CPickList rows;
        rows.setColumns(1);
        for (int i = 0; i < names.count(); ++i) {
            const int at = list.find(names.get(i));
            // The tab separates the file name from the holder. The name is later taken from
            // `names` and not from the row, so this text never has to be taken apart.
            rows.add(at < 0 ? names.get(i) : format("%s\tChecked out by %s", names.get(i), list.at(at).userName).c_str());
        }
        const int row = fileManagerScreens().pick(rows, "Select file to check out", chooseRow_, 0);
        if (row < 0 || row >= names.count()) return false;
        // Remembered before the held test, so that after a refusal the list opens again at the
        // same row. As a member it also carries over to the next call.
        chooseRow_ = row;
        if (refuseHeld(list, names.get(row))) continue;
        std::snprintf(result, size, "%s", names.get(row));
        return true;
    }
}

// Returns 0 when nothing was completed, 1 when the file was checked in or its checkout undone, and
// 2 when it was checked in but stays checked out. The new contents go to a temporary file first,
// then replace the network file, and the history and the checkout list follow. The list comes
// last, so a failure before it leaves the checkout in place.
int CDevFileManager::checkInFile(const char* share, const char* nameGiven) {
    CFileManagerScreens& screens = fileManagerScreens();
    char name[260] = {};
    if (!chooseCheckedOutFile(share, nameGiven, name, sizeof name, "Select file to check in", "*")) return 0;
    const std::string local = localPath(name), network = sharePath(share, name);
    platform::FileStatus localStatus, networkStatus;
    if (!statusOf(local, localStatus)) {
        error(format("Error accessing %s.  File not checked in.", name));
        return 0;
    }
    if (!statusOf(network, networkStatus)) {
        error(format("Error accessing %s.  File not checked in.", network.c_str()));
        return 0;
    }
    // The same test that getFileFromServer uses to decide that a copy is current. A match suggests
    // an unchanged file, so the user is asked before a new revision is made.
    if (localStatus.size == networkStatus.size &&
        sameTimes(localStatus.modificationTime, networkStatus.modificationTime)) {
        CPickList choices;
        choices.add("Undo the checkout.");
        choices.add("Yes, I did change the file.  Check it in, like I said to do in the first place.");
        choices.add("Oops.  Keep the file checked out.");
        const int choice = screens.pick(choices, "Checking in file that didn't change.", 0, 0);
        if (choice == 0) {
            char confirmed[260];
            // Confirms the holder again, because the list may have changed while the question was
            // on the screen.
            if (!chooseCheckedOutFile(share, name, confirmed, sizeof confirmed, "Select file to undo check out", "*"))
                return 0;
            if (!removeCheckOutBookkeeping(share, confirmed)) return 0;
            // Fetching after the undo also makes the local file read-only again, even when size
            // and time match and no data is copied.
            return getFileFromServer(network.c_str(), confirmed) ? 1 : 0;
        }
        // Only the second row goes on with the check-in. Keeping the file checked out (2) and
        // leaving the list without a choice (negative) both end here.
        if (choice != 1) return 0;
    }
    const bool keep = screens.askYesNo(format("Keep %s checked out after updating to network?", name).c_str());
    if (!share || !*share) {
        GTFO("versionControlDirectory not set!");
        return 0;
    }
    const std::string historyPath = sharePath(share, (std::string("history\\") + name + ".history").c_str());
    status(format("Reading %s", historyPath.c_str()));
    // A file without a history starts at 0, so its first record gets number 1; with a current
    // revision of 7 the new record is 8. The history is read before anything on the share changes,
    // so an unreadable one stops the check-in early.
    int revision = 0;
    if (platform::FileStatus hs; platform::fileStatus(historyPath, hs)) {
        std::FILE* history = openSharedFile(historyPath.c_str(), "rt");
        std::string text;
        for (int c; history && (c = std::fgetc(history)) != EOF;) text.push_back(static_cast<char>(c));
        // fgetc returns EOF both at the end and on an error, and ferror tells them apart. Without
        // this, a history cut short by an error could give a wrong revision number.
        const bool readOk = history && !std::ferror(history);
        if (history) std::fclose(history);
        if (!readOk) {
            error(format("Error reading %s", historyPath.c_str()));
            return 0;
        }
        int bad = 0;
        revision = currentRevision(text, bad);
        if (revision < 0) {
            char text2[600];
            std::snprintf(text2, sizeof text2, "Error parsing %s, record %d", historyPath.c_str(), bad);
            error(text2);
            return 0;
        }
    }
    SCheckInFiles files;
    status(format("Opening local file %s", name));
    files.local = std::fopen(local.c_str(), "rb");
    if (!files.local) {
        error(format("Can't open %s", name));
        return 0;
    }
    if (versionControlAccount.userName[0]) status("Logging on as version control user...");
    if (!logOnAsVersionControlUser()) return 0;
    // Reverts the logon on every return from here on, which spares each error branch its own call.
    struct SRevert {
        CDevFileManager* self;
        ~SRevert() { self->revertLogOn(); }
    } revert{this};

    // Kept in the same folder as the network file, because a rename can't move a file to another
    // file system.
    files.temporaryPath = network + ".$tmp$";
    status(format("Creating temporary network file %s...", files.temporaryPath.c_str()));
    {
        std::error_code ignored;
        // A copy kept by an earlier check-in that could not finish may still be here, so it is
        // cleared away first.
        setWritable(files.temporaryPath, true);
        std::filesystem::remove(files.temporaryPath, ignored);
    }
    closeCachedFileHandles();
    files.temporary = openSharedFile(files.temporaryPath.c_str(), "wb");
    if (!files.temporary) {
        error(format("Can't create %s.\n", files.temporaryPath.c_str()) + "Please " + kCallHelp);
        return 0;
    }
    status("Copying file to temporary network file");
    const std::string copyError = copyFileData(files.local, files.temporary, name, "network", localStatus.size);
    const bool closed = std::fclose(files.temporary) == 0;
    // Already closed above, whether or not that succeeded, so the destructor must not close it
    // again.
    files.temporary = nullptr;
    if (!copyError.empty() || !closed) {
        error((copyError.empty() ? format("Error writing %s", "network") : copyError) + "\nPlease " + kCallHelp);
        return 0;
    }
    CCheckOutList list;
    const std::string listPath = checkOutListPath(share);
    // The list is opened and checked before the network file is replaced, so that a list that
    // can't be used stops the check-in while the share still has its old file. When the checkout
    // is kept, the list is not needed and files.list stays null.
    if (!keep) {
        status(format("Grabbing %s...", listPath.c_str()));
        files.list = openSharedFile(listPath.c_str(), "r+t");
        if (!files.list) {
            error(format("Can't access %s.\n", listPath.c_str()) + "Please " + kCallHelp);
            return 0;
        }
        if (!list.read(files.list)) return 0;
        if (list.find(name) < 0) {
            error("Hell froze - we no longer have the file checked out!!!!");
            return 0;
        }
    }
    status(format("Finalizing %s to network...", network.c_str()));
    // Drops keys typed earlier, so that an old ESC does not cancel the wait.
    flushKeys();
    bool progress = false, replaced = replaceNetworkFile(files.temporaryPath, network);
    // After the first try there are up to 40 more, each preceded by a pause of
    // shareRetryMilliseconds. The window opens only if the first try failed, so the usual check-in
    // shows none.
    for (int attempt = 1; !replaced && attempt <= 40; ++attempt) {
        if (!progress) {
            screens.openPercentageWindow(
                format("Waiting for %s to become available.\nPress ESC to cancel check in.", network.c_str()).c_str());
            progress = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(shareRetryMilliseconds));
        screens.updatePercentageWindow(attempt, 40);
        // ESC is noted before the next try and acted on after it, so cancelling still allows one
        // last attempt. If that one succeeds, the check-in goes on.
        const bool last = escapePressed();
        replaced = replaceNetworkFile(files.temporaryPath, network);
        if (last) break;
    }
    if (progress) screens.closeWindow();
    if (!replaced) {
        // The finished copy stays beside the network file, which is still the old one.
        files.keepTemporary = true;
        error(format("Error renaming %s -> %s.\nThe file was not checked in.\nThe most likely cause is that somebody "
                     "is currently trying to get\nthe file you are checking in.  No file files have been modified,\nand "
                     "you still have the file checked out.  Wait a little bit and\ntry again.",
                     files.temporaryPath.c_str(), network.c_str()));
        return 0;
    }
    // The temporary file has become the network file, so there is no longer anything under this
    // name for the destructor to remove.
    files.temporaryPath.clear();
    const std::string explanation =
        "This is probably harmless, and can happen in rare\nsituations when somebody else is trying to get the pod\n"
        "while you are checking it in.\n";
    const std::string endings = std::string(kLeaveOnScreen) +
                                "If that isn't an option, simply check the file in again,\nand then make sure the "
                                "network file is the same as your file.\n";
    // The copy carries the time at which it was written, so it is given the local file's time.
    // Otherwise the two would look different to sameTimes although their contents agree.
    if (!platform::setModificationTime(network, localStatus.modificationTime)) {
        error(format("Error setting file date/time for %s.\nYour version of the file has been updated to the "
                     "network,\nbut the date on the network file is incorrect.\nYou still have the file checked "
                     "out.\n",
                     network.c_str()) +
              explanation +
              "Another possibility is that the time of the file is newer than\nthe current system time on your "
              "computer.\n" +
              endings);
        return 0;
    }
    if (!setWritable(network, false)) {
        error(format("Error setting file date/time for %s.\nYour version of the file has been updated to the "
                     "network.\nYou still have the file checked out.\n",
                     network.c_str()) +
              explanation + endings);
        return 0;
    }
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    std::FILE* history = openSharedFile(historyPath.c_str(), "at");
    const std::string line = historyLine(revision + 1, when, fileManagerUserName);
    // The close is checked too, since the line may be written out only then. A failed close sets
    // `history` to null, which the test below treats like a failed open.
    const bool written = history && std::fputs(line.c_str(), history) >= 0;
    if (history && std::fclose(history) != 0) history = nullptr;
    if (!written || !history) {
        error(format("Error creating history record in %s.\nYour version of the file has been updated to the "
                     "network.\nYou still have the file checked out.\n",
                     historyPath.c_str()) +
              explanation + endings);
        return 0;
    }
    // The checkout list needs no change in this case, as the user's entry is to stay.
    if (keep) return 2;
    // The entry is sure to be found: `list` was read and checked for this name before the file was
    // replaced, and has not changed since.
    list.remove(list.find(name));
    if (!list.write(files.list)) return 0;
    std::fclose(files.list);
    files.list = nullptr;
    // The check-in is complete by now, so a failure here gives a warning and the result is still
    // 1.
    if (!setWritable(local, false))
        fileManagerScreens().showWarning(
            format("Error marking local file %s as read only.\n(But your check-in did complete to the network "
                   "successfully.)",
                   name)
                .c_str());
    return 1;
}
