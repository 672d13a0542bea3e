#include "core/terrain/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/math/viewpoint.h"
#include "core/terrain/globe.h"
#include "core/terrain/globedraw.h"
#include "core/terrain/testing/raster_files.h"
#include "core/weather/domesky.h"
#include "engine/drawlast.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "engine/testing/fixed_view.h"

namespace {

std::vector<std::string> order;

int litList(const SLitVertex* v, int n, const std::uint16_t*, int t, int) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d %08X", n, t, n ? v[0].diffuse : 0u);
    order.push_back(text);
    return 0;
}

TEST(Scene, DrawsBackdropSkyGroundPlaneTerrainLateItemsThenThePutOffOnes) {
    rastertesting::clearDataFolder();
    ScopedDrawState state;
    ScopedFixedView view;
    const SPosition savedEye = SViewPoint::eye;
    CMini3D::resetState();
    rendererEntries.APIDLLpolyListD3DL = litList;
    rendererActive = 1;
    const SGlobeFrame savedFrame = globeFrame;
    globeFrame.fogColor[0] = 1;
    globeFrame.fogColor[1] = 2;
    globeFrame.fogColor[2] = 3;
    CGlobe g;
    g.setViewPosition(makePosition(160000.0, 300000.0, 5000.0));
    EXPECT_TRUE(SViewPoint::eye.equals(makePosition(160000.0, 300000.0, 5000.0)));
    CGlobe* previousGlobe = globe;
    globe = &g;
    order.clear();
    displayModelPosition = addVector(g.eyePosition, SVector{0, 0, 1000});
    g.addPositioned([](void*) { return order.push_back("general"), 1; }, nullptr, kDisplayWorldObject);
    g.addPositioned([](void*) { return order.push_back("late"), 1; }, nullptr, kDisplayLate);
    drawLastList.add([](void*) { order.push_back("put off"); }, nullptr);
    // The sky dome comes right after the backdrop: its upper and its mirrored half, ringed in
    // the fog colour, then the sun (the moon is down).
    CDomeSky sky;
    sky.buildDome();
    sky.setMoon(-0.5, 0.0);
    CDomeSky* const programSky = gDomeSky;
    gDomeSky = &sky;
    CScene s;
    s.draw();
    gDomeSky = programSky;
    const std::vector<std::string> wanted = {"8/12 FF010203",
                                             "1089/2048 FF010203",
                                             "1089/2048 FF010203",
                                             "4/2 FF7F7F7F",
                                             "8/8 FF010203",
                                             "8/8 FF010203",
                                             "8/8 FF010203",
                                             "general",
                                             "late",
                                             "put off"};
    EXPECT_EQ(order, wanted);
    EXPECT_EQ(drawLastList.count(), 0);
    EXPECT_EQ(CMini3D::matrixDepth, 0);
    globe = previousGlobe;
    globeFrame = savedFrame;
    SViewPoint::eye = savedEye;
    CMini3D::resetState();
}

TEST(Scene, WithoutTerrainThePutOffItemsStillDraw) {
    ScopedDrawState state;
    ScopedFixedView view;
    rendererEntries.APIDLLpolyListD3DL = litList;
    rendererActive = 1;
    CGlobe* previousGlobe = globe;
    globe = nullptr;
    order.clear();
    drawLastList.add([](void*) { order.push_back("put off"); }, nullptr);
    CScene s;
    s.draw();
    EXPECT_EQ(order.back(), "put off");
    EXPECT_EQ(drawLastList.count(), 0);
    globe = previousGlobe;
    CMini3D::resetState();
}

}  // namespace
