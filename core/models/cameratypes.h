// What the camera family reads at start: the camera types ("data\cameras.txt") and the saved
// camera settings ("system\camera.sav"). So far each file's objects are counted and passed
// over; a missing file holds none.
#pragma once

#include <cstdint>

class CStream;

class CCameraTypes {
public:
    // Reads the file's objects; the previous count is dropped.
    void load(const char* folder, const char* name);
    void read(CStream& stream);
    std::uint32_t count() const { return count_; }

private:
    std::uint32_t count_ = 0;
};

extern CCameraTypes cameraTypes;     // data\cameras.txt
extern CCameraTypes cameraSettings;  // system\camera.sav

// The user-defined cameras of "system\camera.sav": read at start-up, written at shut-down
// (nothing is written until the cameras can be edited).
void loadUserCameras();
void saveUserCameras();
