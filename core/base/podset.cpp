/*
 * Keeps an ordered set of mounted pods and finds members in them by name; when several pods hold a
 * name, the one mounted first wins. Mounting appends to two parallel arrays, and the next search
 * extends a hash index over the new pods. Dropping or reopening a pod discards that index, because
 * its slots hold pod and member positions. At start-up, lists in the system folder, built-in names
 * and folder searches decide what is mounted and in which order. A hook then answers file lookups
 * from the global set, and the listing helpers at the end walk the program folder or build lists
 * of asset files.
 */
#include "core/base/podset.h"

#include <cctype>
#include <cstring>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "support/gtfo.h"
#include "core/base/stream.h"
#include "engine/filefuncs.h"
#include "engine/podfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/stringsb.h"
#include "support/translate.h"

// Null before programPodSet is constructed and after it is destroyed, so the hook and
// dismountPodSet test it before use.
CZylPod* podSet = nullptr;

namespace {

// The program's pod set lives as long as the program; the global pointer is cleared
// before the pods are dismounted at exit.
struct ProgramPodSet {
    CZylPod pods;
    ProgramPodSet() { podSet = &pods; }
    ~ProgramPodSet() {
        // Cleared only while it still points at this set; a pointer that was redirected elsewhere
        // is left alone.
        if (podSet == &pods) podSet = nullptr;
    }
} programPodSet;

// Cuts text to size - 1 characters plus the terminator. A null text gives an empty string, and a
// null or zero-sized buffer is left untouched, which lets callers of mount pass no error buffer.
void copyCut(char* out, std::size_t size, const char* text) {
    if (out && size) std::snprintf(out, size, "%s", text ? text : "");
}

// Serves full paths and folds with the C locale's toupper; member names go through equalNoCase,
// whose folding must match the hash.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string fullPathOf(const char* path) {
    char full[kMaxPath];
    fullPathOrCopy(full, path);
    return full;
}

// Null becomes an empty string, so the listing functions can hand their arguments over unchecked.
std::string upperCased(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Calls `use` with every non-empty line of system\<name>, line ends removed. A line longer
// than 255 characters names no pod that could be mounted and is skipped whole.
template <class Use>
void forEachListedPod(const char* name, Use use) {
    // A list that can't be opened counts as an empty one.
    std::FILE* file = openFileInFolder("system", name, "rt");
    if (!file) return;
    std::string line;
    bool tooLong = false;
    auto finish = [&] {
        while (!line.empty() && line.back() == '\r') line.pop_back();
        // The text passed to use lives in the line buffer and is overwritten by the next line, so
        // use must not keep the pointer.
        if (!line.empty() && !tooLong && line.size() <= 255) use(line.c_str());
        line.clear();
        tooLong = false;
    };
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') {
            finish();
            continue;
        }
        // Storing up to 300 characters leaves room for carriage returns: 255 characters plus '\r'
        // are kept as 256 and pass once finish has stripped the end. Lines of 256 to 300
        // characters are refused by the size test in finish, longer ones by tooLong.
        if (line.size() < 300)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    // Handles a last line that has no newline after it; if there is none, the line is empty and
    // nothing is called.
    finish();
    std::fclose(file);
}

struct BuiltInPod {
    const char* path;
    // When set, a missing file is reported through GTFO_AT; otherwise it is skipped without a
    // word.
    bool required;
};

// The start-up pods when there is no system\system.ini; the language pods come after the
// editor's.
constexpr BuiltInPod kPodsBeforeLanguages[] = {
    {"system\\patch.pod", false}, {"system\\startup.pod", true}, {"system\\ui.pod", true},
    {"system\\lang.pod", false},  {"system\\uimaps.pod", true},  {"system\\editor.pod", true},
};
constexpr BuiltInPod kPodsAfterLanguages[] = {
    {"system\\airport.pod", true},   {"system\\runway.pod", true},    {"system\\ils.pod", true},
    {"system\\navaid.pod", true},    {"system\\comm.pod", true},      {"system\\centerdb.pod", true},
    {"system\\waypoint.pod", true},  {"system\\geograph.pod", true},  {"system\\taxiways.pod", false},
    {"system\\atc.pod", true},       {"system\\obstruct.pod", false}, {"system\\atsgraph.pod", false},
    {"system\\atsroute.pod", false}, {"system\\globe.pod", true},     {"system\\gentex.pod", true},
    {"system\\coast.pod", false},
};

