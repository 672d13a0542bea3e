/*
 * Names, reads and writes the scenery files of half globe tiles and moves their objects between
 * disk and the installed CSceneryWorld. Reading runs from loadTileFolder through loadAreaFile to
 * loadFile, where handleTag gathers objects in `loaded` until a caller hands them to the world or
 * deletes them. Saving takes two passes: a save method first gives the chosen objects a file name,
 * then saveNames writes the files no pod holds from the world objects carrying those names, and
 * deletes files left without objects. The world has to be installed first, since without one
 * objects are dropped and saves write nothing.
 */
#include "core/terrain/scenerymanager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/tiling.h"
#include "engine/filefuncs.h"
#include "engine/podfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"

void sceneryTileFileName(int halfX, int halfZ, char letter, char (&out)[64]) {
    // Halving gives the globe tile and the low bit tells which half: (7, 9) with 'A' becomes
    // DATA\D003004\SCENERYA.S11, as 7 / 2 = 3, 9 / 2 = 4 and both are odd. `out` is a reference to
    // an array, so sizeof is its 64 bytes.
    std::snprintf(out, sizeof out, "DATA\\D%03d%03d\\SCENERY%c.S%1d%1d", halfX / 2, halfZ / 2, letter, halfX & 1,
                  halfZ & 1);
}

void newSceneryTileFileName(const CPod* pods, int halfX, int halfZ, char (&out)[64]) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        sceneryTileFileName(halfX, halfZ, letter, out);
        int member = 0;
        // `out` already holds the candidate here, so returning is enough to hand it over.
        if (!pods || !pods->findPodHolding("", out, member)) return;
    }
    // Every letter taken by pods: the last one stays, and the save skips a name a pod holds.
}

void sceneryObjectFileName(const char* name, StringSB& out) {
    out = name ? name : "";
    // A dot anywhere counts, even in a folder: "a.b\c" stays as it is, and so does "town." with
    // nothing after its dot.
    if (out.indexOf('.') < 0) out += ".scn";
}

void writeSceneryObjectHead(CStream& stream, const char* classTag) {
    stream.writeTag("wobj", "---- world object type ----");
    stream.writeLine(classTag);
}

namespace {

// Every folder on the way to the file, made when missing.
void makeFoldersOf(const std::string& disk) {
    // Starting at 1 skips a leading slash, which would otherwise give an empty folder name. The
    // last part is the file and is not made: for DATA/D003004/SCENERYA.S01 the calls are DATA,
    // then DATA/D003004, parents first.
    for (std::size_t at = disk.find('/', 1); at != std::string::npos; at = disk.find('/', at + 1))
        platform::makeFolder(disk.substr(0, at));
}

}  // namespace

bool writeSceneryObjectFile(const char* path, const std::function<void(CStream&)>& body) {
    std::string disk;
    // A path that cannot be resolved ends here, before any folder is made.
    if (!platform::resolvePath(path, disk)) return false;
    makeFoldersOf(disk);
    // The old file stays until the new one is complete: a save that cannot be finished
    // loses nothing.
    CReplacingFileStream stream("", path, "w", "levl", 1, CStream::kTextMode);
    if (!stream.isOpen()) return false;
    stream.writeTag("bgno", "========== BEGIN SCENERY ==========");
    stream.indent();
    // If `body` throws, commit is not reached and the old file keeps its text; the exception goes
    // on to the caller.
    body(stream);
    stream.outdent();
    stream.writeTag("endo", "========== END SCENERY ==========");
    return stream.commit();
}

// ---- the world ----

namespace {
CSceneryWorld* installedWorld = nullptr;
}  // namespace


// Only the pointer is stored: nothing here deletes a world, so the owner has to uninstall it
// before destroying it.
CSceneryWorld* setSceneryWorld(CSceneryWorld* world) {
    CSceneryWorld* const previous = installedWorld;
    installedWorld = world;
    return previous;
}
CSceneryWorld* sceneryWorld() { return installedWorld; }

// ---- loading ----

