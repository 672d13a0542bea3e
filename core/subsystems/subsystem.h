// The base of aircraft subsystems, so far as far as the looped sounds and the air subsystem
// need it: the class tag, the unit identifier that messages are addressed to and the owner.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/object/eventhdl.h"

class CSimulatedObject;

class CSubsystem : public CStreamableObject, public CEventHandler {
public:
    CSubsystem() = default;
    // The tag is the class tag and the unit identifier.
    explicit CSubsystem(std::uint32_t classTag) : classTag_(classTag), unitId_(classTag) {}
    ~CSubsystem() override = default;

    // The subsystem's on/off state: 0 off, non-zero on.
    virtual int getState() const { return 0; }
    // The regular per-step operation, given the elapsed seconds.
    virtual void poll(float& elapsed) { (void)elapsed; }

    std::uint32_t classTag() const { return classTag_; }
    std::uint32_t unitId() const { return unitId_; }
    void setUnitId(std::uint32_t tag) { unitId_ = tag; }
    std::int32_t unitNumber() const { return unitNumber_; }
    // The vehicle the subsystem belongs to; none until it is attached.
    CSimulatedObject* owner() const { return owner_; }
    void setOwner(CSimulatedObject* owner) { owner_ = owner; }

protected:
    std::uint32_t classTag_ = 0;
    std::uint32_t unitId_ = 0;
    std::int32_t unitNumber_ = 1;
    CSimulatedObject* owner_ = nullptr;
};