// The order counts: pods from an earlier folder are mounted sooner and so win over later ones for
// a name both hold.
constexpr const char* kPodFolders[] = {"AIRCRAFT", "MAPS", "SCENERY\\SHARED", "TAXIWAYS", "AUTOMOUNT"};

// The path a directory search for `what` in prefix + folder names.
std::string searchFolder(const std::string& prefix, const std::string& folder) {
    if (!prefix.empty()) return prefix + folder;
    return folder;
}

std::string joinListed(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "\\" + name;
}

bool isDotEntry(const std::string& name) { return name == "." || name == ".."; }

// Where a walk down the folders may go: only inside the program folder (the current one),
// and into each folder once. A link to a folder on the way down, or to one above the start,
// would loop; a link out of the program folder would list files that are not the program's.
class FolderWalk {
public:
    explicit FolderWalk(const std::string& startDisk) {
        std::string start;
        // The walk stays closed when either path can't be resolved or the start lies outside the
        // program folder; walkFrom then lists nothing.
        if (!platform::realPath(".", root_) || !platform::realPath(startDisk, start) || !inside(start)) return;
        open_ = true;
        // the start and every folder above it, up to the program folder, count as entered
        for (std::string folder = start;;) {
            // For a program folder /a/b and a start /a/b/c/d, this records d, c and b, then stops
            // because the path is no longer than the root. A link below the start that leads back
            // to one of them is then refused by enter.
            platform::FileStatus status;
            if (platform::fileStatus(folder, status)) entered_.insert({status.device, status.inode});
            if (folder.size() <= root_.size()) break;
            folder.erase(folder.find_last_of('/'));
        }
    }

    bool isOpen() const { return open_; }

    // True once for each folder the walk may enter.
    bool enter(const std::string& disk, const platform::FileStatus& status) {
        // The link test comes first, so a link that is turned away isn't recorded as entered.
        if (status.isLink && !linkStaysInside(disk)) return false;
        // Device and inode identify the folder itself, so a second path to it is recognised
        // however it is spelled.
        return entered_.insert({status.device, status.inode}).second;
    }

    // Files aren't recorded, unlike folders: a file and a link to it inside the program folder are
    // both accepted.
    bool accept(const std::string& disk, const platform::FileStatus& status) const {
        return !status.isLink || linkStaysInside(disk);
    }

private:
    bool inside(const std::string& real) const {
        if (root_ == "/") return true;
        // The character after the common part must be a slash or the end. With the root /data/pod,
        // the path /data/pod2/x shares the prefix but has '2' there and is outside. The root "/"
        // is handled before, as it already ends in its slash.
        return real.compare(0, root_.size(), root_) == 0 && (real.size() == root_.size() || real[root_.size()] == '/');
    }
    // A link whose target can't be resolved counts as leading outside.
    bool linkStaysInside(const std::string& disk) const {
        std::string real;
        return platform::realPath(disk, real) && inside(real);
    }

    std::string root_;
    bool open_ = false;
    std::set<std::pair<std::uint64_t, std::uint64_t>> entered_;
};

bool listSearchFolder(const std::string& prefix, const std::string& folder, std::string& disk,
                      std::vector<platform::FolderEntry>& entries) {
    // False when the folder can't be resolved or read; the walks then skip that branch and go on
    // with its siblings.
    return platform::resolvePath(searchFolder(prefix, folder).c_str(), disk) && platform::listFolder(disk, entries);
}

std::string diskEntry(const std::string& diskFolder, const std::string& name) { return diskFolder + "/" + name; }

// Joins two spellings of each place: names in the list use backslashes, while the walk's checks
// need the resolved disk path with forward slashes.
void listPodFilesIn(const std::string& prefix, const std::string& folder, const std::string& extension,
                    StringList& list, FolderWalk& walk) {
    std::vector<platform::FolderEntry> entries;
    std::string disk;
    if (!listSearchFolder(prefix, folder, disk, entries)) return;
    for (const platform::FolderEntry& e : entries) {
        if (e.status.isFolder) {
            if (!isDotEntry(e.name) && walk.enter(diskEntry(disk, e.name), e.status))
                listPodFilesIn(prefix, joinListed(folder, e.name), extension, list, walk);
            continue;
        }
        // Compares the last three characters of the name, not the part after a dot, so extension
        // has to be three capitals; listPodFiles does the upper-casing once before the walk.
        if (e.name.size() < 3 || upperCased(e.name.c_str() + e.name.size() - 3) != extension) continue;
        if (!walk.accept(diskEntry(disk, e.name), e.status)) continue;
        // The drive prefix is part of the listed name here, so the result can be opened or mounted
        // as it stands; listMatchingIn leaves it out.
        list.append(new StringSB((prefix + joinListed(folder, e.name)).c_str()));
    }
}

