// What the exterior cameras reach above them: their target's motion and chase spring, the
// simulation's state, the nearest airport and the tower objects around it.
#pragma once

void installExteriorCameraSeams();
