// The landing-gear handle: keeps the handle, refuses it while the gear travels or (with a
// ground lock) to raise it on the ground, and moves the wheels when the gear has power. It can
// raise and lower the gear by itself while the AI pilot flies, and lower it without power once.
#pragma once

#include <cstdint>

#include "core/subsystems/enginesubsystem.h"

class CGearMover;

class CGearControl : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    CGearControl();
    CGearControl(const CGearControl& other) : CGearControl() { *this = other; }
    CGearControl& operator=(const CGearControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    void connect() override;
    CGearControl* clone() const override;
    void updateActivity() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void setGearHandle(std::int32_t v);
    virtual bool isGearMoving() const;
    void gearDown() { setGearHandle(1); }
    void gearUp() { setGearHandle(0); }
    void emergencyGearDown() {
        forced_ = 1;
        setGearHandle(1);
    }
    void toggleGear() { setGearHandle(handle_ ? 0 : 1); }

    std::int32_t handle() const { return handle_; }
    std::int32_t gear() const { return gear_; }
    std::int32_t autoControl() const { return autoControl_; }

private:
    bool onGround() const;
    bool hasPower() const;

    CGearMover* gearManager_ = nullptr;
    CGearMover* wheelManager_ = nullptr;
    std::int32_t handle_ = 1;
    std::int32_t gear_ = 1;
    std::int32_t forced_ = 0;
    std::int32_t autoControl_ = 0;
    std::int32_t hydraulic_ = 0;
    std::int32_t groundLock_ = 0;
};
