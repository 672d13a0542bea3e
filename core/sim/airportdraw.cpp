// The runway drawing driver: frames of the two ends, near and distant views, visibility
// tests and the order of pavement, markings, indicators and lights; the airport's drawing.
#include "core/sim/airportdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/airport/lightbatch.h"
#include "core/airport/runway.h"
#include "core/airport/runwaysurface.h"
#include "core/airport/taxiwaytile.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/math/vector.h"
#include "core/math/viewpoint.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/sim/airport.h"
#include "core/sim/airportdraw_detail.h"
#include "core/terrain/globe.h"
#include "engine/mini3d.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "support/tag.h"

// Scratch mesh for runway markings, shared by all runways: cleared, filled and drawn within one
// step. It is null until createRunwayDrawing and again after freeRunwayDrawing, which
// clearMeshList and drawMeshList tolerate.
SGrowableTriangleList* runwayMeshList = nullptr;
CModelManager* numeralModelManager = nullptr;
SPosition runwayViewOrigin;
float lightIntensityCenterline = 0.5f;
float lightIntensityTouchdown = 0.5f;
float lightIntensityALSF = 1.0f;
float lightIntensityRAIL = 2.0f;
float lightIntensityREIL = 3.0f;
float markingTotalFadeOutDistance = 12152.0f;

namespace {

// Through the view point while there is a globe (whose eye it is), so both 3D layers take the
// origin; without one relative to runwayViewOrigin.
void defaultPlacer(const SPosition& origin) {
    if (globe) {
        SViewPoint::setModelOrigin(origin);
        return;
    }
    const SVector v = subtractPosition(origin, runwayViewOrigin);
    CMini3D::translateTo(v.x, v.y, v.z);
}

constexpr int kMaxTextures = 64;
struct SRunwayTextureSlot {
    char name[64];
    STextureRef ref;
};
// Slots are never removed or moved, so a reference to one stays good while the program runs. The
// array starts zeroed, and copying one byte less than the size leaves the name terminated.
SRunwayTextureSlot textureSlots[kMaxTextures];
int textureSlotCount = 0;
// Serves every new name once the slots are full. Each such request overwrites it, so the reference
// has to be used before the next one.
STextureRef spareTexture;

bool eitherEndHas(const CRunway& r, std::uint32_t bit) { return ((r.base.lights | r.recip.lights) & bit) != 0; }

}  // namespace

namespace runwaydraw {

// The eye in the frame of the current matrix: the result changes with each push, so it must be
// read after the frame is set up.
SEye eye() {
    const float* e = CMini3D::currentMatrix->eye;
    return {e[0], e[1], e[2]};
}

std::int32_t cameraZoom() { return CCamera::currentZoom; }

// Scales a light setting by pilot control when schedule bit 8 is set. A setting of 2 gives 0 at
// level 0, 1 at level 1, 1.5 at level 2 and 2 at other levels. A runway without an airport keeps
// the setting.
float pilotScaled(const CRunway& runway, float setting) {
    if (!runway.airport || !(runway.airport->lightingSchedule & 8)) return setting;
    switch (runway.airport->pilotControlledLightLevel()) {
        case 0:
            return 0;
        case 1:
            return setting / 2;
        case 2:
            return setting - setting / 4;
        default:
            return setting;
    }
}

STextureRef& texture(const char* name) {
    for (int i = 0; i < textureSlotCount; ++i)
        if (std::strcmp(textureSlots[i].name, name) == 0) return textureSlots[i].ref;
    STextureRef* ref = &spareTexture;
    if (textureSlotCount < kMaxTextures) {
        SRunwayTextureSlot& slot = textureSlots[textureSlotCount++];
        std::strncpy(slot.name, name, sizeof slot.name - 1);
        ref = &slot.ref;
    }
    *ref = STextureRef{};
    std::strncpy(ref->name, name, sizeof ref->name - 1);
    return *ref;
}

void clearMeshList() {
    if (runwayMeshList) runwayMeshList->vertexCount = runwayMeshList->triangleCount = 0;
}

// Does not clear the list, so a caller clears it before the next fill or the same triangles are
// drawn again.
void drawMeshList() {
    SGrowableTriangleList* list = runwayMeshList;
    if (list && list->triangleCount >= 1 && list->vertexCount >= 1)
        CMini3D::drawPolyListD3DL(list->vertices, list->vertexCount, list->triangles, list->triangleCount);
}

}  // namespace runwaydraw