void listMatchingIn(const std::string& prefix, const std::string& folder, const char* pattern, StringList& list,
                    FolderWalk& walk) {
    std::vector<platform::FolderEntry> entries;
    std::string disk;
    if (!listSearchFolder(prefix, folder, disk, entries)) return;
    for (const platform::FolderEntry& e : entries) {
        // The pattern is applied to folders as well and before descending: with "*.ACT", a folder
        // called MAPS isn't entered.
        if (!wildcardMatch(pattern, e.name.c_str(), true)) continue;
        if (e.status.isFolder) {
            if (!isDotEntry(e.name) && walk.enter(diskEntry(disk, e.name), e.status))
                listMatchingIn(prefix, joinListed(folder, e.name), pattern, list, walk);
            continue;
        }
        if (!walk.accept(diskEntry(disk, e.name), e.status)) continue;
        list.append(new StringSB(joinListed(folder, e.name).c_str()));
    }
}

// Walks from prefix + folder when that folder lies inside the program folder.
template <class List>
void walkFrom(const std::string& prefix, const std::string& folder, List listIn) {
    std::string disk;
    if (!platform::resolvePath(searchFolder(prefix, folder).c_str(), disk)) return;
    // One FolderWalk serves the whole recursion, since its record of entered folders is what stops
    // loops.
    FolderWalk walk(disk);
    if (walk.isOpen()) listIn(walk);
}

// The lists hold strings made with new, and removeAt hands the string back, so it is deleted here.
// Indexes start at 1 throughout.
void deleteAt(StringList& list, std::uint32_t index) { delete list.removeAt(index); }

// Member names are compared folding only the ASCII capitals, as the pods' own order does.
unsigned char foldName(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Stops at the first difference or at the shared terminator, so "AB" and "ABC" differ when the
// terminator meets 'c'. Names that are equal here must hash alike in hashNoCase, or probeIndex
// would miss them.
bool equalNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const unsigned char ca = foldName(*a);
        if (ca != foldName(*b)) return false;
        if (!ca) return true;
    }
}

// Eight bytes at a time, the capitals among them folded together.
std::uint64_t foldCapitals(std::uint64_t bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    // With the top bit of every byte cleared, the additions below can't carry into the next byte:
    // the largest sum is 0x7F + 0x3F = 0xBE.
    const std::uint64_t low7 = bytes & ~kHigh;
    // The top bit of a byte becomes set when its value is at least 'A': 0x41 + 0x3F = 0x80.
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;
    // Likewise set from the character after 'Z' on: 0x5B + 0x25 = 0x80, while 'Z' itself gives
    // 0x7F.
    const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;
    // Bytes that had their top bit set before are excluded, which keeps non-ASCII characters
    // unfolded, as in foldName.
    const std::uint64_t capitals = atLeastA & ~aboveZ & ~bytes & kHigh;
    // Moving 0x80 down by two gives 0x20, the bit between the cases: 'A' 0x41 becomes 'a' 0x61.
    return bytes | (capitals >> 2);
}

std::uint32_t hashNoCase(const char* name) {
    std::size_t length = std::strlen(name);
    std::uint64_t hash = 0x9E3779B97F4A7C15u ^ length;
    for (;;) {
        // A last piece shorter than eight bytes is padded with zeros, so nothing is read beyond
        // the name.
        std::uint64_t chunk = 0;
        const std::size_t n = length < 8 ? length : 8;
        std::memcpy(&chunk, name, n);
        hash = (hash ^ foldCapitals(chunk)) * 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 32;
        // A name of exactly eight characters ends after one round and one of nine takes two; an
        // empty name still gets one round over a zero chunk.
        if (length <= 8) break;
        name += 8;
        length -= 8;
    }
    return static_cast<std::uint32_t>(hash);
}

