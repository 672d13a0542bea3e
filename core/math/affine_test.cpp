/*
 * Checks the affine transform by comparing shortcuts and read-outs with plain results: points sent
 * through two transforms in turn, the angles and position a view was made from, or numbers worked
 * out by hand. Two small builders make the translation-only and the object transforms. Vector
 * checks use a tolerance of 0 where no rotation takes part and the arithmetic is exact; the others
 * allow for rounding in sines and products.
 */
#include "core/math/affine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/testing/vector_testing.h"

namespace {

SAffineTransform translationOnly(double x, double y, double z) {
    SAffineTransform t;
    t.setTranslation(x, y, z);
    return t;
}

SAffineTransform general(double p, double b, double h, double x, double y, double z) {
    SAffineTransform t;
    t.set(p, b, h, x, y, z, true);
    return t;
}

TEST(Affine, SetElementsFlagsOnlyNonTrivialParts) {
    double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double zero[3] = {0, 0, 0};
    SAffineTransform t;
    t.setElements(r, zero);
    EXPECT_EQ(t.hasRotation, 0);
    EXPECT_EQ(t.hasTranslation, 0);
    // The matrix is no longer a rotation, yet one element off the identity is enough to set the
    // flag: setElements does not test for orthonormal rows.
    r[8] = 0.5;
    const double shift[3] = {0, 0, -1};
    t.setElements(r, shift);
    EXPECT_EQ(t.hasRotation, 1);
    EXPECT_EQ(t.hasTranslation, 1);
}

TEST(Affine, ObjectAndViewTransformsOfAPosition) {
    SAffineTransform t;
    t.set(0, 0, 0, 1, 2, 3, true);
    EXPECT_EQ(t.hasRotation, 0);
    expectVector(t.transformPoint(SVector()), 1, 2, 3, 0);
    // A view placed at (1, 2, 3) must send that very point to the origin.
    t.set(0, 0, 0, 1, 2, 3, false);
    expectVector(t.transformPoint(SVector(1, 2, 3)), 0, 0, 0, 0);

    // A quarter turn of heading carries +z to +x. The small tolerance is needed because the cosine
    // of M_PI / 2 is not exactly 0 in double.
    t.set(0, 0, M_PI / 2, 0, 0, 0, true);
    expectVector(t.transformPoint(SVector(0, 0, 1)), 1, 0, 0, 1e-15);

    // The view transform sends a world point to its offset in the viewer's frame.
    SAffineTransform view;
    view.set(0.3, 1.0, -2.0, 10, 20, 30, false);
    SAffineTransform object;
    object.set(0.3, 1.0, -2.0, 10, 20, 30, true);
    expectVector(view.transformPoint(object.transformPoint(SVector(4, 5, 6))), 4, 5, 6, 1e-12);
}

TEST(Affine, EveryFastPathEqualsTheFullProduct) {
    // Identity, translation only, rotation only and both: paired with each other they reach all
    // sixteen codes of the switch in multiply.
    const SAffineTransform kinds[4] = {SAffineTransform(), translationOnly(1, -2, 3), general(0.3, 1.0, -2.0, 0, 0, 0),
                                       general(-0.4, 0.2, 2.5, 5, 6, -7)};
    const SVector p(1.5, -2.5, 4.0);
    for (const SAffineTransform& a : kinds) {
        for (const SAffineTransform& b : kinds) {
            SAffineTransform ab;
            a.multiply(ab, b);
            const SVector expected = b.transformPoint(a.transformPoint(p));
            const SVector got = ab.transformPoint(p);
            expectVector(got, expected.x, expected.y, expected.z, 1e-12);
            // Here the left operand is also the result, so writing the product before its inputs
            // were fully read would show.
            SAffineTransform inPlace = a;
            inPlace.multiplyInPlace(b);
            expectVector(inPlace.transformPoint(p), expected.x, expected.y, expected.z, 1e-12);
        }
    }
}

TEST(Affine, FastPathFlags) {
    const SAffineTransform b = general(0.3, 1.0, -2.0, 5, 6, 7);
    SAffineTransform r;
    // With the identity on the left b is copied whole, so exact equality is expected rather than a
    // tolerance.
    SAffineTransform().multiply(r, b);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_EQ(r.rotation[i][j], b.rotation[i][j]);
        EXPECT_EQ(r.translation[i], b.translation[i]);
    }
    EXPECT_EQ(r.hasRotation, 1);
    EXPECT_EQ(r.hasTranslation, 1);
    // r still holds the rotation of the step before, so the 0 below also shows that the whole
    // result is replaced.
    translationOnly(1, 0, 0).multiply(r, translationOnly(0, 2, 0));
    EXPECT_EQ(r.hasRotation, 0);
    EXPECT_EQ(r.hasTranslation, 1);
    // Two rotations without translation (code 10) are the one case where both rotate and the
    // translation flag must stay clear.
    general(0.3, 0, 0, 0, 0, 0).multiply(r, general(0, 0, 0.5, 0, 0, 0));
    EXPECT_EQ(r.hasRotation, 1);
    EXPECT_EQ(r.hasTranslation, 0);
}