namespace {

bool inHalfTile(CSceneryWorld& world, CStreamableObject& object, int halfX, int halfZ) {
    SPosition p;
    world.getPosition(object, p);
    return halfGlobeTileX(p) == halfX && halfGlobeTileZ(p) == halfZ;
}

// Without a pod set no name counts as held, so each file may be written.
bool heldByPod(const char* name) {
    int member = 0;
    return podSet && podSet->findPodHolding("", name, member);
}

bool sameName(const StringSB& a, const StringSB& b) { return a.compare(b, false) == 0; }

// These lists count from 1, so count() itself is the index of the last entry.
bool listHolds(const StringList& names, const StringSB& name) {
    for (std::uint32_t i = 1; i <= names.count(); ++i)
        if (sameName(*names.at(i), name)) return true;
    return false;
}

// Keeps the first spelling and the order of arrival. The list gets its own heap copy, so the
// caller's buffer may be reused at once.
void addOnce(StringList& names, const char* name) {
    StringSB text(name);
    if (!listHolds(names, text)) names.append(new StringSB(text));
}

// Changes the ASCII letters alone, so the order does not depend on the locale and bytes above 127
// compare as they are.
int lowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Compares the first n characters (all of them when n is negative) without regard to case,
// as pod members are sorted.
int compareLower(const char* a, const char* b, long n = -1) {
    // With n = -1 the countdown moves away from 0, so the loop ends at a difference or at the
    // terminator instead.
    for (; n != 0; ++a, ++b, --n) {
        const int ca = lowerAscii(static_cast<unsigned char>(*a));
        const int cb = lowerAscii(static_cast<unsigned char>(*b));
        // Once the bytes are equal, a zero means both texts ended together, and the difference
        // returned is 0.
        if (ca != cb || ca == 0) return ca - cb;
    }
    return 0;
}

// The names of the members of the folder itself (not of folders below it) ending in
// ".s<x><z>". Members are sorted without regard to case, so the folder's members are one
// run found by a binary search: a pod of many members costs a few probes.
void addPodMembers(const CPod& pods, const char* folder, int halfX, int halfZ, StringList& names) {
    // The closing backslash keeps a longer folder name out of the run: D0030040 does not begin
    // with "D003004\".
    const std::string prefix = std::string(folder) + "\\";
    char extension[8];
    std::snprintf(extension, sizeof extension, ".s%1d%1d", halfX & 1, halfZ & 1);
    for (int p = 0; p < pods.podCount(); ++p) {
        const std::vector<SPodEntry>& entries = pods.podAt(p)->entries;
        // The prefix sorts before every name that begins with it, so the first entry not less than
        // it starts the folder's run. This relies on the entries being sorted by the same
        // comparison.
        auto at = std::lower_bound(
            entries.begin(), entries.end(), prefix,
            [](const SPodEntry& e, const std::string& key) { return compareLower(e.name, key.c_str()) < 0; });
        for (; at != entries.end() && compareLower(at->name, prefix.c_str(), static_cast<long>(prefix.size())) == 0;
             ++at) {
            const char* file = at->name + prefix.size();
            const std::size_t length = std::strlen(file);
            // A further backslash means a folder below this one. The length test has to come
            // before the pointer arithmetic, which would step in front of a name shorter than the
            // four characters of the extension.
            if (std::strchr(file, '\\') || length < 4 || compareLower(file + length - 4, extension) != 0) continue;
            // The whole member name, folder included, has to fit SFileInfo::name with its
            // terminator; longer ones are passed over.
            if (std::strlen(at->name) < sizeof(SFileInfo::name)) addOnce(names, file);
        }
    }
}

// The saving flag is cleared however a save ends.
class SavingScope {
public:
    // Holds a reference, so the flag has to outlive the scope. Copying is deleted because a second
    // destructor would clear the flag while the save still runs.
    explicit SavingScope(std::int32_t& flag) : flag_(flag) { flag_ = 1; }
    ~SavingScope() { flag_ = 0; }
    SavingScope(const SavingScope&) = delete;
    SavingScope& operator=(const SavingScope&) = delete;

private:
    std::int32_t& flag_;
};

}  // namespace

CSceneryManager::~CSceneryManager() {
    for (std::uint32_t i = 1; i <= areas.count(); ++i) delete areas.at(i);
    areas.removeAll();
    // The idle pool is the manager's; active vehicles belong to the situation as well.
    for (std::uint32_t i = 1; i <= idle.count(); ++i) delete idle.at(i);
    idle.removeAll();
}

