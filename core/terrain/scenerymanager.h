// The scenery manager's files: the names of the per-half-tile scenery files, the ".scn"
// default of scenery object files, and how a scenery file is written: whole through a
// temporary file renamed over the old one, so a save that fails keeps the old scenery.
// The manager itself (sceneryfile.h) loads and saves its objects in scenerymanager.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CStream;
class CPod;
class StringSB;

// "DATA\D%03d%03d\SCENERY%c.S%1d%1d" of a half tile: its globe tile, the letter, its parities.
void sceneryTileFileName(int halfX, int halfZ, char letter, char (&out)[64]);
// The first name from letter A on that no mounted pod of the set holds (disk files are not
// asked: a file on disk only is reused). Without a pod set, letter A.
void newSceneryTileFileName(const CPod* pods, int halfX, int halfZ, char (&out)[64]);
// The name of a scenery object file as it is opened: ".scn" appended when it holds no dot.
void sceneryObjectFileName(const char* name, StringSB& out);

// Writes a scenery object file (tag `levl`): the frame "BEGIN SCENERY" .. "END SCENERY" and
// between them whatever `body` writes. The folders of the path are made first; the old file
// is replaced only once the new one is whole. False when nothing could be written.
bool writeSceneryObjectFile(const char* path, const std::function<void(CStream&)>& body);
// Writes one `wobj` entry's head: the tag, its comment and the object's class tag line.
void writeSceneryObjectHead(CStream& stream, const char* classTag);

// ---- the world the scenery objects live in ----
// The scenery manager sits below the world objects and the situation: it sees the objects
// through their stream base and reaches the rest through this interface, which start-up
// fills. Without one, nothing a file holds is a world object and there is no world.
class CStreamableObject;
struct SPosition;

class CSceneryWorld {
public:
    virtual ~CSceneryWorld() = default;
    // Whether an object the registry made for a `wobj` entry is a world object.
    virtual bool isWorldObject(CStreamableObject& object) = 0;
    // The world object's own preparation.
    virtual void prepare(CStreamableObject& object) = 0;
    virtual void getPosition(CStreamableObject& object, SPosition& out) = 0;
    virtual std::uint32_t gestalt(CStreamableObject& object) = 0;
    virtual void setGestalt(CStreamableObject& object, std::uint32_t bits) = 0;
    // The upper-cased name of the scenery file the object belongs to; empty for none.
    virtual const StringSB& sceneryFileName(CStreamableObject& object) = 0;
    virtual void setSceneryFileName(CStreamableObject& object, const char* name) = 0;
    // The class tag the object is written under.
    virtual std::uint32_t classTag(CStreamableObject& object) = 0;

    // The situation's list of all world objects in order, copied (the caller may remove).
    virtual void allObjects(std::vector<CStreamableObject*>& out) = 0;
    // The objects the situation keeps after removal while the scenery editor is open.
    virtual void removedObjects(std::vector<CStreamableObject*>& out) = 0;
    // The situation's addObject; appendObject puts it on the list of all objects only.
    virtual void addObject(CStreamableObject& object) = 0;
    virtual void appendObject(CStreamableObject& object) = 0;
    // Out of the world, deleted by the situation.
    virtual void removeObject(CStreamableObject& object) = 0;
    // Deletes the removed objects, the scenery editor's kept ones too.
    virtual void purgeRemovedObjects() = 0;
    virtual bool sceneryEditorOpen() = 0;
    virtual void showLoadingStatus(const char* text) = 0;

    // ---- default models and ground settling ----
    // The raw records of the obstruction database for the globe tile's key, one after another
    // (kObstructionRecordSize bytes each); none without the database.
    virtual void obstructionRecords(int tileX, int tileZ, std::vector<unsigned char>& out) { out.clear(); }
    // The loaded airport nearest the position: its distance in feet (negative without one) and
    // whether the position lies on its surface.
    virtual double nearestAirport(const SPosition&, bool& onSurface) {
        onSurface = false;
        return -1.0;
    }
    // The surface under the position; the ground-type database's answer.
    virtual std::int32_t groundTypeAt(const SPosition& position);
    // A new antenna tower with its lights and model, gestalt 512 and 1024, prepared, added.
    virtual void addTower(const SPosition&, const char* /*name*/, const char* /*model*/, int /*lights*/,
                          int /*colour*/, int /*type*/) {}
    // The airports the navigation data loaded, with their reference positions.
    virtual void loadedAirports(std::vector<CStreamableObject*>&) {}
    virtual void airportPosition(CStreamableObject& airport, SPosition& out) { getPosition(airport, out); }
    virtual bool onAirportSurface(CStreamableObject&, const SPosition&) { return false; }
    // A beacon set up at the position; it stays (on the ground, prepared, added) only for a
    // beacon kind other than 0 and 1. True when it stayed.
    virtual bool addBeacon(const SPosition&) { return false; }
    // The situation's airport objects and navaid model objects.
    virtual void situationAirports(std::vector<CStreamableObject*>&) {}
    virtual void situationNavaidModels(std::vector<CStreamableObject*>&) {}
    virtual void followGround(CStreamableObject&) {}
};

inline constexpr int kObstructionRecordSize = 87;

// Installed by start-up; null: none. Returns the previous world.
CSceneryWorld* setSceneryWorld(CSceneryWorld* world);
CSceneryWorld* sceneryWorld();

// Gestalt bits the scenery manager tests and sets.
namespace sceneryGestalt {
inline constexpr std::uint32_t scenery = 0x100;
inline constexpr std::uint32_t editorSaved = 0x4000;
inline constexpr std::uint32_t plugin = 0x100000;
inline constexpr std::uint32_t keptOnUnload = 0x40000000;
}  // namespace sceneryGestalt
