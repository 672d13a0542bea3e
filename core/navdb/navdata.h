// The navigation-data manager's global. The manager builds airports and navaid models, which
// are world objects, so the class itself lives above them (core/sim/navdatamanager.h); the
// records here reach it through seams (the runway's ILS collector).
#pragma once

class CNavDataManager;

// The manager the situation created; null without one.
extern CNavDataManager* gDBCache;
