// Test support: the input singletons a test changes (the key manager, the control event
// manager and the keyboard control's hook and queue), put back when the test ends.
#pragma once

#include <filesystem>
#include <system_error>

#include "core/input/controls.h"
#include "core/input/dllkeys.h"
#include "core/input/keyboard.h"
#include "core/input/keys.h"
#include "core/input/mouse.h"
#include "wincore/testing/joystick_manager.h"
#include "wincore/testing/window_state.h"
#include "core/input/inputplugins.h"

// A key manager of the test's own in place of the program's, put back when the test ends:
// empty, or with the built-in sets. Declare it before anything that holds keys of it. Its
// key file is one of the current folder (the test's own), where a situation that ends saves
// it instead of failing on a "system" folder the test has no need of; the file made in the
// folder current at the start goes with the manager.
class ScopedKeyManager {
public:
    static constexpr const char* kFileName = "scoped.key";

    explicit ScopedKeyManager(bool builtInSets = false) : previous_(keyManager) {
        std::error_code unknown;
        const std::filesystem::path here = std::filesystem::current_path(unknown);
        if (!unknown) file_ = here / kFileName;
        keyManager = new CZylKeyManager(kFileName);
        if (builtInSets) keyManager->buildDefaultSets();
    }
    ~ScopedKeyManager() {
        delete keyManager;
        keyManager = previous_;
        std::error_code ignored;
        if (!file_.empty()) std::filesystem::remove(file_, ignored);
    }
    ScopedKeyManager(const ScopedKeyManager&) = delete;
    ScopedKeyManager& operator=(const ScopedKeyManager&) = delete;

private:
    CZylKeyManager* previous_;
    std::filesystem::path file_;
};

// The control event manager in charge, the keyboard gate, the key queue, the plug-ins'
// key hooks and the keyboard control's message hook, as the test found them; the joystick
// control's interfaces go to a joystick manager of the test's own. Declare it
// before the test's own control event manager.
class ScopedControlState {
public:
    ScopedControlState() = default;
    ~ScopedControlState() {
        controlEventManager = manager_;
        keyboardEnabled = enabled_;
        keyQueue = queue_;
        setInputPlugins(plugins_);
    }
    ScopedControlState(const ScopedControlState&) = delete;
    ScopedControlState& operator=(const ScopedControlState&) = delete;

private:
    CControlEventManager* manager_ = controlEventManager;
    std::uint8_t enabled_ = keyboardEnabled;
    SKeyQueue queue_ = keyQueue;
    CInputPlugins* plugins_ = setInputPlugins(nullptr);
    MessageHookRestorer hook_{keyMessageHook};
    ScopedJoystickManager joysticks_;
};

// A mouse whose pointer and buttons are where the test puts them (x, y, buttons), with a
// double-click time of 500 ms.
class TestMouse : public CMouseInputDevice {
public:
    void getState(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons) override {
        outX = x;
        outY = y;
        outButtons = buttons;
    }
    unsigned doubleClickTime() const override { return 500; }
};