TEST(Affine, InverseComposesToTheIdentity) {
    SAffineTransform t = general(0.3, 1.0, -2.0, 5, 6, 7);
    SAffineTransform inv, id;
    t.getInverse(inv);
    EXPECT_EQ(inv.hasRotation, 1);
    // Both sides rotate and shift, so this takes the full product, and the translations must
    // cancel as well as the rotations.
    t.multiply(id, inv);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(id.rotation[i][j], i == j ? 1.0 : 0.0, 1e-15);
        EXPECT_NEAR(id.translation[i], 0.0, 1e-14);
    }
    SAffineTransform copy = t;
    copy.inverse();
    expectVector(copy.transformPoint(t.transformPoint(SVector(1, 2, 3))), 1, 2, 3, 1e-12);
}

TEST(Affine, DecomposeGivesBackTheViewersPlace) {
    SAffineTransform view;
    // The angle vector is pitch, heading, bank, so the heading is -2.0 and the bank 1.0.
    view.setViewFromVectors(SVector(0.3, -2.0, 1.0), SVector(10, 20, 30));
    SVector angles, position;
    view.decomposeInverse(angles, position);
    expectVector(angles, 0.3, -2.0, 1.0, 1e-12);
    expectVector(position, 10, 20, 30, 1e-12);
    double p, b, h, x, y, z;
    // Here bank comes before heading, unlike in the vector; the two differ in value so that a swap
    // would show.
    view.decomposeInverseValues(p, b, h, x, y, z);
    EXPECT_NEAR(b, 1.0, 1e-12);
    EXPECT_NEAR(h, -2.0, 1e-12);
    EXPECT_NEAR(z, 30, 1e-12);

    // Without a rotation decompose skips the matrix and returns angles of exactly zero.
    SAffineTransform plain = translationOnly(1, 2, 3);
    plain.decompose(angles, position);
    expectVector(angles, 0, 0, 0, 0);
    expectVector(position, 1, 2, 3, 0);
}

TEST(Affine, FixedPoint) {
    SAffineTransform t = translationOnly(1, 0, 0);
    // 256 is 1 ft, so a shift of 1 ft gives 512.
    std::int32_t x = 256, y = 0, z = 0;
    t.transformFixed(x, y, z);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 0);
    t = translationOnly(-1.5 / 256, 0, 0);
    x = 1;
    t.transformFixed(x, y, z);
    EXPECT_EQ(x, 0);  // -0.5/256 ft truncates toward zero
}

TEST(Affine, ViewFixedUsesTheStoredScales) {
    // Truncation explains the uneven values: headings of pi and -pi/2 scale to about 32767.97 and
    // -16383.98, while a pitch of pi/2 scales to about 16384.48.
    struct Case {
        SVector angles;
        std::int32_t pitch, heading;
    } cases[] = {
        {{M_PI / 2, 0, 0}, 16384, 0},
        {{0, M_PI, 0}, 0, 32767},
        {{-M_PI / 2, -M_PI / 2, 0}, -16384, -16383},
    };
    for (const Case& c : cases) {
        SAffineTransform view;
        view.setViewFromVectors(c.angles, SVector());
        std::int32_t p, b, h, x, y, z;
        view.getViewFixed(p, b, h, x, y, z);
        EXPECT_EQ(p, c.pitch);
        EXPECT_EQ(h, c.heading);
        EXPECT_EQ(b, 0);
    }
    SAffineTransform view;
    // With no rotation the position comes back exactly, at 256 units to the foot: -2 gives -512
    // and 0.5 gives 128.
    view.setViewFromVectors(SVector(), SVector(1, -2, 0.5));
    std::int32_t p, b, h, x, y, z;
    view.getViewFixed(p, b, h, x, y, z);
    EXPECT_EQ(x, 256);
    EXPECT_EQ(y, -512);
    EXPECT_EQ(z, 128);
}

TEST(Affine, TranslationHelpers) {
    SAffineTransform t;
    t.setTranslation(0, 0, 0);
    EXPECT_EQ(t.hasTranslation, 0);
    t.setTranslation(2, 0, 0);
    t.scaleTranslation(0.0);
    EXPECT_EQ(t.translation[0], 0.0);
    EXPECT_EQ(t.hasTranslation, 1);  // the flag is left as it was
    // The position of 9, 9, 9 must leave no trace, since rotatePoint applies the matrix alone.
    const SVector r = general(0, 0, M_PI / 2, 9, 9, 9).rotatePoint(SVector(0, 0, 1));
    expectVector(r, 1, 0, 0, 1e-15);
}

}  // namespace