// Strictly less, to leave room for the terminator. Longer names are passed over by findNext, since
// a cut name would no longer identify the member.
bool fitsRecord(const char* name) { return std::strlen(name) < sizeof(SFileInfo::name); }

// The name without its extension (the dot after the last '\').
std::string withoutExtension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of('\\');
    // A dot inside a folder name is no extension: ART\V1.0\PLANE stays whole, while ART\PLANE.ACT
    // becomes ART\PLANE.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

bool existsForReading(const char* folder, const std::string& name) {
    std::FILE* f = openFileInFolder(folder, name.c_str(), "rt");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

// ---- CPod ----

CPod::~CPod() { dismountAll(); }

// Reads the name from info and fills in the rest from the winning pod. A miss returns 0 and leaves
// info as it was.
int CPod::lookup(SFileInfo& info) {
    int index = 0;
    const int holder = findIndexed(info.name, index);
    if (holder < 0) return 0;
    const CPodFile& pod = *pods[holder];
    const SPodEntry& e = pod.entries[static_cast<std::size_t>(index)];
    copyCut(info.path, sizeof info.path, pod.path);
    info.offset = e.offset;
    info.size = e.size;
    info.time = e.time;
    info.archiveTime = pod.fileTime;
    info.inPod = 1;
    return 1;
}

// ---- the member index ----

int CPod::findIndexed(const char* name, int& member) const {
    // The first search after a change writes the index although the method is const, so that
    // search needs the set to itself.
    updateIndex();
    return name ? probeIndex(name, hashNoCase(name), member) : -1;
}

// Probes slot by slot from the hash, wrapping at the end of the table. An empty slot proves the
// name absent, which holds because single slots are never emptied; the index is only discarded as
// a whole.
int CPod::probeIndex(const char* name, std::uint32_t hash, int& member) const {
    if (index_.empty()) return -1;
    const std::size_t mask = index_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const IndexSlot& slot = index_[i];
        if (slot.pod < 0) return -1;
        // The stored hash rules out nearly every other name without touching the pod's entries.
        if (slot.hash != hash) continue;
        const std::vector<SPodEntry>& entries = pods[slot.pod]->entries;
        if (slot.member >= entries.size() || !equalNoCase(name, entries[slot.member].name)) continue;
        member = static_cast<int>(slot.member);
        return slot.pod;
    }
}

void CPod::updateIndex() const {
    if (indexedPods_ > count) indexedPods_ = 0;  // cannot happen while the table changes only here
    // Nothing indexed yet, or the index was discarded: start from an empty table. Otherwise the
    // pods already indexed keep their slots and only the new ones are added.
    if (indexedPods_ == 0) {
        index_.clear();
        indexUsed_ = 0;
    }
    if (indexedPods_ == count) return;
    std::size_t members = 0;
    for (int i = indexedPods_; i < count; ++i) members += pods[i]->entries.size();
    // An upper bound, since a name already held by an earlier pod takes no slot. Reserving up
    // front means addToIndex never has to grow the table while it probes.
    reserveIndex(indexUsed_ + members);
    while (indexedPods_ < count) addToIndex(indexedPods_++);
}

void CPod::reserveIndex(std::size_t names) const {
    // at most half full, so a probe ends soon at an empty slot
    if (names * 2 <= index_.size()) return;
    // The size stays a power of two so that hash & mask picks a slot. For 100 names it goes 64,
    // 128, 256, because 200 slots are the least allowed.
    std::size_t size = 64;
    while (size < names * 2) size *= 2;
    std::vector<IndexSlot> old(size, IndexSlot{0, 0, -1});
    old.swap(index_);
    const std::size_t mask = index_.size() - 1;
    for (const IndexSlot& slot : old) {
        if (slot.pod < 0) continue;
        // Names in the old table are all different, so moving them needs only a free slot and no
        // comparison.
        std::size_t i = slot.hash & mask;
        while (index_[i].pod >= 0) i = (i + 1) & mask;
        index_[i] = slot;
    }
}

