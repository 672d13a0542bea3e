// Cameras: the base every camera family builds on, the cameras made by type through the class
// registry (exterior cameras shared, interior cameras one per vehicle), and the camera manager
// of a viewed object with its camera keys. A camera computes an eye and view angles for its
// target once a step and hands them to the 3D layer, the globe and the sound listener.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/polar.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/object/eventhdl.h"
#include "support/clone.h"
#include "support/stringsb.h"
#include "support/tag.h"

class CWorldObject;
class CCamera;
class CCameraManager;
class CCameraPos;
class CCockpitView;

// What the cameras reach above them, the camera world's first record (cameraworld.h); every
// answer is "no" and every call does nothing until the program fills it.
struct SCameraServices {
    // Whether the virtual-view key of the tag is held.
    bool (*keyHeld)(std::uint32_t tag) = nullptr;
    // Whether the object is the one whose view is shown.
    bool (*isCameraObject)(const CWorldObject* object) = nullptr;
    // The situation's listener update.
    void (*updateListener)(CCamera* camera, const SPosition& eye, const SPolar& orientation, const SVector& velocity,
                           CWorldObject* target) = nullptr;
    // The globe's viewer position and the 3D layer's eye.
    void (*setViewer)(const SPosition& eye) = nullptr;
    // A camera's key bindings: attached, detached, or forgotten with the camera (the
    // manager's `KeyAction` values).
    void (*bindKeys)(CCamera* camera, int action) = nullptr;
    // A manager's six camera keys: bound and attached, detached, or forgotten with the manager.
    void (*managerKeys)(CCameraManager* manager, int action) = nullptr;
    // Shows a translated text: flags 2, a camera's name as a flight event for 5 s; flags
    // 0x20000, a message of the situation.
    void (*announce)(const char* text, std::int32_t flags) = nullptr;
    // Tells the camera object that its camera changed.
    void (*cameraChanged)() = nullptr;
    // The plug-in key dispatch: key tag, key code, 0 and the binding's data.
    void (*pluginKey)(std::uint32_t keyTag, std::uint32_t keyCode, int zero, std::intptr_t userData) = nullptr;
    // Whether the current object has gestalt bit 128.
    bool (*currentObjectNeedsView)() = nullptr;
};
const SCameraServices& cameraServices();  // the camera world's, else the empty record

// Angle units: 65,536 per turn.
constexpr double kCameraPi = 3.1415926535898;
constexpr std::int32_t kRadiansTo16 = 10430;  // 32768 / pi, cut
inline std::int32_t radiansTo16(double radians) { return static_cast<std::int32_t>(radians * kRadiansTo16); }
inline double units16ToRadians(std::int32_t units) { return units * (kCameraPi / 32768.0); }

// The lens steps of the interior and exterior families (16.16 zoom; smaller magnifies).
std::int32_t zoomInStep(std::int32_t zoom, std::int32_t minimum);
std::int32_t zoomOutStep(std::int32_t zoom, std::int32_t maximum);

