// What start-up makes for the simulator windows: the flight event manager (declared where
// the simulation posts to it) and the language list.
#pragma once

#include "core/sim/flightevents.h"

// Chooses the language of the run from "data\Languages.dat" and applies it.
void readLanguageList();
