// Test support: a file-information hook installed for the life of the object, so that a
// test stopped by a failed assertion still leaves the lookup's hooks as it found them.
#pragma once
#include "support/filelookup.h"

class ScopedFileInfoHook {
public:
    explicit ScopedFileInfoHook(GetFileInfoHook hook) : hook_(hook) { addGetFileInfoHook(hook); }
    ~ScopedFileInfoHook() { removeGetFileInfoHook(hook_); }
    ScopedFileInfoHook(const ScopedFileInfoHook&) = delete;
    ScopedFileInfoHook& operator=(const ScopedFileInfoHook&) = delete;

private:
    GetFileInfoHook hook_;
};
