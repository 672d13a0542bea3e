// Test support: the window procedure's state is global and lasts the whole run, so a test
// puts back what it changed (hooks, the window's globals and input tables) and the next test
// finds it as it was.
#pragma once
#include <cstring>

#include "wincore/syscursor.h"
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

// The window's globals, input tables and system cursor count as the test found them, put
// back when it ends; the typed-key ring is left empty.
class ScopedWindowState {
public:
    ScopedWindowState() {
        std::memcpy(keyDown_, keyDown, sizeof keyDown_);
        std::memcpy(keyReleased_, keyReleased, sizeof keyReleased_);
    }
    ~ScopedWindowState() {
        mainWindow = window_;
        quitRequested = quit_;
        suspendOnTaskSwitch = suspend_;
        appActive = active_;
        appInactive = inactive_;
        appForeground = foreground_;
        waitWhileInactive = waitInactive_;
        keyCodeMask = mask_;
        mouseX = x_;
        mouseY = y_;
        mouseButtons = buttons_;
        std::memcpy(keyDown, keyDown_, sizeof keyDown_);
        std::memcpy(keyReleased, keyReleased_, sizeof keyReleased_);
        clearKeyBuffer();
        while (cursorDisplayCount() < cursorCount_) showCursor(true);
        while (cursorDisplayCount() > cursorCount_) showCursor(false);
    }
    ScopedWindowState(const ScopedWindowState&) = delete;
    ScopedWindowState& operator=(const ScopedWindowState&) = delete;

private:
    platform::WindowHandle window_ = mainWindow;
    int quit_ = quitRequested, suspend_ = suspendOnTaskSwitch;
    int active_ = appActive, inactive_ = appInactive, foreground_ = appForeground, waitInactive_ = waitWhileInactive;
    int mask_ = keyCodeMask, x_ = mouseX, y_ = mouseY, buttons_ = mouseButtons;
    int cursorCount_ = cursorDisplayCount();
    std::uint8_t keyDown_[kKeyCodeCount];
    int keyReleased_[kKeyCodeCount];
};