// Pods must be added in mount order, because the first name stored is kept. A pod without members
// may meet an empty table; the loop then doesn't run and mask goes unused.
void CPod::addToIndex(int podIndex) const {
    const CPodFile& pod = *pods[podIndex];
    const auto& entries = pod.entries;
    const int members = std::min(pod.entryCount, static_cast<int>(entries.size()));
    const std::size_t mask = index_.size() - 1;
    // Carried from one run to the next: the hash that ended a run belongs to the name that starts
    // the following one, so no name is hashed twice for the scan.
    std::uint32_t nextHash = members > 0 ? hashNoCase(entries[0].name) : 0;
    for (int i = 0; i < members;) {
        const char* name = entries[static_cast<std::size_t>(i)].name;
        const std::uint32_t hash = nextHash;
        // names equal without case lie together; the pod's own search picks among them
        int end = i + 1;
        for (; end < members; ++end) {
            nextHash = hashNoCase(entries[static_cast<std::size_t>(end)].name);
            if (nextHash != hash || !equalNoCase(entries[static_cast<std::size_t>(end)].name, name)) break;
        }
        // A run of one needs no search. In a longer run, findEntry decides, so the index gives the
        // same member as a search in the pod itself.
        const int member = end - i == 1 ? i : pod.findEntry(name);
        i = end;
        if (member < 0) continue;
        // the first pod that holds a name keeps it
        std::size_t slot = hash & mask;
        for (; index_[slot].pod >= 0; slot = (slot + 1) & mask)
            if (index_[slot].hash == hash &&
                equalNoCase(name, pods[index_[slot].pod]->entries[index_[slot].member].name))
                break;
        if (index_[slot].pod >= 0) continue;
        index_[slot] = {hash, static_cast<std::uint32_t>(member), podIndex};
        ++indexUsed_;
    }
}

// Needed whenever pods move, go or are read again. With indexedPods_ at 0, the next search
// rebuilds the whole table.
void CPod::invalidateIndex() {
    index_.clear();
    indexUsed_ = 0;
    indexedPods_ = 0;
}

// Returns 1 on success and 0 on failure with the reason in errorText. The set owns the pod once it
// is stored; on each failure path it is deleted here.
int CPod::mount(const char* path, char* errorText, std::size_t errorTextSize) {
    auto* pod = new (std::nothrow) CPodFile;
    if (!pod) {
        copyCut(errorText, errorTextSize, "Out of memory");
        return 0;
    }
    char reason[600];
    // The new file is opened before the old mount of the same path is dropped, so a file that
    // can't be opened leaves the earlier mount in place.
    if (!pod->openPodFile(path, reason)) {
        copyCut(errorText, errorTextSize, reason);
        delete pod;
        return 0;
    }
    std::string full = fullPathOf(path);
    // A path is held once at most. Mounting it again puts it at the end, behind pods that used to
    // come after it. The limit is tested afterwards, so remounting works even when the set is
    // full.
    dismountPod(path);
    if (count >= kMaxMountedPods) {
        copyCut(errorText, errorTextSize, translateText("Too many PODs already mounted"));
        delete pod;
        return 0;
    }
    pods[count] = pod;
    fullPaths[count] = std::move(full);
    ++count;
    return 1;
}

// Closes the gaps by moving later pods down, which keeps their order and thus which pod wins. pods
// and fullPaths must move together, as they share their positions.
void CPod::dismountPod(const char* path) {
    const std::string full = fullPathOf(path);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (equalsIgnoringCase(fullPaths[i], full)) {
            delete pods[i];
            continue;
        }
        if (kept != i) {
            pods[kept] = pods[i];
            fullPaths[kept] = std::move(fullPaths[i]);
        }
        ++kept;
    }
    for (int i = kept; i < count; ++i) {
        pods[i] = nullptr;
        fullPaths[i].clear();
    }
    // Compared before count is updated; a path that wasn't mounted leaves the index valid.
    if (kept != count) invalidateIndex();
    count = kept;
}

// Reopens each pod in its own place, so the search order stays. The index goes first because the
// member tables may differ afterwards.
void CPod::remountAll() {
    invalidateIndex();
    for (int i = 0; i < count; ++i) {
        // openPodFile runs on the object that owns this path, so it gets a copy rather than text
        // from the object being reloaded.
        char path[sizeof pods[i]->path];
        std::memcpy(path, pods[i]->path, sizeof path);
        char reason[600];
        if (!pods[i]->openPodFile(path, reason)) {
            GTFO_AT("podmain", 1225, "Can't re-mount %s: %s", path, reason);
        }
    }
}

