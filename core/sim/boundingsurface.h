// The collision skin of a simulated body and its ground contact. Each damage region of the
// model becomes eight corner scrape points and six outward-facing quadrilateral faces; each
// sub-step the manager finds the lowest points along the ground normal, pushes the body out
// of the ground, adds spring-damper support and contact friction to the body's force and
// moment, and reports a contact state. On water the body floats instead.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/vector.h"
#include "core/models/damageregion.h"

class CBoundingSurfaceManager;
class CSimulatedObject;
struct SAffineTransform;

// The wheels and legs of a vehicle, which answer for the points that belong to them. The
// suspensions lie above the simulated objects and implement this base.
class CSuspensionContacts {
public:
    virtual ~CSuspensionContacts() = default;
    virtual bool ownsPoint(const CScrapePoint* point) const = 0;
    // 0 when no suspension touches, 2 when all do, 3 when some do.
    virtual int getGroundState() const = 0;
    // Runs every suspension's contact for this step; true when any touches.
    virtual bool computeContacts(CBoundingSurfaceManager& surfaces) = 0;
    virtual void bindToSurfaces(CBoundingSurfaceManager& surfaces) = 0;
    // The suspension forces and moments, written into the two vectors.
    virtual void sumForces(SVector& force, SVector& moment, int flag) = 0;
};

// Setting (section SIM): surfaces slide with no regard for the ground's slickness. The
// solver also reads `objectCollisions` (simobject.h).
extern int ignoreSlickness;

// A box kept beside the skin for model code.
struct SBoundingBox {
    SVector minimum, maximum;
    void reset();
    void extend(const SVector& point);
};

struct SContactProbe {
    SVector position;
    double height = 0.0;
    double force = 0.0;
};

class CBoundingSurface {
public:
    static constexpr int kGroundTypeCount = 14;
    static constexpr int kWater = 8;

    CBoundingSurface() = default;
    CBoundingSurface(const CBoundingSurface&) = default;
    CBoundingSurface& operator=(const CBoundingSurface&) = default;
    virtual ~CBoundingSurface() = default;

    // The count advances, from 4 back to 1, and the point takes that place.
    virtual void addVertex(CScrapePoint* point);
    // Outward unit normal from vertices 1, 2 and 3.
    virtual void computeNormal();
    // The coefficients by ground type, times the slickness unless slickness is ignored.
    // Ground type -1 (unknown) answers 0; types above 13 are taken as 13.
    virtual double slidingFriction(int groundType) const;
    virtual double holdingFriction(int groundType) const;
    virtual double groundCoefficient(int groundType) const;
    // The midpoint of vertices 1 and 3.
    virtual SVector getCentre() const;
    virtual bool hasVertex(const CScrapePoint* point) const;
    // Adds dy to the y of every scrape point of the face's region.
    virtual void raiseRegion(double dy);

    std::int32_t vertexCount = 0;
    SVector normal;
    double facing = 1.0;
    CScrapePoint* vertices[4] = {};
    CDamageRegion* region = nullptr;
    std::int32_t frictionRow = 1;
    double slickness = 1.0;
};

class CBoundingSurfaceManager : public CDamageRegionSink {
public:
    static constexpr double kDefaultProbeSpacing = 5.0;

    CBoundingSurfaceManager();
    ~CBoundingSurfaceManager() override;
    CBoundingSurfaceManager(const CBoundingSurfaceManager&) = delete;
    CBoundingSurfaceManager& operator=(const CBoundingSurfaceManager&) = delete;

    virtual CBoundingSurfaceManager* cloneEmpty() const;
    virtual CBoundingSurface* addSurface(const CBoundingSurface& templ);
    virtual CBoundingSurface* updateSurface(const CBoundingSurface& templ);
    CBoundingSurface* addDamageRegion(const CDamageRegion& templ, const SAffineTransform& transform) override;
    // One sub-step of ground contact; the suspension is the vehicle's, or null.
    virtual void computeContacts(CSuspensionContacts* suspension);
    virtual void setOwner(CSimulatedObject* owner) { owner_ = owner; }
    // Moves the owner up until no face looking at the ground is below it.
    virtual void liftOutOfGround();
    // Moves the owner so that its lowest vertex is on the ground.
    virtual void placeOnGround();
    virtual void rewind();
    // Everything from the region cursor on was not refreshed this frame.
    virtual void removeStaleRegions();
    virtual int hasDuplicateRegionNames() const;
    virtual int checkRegionNames() const { return hasDuplicateRegionNames(); }
    virtual int getContactState() const { return contactState_; }
    virtual double getLowestPointOffset() const { return lowest_ ? lowest_->height : 0.0; }
    virtual CBoundingSurface* findFacingSurface(const char* regionName, const SVector& direction) const;
    virtual void setProbeSpacing(double s);
    virtual void setSlickness(int code);
    // Removes and deletes every face; the regions stay.
    virtual void removeAllSurfaces();