class CCamera : public CStreamableObject {
public:
    CCamera();
    // A camera of the type that is no family yet: interior or not as told.
    explicit CCamera(std::uint32_t type, bool interior = false);
    ~CCamera() override;
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    virtual void update(CWorldObject* target);
    void update() { update(target_); }
    virtual int isInteriorView() const { return interior_ ? 1 : 0; }
    virtual int isListenerStationary() const { return 0; }
    // One reference less; deleted at none.
    virtual void release();
    virtual void pollViewKeys();
    virtual void setActive(bool on);
    bool isActive() const { return (flags_ & 1) != 0; }
    bool hasDefaults() const { return (flags_ & 2) != 0; }
    virtual void setViewOffsets(std::int32_t pitch16, std::int32_t heading16, bool recentre);
    virtual void setZoom(std::int32_t zoom);
    virtual void applyZoom();
    // The pan rates are the view offsets the pan keys move (angle units); with decay each at
    // once moves a quarter of the frame step towards 0, stopping there.
    virtual void setPanRates(std::int32_t pitchRate, std::int32_t headingRate, bool decay);
    // The camera becomes the current one, its pan rates 0 and its zoom the current zoom.
    virtual void attach(CWorldObject* object);
    virtual void rebindKeys();
    virtual void bindKeys() {}
    virtual void unbindKeys() {}
    virtual void assign(const CCamera& other);
    // Another reference to this camera; families with state per owner make a copy.
    virtual CCamera* duplicate();
    void getEyePosition(SPosition& out) const { out = eye_; }
    virtual void setDefaults() { flags_ |= 2; }
    virtual void deactivate() {
        if (isActive()) setActive(false);
    }
    virtual void drawOverlay() {}
    virtual void saveUserView(CCameraPos& record);
    virtual void restoreUserView(const CCameraPos& record);
    std::uint32_t getType() const { return type_; }
    virtual std::int32_t getZoom() const { return 0x8000; }
    virtual bool getExteriorRenderOffset(SVector&) const { return false; }
    virtual void setExteriorRenderOffset(const SVector&) {}
    virtual int uses3DModel() const { return 0; }
    virtual std::int32_t getMinZoom() const;
    virtual std::int32_t getMaxZoom() const;
    virtual int isCyclable() const { return 1; }
    // Plug-in key bindings: a key tag, or a key code with its modifier bits (code | modifiers << 16).
    virtual void bindPluginKey(std::uint32_t keyTag, std::intptr_t userData);
    virtual void bindPluginKeyCode(std::uint32_t keyCode, std::uint32_t modifiers, std::intptr_t userData);
    virtual void unbindPluginKey(std::uint32_t keyTag);
    virtual void unbindPluginKeyCode(std::uint32_t keyCode, std::uint32_t modifiers);
    // A bound plug-in key fired: hands its tag (or code) and data to the plug-in that bound it.
    virtual void onPluginKey(std::uint32_t id, std::intptr_t userData);

    // A family's key command, run on the camera while it is active. An acknowledged command
    // clears its key's pressed state first and so acts once per key event; the others act on
    // every dispatch while their key is held.
    using KeyCommand = void (*)(CCamera& camera);
    struct SKeyBinding {
        std::uint32_t tag;
        KeyCommand command;
        bool acknowledge;
    };
    // Families call these from `bindKeys` and `unbindKeys`; a tag bound twice keeps its first command.
    void bindKey(std::uint32_t tag, KeyCommand command, bool acknowledge);
    void unbindKey(std::uint32_t tag);
    const std::vector<SKeyBinding>& keyBindings() const { return keyBindings_; }
    // A bound key fired: its command runs on this camera.
    void onKey(std::uint32_t tag);
    virtual void setView(double pitch, double bank, double heading);
    virtual void afterSetView() {}
    virtual void announce() {}
    // The families' announcement: the translated name, shown for 5 seconds.
    static void announceName(const char* name);

    // The camera's type; what callers of the first cameras knew it by.
    std::uint32_t tag() const { return type_; }
    bool isInterior() const { return isInteriorView() != 0; }
    std::int32_t referenceCount() const { return references_; }
    void setReferenceCount(std::int32_t count) { references_ = count; }
    CWorldObject* target() const { return target_; }
    // A camera of a second view (a window's) looks at the camera object without being the
    // view the listener hears from.
    void setSecondView(bool on) { secondView_ = on; }
    void setEyePosition(const SPosition& eye) { eye_ = eye; }
    const SPosition& previousEyePosition() const { return previousEye_; }
    struct SPluginKey {
        std::uint32_t id;
        bool byCode;
        std::intptr_t userData;
    };
    const std::vector<SPluginKey>& pluginKeys() const { return pluginKeys_; }

