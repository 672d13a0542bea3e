// The pod file manager: builds pod archives from the file list "level.lst", extracts and
// catalogues them, shows their audit trails, checks their CRCs, compares them with the loose
// files on disk and edits the mount list "pod.ini". Everything runs on the main thread in
// modal screens of the editor toolkit, relative to the current (program) folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

class CStrList;
class CPickList;
class CPodFile;

// The screens the file manager asks and tells through. The program's are the editor
// toolkit's; tests install scripted ones. This base shows nothing and answers every question
// as cancelled (fuzz targets run on it).
class CFileManagerScreens {
public:
    virtual ~CFileManagerScreens() = default;
    virtual void showError(const char* text);
    virtual void showWarning(const char* text);
    virtual void showMessage(const char* text);
    virtual void showStatus(const char* text);
    virtual bool askYesNo(const char* text);
    // 1 Yes, 2 Yes to All, 0 No, -1 Cancel.
    virtual int askYesAllCancel(const char* text);
    // Text of at most maxChars characters in `text` (which holds maxChars + 1). False on Cancel.
    virtual bool inputString(const char* title, char* text, int maxChars);
    // A file name in the folder (null for the current one), upper-cased, with the default
    // extension added when it has none.
    virtual bool askFileName(const char* title, const char* folder, char* name, std::size_t capacity,
                             const char* defaultExtension);
    virtual bool inputInteger(const char* title, std::int32_t& value, std::int32_t low, std::int32_t high);
    virtual bool inputNumber(const char* title, double& value, double low, double high);
    virtual bool browseFile(const char* pattern, const char* title, char* path, std::size_t capacity);
    // A file of the folder matching the pattern, as "folder\\name".
    virtual bool chooseFile(const char* title, const char* folder, const char* pattern, char* path,
                            std::size_t capacity);
    // The chosen row, -1 for Esc.
    virtual int pick(CPickList& list, const char* title, int startRow, int flag);
    virtual void openPercentageWindow(const char* title);
    virtual void updatePercentageWindow(std::int64_t done, std::int64_t total);
    virtual void closeWindow();
};
// Null restores the default. Returns the previous screens.
CFileManagerScreens* setFileManagerScreens(CFileManagerScreens* screens);
CFileManagerScreens& fileManagerScreens();

// ---- build settings (one set for the program) ----
constexpr int kMaxPodDependencies = 10;
constexpr int kMaxIgnoreRecords = 10;

enum EAuditTrailMode : std::int32_t { auditNormal = 0, auditDiscardOld = 1, auditDiscardAll = 2 };

struct SPodBuildSettings {
    char podFileName[260] = {};
    char volumeName[256] = {};
    std::int32_t podVersion = 200;
    std::int32_t revision = 1000;  // thousandths
    std::int32_t mountPriority = 1000;
    char company[256] = {};
    char copyright[256] = {};
    char dependencies[kMaxPodDependencies][264] = {};
    int dependencyCount = 0;
    std::int32_t auditTrailMode = auditNormal;
    char comment[256] = {};
    int sourceFromDisk = 1;
    int skipDuplicateCheck = 0;
};
extern SPodBuildSettings podBuildSettings;
void resetBuildSettings();

struct SIgnoreRecord {
    std::int32_t kind = 0;
    char pattern[256] = {};
};
// The ignore patterns of "system\fileman.txt", kept for the version-control tools.
extern SIgnoreRecord ignoreTable[kMaxIgnoreRecords];
extern int ignoreCount;
// The module-wide user name the audit records carry (empty until first needed).
extern char fileManagerUserName[32];
// The network pod share; stored for the version-control tools, read by nothing here.
extern char versionControlDirectory[256];

// A line of a tool text file, at most 511 characters; the rest of a longer line is skipped.
// Line ends (LF or CR LF) are dropped. False at the end of the file.
bool readToolLine(std::FILE* file, char (&line)[512]);
// The line with everything from the first "//" cut and white space trimmed on both sides.
void stripComment(char* line);

class fileManager {
public:
    fileManager();
    fileManager(const fileManager&) = delete;
    fileManager& operator=(const fileManager&) = delete;
    virtual ~fileManager();

    // Extracts every member of the pod (asked for when null); with offerDismount, offers to
    // take the pod out of "pod.ini" afterwards.
    virtual void extractPod(const char* podPath, int offerDismount);

    bool ensureUserName();
    void readFileList();
    void addFileToList(const char* line);
    void openExtractFile();
    void closeExtractFile();
    void readPodIni(CStrList& list);
    void writePodIni(const CStrList& list);
    void remountAllPods();
    void mountDismountPods();
    void setVersionControlDirectory(const char* path);

    // ---- building ----
    // Builds the pod from "level.lst"; null path or volume take the settings, else ask.
    void buildPod(const char* podPath, const char* volumeName, int deleteSources, int unattendedBuild);
    void setSourceFromDisk(int fromDisk) const;
    void rebuildLast() { buildPod(nullptr, nullptr, 0, 0); }

    // ---- inspection and extraction ----
    void extractInteractively(const char* podPath);
    void catalogPod(const char* podPath);
    void catalogPodToResponseFile(const char* podPath, const char* outputPath, const char* recordedPodName);
    void viewAuditTrail(const char* podPath);
    void verifyPodCRC(const char* podPath);
    void compareWithLocalFiles(const char* podPath);
    void searchMountedPods(const char* pattern);
    void crossReferencePods(const char* folder);
    bool extractFile(std::FILE* pod, const char* name, std::int32_t size, std::int32_t offset, std::int32_t time);

