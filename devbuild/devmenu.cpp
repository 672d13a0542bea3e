// The developer menu and the pod workflows over the file-level version control.
#include <cctype>
#include <climits>
#include <cstdio>
#include <vector>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>

#include "core/base/podset.h"
#include "devbuild/devfilemanager.h"
#include "devbuild/devpaths.h"
#include "devbuild/versioncontrol.h"
#include "engine/draw2d.h"
#include "engine/filefuncs.h"
#include "engine/framebuffer.h"
#include "engine/podfile.h"
#include "platform/paths.h"
#include "shape/edtools.h"
#include "shape/strlist.h"
#include "support/charstream.h"
#include "wincore/winmain.h"

namespace {

// With a key, the text comes from fileManagerMenuLine when drawn and the text member stays null.
struct SDevMenuRow {
    int y;
    char key;  // a line of the plain menu, or 0
    const char* text;
};

// Rows of a group stand 11 apart and a gap of 22 starts a new one: 'C' at 77, 'D' at 99. These
// rows only draw; runDeveloperCommand handles the keys, so a new command needs a change in both
// places.
constexpr SDevMenuRow kDevMenuRows[] = {
    {0, 0, "Zyl V9R File Manager(tm)"},
    {33, 0, "Zyl option list"},
    {55, 'A', nullptr}, {66, 'B', nullptr}, {77, 'C', nullptr}, {99, 'D', nullptr}, {110, 'E', nullptr},
    {132, 'F', nullptr}, {143, 'H', nullptr},
    {165, 0, "Advanced option list"},
    {187, '1', nullptr}, {198, '2', nullptr}, {209, '3', nullptr}, {220, '4', nullptr}, {231, '5', nullptr},
    {242, '6', nullptr},
    {264, 'L', nullptr}, {275, 'M', nullptr}, {286, 'S', nullptr}, {297, 'T', nullptr}, {308, 'V', nullptr},
    {319, 'X', nullptr},
    {341, 0, "Version control commands"},
    {363, 0, "G. Get .PODs from Cuts directory"},
    {374, 0, "O. Check out a .POD"},
    {385, 0, "I. Check in a .POD"},
    {396, 0, "U. Undo checkout of a .POD"},
};

void drawDevMenu() {
    gEdTools->refreshMetrics();
    presentOverFrame([] {
        clearFrameBuffer();
        for (const SDevMenuRow& r : kDevMenuRows) {
            const char* text = r.key ? fileManagerMenuLine(r.key) : r.text;
            if (text) edText(0, r.y, text, 0xFFFFFFFFu);
        }
    });
}

}  // namespace

namespace devpaths {

namespace {
std::string fullPath(const char* name) {
    char out[kMaxPath];
    fullPathOrCopy(out, name);
    return out;
}

}  // namespace

// Both sides are expanded first, so "a.pod" finds "A.POD" or an entry with the full path. Among
// duplicates the lowest index wins.
int mountIndex(const CStrList& mounts, const char* pod) {
    const std::string full = fullPath(pod);
    for (int i = 0; i < mounts.count(); ++i)
        if (strcasecmp(fullPath(mounts.get(i)).c_str(), full.c_str()) == 0) return i;
    return -1;
}

// Parses the pod from a copy of the whole file in memory; the size limit fits the stream's signed
// 32-bit length. Buffer and stream end with this call, so callers may use just what the pod holds
// itself, such as volumeName and entries.
bool openPodAtDisk(const std::string& disk, CPodFile& pod) {
    platform::FileStatus st;
    if (disk.empty() || !platform::fileStatus(disk, st) || !st.isFile || st.size > INT32_MAX) return false;
    std::FILE* file = std::fopen(disk.c_str(), "rb");
    if (!file) return false;
    std::vector<char> bytes(static_cast<std::size_t>(st.size));
    // A file that shrank since its status was taken counts as a failure. An empty one passes, 0
    // bytes of 0, and is left to openPodStream.
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read) return false;
    CInStreamMemory in;
    in.attach(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    const bool ok = pod.openPodStream(in, disk.c_str(), static_cast<std::int32_t>(st.modificationTime), false,
                                      nullptr, 0) != 0;
    in.close();
    return ok;
}

bool looseFile(const char* member, platform::FileStatus& out) {
    std::string disk;
    return platform::findFile(member, disk, out) && out.isFile;
}

}  // namespace devpaths

using namespace devpaths;

std::string CDevFileManager::responseFileOf(const char* podName) {
    char base[kMaxFileName] = {};
    splitPath(podName, nullptr, nullptr, base, nullptr);
    return std::string(base) + ".txt";
}

