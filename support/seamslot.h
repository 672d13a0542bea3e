// Where a lower unit keeps the implementation of a seam the program installs: the one
// installed, else the unit's silent one, whose answers hold until the program fills the seam.
#pragma once

template <class T>
class SeamSlot {
public:
    // Returns the previous implementation (null for the silent one); null puts the silent one back.
    T* install(T* next) {
        T* const previous = installed_;
        installed_ = next;
        return previous;
    }
    T& get() { return installed_ ? *installed_ : silent_; }

private:
    T silent_;
    T* installed_ = nullptr;
};
