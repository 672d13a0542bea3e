// Drawing a model object: whether it is seen, its draw-list registration, the lighting by the
// sun's colour, its level of detail, its shadow and the segment test against its model.
#include <cmath>
#include <numbers>

#include "core/math/intersect.h"
#include "core/math/viewpoint.h"
#include "core/models/camera.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/sim/modelobject.h"
#include "core/sim/modelshadow.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/weather/domesky.h"
#include "engine/mini3d.h"

// Decides whether a model object is seen, draws it and looks after its shadow. draw() sets the
// model's origin, pushes its rotation, picks a level of detail and draws, tinting the light by the
// sun's elevation when useEnvLighting is set. The shadow takes two steps: submitShadow() makes the
// shadow and enters the object in the globe's draw list, and drawProjectedShadow() later needs
// that shadow to exist. Models work in their own frame, so lights, shadows and segments are turned
// into it first and hits are turned back. The settings below are shared globals read on each call.
int popBuildingsIntoView = 0;
// In pixels: scenery whose projected radius is below this stays hidden while popBuildingsIntoView
// is set.
int popBuildingsTolerance = 20;
// 0 draws no shadows, 1 leaves out projected shadows of scenery, and 2 or more includes them and
// adds the user vehicle's ground shadow.
int airShadowFlag = 0;
int useEnvLighting = 0;

namespace {

constexpr double kDrawDegreesPerRadian = 180.0 / std::numbers::pi;
// Objects other than the user's cast no shadow farther than two miles from the eye.
constexpr double kShadowDistance = 10560.0;
// In feet, and exclusive: the ground shadow is drawn at 1,999 but not at 2,000.
constexpr double kGroundShadowHeight = 2000.0;

// The draw list hands back a bare pointer, so an entry using this function must carry a
// CModelObject and nothing else.
void drawShadowOf(void* object) { static_cast<CModelObject*>(object)->shadowPass(); }

double distanceFromEye(const SPosition& position) { return subtractPosition(position, SViewPoint::eye).length(); }

// The day colours: reddened as the sun goes down (f from 0 to 1).
SEnvironmentLight dayLight(double f) {
    // The second colour shifts by a hundredth of the first. At f = 1 the first has green 215/255
    // and blue 0, the second green 254.6/255 and blue 252.45/255; red keeps its default.
    SEnvironmentLight light;
    light.g1 = (255.0 - 40.0 * f) / 255.0;
    light.b1 = (255.0 - 255.0 * f) / 255.0;
    light.g2 = (255.0 - 0.4 * f) / 255.0;
    light.b2 = (255.0 - 2.55 * f) / 255.0;
    return light;
}

// The night colours: the first light loses red and green (f from 0 to 1).
SEnvironmentLight nightLight(double f) {
    SEnvironmentLight light;
    light.r1 = light.g1 = (255.0 - 40.0 * f) / 255.0;
    return light;
}

}  // namespace

// Takes degrees. The ranges meet without a step between 18 and -6: at 16.5 f is (18 - 16.5) / 3 =
// 0.5, from 15 down to 0 it is 1, and by -3 it is back to 0, where the night tint starts from
// none.
SEnvironmentLight environmentLightColours(double e) {
    if (e > 18.0 || e < -87.0) return SEnvironmentLight{};
    if (e >= 15.0) return dayLight((18.0 - e) / 3.0);
    if (e > 0.0) return dayLight(1.0);
    if (e >= -3.0) return dayLight(1.0 - std::fabs(e) / 3.0);
    // The night tint fades in over the three degrees below -3: none at -3, whole at -6.
    if (e >= -6.0) return nightLight((-3.0 - e) / 3.0);
    return nightLight(1.0);
}

// Works in 1/256 foot: 768,000 is 3,000 feet, so a radius of 10 feet gives 2,560 + 768,000 =
// 770,560.
int shadowRangeExtent(double radius) { return static_cast<int>(std::lround(radius * 256.0 + 768000.0)); }

bool CModelObject::isVisible() {
    if (!CWorldObject::isVisible()) return false;
    if (popBuildingsIntoView == 0 || !(gestalt_ & gestalt::scenery)) return true;
    // projectedSize is given no position, so the origin has to be this object's before the size is
    // asked for.
    SViewPoint::setModelOrigin(position_);
    const CModelManager* manager = activeModelManager();
    const auto radius = static_cast<float>(manager ? manager->radius() : 0);
    return CMini3D::projectedSize(nullptr, radius) >= static_cast<float>(popBuildingsTolerance);
}

void CModelObject::draw() {
    if (!dayManager_) return;
    // Both managers get the flag, whichever is active, so a change between day and night models
    // keeps the same inside or outside view.
    const int inside = this == gCameraObject && (gestalt_ & gestalt::interior) ? 1 : 0;
    for (CModelManager* manager : {dayManager_, nightManager_})
        if (manager) manager->setInterior(inside);
    if (situation && situation->getUserVehicle() == this && airShadowFlag >= 2 && cameraManager_ &&
        isCameraOutside() && heightAboveGround() < kGroundShadowHeight)
        drawGroundShadow(activeModelManager(), position_, angularPosition_);
    // Pushes a matrix that the popMatrix at the end takes off; a return added in between would
    // leave the stack unbalanced.
    setModelTransform();
    if (useEnvLighting == 0) {
        setDrawState();
        drawDetail();
    } else {
        const SEnvironmentLight light = environmentLightColours(gDomeSky->sunElevation() * kDrawDegreesPerRadian);
        const SVector s = situation ? situation->lightDirection : SVector();
        const float h = !situation || situation->getDayPhase() == 1 ? 0.5f : 0.5f * situation->currentLightLevel();
        // Read before the light vector is touched and written back after each change of it, so the
        // model and whatever follows keep the ambient level found here.
        const float ambient = CMini3D::ambientLight;
        // The first colour is in place only while the light vector is set; the model itself is
        // then drawn in the second.
        CMini3D::setLightColor(static_cast<float>(light.r1), static_cast<float>(light.g1),
                               static_cast<float>(light.b1));
        setMini3DLightVector(rotateByOrientationTransposed(s), h);
        CMini3D::setLightColor(1.0f, static_cast<float>(light.g2), static_cast<float>(light.b2));
        CMini3D::setAmbientLight(ambient);
        setDrawState();
        drawDetail();
        // The light goes back to white and to the world's direction, since the vector set above
        // was turned into this model's frame.
        CMini3D::setLightColor(1.0f, 1.0f, 1.0f);
        setMini3DLightVector(s, h);
        CMini3D::setAmbientLight(ambient);
    }
    popMatrix();
}

