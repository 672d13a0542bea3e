// Response files (lists of member paths with optional tag lines) and the "Build .POD" options.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "engine/filefuncs.h"
#include "engine/podfile.h"
#include "platform/paths.h"
#include "shape/filemanager.h"
#include "shape/strlist.h"
#include "support/gtfo.h"

namespace {

// Tabs, line ends and form feeds count as space too, so a value cut from a CR LF line comes out
// bare. For " a b " first is 1 and the last non-space is 3, which keeps 3 characters: "a b". Text
// made only of space has to leave early, because substr with npos as its start throws.
void trimInPlace(std::string& s) {
    const char* space = " \t\r\n\f\v";
    const std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s = s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Asks through the installed screens object, which lets the tests answer from a script. False
// means the entry was not accepted, and callers then leave their setting alone.
bool entryText(const char* title, char* text, int maxChars) {
    return fileManagerScreens().inputString(title, text, maxChars);
}

}  // namespace

// Splits the response file in two: lines without a colon become the member list in the extract
// file, lines with one become fields of podBuildSettings. The build then runs straight away or
// after editBuildOptions, which reads that member list back from disk.
void fileManager::buildFromResponseFile(const char* responseArg, int deleteSources, int unattendedBuild) {
    CFileManagerScreens& screens = fileManagerScreens();
    char responsePath[260] = {};
    if (responseArg && *responseArg)
        std::snprintf(responsePath, sizeof responsePath, "%s", responseArg);
    else if (!entryText("Enter response filename", responsePath, 80))
        return;
    std::FILE* in = platform::openResolved(responsePath, "rb");
    if (!in) {
        screens.showError("Unable to open response file!");
        return;
    }
    // Done only once the file is open, so a wrong file name leaves the earlier settings and member
    // list as they were. Without the reset, a revision or dependency list from the previous run
    // would leak into this build.
    resetBuildSettings();
    openExtractFile();
    char line[512];
    // Blank and comment lines are counted too, so the number in a warning matches what an editor
    // shows.
    for (int lineNumber = 1; readToolLine(in, line); ++lineNumber) {
        stripComment(line);
        if (!*line) continue;
        const char* colon = std::strchr(line, ':');
        if (!colon) {
            // Members are written in file order and repeats are kept; nothing checks here that
            // they exist.
            if (extractFile_) std::fprintf(extractFile_, "%s\n", line);
            continue;
        }
        // The first colon splits the line, so "podFilename:C:\x.pod" gives the value "C:\x.pod".
        // It also means that a member line must not carry a drive letter: "C:\drive.txt" is taken
        // as a tag named C.
        std::string tag(line, static_cast<std::size_t>(colon - line));
        std::string value(colon + 1);
        trimInPlace(tag);
        trimInPlace(value);
        if (strcasecmp(tag.c_str(), "podFilename") == 0) {
            std::snprintf(podBuildSettings.podFileName, sizeof podBuildSettings.podFileName, "%s", value.c_str());
            std::string disk;
            platform::FileStatus status;
            char error[256];
            // An existing POD of that name is being rebuilt, so its options are the starting
            // point. Tag order matters: a volumeName line after this one replaces the old POD's
            // volume name, while one before it is overwritten if the old POD has a name. If the
            // POD can't be opened, the other settings stay as they are.
            if (platform::findFile(value.c_str(), disk, status) && status.isFile)
                copyBuildOptions(value.c_str(), error, sizeof error);
        } else if (strcasecmp(tag.c_str(), "volumeName") == 0) {
            std::snprintf(podBuildSettings.volumeName, sizeof podBuildSettings.volumeName, "%s", value.c_str());
        } else {
            char warning[1024];
            std::snprintf(warning, sizeof warning, "Ignoring unknown tag '%s' in response file on line %d",
                          tag.c_str(), lineNumber);
            screens.showWarning(warning);
        }
    }
    std::fclose(in);
    closeExtractFile();

    // Going unattended takes both names. If either is empty the options screen comes up even
    // though the caller asked for an unattended build.
    if (unattendedBuild && podBuildSettings.podFileName[0] && podBuildSettings.volumeName[0]) {
        podBuildSettings.auditTrailMode = auditDiscardAll;
        podBuildSettings.sourceFromDisk = 1;
        podBuildSettings.podVersion = kPodVersion3;
        podBuildSettings.skipDuplicateCheck = 1;
        // The names are copied out because podBuildSettings is reset in the course of the build,
        // which would wipe them under a pointer into it.
        const std::string pod = podBuildSettings.podFileName;
        const std::string volume = podBuildSettings.volumeName;
        buildPod(pod.c_str(), volume.c_str(), deleteSources, unattendedBuild);
        return;
    }
    if (editBuildOptions()) {
        const std::string pod = podBuildSettings.podFileName;
        const std::string volume = podBuildSettings.volumeName;
        buildPod(pod.c_str(), volume.empty() ? nullptr : volume.c_str(), deleteSources, unattendedBuild);
    }
}

// Returns true only if the list has at least one member and each one is a file on disk. It reloads
// fileList each time, so the extract file must be closed before this runs.
bool fileManager::checkMissingFiles() {
    CFileManagerScreens& screens = fileManagerScreens();
    screens.showStatus("Building file list...");
    readFileList();
    if (fileList.empty()) {
        screens.showError("No files!!");
        return false;
    }
    screens.showStatus("Checking for missing files...");
    CPickList missing;
    for (const std::string& line : fileList) {
        // Just the part before the first comma is a path: "a.txt,x" is looked up as "a.txt". With
        // no comma, find gives npos and substr takes the whole line.
        const std::string name = line.substr(0, line.find(','));
        std::string disk;
        platform::FileStatus status;
        // A folder with the member's name counts as missing as well.
        if (!platform::findFile(name.c_str(), disk, status) || !status.isFile) missing.add(name.c_str());
    }
    if (missing.count() == 0) {
        screens.showStatus("All files present on hard disk");
        return true;
    }
    screens.pick(missing, "The following files don't exist on the hard disk", 0, 0);
    return false;
}

// Shows the settings as a menu until the user starts the build (true) or backs out (false). Edits
// go straight into podBuildSettings, so those made before backing out remain there.
bool fileManager::editBuildOptions() {
    if (!checkMissingFiles()) return false;
    CFileManagerScreens& screens = fileManagerScreens();
    SPodBuildSettings& s = podBuildSettings;
    static const char* const kAuditModes[] = {"Normal", "Discard old", "Discard all"};
    int row = 0;
    char text[1024];
    for (;;) {
        // The list is rebuilt on each turn so that it shows the values just edited. The order of
        // the rows must match the case numbers below and the row numbers given to enableItem.
        CPickList list;
        list.add("Go for it!");
        std::snprintf(text, sizeof text, "POD filename\t%.*s", static_cast<int>(sizeof s.podFileName - 1),
                      s.podFileName);
        list.add(text);
        std::snprintf(text, sizeof text, "Volume name\t%.*s", static_cast<int>(sizeof s.volumeName - 1), s.volumeName);
        list.add(text);
        list.add(s.podVersion == kPodVersion3 ? "POD version to build\tPOD3" : "POD version to build\tPOD2");
        // The revision is kept as whole thousandths: 1500 is shown as 1.500.
        std::snprintf(text, sizeof text, "Revision\t%.3f", s.revision * 0.001);
        list.add(text);
        std::snprintf(text, sizeof text, "Mount priority\t%d", s.mountPriority);
        list.add(text);
        std::snprintf(text, sizeof text, "Company\t%.*s", static_cast<int>(sizeof s.company - 1), s.company);
        list.add(text);
        std::snprintf(text, sizeof text, "Copyright\t%.*s", static_cast<int>(sizeof s.copyright - 1), s.copyright);
        list.add(text);
        std::snprintf(text, sizeof text, "Dependencies\t%d", s.dependencyCount);
        list.add(text);
        const int mode = s.auditTrailMode >= 0 && s.auditTrailMode <= 2 ? s.auditTrailMode : 0;
        list.add((std::string("Audit trail\t") + kAuditModes[mode]).c_str());
        std::snprintf(text, sizeof text, "Comment\t%.*s", static_cast<int>(sizeof s.comment - 1), s.comment);
        list.add(text);
        list.enableItem(0, s.podFileName[0] != 0);
        // Rows 4 to 8, revision to dependencies, can be chosen just for a POD3.
        for (int r = 4; r <= 8; ++r) list.enableItem(r, s.podVersion == kPodVersion3);
        list.enableItem(10, s.auditTrailMode != auditDiscardAll);

        row = screens.pick(list, "Build .POD", row, 0);
        if (row < 0) return false;
        if (!list.isItemEnabled(row)) continue;
        switch (row) {
        case 0:
            return true;
        case 1: {
            // The entry edits a copy, so a cancelled one leaves the old name in place.
            char name[260];
            std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof name - 1), s.podFileName);
            if (!entryText("Enter filename of POD to build", name, 259)) break;
            char extension[kMaxExtension];
            splitPath(name, nullptr, nullptr, nullptr, extension);
            // A name typed without an extension gets one: "made" becomes "made.pod".
            if (!extension[0]) replaceExtension(name, ".pod");
            std::snprintf(s.podFileName, sizeof s.podFileName, "%s", name);
            if (screens.askYesNo("Copy build options from this POD?")) {
                char error[256] = {};
                if (!copyBuildOptions(name, error, sizeof error)) screens.showError(error);
            }
            break;
        }
        case 2:
            entryText("Enter volume name of POD", s.volumeName, 255);
            break;
        case 3:
            s.podVersion = s.podVersion == kPodVersion3 ? kPodVersion2 : kPodVersion3;
            break;
        case 4:
            for (;;) {
                double value = s.revision * 0.001;
                if (!screens.inputNumber("Enter revision number", value, 0, 99999)) break;
                // 1.5 gives 1500 and passes. 2.0001 gives about 2000.1, which is 0.1 off a whole
                // number, so it is refused and asked again.
                const double thousandths = value * 1000.0;
                // a fourth decimal is a tenth of a thousandth; the entry comes as a float
                if (std::fabs(thousandths - std::round(thousandths)) > 0.05) {
                    screens.showError("Please enter a valid revision number.  Maximum of 3 decimal places.");
                    continue;
                }
                s.revision = static_cast<std::int32_t>(std::lround(thousandths));
                break;
            }
            break;
        case 5: {
            std::int32_t priority = s.mountPriority;
            std::snprintf(text, sizeof text, "Enter mount priority (0=highest, %d=default)", 1000);
            if (screens.inputInteger(text, priority, 0, 999999)) s.mountPriority = priority;
            break;
        }
        case 6:
            entryText("Enter company", s.company, 255);
            break;
        case 7:
            entryText("Enter copyright", s.copyright, 255);
            break;
        case 8:
            screens.showError("Not yet implemented");
            break;
        case 9:
            // Steps on from the checked mode, not the stored one: 2 wraps to 0, and a stored value
            // outside 0 to 2 counts as 0 and becomes 1.
            s.auditTrailMode = (mode + 1) % 3;
            break;
        case 10:
            entryText("Enter comment", s.comment, 255);
            break;
        default:
            break;
        }
    }
}

