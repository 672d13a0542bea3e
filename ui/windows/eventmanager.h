// What start-up makes for the simulator windows: the flight event manager (declared where
// the simulation posts to it) and the language list.
#pragma once

#include "core/sim/flightevents.h"

// Reads "data\Languages.dat" when it is there.
void readLanguageList();
