/*
 * Checks damage regions and scrape points through text streams held in memory and through one
 * drawn frame. Most region tests read the same sample text, which mixes both coordinate forms, and
 * then compare the fields, the text written back or the copies. The expected numbers are the
 * sample's values after conversion to feet, so a change to the sample has to be followed through
 * the tests that read it.
 */
#include "core/models/damageregion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/math/affine.h"
#include "engine/layer3d.h"
#include "engine/testing/layer3d_state.h"

namespace {

// The text is taken by value because the stream is given a writable buffer, which lives until the
// read is done.
void readText(CStreamableObject& object, std::string text, const char* purpose = "fedf") {
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), purpose, 0, CStream::kTextMode);
    object.readFrom(in, 1);
}

// Calls writeBody directly, so the result lacks the <bgno> and <endo> lines that frame an object.
// An empty string means nothing was written.
std::string bodyOf(CStreamableObject& object, const char* purpose) {
    CMemoryStream out(1u << 16, purpose, 0, CStream::kTextMode);
    object.writeBody(out);
    return std::string(out.getData(), out.tell());
}

// The low corner and the first point are in 1/256 ft, the high corner and the second point in
// feet. The second point has no <clls>, which leaves its flag at the default.
const char* const kWing =
    "<bgno>\n<name>\nleft wing\n<min_>\n-2560,0,-256\n<fmax>\n0.5,1.25,2\n<hitp>\n3\n"
    "<scrp>\n<bgno>\n<loc_>\n256,512,-256\n<clls>\n1\n<endo>\n"
    "<scrp>\n<bgno>\n<vloc>\n-10,0.5,0\n<endo>\n<endo>\n";

void expectVector(const SVector& v, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(v.x, x);
    EXPECT_DOUBLE_EQ(v.y, y);
    EXPECT_DOUBLE_EQ(v.z, z);
}

TEST(DamageRegion, ReadsItsBoxAndPointsInFeetOrFixedUnits) {
    CDamageRegion region;
    readText(region, kWing);
    EXPECT_STREQ(region.name.text(), "left wing");
    // -2560 / 256 = -10 and -256 / 256 = -1; the high corner below is taken unscaled.
    expectVector(region.minimum, -10.0, 0.0, -1.0);
    expectVector(region.maximum, 0.5, 1.25, 2.0);
    EXPECT_EQ(region.hitPoints, 3);
    ASSERT_EQ(region.getScrapePointCount(), 2u);
    expectVector(region.getScrapePoint(0)->location, 1.0, 2.0, -1.0);
    EXPECT_EQ(region.getScrapePoint(0)->collides, 1);
    EXPECT_EQ(region.getScrapePoint(0)->region, &region);
    EXPECT_EQ(region.getScrapePoint(1)->collides, 0);
    EXPECT_EQ(region.getScrapePoint(2), nullptr);
    // A new region has no list at all yet, so these two lines cover the null list rather than an
    // index past the end.
    EXPECT_EQ(CDamageRegion().getScrapePoint(0), nullptr);
    EXPECT_EQ(CDamageRegion().getScrapePointCount(), 0u);
}

TEST(DamageRegion, WritesOnlyIntoModelFilesAndSituations) {
    CDamageRegion region;
    readText(region, kWing);
    // "fed" is a near miss: a purpose that only begins like "fedf" must not match.
    for (const char* purpose : {"sveh", "none", "fed"}) EXPECT_EQ(bodyOf(region, purpose), "") << purpose;
    const std::string written = bodyOf(region, "fedf");
    EXPECT_EQ(bodyOf(region, "levl"), written);
    // The fixed-unit point comes back in feet.
    EXPECT_NE(written.find("<vloc>\n1.000000,2.000000,-1.000000\n<clls>\n1\n"), std::string::npos) << written;

    CDamageRegion back;
    // The body alone is not a whole object, so the frame lines are put back before it is read.
    readText(back, "<bgno>\n" + written + "<endo>\n");
    EXPECT_STREQ(back.name.text(), "left wing");
    expectVector(back.minimum, -10.0, 0.0, -1.0);
    // Read as <fmax> in feet but written as <max_>: 0.5, 1.25 and 2 ft pass through as 128, 320
    // and 512.
    expectVector(back.maximum, 0.5, 1.25, 2.0);
    EXPECT_EQ(back.hitPoints, 3);
    ASSERT_EQ(back.getScrapePointCount(), 2u);
    expectVector(back.getScrapePoint(1)->location, -10.0, 0.5, 0.0);
    EXPECT_EQ(back.getScrapePoint(0)->collides, 1);
}

