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

// The clone of a module without an inner one.
#define AP_SIMPLE_CLONE(Class)              \
    CAirplaneAp* Class::clone() const {     \
        auto* copy = new Class;             \
        copy->assign(*this);                \
        return copy;                        \
    }