using runwaydraw::eye;

void createRunwayDrawing() {
    if (!runwayMeshList) runwayMeshList = new SGrowableTriangleList;
    if (!numeralModelManager) numeralModelManager = new CModelManager;
}

void freeRunwayDrawing() {
    // release comes before delete. Nulling both pointers lets createRunwayDrawing build them again
    // and makes a second call here do nothing.
    if (runwayMeshList) runwayMeshList->release();
    delete runwayMeshList;
    runwayMeshList = nullptr;
    delete numeralModelManager;
    numeralModelManager = nullptr;
}

void placeModelOrigin(const SPosition& origin) { defaultPlacer(origin); }
std::int32_t currentCameraZoom() { return CCamera::currentZoom; }

// Tests a box on the plane y = 0 of the current frame. A corner with clip code 0 is in view.
// Otherwise the codes are combined with AND, and a bit left over means all four corners lie beyond
// the same limit. Codes 1, 1, 3, 1 leave 1 and count as outside; 1, 1, 2, 2 leave 0 and count as
// visible, since the box may cross the view.
bool isGroundBoxOutsideView(float x1, float x2, float z1, float z2) {
    const float corners[4][3] = {{x1, 0, z1}, {x2, 0, z1}, {x2, 0, z2}, {x1, 0, z2}};
    int shared = ~0;
    for (const auto& corner : corners) {
        SClipVertex v;
        const int code = CMini3D::transformToEye(corner, v);
        if (code == 0) return false;
        shared &= code;
    }
    return shared != 0;
}

namespace {
const char* const kGlyphFiles[14][2] = {
    {"zero", "rwy0.bin"},    {"one_", "rwy1.bin"},  {"two_", "rwy2.bin"},    {"thre", "rwy3.bin"},
    {"four", "rwy4.bin"},    {"five", "rwy5.bin"},  {"six_", "rwy6.bin"},    {"seve", "rwy7.bin"},
    {"eigh", "rwy8.bin"},    {"nine", "rwy9.bin"},  {"left", "rwyleft.bin"}, {"righ", "rwyright.bin"},
    {"cntr", "rwycent.bin"}, {"oneb", "rwy1b.bin"},
};
const char* const kSharedArt[9] = {"redlite.raw", "ylwlite.raw", "grnlite.raw",  "whtlite.raw", "blulite.raw",
                                   "white.raw",   "vasibox.raw", "solidred.raw", "solidwht.raw"};
}  // namespace

void loadRunwayArt() {
    // The numerals load once, and only after createRunwayDrawing has made their manager. The
    // textures are used on every call.
    if (numeralModelManager && !numeralModelManager->hasModel())
        for (const auto& glyph : kGlyphFiles) numeralModelManager->loadModel(glyph[1], makeTag(glyph[0]), 0, 0);
    for (const char* name : kSharedArt) CMini3D::useTexture(runwaydraw::texture(name), 0);
}

void listRunwayArt(StringList& list) {
    if (runwaySurfaceList)
        for (int i = 0; i < runwaySurfaceList->surfaceCount && i < CRunwaySurfaceList::kMaxSurfaces; ++i) {
            const CRunwaySurface& s = runwaySurfaceList->surfaces[i];
            findArtFile(s.repeatTexture, list);
            for (int u = 0; u < s.uniqueTextureCount && u < CRunwaySurface::kMaxUnique; ++u)
                findArtFile(s.uniqueTextures[u], list);
        }
    for (const char* name : {"white.raw", "apacgry4.raw", "redlite.raw", "whtlite.raw", "ylwlite.raw", "grnlite.raw",
                             "blulite.raw", "vasibox.raw", "solidred.raw", "solidwht.raw"})
        findArtFile(name, list);
}

