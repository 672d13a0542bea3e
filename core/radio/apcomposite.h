// What every composite autopilot module does with its inner module, which it holds by value:
// gives it the owner and its output links, resets it with itself, and is cloned whole.
#pragma once

#define AP_COMPOSITE_INNER(Class, inner)          \
    void Class::setOwner(CVehicle* vehicle) {     \
        CAirplaneAp::setOwner(vehicle);           \
        inner.setOwner(vehicle);                  \
    }                                             \
    CAirplaneAp* Class::clone() const {           \
        auto* copy = new Class;                   \
        copy->assign(*this);                      \
        return copy;                              \
    }                                             \
    void Class::linkInner() {                     \
        inner.copyOutputLinks(*this);             \
        inner.linkInner();                        \
    }                                             \
    void Class::reset() {                         \
        CAirplaneAp::reset();                     \
        inner.reset();                            \
    }

// A composite whose only own field is its inner module: besides the above, the inner module is
// read and written as a nested object under one tag (written only into a vehicle description)
// and copied by `assign`.
#define AP_COMPOSITE_STREAM(Class, inner, tag, comment)          \
    int Class::handleTag(const char* tagText, CStream& stream) { \
        if (makeTag(tagText) == makeTag(tag)) {                  \
            inner.readFrom(stream, 1);                           \
            return kHandled;                                     \
        }                                                        \
        return CAirplaneAp::handleTag(tagText, stream);          \
    }                                                            \
    void Class::writeBody(CStream& stream) {                     \
        CAirplaneAp::writeBody(stream);                          \
        if (!stream.callerIs("sveh")) return;                    \
        stream.writeTag(tag, comment);                           \
        inner.writeTo(stream, nullptr, nullptr);                 \
    }                                                            \
    AP_COMPOSITE_INNER(Class, inner)                             \
    void Class::assign(const CAirplaneAp& other) {               \
        assignBase(other);                                       \
        if (const auto* o = dynamic_cast<const Class*>(&other))  \
            inner.assign(o->inner);                              \
    }

// The clone of a module without an inner one.
#define AP_SIMPLE_CLONE(Class)              \
    CAirplaneAp* Class::clone() const {     \
        auto* copy = new Class;             \
        copy->assign(*this);                \
        return copy;                        \
    }
