#include "shape/editors/viewray.h"

#include <gtest/gtest.h>

#include "shape/editors/testing/editor_view.h"

namespace viewray_test {

// The distance of the point from the line through a and b.
double distanceFromLine(const SVector& p, const SVector& a, const SVector& b) {
    const SVector d = b - a;
    const SVector w = p - a;
    const double t = (w.x * d.x + w.y * d.y + w.z * d.z) / d.lengthSquared();
    return (w - d * t).length();
}

TEST(ViewRay, TheRayThroughAPointsPixelPassesThroughThePoint) {
    SEditorView view;
    struct Case {
        std::int32_t pitch, bank, heading;
        SVector point;
    } const cases[] = {
        {0, 0, 0, {3, -2, 40}},
        {4096, 0, 16384, {-5, 1.5, 20}},
        {-2000, 3000, 50000, {7, 7, -30}},
    };
    for (const Case& c : cases) {
        view.look(c.pitch, c.bank, c.heading, 1024.0);
        double x = 0, y = 0;
        ASSERT_TRUE(view.screenOf(c.point, x, y)) << "the point is in view";
        SVector from, to;
        viewRayThroughScreen(static_cast<float>(x), static_cast<float>(y), from, to);
        EXPECT_LT(distanceFromLine(c.point, from, to), 0.05) << c.heading;
        // It starts at the eye and runs away from it, past the point.
        EXPECT_GT((to - from).length(), (c.point - from).length());
        const SVector ahead = to - from, toPoint = c.point - from;
        EXPECT_GT(ahead.x * toPoint.x + ahead.y * toPoint.y + ahead.z * toPoint.z, 0.0);
    }
}

}  // namespace viewray_test
