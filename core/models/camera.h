// Cameras and the camera manager of an object. So far a camera is its tag and whether it is
// an interior camera; the manager keeps its cameras by tag and reads and skips its
// description. Views, user cameras and the camera types file come with the cameras.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CCamera {
public:
    explicit CCamera(std::uint32_t tag, bool interior = false) : tag_(tag), interior_(interior) {}
    virtual ~CCamera() = default;
    std::uint32_t tag() const { return tag_; }
    // Camera operation 8: true for the cockpit and interior cameras.
    virtual bool isInterior() const { return interior_; }
    virtual void prepare() {}
    virtual void update() {}

private:
    std::uint32_t tag_;
    bool interior_;
};

class CCameraManager : public CStreamableObject {
public:
    CCameraManager() = default;
    ~CCameraManager() override;
    CCameraManager(const CCameraManager&) = delete;
    CCameraManager& operator=(const CCameraManager&) = delete;

    // The cameras' descriptions are passed over whole so far.
    void readFrom(CStream& stream, int callHooks) override;

    virtual CCameraManager* clone() const;
    virtual std::uint32_t cameraCount() const { return cameras_.count(); }
    virtual CCamera* currentCamera() const { return current_; }
    virtual std::uint32_t currentCameraTag() const { return current_ ? current_->tag() : 0; }
    virtual CCamera* findCamera(std::uint32_t tag, int flag) const;
    virtual bool hasCamera(std::uint32_t tag, int flag) const { return findCamera(tag, flag) != nullptr; }
    // Makes the camera with the tag current; false when there is none.
    virtual bool selectCameraByTag(std::uint32_t tag);
    virtual CCamera* firstUsableCamera() const { return cameras_.first(); }
    virtual int nextCamera();
    virtual int previousCamera();
    // True when the view changed.
    virtual bool selectCamera(int flag);
    virtual void removeAllCameras();
    virtual CCamera* addCamera(std::uint32_t classTag, int flag, const char* description);
    virtual void prepareCameras();
    virtual void afterPrepare() {}
    virtual void updateCurrentCamera(void*) {}
    virtual void rebindKeys() {}
    virtual void selectUserCamera(int) {}
    virtual void defineUserCamera(int) {}
    virtual void listFiles(StringList&) {}

private:
    DSTypedList<CCamera> cameras_{false};
    CCamera* current_ = nullptr;
};

// The chase camera's settings of a simulated object.
class CChaseCamData : public CStreamableObject {
public:
    void readFrom(CStream& stream, int callHooks) override;
    CChaseCamData* clone() const { return new CChaseCamData(*this); }
};
