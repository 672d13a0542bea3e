// A vehicle's sound set as the vehicle sees it. The sets live above the vehicles, so the
// vehicle makes its set through its world (`CVehicleWorld::makeSoundSet`; none: the vehicle is
// silent) and calls it at its events.
#pragma once
#include <cstdint>

class CVehicle;
class StringList;

class CVehicleSoundSet {
public:
    virtual ~CVehicleSoundSet() = default;
    // Once a frame, inside the sound engine's lock.
    virtual void update() = 0;
    // The vehicle became the current object / stopped being it, or sounds pause.
    virtual void activate() = 0;
    virtual void silence() = 0;
    virtual void resume() = 0;
    virtual void bind(bool interiorCamera) = 0;
    virtual void viewChanged(bool interiorCamera) = 0;
    virtual void unbind() = 0;
    virtual void listFiles(StringList& list) = 0;
    virtual void playVehicleEffect(std::uint32_t tag) = 0;
    virtual void stopEffect(std::uint32_t tag) = 0;
};

