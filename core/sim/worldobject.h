// The base of everything placed in the simulated world: identifier, type tag, position,
// detail level, gestalt flags (what kind of object it is and how it is treated), state bits
// (how far it has been prepared), holder, serial number and deletion mark.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/object/eventhdl.h"
#include "support/stringsb.h"
#include "support/tag.h"

class CModelManager;
class CWorldObject;
struct SSegmentHit;
struct SResourceRecord;

// A replicated value as the network client decoded it: a position for `posi`, three
// orientation angles for `orie`; values of other tags carry nothing an object reads here.
struct SStateRecord {
    std::uint32_t tag = 0;
    bool decoded = false;  // false when the value did not read as its tag's form
    SPosition position;
    double angles[3] = {};
};

// Gestalt bits. Only the low 24 are stored in files; the top eight exist at run time only.
namespace gestalt {
inline constexpr std::uint32_t visible = 0x1;
inline constexpr std::uint32_t simulated = 0x2;  // goes into the simulated-objects list
inline constexpr std::uint32_t hasModel = 0x4;   // a model manager holds a model
inline constexpr std::uint32_t hasCameras = 0x8;
inline constexpr std::uint32_t selectable = 0x10;    // may become the current object
inline constexpr std::uint32_t modelDefault = 0x20;  // set by model objects, read by nobody
inline constexpr std::uint32_t current = 0x40;
inline constexpr std::uint32_t user = 0x80;  // the user vehicle
inline constexpr std::uint32_t scenery = 0x100;
inline constexpr std::uint32_t notSaved = 0x200;
inline constexpr std::uint32_t placed = 0x400;
inline constexpr std::uint32_t hitKind4 = 0x800;  // segment hits report kind 4
inline constexpr std::uint32_t noGroundFollow = 0x1000;
inline constexpr std::uint32_t tower = 0x2000;
inline constexpr std::uint32_t editor1 = 0x4000;
inline constexpr std::uint32_t proximity = 0x8000;  // may be near another object
inline constexpr std::uint32_t distanceHidden = 0x10000;
inline constexpr std::uint32_t lowered = 0x20000;  // sits 6 ft below the ground
inline constexpr std::uint32_t editor2 = 0x40000;
inline constexpr std::uint32_t castsShadow = 0x80000;
inline constexpr std::uint32_t sceneryManager = 0x100000;
inline constexpr std::uint32_t noZ = 0x200000;
inline constexpr std::uint32_t zSorted = 0x400000;
inline constexpr std::uint32_t noZUnderlay = 0x800000;
inline constexpr std::uint32_t fileMask = 0xFFFFFF;
inline constexpr std::uint32_t vehicle = 0x20000000;
inline constexpr std::uint32_t interior = 0x40000000;
inline constexpr std::uint32_t modelObject = 0x80000000;
}  // namespace gestalt

// The objects that hold the user's attention: the user object, the view object and the
// focus object (set together with the view object). The situation owns them.
extern CWorldObject* gCurrentObject;
extern CWorldObject* gCameraObject;
extern CWorldObject* gFocusObject;

// The distance-hiding radius in statute miles (section Graphics, distanceHidingRadius).
extern int distanceHidingRadius;

// Counts objects removed, read or placed (other than simulated ones): indexes over positions
// rebuild when it moves.
extern std::uint32_t worldPlacementEpoch;

class CWorldObject : public CStreamableObject, public CEventHandler {
public:
    static constexpr std::uint32_t kStatePrepared = 0x1;
    static constexpr std::uint32_t kStateSecondPass = 0x2;

