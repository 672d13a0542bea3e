#include "core/models/cameratypes.h"

#include <cstring>

#include "core/base/stream.h"

CCameraTypes cameraTypes;
CCameraTypes cameraSettings;

void CCameraTypes::load(const char* folder, const char* name) {
    count_ = 0;
    CPodFileStream stream(folder, name, "r", "none", CStream::kTextMode);
    if (stream.isOpen()) read(stream);
}

void CCameraTypes::read(CStream& stream) {
    count_ = 0;
    // Top-level objects only: an object's own nested objects do not count.
    char line[CStream::kLineBufferSize];
    int depth = 0;
    while (stream.nextLine(line, CStream::kMaxLine)) {
        const char* text = line + std::strspn(line, " \t");  // written streams are indented
        if (std::strncmp(text, "<bgno>", 6) == 0) {
            if (depth++ == 0) ++count_;
        } else if (std::strncmp(text, "<endo>", 6) == 0 && depth > 0) {
            --depth;
        }
    }
}

void loadUserCameras() { cameraSettings.load("System", "camera.sav"); }
void saveUserCameras() {}