int CModelObject::setModelTransform() {
    SViewPoint::setModelOrigin(position_);
    pushMini3DMatrixRotation(orientation_.toFloat(), 0.0, 0.0, 0.0);
    // Has to follow setModelOrigin, because choosing by pixels measures the projected size from
    // that origin.
    selectLevelOfDetail();
    return 1;
}

void CModelObject::selectLevelOfDetail() {
    CModelManager* manager = activeModelManager();
    if (!manager) return;
    switch (manager->getSwapMode()) {
        case 0:
            return;
        case 1: {
            const float size = CMini3D::projectedSize(nullptr, static_cast<float>(manager->radius()));
            // An answer of zero means no model fitted the size, and the default is taken instead.
            if (manager->selectByPixels(static_cast<std::int32_t>(std::lround(size))) == 0) manager->selectDefault();
            return;
        }
        case 2:
            if (!manager->selectByDistance(static_cast<float>(distanceFromEye(position_)))) manager->selectDefault();
            return;
        default:
            manager->selectDefault();
    }
}

bool CModelObject::castsShadow() {
    if ((gestalt_ & (gestalt::visible | gestalt::castsShadow)) != (gestalt::visible | gestalt::castsShadow))
        return false;
    if (!activeModelManager() || airShadowFlag == 0) return false;
    if (!situation || situation->sunUp == 0) return false;
    // The distance limit is skipped for the user's object and also when there is no camera object.
    if (!(gestalt_ & gestalt::user) && gCameraObject && distanceFromEye(position_) > kShadowDistance) return false;
    return situation->acceptsDetailLevel(detailLevel_);
}

void CModelObject::submitShadow() {
    if (!globe || !castsShadow()) return;
    const double r = getRadius();
    const auto radius = static_cast<std::int32_t>(std::lround(r * 256.0));
    // Made on the first call that gets this far, even if the visibility test below then ends the
    // call.
    if (!shadow_) {
        shadow_ = new CShadow;
        shadow_->setRadius(radius);
    }
    if (!globe->isVisible(position_, shadowRangeExtent(r))) return;
    SPosition at;
    std::int32_t size = 0;
    // A placed object has its shadow on the ground straight below it, at its own radius; anything
    // else has it moved along the light, and gets no entry if that fails.
    if (isPlacedObject()) {
        at = position_;
        at.altitude = groundAltitudeAt(position_);
        shadow_->setPosition(at);
        size = radius;
    } else {
        if (!shadow_->placeAlongLight(position_)) return;
        at = shadow_->position();
        size = shadow_->radius();
    }
    // The draw list sizes entries in whole feet.
    globe->addDrawEntry(&drawShadowOf, this, at, size / 256);
}

void CModelObject::drawProjectedShadow() {
    if (airShadowFlag == 0) return;
    if (airShadowFlag == 1 && (gestalt_ & gestalt::scenery)) return;
    CModelManager* manager = activeModelManager();
    if (!shadow_ || !manager) return;
    // Both vectors go to the model in its own frame: d runs from the object to its shadow, n is
    // the ground's normal there, or straight up without a globe.
    const SPosition& at = shadow_->position();
    const SVector n = rotateByOrientationTransposed(globe ? globe->groundNormalAt(at) : SVector(0.0, 1.0, 0.0));
    const SVector d = rotateByOrientationTransposed(subtractPosition(at, position_));
    if (situation) situation->applySecondaryLight();
    setModelTransform();
    manager->drawShadow(d, n);
    popMatrix();
    if (situation) situation->applyLightDirection(situation->lightDirection);
}

int CModelObject::intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit) {
    CModelManager* manager = activeModelManager();
    if (!manager || !manager->getCurrentModel()) return 0;
    // The model knows only its own frame, so both ends are made relative to the object and turned
    // by the inverse of its orientation.
    const SVector a = rotateByOrientationTransposed(subtractPosition(from, position_));
    const SVector b = rotateByOrientationTransposed(subtractPosition(to, position_));
    SModelHit found;
    // The limit goes to the model in steps of 1/65,535 of the segment.
    found.best = std::trunc(hit.nearest * 65535.0) / 65535.0;
    found.stopAtFirst = hit.stopAtFirst ? 1 : 0;
    if (!manager->segmentHitNearest(a, b, found) || !found.hit) return 0;
    // hit is written only from here on, so a miss leaves the caller's earlier result and limit
    // untouched.
    hit.position = addVector(position_, rotateByOrientation(found.point));
    hit.normal = rotateByOrientation(found.normal);
    hit.nearest = found.best;
    hit.hasHit = 1;
    hit.objectWords[0] = 2;
    hit.object = this;
    return 1;
}
