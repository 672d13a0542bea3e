// Test support: a joystick manager of the test's own in place of the program's, put back
// (and the test's deleted, with the interfaces it still holds) when the test ends.
#pragma once
#include "wincore/joystick.h"

class ScopedJoystickManager {
public:
    ScopedJoystickManager() : previous_(Joystick::joystickManager) { Joystick::joystickManager = new Joystick::CManager; }
    ~ScopedJoystickManager() {
        delete Joystick::joystickManager;
        Joystick::joystickManager = previous_;
    }
    ScopedJoystickManager(const ScopedJoystickManager&) = delete;
    ScopedJoystickManager& operator=(const ScopedJoystickManager&) = delete;

private:
    Joystick::CManager* previous_;
};
