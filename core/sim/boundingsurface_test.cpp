/*
 * Builds small skins around a 2 x 2 x 4 ft box or a single hand-made tilted face, runs the
 * manager's passes on a test body and checks what they leave behind. The first tests check
 * geometry: corner order, outward normals, refreshing, friction tables. The contact tests then set
 * height, velocity and force before `computeContacts`, because a pass itself moves the body,
 * changes its velocity and adds forces. Ground lies at altitude 100, so a height of 1 puts the
 * box's bottom exactly on it. Near the end, one long sequence compares hashes of the complete
 * result, which ties the order of the face walk down to the last bit.
 */
#include "core/sim/boundingsurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/math/affine.h"
#include "core/sim/testing/contact_testing.h"

namespace {

// Tight enough for double arithmetic only. Checks that read the friction tables use 1e-6 or 1e-4
// instead, because the table values are single precision.
constexpr double kEps = 1e-9;

void expectVector(const SVector& v, double x, double y, double z, const char* what = "") {
    EXPECT_NEAR(v.x, x, kEps) << what;
    EXPECT_NEAR(v.y, y, kEps) << what;
    EXPECT_NEAR(v.z, z, kEps) << what;
}

// A body carrying one box 2 x 2 x 4 ft about its origin, its bottom 1 ft below.
struct BoxOnGround {
    // The box must be in the model before the surfaces are created: a model without regions leaves
    // the body with no manager at all.
    BoxOnGround() {
        model.addBox("hull", SVector(-1.0, -1.0, -2.0), SVector(1.0, 1.0, 2.0));
        body.createCollisionSurfaces();
    }
    // Dereferences without a check, which holds because the constructor has already given the
    // model a region.
    CBoundingSurfaceManager& surfaces() { return *body.boundingSurfaces(); }

