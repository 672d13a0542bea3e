// Test support: the input singletons a test changes (the key manager, the control event
// manager and the keyboard control's hook and queue), put back when the test ends.
#pragma once
#include <new>

#include "core/input/controls.h"
#include "core/input/dllkeys.h"
#include "core/input/keyboard.h"
#include "core/input/keys.h"
#include "wincore/testing/window_state.h"

// The one key manager has no way to drop its sets, so the test's manager is replaced at
// the end by a new one: with the built-in sets when it had sets at the start, else empty.
// Declare it before anything that holds keys of the manager.
class ScopedKeyManager {
public:
    ScopedKeyManager() : hadSets_(keyManager.setCount() != 0) {}
    ~ScopedKeyManager() {
        keyManager.~CZylKeyManager();
        new (&keyManager) CZylKeyManager;
        if (hadSets_) keyManager.buildDefaultSets();
    }
    ScopedKeyManager(const ScopedKeyManager&) = delete;
    ScopedKeyManager& operator=(const ScopedKeyManager&) = delete;

private:
    bool hadSets_;
};

// The control event manager in charge, the keyboard gate, the key queue, the plug-ins'
// key hooks and the keyboard control's message hook, as the test found them. Declare it
// before the test's own control event manager.
class ScopedControlState {
public:
    ScopedControlState() = default;
    ~ScopedControlState() {
        controlEventManager = manager_;
        keyboardEnabled = enabled_;
        keyQueue = queue_;
        setDllKeyHooks(nullptr, nullptr);
    }
    ScopedControlState(const ScopedControlState&) = delete;
    ScopedControlState& operator=(const ScopedControlState&) = delete;

private:
    CControlEventManager* manager_ = controlEventManager;
    std::uint8_t enabled_ = keyboardEnabled;
    SKeyQueue queue_ = keyQueue;
    MessageHookRestorer hook_{keyMessageHook};
};
