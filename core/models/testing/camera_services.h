// Test support: the cameras' records as a test hands them in. The first record handed in puts
// a camera world of the tests in place, which serves the records handed in since; each call
// returns the record it replaces, for the test to hand back.
#pragma once

#include "core/models/camera.h"
#include "core/models/cameraworld.h"
#include "core/models/exteriorcamera.h"
#include "core/models/interiorcamera.h"

namespace cameratesting {

class CRecordWorld : public CCameraWorld {
public:
    const SCameraServices* cameras() override { return &cameras_; }
    const SExteriorCameraServices* exteriorCameras() override { return &exterior_; }
    const SCockpitCameraServices* cockpitCameras() override { return &cockpit_; }

    SCameraServices cameras_;
    SExteriorCameraServices exterior_;
    SCockpitCameraServices cockpit_;
};

inline CRecordWorld& recordWorld() {
    static CRecordWorld world;
    setCameraWorld(&world);
    return world;
}

template <class Record>
Record swap(Record& slot, const Record& next) {
    const Record previous = slot;
    slot = next;
    return previous;
}

}  // namespace cameratesting

inline SCameraServices useCameraServices(const SCameraServices& next) {
    return cameratesting::swap(cameratesting::recordWorld().cameras_, next);
}
inline SExteriorCameraServices useExteriorCameraServices(const SExteriorCameraServices& next) {
    return cameratesting::swap(cameratesting::recordWorld().exterior_, next);
}
inline SCockpitCameraServices useCockpitCameraServices(const SCockpitCameraServices& next) {
    return cameratesting::swap(cameratesting::recordWorld().cockpit_, next);
}
