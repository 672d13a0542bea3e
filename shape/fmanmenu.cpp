// The file manager's menu and the per-kind pod builders.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <unordered_set>
#include <vector>

#include "core/base/podset.h"
#include "engine/draw2d.h"
#include "engine/filefuncs.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/podfile.h"
#include "engine/renderer.h"
#include "platform/paths.h"
#include "shape/dbeditor.h"
#include "shape/edtools.h"
#include "shape/filemanager.h"
#include "shape/strlist.h"
#include "engine/bitfont.h"
#include "wincore/winmain.h"
#include "support/seamslot.h"

// Handed to setVersionControlDirectory each time the menu opens, so a change takes effect at the
// next opening.
char fileManagerPodShare[256] = {};

namespace {

// Work that needs the rest of the program (coastlines, tile types, model and aircraft file lists)
// goes through this slot, so a test can put its own world in.
SeamSlot<CFileManagerWorld> menuWorldSlot;

CFileManagerWorld& menuWorld() { return menuWorldSlot.get(); }

// The row counts text lines, not pixels: drawMenu multiplies it by the line height, so row 5 with
// 16-pixel lines starts at y 80. Skipped row numbers become blank lines.
struct SMenuRow {
    int row;
    const char* text;
};

// The character before the dot is the command key. fileManagerMenuLine looks it up here, but
// runMenuCommand has its own switch, so a new line needs a case there as well. Headings have no
// dot in second place and are never found by key.
constexpr SMenuRow kMenuRows[] = {
    {0, "ZYLVANE FILE MANAGER"},
    {3, "POD OPTION LIST"},
    {5, "A. Build a scenery texture .POD"},
    {6, "B. Build a scenery model .POD"},
    {7, "C. Build a scenery data .POD"},
    {9, "D. Build an aircraft .POD"},
    {10, "E. Build a shared aircraft .POD"},
    {12, "F. Process GSHHS coastline Data"},
    {13, "H. Reconcile USGS tiletype Data"},
    {15, "ADVANCED OPTION LIST"},
    {17, "1. Rebuild last .POD"},
    {18, "2. Extract ALL files from a .POD"},
    {19, "3. Extract interactively from a .POD"},
    {20, "4. Build a .POD from a response file"},
    {21, "5. Catalog a .POD"},
    {22, "6. Catalog a .POD to a response file"},
    {24, "L. Compare a .POD's files to local files"},
    {25, "M. Mount/dismount .PODs"},
    {26, "S. Search for files in mounted .PODs"},
    {27, "T. View a .POD's audit trail"},
    {28, "V. Verify a .POD's CRC"},
    {29, "X. Cross reference .PODs for duplicates"},
    {31, "MISCELLANEOUS OPTIONS"},
    {33, "Z. Database Manager"},
};

// The dot belongs to each entry, because hasExtension compares from the last dot onwards.
constexpr const char* kTextureExtensions[] = {".RAW", ".ACT", ".OPA", ".TIF", ".ECW"};
// Used to find the scenery files whose models are wanted; the data pod takes these same kinds and
// six more.
constexpr const char* kSceneryExtensions[] = {".SCF", ".S00", ".S01", ".S10", ".S11"};
constexpr const char* kDataExtensions[] = {".SCF", ".S00", ".S01", ".S10", ".S11", ".REF",
                                           ".TEX", ".ALT", ".AL2", ".TYP", ".TRN"};

// The array comes by reference so that N is deduced and a list can grow without a count to keep in
// step.
template <std::size_t N>
bool hasExtension(const std::string& name, const char* const (&extensions)[N]) {
    // Only the last dot counts: "a.raw.bak" is judged by ".bak" and fails, and a name without a
    // dot never matches.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    for (const char* e : extensions)
        if (strcasecmp(name.c_str() + dot, e) == 0) return true;
    return false;
}

// Depth first through the folder and its subfolders, in the order the listing gives.
template <class Visit>
void walkFolder(const std::string& folder, int depth, const Visit& visit) {
    std::string disk;
    std::vector<platform::FolderEntry> entries;
    // A folder that cannot be resolved or listed just adds nothing, so a mistyped name shows up
    // only as an empty result. The depth limit bounds the recursion.
    if (depth > 64 || !platform::resolvePath(folder.c_str(), disk) || !platform::listFolder(disk, entries)) return;
    for (const platform::FolderEntry& e : entries) {
        if (e.name == "." || e.name == "..") continue;
        // Built from the caller's folder and not from the resolved disk path, since these names go
        // into the pod's file list: "data\tex2" and "deeper" give "data\tex2\deeper".
        const std::string path = folder + "\\" + e.name;
        // Linked folders are not entered; a link back to a parent would otherwise list the same
        // files again at each level.
        if (e.status.isFolder && !e.status.isLink)
            walkFolder(path, depth + 1, visit);
        else if (e.status.isFile)
            visit(path, e.name);
    }
}

// Names that differ only in case count as equal here, so their order among themselves is not fixed
// after std::sort.
bool lessNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }

