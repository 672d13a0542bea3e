#include "cockpit/gauges/collinsgauges.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/testing/fake_glass_displays.h"
#include "cockpit/gauges/testing/gauge_testing.h"

namespace {

// A vehicle holding a PFD and an ND (and a subsystem of neither kind under 'wrdr'); a gauge
// of 150 x 120 pixels at (30, 40) connected to it.
class CollinsGaugesTest : public ::testing::Test {
protected:
    CollinsGaugesTest() {
        vehicle.below = {&pfd, &nd, &other};
        other.setUnitId(makeTag("wrdr"));
    }
    template <class Gauge>
    std::unique_ptr<Gauge> gauge(const char* connection, const std::string& extra = "") {
        auto g = gaugeFromBody<Gauge>("<size>\n30\n40\n150\n120\n<conn>\n" + std::string(connection) + "\n" + extra);
        g->connect(&vehicle, nullptr);
        g->fetchValue();
        return g;
    }

    ScopedCockpitWorld world;
    COfferingVehicle vehicle;
    CFakeCollinsPFD pfd;
    CFakeCollinsND nd;
    CDependent other{makeTag("wrdr")};
};

TEST_F(CollinsGaugesTest, AGaugeTakesOnlyADisplayOfItsOwnKind) {
    EXPECT_EQ(gauge<CCollinsPFDGauge>("cpfd")->display, static_cast<ICollinsPFD*>(&pfd));
    EXPECT_EQ(gauge<CCollinsNDGauge>("cnvd")->display, static_cast<ICollinsND*>(&nd));
    // Answered by the other display, by a subsystem of no display kind, or by nobody.
    EXPECT_EQ(gauge<CCollinsPFDGauge>("cnvd")->display, nullptr);
    EXPECT_EQ(gauge<CCollinsNDGauge>("cpfd")->display, nullptr);
    EXPECT_EQ(gauge<CCollinsPFDGauge>("wrdr")->display, nullptr);
    EXPECT_EQ(gauge<CCollinsNDGauge>("none")->display, nullptr);

    auto found = gauge<CCollinsPFDGauge>("cpfd");
    vehicle.below.clear();
    found->fetchValue();
    EXPECT_EQ(found->display, nullptr) << "a display no longer answering is let go";
}

TEST_F(CollinsGaugesTest, TheDisplayDrawsOverTheGaugeWithTheLightOfALitGauge) {
    const struct {
        const char* name;
        std::string extra;
        float expectedBrightness;
    } cases[] = {
        {"unlit", "", 0.8f},               // the display keeps its own brightness
        {"lit", "<lite>\ngage\n", 0.35f},  // the gauge's light level
    };
    for (const auto& c : cases) {
        pfd.draws.clear();
        nd.draws.clear();
        pfd.brightness = nd.brightness = 0.8f;
        auto p = gauge<CCollinsPFDGauge>("cpfd", c.extra);
        auto n = gauge<CCollinsNDGauge>("cnvd", c.extra);
        for (CGauge* g : {static_cast<CGauge*>(p.get()), static_cast<CGauge*>(n.get())}) {
            g->brightness = 0.35f;
            g->setDrawOffset(5, -7);
            g->drawNeedles();
        }
        const std::vector<CFakeGlassDisplay::SDraw> expected{{35, 33, 150, 120, c.expectedBrightness}};
        EXPECT_EQ(pfd.draws, expected) << c.name;
        EXPECT_EQ(nd.draws, expected) << c.name;
    }
}

TEST_F(CollinsGaugesTest, WithoutADisplayNothingIsDrawn) {
    auto p = gauge<CCollinsPFDGauge>("cnvd");
    auto n = gauge<CCollinsNDGauge>("cpfd");
    p->drawNeedles();
    n->drawNeedles();
    EXPECT_TRUE(pfd.draws.empty());
    EXPECT_TRUE(nd.draws.empty());
}

}  // namespace
