// The file manager's views of pods and the copies of members back to the disk.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "core/base/podset.h"
#include "engine/filefuncs.h"
#include "engine/podfile.h"
#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "shape/filemanager.h"
#include "shape/strlist.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

// Turns a pod's 32-bit seconds since 1970 into text in the computer's local time zone. The buffer
// starts zeroed, so a time localtime_r can't convert gives an empty string instead of stray bytes.
std::string formatPodTime(std::int32_t seconds, const char* format) {
    const std::time_t t = seconds;
    std::tm parts{};
    char text[128] = {};
    if (localtime_r(&t, &parts)) std::strftime(text, sizeof text, format, &parts);
    return text;
}

// Takes its values in a fixed order: path, then size and date of the file on disk, then size and
// date of the pod's member. replaceQuestion must pass them in this order and with these types,
// since snprintf reads them blindly.
constexpr const char* kReplaceQuestion =
    "%s already exists on disk.\n\nWould you like to replace the existing file\n\n%d bytes\nmodified on "
    "%s\n\nwith this one?\n\n%d bytes\nmodified on %s\n";
constexpr const char* kLongDate = "%A, %B, %d, %Y, %I:%M:%S %p";
constexpr const char* kShortDate = "%m/%d/%y %I:%M:%S %p";

// The format must hold exactly one %s and no other conversion, because text is the sole argument.
// Messages over 1023 characters are cut.
void showError1(const char* format, const char* text) {
    char message[1024];
    std::snprintf(message, sizeof message, format, text);
    fileManagerScreens().showError(message);
}

// The local file of a member's path on the disk; false when there is none.
bool localFile(const char* name, platform::FileStatus& status) {
    // A folder bearing the member's name counts as no file. Callers read status only after a true
    // result.
    std::string disk;
    return platform::findFile(name, disk, status) && status.isFile;
}

std::string replaceQuestion(const SPodEntry& e, const platform::FileStatus& local) {
    char full[kMaxPath];
    fullPathOrCopy(full, e.name);
    char text[2048];
    // The strings from formatPodTime are temporaries that live until the end of this statement, so
    // their c_str() pointers stay valid for the whole snprintf call.
    std::snprintf(text, sizeof text, kReplaceQuestion, full, static_cast<int>(local.size),
                  formatPodTime(static_cast<std::int32_t>(local.modificationTime), kLongDate).c_str(), e.size,
                  formatPodTime(e.time, kLongDate).c_str());
    return text;
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a char above 127 can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A pod opened for its members' bytes; closed with the object.
struct SPodStream {
    std::FILE* file = nullptr;
    ~SPodStream() {
        if (file) std::fclose(file);
    }
};

}  // namespace

// Shared start of the commands that need an open pod. On success path holds the chosen file and
// pod is open on it. A false result means the caller just returns: either no path was chosen, or
// the open failed and mountError, which needs one %s for the path, has already been shown.
bool fileManager::openChosenPod(const char* given, const char* title, const char* mountError, char (&path)[260],
                                CPodFile& pod) {
    if (!podPathOrBrowse(given, title, path)) return false;
    if (pod.openPodFile(path)) return true;
    showError1(mountError, path);
    return false;
}