void CPod::init(CPod* pods) {
    if (!pods) {
        GTFO("CPod::init - No .POD to init!");
        return;
    }
    // A set that already holds pods is left as it is, so a second call doesn't mount the start-up
    // pods again.
    if (pods->count == 0) pods->mountStartupPods();
}

void CPod::dismountAll() {
    for (int i = 0; i < count; ++i) {
        delete pods[i];
        pods[i] = nullptr;
        fullPaths[i].clear();
    }
    count = 0;
    invalidateIndex();
}

// The pod still belongs to the set and dies when it is dismounted. index is written only on
// success; a joined name that doesn't fit the buffer counts as not found.
CPodFile* CPod::findPodHolding(const char* folder, const char* name, int& index) const {
    char joined[256];
    if (!joinPath(folder, name, joined)) return nullptr;
    int member = 0;
    const int holder = findIndexed(joined, member);
    if (holder < 0) return nullptr;
    index = member;
    return pods[holder];
}

// The comparison respects case and the first pod in mount order wins; a null name is treated as an
// empty one.
CPodFile* CPod::findPodByVolumeName(const char* volumeName) const {
    for (int i = 0; i < count; ++i)
        if (std::strcmp(pods[i]->volumeName, volumeName ? volumeName : "") == 0) return pods[i];
    return nullptr;
}

// Fills out with rows of width bytes: at a width of 13, the third name starts at byte 26. A width
// of 0 only counts and never touches out, but capacity still limits the count.
int CPod::findFiles(const char* suffix, char* out, int capacity, int width) const {
    const std::string upper = upperCased(suffix);
    int found = 0;
    for (int i = 0; i < count && found < capacity; ++i) {
        for (const SPodEntry& e : pods[i]->entries) {
            if (found >= capacity) break;
            const std::size_t length = std::strlen(e.name);
            // Only the suffix is upper-cased; member names are compared as they are stored.
            if (length < upper.size() || std::strcmp(e.name + length - upper.size(), upper.c_str()) != 0) continue;
            int member = 0;
            const int first = findIndexed(e.name, member);
            if (first >= 0 && first < i) continue;  // an earlier pod holds the name
            if (width > 0)
                copyCut(out + static_cast<std::ptrdiff_t>(found) * width, static_cast<std::size_t>(width), e.name);
            ++found;
        }
    }
    return found;
}

bool CPod::findFirst(const char* searchSpec, SPodFindRecord& record) const {
    record.searchSpec = searchSpec ? searchSpec : "";
    record.patternIndex = 0;
    record.podIndex = 0;
    record.memberIndex = 0;
    if (!expandPatternList(record.searchSpec.c_str(), 0, record.pattern)) {
        record.info.name[0] = 0;
        return false;
    }
    return findNext(record);
}

// Continues from the positions kept in the record: members of a pod, then the next pod, then the
// next pattern from the first pod again. Mounting or dismounting between calls shifts what those
// positions mean. Unlike findFiles, it returns a name once for each pod that holds it, and again
// for each further pattern it matches.
bool CPod::findNext(SPodFindRecord& record) const {
    for (;;) {
        for (; record.podIndex < count; ++record.podIndex, record.memberIndex = 0) {
            const CPodFile& pod = *pods[record.podIndex];
            while (record.memberIndex < static_cast<int>(pod.entries.size())) {
                // The position advances before the test, so the next call starts after the member
                // returned here.
                const SPodEntry& e = pod.entries[static_cast<std::size_t>(record.memberIndex++)];
                if (!fitsRecord(e.name) || !wildcardMatch(record.pattern.c_str(), e.name)) continue;
                SFileInfo& info = record.info;
                copyCut(info.name, sizeof info.name, e.name);
                copyCut(info.path, sizeof info.path, pod.path);
                info.offset = e.offset;
                info.size = e.size;
                info.time = e.time;
                info.archiveTime = pod.fileTime;
                info.inPod = 1;
                return true;
            }
        }
        ++record.patternIndex;
        if (!expandPatternList(record.searchSpec.c_str(), record.patternIndex, record.pattern)) {
            record.info.name[0] = 0;
            return false;
        }
        record.podIndex = 0;
        record.memberIndex = 0;
    }
}

// ---- CZylPod ----