std::string upperCased(std::string s) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char above 127 can have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Upper-cased, sorted, each name once.
void sortedUnique(std::vector<std::string>& files) {
    // The order matters: upper-casing makes differently spelled duplicates equal, sorting makes
    // them neighbours, and std::unique removes only neighbours.
    for (std::string& f : files) f = upperCased(f);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
}

// Runs a command with the program's pod table detached, or only saved.
template <class Command>
void withPodTable(bool detach, const Command& command) {
    // The pointer is put back after the command in both modes, so a command that changes podSet
    // has no effect on the caller's table pointer.
    CZylPod* saved = podSet;
    if (detach) podSet = nullptr;
    command();
    podSet = saved;
}

void drawMenu() {
    // The metrics come first because the line height read next sets the place of every row.
    gEdTools->refreshMetrics();
    const int lineHeight = gEdTools->lineHeight();
    presentOverFrame([&] {
        clearFrameBuffer();
        for (const SMenuRow& r : kMenuRows) edText(0, r.row * lineHeight, r.text, 0xFFFFFFFFu);
    });
}

}  // namespace

// Hands back what the slot returns, which a test keeps and installs again when it is done.
CFileManagerWorld* setFileManagerWorld(CFileManagerWorld* given) { return menuWorldSlot.install(given); }

// ---- the developer build's menu ----
namespace {
SeamSlot<CDeveloperMenu> developerMenuSlot;
}  // namespace

CDeveloperMenu* setDeveloperMenu(CDeveloperMenu* menu) { return developerMenuSlot.install(menu); }

// Compares the key exactly, so 'a' finds nothing although runMenuCommand accepts it. The result
// points into the constant table and must not be freed; a key without a line gives null.
const char* fileManagerMenuLine(int key) {
    for (const SMenuRow& r : kMenuRows)
        if (r.text[0] == key && r.text[1] == '.') return r.text;
    return nullptr;
}
// ---- end of the developer build's menu ----

void CZylFileManager::runMenu() {
    menuWorld().enterMenu();
    setVersionControlDirectory(fileManagerPodShare);
    // The developer menu is asked once, before the first pass. If it returns true the standard
    // menu is skipped; otherwise the loop runs until a break.
    for (bool developer = developerMenuSlot.get().runMenu(*this); !developer;) {
        drawMenu();
        // Drops keys left over from the previous command, which would otherwise pick the next one
        // unseen.
        flushKeyboard();
        // The menu is drawn again for every frame it waits, as the toolkit's dialogs are: the
        // plain wait would present the software frame, which hides a renderer's picture.
        while (!isKeyWaiting() && !quitRequested) drawMenu();
        // The wait above also ends on quitRequested, so this can be reached with no key waiting. A
        // zero key leaves the menu, just as Escape does through runMenuCommand.
        const int key = waitKey();
        if (key == 0 || !runMenuCommand(key)) break;
    }
    flushKeyboard();
    // Both ways out of the loop, and the developer menu's, come through here, so each enterMenu
    // gets its leaveMenu.
    menuWorld().leaveMenu();
}