// A missing tag and an explicit 1 must look alike in the output, while 0 must be written, or it
// would read back as 1.
TEST(DamageRegion, HitPointsAreWrittenOnlyWhenNotOne) {
    struct Case {
        const char* text;
        bool written;
    } const cases[] = {{"<bgno>\n<endo>\n", false}, {"<bgno>\n<hitp>\n1\n<endo>\n", false},
                       {"<bgno>\n<hitp>\n0\n<endo>\n", true}, {"<bgno>\n<hitp>\n7\n<endo>\n", true}};
    for (const Case& c : cases) {
        CDamageRegion region;
        readText(region, c.text);
        EXPECT_EQ(bodyOf(region, "fedf").find("<hitp>") != std::string::npos, c.written) << c.text;
    }
}

TEST(DamageRegion, ExtendBoxStartsFromAnAllZeroBox) {
    CDamageRegion region;
    region.extendBox(1.0, -2.0, 3.0);
    expectVector(region.minimum, 1.0, -2.0, 3.0);
    expectVector(region.maximum, 1.0, -2.0, 3.0);
    // Each axis grows by itself: x widens downwards, y and z upwards, and the low z stays at 3.
    region.extendBox(-1.0, 4.0, 3.5);
    expectVector(region.minimum, -1.0, -2.0, 3.0);
    expectVector(region.maximum, 1.0, 4.0, 3.5);

    // A box put at six zeros counts as empty again; one zero corner alone does not.
    region.setBox(SVector(), SVector());
    region.extendBox(5.0, 5.0, 5.0);
    expectVector(region.minimum, 5.0, 5.0, 5.0);
    // The high corner is not zero, so the origin counts as a real corner and stays in the box.
    region.setBox(SVector(), SVector(1.0, 1.0, 1.0));
    region.extendBox(5.0, 5.0, 5.0);
    expectVector(region.minimum, 0.0, 0.0, 0.0);
    expectVector(region.maximum, 5.0, 5.0, 5.0);
}

TEST(DamageRegion, ScaleMovesTheBoxAndTransformMovesBoxAndPoints) {
    CDamageRegion region;
    readText(region, kWing);
    region.scale(2.0);
    expectVector(region.minimum, -20.0, 0.0, -2.0);
    expectVector(region.maximum, 1.0, 2.5, 4.0);
    expectVector(region.getScrapePoint(0)->location, 1.0, 2.0, -1.0);  // points not scaled

    SAffineTransform shift;
    // The matrix is diagonal, so its row or column order makes no difference here.
    const double r[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};  // mirror x, then move up 10 ft
    const double t[3] = {0, 10, 0};
    shift.setElements(r, t);
    region.transform(shift);
    // The mirror takes x from -20 to 20 and the shift takes y from 0 to 10, which leaves the low
    // corner's x above the high corner's -1.
    expectVector(region.minimum, 20.0, 10.0, -2.0);  // not re-sorted
    expectVector(region.maximum, -1.0, 12.5, 4.0);
    // The unscaled point (1, 2, -1) is mirrored to x = -1 and raised to y = 12.
    expectVector(region.getScrapePoint(0)->location, -1.0, 12.0, -1.0);
    expectVector(region.getScrapePoint(1)->location, 10.0, 10.5, 0.0);
}