// Receives the tags of the file's frame while loadFile reads it: a `wobj` entry adds an object to
// `loaded`, and `endo` closes the frame.
int CSceneryManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("wobj"): {
            const std::uint32_t classTag = stream.readCode();
            CStreamableObject* made = gZylInstance ? gZylInstance->create(category::wobj, classTag) : nullptr;
            CSceneryWorld* world = sceneryWorld();
            // Without a world this condition holds for anything made, so whatever gets past it has
            // a world behind it and the later use of `world` needs no test.
            if (made && !(world && world->isWorldObject(*made))) {
                delete made;
                made = nullptr;
            }
            if (!made) {
                // The entry's body has to be consumed, or its tags would be taken for the
                // manager's own.
                stream.skipObject();
                return kHandled;
            }
            // Listed before it reads itself: a file that breaks off inside it takes it along.
            loaded.append(made);
            made->readFrom(stream, 1);
            world->setSceneryFileName(*made, currentFile.text());
            return kHandled;
        }
        case makeTag("endo"):
            // loadFile takes this flag as proof that the file reached its closing tag.
            endSeen_ = true;
            return kEndOfObject;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CSceneryManager::writeBody(CStream& stream) {
    CSceneryWorld* world = sceneryWorld();
    if (!world) return;
    for (std::uint32_t i = 1; i <= loaded.count(); ++i) {
        CStreamableObject* object = loaded.at(i);
        // Four characters of the tag and the terminator.
        char tag[5];
        tagToString(world->classTag(*object), tag);
        writeSceneryObjectHead(stream, tag);
        object->writeTo(stream, nullptr, nullptr);
    }
}

void CSceneryManager::loadFile(const char* name) {
    StringSB path;
    sceneryObjectFileName(name, path);
    CPodFileStream stream("", path.text(), "rb", "levl", CStream::kTextMode);
    if (!stream.isOpen()) return;
    // Objects from earlier loads lie at or below this count and survive a refusal of this file.
    const std::uint32_t before = loaded.count();
    // A file that ends before its last tag is refused whole: the objects it made so far go,
    // whether the stream's fatal error returns or unwinds.
    struct Refusal {
        CSceneryManager& manager;
        std::uint32_t keep;
        bool whole = false;
        // Runs on a normal return and on unwinding alike. It takes objects from the end: with
        // `keep` = 2 and four loaded, numbers 4 and 3 are deleted. The file name is cleared in
        // either case.
        ~Refusal() {
            if (!whole)
                while (manager.loaded.count() > keep) delete manager.loaded.removeAt(manager.loaded.count());
            manager.currentFile = "";
        }
    } refusal{*this, before};
    currentFile = path;
    currentFile.toUpper();
    // An earlier complete load leaves the flag set, which would let a broken file pass as whole.
    endSeen_ = false;
    readFrom(stream, 1);
    refusal.whole = endSeen_;
    if (!refusal.whole) return;
    currentFile = "";
    // Preparation waits until the file is accepted, so objects of a refused file are deleted
    // without it.
    if (CSceneryWorld* world = sceneryWorld())
        for (std::uint32_t i = 1; i <= loaded.count(); ++i) world->prepare(*loaded.at(i));
}

void CSceneryManager::clearLoaded() {
    returnAllTraffic();
    while (loaded.count() > 0) delete loaded.removeAt(loaded.count());
}

CStreamableObject* CSceneryManager::loadedObject(int index) const {
    // Callers count from 0 and the list from 1; an index outside the list gives null.
    if (index < 0 || static_cast<std::uint32_t>(index) >= loaded.count()) return nullptr;
    return loaded.at(static_cast<std::uint32_t>(index) + 1);
}

void CSceneryManager::loadAreaFile(const char* name, int halfX, int halfZ) {
    loadFile(name);
    CSceneryWorld* world = sceneryWorld();
    const std::uint32_t count = loaded.count();
    // A file may hold objects that lie in another half tile; those are deleted here and not added.
    // The loop covers the whole list, so `loaded` should hold nothing else when this is called.
    for (std::uint32_t i = 1; i <= count; ++i) {
        CStreamableObject* object = loaded.at(i);
        if (world && inHalfTile(*world, *object, halfX, halfZ))
            world->addObject(*object);
        else
            delete object;
    }
    // The pointers now belong to the world or are gone, so the list merely lets go of them.
    loaded.removeAll();
}

void CSceneryManager::loadFileIntoWorld(const char* name) {
    loadFile(name);
    CSceneryWorld* world = sceneryWorld();
    // No half-tile test here: the objects go onto the world's list wherever they lie.
    for (std::uint32_t i = 1; i <= loaded.count(); ++i) {
        if (world)
            world->appendObject(*loaded.at(i));
        else
            delete loaded.at(i);
    }
    loaded.removeAll();
}

