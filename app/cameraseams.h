// What the cameras reach above them, as the program's camera world (`CCameraWorld`) serves it:
// the cameras' own record (filled by app/modelseams.cpp), the cockpit camera's (by
// app/cockpitcamseams.cpp) and the exterior cameras' (here: their target's motion and chase
// spring, the simulation's state, the nearest airport and the tower objects around it).
#pragma once

#include "core/models/camera.h"
#include "core/models/cameraworld.h"
#include "core/models/exteriorcamera.h"
#include "core/models/interiorcamera.h"

struct SProgramCameraRecords {
    SCameraServices cameras;
    SExteriorCameraServices exterior;
    SCockpitCameraServices cockpit;
};
// The records the program's camera world serves, and the world; the install functions fill
// their record and put the world in place.
SProgramCameraRecords& programCameraRecords();
CCameraWorld& programCameraWorld();

void installExteriorCameraSeams();
