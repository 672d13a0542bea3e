// The developer build's file manager: the pod file manager with check-out, check-in and undo
// of files and pods kept in a network share, behind a menu of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shape/filemanager.h"

// One pod of the folder being synchronised (or one mounted pod missing from it).
struct SPodSyncRecord {
    enum EState : int { localNewer = 0, localOlder = 1, differentSize = 2, same = 3, noLocal = 4, notInFolder = 5 };
    enum EAction : int { skip = 0, copy = 1, copyAndMount = 2, copyAndExtract = 3, dismount = 4, dismountAndDelete = 5 };
    char localName[260] = {};
    char networkPath[260] = {};
    char holder[100] = {};
    const char* recommendation = "(Cannot recommend action)";
    int state = same;
    bool mounted = false;
    int action = skip;
    bool ignored = false;
    bool looseComputed = false;
    int newer = 0, older = 0, missing = 0, different = 0, inSync = 0, total = 0;
    std::int64_t networkTime = 0;
    std::int64_t networkSize = 0;
};
extern const char* const kPodSyncActionNames[6];

class CDevFileManager : public CZylFileManager {
public:
    // The developer menu, until Esc.
    void runMenu() override;
    // One key of the developer menu (either case); false for Esc.
    bool runDeveloperCommand(int key);

    // ---- files ----
    // True at once for the empty account; otherwise refused (no logon can be made here).
    bool logOnAsVersionControlUser();
    void revertLogOn();
    bool getFileFromServer(const char* networkPath, const char* localName);
    // 1 done, 0 refused, -1 failed or cancelled.
    int checkOutFile(const char* share, const char* name);
    // 1 checked in, 2 updated to the network and kept checked out, 0 not done.
    int checkInFile(const char* share, const char* name);
    bool removeCheckOutBookkeeping(const char* share, const char* name);
    bool chooseCheckedOutFile(const char* share, const char* name, char* result, std::size_t size,
                              const char* title, const char* pattern);
    bool chooseFileToCheckOut(const char* share, const char* pattern, char* result, std::size_t size);

    // ---- synchronisation ----
    // The screen that brings the local pods up to date with a folder of pods.
    void synchronizePods(const char* folder);
    void computeLooseFileStatus(SPodSyncRecord& record);

    // ---- pods ----
    bool choosePodToCheckOut(const char* share, const char* name, char* result, std::size_t size);
    void checkOutPod(const char* share, const char* name);
    bool chooseCheckedOutPod(const char* share, const char* name, const char* title, char* result,
                             std::size_t size);
    bool checkPodInSync(const char* podName);
    void checkInPod(const char* share, const char* name);
    void undoPodCheckOut(const char* share, const char* name);
    bool deleteExtractedFiles(const char* podName);
    // The pod's response file in the program folder: its name with ".txt" for the extension.
    static std::string responseFileOf(const char* podName);
    // Writes the response file of the share's copy of the pod; false when it cannot be read.
    bool writeResponseFileFromShare(const char* share, const char* name);

    // 1 while the screens of the sync pass run (cleared by the developer menu).
    int manageMounts = 1;
    // The replace questions' answers: of a pod held by this user, and of a writable copy.
    int heldAnswer = 0;
    int writableAnswer = 0;

protected:
    // Esc pressed while the check-in waits for the network file; the keys typed before it
    // forgotten.
    virtual bool escapePressed();
    virtual void flushKeys();

private:
    // The list of the share read; 1 read (missing counts as empty), 0 failed (shown).
    int readCheckOutList(const char* share, class CCheckOutList& list);
    // "You already have…" or "… is currently checked out by …" when the name is held; true then.
    bool refuseHeld(const CCheckOutList& list, const char* name);
    // Asked after a pod's check-in or undo: delete the extracted files, mount, or keep.
    void afterPodReturned(const char* podName, const char* listTitle);
    // The parts of the synchronisation screen.
    void recommend(SPodSyncRecord& record);
    bool chooseSyncAction(SPodSyncRecord& record);
    void runSyncPass(std::vector<SPodSyncRecord>& records, class CStrList& mounts);
    bool loggedOn_ = false;
    int syncRow_ = 0;
    int chooseRow_ = 0;
};

// What 'fman' runs in the developer build; installed by zyl2dev's start.
class CDeveloperMenuRunner : public CDeveloperMenu {
public:
    bool runMenu(CZylFileManager& plain) override;
    // The share of the settings; the program's start reads it.
    virtual std::string podShare() { return fileManagerPodShare; }
};
