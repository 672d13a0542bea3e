// The scenery detail level and the globe's visibility limits kept in the settings file.
#pragma once

extern int sceneryDetailLevel;  // setting, section Graphics

// Stores the level; when it changed, the running situation rebuilds its list of drawn
// objects (once there is a situation to tell).
void setSceneryDetailLevel(int level);

// The smallest and largest visibility (feet) worth a detail cell, written back to the
// settings file and never read from it.
extern float desiredMinPossibleVisibility;
extern float desiredMaxPossibleVisibility;