void CSceneryManager::loadTileFolder(const char* folder, int halfX, int halfZ) {
    ++tileFolderLoads;
    CSceneryWorld* world = sceneryWorld();
    if (world) world->showLoadingStatus(translateText("Loading Ground Scenery & Models..."));
    const char* base = folder ? folder : "";
    char pattern[kMaxPath];
    // For (6, 9) the pattern ends in \*.s01, matching the parities that sceneryTileFileName puts
    // into the extension.
    std::snprintf(pattern, sizeof pattern, "%s\\*.s%1d%1d", base, halfX & 1, halfZ & 1);
    StringList names;
    // Pod members first, then disk files; a name only once, A before B.
    if (podSet) addPodMembers(*podSet, base, halfX, halfZ, names);
    CFileFinder finder;
    for (bool found = finder.start(pattern); found; found = finder.open())
        if (!(finder.attributes & kFileFolder)) addOnce(names, finder.foundName);
    finder.close();
    // Only the absence of file names brings the default models; a file that turns out empty or
    // refused still counts as found.
    if (names.count() == 0) {
        placeDefaultModels(halfX, halfZ);
        return;
    }
    // Borrows the strings of `names`, which has to outlive this vector.
    std::vector<StringSB*> ordered;
    for (std::uint32_t i = 1; i <= names.count(); ++i) ordered.push_back(names.at(i));
    std::sort(ordered.begin(), ordered.end(),
              [](const StringSB* a, const StringSB* b) { return a->compare(*b, false) < 0; });
    for (const StringSB* name : ordered) {
        StringSB path(base);
        path += "\\";
        path += *name;
        loadAreaFile(path.text(), halfX, halfZ);
    }
}

void CSceneryManager::unloadTile(int column, int row) {
    ++tileUnloads;
    if (CSceneryWorld* world = sceneryWorld()) {
        // Saving has to precede the loop below, which takes the scenery out of the world.
        if (world->sceneryEditorOpen()) saveArea(column, row);
        // A copy of the list, so removing objects does not disturb the walk.
        std::vector<CStreamableObject*> objects;
        world->allObjects(objects);
        for (CStreamableObject* object : objects) {
            if (!inHalfTile(*world, *object, column, row)) continue;
            // Traffic stays the manager's: it goes back to the pool when its cell is dropped.
            if (isActiveTraffic(object)) continue;
            // Being scenery outweighs the keep bit: 0x40000000 alone stays, 0x40000100 goes, and 0
            // goes because nothing asks to keep it.
            const std::uint32_t g = world->gestalt(*object);
            if ((g & (sceneryGestalt::scenery | sceneryGestalt::editorSaved)) || !(g & sceneryGestalt::keptOnUnload))
                world->removeObject(*object);
        }
    }
    terrainWorld().releaseHalfTile(column, row);
}

// ---- plug-in objects ----

void CSceneryManager::addPluginObject(CStreamableObject* object) {
    if (!object) return;
    if (CSceneryWorld* world = sceneryWorld())
        world->setGestalt(*object, sceneryGestalt::scenery | sceneryGestalt::plugin);
    // The object waits here until addPendingObjects gives it to the world, or deletes it when
    // there is none.
    pending.append(object);
}

void CSceneryManager::addPendingObjects() {
    if (pending.count() == 0) return;
    CSceneryWorld* world = sceneryWorld();
    for (std::uint32_t i = 1; i <= pending.count(); ++i) {
        if (world)
            world->addObject(*pending.at(i));
        else
            delete pending.at(i);
    }
    pending.removeAll();
}

void CSceneryManager::removePluginObjectsIn(const SPosition& lowerLeft, const SPosition& upperRight) {
    CSceneryWorld* world = sceneryWorld();
    if (!world) return;
    std::vector<CStreamableObject*> objects;
    world->allObjects(objects);
    // Both bits are required, so scenery loaded from files, with 0x100 alone, is left in place.
    constexpr std::uint32_t both = sceneryGestalt::scenery | sceneryGestalt::plugin;
    for (CStreamableObject* object : objects) {
        SPosition p;
        world->getPosition(*object, p);
        if (isInsideBox(p, lowerLeft, upperRight) && (world->gestalt(*object) & both) == both)
            world->removeObject(*object);
    }
}

int CSceneryManager::countObjectsIn(const SPosition& lowerLeft, const SPosition& upperRight) const {
    CSceneryWorld* world = sceneryWorld();
    if (!world) return 0;
    std::vector<CStreamableObject*> objects;
    world->allObjects(objects);
    int count = 0;
    for (CStreamableObject* object : objects) {
        SPosition p;
        world->getPosition(*object, p);
        if (isInsideBox(p, lowerLeft, upperRight)) ++count;
    }
    return count;
}

