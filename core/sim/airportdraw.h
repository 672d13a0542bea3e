// Runway drawing: pavement, painted markings and designators, light systems and glide slope
// indicators, rebuilt every frame from the runway records. The CRunway drawing methods
// declared in core/airport/runway.h are defined here and beside (airportdraw_*.cpp), since
// they read the owning airport and the shared glyph models.
#pragma once
#include <cstdint>

#include "core/math/position.h"

class CModelManager;
class CRunway;
class CRunwayEndData;
class StringList;
struct SGrowableTriangleList;

// The marking triangles of the runway being drawn; shared by all runways, made at start-up.
extern SGrowableTriangleList* runwayMeshList;
// The designator glyphs, selected by tag; shared by all runways, made at start-up.
extern CModelManager* numeralModelManager;
void createRunwayDrawing();
void freeRunwayDrawing();

// The settings the runway drawing reads (section Graphics), beside lightIntensityStandard
// (core/airport/runway.h); the fade distance in feet.
extern float lightIntensityCenterline;
extern float lightIntensityTouchdown;
extern float lightIntensityALSF;
extern float lightIntensityRAIL;
extern float lightIntensityREIL;
extern float markingTotalFadeOutDistance;

// Places the drawing origin at a position: makes it the origin of the current matrix, relative
// to the globe's eye, or without a globe to `runwayViewOrigin`, the world position the
// pipeline's eye coordinates are measured from.
void placeModelOrigin(const SPosition& origin);
extern SPosition runwayViewOrigin;

// The camera zoom as 16.16 fixed point (65536 = 1) the stripe detail divides by: the cameras'
// zoom as they publish it (`CCamera::currentZoom`).
std::int32_t currentCameraZoom();

// True when the four ground points of the box all lie outside one clip plane.
bool isGroundBoxOutsideView(float x1, float x2, float z1, float z2);

// Once per situation: the glyph models into the numeral manager, the light textures cached.
void loadRunwayArt();
// The runway art files, found through the art folder, appended to the list.
void listRunwayArt(StringList& list);

// Hands a visible airport to the globe's display list for its surface pass; by default
// globeDisplayListAddAirport with its four corners.
class CAirport;
using AirportSurfaceSubmitter = void (*)(CAirport* airport);
void setAirportSurfaceSubmitter(AirportSurfaceSubmitter submitter);

// The chevrons a taxi arrow of this length shows, evenly spaced between its ends; none up to
// one chevron's length.
int taxiArrowChevronCount(double lengthFeet);

// Designators the glyphs cannot show are skipped; each distinct text is logged once.
int skippedDesignatorCount();
