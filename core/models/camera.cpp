#include "core/models/camera.h"

#include "core/base/stream.h"

CCameraManager::~CCameraManager() = default;

void CCameraManager::readFrom(CStream& stream, int) { stream.skipObject(); }

void CChaseCamData::readFrom(CStream& stream, int) { stream.skipObject(); }

CCameraManager* CCameraManager::clone() const {
    auto* copy = new CCameraManager;
    DSTypedIter<CCamera> walker(const_cast<DSTypedList<CCamera>*>(&cameras_));
    while (CCamera* camera = walker.getItem(true)) {
        CCamera* made = copy->addCamera(camera->tag(), 0, nullptr);
        if (camera == current_) copy->current_ = made;
    }
    return copy;
}

CCamera* CCameraManager::findCamera(std::uint32_t tag, int) const {
    for (std::uint32_t i = 1; i <= cameras_.count(); ++i)
        if (cameras_.at(i)->tag() == tag) return cameras_.at(i);
    return nullptr;
}

bool CCameraManager::selectCameraByTag(std::uint32_t tag) {
    CCamera* camera = findCamera(tag, 0);
    if (!camera) return false;
    current_ = camera;
    return true;
}

int CCameraManager::nextCamera() {
    const std::uint32_t n = cameras_.count();
    if (n < 2 || !current_) return 0;
    const std::uint32_t i = cameras_.findIndex(current_);
    current_ = cameras_.at(i % n + 1);
    return 1;
}

int CCameraManager::previousCamera() {
    const std::uint32_t n = cameras_.count();
    if (n < 2 || !current_) return 0;
    const std::uint32_t i = cameras_.findIndex(current_);
    current_ = cameras_.at(i == 1 ? n : i - 1);
    return 1;
}

bool CCameraManager::selectCamera(int) {
    if (!current_ && cameras_.count()) {
        current_ = cameras_.first();
        return true;
    }
    return false;
}

void CCameraManager::removeAllCameras() {
    current_ = nullptr;
    DSTypedIter<CCamera> walker(&cameras_);
    while (CCamera* camera = walker.getItem(true)) delete camera;
    cameras_.removeAll();
}

CCamera* CCameraManager::addCamera(std::uint32_t classTag, int, const char*) {
    auto* camera = new CCamera(classTag);
    cameras_.append(camera);
    return camera;
}

void CCameraManager::prepareCameras() {
    if (!current_) current_ = firstUsableCamera();
    for (std::uint32_t i = 1; i <= cameras_.count(); ++i) cameras_.at(i)->prepare();
}
