// The announcement and dependent bases of powered subsystems, as far as the air subsystem
// needs them so far: the unit identifier (`unId`) and the message address test. Wires,
// proxies, announcers and the bus load come with the subsystem framework.
#pragma once

#include <cstdint>

#include "core/subsystems/subsystem.h"

class CAnnouncement : public CSubsystem {
public:
    using CSubsystem::CSubsystem;
};

class CDependent : public CAnnouncement {
public:
    explicit CDependent(std::uint32_t classTag) : CAnnouncement(classTag) {}

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // Copies the description of another dependent; nothing when given itself.
    CDependent& operator=(const CDependent& other);

    int getState() const override { return state_; }
    bool isActive() const { return active_ != 0; }

protected:
    std::int32_t state_ = 1;
    std::int32_t active_ = 0;
};