    // Declared ahead of `body`, which takes its address. Members are built in this order and
    // destroyed in reverse, so the model outlives the body that points to it.
    BoxModel model;
    ContactBody body{&model};
};

// Pins down the numbering the other tests rely on: corners 1 to 4 go round the end at z = -2 and 5
// to 8 the end at z = 2. Changing this order would also change which point a tie for the lowest
// picks.
TEST(BoundingSurface, ABoxBecomesEightCornersAndSixOutwardFaces) {
    BoxOnGround box;
    CBoundingSurfaceManager& m = box.surfaces();
    ASSERT_EQ(m.regions().size(), 1u);
    const CDamageRegion& region = *m.regions()[0];
    ASSERT_EQ(region.getScrapePointCount(), 8u);
    // P1 .. P8
    const double corners[8][3] = {{-1, -1, -2}, {-1, 1, -2}, {1, 1, -2}, {1, -1, -2},
                                  {1, -1, 2},   {1, 1, 2},   {-1, 1, 2}, {-1, -1, 2}};
    for (int i = 0; i < 8; ++i) {
        expectVector(region.getScrapePoint(i)->location, corners[i][0], corners[i][1], corners[i][2], "corner");
        EXPECT_EQ(region.getScrapePoint(i)->region, &region);
    }
    // rings by corner number, and the outward normal each gives
    struct Face {
        int ring[4];
        double nx, ny, nz;
    };
    // Ring order fixes the sign of the normal. For the bottom, corners 4, 5, 8 give edges (0, 0,
    // 4) and (-2, 0, 0), whose cross product (0, -8, 0) points down and out; the reverse order
    // would point it into the box.
    const Face faces[6] = {{{4, 5, 8, 1}, 0, -1, 0}, {{2, 7, 6, 3}, 0, 1, 0}, {{1, 8, 7, 2}, -1, 0, 0},
                           {{3, 6, 5, 4}, 1, 0, 0},  {{5, 6, 7, 8}, 0, 0, 1}, {{1, 2, 3, 4}, 0, 0, -1}};
    ASSERT_EQ(m.surfaces().size(), 6u);
    for (int f = 0; f < 6; ++f) {
        const CBoundingSurface& s = *m.surfaces()[f];
        EXPECT_EQ(s.vertexCount, 4);
        EXPECT_EQ(s.region, &region);
        EXPECT_EQ(s.frictionRow, 1);
        // Ring numbers count from 1 and scrape points from 0, hence the minus one. Comparing
        // addresses proves that faces share the region's points instead of holding copies, so a
        // moved corner moves in its three faces at once.
        for (int v = 0; v < 4; ++v) EXPECT_EQ(s.vertices[v], region.getScrapePoint(faces[f].ring[v] - 1)) << f;
        expectVector(s.normal, faces[f].nx, faces[f].ny, faces[f].nz, "normal");
        // every vertex lies on the face's side away from the centre
        for (int v = 0; v < 4; ++v) EXPECT_GT(s.vertices[v]->location.dot(s.normal), 0.0);
    }
}

TEST(BoundingSurface, RefreshingKeepsTheObjectsAndDropsVanishedRegions) {
    BoxOnGround box;
    box.model.addBox("tail", SVector(-0.5, 0.0, -8.0), SVector(0.5, 2.0, -6.0));
    box.body.refreshCollisionSurfaces();
    CBoundingSurfaceManager* m = box.body.boundingSurfaces();
    ASSERT_EQ(m->regions().size(), 2u);
    ASSERT_EQ(m->surfaces().size(), 12u);
    const CDamageRegion* tail = m->regions()[1].get();
    const CScrapePoint* corner = tail->getScrapePoint(5);
    // With six faces to a region, indices 6 to 11 belong to the tail, so this is its second face.
    const CBoundingSurface* face = m->surfaces()[7].get();

    // the part moves: same objects, new places
    box.model.placement.setTranslation(0.0, 3.0, 0.0);
    box.body.refreshCollisionSurfaces();
    EXPECT_EQ(box.body.boundingSurfaces(), m);
    ASSERT_EQ(m->regions().size(), 2u);
    EXPECT_EQ(m->regions()[1].get(), tail);
    EXPECT_EQ(tail->getScrapePoint(5), corner);
    EXPECT_EQ(m->surfaces()[7].get(), face);
    // Scrape point 5 is the corner with the largest x, y and z, (0.5, 2, -6), and the translation
    // raises it by 3.
    expectVector(corner->location, 0.5, 5.0, -6.0, "moved corner");
    expectVector(tail->minimum, -0.5, 3.0, -8.0, "moved box");

    // the tail goes: its faces go with it
    box.model.boxes.pop_back();
    // From here `tail`, `corner` and `face` point to deleted objects and must not be read again.
    box.body.refreshCollisionSurfaces();
    EXPECT_EQ(m->regions().size(), 1u);
    ASSERT_EQ(m->surfaces().size(), 6u);
    // Faces hold a raw region pointer, so a face that outlived its region would be left dangling.
    for (const auto& s : m->surfaces()) EXPECT_EQ(s->region, m->regions()[0].get());
}

// The copy needs a manager of its own that names the copy as owner; with the original's manager, a
// contact pass for the copy would move the original body. Its faces start empty and wait for a
// refresh.
TEST(BoundingSurface, AModelWithoutRegionsGetsNoManagerAndACopyGetsAnEmptyOne) {
    BoxModel empty;
    ContactBody plain(&empty);
    plain.createCollisionSurfaces();
    EXPECT_EQ(plain.boundingSurfaces(), nullptr);

    BoxOnGround box;
    std::unique_ptr<CWorldObject> copy(box.body.clone());
    auto* simulated = dynamic_cast<CSimulatedObject*>(copy.get());
    ASSERT_NE(simulated, nullptr);
    ASSERT_NE(simulated->boundingSurfaces(), nullptr);
    EXPECT_NE(simulated->boundingSurfaces(), box.body.boundingSurfaces());
    EXPECT_EQ(simulated->boundingSurfaces()->owner(), simulated);
    EXPECT_TRUE(simulated->boundingSurfaces()->surfaces().empty());
}

TEST(BoundingSurface, DuplicateNamesAndFacingSurfaces) {
    BoxOnGround box;
    EXPECT_EQ(box.surfaces().hasDuplicateRegionNames(), 0);
    box.model.addBox("hull", SVector(0, 0, 0), SVector(1, 1, 1));
    box.body.refreshCollisionSurfaces();
    EXPECT_EQ(box.surfaces().hasDuplicateRegionNames(), 1);
    EXPECT_EQ(box.surfaces().checkRegionNames(), 1);
    // The direction is neither unit length nor exactly along a normal. Its product with the top
    // face's normal is 1 and with the +x face's only 0.1, and the top face is the expected answer.
    const CBoundingSurface* up = box.surfaces().findFacingSurface("hull", SVector(0.1, 1.0, 0.0));
    ASSERT_NE(up, nullptr);
    expectVector(up->normal, 0, 1, 0);
    EXPECT_EQ(box.surfaces().findFacingSurface("wing", SVector(0, 1, 0)), nullptr);
    // A zero direction has product 0 with each face, so no face looks that way and the answer is
    // null.
    EXPECT_EQ(box.surfaces().findFacingSurface("hull", SVector(0, 0, 0)), nullptr);
}

// Five additions take the count through 1, 2, 3, 4 and back to 1. The fifth point therefore
// replaces the first, which the face no longer knows, while the other three keep their places.
TEST(BoundingSurface, AddVertexWrapsAfterTheFourth) {
    CScrapePoint p[5];
    CBoundingSurface s;
    for (CScrapePoint& point : p) s.addVertex(&point);
    EXPECT_EQ(s.vertexCount, 1);
    EXPECT_EQ(s.vertices[0], &p[4]);
    EXPECT_EQ(s.vertices[3], &p[3]);
    EXPECT_TRUE(s.hasVertex(&p[1]));
    EXPECT_FALSE(s.hasVertex(&p[0]));
}

TEST(BoundingSurface, CoefficientsByRowAndGroundTypeStayInsideTheTables) {
    ScopedContactSettings settings(7, 0);
    struct Case {
        int row, groundType;
        double slickness;
        double sliding, holding, ground;
    };
    // Expected figures are those the methods return, slickness included. The cases sit on both
    // sides of the table's limits: -1 and -7 give zero, while 14 and 99 read the same column as
    // 13.
    for (const Case& c :
         {Case{0, 0, 1.0, 0.5, 0.5, 0.03}, Case{0, 1, 1.0, 0.5, 0.6, 0.03}, Case{1, 0, 1.0, 0.6, 0.6, 0.03},
          Case{2, 3, 1.0, 0.4, 0.4, 0.07}, Case{1, 8, 0.5, 0.5, 0.5, 0.5}, Case{3, 13, 1.0, 0.4, 0.4, 0.02},
          // unknown ground: no friction; past the table: its last column
          Case{1, -1, 1.0, 0.0, 0.0, 0.0}, Case{1, -7, 1.0, 0.0, 0.0, 0.0}, Case{1, 14, 1.0, 0.4, 0.4, 0.02},
          Case{1, 99, 1.0, 0.4, 0.4, 0.02}}) {
        CBoundingSurface s;
        s.frictionRow = c.row;
        s.slickness = c.slickness;
        EXPECT_NEAR(s.slidingFriction(c.groundType), c.sliding, 1e-6) << c.row << "," << c.groundType;
        EXPECT_NEAR(s.holdingFriction(c.groundType), c.holding, 1e-6) << c.row << "," << c.groundType;
        EXPECT_NEAR(s.groundCoefficient(c.groundType), c.ground, 1e-6) << c.row << "," << c.groundType;
    }
    CBoundingSurface slick;
    slick.slickness = 0.1;
    // Turns `ignoreSlickness` on while the face still has slickness 0.1. The answer must be the
    // bare 0.05; applying the slickness would give 0.005.
    ScopedContactSettings ignoring(7, 1);
    EXPECT_NEAR(slick.slidingFriction(11), 0.05, 1e-6);
}

TEST(BoundingSurface, SlicknessCodesAndProbeSpacing) {
    BoxOnGround box;
    // Codes 1 to 5 make the surface steadily slicker. Codes outside that range, here 0, 6 and -1,
    // fall back to full grip, 1.0.
    for (const auto& [code, value] : {std::pair{0, 1.0}, std::pair{1, 0.95}, std::pair{2, 0.9}, std::pair{3, 0.8},
                                      std::pair{4, 0.5}, std::pair{5, 0.1}, std::pair{6, 1.0}, std::pair{-1, 1.0}}) {
        box.surfaces().setSlickness(code);
        for (const auto& s : box.surfaces().surfaces()) EXPECT_EQ(s->slickness, value) << code;
    }
    CBoundingSurfaceManager& m = box.surfaces();
    expectVector(m.probe(0).position, 0, 0, 5);
    expectVector(m.probe(3).position, -5, 0, 0);
    // Zero and negative spacings are ignored, so the probes keep the default 5 ft. Accepting zero
    // would put all four probes on one spot, where they could no longer resist tilting.
    m.setProbeSpacing(0.0);
    m.setProbeSpacing(-2.0);
    expectVector(m.probe(1).position, 5, 0, 0);
    m.setProbeSpacing(2.0);
    expectVector(m.probe(0).position, 0, 0, 2);
    expectVector(m.probe(1).position, 2, 0, 0);
    expectVector(m.probe(2).position, 0, 0, -2);
    expectVector(m.probe(3).position, -2, 0, 0);
}

// Resting flat is the plain case: the body origin stays at altitude 101, neither lifted nor
// lowered, because the box's bottom is already at ground level.
TEST(GroundContact, ABoxRestingFlatIsOneFlatContact) {
    ScopedContactSettings settings(7, 0);
    BoxOnGround box;
    CBoundingSurfaceManager& m = box.surfaces();
    m.computeContacts(nullptr);
    EXPECT_EQ(m.getContactState(), 1);
    ASSERT_NE(m.lowestPoint(), nullptr);
    // Point heights are measured from the body's origin along the ground normal, not from the
    // ground, so the bottom corners read -1 whatever the altitude.
    EXPECT_DOUBLE_EQ(m.getLowestPointOffset(), -1.0);
    // Facing is the product of the face's outward normal and the direction into the ground: 1 for
    // a face lying flat, 0.6 for the tilted face of the next test.
    EXPECT_DOUBLE_EQ(m.surfaces()[0]->facing, 1.0);
    // the bottom corners fill the four quadrants
    for (int q = 0; q < 4; ++q) ASSERT_NE(m.quadrantPoint(q), nullptr) << q;
    // Quadrant 0 holds a point with x and z both positive and quadrant 2 one with both negative.
    expectVector(m.quadrantPoint(0)->location, 1, -1, 2);
    expectVector(m.quadrantPoint(2)->location, -1, -1, -2);
    expectVector(m.supportNormal(), 0, 1, 0);
    // its four corners count once
    EXPECT_EQ(m.frictionContacts(), 1);
    EXPECT_DOUBLE_EQ(box.body.altitude(), 101.0);
}

// The half-foot limit is exclusive: corners raised by 0.49 still count, giving 4 contacts, while
// at exactly 0.5 only the two lowest remain. The face has to be tilted, because a flat one counts
// as a single contact.
TEST(GroundContact, OnlyVerticesWithinHalfAFootOfTheLowestTakeFriction) {
    ScopedContactSettings settings(7, 0);
    // a face tilted to facing 0.6, two corners lowest and two raised by e
    for (const auto& [e, expected] : {std::pair{0.49, 4}, std::pair{0.5, 2}, std::pair{0.75, 2}}) {
        CDamageRegion owner;
        // Raising two corners by e and shifting them by -0.75e in z keeps the slope the same for
        // any e. The edges (0, e, -0.75e) and (1, 0, 0) have cross product (0, -0.75e, -e), which
        // normalises to (0, -0.6, -0.8).
        const SVector at[4] = {{0, -1, 0}, {0, -1 + e, -0.75 * e}, {1, -1 + e, -0.75 * e}, {1, -1, 0}};
        CBoundingSurface face;
        for (const SVector& p : at) {
            auto point = std::make_unique<CScrapePoint>();
            point->location = p;
            // The face takes the bare pointer before ownership moves to the region on the next
            // line; afterwards `point` is empty. The region must stay alive as long as the face is
            // used.
            face.addVertex(point.get());
            owner.addScrapePoint(std::move(point));
        }
        ContactBody body;
        auto* m = new CBoundingSurfaceManager;
        body.setSurfaces(m);
        m->addSurface(face);
        expectVector(m->surfaces()[0]->normal, 0, -0.6, -0.8, "tilted");
        m->computeContacts(nullptr);
        EXPECT_EQ(m->getContactState(), 1) << e;
        EXPECT_EQ(m->frictionContacts(), expected) << e;
        // on the axes: no quadrant but the one off both
        EXPECT_EQ(m->quadrantPoint(0), nullptr);
        // Only the third corner has both x and z off zero, at x = 1 and negative z, which is
        // quadrant 1. Points on an axis belong to no quadrant.
        EXPECT_EQ(m->quadrantPoint(1), owner.getScrapePoint(2));
        // Detached before the delete, so that the body does not keep a pointer to a freed manager.
        body.setSurfaces(nullptr);
        delete m;
    }
}

// With its bottom 1 ft below the origin, the box at height 2 is exactly a foot above the water and
// is left alone; at 1.99 the gap is 0.99 and it floats, state 4. In state 0 the force must come
// out untouched.
TEST(GroundContact, WaterFloatsTheBodyWithinAFootOfTheSurface) {
    ScopedContactSettings settings(7, 0);
    for (const auto& [height, state] : {std::pair{2.0, 0}, std::pair{2.5, 0}, std::pair{1.99, 4}}) {
        BoxOnGround box;
        box.body.setGroundType(CBoundingSurface::kWater);
        box.body.setHeight(height);
        box.body.setForce(SVector(0, -50, 0));
        box.surfaces().computeContacts(nullptr);
        EXPECT_EQ(box.surfaces().getContactState(), state) << height;
        if (state == 0) expectVector(box.body.force(), 0, -50, 0, "no forces");
    }
}

// The factor belongs to the manager and must not leak from one body to another. The first body's
// 0.667 would otherwise show up in the second body's drag.
TEST(GroundContact, WaterDragFactorIsTheBodysOwnAtTheSurface) {
    ScopedContactSettings settings(7, 0);
    BoxOnGround first;
    first.body.setGroundType(CBoundingSurface::kWater);
    first.body.setHeight(1.5);  // f 1.5, lowest -1: factor 1 / 1.5
    first.surfaces().computeContacts(nullptr);
    EXPECT_NEAR(first.surfaces().waterDragFactor(), 1.0 / 1.5, 1e-12);
    // another body exactly at the surface keeps its own factor, which is still the first 1.0
    BoxOnGround second;
    second.body.setGroundType(CBoundingSurface::kWater);
    // At height 0 there is no height to divide by, so no new factor is worked out and the body's
    // earlier one stays in use.
    second.body.setHeight(0.0);
    second.body.setBodyVelocity(SVector(0, 0, 2));
    second.body.setForce(SVector());
    second.surfaces().computeContacts(nullptr);
    EXPECT_EQ(second.surfaces().getContactState(), 4);
    EXPECT_EQ(second.surfaces().waterDragFactor(), 1.0);
    // drag 1.0 x 2^2 along -z; the probes push only along the normal
    EXPECT_NEAR(second.body.force().z, -4.0, 1e-9);
    // and the first keeps its own at its next pass at the surface
    first.body.setHeight(0.0);
    first.surfaces().computeContacts(nullptr);
    EXPECT_NEAR(first.surfaces().waterDragFactor(), 1.0 / 1.5, 1e-12);
}

// The origin is lifted 0.5 ft from 99.5 to the water level. Both position records move together,
// and only the vertical velocity is cleared, so the body keeps drifting along x at 1.
TEST(GroundContact, BelowTheWaterTheBodyIsLiftedAndStopsSinking) {
    ScopedContactSettings settings(7, 0);
    BoxOnGround box;
    box.body.setGroundType(CBoundingSurface::kWater);
    box.body.setHeight(-0.5);
    box.body.setBodyVelocity(SVector(1, -3, 0));
    box.surfaces().computeContacts(nullptr);
    EXPECT_NEAR(box.body.altitude(), 100.0, 1e-9);
    EXPECT_NEAR(box.body.secondAltitude(), 100.0, 1e-9);
    EXPECT_EQ(box.body.airVelocityWorld().y, 0.0);
    EXPECT_EQ(box.body.airVelocityWorld().x, 1.0);
    EXPECT_EQ(box.surfaces().waterDragFactor(), 1.0);
}

// Spring and damper together may only push. Sinking at 1 adds to the spring's force, while rising
// at 10 makes damping outweigh a 0.1 ft deflection; the sum would be negative and is held at zero.
// The body is raised to the surface in both cases.
TEST(GroundContact, ProbesPushButNeverPull) {
    ScopedContactSettings settings(7, 0);
    for (const auto& [vy, pushes] : {std::pair{-1.0, true}, std::pair{10.0, false}}) {
        BoxOnGround box;
        box.body.setHeight(0.9);  // 0.1 ft into the ground
        box.body.setBodyVelocity(SVector(0, vy, 0));
        box.body.setForce(SVector());
        box.surfaces().computeContacts(nullptr);
        EXPECT_EQ(box.surfaces().getContactState(), 1);
        EXPECT_NEAR(box.body.altitude(), 101.0, 1e-9);  // pushed out
        for (int i = 0; i < 4; ++i) {
            if (pushes)
                EXPECT_GT(box.surfaces().probe(i).force, 0.0) << i;
            else
                EXPECT_EQ(box.surfaces().probe(i).force, 0.0) << i;
        }
        // the world velocity loses its vertical part
        EXPECT_EQ(box.body.velocityWorld().y, 0.0);
    }
}

TEST(GroundContact, FrictionCoefficientsFollowTheKindOfContact) {
    ScopedContactSettings settings(7, 0);
    // on ice (sliding 0.05): the flat face slides with the ground's own coefficient and holds
    // with concrete's holding one; a point slides with concrete's and holds with the ground's
    struct Case {
        bool flat;
        double vx;
        double expectedFx;
    };
    // The load is 100 and the sideways push 50. Holding, the flat face may resist up to 0.6 x 100
    // = 60, so it cancels the whole 50; the point on ice can offer only 0.05 x 100 = 5. Sliding
    // gives 5 for the flat face and 60 for the point.
    for (const Case& c : {Case{true, 2.0, -0.05 * 100}, Case{true, 0.005, -50.0}, Case{false, 2.0, -0.6 * 100},
                          Case{false, 0.005, -0.05 * 100}}) {
        BoxModel model;
        CDamageRegion owner;
        // The large mass keeps the limit on sliding friction out of the way: at speed 2 it would
        // be 1000 x 2 / 0.01 = 200000, far above the 60 expected here.
        ContactBody body(&model, 1000.0);
        std::unique_ptr<CBoundingSurfaceManager> tilted;
        if (c.flat) {
            model.addBox("hull", SVector(-1.0, -1.0, -2.0), SVector(1.0, 1.0, 2.0));
            body.createCollisionSurfaces();
        } else {
            // The upper corners are a full foot above the lower ones, beyond the half-foot limit,
            // so just the two low corners take friction.
            const SVector at[4] = {{0, -1, 0}, {0, 0, -0.75}, {1, 0, -0.75}, {1, -1, 0}};
            CBoundingSurface face;
            for (const SVector& p : at) {
                auto point = std::make_unique<CScrapePoint>();
                point->location = p;
                face.addVertex(point.get());
                owner.addScrapePoint(std::move(point));
            }
            tilted = std::make_unique<CBoundingSurfaceManager>();
            body.setSurfaces(tilted.get());
            tilted->addSurface(face);
        }
        body.setGroundType(11);
        body.setForce(SVector(50, -100, 0));
        body.setBodyVelocity(SVector(c.vx, 0, 0));
        CBoundingSurfaceManager& m = *body.boundingSurfaces();
        m.computeContacts(nullptr);
        ASSERT_GT(m.frictionContacts(), 0);
        // the tables are single precision
        EXPECT_NEAR(m.frictionForceSum().x / m.frictionContacts(), c.expectedFx, 1e-4)
            << (c.flat ? "flat " : "point ") << c.vx;
        // `tilted` is destroyed before `body`, being declared later, so the body has to let go of
        // it first.
        if (!c.flat) body.setSurfaces(nullptr);
    }
}

// Friction opposes motion but may not turn it round within a sub-step. Without this limit a slow
// body would be thrown back and forth from one step to the next.
TEST(GroundContact, SlidingFrictionNeverMoreThanStopsTheContactInOneSubStep) {
    ScopedContactSettings settings(7, 0);
    BoxOnGround box;  // 10 slugs, sub-step 0.01 s
    box.body.setForce(SVector(0, -1000, 0));
    box.body.setBodyVelocity(SVector(0, 0, 0.1));
    box.surfaces().computeContacts(nullptr);
    // 0.6 x 1000 would reverse it; 10 x 0.1 / 0.01 = 100 stops it
    EXPECT_NEAR(box.surfaces().frictionForceSum().z, -100.0, 1e-9);
    EXPECT_NEAR(box.surfaces().frictionForceSum().length(), 100.0, 1e-9);
}

// Only friction disappears when the ground type is unknown; the body is still supported and
// reports flat contact.
TEST(GroundContact, UnknownGroundTypeGivesNoFriction) {
    ScopedContactSettings settings(7, 0);
    BoxOnGround box;
    box.body.setGroundType(-1);
    box.body.setForce(SVector(0, -1000, 0));
    box.body.setBodyVelocity(SVector(3, 0, 0));
    box.surfaces().computeContacts(nullptr);
    EXPECT_EQ(box.surfaces().getContactState(), 1);
    expectVector(box.surfaces().frictionForceSum(), 0, 0, 0);
}

TEST(GroundContact, NothingHappensAwayFromTheGroundOrWithCollisionsOff) {
    // Either condition alone stops the pass: not being near the ground with collisions at 7, or
    // being near with the lowest bit of the setting cleared, 6. The box is half a foot into the
    // ground, so a pass that did run would raise it to 101.
    for (const auto& [collisions, near] : {std::pair{7, 0}, std::pair{6, 1}}) {
        ScopedContactSettings settings(collisions, 0);
        BoxOnGround box;
        box.body.setNearGround(near);
        box.body.setHeight(0.5);
        box.surfaces().computeContacts(nullptr);
        EXPECT_EQ(box.surfaces().getContactState(), 0);
        // Null shows that the pass ended before searching for the lowest point, not merely that it
        // applied no force.
        EXPECT_EQ(box.surfaces().lowestPoint(), nullptr);
        EXPECT_DOUBLE_EQ(box.body.altitude(), 100.5);
    }
}

// Lifting only ever raises: from 0.5 the body goes to 101, but at height 3 it stays at 103.
// Placing also lowers it, from 103 to 101. Both leave the second altitude record alone, unlike a
// contact pass, which moves the two together.
TEST(GroundContact, LiftMovesOnlyTheFirstRecordPlaceAlwaysMoves) {
    ScopedContactSettings settings(7, 0);
    BoxOnGround box;
    box.body.setHeight(0.5);
    box.surfaces().liftOutOfGround();
    EXPECT_DOUBLE_EQ(box.body.altitude(), 101.0);
    EXPECT_DOUBLE_EQ(box.body.secondAltitude(), 100.5);
    box.body.setHeight(3.0);
    box.surfaces().liftOutOfGround();
    EXPECT_DOUBLE_EQ(box.body.altitude(), 103.0);
    box.surfaces().placeOnGround();
    EXPECT_DOUBLE_EQ(box.body.altitude(), 101.0);
    EXPECT_DOUBLE_EQ(box.body.secondAltitude(), 103.0);
    // Neither call records a lowest point; code that needs one must run `computeContacts` first.
    EXPECT_EQ(box.surfaces().lowestPoint(), nullptr);
}

// A suspension that owns the given points and answers a fixed contact.
class FixedSuspension : public CSuspensionContacts {
public:
    // The null check matters because `owned` starts as null: without it, asking about a null point
    // would answer true.
    bool ownsPoint(const CScrapePoint* point) const override { return point && point == owned; }
    int getGroundState() const override { return groundState; }
    bool computeContacts(CBoundingSurfaceManager&) override { return touching; }
    void bindToSurfaces(CBoundingSurfaceManager&) override {}
    // Overwrites both vectors, as the interface requires, so the caller has to add the results to
    // the body's totals itself.
    void sumForces(SVector& force, SVector& moment, int flag) override {
        force = SVector(0, 7, 0);
        moment = SVector(1, 0, 0);
        lastFlag = flag;
    }
    const CScrapePoint* owned = nullptr;
    int groundState = 0;
    bool touching = false;
    int lastFlag = 0;
};

TEST(GroundContact, ASuspensionAnswersForItsPoints) {
    ScopedContactSettings settings(7, 0);
    {
        // away from the ground only the suspension's forces are added
        BoxOnGround box;
        box.body.setNearGround(0);
        box.body.setForce(SVector());
        FixedSuspension s;
        box.surfaces().computeContacts(&s);
        EXPECT_EQ(s.lastFlag, 1);
        expectVector(box.body.force(), 0, 7, 0);
        expectVector(box.body.moment(), 1, 0, 0);
    }
    {
        // wheels touching: the body is raised to the ground, the state is the wheels'
        BoxOnGround box;
        box.body.setHeight(0.8);
        FixedSuspension s;
        s.touching = true;
        s.groundState = 2;
        box.surfaces().computeContacts(&s);
        EXPECT_NEAR(box.body.altitude(), 101.0, 1e-9);
        EXPECT_EQ(box.surfaces().getContactState(), 2);
    }
    {
        // the lowest point is a wheel's: no push, state 3
        BoxOnGround box;
        box.body.setHeight(0.8);
        // This pass also lifts the body to 101, which is why the height is set to 0.8 again before
        // the pass under test.
        box.surfaces().computeContacts(nullptr);  // finds the lowest point
        FixedSuspension s;
        s.owned = box.surfaces().lowestPoint();
        box.body.setHeight(0.8);
        box.surfaces().computeContacts(&s);
        // The wheel is expected to carry its own point, so the body stays 0.2 ft low instead of
        // being pushed out.
        EXPECT_DOUBLE_EQ(box.body.altitude(), 100.8);
        EXPECT_EQ(box.surfaces().getContactState(), 3);
    }
}

// Every figure a contact pass leaves behind, folded bit for bit (FNV-1a) into one number.
class PassDigest {
public:
    // Each byte is mixed into the running value, so the result depends on the order of the
    // additions as well as their content. Adding, dropping or reordering a figure in `digest`
    // changes the stored numbers. Working on raw bytes also tells 0.0 from -0.0, which an ordinary
    // comparison would not.
    void add(const void* bytes, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ b[i]) * 0x100000001b3ull;
    }
    void add(double d) { add(&d, sizeof d); }
    // Callers convert integers to this type explicitly, since a plain int would fit the double
    // overload equally well and the call would not compile.
    void add(std::int64_t i) { add(&i, sizeof i); }
    void add(const SVector& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// A body whose ground may tilt, and which reads out what the pass wrote.
class TiltedBody : public ContactBody {
public:
    using ContactBody::ContactBody;
    void setGroundNormal(const SVector& n) { groundNormal_ = n; }
    void setMotion(const SVector& v, const SVector& w) {
        setBodyVelocity(v);
        setSpin(w);
    }
    // Turns a pointer into a number that is the same on each run, as addresses are not. Counting
    // continues across regions: with eight points each, point 2 of the second region is 10. Null
    // gives -1 and a point outside the regions -2.
    std::int64_t pointIndex(const CScrapePoint* p) const {
        std::int64_t index = 0;
        for (const auto& r : boundingSurfaces_->regions())
            for (std::size_t i = 0; i < r->getScrapePointCount(); ++i, ++index)
                if (r->getScrapePoint(i) == p) return index;
        return p ? -2 : -1;
    }
    // Covers working values as well as results. Point heights, stamps and offsets are included, so
    // a quicker walk that reaches the right forces but skips or stamps different points still
    // fails.
    std::uint64_t digest() const {
        const CBoundingSurfaceManager& m = *boundingSurfaces_;
        PassDigest d;
        d.add(std::int64_t{m.getContactState()});
        d.add(forceTotal_);
        d.add(momentTotal_);
        d.add(position_.altitude);
        d.add(cgPosition_.altitude);
        d.add(velocityWorld_);
        d.add(velocityBody_);
        d.add(airVelocityWorld_);
        d.add(pointIndex(m.lowestPoint()));
        for (int q = 0; q < 4; ++q) d.add(pointIndex(m.quadrantPoint(q)));
        d.add(m.bodyGroundNormal());
        d.add(m.supportNormal());
        d.add(m.clearance());
        d.add(m.staticDeflection());
        for (int i = 0; i < 4; ++i) {
            d.add(m.probe(i).height);
            d.add(m.probe(i).force);
        }
        d.add(m.springConstant());
        d.add(m.dampingConstant());
        d.add(m.frictionForceSum());
        d.add(m.frictionMomentSum());
        d.add(std::int64_t{m.frictionContacts()});
        d.add(m.waterDragFactor());
        d.add(m.getLowestPointOffset());
        for (const auto& r : m.regions())
            for (std::size_t i = 0; i < r->getScrapePointCount(); ++i) {
                const CScrapePoint& p = *r->getScrapePoint(i);
                d.add(p.location);
                d.add(p.height);
                d.add(std::int64_t{p.passStamp});
                d.add(p.horizontalOffset);
                d.add(p.normalComponent);
            }
        for (const auto& s : m.surfaces()) {
            d.add(s->facing);
            d.add(s->normal);
            for (const CScrapePoint* v : s->vertices) d.add(pointIndex(v));
        }
        return d.value();
    }
};

// Overlapping boxes of a tilted, rotated skin sliding and spinning over ground whose slope
// changes between sub-steps, resting on level ground with ties between equally low corners,
// while the skin is raised, a corner moved by hand, the skin rebuilt smaller at a new angle,
// a wheel answers for the lowest point, the ground turns to water and a slow slide is held
// back to what stops it. The digests were taken from the straightforward walk over every
// face; any faster walk must leave the same bits.
TEST(GroundContact, ATangledSequenceOfPassesLeavesTheSameFiguresBitForBit) {
    // Steps share one body and manager, so state carries over and a fault in one step may also
    // show in later digests. Consecutive rows with the same normal let the gathered points be
    // reused; the events in between alter points or faces and test that nothing outdated is used.
    ScopedContactSettings settings(7, 0);
    enum Event { kNone, kRaise, kMoveCorner, kRebuild, kWheel, kWater, kLevel };
    struct Step {
        SVector groundNormal;
        double height;
        SVector velocity, spin;
        Event event;
        std::uint64_t digest;
    };
    const Step steps[] = {
        {{0.08, 0.99, 0.03}, 0.95, {1.5, -0.4, 6.0}, {0.05, 0.3, -0.1}, kNone, 0xbadca054d295b5a3ull},
        {{0.08, 0.99, 0.03}, 0.95, {1.5, -0.4, 6.0}, {0.05, 0.3, -0.1}, kNone, 0xb9361f568e70d635ull},
        {{-0.05, 0.98, 0.1}, 0.7, {0.0, 0.0, 0.004}, {0.0, 0.001, 0.0}, kNone, 0x50a1b40ef11d3634ull},
        {{-0.05, 0.98, 0.1}, 0.7, {0.0, 0.0, 0.004}, {0.0, 0.001, 0.0}, kRaise, 0x4392b5abdf3eae41ull},
        {{-0.05, 0.98, 0.1}, 0.7, {0.0, 0.0, 0.004}, {0.0, 0.001, 0.0}, kMoveCorner, 0xfe6ab5da90dde7b1ull},
        {{0.0, 1.0, 0.0}, 0.9, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, kLevel, 0x174f97a11f14929full},
        {{0.0, 1.0, 0.0}, 0.9, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, kNone, 0x2a49a9c916d945b7ull},
        {{0.0, 1.0, 0.0}, 0.9, {-3.0, 0.0, 0.5}, {0.2, 0.0, 0.1}, kMoveCorner, 0xf48026fc6480e5baull},
        {{0.3, 0.9, -0.2}, 0.2, {2.0, -1.0, -4.0}, {-0.4, 0.1, 0.6}, kRebuild, 0x673993252336394aull},
        {{0.3, 0.9, -0.2}, 0.2, {2.0, -1.0, -4.0}, {-0.4, 0.1, 0.6}, kNone, 0xd6fa1437406b16a6ull},
        {{0.0, 1.0, 0.0}, 0.6, {0.5, 0.0, 0.0}, {0.0, 0.0, 0.0}, kWheel, 0x4fad7b397499fd70ull},
        {{0.0, 1.0, 0.0}, 0.6, {0.5, -2.0, 0.0}, {0.0, 0.5, 0.0}, kWater, 0x31a6d598aced79eaull},
        {{0.02, 0.999, -0.01}, 2.5, {1.0, 0.0, 1.0}, {0.0, 0.0, 0.0}, kNone, 0xcdb87969fee1a041ull},
        {{0.02, 0.999, -0.01}, 0.8, {1.0, 0.0, 1.0}, {0.0, 0.0, 0.0}, kNone, 0x1255ab6123f04363ull},
        {{0.0, 1.0, 0.0}, 0.9, {0.02, 0.0, 0.005}, {0.0, 0.0, 0.0}, kNone, 0x779625d7838d4708ull},
        {{0.0, 1.0, 0.0}, 0.9, {0.02, 0.0, 0.005}, {0.0, 0.0, 0.0}, kNone, 0x4b95d3aa06bf4d34ull},
        {{0.0, 1.0, 0.0}, 0.9, {0.02, 0.0, 0.005}, {0.0, 0.0, 0.0}, kNone, 0x3eacf2c47d332330ull},
        {{0.0, 1.0, 0.0}, 0.9, {0.02, 0.0, 0.005}, {0.0, 0.0, 0.0}, kRaise, 0xecdfdec85e191c97ull},
        {{0.0, 1.0, 0.0}, 0.9, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, kNone, 0x7ca2bf745bf12252ull},
    };
    BoxModel model;
    model.addBox("hull", SVector(-1.0, -1.0, -4.0), SVector(1.0, 0.8, 4.0));
    model.addBox("left", SVector(-5.0, -0.6, -1.0), SVector(-1.0, -0.2, 1.5));
    model.addBox("right", SVector(1.0, -0.6, -1.0), SVector(5.0, -0.2, 1.5));
    model.addBox("keel", SVector(-0.25, -1.4, -2.0), SVector(0.25, -0.9, 3.0));
    model.addBox("tail", SVector(-0.5, -1.0, -6.0), SVector(0.5, 1.5, -4.0));
    model.placement.set(0.05, -0.08, 0.3, 0.1, 0.0, -0.2, true);
    TiltedBody body(&model, 40.0);
    body.setInertia(SVector(30.0, 50.0, 20.0));
    body.createCollisionSurfaces();
    CBoundingSurfaceManager& m = *body.boundingSurfaces();
    m.setSlickness(3);
    m.setProbeSpacing(3.0);
    FixedSuspension wheel;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        CSuspensionContacts* suspension = nullptr;
        // The ground type and the suspension are reset on each turn, so water and the wheel each
        // last for a single step.
        body.setGroundType(1);
        switch (s.event) {
            case kNone:
                break;
            case kRaise:
                // Face 3 belongs to the first box, and raising its region moves all eight corners
                // of that box, including those not on this face.
                m.surfaces()[3]->raiseRegion(0.3);
                break;
            case kMoveCorner:
                // Writes straight to the point without telling the manager. A pass that reuses
                // gathered points can notice this only by comparing each location with the one it
                // stored.
                m.regions()[1]->getScrapePoint(5)->location.y -= 0.45;
                break;
            case kRebuild:
                // Dropping the last box removes its region, points and faces, so any list of faces
                // or points kept from the previous pass would hold dangling pointers.
                model.boxes.pop_back();
                model.placement.set(-0.1, 0.2, 1.1, 0.0, 0.3, 0.0, true);
                body.refreshCollisionSurfaces();
                break;
            case kWheel:
                // Uses the lowest point left by the previous step; no refresh comes between, so
                // the pointer is still valid.
                wheel.owned = m.lowestPoint();
                wheel.touching = true;
                suspension = &wheel;
                break;
            case kWater:
                body.setGroundType(CBoundingSurface::kWater);
                break;
            case kLevel:
                // Without rotation the bottom corners of a box are equally low, and the walking
                // order alone decides which one becomes the lowest point.
                model.placement.setIdentity();
                body.refreshCollisionSurfaces();
                break;
        }
        // Normalised because heights are taken as products with this vector; the table's normals
        // are only roughly of unit length.
        body.setGroundNormal(s.groundNormal.normalized());
        // Height, motion, force and moment are set anew each time, since the previous pass changed
        // them. What carries over is the skin itself: point heights and stamps, the pass counter
        // and the water drag factor.
        body.setHeight(s.height);
        body.setMotion(s.velocity, s.spin);
        body.setForce(SVector(3.0, -40.0 * CSimulatedObject::kGravity, -2.0));
        body.setMoment(SVector(0.5, 0.0, -0.25));
        m.computeContacts(suspension);
        EXPECT_EQ(body.digest(), s.digest) << "step " << i;
    }
}

// The pass stamp is only compared with the counter: a point stamped with the value the
// counter is about to take is passed over by that pass, and by that pass alone.
TEST(GroundContact, AStampAsOldAsTheCounterHidesAPointForOnePassOnly) {
    ScopedContactSettings settings(7, 0);
    // the lowest-points passes of a box at rest count 1, 3, 5, 7 (friction takes the others)
    for (const int hiddenIn : {1, 3, 5}) {
        // A fresh box for each case restarts the counter at zero, so the stamps 1, 3 and 5 match
        // the expected passes.
        BoxOnGround box;
        CBoundingSurfaceManager& m = box.surfaces();
        const CDamageRegion& region = *m.regions()[0];
        // The bottom face lists corners 4, 5, 8, 1, all equally low, and the first one met wins.
        // Hiding corner 4, index 3, hands the place to corner 5, index 4.
        CScrapePoint* first = region.getScrapePoint(3);  // the first bottom corner met
        for (int counter = 1; counter <= 7; counter += 2) {
            if (counter == hiddenIn) first->passStamp = counter;
            m.computeContacts(nullptr);
            EXPECT_EQ(m.lowestPoint(), counter == hiddenIn ? region.getScrapePoint(4) : first)
                << hiddenIn << " " << counter;
            // hidden in the first pass its height was never worked out
            EXPECT_EQ(first->height, counter == 1 && hiddenIn == 1 ? 0.0 : -1.0) << hiddenIn << " " << counter;
        }
    }
}

TEST(BoundingBox, ResetIsEmptyAndExtendGrows) {
    SBoundingBox b;
    b.reset();
    // An empty box has its minimum far above its maximum, so the first point replaces both. The
    // constant is single precision, and comparing with a plain double 1.0e37 would fail.
    EXPECT_EQ(b.minimum.x, static_cast<double>(1.0e37f));
    EXPECT_EQ(b.maximum.z, -static_cast<double>(1.0e37f));
    b.extend(SVector(1, -2, 3));
    b.extend(SVector(-1, 5, 0));
    // Each axis grows on its own: x spans -1 to 1, y -2 to 5 and z 0 to 3, so neither corner of
    // the box needs to be one of the points given.
    expectVector(b.minimum, -1, -2, 0);
    expectVector(b.maximum, 1, 5, 3);
}

}  // namespace