// ---- the driver ----

void CRunway::draw(int pass) {
    // When there is an airport, its elevation replaces the runway's own before the origin is
    // placed.
    if (airport) elevation = static_cast<float>(airport->elevation);
    placeModelOrigin(makePosition(base.pos.latitude, base.pos.longitude.value, elevation));
    drawInFrame(pass);
}

// Sets up the base end's frame: x runs across the runway from 0 to width, z along it from 0 to
// length, with the centreline at width / 2. This takes two pushes, so every way out pops twice.
void CRunway::drawInFrame(int pass) {
    pushMini3DMatrix(0, base.trueHeading * M_PI / 180.0, 0, 0, 0, 0);
    pushMini3DTranslation(-width / 2, 0, 0);
    if (isGroundBoxOutsideView(width / 2 + extentLeft, width / 2 + extentRight, extentBack, extentAhead)) {
        popMini3DMatrix();
        popMini3DMatrix();
        return;
    }
    runwayLightBatch.reset();
    const runwaydraw::SEye e = eye();
    // The full drawing is for an eye within 8 miles (42240 ft) horizontally and less than 10000 ft
    // up, measured from this frame's origin at a corner of the base end.
    if (std::sqrt(e.x * e.x + e.z * e.z) < 42240 && e.y < 10000) {
        drawBaseEnd(pass);
        // This end's lights are given in its own frame, so they are flushed before the matrix
        // changes.
        runwayLightBatch.flush();
        runwayLightBatch.reset();
        // The reciprocal frame is a half turn plus a shift: (x, z) there is (width - x, length -
        // z) here. On a runway 150 by 8000 its origin falls on (150, 8000). Either end can thus be
        // drawn by the same code from its own threshold.
        pushMini3DMatrix(0, M_PI, 0, width, 0, length);
        drawReciprocalEnd(pass);
        runwayLightBatch.flush();
        runwayLightBatch.reset();
        popMini3DMatrix();
        popMini3DMatrix();
        popMini3DMatrix();
        return;
    }
    drawDistant(pass);
    runwayLightBatch.flush();
    popMini3DMatrix();
    popMini3DMatrix();
}

void CRunway::drawDistant(int pass) {
    drawFarSurface();
    if (pass != 1 || !lightsOn) return;
    lightIntensity = runwaydraw::pilotScaled(*this, lightIntensityStandard);
    if (lightIntensity <= 0) return;
    // One light every 200 ft along the centreline: 8000 ft gives 40 of them, from 0 to 7800.
    for (float z = 0; z < length; z += 200) runwayLightBatch.addPoint(width / 2, 0, z, 7, lightIntensity);
}

namespace {
void pavementPassState() {
    setMini3DDestBlend(0);
    CMini3D::setZBufferMode(0);
    CMini3D::enableFog();
    CMini3D::disableBlending();
}
}  // namespace

