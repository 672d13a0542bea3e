// The camera files: the camera types every vehicle gets ("data\cameras.txt", plain text: a
// count line, then "tag,name,flag" lines) and the eight user-defined cameras
// ("system\camera.sav", a tagged stream of eight objects).
#pragma once

#include <cstdint>
#include <vector>

#include "core/models/camera.h"

class CStream;

class CCameraTypes {
public:
    // Empties the list and reads the file; a file that does not open gives the five defaults.
    void load(const char* folder, const char* name);
    void read(CStream& stream);
    std::uint32_t count() const { return static_cast<std::uint32_t>(types_.size()); }
    const SCameraType& at(std::uint32_t i) const;
    std::vector<SCameraType>& types() { return types_; }

private:
    std::vector<SCameraType> types_;
};

extern CCameraTypes cameraTypes;  // data\cameras.txt

// The user cameras of "system\camera.sav": read at start-up and when a situation is made,
// written at shut-down. The save is false, the old file kept, when it cannot be written.
void loadUserCameras();
bool saveUserCameras();