// ---- saving ----

void CSceneryManager::saveAll() { saveEditedScenery(); }

bool CSceneryManager::saveEditedScenery() {
    CSceneryWorld* world = sceneryWorld();
    // Nothing to save counts as success.
    if (!world) return true;
    SavingScope scope(saving);
    std::vector<CStreamableObject*> objects;
    world->allObjects(objects);
    StringList names;
    for (CStreamableObject* object : objects) {
        if (!(world->gestalt(*object) & (sceneryGestalt::scenery | sceneryGestalt::editorSaved))) continue;
        StringSB name(world->sceneryFileName(*object));
        // New names are checked against pods only, so unnamed objects of one half tile get the
        // same name and share a file.
        if (name.length() == 0) {
            SPosition p;
            world->getPosition(*object, p);
            char fresh[64];
            newSceneryTileFileName(podSet, halfGlobeTileX(p), halfGlobeTileZ(p), fresh);
            name = fresh;
            name.toUpper();
        }
        addOnce(names, name.text());
        // Has to be stored before saveNames runs, which finds a file's objects by this name.
        world->setSceneryFileName(*object, name.text());
        world->setGestalt(*object, sceneryGestalt::scenery);
    }
    return saveNames(names, false, 0, 0);
}

void CSceneryManager::saveArea(int halfX, int halfZ) {
    CSceneryWorld* world = sceneryWorld();
    if (!world) return;
    SavingScope scope(saving);
    std::vector<CStreamableObject*> objects;
    world->allObjects(objects);
    StringList names;
    for (CStreamableObject* object : objects) {
        if (!(world->gestalt(*object) & (sceneryGestalt::scenery | sceneryGestalt::editorSaved))) continue;
        if (!inHalfTile(*world, *object, halfX, halfZ)) continue;
        StringSB name(world->sceneryFileName(*object));
        // Skipped before anything is set, so the object keeps its name and gestalt.
        if (name.length() != 0 && heldByPod(name.text())) continue;
        if (name.length() == 0) {
            char fresh[64];
            newSceneryTileFileName(podSet, halfX, halfZ, fresh);
            name = fresh;
            name.toUpper();
        }
        addOnce(names, name.text());
        world->setSceneryFileName(*object, name.text());
        world->setGestalt(*object, sceneryGestalt::scenery);
    }
    saveNames(names, true, halfX, halfZ);
}

bool CSceneryManager::saveNames(const StringList& names, bool areaOnly, int halfX, int halfZ) {
    // Both callers have already returned when no world is installed.
    CSceneryWorld& world = *sceneryWorld();
    std::vector<CStreamableObject*> objects;
    world.allObjects(objects);
    bool written = true;
    for (std::uint32_t i = 1; i <= names.count(); ++i) {
        const StringSB& name = *names.at(i);
        // Scenery inside pods is never rewritten.
        if (heldByPod(name.text())) continue;
        // The write stands left of && so that it still runs after an earlier file failed; one
        // failure makes the result false without stopping the others.
        written = writeSceneryObjectFile(name.text(), [&](CStream& stream) {
            for (CStreamableObject* object : objects) {
                // Neither gestalt nor position is asked: an object that has moved to another half
                // tile is still written into the file it names, and would be lost from it
                // otherwise.
                if (!sameName(world.sceneryFileName(*object), name)) continue;
                char tag[5];
                tagToString(world.classTag(*object), tag);
                writeSceneryObjectHead(stream, tag);
                object->writeTo(stream, nullptr, nullptr);
            }
        }) && written;
    }
    // A file whose objects were all removed goes; one that an object of the world still
    // names stays (saveArea collects only its own half tile's files).
    std::vector<CStreamableObject*> removed;
    world.removedObjects(removed);
    for (CStreamableObject* object : removed) {
        if (areaOnly && !inHalfTile(world, *object, halfX, halfZ)) continue;
        const StringSB& name = world.sceneryFileName(*object);
        // A name in `names` still has objects and was dealt with above; an empty one has no file,
        // and pod members are left alone.
        if (name.length() == 0 || listHolds(names, name) || heldByPod(name.text())) continue;
        bool stillNamed = false;
        for (CStreamableObject* live : objects) stillNamed = stillNamed || sameName(world.sceneryFileName(*live), name);
        if (stillNamed) continue;
        std::string disk;
        if (platform::resolvePath(name.text(), disk)) std::remove(disk.c_str());
    }
    // Comes last because it deletes the objects whose names were just read.
    world.purgeRemovedObjects();
    return written;
}