// Copies size bytes from offset in the open pod to the member's path under the current folder,
// then stamps the file with the member's time. It reports failure by its result, and both
// extraction commands turn that into an error message.
bool fileManager::extractFile(std::FILE* pod, const char* name, std::int32_t size, std::int32_t offset,
                              std::int32_t time) {
    // a member named outside the current folder is never written
    if (!pod || !name || !platform::isSafeRelativePath(name) || !*name || size < 0) return false;
    if (std::fseek(pod, offset, SEEK_SET) != 0) return false;
    closeCachedFileHandles();
    char folder[kMaxPath];
    // The folders must exist before the replacement file can be created in them. They stay behind
    // if a later step fails.
    folderOfPath(name, folder);
    if (folder[0]) createFolders(folder);
    std::string disk;
    if (!platform::resolvePath(name, disk) || !platform::replacesInsideFolder(disk)) return false;
    // Replaced whole: an extraction stopped by a kill or a full disk leaves the file that was
    // there, never a cut one.
    platform::AtomicFile replacement(disk);
    std::FILE* out = replacement.file();
    if (!out) return false;
    bool error = false;
    char block[8192];
    // Copies in blocks of at most 8192 bytes: a member of 20000 bytes takes 8192, 8192 and 3616. A
    // size of 0 skips the loop and still commits an empty file. A short read sets error, which
    // also ends the loop when fread returns nothing and left no longer shrinks.
    for (std::int32_t left = size; left > 0 && !error;) {
        const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(left), sizeof block);
        const std::size_t got = std::fread(block, 1, want, pod);
        if (got != want) error = true;
        if (got && std::fwrite(block, 1, got, out) != got) error = true;
        left -= static_cast<std::int32_t>(got);
    }
    if (std::ferror(pod) || std::ferror(out)) error = true;
    // The order matters: after an error commit is not called, so the partial copy does not take
    // the place of the old file.
    if (error || !replacement.commit()) return false;
    // The time is set after the commit, when name refers to the new file. If this fails the result
    // is false although the member's bytes are already on disk, so the caller reports the member
    // as well.
    if (!setFileModTime(name, time)) {
        showError1("WARNING: Error setting date/time on %s.\n(Most likely reason: Tried to set the file time to a "
                   "time\nnewer than the current system time on your computer)",
                   name);
        return false;
    }
    return true;
}

// Writes the members of a pod into the current folder, asking about existing files as the settings
// demand. With offerDismount nonzero it then offers to take the pod off the mounted list.
void fileManager::extractPod(const char* podPathArg, int offerDismount) {
    CFileManagerScreens& screens = fileManagerScreens();
    char podPath[260];
    CPodFile pod;
    if (!openChosenPod(podPathArg, "Select POD file to extract",
                       "Can't mount %s to extract files!", podPath, pod))
        return;
    // A bad checksum is a warning that the user may override. Answering no returns before a member
    // has been written.
    if (!pod.verifyCRC()) {
        char question[1024];
        std::snprintf(question, sizeof question,
                      "Warning!  This .POD file has an invalid CRC.  If it's date is earlier\nthan 07/28/1998, it has "
                      "no CRC, and you should ignore this message.\n\n%s %s\n\nDo you wish to continue?",
                      podPath, formatPodTime(pod.fileTime, "%m/%d/%Y").c_str());
        if (!screens.askYesNo(question)) return;
    }
    // The members' bytes are read through this separate handle, positioned by each entry's offset,
    // while pod supplies the directory.
    SPodStream stream;
    stream.file = platform::openResolved(podPath, "rb");
    if (!stream.file) {
        showError1("Can't open %s", podPath);
        return;
    }
    // The mode doubles as the last answer: 2 replaces without further questions, 1 replaces this
    // file, 0 skips it and a negative value cancels. Unattended runs start at 2. With
    // askBeforeOverwrite off it stays at its starting value, so existing files are replaced
    // unasked.
    int mode = unattended ? 2 : 1;
    char title[512];
    std::snprintf(title, sizeof title, "Extracting files from\n%s", podPath);
    // Summed in 64 bits because many 32-bit sizes together can exceed the 32-bit range.
    std::int64_t total = 0;
    for (const SPodEntry& e : pod.entries) total += e.size;
    screens.openPercentageWindow(title);
    std::int64_t done = 0;
    for (const SPodEntry& e : pod.entries) {
        screens.updatePercentageWindow(done, total);
        // Counted before the decision below, so skipped members move the progress on too.
        done += e.size;
        platform::FileStatus local;
        const bool exists = localFile(e.name, local);
        // Answers 0 and 1 hold for one member, since the next existing file passes mode <= 1 and
        // asks again. After 2 the question is not reached any more.
        if (askBeforeOverwrite && mode <= 1 && exists) {
            mode = screens.askYesAllCancel(replaceQuestion(e, local).c_str());
            // Cancel leaves the loop but not the method: members already extracted stay, and the
            // dismount offer below still follows.
            if (mode < 0) break;
        }
        // The test on exists lets a new member through after a No: with mode 0 left from the
        // member before, a file that is not on disk is still written.
        if (mode >= 1 || !exists) {
            if (!extractFile(stream.file, e.name, e.size, e.offset, e.time))
                showError1("Unable to extract file:\n%s", e.name);
        }
    }
    screens.closeWindow();
    // The pod is closed before the mounted list is handled. Clearing the pointer keeps the
    // destructor of SPodStream from closing the same handle again.
    std::fclose(stream.file);
    stream.file = nullptr;

    if (!offerDismount) return;
    CStrList mounted;
    readPodIni(mounted);
    char podFull[kMaxPath];
    // Both sides are expanded to full paths and compared without case, so an entry P.POD matches
    // an extracted p.pod in the same folder.
    fullPathOrCopy(podFull, podPath);
    for (int i = 0; i < mounted.count(); ++i) {
        char entryFull[kMaxPath];
        fullPathOrCopy(entryFull, mounted.get(i));
        if (strcasecmp(entryFull, podFull) != 0) continue;
        char question[1024];
        std::snprintf(question, sizeof question, "%s is currently mounted.\nDo you want to dismount it now?", podPath);
        if (screens.askYesNo(question)) {
            // The list is rebuilt without entry i and written first, then the pods are mounted
            // again.
            CStrList rest;
            for (int j = 0; j < mounted.count(); ++j)
                if (j != i) rest.add(mounted.get(j));
            writePodIni(rest);
            remountAllPods();
        }
        // Stops at the first match, whatever the answer, so the question comes at most once.
        break;
    }
}