// Besides this end's own parts it draws what spans the runway: both pavement halves and the side
// stripes in pass 0, centreline and edge lights in pass 1. drawReciprocalEnd adds only its own
// end's parts and has to run afterwards, or the pavement would cover its markings.
void CRunway::drawBaseEnd(int pass) {
    runwaydraw::clearMeshList();
    markedWidth = std::fmin(width, 200.0f);
    if (pass == 0) {
        pavementPassState();
        drawSurfaceHalf(base);
        pushMini3DMatrix(0, M_PI, 0, width, 0, length);
        drawSurfaceHalf(recip);
        popMini3DMatrix();
        addSideStripes();
        CMini3D::useTexture(runwaydraw::texture("white.raw"), 0);
        runwaydraw::drawMeshList();
    }
    edgeLightInset = length > 6000 ? 10.0f : 2.0f;
    // The box stops at mid-length, so this end's parts can be skipped while the other half is in
    // view.
    if (!isGroundBoxOutsideView(width / 2 + extentLeft, width / 2 + extentRight, extentBack, length / 2)) {
        if (pass == 1) {
            drawEndLightSystems(base, recip);
        } else {
            // White again: after the base end's flush the light textures are bound.
            CMini3D::useTexture(runwaydraw::texture("white.raw"), 0);
            runwaydraw::clearMeshList();
            addEndMarkings(base, recip);
            runwaydraw::drawMeshList();
        }
        drawGlideslopeIndicators(base);
    }
    if (pass == 1 && lightsOn) {
        lightIntensity = lightIntensityCenterline;
        if (eitherEndHas(*this, CRunwayEndData::kCenterlineLights)) {
            // The line runs from 50 ft inside one end to 50 ft short of the other, one foot to the
            // left of the middle.
            CCenterlineLights line(this, width / 2 - 1, 50, width / 2 - 1, length - 50, 50);
            line.draw();
        }
        drawEdgeLights();
    }
    runwaydraw::clearMeshList();
}

void CRunway::drawReciprocalEnd(int pass) {
    if (pass == 0) pavementPassState();
    edgeLightInset = length > 6000 ? 10.0f : 2.0f;
    // The box of this end's own approach lights and indicators, mirrored into its frame.
    float left = -width / 2, right = width / 2;
    // Indicators widen the box by 100 ft on their side, B on both. With a width of 150 and L, left
    // goes from -75 to -175.
    if (recip.glideslopeType != 0) {
        if (recip.glideslopePlacement == 'B' || recip.glideslopePlacement == 'L') left -= 100;
        if (recip.glideslopePlacement == 'B' || recip.glideslopePlacement == 'R') right += 100;
    }
    // A negative displaced threshold counts as 0. With 500 ft displaced and 2400 ft of approach
    // lights the box reaches back to -2900.
    const float back =
        -static_cast<float>(recip.displacedThreshold > 0 ? recip.displacedThreshold : 0) - recip.approachLightLength();
    if (!isGroundBoxOutsideView(width / 2 + left, width / 2 + right, back, length / 2)) {
        if (pass == 1) {
            drawEndLightSystems(recip, base);
        } else {
            // White again: after the base end's flush the light textures are bound.
            CMini3D::useTexture(runwaydraw::texture("white.raw"), 0);
            runwaydraw::clearMeshList();
            addEndMarkings(recip, base);
            runwaydraw::drawMeshList();
        }
        drawGlideslopeIndicators(recip);
    }
    runwaydraw::clearMeshList();
}

void CRunway::drawGlideslopeIndicators(CRunwayEndData& end) {
    for (int i = 0; i < end.numLightSystems && i < 8; ++i) {
        switch (end.lightSystems[i]) {
            case 43:
            case 47:
                // For codes 43 and 47 the configuration selects the layout; a value not listed
                // takes the general drawVasi.
                switch (end.glideslopeConfiguration) {
                    case 4:
                        drawVasi4(end);
                        break;
                    case 6:
                        drawVasi6(end);
                        break;
                    case 12:
                        drawVasi12(end);
                        break;
                    case 16:
                        drawVasi16(end);
                        break;
                    default:
                        drawVasi(end);
                        break;
                }
                break;
            case 45:
                drawBarAndColumnVgsi(end);
                break;
            case 46:
                drawPulsatingVgsi(end);
                break;
            case 48:
                drawThreeColourVgsi(end);
                break;
            case 50:
                drawPapi(end);
                break;
            default:
                break;
        }
    }
}

