// Test support: the window procedure keeps its message hooks for the whole run, so a test
// takes out again whatever it put in, and the next test finds the table as it was.
#pragma once
#include "wincore/winmain.h"

// Installs the hook for the life of the object.
class ScopedMessageHook {
public:
    explicit ScopedMessageHook(MessageHook hook) : hook_(hook) { addWindowsMessageHook(hook); }
    ~ScopedMessageHook() { removeWindowsMessageHook(hook_); }
    ScopedMessageHook(const ScopedMessageHook&) = delete;
    ScopedMessageHook& operator=(const ScopedMessageHook&) = delete;

private:
    MessageHook hook_;
};

// For a hook that the code under test installs for good (the keyboard control's): takes it
// out at the end unless it was there at the start.
class MessageHookRestorer {
public:
    explicit MessageHookRestorer(MessageHook hook) : hook_(hook), wasInstalled_(isWindowsMessageHookInstalled(hook)) {}
    ~MessageHookRestorer() {
        if (!wasInstalled_) removeWindowsMessageHook(hook_);
    }
    MessageHookRestorer(const MessageHookRestorer&) = delete;
    MessageHookRestorer& operator=(const MessageHookRestorer&) = delete;

private:
    MessageHook hook_;
    bool wasInstalled_;
};
