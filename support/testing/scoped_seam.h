// Test support: installs a seam's implementation for a test's while and puts back the one
// that was there. Every seam is installed by a setter that returns the previous one.
#pragma once

template <class T>
class ScopedSeam {
public:
    using Setter = T* (*)(T*);
    ScopedSeam(Setter set, T* installed) : set_(set), previous_(set(installed)) {}
    ~ScopedSeam() { set_(previous_); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;
    T* previous() const { return previous_; }

private:
    Setter set_;
    T* previous_;
};