void CRunway::drawEndLightSystems(CRunwayEndData& end, CRunwayEndData&) {
    if (!lightsOn) return;
    drawTouchdownZoneLights(end);
    drawEndLights(end);
    for (int i = 0; i < end.numLightSystems && i < 8; ++i) {
        const int code = end.lightSystems[i];
        // Code 9 is handled apart from the approach range. Of 10 to 42, the codes listed below
        // draw nothing here: 19 is skipped, while 20 reaches drawApproachLights.
        if (code == 9) {
            drawEndIdentifierLights(end);
            continue;
        }
        switch (code) {
            case 16:
            case 19:
            case 25:
            case 26:
            case 28:
            case 29:
            case 32:
                break;
            default:
                if (code >= 10 && code <= 42) drawApproachLights(end, code);
                break;
        }
    }
}

// ---- the airport ----

namespace {
int drawAirportSurface(void* object) {
    static_cast<CAirport*>(object)->draw();
    return 1;
}

void defaultSubmitter(CAirport* airport) {
    // The corners go round the airport in order. The display list gets a plain pointer, so the
    // airport has to exist until the list is drawn.
    const SPosition corners[4] = {airport->southWest, airport->southEast, airport->northEast, airport->northWest};
    globeDisplayListAddAirport(&drawAirportSurface, airport, corners);
}

AirportSurfaceSubmitter submitter = nullptr;
}  // namespace

void setAirportSurfaceSubmitter(AirportSurfaceSubmitter next) { submitter = next; }

void CAirport::submitForDrawing() {
    extendBoundsByTaxiways();
    if (isVisible()) (submitter ? submitter : defaultSubmitter)(this);
    SPosition eye;
    SViewPoint::getEye(eye);
    const double distance = subtractPosition(eye, position_).length();
    // At the minimum reach of 15840 ft the taxiway models load inside that distance and drop
    // beyond 19008 ft; at the minimum height of 5000 ft they load below it and drop above 6000.
    // Loading needs both conditions, dropping just one.
    const double reach = std::max(15840.0, static_cast<double>(viewableTaxiwayPavementDistance));
    const double height = std::max(5000.0, static_cast<double>(viewableTaxiwayHeight));
    const double altitude = position_.altitude;
    if (reach > distance && height + altitude > eye.altitude && !taxiwayModels.loaded) loadTaxiwayModels();
    // Dropped only well beyond where they load, so they do not come and go on alternate frames.
    if ((reach * 1.2 < distance || height * 1.2 + altitude < eye.altitude) && taxiwayModels.loaded)
        taxiwayModels.clear();
}

namespace {

// With 6 vertices and 12 indices to a chevron, the index limit is reached first, at 100 chevrons
// and 600 vertices.
constexpr int kArrowVertexLimit = 10000;
constexpr int kArrowIndexLimit = 1200;
constexpr double kChevronLength = 45.0;

// One chevron, its tip at the origin, pointing along +z: x, z, u, v.
constexpr float kChevron[6][4] = {
    {0.0f, 0.0f, 0.484375f, 0.03125f},      {-7.5f, -45.0f, 0.03125f, 0.03125f},
    {-4.54f, -45.4931f, 0.03125f, 0.96875f}, {0.0f, -18.253f, 0.484375f, 0.96875f},
    {7.5f, -45.0f, 0.96875f, 0.03125f},     {4.54f, -45.4931f, 0.96875f, 0.96875f},
};
constexpr std::uint16_t kChevronTriangles[12] = {2, 1, 0, 2, 0, 3, 3, 0, 4, 5, 3, 4};

// Reused by every frame's arrows.
SLitVertex arrowVertices[kArrowVertexLimit];
std::uint16_t arrowIndices[kArrowIndexLimit];

// Holds the counts alone; the data sits in the two shared arrays, so one batch at a time may be in
// use.
struct SArrowBatch {
    int vertices = 0;
    int indices = 0;