void CZylPod::mountIfPresent(const char* path, bool required) {
    if (fileExists("", path)) {
        mountQuietly(path);
    } else if (required) {
        GTFO_AT("podmain", 329, "Unable to open pod file %s", path);
    }
}

void CZylPod::mountQuietly(const char* path) {
    char ignored[256];
    mount(path, ignored);
}

int searchPodFilesFirst = 1;
// Consulted when start-up pods and scenery files are listed.
int searchOtherDrives = 0;

namespace {
CPodWorld* podWorld = nullptr;
}  // namespace

// Returns the former world so that a caller can put it back. The pointer may be null: language
// pods and scenery files are then left out.
CPodWorld* setPodWorld(CPodWorld* world) {
    CPodWorld* const previous = podWorld;
    podWorld = world;
    return previous;
}

void CZylPod::mountStartupPods() {
    // Mounted first so that its pods win over everything mounted below.
    forEachListedPod("override.ini", [this](const char* path) { mountIfPresent(path, false); });

    if (fileExists("system", "system.ini")) {
        forEachListedPod("system.ini", [this](const char* path) { mountIfPresent(path, true); });
    } else {
        for (const BuiltInPod& pod : kPodsBeforeLanguages) mountIfPresent(pod.path, pod.required);
        StringList languages;
        if (podWorld) podWorld->listLanguageIds(languages);
        for (std::uint32_t i = 1; i <= languages.count(); ++i) {
            StringSB path("system\\<<1>>.pod");
            // The marker is replaced by the language id, so an id of "fr" gives system\fr.pod.
            path.fill(*languages.at(i));
            mountIfPresent(path.text(), false);
        }
        for (const BuiltInPod& pod : kPodsAfterLanguages) mountIfPresent(pod.path, pod.required);
    }

    auto mountListed = [this](const char* prefix) {
        for (const char* folder : kPodFolders)
            for (const char* extension : {"POD", "EPD"}) {
                StringList found;
                // Sorted upper-case names make the mount order, and with it the winner of a shared
                // name, independent of the order in which the disk lists files.
                listPodFiles(folder, extension, found, prefix);
                for (std::uint32_t i = 1; i <= found.count(); ++i) mountIfPresent(found.at(i)->text(), false);
            }
    };
    mountListed("");
    if (searchOtherDrives) {
        StringList drives;
        if (listDrives(drives) > 0)
            for (std::uint32_t i = 1; i <= drives.count(); ++i) mountListed(drives.at(i)->text());
    }

    forEachListedPod("pod.ini", [this](const char* path) { mountIfPresent(path, false); });
    forEachListedPod("scenery.ini", [this](const char* path) { mountIfPresent(path, false); });
}

void CZylPod::loadSceneryFiles() {
    if (!podWorld) return;
    StringList names;
    // Each listPodFiles call sorts the whole list and removes repeats, so a name is read once even
    // when several searches add to it.
    listPodFiles("SCENERY", "SCF", names, "");
    if (searchOtherDrives) {
        StringList drives;
        listDrives(drives);
        for (std::uint32_t i = 1; i <= drives.count(); ++i) listPodFiles("SCENERY", "SCF", names, drives.at(i)->text());
    }
    for (std::uint32_t i = 1; i <= names.count(); ++i) {
        const char* path = names.at(i)->text();
        CPodFileStream stream("", path, "rb", nullptr, CStream::kTextMode);
        // The stream lives for this one pass of the loop, so readSceneryArea must finish with it
        // before returning. Files that don't open are skipped.
        if (stream.isOpen()) podWorld->readSceneryArea(*this, path, stream);
    }
}

// ---- the hooks and the start-up steps ----

int podFileInfoHook(SFileInfo& info) { return podSet ? podSet->lookup(info) : 0; }

// The hooks are registered just for the length of init; installFileLookupOrder sets the lasting
// order.
void mountStartupPodSet() {
    addGetFileInfoHook(podFileInfoHook);
    addGetFileInfoHook(diskFileInfoHook);
    CPod::init(podSet);
    removeGetFileInfoHook(diskFileInfoHook);
    removeGetFileInfoHook(podFileInfoHook);
}