    // ---- build options and response files ----
    void buildFromResponseFile(const char* responsePath, int deleteSources, int unattendedBuild);
    bool editBuildOptions();
    bool checkMissingFiles();
    bool copyBuildOptions(const char* podPath, char* errorText, std::size_t errorTextSize);

    int fileCount() const { return static_cast<int>(fileList.size()); }
    const std::string& fileAt(int index) const { return fileList[static_cast<std::size_t>(index)]; }

    int askBeforeOverwrite = 1;
    int unattended = 0;

protected:
    void clearFileList();
    void readConfiguration();
    // A pod path from the caller, else from the browser; false when the user cancelled.
    bool podPathOrBrowse(const char* given, const char* title, char (&path)[260]);
    // That pod opened into `pod`; when it cannot be, `mountError` (one %s, the path) is shown.
    bool openChosenPod(const char* given, const char* title, const char* mountError, char (&path)[260], CPodFile& pod);

    std::vector<std::string> fileList;
    std::unordered_set<std::string> listedNames_;  // the name parts, for the duplicate rule
    std::FILE* extractFile_ = nullptr;             // "level.lst" while builders write it
    int mountRow_ = 0;
};

class CZylFileManager : public fileManager {
public:
    CZylFileManager() = default;
    // Extracts without asking.
    void extractPod(const char* podPath, int offerDismount) override;
    ~CZylFileManager() override;
    // The full-screen menu of single-key commands, until Esc.
    virtual void runMenu();
    // One menu key (either case); false for Esc.
    bool runMenuCommand(int key);

    void buildSceneryTexturePod();
    void buildSceneryModelPod();
    void buildSceneryDataPod();
    void buildAircraftPod();
    void buildSharedAircraftPod();
    void reconcileTileTypes();

    static void collectTextureFiles(const char* folder, std::vector<std::string>& out);
    static void collectSceneryDataFiles(const char* folder, std::vector<std::string>& out);
    static void collectSceneryModelFiles(const char* folder, std::vector<std::string>& out);

private:
    // Folders asked for until "Add more directories?" is answered No; false when none.
    bool askFolders(const char* prompt, void (*collect)(const char*, std::vector<std::string>&),
                    std::vector<std::string>& files);
    // The pod name asked in the folder and the volume name; false when cancelled.
    bool askPodAndVolume(const char* folder, char (&podPath)[260], char (&volume)[256]);
    void writeFileListAndBuild(const std::vector<std::string>& files, const char* podPath, const char* volume);
    // The files one aircraft chosen by the user uses, upper-cased, sorted, each once.
    bool addAircraftFiles(std::vector<std::string>& files);
    bool askTileRectangle(std::int32_t (&corners)[4]);
};

// What the menu reaches above the content tools. The shell fills it; until then the menu
// switches nothing, no aircraft or scenery models can be gathered and the terrain jobs are not
// there.
class CFileManagerWorld {
public:
    virtual ~CFileManagerWorld() = default;

    // Entering the menu: control-event queueing and the desktop off; leaving: both back on.
    virtual void enterMenu() {}
    virtual void leaveMenu() {}
    // The files one aircraft description uses, its vehicle made and prepared; false when the
    // description cannot be loaded.
    virtual bool listAircraftFiles(const char* nfoPath, std::vector<std::string>& files) {
        (void)nfoPath, (void)files;
        return false;
    }
    // The files the model objects (no vehicles) of one scenery file use.
    virtual void listSceneryModelFiles(const char* sceneryPath, std::vector<std::string>& files) {
        (void)sceneryPath, (void)files;
    }
    // The terrain jobs over a rectangle of globe tiles (lower left x, z, upper right x, z);
    // false when there is no such job.
    virtual bool processCoastlines(int x0, int z0, int x1, int z1) {
        (void)x0, (void)z0, (void)x1, (void)z1;
        return false;
    }
    virtual bool reconcileTileTypes(int x0, int z0, int x1, int z1) {
        (void)x0, (void)z0, (void)x1, (void)z1;
        return false;
    }
};
// Returns the previous world; null puts the silent one back.
CFileManagerWorld* setFileManagerWorld(CFileManagerWorld* world);
// The network pod share the menu hands the version-control tools.
extern char fileManagerPodShare[256];

// The path joiner the file lookup uses from start-up on: folder\name for a bare name and a
// folder, else the name. False when the result does not fit.
bool joinFolderIfBareName(const char* folder, const char* name, char (&out)[256]);

// ---- the developer build's menu ----
// What 'fman' runs in place of the plain menu, between entering and leaving it. The silent one
// runs nothing, and the plain menu follows.
class CDeveloperMenu {
public:
    virtual ~CDeveloperMenu() = default;
    // True when it ran a menu of its own.
    virtual bool runMenu(CZylFileManager& plain) {
        (void)plain;
        return false;
    }
};
// Returns the previous one; null puts the silent one back.
CDeveloperMenu* setDeveloperMenu(CDeveloperMenu* menu);
// The plain menu's line of a command key ("A. Build a scenery texture .POD"), or null.
const char* fileManagerMenuLine(int key);