// False means leave the menu, and only Escape gives it. Cancelled commands and unknown keys return
// true, so the menu is simply drawn again.
bool CZylFileManager::runMenuCommand(int key) {
    CFileManagerScreens& screens = fileManagerScreens();
    switch (std::toupper(key)) {
    case 27:
        return false;
    // The pod builders and the rebuild run with podSet null, and withPodTable puts the table back
    // before the menu is drawn again.
    case 'A':
        withPodTable(true, [this] { buildSceneryTexturePod(); });
        break;
    case 'B':
        withPodTable(true, [this] { buildSceneryModelPod(); });
        break;
    case 'C':
        withPodTable(true, [this] { buildSceneryDataPod(); });
        break;
    case 'D':
        withPodTable(true, [this] { buildAircraftPod(); });
        break;
    case 'E':
        withPodTable(true, [this] { buildSharedAircraftPod(); });
        break;
    case 'F': {
        std::int32_t c[4];
        if (!askTileRectangle(c)) break;
        // The corners go in the order they were asked: lower left X and Z, then upper right X and
        // Z. A false answer from the world is reported as a missing feature.
        if (!menuWorld().processCoastlines(c[0], c[1], c[2], c[3])) {
            screens.showError("Not yet implemented");
            break;
        }
        screens.showMessage("Coastlines processed successfully!");
        break;
    }
    case 'H':
        reconcileTileTypes();
        break;
    case '1':
        withPodTable(true, [this] { rebuildLast(); });
        break;
    case '2':
        if (screens.askYesNo("Are you sure you want to extract ALL FILES from a .POD?")) {
            // The folders are made only after a Yes and before the extraction starts.
            for (const char* folder : {"art", "data", "demo", "fog", "help", "levels", "models", "music", "sound",
                                       "startup", "world", "ui"})
                createFolders(folder);
            // With a null name extractPod asks the user for the pod.
            fileManager::extractPod(nullptr, 1);
        }
        break;
    case '3':
        extractInteractively(nullptr);
        break;
    case '4':
        // Here the table stays attached during the build; only a change to the pointer is undone.
        withPodTable(false, [this] { buildFromResponseFile(nullptr, 0, 0); });
        break;
    case '5':
        catalogPod(nullptr);
        break;
    case '6':
        catalogPodToResponseFile(nullptr, nullptr, nullptr);
        break;
    case 'L':
        compareWithLocalFiles(nullptr);
        break;
    case 'M':
        mountDismountPods();
        break;
    case 'S':
        searchMountedPods(nullptr);
        break;
    case 'T':
        viewAuditTrail(nullptr);
        break;
    case 'V':
        verifyPodCRC(nullptr);
        break;
    case 'X':
        crossReferencePods(nullptr);
        break;
    case 'Z':
        CDatabaseEditor::run();
        break;
    default:
        break;
    }
    return true;
}

void CZylFileManager::collectTextureFiles(const char* folder, std::vector<std::string>& out) {
    walkFolder(folder, 0, [&](const std::string& path, const std::string& name) {
        if (hasExtension(name, kTextureExtensions)) out.push_back(path);
    });
}

void CZylFileManager::collectSceneryDataFiles(const char* folder, std::vector<std::string>& out) {
    walkFolder(folder, 0, [&](const std::string& path, const std::string& name) {
        if (hasExtension(name, kDataExtensions)) out.push_back(path);
    });
}

