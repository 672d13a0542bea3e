// Feeds arbitrary bytes to the damage-region reader as a list of regions (the first byte
// picks text or binary, the second the ground type), builds a body's contact skin from what
// was read and runs the contact passes over it: resting, sliding, afloat and placed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/math/affine.h"
#include "core/models/damageregion.h"
#include "core/models/modelmanager.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/simobject.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"

namespace {

// Regions as a model description lists them: `rgn_` blocks until the end.
class RegionList : public CModelManager {
public:
    int handleTag(const char* tagText, CStream& stream) override {
        if (makeTag(tagText) == makeTag("rgn_")) {
            auto region = std::make_unique<CDamageRegion>();
            region->readFrom(stream, 1);
            regions.push_back(std::move(region));
            return kHandled;
        }
        return CStreamableObject::handleTag(tagText, stream);
    }
    bool hasDamageRegions() const override { return !regions.empty(); }
    void fillBoundingSurfaces(CDamageRegionSink& surfaces) override {
        for (const auto& r : regions) surfaces.addDamageRegion(*r, placement);
    }
    std::vector<std::unique_ptr<CDamageRegion>> regions;
    SAffineTransform placement;
};

class FuzzBody : public CSimulatedObject {
public:
    FuzzBody(CModelManager* model, int groundType) {
        dayManager_ = model;
        totalMass_ = 20.0;
        totalWeight_ = totalMass_ * kGravity;
        groundHeight_ = 10.0;
        groundType_ = groundType;
        groundContact_ = 1;
        subStep_ = 0.01;
        position_.altitude = 10.5;
        cgPosition_.altitude = 10.5;
        inertia_ = SVector(100.0, 200.0, 150.0);
    }
    ~FuzzBody() override { dayManager_ = nullptr; }
    void stepWith(const SVector& velocity, const SVector& spin) {
        forceTotal_ = SVector(3.0, -totalWeight_, -2.0);
        velocityBody_ = airVelocityBody_ = velocity;
        velocityWorld_ = airVelocityWorld_ = velocity;
        angularVelocity_ = spin;
        applyContactForces();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("boundingsurface");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const int groundType = static_cast<int>(static_cast<std::int8_t>(data[1])) % 20;
    std::vector<char> bytes(data + 2, data + size);
    RegionList model;
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, mode);
    model.readFrom(in, 1);

    FuzzBody body(&model, groundType);
    body.refreshCollisionSurfaces();
    if (CBoundingSurfaceManager* skin = body.boundingSurfaces()) {
        skin->setSlickness(groundType);
        for (const SVector& v : {SVector(), SVector(0.004, 0.0, 0.0), SVector(5.0, -1.0, 2.0)}) {
            body.stepWith(v, SVector(0.1, 0.0, -0.2));
            body.setPosition(body.position());
        }
        skin->liftOutOfGround();
        skin->placeOnGround();
        (void)skin->hasDuplicateRegionNames();
        (void)skin->findFacingSurface("noname", SVector(0.0, -1.0, 0.0));
        // a second frame reuses what the first built; a smaller model drops the rest
        if (!model.regions.empty()) model.regions.pop_back();
        body.refreshCollisionSurfaces();
        body.stepWith(SVector(1.0, 0.0, 0.0), SVector());
        skin->removeAllSurfaces();
        body.stepWith(SVector(), SVector());
    }
    return 0;
}
