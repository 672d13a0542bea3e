// The wheels' view of a simulated vehicle, apart so the wheels' steps call it directly: the
// manager of a vehicle keeps one, and its calls need no virtual dispatch there.
#pragma once

#include <cmath>
#include <limits>

#include "core/flight/wheel.h"
#include "core/math/intersect.h"
#include "core/math/units_distance.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "core/weather/objweather.h"

namespace wheelparts {

// The wheels' view of a simulated vehicle.
class CVehicleWheels final : public CWheelVehicle {
public:
    explicit CVehicleWheels(CVehicle& vehicle) : v_(vehicle) {}
    SPosition pointPosition(const SVector& arm) override { return v_.positionOfBodyPoint(arm); }
    SVector toWorld(const SVector& body) override { return v_.orientation().transform(body); }
    SVector toBody(const SVector& world) override { return v_.orientation().transformTransposed(world); }
    // The ground under the vehicle: the runways are flat under the whole airplane.
    void groundAt(const SPosition&, double& height, SVector& normal) override {
        height = v_.groundHeight();
        normal = v_.groundNormal();
    }
    double pointAltitude(const SVector& arm) override {
        // positionOfBodyPoint's altitude, summed as it sums it.
        return v_.cgPosition().altitude + v_.orientation().transformY(arm);
    }
    bool uniformGround(double& height, SVector& normal) override {
        groundAt(v_.cgPosition(), height, normal);
        return true;
    }
    // The objects' clearance around the CG, measured once a sub-step for all the wheels.
    void beginContacts() override {
        clearance_ = situation ? situation->objectClearance(v_.cgPosition(), kClearanceRange, &v_) : -1.0;
        ceiling_ = globe ? globe->terrainCeiling() : -std::numeric_limits<double>::infinity();
    }
    void endContacts() override { clearance_ = -1.0; }
    bool surfacesOutOfReach(double altitude, double reach, double& height) override {
        if (!situation) {
            height = v_.groundHeight();
            return true;
        }
        const double top = altitude + (v_.totalBoundsMax().y + 5.0), bottom = altitude + (v_.totalBoundsMin().y - 5.0);
        // The probe starts within reach + |top - altitude| of the CG and is top - bottom long;
        // the slack covers the queries' flat measures taken about other latitudes.
        const double needed = reach + std::fabs(top - altitude) + std::fabs(top - bottom);
        if (!(needed * 1.001 + 1.0 < clearance_)) return false;
        // Clear of the terrain by more than the segment test's rounding.
        const double margin = 1e-6 * (1.0 + std::fabs(top) + std::fabs(bottom));
        if (!(std::min(top, bottom) > ceiling_ + margin)) return false;
        height = v_.groundHeight();
        return true;
    }
    // The nearest surface from above the vehicle's model to below it: an object the wheel
    // stands on or the terrain, else the vehicle's ground elevation.
    bool objectGroundAt(const SPosition& at, double& height, SVector& normal) override {
        SPosition upper, lower;
        copyPosition(upper, at);
        copyPosition(lower, at);
        upper.altitude += v_.totalBoundsMax().y + 5.0;
        lower.altitude += v_.totalBoundsMin().y - 5.0;
        SSegmentHit hit;  // cleared as it is made
        // With every object clear of the probe only the terrain can be met. The probe's start
        // is no further from the CG than the sum of its offsets, east taken without the
        // latitude's cosine and the short way round, as the clearance and the object tests
        // measure it (a wheel across the longitude seam from the CG is as near as any other).
        const SPosition& cg = v_.cgPosition();
        const double needed = std::fabs(upper.latitude - cg.latitude) * FEET_PER_LATITUDE_DEGREE / 3600.0 +
                              std::fabs(wrapLongitude(upper.longitude.value - cg.longitude.value)) *
                                  FEET_PER_LONGITUDE_DEGREE / 3600.0 +
                              std::fabs(upper.altitude - cg.altitude) + std::fabs(upper.altitude - lower.altitude);
        bool met;
        if (needed * 1.001 + 1.0 < clearance_) {
            // Only the terrain is asked for: the globe answers it, as the situation would.
            met = situation && globe && globe->intersectSegment(upper, lower, hit) && hit.hasHit;
            if (met) hit.object = nullptr;
        } else {
            met = situation && situation->intersectSegment(upper, lower, 251, hit, &v_, 0) && hit.hasHit;
        }
        if (met) {
            auto* object = static_cast<CWorldObject*>(hit.object);
            if (!object || !object->testGestalt(gestalt::interior)) {
                height = hit.position.altitude;
                normal = hit.normal;
                return true;
            }
        }
        height = v_.groundHeight();
        return false;
    }
    // The terrain's slope at the point, or the vehicle's ground normal without a globe.
    SVector groundSlopeAt(const SPosition& at) override { return globe ? globe->groundNormalAt(at) : v_.groundNormal(); }
    bool obstacleOn(const SPosition& from, const SPosition& to) override {
        if (!situation) return false;
        SSegmentHit hit;
        clearSegmentHit(hit);
        return situation->intersectSegment(from, to, 2, hit, &v_, 0) && hit.hasHit;
    }
    bool isAnimated() override { return v_.isAnimatedMode(); }
    double heightAboveGround() override { return v_.cgPosition().altitude - v_.groundHeight(); }
    int subStepCount() override { return v_.lastSubStepCount(); }
    SVector inertialBodyVelocity() override { return v_.velocityBody(); }
    double airDensity() override { return v_.localWeather() ? v_.localWeather()->density() : 0.002377; }
    void raise(double feet) override {
        SPosition p;
        v_.getPosition(p);
        p.altitude += feet;
        v_.setPosition(p);
    }

private:
    // Objects further than this from the CG are not looked for: a wheel is nearer.
    static constexpr double kClearanceRange = 500.0;
    CVehicle& v_;
    double clearance_ = -1.0;
    double ceiling_ = 0.0;
};

}  // namespace wheelparts
