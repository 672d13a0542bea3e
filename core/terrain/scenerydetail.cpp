#include "core/terrain/scenerydetail.h"

int sceneryDetailLevel = 5;
float desiredMinPossibleVisibility = 500.0f;
float desiredMaxPossibleVisibility = 316800.0f;

void setSceneryDetailLevel(int level) {
    if (level == sceneryDetailLevel) return;
    sceneryDetailLevel = level;
    // The situation is told here once it exists.
}
