// The running situation as the rest of the program reaches it: the one situation, its start
// and stop, and the free functions around it. A file that calls the situation's members
// includes core/sim/situation.h for the class.
#pragma once

#include <cstdint>

#include "support/stringsb.h"

class CSituation;
class CWorldObject;
class CWorldObjectList;

// The one running situation; null before start-up and after shut-down.
extern CSituation* situation;
// The day phase of the situation flying now (0 dawn, 1 day, 2 dusk, 3 night), handed to the
// effects it lays down; day while none flies.
int flyingDayPhase();

// Constructs the situation and runs its start-up work.
void startSituation();
void stopSituation();

// The running situation's object with the serial number; null without a situation or object.
CWorldObject* findWorldObjectBySerial(std::uint32_t serial);

// The objects of the situation being loaded (its object list while a load runs).
extern CWorldObjectList* loadingObjects;

// The file name a situation name stands for: ".sit" appended when the name has no dot, and
// the folder "world\" put before it when it has no backslash.
StringSB situationFilePath(const char* name);