// The members come from the share's pod, so no local copy is needed. For a.pod this writes a.txt:
// podFilename, volumeName, then a line for each entry in the pod's order.
bool CDevFileManager::writeResponseFileFromShare(const char* share, const char* name) {
    CPodFile pod;
    if (!openPodAtDisk(sharePath(share, name), pod)) return false;
    closeCachedFileHandles();
    const std::string response = responseFileOf(name);
    std::FILE* out = openFileInFolder(nullptr, response.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "podFilename:%s\n", name);
    std::fprintf(out, "volumeName:%s\n", pod.volumeName);
    for (const SPodEntry& e : pod.entries) std::fprintf(out, "%s\n", e.name);
    // Buffered text may fail to reach the disk only at the close, so the close decides the result.
    return std::fclose(out) == 0;
}

bool CDevFileManager::choosePodToCheckOut(const char* share, const char* name, char* result, std::size_t size) {
    if (!ensureUserName()) return false;
    if (name && *name) {
        std::snprintf(result, size, "%s", name);
        return true;
    }
    return chooseFileToCheckOut(share, "*.pod", result, size);
}

void CDevFileManager::checkOutPod(const char* share, const char* name) {
    // Refused (0) and failed (-1) both end here, with nothing extracted and the mount list
    // untouched.
    if (checkOutFile(share, name) <= 0) return;
    if (!fileManagerScreens().askYesNo("Extract and dismount now?")) return;
    extractPod(name, 0);
    CStrList mounts;
    readPodIni(mounts);
    // The list is rewritten just when the pod was in it: b.pod and A.POD become b.pod alone for
    // a.pod. The remount follows the write and runs either way.
    const int at = mountIndex(mounts, name);
    if (at >= 0) {
        mounts.removeAt(at);
        writePodIni(mounts);
    }
    remountAllPods();
}

bool CDevFileManager::chooseCheckedOutPod(const char* share, const char* name, const char* title, char* result,
                                          std::size_t size) {
    return chooseCheckedOutFile(share, name, result, size, title, "*.pod");
}

// The first mismatch settles it: a missing loose file, another size, or a time too far off in
// either direction. The user may overrule that, but not a failed CRC check, which follows in both
// cases while podSet is set.
bool CDevFileManager::checkPodInSync(const char* podName) {
    CFileManagerScreens& screens = fileManagerScreens();
    char text[700];
    CPodFile pod;
    if (!pod.openPodFile(podName)) {
        screens.closeWindow();
        std::snprintf(text, sizeof text, "Can't mount %s to check status", podName);
        screens.showError(text);
        return false;
    }
    bool outOfSync = false;
    for (const SPodEntry& e : pod.entries) {
        platform::FileStatus st;
        if (!looseFile(e.name, st) || st.size != e.size || st.modificationTime - e.time > kSameTimeSeconds ||
            e.time - st.modificationTime > kSameTimeSeconds) {
            outOfSync = true;
            break;
        }
    }
    // Choice 2 shows the differences and asks again, 0 goes on, and 1 or Esc (-1) returns false.
    // The list opens on row 1, the refusal.
    while (outOfSync) {
        CPickList choices;
        choices.add("That's OK, check it in anyway.");
        choices.add("Oops.  Don't check the POD in.");
        choices.add("Show local file differences.");
        std::snprintf(text, sizeof text,
                      "WARNING!\n\nYou are about to check in %s, which is not in sync\nwith your extracted files.  "
                      "(Perhaps you forget to rebuild the\npod after making changes?)",
                      podName);
        const int choice = screens.pick(choices, text, 1, 0);
        if (choice == 2) {
            compareWithLocalFiles(podName);
            continue;
        }
        if (choice != 0) return false;
        break;
    }
    if (podSet && !pod.verifyCRC()) {
        std::snprintf(text, sizeof text, "%s fails CRC check.  File not checked in", podName);
        screens.showError(text);
        return false;
    }
    return true;
}

// The local pod supplies the names, so it must open; if it doesn't, nothing is deleted and false
// stops the caller. A file that can't be removed is passed over, and the progress still reaches
// the total.
bool CDevFileManager::deleteExtractedFiles(const char* podName) {
    CFileManagerScreens& screens = fileManagerScreens();
    CPodFile pod;
    if (!pod.openPodFile(podName)) {
        char text[600];
        std::snprintf(text, sizeof text, "Can't mount %s to delete local files.", podName);
        screens.showError(text);
        return false;
    }
    screens.openPercentageWindow("Deleting local files");
    const std::int64_t total = static_cast<std::int64_t>(pod.entries.size());
    std::int64_t done = 0;
    for (const SPodEntry& e : pod.entries) {
        std::string disk;
        platform::FileStatus st;
        if (platform::findFile(e.name, disk, st) && st.isFile) {
            std::error_code ignored;
            std::filesystem::remove(disk, ignored);
        }
        screens.updatePercentageWindow(++done, total);
    }
    screens.closeWindow();
    return true;
}