    // Class-wide state.
    static CCamera* currentCamera;
    static std::int32_t currentZoom;
    static std::int32_t viewPitchOffset;
    static std::int32_t viewHeadingOffset;
    static std::int32_t existingCameraCount;
    static std::int32_t exteriorCamZoom;
    static std::int32_t interiorCamZoom;
    static std::int32_t minCameraZoom;
    static std::int32_t maxCameraZoom;
    static std::int32_t towerCamZoom;
    // The fixed-point view rotation of the last `setView`: pitch, bank and heading in 16-bit
    // angle units, for the software 3D layer.
    static std::int16_t viewRotation16[3];

protected:
    void setType(std::uint32_t type) { type_ = type; }

    std::int32_t needsPlacement_ = 1;
    std::uint32_t type_;
    std::int32_t references_ = 0;
    std::uint32_t flags_ = 0;
    SPosition eye_;
    SPosition previousEye_;
    CWorldObject* target_ = nullptr;

private:
    void refreshBindings();

    bool interior_ = false;
    bool secondView_ = false;
    std::vector<SPluginKey> pluginKeys_;
    std::vector<SKeyBinding> keyBindings_;
};

// Every camera made through CreateCamera; not owning.
std::vector<CCamera*>& cameraList();
CCamera* findCameraByType(std::uint32_t type);
// A camera of the type: the shared exterior one with one reference more, else a new one from
// the class registry (family `came`); null when the registry cannot make it.
CCamera* CreateCamera(std::uint32_t type);

// One cockpit view: a panel with its eye, the panels around it and its exterior render
// settings for the three screen widths (1024, 800 and 640 pixels). Angles are radians here,
// degrees in the file.
class CCockpitPanelEntry : public CStreamableObject {
public:
    CCockpitPanelEntry();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    bool isMain() const { return (entryFlags & 1) != 0; }

    std::uint32_t flags = 0;  // bit n: render offset n given
    std::uint32_t panelId;
    double eyeHeading = 0.0;
    double eyePitch = 0.0;
    double userPitch;
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    SVector eyePosition;
    SVector renderOffset[3];
    double scrollFactorX[3] = {};
    double scrollFactorY[3] = {};
    std::int32_t use3DModel = 0;
    std::uint32_t neighbours[4];   // left, right, up, down
    std::uint32_t entryFlags = 0;  // bit 0: the main panel

    // The user pitch a main panel was last left at; new entries start from it.
    static float lastMainUserPitch;
};

// One user-defined camera placement of "camera.sav".
class CCameraPos : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::uint32_t type = 0;
    std::int32_t defined = 0;
    SPolar polar;
    CCockpitPanelEntry head;
};

CCameraPos& userCamera(int index);  // 0..7

// The camera type list of "data\cameras.txt".
struct SCameraType {
    std::uint32_t tag = 0;
    char name[67] = {};
    std::uint32_t flags = 0;
};
std::vector<SCameraType>& cameraTypeList();

