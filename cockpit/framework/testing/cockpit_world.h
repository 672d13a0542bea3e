// Test support: a situation of its own for the while (its shared picture store, its cursor
// calls through a test mouse, its daylight) in a folder of its own, where the test writes the
// art and data files it needs. The previous situation and folder come back at the end.
#pragma once

#include <string>

#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "core/input/mouse.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/situation.h"
#include "platform/testing/temp_folder.h"

class ScopedCockpitWorld {
public:
    ScopedCockpitWorld() : previous_(situation), cursor_(CMouseInputDevice::currentCursor) {
        world_ = new CSituation;
        situation = world_;
        world_->mouseDevice = new TestMouse;  // the situation deletes it
    }
    ~ScopedCockpitWorld() {
        delete world_;
        situation = previous_;
        CMouseInputDevice::currentCursor = cursor_;
    }
    ScopedCockpitWorld(const ScopedCockpitWorld&) = delete;
    ScopedCockpitWorld& operator=(const ScopedCockpitWorld&) = delete;

    CSituation& world() { return *world_; }

private:
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    CSituation* previous_;
    CMouseCursor* cursor_;
    CSituation* world_ = nullptr;
};

// Reads an object of a panel file from text ("<bgno>" ... "<endo>").
inline void readPanelObject(CStreamableObject& object, const std::string& text) {
    std::string copy = text;
    CMemoryStream in(copy.data(), static_cast<std::uint32_t>(copy.size()), "sveh", 0, CStream::kTextMode);
    object.readFrom(in, 1);
}
