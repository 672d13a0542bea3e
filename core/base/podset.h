// The pod set: the table of mounted pod archives that the file lookup searches in mount
// order (the first pod holding a path wins), the order in which the start-up pods are
// mounted, searches over the members, and the disk listings that find pod files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/filelookup.h"

class CPodFile;
class StringList;

constexpr int kMaxMountedPods = 500;

// The state of a member search (findFirst / findNext).
struct SPodFindRecord {
    SFileInfo info{};  // the member found
    std::string searchSpec;
    std::string pattern;
    int patternIndex = 0;
    int podIndex = 0;
    int memberIndex = 0;
};

class CPod {
public:
    CPod() = default;
    CPod(const CPod&) = delete;
    CPod& operator=(const CPod&) = delete;
    virtual ~CPod();  // dismounts every pod

    virtual void mountStartupPods() {}
    // The pod hook: the first mounted pod holding info.name fills info. 1 when found.
    virtual int lookup(SFileInfo& info);
    // Mounts at the end of the order; a pod already mounted from the same path is dismounted
    // first. 1, or 0 with a reason in errorText (cut to errorTextSize).
    virtual int mount(const char* path, char* errorText, std::size_t errorTextSize);
    virtual void dismountPod(const char* path);
    // Opens every mounted pod again from its path; a failure is fatal.
    virtual void remountAll();

    template <std::size_t N>
    int mount(const char* path, char (&errorText)[N]) {
        return mount(path, errorText, N);
    }

    // Fatal without a pod set; mounts the start-up pods when none is mounted yet.
    static void init(CPod* pods);
    void dismountAll();

    // The first pod holding folder\name and the member's index; null when none.
    CPodFile* findPodHolding(const char* folder, const char* name, int& index) const;
    // The pod whose volume name is the text (case counts), else null.
    CPodFile* findPodByVolumeName(const char* volumeName) const;
    // Copies the names of members ending with the suffix (upper-cased, compared with case)
    // into slots of `width` characters, each name once (the first pod's); returns the count.
    int findFiles(const char* suffix, char* out, int capacity, int width) const;
    // Walks the members matching the search's patterns. True with a member. A member whose
    // name does not fit the record is passed over: cut short, it would name another file.
    bool findFirst(const char* searchSpec, SPodFindRecord& record) const;
    bool findNext(SPodFindRecord& record) const;

    int podCount() const { return count; }
    CPodFile* podAt(int index) const { return index >= 0 && index < count ? pods[index] : nullptr; }

protected:
    int count = 0;
    CPodFile* pods[kMaxMountedPods] = {};
    std::string fullPaths[kMaxMountedPods];  // each pod's path as compared by dismountPod

private:
    // One index over the members of every mounted pod, by name without regard to case: for
    // each name, the first pod in mount order that holds it and the member a binary search
    // of that pod finds. Pods mounted at the end are added when the index is next used;
    // anything else that changes the table (a dismount, a remount) rebuilds it.
    struct IndexSlot {
        std::uint32_t hash;
        std::uint32_t member;
        std::int32_t pod;  // -1 for an empty slot
    };
    // The pod holding the name (its index) and the member's index; -1 when none.
    int findIndexed(const char* name, int& member) const;
    int probeIndex(const char* name, std::uint32_t hash, int& member) const;
    void updateIndex() const;
    void reserveIndex(std::size_t names) const;
    void addToIndex(int pod) const;
    void invalidateIndex();

    mutable std::vector<IndexSlot> index_;
    mutable std::size_t indexUsed_ = 0;
    mutable int indexedPods_ = 0;  // pods[0 .. indexedPods_) are in the index
};

class CZylPod : public CPod {
public:
    ~CZylPod() override = default;

    void mountStartupPods() override;
    // Mounts when the lookup finds the path; errors are dropped. A missing required pod is
    // fatal.
    void mountIfPresent(const char* path, bool required);
    void mountQuietly(const char* path);
    // Hands every scenery area file of "SCENERY" to the scenery area reader, when there is one.
    void loadSceneryFiles();
};

// Scenery areas and the language list belong to higher layers (the terrain, the language
// window); start-up installs the world that reads them. Without one no scenery area is read
// and no language pod is mounted.
class CStream;
class CPodWorld {
public:
    virtual ~CPodWorld() = default;
    virtual void readSceneryArea(CZylPod& pods, const char* path, CStream& stream) {
        (void)pods, (void)path, (void)stream;
    }
    // Appends the id of every language on offer; each names its pod "system\<id>.pod".
    virtual void listLanguageIds(StringList& ids) { (void)ids; }
};
// Returns the previous world; null for none.
CPodWorld* setPodWorld(CPodWorld* world);

// The program's pod set: created before start-up, destroyed at exit; null outside that time.
extern CZylPod* podSet;

// Settings, section UI: whether the pods are searched before the disk, and whether the
// start-up pods of other drives are mounted too.
extern int searchPodFilesFirst;
extern int searchOtherDrives;

// The pod hook of the file lookup: the pod set's lookup, 0 without a pod set.
int podFileInfoHook(SFileInfo& info);

// Start-up and shut-down steps. mountStartupPodSet mounts the start-up pods with the pod
// hook and the disk hook installed (in that order) and removes both afterwards;
// installFileLookupOrder registers the two hooks in the order searchPodFilesFirst selects;
// dismountPodSet dismounts every pod at shut-down.
void mountStartupPodSet();
void installFileLookupOrder();
void dismountPodSet();

// ---- disk listings ----
// Appends every file below prefix + folder (all levels) whose name ends with the extension's
// three characters, as prefix, folder, '\' and name; then makeSortedUniqueList.
void listPodFiles(const char* folder, const char* extension, StringList& list, const char* drivePrefix);
// Appends, as folder\name, every file matching the pattern in the folder and in the
// subfolders whose names match it.
void listFilesRecursive(const char* folder, const char* pattern, StringList& list, const char* drivePrefix);
// Appends the root of every other drive; returns the count.
int listDrives(StringList& list);
// Upper-cases every name, sorts, removes names equal (without case) to the one before.
void makeSortedUniqueList(StringList& list);
// Sorted and upper-cased; keeps one copy of each name that occurs more than once.
void keepSharedNames(StringList& list);

// ---- asset file lists ----
void findArtFile(const char* name, StringList& list);
void findModelFile(const char* name, StringList& list);
void findSoundFile(const char* name, StringList& list);