void CZylFileManager::collectSceneryModelFiles(const char* folder, std::vector<std::string>& out) {
    walkFolder(folder, 0, [&](const std::string& path, const std::string& name) {
        // The scenery file itself is not collected; its path goes to the world, which appends the
        // model files to the same list.
        if (hasExtension(name, kSceneryExtensions)) menuWorld().listSceneryModelFiles(path.c_str(), out);
    });
}

// Collects from one folder or list of folders per round until the user stops. Cancelling a later
// prompt keeps what earlier rounds found, so the result says only whether there is anything to
// build from.
bool CZylFileManager::askFolders(const char* prompt, void (*collect)(const char*, std::vector<std::string>&),
                                 std::vector<std::string>& files) {
    CFileManagerScreens& screens = fileManagerScreens();
    bool more = false;
    do {
        char answer[256] = {};
        if (!screens.inputString(prompt, answer, 254)) break;
        if (std::strncmp(answer, "file:", 5) == 0) {
            // The name starts after the first colon: "file:folders.txt" opens "folders.txt". The
            // prefix test is case-sensitive, so "FILE:" would be taken as a folder name.
            std::FILE* list = platform::openResolved(std::strchr(answer, ':') + 1, "rb");
            char line[512];
            while (list && readToolLine(list, line)) {
                // Limits an entry to 255 characters; in a shorter line the zero falls beyond the
                // end of the text and changes nothing.
                line[255] = 0;
                std::string folder = line;
                while (!folder.empty() && std::isspace(static_cast<unsigned char>(folder.back()))) folder.pop_back();
                // A blank line must be skipped, because an empty name would collect the whole data
                // folder.
                if (folder.empty()) continue;
                collect(("data\\" + folder).c_str(), files);
            }
            if (list) std::fclose(list);
        } else {
            // The prefix is kept as spelled in the file list: a typed "plain" gives "DATA\plain",
            // while a listed "tex1" gives "data\tex1".
            collect(("DATA\\" + std::string(answer)).c_str(), files);
        }
        more = screens.askYesNo("Add more directories?");
    } while (more);
    return !files.empty();
}

// The array references keep the sizes visible to sizeof. On false the job must stop, though
// podPath may already be filled when only the volume prompt was cancelled.
bool CZylFileManager::askPodAndVolume(const char* folder, char (&podPath)[260], char (&volume)[256]) {
    CFileManagerScreens& screens = fileManagerScreens();
    char name[260] = {};
    if (!screens.askFileName("Enter .pod file to create", folder, name, sizeof name, "pod") || !name[0]) return false;
    std::snprintf(podPath, sizeof podPath, "%s\\%s", folder, name);
    volume[0] = 0;
    return screens.inputString("Enter unique volume name", volume, 63);
}

void CZylFileManager::writeFileListAndBuild(const std::vector<std::string>& files, const char* podPath,
                                            const char* volume) {
    openExtractFile();
    if (extractFile_)
        for (const std::string& f : files) std::fprintf(extractFile_, "%s\n", f.c_str());
    // Closing comes before buildPod so that buffered lines are on disk when the build starts.
    closeExtractFile();
    buildPod(podPath, volume, 0, 0);
}

void CZylFileManager::buildSceneryTexturePod() {
    std::vector<std::string> files;
    if (!askFolders("Enter directory to add to .pod (or file:inputFileName)", collectTextureFiles, files)) {
        fileManagerScreens().showError("No texture files exist for the specified directories.");
        return;
    }
    // Ignoring case merges the "data\" and "DATA\" names by folder: "data\tex1" comes before
    // "DATA\zeta", where a byte order would put all upper-case prefixes first.
    std::sort(files.begin(), files.end(), lessNoCase);
    char podPath[260], volume[256];
    if (askPodAndVolume("scenery", podPath, volume)) writeFileListAndBuild(files, podPath, volume);
}