    CWorldObject();
    CWorldObject(const CWorldObject&) = delete;
    CWorldObject& operator=(const CWorldObject&) = delete;
    // Takes the object out of the situation's lists (not deleting it).
    ~CWorldObject() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // The class tag the registry makes the class by.
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("wobj"), out); }

    virtual CWorldObject* clone();
    CStreamableObject* spawnCopy() override { return clone(); }
    // Type, position, delete mark, transient flag, gestalt, state bits, detail level and
    // holder; never the identifier or the serial.
    virtual void copyFrom(const CWorldObject& other);
    virtual CModelManager* selectModelManager() { return nullptr; }
    virtual void submitForDrawing();
    virtual void draw();
    virtual void drawDetail() {}
    virtual void perFrameRunning() {}
    virtual double getRadius() { return 1.0; }
    // Cockpit hooks; the vehicle fills the key hooks (a key code with its modifier bits, pressed
    // and released; 1 when the cockpit took it) and the cockpit drawing.
    virtual int keyPressed(std::uint32_t) { return 0; }
    virtual int keyReleased(std::uint32_t) { return 0; }
    virtual bool cockpitReady() { return true; }
    virtual bool outsideVisible() { return true; }
    // Whether drawCockpit would draw now: the 2D pass locks the frame only for a cockpit.
    virtual bool drawsCockpit() const { return false; }
    virtual int drawCockpit() { return 0; }
    virtual void beforeSimulate() {}
    virtual void simulate() {}
    virtual void afterSimulate() {}
    virtual void setHolder(CWorldObject* holder) { holder_ = holder; }
    virtual CWorldObject* getHolder() { return holder_; }
    virtual std::uint32_t makeCurrent(int becomeCurrent, int withCamera);
    virtual void rebindKeys();
    virtual void detachKeys() { releaseKeys(); }
    virtual void getPosition(SPosition& out) const { copyPosition(out, position_); }
    virtual void getPositionCopy(SPosition& out) const { copyPosition(out, position_); }
    virtual void setPosition(const SPosition& position) {
        copyPosition(position_, position);
        if (!movesBySimulation()) ++worldPlacementEpoch;
    }
    // Simulated objects move every frame; indexes over positions walk them instead.
    virtual bool movesBySimulation() const { return false; }
    virtual void stopSlew(int) {}
    virtual void Prepare() { bindKeys(); }
    virtual void markState2() { stateBits_ |= kStateSecondPass; }
    // The video mode or colour depth changed: art drawn in the old colours is made again.
    virtual void displayChanged() {}
    virtual void afterPrepare() {}
    // Finishes an object made outside a situation file (plug-ins place such objects).
    virtual void completeLoad() {}
    // 0 clears every state bit, anything else is ORed in.
    virtual void setStateBits(std::uint32_t bits);
    virtual std::uint32_t testStateBits(std::uint32_t mask) const { return stateBits_ & mask; }
    virtual void reduceToAnimated() {}
    virtual std::uint32_t testGestalt(std::uint32_t mask) const { return gestalt_ & mask; }
    // A model object (CModelObject and what derives from it).
    bool isModelObject() const { return testGestalt(gestalt::modelObject) != 0; }
    virtual void setGestalt(std::uint32_t bits) { gestalt_ |= bits; }
    // True when every one of the bits is set after the toggle.
    virtual bool toggleGestalt(std::uint32_t bits);
    // Clears the bits only when all of them are set.
    virtual void clearGestalt(std::uint32_t bits);
    virtual void startSounds() {}
    // Once a frame, with the sound engine locked and the listener set.
    virtual void updateSounds() {}
    virtual void stopSounds() {}
    virtual void pauseSounds() {}
    virtual void resumeSounds() {}
    // Network state records of a vehicle another pilot flies, or of the user's vehicle on its
    // announcement (`newObject`): the position arrives as `posi`.
    virtual void applyPositionRecords(int count, const SStateRecord* records, bool newObject);
    virtual void listFiles(StringList&) {}
    virtual void gatherResources(SResourceRecord&) {}
    virtual void gatherResourceNames(StringList&) {}
    virtual void findArtFile(StringList& list, const char* name);
    virtual void findSoundFile(StringList& list, const char* name);
    virtual void markForDeletion() { deleteMark_ = 1; }
    virtual bool isPlacedObject() const { return (gestalt_ & (gestalt::scenery | gestalt::notSaved)) != 0; }
    virtual void followGround();
    virtual std::int32_t getDetailLevel() const { return detailLevel_; }
    virtual void setDetailLevel(std::int32_t level) { detailLevel_ = level; }
    virtual int intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit);
    virtual bool isVisible();
    virtual void bindKeys() {}
    virtual void releaseKeys() {}

    const StringSB& identifier() const { return identifier_; }
    void setIdentifier(const char* text) { identifier_ = text; }
    // The upper-cased name of the scenery file the object belongs to; empty for none.
    const StringSB& sceneryFileName() const { return sceneryFile_; }
    void setSceneryFileName(const char* name) { sceneryFile_ = name; }
    const char* typeText() const { return type_; }
    std::uint32_t typeTag() const;
    const SPosition& position() const { return position_; }
    std::uint32_t serial() const { return serial_; }
    // The identifier a network peer knows the object by; 0 for local objects.
    std::uint32_t remoteId() const { return remoteId_; }
    void setRemoteId(std::uint32_t id) { remoteId_ = id; }
    // Set on vehicles made for a network peer.
    bool isRemote() const { return remote_ != 0; }
    void setRemote(bool on) { remote_ = on ? 1 : 0; }
    std::uint32_t gestaltBits() const { return gestalt_; }
    std::int32_t deleteMark() const { return deleteMark_; }
    std::int32_t transient() const { return transient_; }
    void setTransient(std::int32_t value) { transient_ = value; }

    // The serial the next object will take.
    static std::uint32_t nextSerialNumber();

protected:
    void setType(const char* fourCharacters);

    StringSB identifier_;
    StringSB sceneryFile_;
    char type_[5] = {'w', 'o', 'b', 'j', 0};
    SPosition position_;
    std::uint32_t serial_ = 0;
    std::uint32_t remoteId_ = 0;
    std::uint8_t remote_ = 0;
    std::int32_t transient_ = 0;
    std::int32_t deleteMark_ = 0;
    std::int32_t detailLevel_ = 1;
    std::uint32_t stateBits_ = 0;
    CWorldObject* holder_ = nullptr;
    std::uint32_t gestalt_ = 0;
};