    void flush() {
        if (indices > 0) CMini3D::drawPolyListD3DL(arrowVertices, vertices, arrowIndices, indices / 3);
        vertices = indices = 0;
    }
    void addChevron(float tip) {
        if (vertices + 6 > kArrowVertexLimit || indices + 12 > kArrowIndexLimit) flush();
        // The indices go in first, while vertices is still the base of the six corners about to be
        // added: for the second chevron it is 6, and 2, 1, 0 becomes 8, 7, 6.
        for (const std::uint16_t index : kChevronTriangles)
            arrowIndices[indices++] = static_cast<std::uint16_t>(vertices + index);
        for (const auto& corner : kChevron) {
            SLitVertex& v = arrowVertices[vertices++];
            v = SLitVertex{};
            v.x = corner[0];
            v.z = corner[1] + tip;
            v.diffuse = 0xFFFFFFFFu;
            v.u = corner[2];
            v.v = corner[3];
        }
    }
};

}  // namespace

// Cuts a leg into equal parts with a chevron at each inner joint. Up to 45 ft there is none; 100
// ft gets the minimum of 2 parts and so 1 chevron; 900 ft gives (20 - 1) * 0.25 = 4.75, cut to 4
// parts and 3 chevrons.
int taxiArrowChevronCount(double lengthFeet) {
    if (lengthFeet <= kChevronLength) return 0;
    const double share = lengthFeet > 3 * kChevronLength ? 0.25 : 0.5;
    const int parts = std::max(2, static_cast<int>((lengthFeet / kChevronLength - 1) * share));
    return parts - 1;
}

void CAirport::drawArrows(const SPosition& origin) {
    if (arrowCount == 0) return;
    CMini3D::useTexture(runwaydraw::texture("white.raw"), 0);
    CMini3D::disableBlending();
    CMini3D::setZBufferMode(0);
    SArrowBatch batch;
    for (int i = 0; i < arrowCount; ++i) {
        const SVector leg = subtractPosition(arrows[i].to, arrows[i].from);
        const double feet = std::sqrt(leg.x * leg.x + leg.z * leg.z);
        const int chevrons = taxiArrowChevronCount(feet);
        if (chevrons == 0) continue;
        const SVector at = subtractPosition(arrows[i].from, origin);
        // The frame starts at the leg's first point with +z towards its end, so a chevron needs
        // just its distance along the leg. For 900 ft and 3 chevrons the tips are at 225, 450 and
        // 675.
        pushMini3DMatrix(0, std::atan2(leg.x, leg.z), 0, at.x, 0, at.z);
        const double step = feet / (chevrons + 1);
        for (int k = 1; k <= chevrons; ++k) batch.addChevron(static_cast<float>(k * step));
        // The vertices are in this leg's frame, so they are drawn before the matrix is popped.
        batch.flush();
        popMini3DMatrix();
    }
    CMini3D::setZBufferMode(0xC0);
}

void CAirport::drawDetail() {
    elevation = static_cast<std::int32_t>(globeGroundAltitude(position_));
    SPosition origin = taxiwayModels.origin;
    // Zero latitude and longitude together count as no origin, and the airport's position is used
    // instead.
    if (origin.latitude == 0.0 && origin.longitude.value == 0.0) getPosition(origin);
    origin.altitude = elevation;
    placeModelOrigin(origin);
    taxiwayModels.updateVisibility();
    taxiwayModels.drawPavement();
    const bool lit = updateRunwayLights();
    taxiwayModels.drawEdgeMarkings();
    for (std::uint32_t i = 1; i <= runways.count(); ++i) {
        CRunway* runway = runways.at(i);
        runway->setElevation(elevation);
        runway->draw(0);
    }
    // Each runway has placed the origin at its own base end, so the airport's is put back before
    // the taxiway markings.
    placeModelOrigin(origin);
    taxiwayModels.drawCentrelineMarkings();
    drawArrows(origin);
    // The arrows last for one drawing and have to be added again for the next.
    arrowCount = 0;
    placeModelOrigin(origin);
    if (!lit) return;
    taxiwayModels.drawLights();
    for (std::uint32_t i = 1; i <= runways.count(); ++i) runways.at(i)->draw(1);
}
