// What the situation's overlay reads of the world: the pick help's lines for what lies under
// the pointer, and the flight-data bar's readings of a vehicle.
#pragma once

#include "core/sim/screen/overlay.h"

class CWorldObject;
class CWorldObjectList;
struct SPosition;

// `hitObject` may be null (terrain); `airports` the situation's airport list, may be null.
void describePickHit(CWorldObject* hitObject, const SPosition& hitPosition, CWorldObject* viewObject,
                     CWorldObjectList* airports, SPickHelpLines& out);

// The situation world's (`CSituationWorld::skyPick`), else the empty sky.
CSkyPickSource& skyPickSource();
// The pick help's lines where the ray hit nothing: the sun, else the moon, with the distance,
// else the star there; false (lines untouched) when the sky has nothing at the point.
bool describeSkyAt(int x, int y, SPickHelpLines& out);

// Read through the vehicle's instrument readers; all 0 for another object. The readers look
// their instruments up again whenever the object differs from the one read last.
SFlightDataReadings flightDataOf(CWorldObject* object);
