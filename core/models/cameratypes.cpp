#include "core/models/cameratypes.h"

#include <cstring>

#include "core/base/stream.h"

CCameraTypes cameraTypes;
CCameraTypes cameraSettings;

void CCameraTypes::load(const char* folder, const char* name) {
    count_ = 0;
    CPodFileStream stream(folder, name, "r", "none", CStream::kTextMode);
    if (!stream.isOpen()) return;
    // Top-level objects only: an object's own nested objects do not count.
    char line[CStream::kLineBufferSize];
    int depth = 0;
    while (stream.nextLine(line, CStream::kMaxLine)) {
        if (std::strncmp(line, "<bgno>", 6) == 0) {
            if (depth++ == 0) ++count_;
        } else if (std::strncmp(line, "<endo>", 6) == 0 && depth > 0) {
            --depth;
        }
    }
}
