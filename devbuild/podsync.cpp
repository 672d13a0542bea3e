// The synchronisation screen: every pod of a folder (normally the share) against the local pod
// of the same name and the files extracted from it, an action for each, then one pass.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <vector>

#include "core/base/podset.h"
#include "devbuild/devfilemanager.h"
#include "devbuild/devpaths.h"
#include "devbuild/versioncontrol.h"
#include "engine/filefuncs.h"
#include "engine/podfile.h"
#include "platform/paths.h"
#include "shape/strlist.h"
#include "support/charstream.h"
#include "support/gtfo.h"

using namespace devpaths;

// Compares the pods of a chosen folder with the local ones, suggests an action for each and
// carries the chosen actions out in one pass. synchronizePods() builds a record per pod, to which
// stateOf(), computeLooseFileStatus() and recommend() add their findings; chooseSyncAction() then
// changes the record's action and runSyncPass() acts on it. Mounted pods that the folder lacks get
// records too, but can only be skipped or dismounted. The mount list is changed in memory during
// the pass and written once after it. These names are indexed by the record's action code, so
// their order must follow the codes.
const char* const kPodSyncActionNames[6] = {"Skip",     "Copy",     "Copy & Mount", "Copy & Extract",
                                            "Dismount", "Dismount & Delete"};

