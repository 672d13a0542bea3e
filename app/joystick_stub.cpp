// Least form until the joystick control lands: the program has none.
#include "app/controls.h"

CControl* createJoystickControl() { return nullptr; }