class CCameraManager : public CEventHandler, public CStreamableObject {
public:
    CCameraManager() = default;
    ~CCameraManager() override;
    CCameraManager(const CCameraManager&) = delete;
    CCameraManager& operator=(const CCameraManager&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void assign(const CCameraManager& other);
    virtual CCameraManager* clone() const;
    virtual void releaseAll();
    virtual CCamera* addCameraByType(std::uint32_t type, CStream* stream);
    // A camera made elsewhere.
    virtual void addCamera(CCamera* camera);
    virtual void removeCamera(CCamera* camera);
    virtual CCamera* findCamera(std::uint32_t type) const;
    virtual bool hasCamera(std::uint32_t type) const { return findCamera(type) != nullptr; }
    CCamera* getCurrentCamera() const { return current_; }
    std::uint32_t getCameraCount() const { return static_cast<std::uint32_t>(cameras_.size()); }
    std::uint32_t getCurrentCameraTag() const { return current_ ? current_->getType() : 0; }
    virtual int isCurrentViewInterior() const;
    virtual bool selectCameraByTag(std::uint32_t type);
    // True when there is a current camera and it changed.
    virtual bool selectCamera(bool activate);
    virtual bool nextCamera();
    virtual bool previousCamera();
    virtual void chooseCurrentCamera();
    virtual void updateCurrentCamera(CWorldObject* target);
    virtual void pollViewKeys();
    virtual void drawOverlay();
    virtual void prepareCameras();
    virtual void deactivateAll();
    virtual void addStandardCameras();
    // Hands the vehicle's cockpit manager to every cockpit camera.
    virtual void setCockpitManager(CCockpitView* manager);
    virtual void defineUserCamera(int index);
    virtual void selectUserCamera(int index);
    virtual void rebindKeys();
    virtual void bindKeys();
    virtual void unbindKeys();
    virtual void addFileNames(StringList& list);
    // The camera key handlers bring the camera of their type forward.
    void onCameraKey(std::uint32_t type);
    enum KeyAction { kKeysOff = 0, kKeysOn = 1, kKeysForget = 2 };
    // The six camera keys and the camera type each brings forward.
    static constexpr std::uint32_t kCameraKeys[6][2] = {
        {makeTag("cam1"), makeTag("cock")}, {makeTag("cam2"), makeTag("spot")}, {makeTag("cam3"), makeTag("chas")},
        {makeTag("cam4"), makeTag("obsv")}, {makeTag("cam5"), makeTag("flyb")}, {makeTag("cam6"), makeTag("towr")}};

    void setLocked(bool locked) { locked_ = locked ? 1 : 0; }
    CCamera* getPreviousCamera() const { return previous_; }
    CCamera* cursorCamera() const { return cursor_ < cameras_.size() ? cameras_[cursor_] : nullptr; }
    const StringSB& fileName() const { return fileName_; }

    // What callers of the first managers used.
    std::uint32_t cameraCount() const { return getCameraCount(); }
    CCamera* currentCamera() const { return current_; }
    std::uint32_t currentCameraTag() const { return getCurrentCameraTag(); }
    CCamera* findCamera(std::uint32_t type, int) const { return findCamera(type); }
    bool hasCamera(std::uint32_t type, int) const { return hasCamera(type); }
    CCamera* firstUsableCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
    void removeAllCameras() { releaseAll(); }
    // A camera of the type, from the registry or else a plain one of that type.
    CCamera* addCamera(std::uint32_t type, int flag, const char* description);
    virtual void afterPrepare() {}
    virtual void listFiles(StringList& list) { addFileNames(list); }

private:
    void append(CCamera* camera);
    void moveCursorTo(CCamera* camera);

    std::int32_t suspended_ = 0;
    std::int32_t active_ = 0;
    CCamera* current_ = nullptr;
    CCamera* previous_ = nullptr;
    std::int32_t locked_ = 0;
    std::vector<CCamera*> cameras_;
    std::size_t cursor_ = 0;
    StringSB fileName_;
};

// The chase camera's spring of a simulated object: its settings from the object's data and
// the state the chase camera moves each step. Offsets: x extra distance (ft), y pitch and z
// heading (degrees).
class CChaseCamData : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    CChaseCamData* clone() const { return cloneOf(*this); }
    // One step of dt seconds: the acceleration input, seen from the heading, swings the offsets;
    // the washout brings them back.
    void step(double dt);

    SVector offset;
    SVector gain{100.0, 10.0, 50.0};
    SVector limit{1000.0, 60.0, 180.0};
    SVector washout{0.1, 0.1, 0.1};
    SVector acceleration;  // ft/s², world axes
    SVector filtered;      // lateral, vertical, longitudinal
    SVector filterRates{1.0, 1.0, 1.0};
    float heading = 0.0f;          // radians
    float minimumDistance = 0.0f;  // ft
};
