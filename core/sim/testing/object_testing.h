// Test support for world objects: reading an object from text, writing one to text, and a
// scope that puts back the user, view and focus objects.
#pragma once

#include <string>

#include "core/base/stream.h"
#include "core/sim/worldobject.h"
#include "platform/testing/temp_folder.h"

// Reads the object from a text stream of the given purpose.
inline void readFromText(CWorldObject& object, const std::string& text, const char* purpose = "levl") {
    std::string copy = text;
    CMemoryStream in(copy.data(), static_cast<std::uint32_t>(copy.size()), purpose, 0, CStream::kTextMode);
    object.readFrom(in, 1);
}

// The object's body as text written with the given purpose (no begin and end lines).
inline std::string bodyText(CWorldObject& object, const char* purpose) {
    CMemoryStream out(1u << 16, purpose, 0, CStream::kTextMode);
    object.writeBody(out);
    return std::string(out.getData(), out.tell());
}

class ScopedAttentionObjects {
public:
    ScopedAttentionObjects() : current_(gCurrentObject), camera_(gCameraObject), focus_(gFocusObject) {}
    ~ScopedAttentionObjects() {
        gCurrentObject = current_;
        gCameraObject = camera_;
        gFocusObject = focus_;
    }
    ScopedAttentionObjects(const ScopedAttentionObjects&) = delete;
    ScopedAttentionObjects& operator=(const ScopedAttentionObjects&) = delete;

private:
    CWorldObject* current_;
    CWorldObject* camera_;
    CWorldObject* focus_;
};

// A fresh temporary folder made current while the scope lives, for tests that write files.
class ScopedTempCurrentFolder {
public:
    ScopedTempCurrentFolder() : current_(folder_.path()) {}

private:
    TempFolder folder_;
    ScopedCurrentFolder current_;
};
