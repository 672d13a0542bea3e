// The exterior cameras: views of the target from outside, each on an orbit placement the user
// turns and stretches with the camera keys. The spot camera orbits with the target's heading,
// the observer keeps a compass bearing, the demo camera jumps to random placements, the chase
// camera trails a vehicle on a spring, the fly-by camera waits ahead of the vehicle, the tower
// camera stands on the nearest airport's tower and the editor camera hovers high above.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/matrix.h"
#include "core/models/camera.h"

class CAirport;

// What an exterior camera reads of its target.
struct SCameraTarget {
    SPosition position;
    double heading = 0.0;  // radians
    double radius = 0.0;   // bounding radius, ft
    std::uint32_t gestalt = 0;
    SVector velocity;           // ft/s, world axes
    SVector acceleration;       // ft/s², world axes
    SMatrix3x3 rotation;        // body axes to world axes
    double frameSeconds = 0.0;  // the target's last frame time
    CChaseCamData* chase = nullptr;
};

// A world object that may carry the tower camera: where it stands and its bounding radius.
struct STowerObject {
    SPosition position;
    double radius = 0.0;
};

// What the exterior cameras reach above them. Without a description the cameras have no
// target; without the airport calls the tower camera takes its fallback place.
struct SExteriorCameraServices {
    bool (*describe)(CWorldObject* target, SCameraTarget& out) = nullptr;
    // Whether the simulation runs (not paused).
    bool (*simulationRunning)() = nullptr;
    // The terrain elevation under a position; null: the globe's.
    double (*groundElevation)(const SPosition& position) = nullptr;
    // The airport nearest to a position with a reference the caller releases, and its
    // reference position; null when there is none.
    CAirport* (*nearestAirport)(const SPosition& near, SPosition& reference) = nullptr;
    bool (*insideAirport)(CAirport* airport, const SPosition& position) = nullptr;
    void (*releaseAirport)(CAirport* airport) = nullptr;
    // The world objects with gestalt 0x2000, in the situation's order.
    void (*towerObjects)(std::vector<STowerObject>& out) = nullptr;
    // The situation's refresh of its views.
    void (*refreshViews)() = nullptr;
};
const SExteriorCameraServices& exteriorCameraServices();  // the camera world's, else the empty record

// Whether cycling through the cameras stops at these families; the camera view window reads
// the spot, fly-by and tower switches too.
extern std::int32_t spotCamCyclable;
extern std::int32_t flyByCamCyclable;
extern std::int32_t towerCamCyclable;
extern std::int32_t chaseCamCyclable;

class CExteriorCam : public CCamera {
public:
    CExteriorCam() = default;
    explicit CExteriorCam(std::uint32_t type) : CCamera(type, false) {}

    int isInteriorView() const override { return 0; }
    std::int32_t getZoom() const override { return exteriorCamZoom; }
    void setZoom(std::int32_t zoom) override;
    void bindKeys() override;
    void unbindKeys() override;
    void setDefaults() override;
    void saveUserView(CCameraPos& record) override;
    void restoreUserView(const CCameraPos& record) override;
    void assign(const CCamera& other) override;

    // The radius at which the target's bounding radius spans 11/16 of the view width.
    virtual void fitToTarget(CWorldObject* target);
    virtual void setPlacement(const SPolar& polar) { placement_ = polar; }
    virtual void panLeft();
    virtual void panRight();
    virtual void panUp();
    virtual void panDown();
    virtual void moveIn();
    virtual void moveOut();
    virtual void moveInFast();
    virtual void moveInSlow();
    virtual void moveOutFast();
    virtual void moveOutSlow();
    virtual void zoomIn();
    virtual void zoomOut();

    const SPolar& placement() const { return placement_; }
    const SPolar& preset(int index) const { return presets_[index]; }  // 0..3
    bool needsPlacement() const { return needsPlacement_ != 0; }

    // The twelve keys and their commands.
    static constexpr int kKeyCount = 12;
    static const SKeyBinding kKeys[kKeyCount];

protected:
    // The target as the services describe it; false without either.
    static bool describeTarget(CWorldObject* target, SCameraTarget& out);
    bool beginFittedUpdate(CWorldObject* target, SCameraTarget& t);
    // The fitted radius for a target of that bounding radius at this camera's zoom.
    void fitRadius(double boundingRadius);
    // The eye: the target's position moved back along the placement.
    void placeEye(const SPosition& target, const SPolar& placement);
    // Lifts the eye to the terrain elevation plus the lift when the terrain is above
    // elevation + lift (or, with `whenBelowTerrain`, above the eye itself).
    void clampToGround(double lift, bool whenBelowTerrain = false);
    // Pans and moves by rates per second of frame step. Moving in stops at a floor: half the
    // target's bounding radius (nothing moves without a target), or 0.
    enum Floor { kNoFloor, kHalfTargetRadius, kZero };
    void turn(double headingDegreesPerSecond, double pitchDegreesPerSecond);
    void stretch(double feetPerSecond, Floor floor);
    // A copy of the same family filled by `assign`.
    template <class T>
    CCamera* copyOf() {
        auto* copy = new T;
        copy->assign(*this);
        return copy;
    }

