// Hooks: typed, sexed attachment points in an object's body frame, and the holder that keeps
// a simulated object's hooks. Only what the carried loads need today: reading, the owner, the
// world position and the lookups; pairing and carriage come with the hook subsystem.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CSimulatedObject;

class CHook : public CStreamableObject {
public:
    CHook();
    CHook(const CHook& other);
    CHook& operator=(const CHook& other);
    ~CHook() override = default;

    int handleTag(const char* tagText, CStream& stream) override;

    // The owner's position moved by the hook point turned into world axes; fatal without an
    // owner.
    SPosition worldPosition() const;

    void setOwner(CSimulatedObject* owner) { owner_ = owner; }
    CSimulatedObject* owner() const { return owner_; }
    const StringSB& name() const { return name_; }
    std::uint32_t type() const { return type_; }
    const SVector& location() const { return location_; }
    std::int32_t tolerance() const { return tolerance_; }
    float stretch() const { return stretch_; }
    float breakLimit() const { return breakLimit_; }
    bool finds() const { return find_ != 0; }
    bool isFemale() const { return female_ != 0; }
    bool isArmed() const { return armed_ != 0; }
    bool isPhysics() const { return physics_ != 0; }
    std::int32_t state() const { return state_; }
    // 0 free, 1 partner chosen, 2 attached.
    void setState(std::int32_t state) { state_ = state; }
    CHook* partner() const { return partner_; }
    void setPartner(CHook* partner) { partner_ = partner; }
    const SVector& force() const { return force_; }

private:
    StringSB name_;
    std::uint32_t type_ = 0;
    SVector location_;
    std::int32_t tolerance_ = 0;
    CHook* partner_ = nullptr;
    std::int32_t armed_ = 1;
    std::int32_t physics_ = 1;
    float stretch_ = 0.0f;
    float breakLimit_ = 0.0f;
    std::int32_t find_ = 0;
    SVector force_;
    CSimulatedObject* owner_ = nullptr;
    std::int32_t female_ = 1;
    std::int32_t state_ = 0;
};

class CHookList : public DSTypedList<CHook> {
public:
    CHookList() : DSTypedList(false) {}
};

class CHookIter : public DSTypedIter<CHook> {
public:
    using DSTypedIter::DSTypedIter;
};

// The hooks of one simulated object.
class CCaptainHook : public CStreamableObject {
public:
    CCaptainHook() = default;
    CCaptainHook(const CCaptainHook&) = delete;
    CCaptainHook& operator=(const CCaptainHook&) = delete;
    ~CCaptainHook() override;

    int handleTag(const char* tagText, CStream& stream) override;

    void setOwner(CSimulatedObject* owner);
    // 1-based; null past the end.
    CHook* hookByIndex(int n) const;
    bool isAnyHookAttached() const;
    int hookCount() const;
    // A new holder with copies of every hook, all free.
    CCaptainHook* clone() const;

    CHookList* hooks() const { return hooks_; }

private:
    CHookList* hooks_ = nullptr;
};