// Shows the members as a list and extracts one per pick until the list is empty or the user leaves
// it. Unlike extractPod it does not check the pod's CRC.
void fileManager::extractInteractively(const char* podPathArg) {
    CFileManagerScreens& screens = fileManagerScreens();
    char podPath[260];
    if (!podPathOrBrowse(podPathArg, "Extract files interactively", podPath)) return;
    CPodFile pod;
    SPodStream stream;
    if (!pod.openPodFile(podPath) || !(stream.file = platform::openResolved(podPath, "rb"))) {
        showError1("Can't mount %s", podPath);
        return;
    }
    std::vector<std::string> rows;
    // The row text doubles as the key: the name before the tab is cut out again after a pick.
    for (const SPodEntry& e : pod.entries) rows.push_back(std::string(e.name) + "\t" + std::to_string(e.size));
    int last = 0;
    while (!rows.empty()) {
        CPickList list;
        for (const std::string& r : rows) list.add(r.c_str());
        // Keeps the starting row inside the shortened list. After extracting row 1 of two rows,
        // last is 1 and one row remains, so it becomes 0.
        last = std::min(last, static_cast<int>(rows.size()) - 1);
        const int row = screens.pick(list, "Select file to extract", last, 0);
        if (row < 0 || row >= static_cast<int>(rows.size())) break;
        last = row;
        const std::string name = rows[static_cast<std::size_t>(row)].substr(0, rows[static_cast<std::size_t>(row)].find('\t'));
        // The rows were built from this pod's own entries, so a name that is not found means a
        // broken program state rather than a user error.
        const int at = pod.findEntry(name.c_str());
        if (at < 0) {
            GTFO("Hell froze finding file in pod!");
            return;
        }
        const SPodEntry& e = pod.entries[static_cast<std::size_t>(at)];
        platform::FileStatus local;
        // Answering no returns to the list with the row still in it.
        if (askBeforeOverwrite && localFile(e.name, local) && !screens.askYesNo(replaceQuestion(e, local).c_str()))
            continue;
        // A row goes away only after full success. A member whose bytes were written but whose
        // time could not be set stays listed.
        if (extractFile(stream.file, e.name, e.size, e.offset, e.time))
            rows.erase(rows.begin() + row);
        else
            showError1("Unable to extract file:\n%s", e.name);
    }
}