    SPolar placement_;
    SPolar presets_[4];
};

class CSpotCam : public CExteriorCam {
public:
    CSpotCam() : CExteriorCam(makeTag("spot")) {}
    void update(CWorldObject* target) override;
    CCamera* duplicate() override { return copyOf<CSpotCam>(); }
    void announce() override { announceName("Spot Camera"); }
    int isCyclable() const override { return spotCamCyclable; }

protected:
    explicit CSpotCam(std::uint32_t type) : CExteriorCam(type) {}
};

class CDemoCam : public CSpotCam {
public:
    CDemoCam() : CSpotCam(makeTag("demo")) {}
    void update(CWorldObject* target) override;
    CCamera* duplicate() override { return copyOf<CDemoCam>(); }
    std::int32_t placementTimer() const { return timer_; }

private:
    std::int32_t timer_ = 0;  // 1/65,536 s
};

class CObserverCam : public CExteriorCam {
public:
    CObserverCam() : CExteriorCam(makeTag("obsv")) {}
    void update(CWorldObject* target) override;
    CCamera* duplicate() override { return copyOf<CObserverCam>(); }
    void announce() override { announceName("Observer Camera"); }
};

class CFlyByCam : public CExteriorCam {
public:
    CFlyByCam() : CExteriorCam(makeTag("flyb")) {}
    void update(CWorldObject* target) override;
    CCamera* duplicate() override { return copyOf<CFlyByCam>(); }
    void announce() override { announceName("Fly By Camera"); }
    int isCyclable() const override { return flyByCamCyclable; }
    int isListenerStationary() const override { return 1; }
    void setActive(bool on) override;
    void restoreUserView(const CCameraPos& record) override;
    void assign(const CCamera& other) override;
    float countdown() const { return countdown_; }

private:
    float lead_ = 3.0f;       // s
    float countdown_ = 3.0f;  // s
};

class CTowerCam : public CExteriorCam {
public:
    CTowerCam() : CExteriorCam(makeTag("towr")) {}
    void update(CWorldObject* target) override;
    CCamera* duplicate() override { return copyOf<CTowerCam>(); }
    void announce() override { announceName("Tower Camera"); }
    int isCyclable() const override { return towerCamCyclable; }
    void setActive(bool on) override;
    std::int32_t getZoom() const override { return towerCamZoom; }
    void setZoom(std::int32_t zoom) override;
    std::int32_t getMinZoom() const override { return 0x400; }

private:
    // 3,038 ft south of the target, 100 ft above the terrain there.
    void placeAtFallback(const SPosition& target);
    void placeOnTower(const SPosition& target);
};

class CChaseCam : public CExteriorCam {
public:
    CChaseCam() : CExteriorCam(makeTag("chas")) {}
    void update(CWorldObject* target) override;
    CCamera* duplicate() override { return copyOf<CChaseCam>(); }
    void announce() override { announceName("Chase Camera"); }
    int isCyclable() const override { return chaseCamCyclable; }
};

// The scenery editor's camera: the exterior keys at its own rates, shared like the base.
class CEditorCam : public CExteriorCam {
public:
    CEditorCam() : CExteriorCam(makeTag("edit")) {}
    void update(CWorldObject* target) override;
    void panLeft() override { turn(30.0, 0.0); }
    void panRight() override { turn(-30.0, 0.0); }
    void moveIn() override { stretch(-100.0, kZero); }
    void moveOut() override { stretch(100.0, kNoFloor); }
    void moveInFast() override { stretch(-1000.0, kZero); }
    void moveInSlow() override { stretch(-1.0, kZero); }
    void moveOutFast() override { stretch(1000.0, kNoFloor); }
    void moveOutSlow() override { stretch(10.0, kNoFloor); }
};

// The welcome scene's camera: it circles the target at its fitted distance, and when put back
// to the approach (phase 0) closes in until it orbits again. Its speed ramps up from rest over
// its first frames. Cycling through the cameras never reaches it.
class CIntroCam : public CExteriorCam {
public:
    CIntroCam() : CExteriorCam(makeTag("hwdy")) {}
    // Gives back the airport it holds.
    ~CIntroCam() override;
    CIntroCam(const CIntroCam&) = delete;
    CIntroCam& operator=(const CIntroCam&) = delete;

    int isCyclable() const override { return 0; }
    void update(CWorldObject* target) override;

    std::int32_t phase = 0;  // 0 approach, 1 orbit
    std::uint8_t accelerating = 0;
    double speed = 0.0;  // ft/s
    double targetSpeed = 1215.2;
    double orbitDistance = 0.0;  // ft
    double headingRate = 36.0;   // degrees per second
    double heading = 0.0;        // degrees, 0 to 360

private:
    void advanceHeading(double step);
    void placeAround(const SCameraTarget& target);

    bool started_ = false;
    CAirport* nearestAirport_ = nullptr;
};