// Takes the scenery files themselves, unlike the model builder, which takes what they refer to and
// leaves out models that other pods hold.
void CZylFileManager::buildSceneryDataPod() {
    std::vector<std::string> files;
    if (!askFolders("Enter directory name to add to .pod", collectSceneryDataFiles, files)) {
        fileManagerScreens().showError("No data files exist for the specified directories.");
        return;
    }
    std::sort(files.begin(), files.end(), lessNoCase);
    char podPath[260], volume[256];
    if (askPodAndVolume("scenery", podPath, volume)) writeFileListAndBuild(files, podPath, volume);
}

void CZylFileManager::buildSceneryModelPod() {
    CFileManagerScreens& screens = fileManagerScreens();
    std::vector<std::string> files;
    if (!askFolders("Enter directory name to add to .pod", collectSceneryModelFiles, files)) {
        screens.showError("No model files exist for the specified directories.");
        return;
    }
    std::sort(files.begin(), files.end(), lessNoCase);
    const auto dropHeldBy = [&files](const char* podPath) {
        CPodFile pod;
        if (!pod.openPodFile(podPath)) return;
        // Runs from the back so that an erase shifts only names already checked. With three files
        // i is 2, 1, 0; with none the first test fails before any access.
        for (std::size_t i = files.size(); i-- > 0;)
            if (pod.findEntry(files[i].c_str()) >= 0) files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
    };
    {
        // Looks at the pods directly in this folder, not in subfolders; if the folder is missing
        // only the startup pod filters.
        std::string disk;
        std::vector<platform::FolderEntry> entries;
        if (platform::resolvePath("scenery\\models", disk) && platform::listFolder(disk, entries))
            for (const platform::FolderEntry& e : entries)
                if (e.status.isFile && wildcardMatch("*.pod", e.name.c_str()))
                    dropHeldBy(("scenery\\models\\" + e.name).c_str());
    }
    dropHeldBy("system\\startup.pod");
    // Models were found but every one is in a pod already, hence a different message from the one
    // above.
    if (files.empty()) {
        screens.showError("All models already present in existing model pods.");
        return;
    }
    char podPath[260], volume[256];
    if (askPodAndVolume("scenery\\models", podPath, volume)) writeFileListAndBuild(files, podPath, volume);
}

// Appends to files only after both the choice and the listing succeed, so false leaves the
// caller's list as it was.
bool CZylFileManager::addAircraftFiles(std::vector<std::string>& files) {
    CFileManagerScreens& screens = fileManagerScreens();
    char nfo[260] = {};
    if (!screens.chooseFile("Select aircraft to add", "world", "*.nfo", nfo, sizeof nfo) || !nfo[0]) return false;
    char status[512];
    std::snprintf(status, sizeof status, "Determining aircraft files for %s...", nfo);
    screens.showStatus(status);
    std::vector<std::string> own;
    if (!menuWorld().listAircraftFiles(nfo, own)) return false;
    // Each aircraft adds a name at most once. buildSharedAircraftPod depends on this: a name seen
    // twice in the joined list must come from two additions.
    sortedUnique(own);
    files.insert(files.end(), own.begin(), own.end());
    return true;
}

