#include "core/sim/hooks.h"

#include <memory>

#include "core/base/stream.h"
#include "core/sim/simobject.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

void hookFatal(int line, const char* text) { GTFO_AT("hooks", line, "%s", text); }

}  // namespace

CHook::CHook() : name_("NoName") {}

CHook::CHook(const CHook& other) : CStreamableObject(other) { *this = other; }

CHook& CHook::operator=(const CHook& other) {
    if (this == &other) return *this;
    // A copy starts free: no partner, no force, state 0; its owner is set by its holder.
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

CCaptainHook::~CCaptainHook() { delete hooks_; }

int CCaptainHook::handleTag(const char* tagText, CStream& stream) {
    if (tagText[0] == 'h' && tagText[1] == 'o' && tagText[2] == 'o' && tagText[3] == 'k') {
        auto hook = std::make_unique<CHook>();
        hook->readFrom(stream, 1);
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
        copy->hooks_ = new CHookList;
        CHookIter walker(hooks_);
        while (CHook* hook = walker.getItem(true)) copy->hooks_->append(new CHook(*hook));
    }
    return copy;
}