void installFileLookupOrder() {
    // registered once: a second call replaces the order instead of adding hooks
    removeGetFileInfoHook(podFileInfoHook);
    removeGetFileInfoHook(diskFileInfoHook);
    // The flag is read at this moment, so a later change takes effect only with another call.
    if (searchPodFilesFirst) {
        addGetFileInfoHook(podFileInfoHook);
        addGetFileInfoHook(diskFileInfoHook);
    } else {
        addGetFileInfoHook(diskFileInfoHook);
        addGetFileInfoHook(podFileInfoHook);
    }
}

void dismountPodSet() {
    if (podSet) podSet->dismountAll();
}

// ---- disk listings ----

void listPodFiles(const char* folder, const char* extension, StringList& list, const char* drivePrefix) {
    const std::string prefix = drivePrefix ? drivePrefix : "";
    const std::string upperFolder = upperCased(folder);
    walkFrom(prefix, upperFolder,
             [&](FolderWalk& walk) { listPodFilesIn(prefix, upperFolder, upperCased(extension), list, walk); });
    makeSortedUniqueList(list);
}

// Appends in disk order with the case kept, and neither sorts nor removes repeats.
void listFilesRecursive(const char* folder, const char* pattern, StringList& list, const char* drivePrefix) {
    const std::string prefix = drivePrefix ? drivePrefix : "";
    const std::string start = folder ? folder : "";
    walkFrom(prefix, start,
             [&](FolderWalk& walk) { listMatchingIn(prefix, start, pattern ? pattern : "", list, walk); });
}

// With no drive listed, the callers' loops over drives run zero times even when searchOtherDrives
// is set.
int listDrives(StringList&) {
    // Paths on this system have no drive letters: the program folder is the only root.
    return 0;
}

// Upper-casing comes first so that names differing only in case sort next to each other: b, A, a
// becomes A, A, B and ends as A, B.
void makeSortedUniqueList(StringList& list) {
    for (std::uint32_t i = 1; i <= list.count(); ++i) list.at(i)->toUpper();
    list.sort();
    // Runs from the end so that a removal shifts only entries already checked.
    for (std::uint32_t i = list.count(); i >= 2; --i)
        if (list.at(i)->compare(*list.at(i - 1), false) == 0) deleteAt(list, i);
}

// Keeps one copy of each name that occurs at least twice: A, B, B, C, C, C ends as B, C. Names
// found once are dropped.
void keepSharedNames(StringList& list) {
    for (std::uint32_t i = 1; i <= list.count(); ++i) list.at(i)->toUpper();
    list.sort();
    std::uint32_t i = 1;
    while (i <= list.count()) {
        std::uint32_t end = i + 1;  // one past the run of equal names
        while (end <= list.count() && list.at(end)->compare(*list.at(i), false) == 0) ++end;
        const std::uint32_t run = end - i;
        if (run == 1) {
            // The next run slides into position i, so i must not advance.
            deleteAt(list, i);
            continue;
        }
        for (std::uint32_t k = end - 1; k > i; --k) deleteAt(list, k);
        ++i;
    }
}

// ---- asset file lists ----

void findArtFile(const char* name, StringList& list) {
    const std::string upper = upperCased(name);
    list.append(new StringSB(std::strstr(upper.c_str(), "ART\\") ? upper.c_str() : ("art\\" + upper).c_str()));
    const std::string base = withoutExtension(upper);
    for (const char* extension : {"ACT", "AAI", "OPA"}) {
        const std::string companion = base + "." + extension;
        // a name that holds folders is looked up as it is, else in "art"
        const std::string path = std::strchr(companion.c_str(), '\\') ? companion : "art\\" + companion;
        if (existsForReading("", path)) list.append(new StringSB(path.c_str()));
    }
}

void findModelFile(const char* name, StringList& list) {
    list.append(new StringSB((std::string("models\\") + (name ? name : "")).c_str()));
}

// Works like findArtFile but keeps the case of the name and puts "sound\" before it even when it
// holds folders.
void findSoundFile(const char* name, StringList& list) {
    const std::string text = name ? name : "";
    list.append(new StringSB(("sound\\" + text).c_str()));
    const std::string base = withoutExtension(text);
    for (const char* extension : {"KLP", "VOL"}) {
        const std::string companion = base + "." + extension;
        // The folder is passed separately for the test but becomes part of the listed name.
        if (existsForReading("sound", companion)) list.append(new StringSB(("sound\\" + companion).c_str()));
    }
}
