// What the cameras reach above them, as three records: the cameras' own (`SCameraServices`,
// camera.h), the exterior cameras' (`SExteriorCameraServices`, exteriorcamera.h) and the
// cockpit camera's (`SCockpitCameraServices`, interiorcamera.h). The program fills it; a null
// record, like a null entry, answers "no" and does nothing.
#pragma once

struct SCameraServices;
struct SCockpitCameraServices;
struct SExteriorCameraServices;

class CCameraWorld {
public:
    virtual ~CCameraWorld() = default;

    virtual const SCameraServices* cameras() { return nullptr; }
    virtual const SExteriorCameraServices* exteriorCameras() { return nullptr; }
    virtual const SCockpitCameraServices* cockpitCameras() { return nullptr; }
};

// Returns the previous world; null puts the silent one back.
CCameraWorld* setCameraWorld(CCameraWorld* world);
CCameraWorld& cameraWorld();