// Shows the pod's members with folder, name, extension, size and date in separate columns. The
// pick's result is ignored, as the list is just for reading.
void fileManager::catalogPod(const char* podPathArg) {
    char podPath[260];
    CPodFile pod;
    if (!openChosenPod(podPathArg, "Select POD file to catalog",
                       "Can't mount %s to catalog files!", podPath, pod))
        return;
    CPickList list;
    for (const SPodEntry& e : pod.entries) {
        char folder[kMaxDir], base[kMaxFileName], extension[kMaxExtension];
        splitPath(e.name, nullptr, folder, base, extension);
        const std::string when = formatPodTime(e.time, kShortDate).substr(0, 29);
        char row[1024];
        // The extension is shown without its dot: .TXT becomes TXT, and an empty extension stays
        // empty.
        std::snprintf(row, sizeof row, "%s\t%s\t%s\t%d\t%s", folder, base, extension[0] == '.' ? extension + 1 : extension,
                      e.size, when.c_str());
        list.add(upper(row).c_str());
    }
    char title[512];
    std::snprintf(title, sizeof title, "Contents of pod file:\n%s", podPath);
    list.setColumns(1);
    fileManagerScreens().pick(list, title, 0, 0);
}

// Writes the member names to a text file, one per line. A given recordedPodName adds two tag lines
// in front, and that name is written as passed, whatever pod was read.
void fileManager::catalogPodToResponseFile(const char* podPathArg, const char* outputPathArg,
                                           const char* recordedPodName) {
    char outputPath[260] = {};
    // The output name is settled before the pod is opened. A refused prompt or an empty name ends
    // the command without a message.
    if (outputPathArg && *outputPathArg)
        std::snprintf(outputPath, sizeof outputPath, "%s", outputPathArg);
    else if (!fileManagerScreens().askFileName("Enter output .TXT filename", nullptr, outputPath, sizeof outputPath, "txt") ||
             !outputPath[0])
        return;
    char podPath[260];
    CPodFile pod;
    if (!openChosenPod(podPathArg, "Select POD file to catalog",
                       "Can't mount %s to catalog files!", podPath, pod))
        return;
    closeCachedFileHandles();
    std::FILE* out = openFileInFolder(nullptr, outputPath, "w");
    if (!out) return;
    if (recordedPodName) {
        std::fprintf(out, "podFilename:%s\n", recordedPodName);
        std::fprintf(out, "volumeName:%s\n", pod.volumeName);
    }
    for (const SPodEntry& e : pod.entries) std::fprintf(out, "%s\n", e.name);
    std::fclose(out);
}

// Lists the pod's audit records in stored order, with a heading row wherever the user or time
// differs from the record before.
void fileManager::viewAuditTrail(const char* podPathArg) {
    char podPath[260];
    CPodFile pod;
    if (!openChosenPod(podPathArg, "Select POD file to view audit trail",
                       "Can't mount %s to view audit!", podPath, pod))
        return;
    if (pod.auditCount <= 0) {
        showError1("%s doesn't contain any audit information", podPath);
        return;
    }
    char status[512];
    std::snprintf(status, sizeof status, "Reading %d audit records from %s", pod.auditCount, podPath);
    fileManagerScreens().showStatus(status);
    static const char* const kActions[] = {"Add", "Remove", "Change", "Comment"};
    CPickList list;
    std::string previousUser;
    std::int32_t previousTime = 0;
    for (int i = 0; i < pod.auditCount; ++i) {
        SPodAuditRecord r;
        pod.getAuditRecord(r, i);
        // Records sharing a time and a user, compared without case, fall under one heading. Only
        // neighbours are compared, so a user who returns later gets a new heading.
        if (r.time != previousTime || strcasecmp(r.userName, previousUser.c_str()) != 0) {
            list.add(("--\t" + std::string(r.userName) + "\t" + formatPodTime(r.time, kShortDate)).c_str());
            previousUser = r.userName;
            previousTime = r.time;
        }
        const char* action = r.action >= 0 && r.action <= 3 ? kActions[r.action] : "???";
        char text[257];
        // The precision stops the read after 256 characters even if the record's text has no
        // terminator, and the buffer has one more byte for its own.
        std::snprintf(text, sizeof text, "%.256s", r.text);
        list.add(("\t" + std::string(action) + "\t" + text).c_str());
    }
    char title[512];
    std::snprintf(title, sizeof title, "Viewing audit history for:\n%s", podPath);
    fileManagerScreens().pick(list, title, 0, 0);
}