// A pod still in pod.ini gets just the question about its files; a dismounted one also gets the
// choice to mount it. listTitle serves as a printf format and must hold exactly one %s, for the
// name.
void CDevFileManager::afterPodReturned(const char* podName, const char* listTitle) {
    CFileManagerScreens& screens = fileManagerScreens();
    CStrList mounts;
    readPodIni(mounts);
    if (mountIndex(mounts, podName) >= 0) {
        if (screens.askYesNo("Delete local files?") && !deleteExtractedFiles(podName)) return;
    } else {
        CPickList choices;
        choices.add("Delete local files and mount");
        choices.add("Delete local files but don't mount");
        choices.add("Keep files extracted and pod dismounted");
        char title[600];
        std::snprintf(title, sizeof title, listTitle, podName);
        const int choice = screens.pick(choices, title, 0, 0);
        // When the deletion can't start, the mount list stays as it was and nothing is remounted.
        // Choice 2 and Esc (-1) go straight on to the remount.
        if ((choice == 0 || choice == 1) && !deleteExtractedFiles(podName)) return;
        if (choice == 0) {
            mounts.add(podName);
            writePodIni(mounts);
        }
    }
    remountAllPods();
}

void CDevFileManager::checkInPod(const char* share, const char* name) {
    if (!checkPodInSync(name)) return;
    // A result of 2 keeps the pod checked out, so the extracted files are still in use and must
    // not be offered for deletion.
    if (checkInFile(share, name) != 1) return;
    afterPodReturned(name, "%s checked in");
}

void CDevFileManager::undoPodCheckOut(const char* share, const char* given) {
    char pod[260] = {}, confirmed[260] = {};
    if (!chooseCheckedOutFile(share, given, pod, sizeof pod, "Select file to undo check out", "*.pod")) return;
    if (!chooseCheckedOutFile(share, pod, confirmed, sizeof confirmed, "Select file to undo check out", "*.pod"))
        return;
    // The local pod is replaced only after the check-out has left the share's list, so a failure
    // there keeps the edited copy. The question about the files comes last because deleting them
    // needs the restored pod's member names.
    if (!removeCheckOutBookkeeping(share, confirmed)) return;
    if (!getFileFromServer(sharePath(share, confirmed).c_str(), confirmed)) return;
    afterPodReturned(confirmed, "Undo checkout on %s");
}

void CDevFileManager::runMenu() {
    manageMounts = 0;
    for (;;) {
        drawDevMenu();
        flushKeyboard();
        while (!isKeyWaiting() && !quitRequested) drawDevMenu();
        const int key = waitKey();
        if (key == 0 || !runDeveloperCommand(key)) break;
    }
}

bool CDevFileManager::runDeveloperCommand(int key) {
    CFileManagerScreens& screens = fileManagerScreens();
    const int upper = std::toupper(key);
    const char* share = versionControlDirectory;
    if (upper == 'G' || upper == 'O' || upper == 'I' || upper == 'U') {
        if (!share[0]) {
            screens.showError("versionControlDirectory not set!");
            return true;
        }
        char pod[260] = {};
        switch (upper) {
        case 'G':
            synchronizePods(share);
            break;
        case 'O':
            if (!choosePodToCheckOut(share, nullptr, pod, sizeof pod)) break;
            // Done before the check-out and from the share's copy, so a.txt is there even when
            // checkOutPod is refused.
            writeResponseFileFromShare(share, pod);
            checkOutPod(share, pod);
            break;
        case 'I': {
            if (!chooseCheckedOutPod(share, nullptr, "Select pod to check-in", pod, sizeof pod)) break;
            if (screens.askYesNo("Do you need to rebuild this pod before check-in?")) {
                // The build runs with podSet null. It has to be back before checkInPod, because
                // checkPodInSync checks the CRC just while podSet is set.
                CZylPod* saved = podSet;
                podSet = nullptr;
                buildFromResponseFile(responseFileOf(pod).c_str(), 0, 0);
                podSet = saved;
            }
            checkInPod(share, pod);
            break;
        }
        default:
            undoPodCheckOut(share, nullptr);
            break;
        }
        return true;
    }
    if (upper == 'Z') return true;
    return runMenuCommand(key);
}

bool CDeveloperMenuRunner::runMenu(CZylFileManager& plain) {
    (void)plain;
    // A new manager for each run starts manageMounts and the remembered answers at their defaults.
    CDevFileManager manager;
    const std::string share = podShare();
    manager.setVersionControlDirectory(share.c_str());
    manager.runMenu();
    return true;
}