// Takes over the options of an existing POD as defaults for its next build. False means it could
// not be opened, and then no setting has changed.
bool fileManager::copyBuildOptions(const char* podPath, char* errorText, std::size_t errorTextSize) {
    CPodFile pod;
    if (!pod.openPodFile(podPath, errorText, errorTextSize)) return false;
    SPodBuildSettings& s = podBuildSettings;
    // The caller may pass the settings' own buffer, and snprintf must not copy a buffer onto
    // itself.
    if (podPath != s.podFileName) std::snprintf(s.podFileName, sizeof s.podFileName, "%s", podPath);
    // An empty text in the POD does not erase one that is already set.
    if (pod.volumeName[0]) std::snprintf(s.volumeName, sizeof s.volumeName, "%s", pod.volumeName);
    if (pod.company[0]) std::snprintf(s.company, sizeof s.company, "%s", pod.company);
    if (pod.copyright[0]) std::snprintf(s.copyright, sizeof s.copyright, "%s", pod.copyright);
    // The rebuilt POD counts as the next revision: 2004 becomes 2005.
    s.revision = pod.revision + 1;
    s.mountPriority = pod.mountPriority;
    // A POD3 raises the version to build, but an older POD does not lower it.
    if (pod.version == kPodVersion3) s.podVersion = kPodVersion3;
    // The POD's dependencies replace the current ones, but a POD without dependencies leaves them
    // as they are.
    if (pod.dependencyCount > 0) {
        s.dependencyCount = 0;
        for (int i = 0; i < pod.dependencyCount; ++i) {
            SPodDependencyRecord r;
            pod.getDependencyRecord(r, i);
            // Names are compared without regard to case, so "a.pod" and "A.POD" are duplicates.
            for (int j = 0; j < s.dependencyCount; ++j)
                if (strncasecmp(s.dependencies[j], r.podName, kPodDependencyRecordSize) == 0) {
                    GTFO("Duplicate POD dependency");
                    return true;
                }
            // Checked before the copy, since the record is written at index dependencyCount of a
            // fixed array.
            if (s.dependencyCount >= kMaxPodDependencies) {
                GTFO("Can't add another POD dependency");
                return true;
            }
            std::memcpy(s.dependencies[s.dependencyCount++], r.podName, kPodDependencyRecordSize);
        }
    }
    return true;
}