void fileManager::verifyPodCRC(const char* podPathArg) {
    char podPath[260];
    if (!podPathOrBrowse(podPathArg, "Select POD file to check", podPath)) return;
    fileManagerScreens().showMessage(verifyPod(podPath) ? "CRC check is valid"
                                                        : "WARNING!  CRC is invalid.  This may be an old .POD");
}

// Gives each member one verdict by comparing its time, and then its size, with the file on disk.
// The contents are not read, so "same" means matching size and nearly matching time.
void fileManager::compareWithLocalFiles(const char* podPathArg) {
    char podPath[260];
    CPodFile pod;
    if (!openChosenPod(podPathArg, "Select POD file to compare with local files",
                       "Can't mount %s to compare!", podPath, pod))
        return;
    int missing = 0, newer = 0, older = 0, same = 0, mismatch = 0;
    CPickList list;
    for (const SPodEntry& e : pod.entries) {
        platform::FileStatus local;
        const char* verdict;
        if (!localFile(e.name, local)) {
            verdict = "No local file";
            // Times up to two seconds apart count as equal: a difference of 2 passes on to the
            // size test, 3 is newer. Widening to 64 bits keeps the sum from overflowing for times
            // near the 32-bit limit. As time is tested before size, a newer file of another size
            // counts as newer, not as a mismatch.
            ++missing;
        } else if (local.modificationTime > std::int64_t{e.time} + 2) {
            verdict = "Local file is newer";
            ++newer;
        } else if (local.modificationTime < std::int64_t{e.time} - 2) {
            verdict = "Local file is older";
            ++older;
        } else if (local.size == e.size) {
            verdict = "same";
            ++same;
        } else {
            verdict = "Local file has different size";
            ++mismatch;
        }
        list.add((std::string(e.name) + "\t" + verdict).c_str());
    }
    std::string title = "Comparing files in:\n" + std::string(podPath) + "\n-----------------------\n";
    char line[128];
    // Adds a summary line for counts above zero. The format must hold exactly one %d.
    const auto addCount = [&](int count, const char* format) {
        if (count <= 0) return;
        std::snprintf(line, sizeof line, format, count);
        title += line;
    };
    addCount(same, "%d files in sync with local files\n");
    addCount(missing, "%d files in pod don't exist locally\n");
    addCount(newer, "%d files with local file newer than file in pod\n");
    addCount(older, "%d files with local file older than file in pod\n");
    addCount(mismatch, "%d sizeMismatch\n");
    std::snprintf(line, sizeof line, "-----------------------\n%d total files in pod", pod.entryCount);
    title += line;
    list.setColumns(1);
    fileManagerScreens().pick(list, title.c_str(), 0, 0);
}

