// Hooks: typed, sexed attachment points in an object's body frame, and the holder that keeps
// a simulated object's hooks. A hook of the user's vehicle pairs with the nearest hook of the
// same type and the other sex on another object, catches it within its tolerance and then
// carries the partner's owner at its own point until the force passes the break limit or the
// hook lets go.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/polar.h"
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
    // Sets the partner free first, so it never points at a dead hook.
    ~CHook() override;

    int handleTag(const char* tagText, CStream& stream) override;

    // The owner's position moved by the hook point turned into world axes; fatal without an
    // owner.
    SPosition worldPosition() const;
    // Moves the owner so that this hook lies at `p`.
    void placeOwnerAt(const SPosition& p);
    // Distance (ft), climb angle and course from this hook to its partner; fatal without one.
    SPolar offsetToPartner() const;
    // The partner's world position; false, `out` untouched, without a partner (gauges and
    // scripts ask for it at any time).
    bool partnerWorldPosition(SPosition& out) const;
    // One step of a hook of the user's vehicle: capture within the tolerance while armed, the
    // break test on the previous step's force, then the tow.
    void update(double dt);
    // Holds the partner's owner at this hook and loads both owners (state 2).
    void applyTow();
    // Drops the load; the two stay paired and may catch again.
    void letGo();
    // Pairs with the nearest free-to-take hook of the same type and the other sex on another
    // object of the situation.
    void findPartner();
    // Unlinks this hook and its partner: both free, no force.
    void setFree();
    // Clears the armed flag and both forces, then lets go.
    void disarm();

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
    void setForce(const SVector& force) { force_ = force; }
    void setArmed(bool on) { armed_ = on ? 1 : 0; }
    void setPhysics(bool on) { physics_ = on ? 1 : 0; }
    void setFemale(bool on) { female_ = on ? 1 : 0; }
    void setStretch(float stretch) { stretch_ = stretch; }
    void setBreakLimit(float limit) { breakLimit_ = limit; }
    void setLocation(const SVector& location) { location_ = location; }

private:
    // The load's speed below which it adds no force: 0.01 in single precision.
    static constexpr double kRestSpeed = 0.009999999776482582;
    // Both sides back to state 1 and their forces cleared: a dropped load no longer weighs on
    // the carrier.
    void dropLoad();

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
    // The first hook of this type, or null.
    CHook* hookOfType(std::uint32_t type) const;
    // Every paired hook and its partner set free.
    void releaseAll();
    // One sub-step: the user's vehicle's hooks capture and tow; an attached hook of any other
    // object moves its owner with the carrier.
    void update(double dt);
    // Sums over the hooks that take part in the simulation, body axes of the owner.
    SVector totalForce() const;
    SVector totalMoment() const { return SVector(); }
    // `findPartner` for every hook that searches.
    void findPartners();

    CHookList* hooks() const { return hooks_; }

private:
    CHookList* hooks_ = nullptr;
};
