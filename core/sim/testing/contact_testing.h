// Test support for ground contact: a model manager that reports boxes as damage regions, and
// a simulated body whose motion state a test sets directly.
#pragma once

#include <memory>
#include <vector>

#include "core/math/affine.h"
#include "core/models/damageregion.h"
#include "core/models/modelmanager.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/simobject.h"

class BoxModel : public CModelManager {
public:
    CDamageRegion& addBox(const char* name, const SVector& low, const SVector& high) {
        auto region = std::make_unique<CDamageRegion>();
        region->name = name;
        region->minimum = low;
        region->maximum = high;
        boxes.push_back(std::move(region));
        return *boxes.back();
    }
    bool hasDamageRegions() const override { return !boxes.empty(); }
    void fillBoundingSurfaces(CDamageRegionSink& surfaces) override {
        for (const auto& box : boxes) surfaces.addDamageRegion(*box, placement);
    }

    std::vector<std::unique_ptr<CDamageRegion>> boxes;
    SAffineTransform placement;
};

// A body at rest over level ground at latitude 0, its model a set of boxes the test owns.
class ContactBody : public CSimulatedObject {
public:
    explicit ContactBody(BoxModel* model = nullptr, double mass = 10.0) {
        dayManager_ = model;
        totalMass_ = mass;
        totalWeight_ = mass * kGravity;
        groundHeight_ = 100.0;
        groundType_ = 0;
        groundContact_ = 1;
        subStep_ = 0.01;
        position_.altitude = 101.0;
        cgPosition_.altitude = 101.0;
        forceTotal_ = SVector(0.0, -totalWeight_, 0.0);
    }
    ~ContactBody() override { dayManager_ = nullptr; }

    void setHeight(double aboveGround) {
        position_.altitude = groundHeight_ + aboveGround;
        cgPosition_.altitude = position_.altitude;
    }
    void setGroundType(int type) { groundType_ = type; }
    void setNearGround(int near) { groundContact_ = near; }
    void setForce(const SVector& f) { forceTotal_ = f; }
    void setMoment(const SVector& m) { momentTotal_ = m; }
    // Over the ground and through the air alike (no wind).
    void setBodyVelocity(const SVector& v) {
        velocityBody_ = v;
        airVelocityBody_ = v;
        velocityWorld_ = v;
        airVelocityWorld_ = v;
    }
    void setSpin(const SVector& w) { angularVelocity_ = w; }
    void setInertia(const SVector& i) { inertia_ = i; }
    void setSurfaces(CBoundingSurfaceManager* m) {
        boundingSurfaces_ = m;
        if (m) m->setOwner(this);
    }
    const SVector& force() const { return forceTotal_; }
    const SVector& moment() const { return momentTotal_; }
    double altitude() const { return position_.altitude; }
    double secondAltitude() const { return cgPosition_.altitude; }
};

// The contact settings of the test, put back when it ends.
class ScopedContactSettings {
public:
    ScopedContactSettings(int collisions, int slickness) {
        objectCollisions = collisions;
        ignoreSlickness = slickness;
    }
    ~ScopedContactSettings() {
        objectCollisions = objectCollisions_;
        ignoreSlickness = ignoreSlickness_;
    }
    ScopedContactSettings(const ScopedContactSettings&) = delete;
    ScopedContactSettings& operator=(const ScopedContactSettings&) = delete;

private:
    int objectCollisions_ = objectCollisions;
    int ignoreSlickness_ = ignoreSlickness;
};