// Lists the files in the mounted pods that match a wildcard, each with its path, after letting the
// user edit the pattern.
void fileManager::searchMountedPods(const char* patternArg) {
    char pattern[256];
    std::snprintf(pattern, sizeof pattern, "%s", patternArg && *patternArg ? patternArg : "*");
    if (!fileManagerScreens().inputString("Enter filename wildcard", pattern, 255)) return;
    std::vector<std::string> rows;
    SPodFindRecord record;
    // Without a pod set the rows stay empty, and the user gets the same message as for a pattern
    // without matches.
    if (podSet)
        for (bool found = podSet->findFirst(pattern, record); found; found = podSet->findNext(record))
            rows.push_back(std::string(record.info.name) + "\t" + record.info.path);
    if (rows.empty()) {
        showError1("No files found matching %s", pattern);
        return;
    }
    // Rows begin with the name, so sorting brings files of the same name from different pods
    // together.
    std::sort(rows.begin(), rows.end());
    CPickList list;
    for (const std::string& r : rows) list.add(r.c_str());
    fileManagerScreens().pick(list, pattern, 0, 0);
}

// Finds member names held by more than one pod of a folder and lists each with the pods and
// checksums, so equal and differing copies can be told apart.
void fileManager::crossReferencePods(const char* folderArg) {
    CFileManagerScreens& screens = fileManagerScreens();
    char folder[260];
    std::snprintf(folder, sizeof folder, "%s", folderArg && *folderArg ? folderArg : ".");
    if (!screens.inputString("Enter directory containing PODS to cross reference for duplicates", folder, 259)) return;
    screens.showStatus("Scanning pods...");
    std::vector<std::string> paths;
    std::string disk;
    std::vector<platform::FolderEntry> entries;
    // A folder that can't be resolved or listed leaves paths empty and ends in the same message as
    // one without pods.
    if (platform::resolvePath(folder, disk) && platform::listFolder(disk, entries))
        for (const platform::FolderEntry& e : entries)
            if (e.status.isFile && wildcardMatch("*.pod", e.name.c_str()))
                paths.push_back(std::strcmp(folder, ".") == 0 || !folder[0] ? e.name
                                                                            : std::string(folder) + "\\" + e.name);
    if (paths.empty()) {
        showError1("No POD files found in %s", folder);
        return;
    }
    std::vector<std::unique_ptr<CPodFile>> pods;
    screens.openPercentageWindow("Scanning pods...");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        screens.updatePercentageWindow(static_cast<std::int64_t>(i), static_cast<std::int64_t>(paths.size()));
        auto pod = std::make_unique<CPodFile>();
        // One pod that can't be opened ends the whole search. The progress window has to be closed
        // on this way out too.
        if (!pod->openPodFile(paths[i].c_str())) {
            screens.closeWindow();
            showError1("Can't mount %s", paths[i].c_str());
            return;
        }
        pods.push_back(std::move(pod));
    }
    screens.closeWindow();
    screens.showStatus("Finding duplicates...");
    CPickList list;
    char row[1024];
    for (std::size_t p = 0; p < pods.size(); ++p) {
        for (const SPodEntry& m : pods[p]->entries) {
            bool headed = false;
            // Looks for the member in every other pod, starting from the first. With a name in
            // pods 0, 1 and 2, the pass for pod 0 lists 1 and 2. The passes for 1 and 2 meet pod 0
            // first and stop, so the name gives one block.
            for (std::size_t q = 0; q < pods.size(); ++q) {
                if (q == p) continue;
                const int at = pods[q]->findEntry(m.name);
                if (at < 0) continue;
                if (q < p) break;  // reported with the earlier pod
                // The blank row and the heading wait for the first match, so a member found in one
                // pod adds nothing to the list.
                if (!headed) {
                    list.add("");
                    std::snprintf(row, sizeof row, "%s\t%s\t%08X", m.name, paths[p].c_str(), m.crc);
                    list.add(row);
                    headed = true;
                }
                std::snprintf(row, sizeof row, "\t%s\t%08X", paths[q].c_str(),
                              pods[q]->entries[static_cast<std::size_t>(at)].crc);
                list.add(row);
            }
        }
    }
    if (list.count() == 0) {
        screens.showMessage("No duplicates found.");
        return;
    }
    list.setCancelButtonText(nullptr);
    list.setColumns(1);
    screens.pick(list, "List of duplicates", 0, 0);
}
