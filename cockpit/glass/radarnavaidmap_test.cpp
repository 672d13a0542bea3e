#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

#include "cockpit/glass/navaidmap.h"
#include "core/navdb/navaid.h"
#include "core/sim/navdatamanager.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// One VOR in a navigation data manager of the test's own, put in place for the test.
class RadarMapTestData : public CNavDataManager {
public:
    explicit RadarMapTestData(const SPosition& at) : previous_(gDBCache) {
        gDBCache = this;
        auto* vor = new CNavaid;
        vor->identifier = "ZVR";
        vor->type = 1u;
        vor->position = at;
        navaids.append(vor);
    }
    ~RadarMapTestData() override { gDBCache = previous_; }

private:
    CNavDataManager* previous_;
};

}  // namespace

// 40 nm over 85 pixels up from the bottom centre of a 100 x 100 picture at (10, 20): a VOR
// 10 nm along the heading sits 21 pixels straight above the aircraft, whatever the heading.
TEST(RadarNavaidMap, DrawsTheNavaidsHeadingUpAtTheRadarsScaleInItsOneColour) {
    constexpr double kNm = 60.0;  // arc-seconds at the equator
    struct Case {
        double heading, north, east;  // radians; nm from the aircraft
        bool ahead;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {0.0, 10.0, 0.0, true},   {pi / 2.0, 0.0, 10.0, true}, {pi, -10.0, 0.0, true},
        {0.0, 0.0, 10.0, false},  {pi / 2.0, 10.0, 0.0, false},
    };
    for (const Case& c : cases) {
        ScopedDrawState drawState;
        std::vector<std::uint32_t> frame(200 * 200, 0u);
        mapFrameBuffer(frame.data(), 200, 200, 32, 0);
        const SPosition aircraft = makePosition(0.0, 648000.0, 5000.0);
        RadarMapTestData data(makePosition(c.north * kNm, 648000.0 + c.east * kNm, 0.0));
        CNavaidVectorSurface map;
        map.resetRadarMap(255, 0, 0);
        map.drawRadarMap(aircraft, c.heading, 40.0, 85.0, 10, 20, 100, 100);
        CDrawSurface::setColor(255, 0, 0);
        const std::uint32_t red = CDrawSurface::currentPixel();
        // The symbol's outline round (10 + 50, 20 + 100 - 21.25), to a pixel either way.
        bool there = false;
        for (int y = 96; y <= 102; ++y)
            for (int x = 58; x <= 62; ++x) there = there || frame[y * 200 + x] == red;
        EXPECT_EQ(there, c.ahead) << c.heading << " " << c.north << " " << c.east;
        unmapFrameBuffer();
    }
}
