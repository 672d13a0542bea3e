/*
 * Pairs hooks on different objects and carries one object by another. A holder reads its hooks
 * from tagged text, and findPartners links a searching hook to a match by setting both partner
 * pointers and both states. On update a hook of the user's vehicle goes from paired to attached,
 * is tested against its break limit, then places the load and sets the forces on both sides, while
 * the load's own holder copies the carrier's motion. setFree undoes both sides of a link. setOwner
 * has to run before any step that needs a world position.
 */
#include "core/sim/hooks.h"

#include <memory>

#include "core/base/stream.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

void hookFatal(int line, const char* text) { GTFO_AT("hooks", line, "%s", text); }

}  // namespace

CHook::CHook() : name_("NoName") {}

// The members already hold their initial values here, so the setFree inside the assignment finds
// no partner and returns. owner_ is not copied and stays null until the holder sets it.
CHook::CHook(const CHook& other) : CStreamableObject(other) { *this = other; }

CHook::~CHook() { setFree(); }

CHook& CHook::operator=(const CHook& other) {
    if (this == &other) return *this;
    // A copy starts free: no partner, no force, state 0; its owner is set by its holder. A
    // partner of the old contents must not keep pointing here.
    setFree();
    name_ = other.name_;
    type_ = other.type_;
    location_ = other.location_;
    tolerance_ = other.tolerance_;
    stretch_ = other.stretch_;
    breakLimit_ = other.breakLimit_;
    find_ = other.find_;
    armed_ = other.armed_;
    physics_ = other.physics_;
    female_ = other.female_;
    partner_ = nullptr;
    force_ = SVector();
    state_ = 0;
    return *this;
}

int CHook::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name_);
            return kHandled;
        case makeTag("type"):
            type_ = stream.readCode();
            return kHandled;
        case makeTag("mLoc"):
            stream.readVector(location_);
            return kHandled;
        case makeTag("tolr"):
            stream.readInt(tolerance_);
            return kHandled;
        case makeTag("stch"):
            stream.readFloat(stretch_);
            return kHandled;
        case makeTag("brak"):
            stream.readFloat(breakLimit_);
            return kHandled;
        case makeTag("find"):
            // The find and male tags carry no value: their presence alone sets the flag, and a
            // hook without male stays female.
            find_ = 1;
            return kHandled;
        case makeTag("male"):
            female_ = 0;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

SPosition CHook::worldPosition() const {
    if (!owner_) hookFatal(__LINE__, "CHook: No Owner");
    return addVector(owner_->position(), owner_->rotateByOrientation(location_));
}

void CHook::placeOwnerAt(const SPosition& p) {
    if (!owner_) hookFatal(__LINE__, "CHook: No Owner");
    // The inverse of worldPosition: with a level owner and the hook at (0, -5, 0), a point at
    // altitude 995 puts the owner's origin at 1000.
    owner_->setPosition(addVector(p, owner_->rotateByOrientation(location_) * -1.0));
}

SPolar CHook::offsetToPartner() const {
    if (!partner_) hookFatal(__LINE__, "CHook: No hook selected");
    // From the difference vector rather than the great-circle polar, which reads a partner
    // straight below as no distance at all.
    return SPolar(subtractPosition(partner_->worldPosition(), worldPosition()));
}

bool CHook::partnerWorldPosition(SPosition& out) const {
    if (!partner_) return false;
    out = partner_->worldPosition();
    return true;
}

void CHook::setFree() {
    if (!partner_) return;
    partner_->force_ = SVector();
    partner_->partner_ = nullptr;
    partner_->state_ = 0;
    force_ = SVector();
    partner_ = nullptr;
    state_ = 0;
}

void CHook::dropLoad() {
    if (!partner_) return;
    state_ = 1;
    partner_->state_ = 1;
    force_ = SVector();
    partner_->force_ = SVector();
}

void CHook::letGo() { dropLoad(); }

void CHook::disarm() {
    // With the flag off, update cannot catch the load again, as it would after letGo alone while
    // the load stays within the tolerance. This hook's force is cleared here as well because
    // dropLoad returns early without a partner.
    armed_ = 0;
    force_ = SVector();
    if (partner_) partner_->force_ = SVector();
    letGo();
}

void CHook::findPartner() {
    if (!situation || !situation->allObjects) return;
    const CWorldObject* user = situation->getUserVehicle();
    const SPosition here = worldPosition();
    // Negative means nothing found yet. Matching hooks at 30, 20 and 20 ft in list order pair with
    // the first, then the second; the third is passed over because 20 is not nearer than 20.
    double best = -1.0;
    CWorldObjectList& objects = *situation->allObjects;
    for (std::uint32_t i = 1; i <= objects.count(); ++i) {
        auto* other = dynamic_cast<CSimulatedObject*>(objects.at(i));
        if (!other || other == user || !other->hookHolder() || !other->hookHolder()->hooks()) continue;
        CHookIter walker(other->hookHolder()->hooks());
        while (CHook* candidate = walker.getItem(true)) {
            if (candidate == partner_ || candidate == this || candidate->type_ != type_ ||
                candidate->isFemale() == isFemale())
                continue;
            const double d = subtractPosition(candidate->worldPosition(), here).length();
            if (best >= 0.0 && d >= best) continue;
            best = d;
            setFree();
            // A candidate held by some other hook is taken from it whole, so no hook is left
            // pointing at a partner that points elsewhere.
            candidate->setFree();
            partner_ = candidate;
            state_ = 1;
            candidate->partner_ = this;
            candidate->state_ = 1;
        }
    }
}