TEST(DamageRegion, CopiesOwnTheirPoints) {
    auto source = std::make_unique<CDamageRegion>();
    readText(*source, kWing);
    CDamageRegion target;
    // A point of the target's own, which the assignment has to drop: the count below is 2, not 3.
    target.addScrapePoint(std::make_unique<CScrapePoint>(&target, SVector(9.0, 9.0, 9.0)));
    target = *source;
    std::unique_ptr<CDamageRegion> clone(source->clone());
    // Destroying the source also destroys its points, so a copy that shared them would now hold
    // dangling pointers.
    source.reset();  // the copies must not lean on it
    for (CDamageRegion* copy : {&target, clone.get()}) {
        EXPECT_STREQ(copy->name.text(), "left wing");
        EXPECT_EQ(copy->hitPoints, 3);
        expectVector(copy->maximum, 0.5, 1.25, 2.0);
        ASSERT_EQ(copy->getScrapePointCount(), 2u);
        expectVector(copy->getScrapePoint(0)->location, 1.0, 2.0, -1.0);
        EXPECT_EQ(copy->getScrapePoint(0)->collides, 1);
        // The back pointer must name the copy; one still naming the source would point at a
        // destroyed region.
        EXPECT_EQ(copy->getScrapePoint(0)->region, copy);
    }
}

TEST(ScrapePoint, SetClearsWhatTheContactPassKeptAndTranslateAdds) {
    CDamageRegion region;
    CScrapePoint point(&region, SVector(1.0, 2.0, 3.0));
    point.collides = 1;
    point.height = 4.0;
    point.passStamp = 9;
    point.normalComponent = SVector(1.0, 0.0, 0.0);
    CScrapePoint other;
    other = point;  // region, place and flag; not the pass's fields
    EXPECT_EQ(other.region, &region);
    EXPECT_EQ(other.collides, 1);
    // -1 is the new point's own starting value; the source's 9 must not come across.
    EXPECT_EQ(other.passStamp, -1);
    EXPECT_EQ(other.height, 0.0);

    point.set(nullptr, SVector(5.0, 6.0, 7.0));
    EXPECT_EQ(point.region, nullptr);
    EXPECT_EQ(point.collides, 0);
    EXPECT_EQ(point.height, 0.0);
    EXPECT_EQ(point.passStamp, -1);
    EXPECT_EQ(point.normalComponent.length(), 0.0);
    // Starting from (5, 6, 7), the zero step leaves y alone and the others give 6 and 5.
    point.translate(1.0, 0.0, -2.0);
    expectVector(point.location, 6.0, 6.0, 5.0);

    std::unique_ptr<CScrapePoint> copy(other.clone());
    expectVector(copy->location, 1.0, 2.0, 3.0);
    EXPECT_EQ(copy->collides, 1);
    // A point cloned by itself keeps the region it had; only copying a whole region redirects it.
    EXPECT_EQ(copy->region, &region);
}

// Debug drawing: the box's edges, and a small cube at each scrape point. The box lies 4 to 6 ft
// ahead of the eye; a point at its middle shows where the empty box leaves the view clear.
TEST(DamageRegion, DrawsItsBoxAndACubeAtEachScrapePoint) {
    const struct {
        const char* what;
        bool withPoint;
    } cases[] = {{"no scrape point", false}, {"a point at the middle", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLayerFrame f(32, 128, 128);
        CDamageRegion region;
        region.setBox(SVector(-1.0, -1.0, 4.0), SVector(1.0, 1.0, 6.0));
        if (c.withPoint) region.addScrapePoint(std::make_unique<CScrapePoint>(&region, SVector(0.0, 0.0, 5.0)));
        // The pixels looked for below are 0xC8C8C8, that is 200 in each channel, which is what
        // this colour draws.
        setDrawColor(-200);
        region.draw();
        // The middle of the view: inside the box, on no edge of it.
        int middle = 0;
        // The frame is 128 pixels each way, so 60 to 68 is a small window round its centre at 64.
        for (int y = 60; y <= 68; ++y)
            for (int x = 60; x <= 68; ++x)
                if (f.frame.pixel(x, y) == 0xC8C8C8u) ++middle;
        EXPECT_EQ(middle > 0, c.withPoint);
        // Checked in both cases, so the edges have to appear without any scrape point too.
        EXPECT_GT(f.frame.lit().size(), 100u) << "the box's edges";
    }
}

}  // namespace