    CSimulatedObject* owner() const { return owner_; }
    const std::vector<std::unique_ptr<CBoundingSurface>>& surfaces() const { return surfaces_; }
    const std::vector<std::unique_ptr<CDamageRegion>>& regions() const { return regions_; }
    CScrapePoint* lowestPoint() const { return lowest_; }
    CScrapePoint* quadrantPoint(int q) const { return quadrants_[q]; }
    const SVector& bodyGroundNormal() const { return bodyNormal_; }
    const SVector& supportNormal() const { return supportNormal_; }
    double clearance() const { return clearance_; }
    double staticDeflection() const { return staticDeflection_; }
    const SContactProbe& probe(int i) const { return probes_[i]; }
    double springConstant() const { return k_; }
    double dampingConstant() const { return c_; }
    const SVector& frictionForceSum() const { return frictionForce_; }
    const SVector& frictionMomentSum() const { return frictionMoment_; }
    double waterDragFactor() const { return dragFactor_; }
    // Contacts that counted in the last friction pass.
    int frictionContacts() const { return frictionContacts_; }

private:
    void advancePass() { passCounter_ = passCounter_ >= 999 ? 0 : passCounter_ + 1; }
    void computeBodyNormal();
    double heightAboveGround() const;
    CScrapePoint* findLowestPoints();
    // Heights, lowest point and quadrants in one walk over every face.
    void walkFaces(std::int32_t pass);
    // The faces looking at the ground and their points, each once in the order the faces
    // list them; the points' stamps are kept aside.
    void gatherFacing();
    // Heights, lowest point and quadrants over the gathered points.
    void measureFacing(std::int32_t pass);
    // Both position records moved by the distance along the world ground normal.
    void moveOwner(double distance, bool bothRecords);
    void computeSpring();
    void applySupportPlane();
    void applyProbe(SContactProbe& probe);
    void applyFriction();
    double minimumFacingHeight();

    std::vector<std::unique_ptr<CBoundingSurface>> surfaces_;
    std::size_t surfaceCursor_ = 0;
    std::vector<std::unique_ptr<CDamageRegion>> regions_;
    std::size_t regionCursor_ = 0;
    CSimulatedObject* owner_ = nullptr;
    std::int32_t passCounter_ = 0;
    CScrapePoint* lowest_ = nullptr;
    CScrapePoint* quadrants_[4] = {};
    SVector bodyNormal_;
    SVector supportNormal_{0.0, 1.0, 0.0};
    double clearance_ = 0.0;
    double staticDeflection_ = 0.0;
    SContactProbe probes_[4];
    double k_ = 0.0;
    double c_ = 0.0;
    SVector savedForce_, savedMoment_;
    SVector frictionForce_, frictionMoment_;
    std::int32_t contactState_ = 0;
    // The water drag factor of this body: kept from its last water pass.
    double dragFactor_ = 1.0;
    int frictionContacts_ = 0;
    // The faces the last lowest-points pass found looking at the ground, while no face has
    // been added, changed or removed since.
    std::vector<CBoundingSurface*> facingSurfaces_;
    bool facingValid_ = false;
    // A point the lowest-points pass met, its stamp as the pass found it and its location
    // when its height was last worked out.
    struct FacingPoint {
        CScrapePoint* point;
        std::int32_t stamp;
        SVector location;
    };
    // The points of facingSurfaces_ and the normal they were gathered along; with the same
    // faces and normal the walk meets the same points in the same order.
    std::vector<FacingPoint> facingPoints_;
    SVector facingNormal_;
    // The points are gathered for facingNormal_.
    bool facingGathered_ = false;
    // Every gathered point was measured in the last pass: these were its results.
    bool facingMeasured_ = false;
    CScrapePoint* measuredLowest_ = nullptr;
    CScrapePoint* measuredQuadrants_[4] = {};
    // What one contact's friction moment may reach in this pass.
    double momentLimit_ = 0.0;
};