void CHook::update(double) {
    if (state_ == 1 && armed_) {
        const double d = offsetToPartner().radius;
        // The gap must be strictly inside: with a tolerance of 10, 9.5 is caught and 10 is not. A
        // catch goes on to the tow in the same step; pairing left the force at zero, so the break
        // test does not trip first.
        if (static_cast<double>(tolerance_) > d) {
            state_ = 2;
            partner_->state_ = 2;
            partner_->placeOwnerAt(worldPosition());
        }
    }
    if (state_ != 2) return;
    // The break test reads the force of the previous step: this step's is not known yet.
    if (breakLimit_ > 0.0f && force_.length() > static_cast<double>(breakLimit_)) {
        // A limit of 0 never breaks. With a limit of 500, a moving 600 lb load is towed for one
        // step and dropped here on the next.
        dropLoad();
        return;
    }
    applyTow();
}

void CHook::applyTow() {
    if (!partner_) hookFatal(__LINE__, "Hook: No Hook selected");
    if (!owner_) hookFatal(__LINE__, "CHook: No Owner");
    CSimulatedObject* load = partner_->owner_;
    if (!load) hookFatal(__LINE__, "Hook: Hooked object has no owner");
    const SPosition at = worldPosition();
    partner_->placeOwnerAt(at);
    // The load's airspeed decides. Below the rest speed the load is only held in place, so one
    // standing still puts no weight on the carrier.
    if (load->airspeed() >= kRestSpeed) {
        const double weight = load->totalWeight();
        const double mass = weight * CSimulatedObject::kSlugsPerPound;
        const SVector& a = owner_->accelerationWorld();
        // Weight acts down and the load's inertia acts against the carrier's horizontal
        // acceleration: 2 ft/s² along +x gives -2 * mass in x.
        const SVector world(-mass * a.x, -weight, -mass * a.z);
        // Each force is kept in the body axes of its own owner, since the two may be turned
        // differently; the load gets the opposite of the carrier's.
        force_ = owner_->rotateByOrientationTransposed(world);
        partner_->force_ = load->rotateByOrientationTransposed(world * -1.0);
    } else {
        partner_->placeOwnerAt(at);
        force_ = SVector();
        partner_->force_ = SVector();
    }
}

CCaptainHook::~CCaptainHook() {
    releaseAll();
    delete hooks_;
}

int CCaptainHook::handleTag(const char* tagText, CStream& stream) {
    if (tagText[0] == 'h' && tagText[1] == 'o' && tagText[2] == 'o' && tagText[3] == 'k') {
        auto hook = std::make_unique<CHook>();
        hook->readFrom(stream, 1);
        // The list is created with the first hook, so a null hooks_ means no hooks and the other
        // methods treat it that way. The new hook has no owner until setOwner runs.
        if (!hooks_) hooks_ = new CHookList;
        hooks_->append(hook.release());
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CCaptainHook::setOwner(CSimulatedObject* owner) {
    if (!hooks_) return;
    CHookIter walker(hooks_);
    while (CHook* hook = walker.getItem(true)) hook->setOwner(owner);
}

int CCaptainHook::hookCount() const { return hooks_ ? static_cast<int>(hooks_->count()) : 0; }

CHook* CCaptainHook::hookByIndex(int n) const {
    if (n < 1 || n > hookCount()) return nullptr;
    return hooks_->at(static_cast<std::uint32_t>(n));
}

bool CCaptainHook::isAnyHookAttached() const {
    if (!hooks_) return false;
    CHookIter walker(hooks_);
    while (CHook* hook = walker.getItem(true))
        if (hook->state() == 2) return true;
    return false;
}

CCaptainHook* CCaptainHook::clone() const {
    auto* copy = new CCaptainHook;
    if (hooks_) {
        // The copied hooks have no owner, so setOwner must run on the new holder before they are
        // used.
        copy->hooks_ = new CHookList;
        CHookIter walker(hooks_);
        while (CHook* hook = walker.getItem(true)) copy->hooks_->append(new CHook(*hook));
    }
    return copy;
}

CHook* CCaptainHook::hookOfType(std::uint32_t type) const {
    if (!hooks_) return nullptr;
    CHookIter walker(hooks_);
    while (CHook* hook = walker.getItem(true))
        if (hook->type() == type) return hook;
    return nullptr;
}

void CCaptainHook::releaseAll() {
    if (!hooks_) return;
    CHookIter walker(hooks_);
    while (CHook* hook = walker.getItem(true)) hook->setFree();
}

void CCaptainHook::update(double dt) {
    if (!hooks_) return;
    const CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
    CHookIter walker(hooks_);
    while (CHook* hook = walker.getItem(true)) {
        if (!hook->isPhysics()) continue;
        CSimulatedObject* owner = hook->owner();
        if (owner && owner == user) {
            hook->update(dt);
        } else if (hook->state() == 2 && owner && hook->partner()) {
            // The load moves with its carrier.
            const CSimulatedObject* carrier = hook->partner()->owner();
            if (!carrier) hookFatal(__LINE__, "Hook: Hooked object has no owner");
            // Only the motion is copied here; the load's position is set by the carrier's
            // applyTow.
            owner->setVelocityWorld(carrier->velocityWorld());
            owner->setAcceleration(carrier->accelerationWorld());
        }
    }
}

SVector CCaptainHook::totalForce() const {
    SVector sum;
    if (!hooks_) return sum;
    CHookIter walker(hooks_);
    // The forces can be added directly because each is already in the owner's body axes.
    while (CHook* hook = walker.getItem(true))
        if (hook->isPhysics()) sum = sum + hook->force();
    return sum;
}

void CCaptainHook::findPartners() {
    if (!hooks_) return;
    CHookIter walker(hooks_);
    while (CHook* hook = walker.getItem(true))
        if (hook->finds()) hook->findPartner();
}