void CZylFileManager::buildAircraftPod() {
    CFileManagerScreens& screens = fileManagerScreens();
    std::vector<std::string> files;
    if (!addAircraftFiles(files)) return;
    std::vector<std::unique_ptr<CPodFile>> filters;
    for (const char* path : {"system\\startup.pod", "aircraft\\accommon.pod"}) {
        auto pod = std::make_unique<CPodFile>();
        // A pod that does not open is left out and filters nothing.
        if (pod->openPodFile(path)) filters.push_back(std::move(pod));
    }
    // Counting starts at 2 for the two fixed pods, so at most eight more can be offered, for ten
    // in all. A chosen pod that fails to open still uses up a turn.
    for (int chosen = 2; chosen < 10 && screens.askYesNo("Filter against other .pod files?"); ++chosen) {
        char path[260] = {};
        if (!screens.browseFile("*.pod", "Select .pod to filter against", path, sizeof path) || !path[0]) break;
        auto pod = std::make_unique<CPodFile>();
        if (pod->openPodFile(path)) filters.push_back(std::move(pod));
    }
    if (files.empty()) return;
    screens.showStatus("Sorting file list...");
    sortedUnique(files);
    char podPath[260], volume[256];
    if (!askPodAndVolume("aircraft", podPath, volume)) return;
    screens.openPercentageWindow("Filtering files...");
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < files.size(); ++i) {
        screens.updatePercentageWindow(static_cast<std::int64_t>(i), static_cast<std::int64_t>(files.size()));
        // A negative findEntry means the pod lacks the name. With no filters none_of is true, and
        // every file is kept.
        if (std::none_of(filters.begin(), filters.end(),
                         [&](const std::unique_ptr<CPodFile>& p) { return p->findEntry(files[i].c_str()) >= 0; }))
            kept.push_back(files[i]);
    }
    screens.closeWindow();
    writeFileListAndBuild(kept, podPath, volume);
}

void CZylFileManager::buildSharedAircraftPod() {
    CFileManagerScreens& screens = fileManagerScreens();
    std::vector<std::string> all;
    do {
        // Cancelling ends the choosing but not the job; the aircraft added so far are still
        // compared.
        if (!addAircraftFiles(all)) break;
    } while (screens.askYesNo("Add more aircraft?"));
    screens.showStatus("Sorting and removing duplicate files...");
    std::sort(all.begin(), all.end());
    std::vector<std::string> shared;
    // Equal names are neighbours after the sort. For A, B, B, B, C, i = 2 adds B and i = 3 finds
    // it already at the back of shared, so B goes in once.
    for (std::size_t i = 1; i < all.size(); ++i)
        if (all[i] == all[i - 1] && (shared.empty() || shared.back() != all[i])) shared.push_back(all[i]);
    if (shared.empty()) {
        screens.showMessage("There were no shared files for the specified pods.");
        return;
    }
    CPodFile startup;
    const bool haveStartup = startup.openPodFile("system\\startup.pod") != 0;
    char podPath[260], volume[256];
    if (!askPodAndVolume("aircraft", podPath, volume)) return;
    std::vector<std::string> kept;
    // Without a startup pod every shared file is kept, and findEntry is not called on a pod that
    // did not open.
    for (const std::string& f : shared)
        if (!haveStartup || startup.findEntry(f.c_str()) < 0) kept.push_back(f);
    openExtractFile();
    if (extractFile_)
        for (const std::string& f : kept) std::fprintf(extractFile_, "%s\n", f.c_str());
    closeExtractFile();
    // Set between closing the list and building, so that the build reads its files through the
    // file lookup.
    setSourceFromDisk(0);
    buildPod(podPath, volume, 0, 0);
}

// Fills X and Z of the lower left corner, then X and Z of the upper right. Callers must not use
// the corners after false, since a cancel leaves the later ones unset.
bool CZylFileManager::askTileRectangle(std::int32_t (&corners)[4]) {
    static const char* const kPrompts[] = {"Enter lower left GlobeTile X:", "Enter lower left GlobeTile Z:",
                                           "Enter upper right GlobeTile X:", "Enter upper right GlobeTile Z:"};
    for (int i = 0; i < 4; ++i) {
        // The callers' arrays are uninitialised, so each prompt starts from a defined 0.
        corners[i] = 0;
        if (!fileManagerScreens().inputInteger(kPrompts[i], corners[i], 0, 255)) return false;
    }
    return true;
}

void CZylFileManager::reconcileTileTypes() {
    std::int32_t c[4];
    if (!askTileRectangle(c)) return;
    if (!menuWorld().reconcileTileTypes(c[0], c[1], c[2], c[3])) {
        fileManagerScreens().showError("Not yet implemented");
        return;
    }
    fileManagerScreens().showMessage("USGS/Coastline recon completed!");
}