namespace {

using Rec = SPodSyncRecord;

// Cuts the text at 1199 characters. The arguments go straight to snprintf, so a std::string must
// be handed over as c_str().
template <typename... Args>
std::string printed(const char* pattern, Args... args) {
    char text[1200];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

bool isIgnored(const char* name) {
    for (int i = 0; i < ignoreCount; ++i)
        if (wildcardMatch(ignoreTable[i].pattern, name)) return true;
    return false;
}

// The empty holder is tested first: it means nobody has the pod, and would otherwise equal an
// empty user name.
bool heldByMe(const Rec& r) { return r.holder[0] && strcasecmp(r.holder, fileManagerUserName) == 0; }

// Needs localName, networkTime and networkSize filled in beforehand. Times no more than
// kSameTimeSeconds apart, in either direction, count as equal, and only then does the size decide
// between same and differentSize; a newer or older pod is reported as such whatever its size.
int stateOf(const Rec& r, platform::FileStatus& local) {
    if (!statusOf(localPath(r.localName), local)) return Rec::noLocal;
    if (local.modificationTime > r.networkTime + kSameTimeSeconds) return Rec::localNewer;
    if (local.modificationTime < r.networkTime - kSameTimeSeconds) return Rec::localOlder;
    return local.size == r.networkSize ? Rec::same : Rec::differentSize;
}

}  // namespace

// Compares each entry of the network pod with the loose file of that name on the local disk. An
// entry lands in exactly one of the five counters, so together they add up to total.
void CDevFileManager::computeLooseFileStatus(SPodSyncRecord& r) {
    // Both recommend() and chooseSyncAction() ask for the counts, but the pod is opened and its
    // files are looked up only once per record.
    if (r.looseComputed) return;
    CPodFile pod;
    if (!openPodAtDisk(r.networkPath, pod)) {
        GTFO("Can't mount %s", r.networkPath);
        return;
    }
    r.newer = r.older = r.missing = r.different = r.inSync = 0;
    for (const SPodEntry& e : pod.entries) {
        platform::FileStatus st;
        if (!looseFile(e.name, st))
            ++r.missing;
        else if (st.modificationTime > e.time + kSameTimeSeconds)
            ++r.newer;
        else if (st.modificationTime < e.time - kSameTimeSeconds)
            ++r.older;
        else if (st.size == e.size)
            ++r.inSync;
        else
            ++r.different;
    }
    r.total = static_cast<int>(pod.entries.size());
    r.looseComputed = true;
}

// The first rule that matches wins, so the order matters. Where none does, for instance with a pod
// of equal time but different size, the record keeps the text and action it started with.
void CDevFileManager::recommend(SPodSyncRecord& r) {
    const auto set = [&r](const char* text, int action) {
        r.recommendation = text;
        r.action = action;
    };
    // Comes before every rule that copies, so that a pod the user has checked out is never
    // suggested for replacement. This rule and the next also return before the pod is opened,
    // which leaves its counts to chooseSyncAction().
    if (heldByMe(r)) return set("You have this pod checked out", Rec::skip);
    if (r.ignored) return set("Ignoring this pod", Rec::skip);
    computeLooseFileStatus(r);
    const bool noneNewer = r.newer == 0;
    // Files that are missing don't count. With 3 older files, 40 missing and the pod not mounted,
    // the user evidently works from extracted files, so an older pod is suggested for copy and
    // extract; with all 43 missing the mount rules below decide.
    const bool somePresent = r.older + r.different + r.inSync > 0;
    if (r.state == Rec::noLocal && noneNewer && !r.mounted) return set("You don't have this pod", Rec::copyAndMount);
    if (r.state == Rec::localOlder && noneNewer) {
        if (somePresent && !r.mounted) return set("Extracted, your files are older", Rec::copyAndExtract);
        if (!manageMounts) return set("Your pod is older", Rec::copy);
        if (!r.mounted) return set("Your pod is older and not mounted", Rec::copyAndMount);
        return set("Your pod is older and mounted", Rec::copy);
    }
    if (r.state == Rec::localNewer) return set("Your pod is newer", Rec::skip);
    if (r.state == Rec::same && noneNewer) {
        if (!manageMounts) return set("Your pod is in sync", Rec::skip);
        if (r.mounted) return set("Your pod is in sync and mounted", Rec::skip);
        // No file is newer at this point, so these three at zero mean that every file of the pod
        // lies extracted and in sync.
        if (r.older + r.missing + r.different == 0) return set("Extracted and in sync", Rec::skip);
        return set("Your pod is in sync but not mounted", Rec::skip);
    }
}

// Returns true once an action is chosen and stored in the record; leaving the list returns false
// and keeps the action as it was.
bool CDevFileManager::chooseSyncAction(SPodSyncRecord& r) {
    std::string title = printed("Select action for %s\n", r.networkPath);
    // Indexed by the state, so the order here must be that of the state codes up to same; the two
    // states beyond it have their own wording below.
    static const char* const kStateLines[] = {"Your pod %s is newer than %s\n", "Your pod %s is older than %s\n",
                                              "Your pod %s is different than %s\n", "Your pod %s is the same as %s\n"};
    if (r.state <= Rec::same)
        title += printed(kStateLines[r.state], r.localName, r.networkPath);
    else if (r.state == Rec::noLocal)
        title += printed("You don't have the pod %s\n", r.localName);
    else
        title += printed("%s is mounted, but %s does not exist\n", r.localName, r.networkPath);
    if (r.state != Rec::notInFolder) {
        computeLooseFileStatus(r);
        title += "---------------------\n" + printed("Of the %d files in %s:\n", r.total, r.networkPath);
        const std::pair<int, const char*> counts[] = {{r.missing, "%d files don't exist locally\n"},
                                                      {r.newer, "%d local files are newer\n"},
                                                      {r.older, "%d local files are older\n"},
                                                      {r.different, "%d local files are different\n"},
                                                      {r.inSync, "%d local files are in sync\n"}};
        for (const auto& [n, line] : counts)
            if (n > 0) title += printed(line, n);
        title += "---------------------\n";
    }
    if (r.holder[0])
        title += heldByMe(r) ? std::string("You currently have this pod checked out\n")
                             : printed("%s currently has this pod checked out\n", r.holder);
    if (manageMounts)
        title += r.mounted ? "Your currently have this pod mounted.\n" : "Your currently do not have this pod mounted.\n";
    if (r.ignored) title += "Your are ignoring this file in system\\fileman.txt.\n";

    // Rows of the pick list and elements of this vector match one to one, so the row picked is the
    // index of the action. Copying needs a source in the folder, which is why a pod found only in
    // the mount list is offered dismounting instead.
    std::vector<int> actions = {Rec::skip};
    const bool inFolder = r.state != Rec::notInFolder;
    if (inFolder) actions.push_back(Rec::copy);
    if (inFolder && !r.mounted && manageMounts) actions.push_back(Rec::copyAndMount);
    if (inFolder) actions.push_back(Rec::copyAndExtract);
    if (!inFolder && manageMounts) actions.insert(actions.end(), {Rec::dismount, Rec::dismountAndDelete});
    // Not an action code: it has no entry in kPodSyncActionNames and must be tested for before
    // that table is indexed, and it is never stored in a record.
    constexpr int kShowDifferences = -1;
    if (inFolder) actions.push_back(kShowDifferences);
    // Only the differences row comes round again, so the user can look at the files and then still
    // choose.
    for (;;) {
        CPickList list;
        int start = 0;
        for (std::size_t i = 0; i < actions.size(); ++i) {
            list.add(actions[i] == kShowDifferences ? "Show local file differences" : kPodSyncActionNames[actions[i]]);
            // If the record's action isn't among those offered, start stays 0 and the list opens
            // on Skip.
            if (actions[i] == r.action) start = static_cast<int>(i);
        }
        const int row = fileManagerScreens().pick(list, title.c_str(), start, 0);
        if (row < 0 || row >= static_cast<int>(actions.size())) return false;
        if (actions[static_cast<std::size_t>(row)] != kShowDifferences) {
            r.action = actions[static_cast<std::size_t>(row)];
            return true;
        }
        compareWithLocalFiles(r.networkPath);
    }
}

void CDevFileManager::synchronizePods(const char* folderGiven) {
    CFileManagerScreens& screens = fileManagerScreens();
    char folder[260] = {};
    std::snprintf(folder, sizeof folder, "%s", folderGiven ? folderGiven : "");
    if (!screens.inputString("Enter path to update PODs from", folder, 259)) return;
    screens.showStatus("Scanning pods...");
    // heldByMe() compares holders with the user name, so under version control the name must be
    // known before the records are made.
    if (versionControlDirectory[0] && !ensureUserName()) return;
    std::vector<platform::FolderEntry> entries;
    CStrList pods;
    // An empty folder name skips the listing and so ends at the message below; the code after it
    // may rely on folder having a last character.
    if (folder[0] && platform::listFolder(folder, entries))
        for (const platform::FolderEntry& e : entries)
            if (e.status.isFile && wildcardMatch("*.pod", e.name.c_str())) pods.add(e.name.c_str());
    pods.sortAll();
    if (pods.count() == 0) {
        screens.showMessage(printed("No POD files found in %s", folder).c_str());
        return;
    }
    CStrList mounts;
    // With mount handling off the list stays empty: no pod counts as mounted and no records are
    // added for pods missing from the folder.
    if (manageMounts) readPodIni(mounts);
    CCheckOutList held;
    if (versionControlDirectory[0]) {
        const std::string listPath = sharePath(versionControlDirectory, "checkout.txt");
        platform::FileStatus st;
        // No checkout list means that nobody holds a pod. A list that can't be opened is reported
        // and the scan goes on the same way, and one that fails halfway is dropped whole.
        if (platform::fileStatus(listPath, st)) {
            std::FILE* file = openSharedFile(listPath.c_str(), "rt");
            if (!file)
                screens.showError(printed("Can't access %s.", listPath.c_str()).c_str());
            else if (!held.read(file))
                held = CCheckOutList();
            if (file) std::fclose(file);
        }
    }
    std::vector<Rec> records;
    screens.openPercentageWindow("Scanning pods");
    for (int i = 0; i < pods.count(); ++i) {
        screens.updatePercentageWindow(i, pods.count());
        Rec r;
        std::snprintf(r.localName, sizeof r.localName, "%s", pods.get(i));
        // A slash is added only where the folder lacks one: "share" and "share/" both give
        // "share/a.pod".
        const std::string network = std::string(folder) + (folder[std::strlen(folder) - 1] == '/' ? "" : "/") + pods.get(i);
        std::snprintf(r.networkPath, sizeof r.networkPath, "%s", network.c_str());
        platform::FileStatus net, local;
        if (!statusOf(network, net)) {
            screens.closeWindow();
            GTFO("Can't query for pod file info: %s", r.networkPath);
            return;
        }
        // Time and size have to be in the record before stateOf() is called on the next lines, and
        // state, mount, ignore flag and holder before recommend().
        r.networkTime = net.modificationTime;
        r.networkSize = net.size;
        r.state = stateOf(r, local);
        r.mounted = mountIndex(mounts, r.localName) >= 0;
        r.ignored = isIgnored(r.localName);
        if (const int at = held.find(r.localName); at >= 0)
            std::snprintf(r.holder, sizeof r.holder, "%s", held.at(at).userName);
        recommend(r);
        records.push_back(r);
    }
    screens.closeWindow();
    // Mounted pods that the folder doesn't have follow the others, so that the user can dismount
    // them here.
    for (int i = 0; i < mounts.count(); ++i) {
        if (pods.find(mounts.get(i)) >= 0) continue;
        Rec r;
        std::snprintf(r.localName, sizeof r.localName, "%s", mounts.get(i));
        std::snprintf(r.networkPath, sizeof r.networkPath, "%s/%s", folder, mounts.get(i));
        r.state = Rec::notInFolder;
        r.mounted = true;
        // There is no network pod to count files in; marking the counts as done keeps
        // computeLooseFileStatus() from trying to open one.
        r.looseComputed = true;
        r.recommendation = "POD not under version control";
        records.push_back(r);
    }
    // The last row is "Go!", so its index equals the number of records: with 12 pods, rows 0 to 11
    // open the action list and row 12 starts the pass. Leaving the screen returns without running
    // it.
    for (;;) {
        CPickList list;
        list.setColumns(1);
        for (const Rec& r : records) {
            std::string row = printed("%s\t%s\t%s", r.localName, r.recommendation, kPodSyncActionNames[r.action]);
            if (r.holder[0]) row += printed("\tChecked out by %s", r.holder);
            list.add(row.c_str());
        }
        list.add("Go!");
        const int row = screens.pick(list, "Select action for each pod, select \"Go!\" when you are done", syncRow_, 0);
        if (row < 0 || row > static_cast<int>(records.size())) return;
        // Kept in the object, so the list comes back on the pod just handled.
        syncRow_ = row;
        if (row == static_cast<int>(records.size())) break;
        chooseSyncAction(records[static_cast<std::size_t>(row)]);
    }
    // The mount list the pass changes is the one on disk, even where the screen did not show it.
    if (!manageMounts) {
        mounts.clear();
        readPodIni(mounts);
    }
    runSyncPass(records, mounts);
}

// Carries out the actions in record order. A pod that can't be opened, created or deleted is
// reported and the pass goes on with the next; an error while the data is being copied is raised
// through GTFO and ends it.
void CDevFileManager::runSyncPass(std::vector<SPodSyncRecord>& records, CStrList& mounts) {
    CFileManagerScreens& screens = fileManagerScreens();
    const bool versioned = versionControlDirectory[0] != 0;
    int copied = 0, extracted = 0, mountedCount = 0, dismounted = 0, deleted = 0;
    unattended = 1;
    // Pods checked out by the user and pods that are merely writable have separate answers, both
    // starting at yes for each pass, so a reply to one question isn't taken for the other.
    heldAnswer = writableAnswer = answerYes;
    for (Rec& r : records) {
        const std::string local = localPath(r.localName);
        platform::FileStatus st;
        const bool haveLocal = statusOf(local, st);
        // Skipping can still touch the file: under version control, a mounted pod that is the same
        // as the network's is made read-only again if it was writable.
        if (r.action == Rec::skip) {
            if (r.state == Rec::same && r.newer == 0 && r.mounted && versioned && haveLocal && !st.readOnly)
                setWritable(local, false);
            continue;
        }
        if (r.action == Rec::dismount || r.action == Rec::dismountAndDelete) {
            if (r.action == Rec::dismountAndDelete) {
                std::error_code ignored;
                // Write permission comes first because some platforms refuse to delete a read-only
                // file. The error code form of remove() reports failure by its result instead of
                // throwing.
                if (haveLocal) setWritable(local, true);
                if (haveLocal && std::filesystem::remove(local, ignored))
                    ++deleted;
                else
                    screens.showError(printed("Can't delete %s", r.localName).c_str());
            }
            // Looked up now and not taken from the record, since removing earlier pods has moved
            // the entries. The pod is dismounted even when deleting its file failed.
            const int at = mountIndex(mounts, r.localName);
            if (at >= 0) {
                mounts.removeAt(at);
                ++dismounted;
            } else {
                screens.showError(printed("Can't dismount %s because it isn't mounted??\nPlease call the person who "
                                          "looks after version control.",
                                          r.localName)
                                      .c_str());
            }
            continue;
        }
        if (versioned && haveLocal) {
            // Stays 1 for a read-only copy that the user doesn't hold, which is replaced without a
            // question. Without version control nothing is asked either, but a read-only copy is
            // then left alone.
            int answer = 1;
            if (heldByMe(r))
                answer = askYesAllNoNoAll(
                    printed("You currently have %s checked out.  Replace local copy with network copy?", r.localName)
                        .c_str(),
                    heldAnswer);
            else if (!st.readOnly)
                answer = askYesAllNoNoAll(printed("A writable copy of %s exists.  Replace it?", r.localName).c_str(),
                                          writableAnswer);
            // A negative answer stops the whole pass, yet the mount list and the summary below
            // still cover the pods already done; zero passes over this pod only.
            if (answer < 0) break;
            if (answer == 0) continue;
            setWritable(local, true);
        } else if (haveLocal && st.readOnly) {
            screens.showMessage(printed("%s exists and is read only.  Cannot copy POD.", r.localName).c_str());
            continue;
        }
        // Opened before the local file is touched, so a network pod that can't be read leaves the
        // local copy as it was.
        std::FILE* source = openSharedFile(r.networkPath, "rb");
        if (!source) {
            screens.showError(printed("Can't open %s", r.networkPath).c_str());
            continue;
        }
        closeCachedFileHandles();
        std::error_code ignored;
        const std::filesystem::path target(local);
        if (!local.empty() && target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
        // "wb" empties an existing pod at once, so the path is checked first. An empty or refused
        // path leaves out null and is reported like a failed open.
        std::FILE* out = !local.empty() && platform::replacesInsideFolder(local) ? std::fopen(local.c_str(), "wb")
                                                                                   : nullptr;
        if (!out) {
            std::fclose(source);
            screens.showError(printed("Can't create local %s", r.localName).c_str());
            continue;
        }
        const std::string copyError = copyFileData(source, out, r.networkPath, r.localName, r.networkSize);
        std::fclose(source);
        // Closing writes out what is still buffered, so a full disk may show only here. An error
        // from the copy itself takes precedence and is reported below.
        if (std::fclose(out) != 0 && copyError.empty()) {
            GTFO("Error writing %s", r.localName);
            return;
        }
        if (!copyError.empty()) {
            GTFO("%s", copyError.c_str());
            return;
        }
        ++copied;
        // Without the network's time the fresh copy would carry the current one, and the next scan
        // would class it as localNewer and suggest skipping it. This must follow fclose(), as a
        // late write would change the time again.
        if (!platform::setModificationTime(local, r.networkTime))
            screens.showWarning(printed("WARNING: Error setting date/time on %s.\n(Most likely reason: Tried to set "
                                        "the file time to a time\nnewer than the current system time on your computer)",
                                        r.localName)
                                    .c_str());
        // Done last, after writing and dating the file; a pod the user has checked out stays
        // writable.
        if (versioned && !heldByMe(r) && !setWritable(local, false))
            screens.showWarning(printed("Warning: couldn't mark %s as read-only.", r.localName).c_str());
        // Reads the local copy back to check it. A failure only warns: the pod still counts as
        // copied and is mounted if that was asked for.
        if (r.action != Rec::copyAndExtract) {
            CPodFile pod;
            if (!pod.openPodFile(r.localName) || !pod.verifyCRC())
                screens.showWarning(printed("Warning: %s failed CRC check", r.localName).c_str());
        }
        if (r.action == Rec::copyAndMount) {
            // A pod already in the list isn't added twice, but it is still counted, and the count
            // alone is enough to have the list rewritten.
            if (mountIndex(mounts, r.localName) < 0) mounts.add(r.localName);
            ++mountedCount;
        }
        if (r.action == Rec::copyAndExtract) {
            fileManager::extractPod(r.localName, manageMounts);
            ++extracted;
        }
    }
    unattended = 0;
    // A pass that only copied or extracted pods doesn't write the mount list here.
    const bool rewritten = mountedCount > 0 || dismounted > 0;
    if (rewritten) writePodIni(mounts);
    std::string summary;
    const std::pair<int, const char*> lines[] = {{copied, "%d pods copied\n"},
                                                 {extracted, "%d pods extracted\n"},
                                                 {mountedCount, "%d pods mounted\n"},
                                                 {dismounted, "%d pods dismounted\n"},
                                                 {deleted, "%d local pods deleted\n"}};
    for (const auto& [n, line] : lines)
        if (n > 0) summary += printed(line, n);
    if (rewritten) summary += "POD.INI re-written\n";
    if (summary.empty())
        screens.showMessage("PODs not changed.");
    else
        screens.showMessage((summary + "To apply these changes, you should restart the application.").c_str());
    // Copying alone is reason enough to remount, since the file under a mounted pod may have been
    // replaced. Without a pod set there is nothing to remount.
    if ((copied || mountedCount || dismounted) && podSet) remountAllPods();
}
