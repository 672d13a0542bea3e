// The line of sight through a screen point, in the software 3D layer's current model frame:
// what the editors' mouse hits on the part they draw there.
#pragma once

#include "core/math/vector.h"

// From the eye (feet, the current model frame) far out along the view through the pixel.
void viewRayThroughScreen(float x, float y, SVector& from, SVector& to);
