// Between the screen and the software 3D layer's current model frame: where a point falls, and
// the line of sight through a screen point (what the editors' mouse hits on the part they draw).
#pragma once

#include "core/math/vector.h"

// Where a point of the current model frame (feet) falls on the screen, in pixels with their
// fraction; false when it lies out of view.
bool screenOfPoint(const SVector& point, double& x, double& y);
// The same cut to whole pixels.
bool pixelOfPoint(const SVector& point, int& x, int& y);

// From the eye (feet, the current model frame) far out along the view through the pixel.
void viewRayThroughScreen(float x, float y, SVector& from, SVector& to);
