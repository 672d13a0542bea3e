/*
 * Steps the bank hold and the pitch hold through a test manager and compares the outputs with
 * figures worked out from the gains. A rig test adds its module, sets gains and the airplane's
 * state, engages the hold with a target and then updates the manager; results are read only after
 * that. The last test needs no rig and checks that the trim held inside the pitch hold survives
 * writing and reading.
 */
#include "core/radio/attitudeholds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/math/units.h"
#include "core/radio/testing/ap_rig.h"
#include "support/tag.h"

namespace {

constexpr double kDeg = RADIANS_PER_DEGREE;

// A manager on a test airplane, its step 0.05 s.
using AttitudeRig = ApTestRig<>;

// Every vehicle's own gain factor is `ratio` while alive.
class ScopedDynoRatio {
public:
    // The lambda captures nothing and reads the static ratio_, which is why the ratio is stored
    // before the source is installed. ratio_ is shared by all objects of this class, so use one at
    // a time.
    explicit ScopedDynoRatio(double ratio) {
        ratio_ = ratio;
        previous_ = setAirplaneApDynoRatioSource([](const CVehicle&) { return ratio_; });
    }
    // Puts back the source that was in force before, so that later tests do not run with this
    // ratio.
    ~ScopedDynoRatio() { setAirplaneApDynoRatioSource(previous_); }

private:
    static inline double ratio_ = 1.0;
    AirplaneApDynoRatioSource previous_;
};

// Target and bank are both 0, so the proportional and error-rate terms vanish and the aileron
// output is the integrator alone.
TEST(BankHold, TheIntegratorSumsTheRollRateLimitedToTwoDegreesPerSecond) {
    struct Case {
        double rollRate;  // degrees per second
        double fed;       // degrees per second
    };
    // Beyond the limit on either side, then within it, where the rate passes unchanged.
    for (const Case& c : {Case{5.0, 2.0}, Case{-5.0, -2.0}, Case{1.5, 1.5}}) {
        AttitudeRig rig;
        CABankHold* hold = rig.add<CABankHold>();
        hold->integralGain = 3.0;
        rig.plane.setRates(0.0, 0.0, c.rollRate * kDeg);
        rig.manager.engageBankHold(0.0);
        // Two updates show that the integrator accumulates: at 5 degrees per second each adds 0.05
        // * 3.0 * 2 = 0.3 degrees, in radians.
        rig.manager.update();
        rig.manager.update();
        // Two steps of 0.05 s; the bank error (0 here) plays no part.
        EXPECT_NEAR(hold->integrator, 2 * 0.05 * 3.0 * c.fed * kDeg, 1e-12) << c.rollRate;
        EXPECT_NEAR(rig.manager.outputs.aileron, hold->integrator, 1e-12) << c.rollRate;
    }
    // A long roll saturates the integrator at 1.
    AttitudeRig rig;
    CABankHold* hold = rig.add<CABankHold>();
    // One step would add 0.05 * 1000 * 0.035, about 1.75, so the limit is reached on the first
    // update and the other 19 show that it holds.
    hold->integralGain = 1000.0;
    rig.plane.setRates(0.0, 0.0, -10.0 * kDeg);
    rig.manager.engageBankHold(0.0);
    for (int i = 0; i < 20; ++i) rig.manager.update();
    EXPECT_DOUBLE_EQ(hold->integrator, -1.0);
}

TEST(BankHold, FeedsTheAileronTrimForwardOverTheAileronTravel) {
    struct Case {
        const char* what;
        bool aileron;
        double aileronScale;
        bool trim;
        double trimDeflection;
        double expected;
    };
    // The trim's deflection is divided by the aileron's scale: 4 / 20 gives 0.2, and -30 / 20
    // gives -1.5, which is limited to -1. The row without travel covers the division by zero that
    // the hold must avoid.
    const Case cases[] = {
        {"no controls", false, 0.0, false, 0.0, 0.0},
        {"trim deflected", true, 20.0, true, 4.0, 0.2},
        {"beyond full travel", true, 20.0, true, -30.0, -1.0},
        {"no aileron", false, 0.0, true, 4.0, 0.0},
        {"no trim", true, 20.0, false, 0.0, 0.0},
        {"aileron without travel", true, 0.0, true, 4.0, 0.0},
    };
    for (const Case& c : cases) {
        AttitudeRig rig;
        rig.add<CABankHold>();
        // The rig is given pointers to these, so they have to live until the update has run. The
        // trim's own scale of 10 plays no part in the result.
        CApTestControl aileron(0.0, c.aileronScale), trim(c.trimDeflection, 10.0);
        if (c.aileron) rig.plane.setControl(CAeroControlAccess::kAileron, &aileron);
        if (c.trim) rig.plane.setControl(CAeroControlAccess::kAileronTrim, &trim);
        rig.manager.engageBankHold(0.0);
        rig.manager.update();
        EXPECT_DOUBLE_EQ(rig.manager.outputs.aileron, c.expected) << c.what;
    }
}

// Both holds get the same 5 degree error and the same maximum of 2, with a ratio of 4. The aileron
// gets 4 * 5 degrees, the elevator only 2 * 5.
TEST(AttitudeHolds, OnlyThePitchHoldBoundsTheGainFactor) {
    ScopedDynoRatio dyno(4.0);
    AttitudeRig rig;
    CABankHold* bank = rig.add<CABankHold>();
    CAPitchHold* pitch = rig.add<CAPitchHold>();
    bank->proportionalGain = 1.0;
    bank->maxDynoRatio = 2.0;
    pitch->proportionalGain = 1.0;
    pitch->maxDynoRatio = 2.0;
    rig.manager.engageBankHold(5.0 * kDeg);
    rig.manager.engagePitchHold(5.0 * kDeg);
    rig.manager.update();
    EXPECT_NEAR(rig.manager.outputs.aileron, 4.0 * 5.0 * kDeg, 1e-12);
    EXPECT_NEAR(rig.manager.outputs.elevator, 2.0 * 5.0 * kDeg, 1e-12);
}

// In the first row the elevator gets 50 * 3 degrees in radians plus 2 * 0.01, about 2.64, well
// past 1, while the trim is handed 1 degree.
TEST(PitchHold, HandsTheTrimAtMostOneDegreeAndLeavesTheElevatorUnclamped) {
    struct Case {
        double errorDegrees;
        double trimDegrees;
    };
    for (const Case& c : {Case{3.0, 1.0}, Case{-3.0, -1.0}, Case{0.5, 0.5}}) {
        AttitudeRig rig;
        CAPitchHold* hold = rig.add<CAPitchHold>();
        hold->proportionalGain = 50.0;
        hold->derivativeGain = 2.0;
        hold->trim.integralGain = 4.0;
        CApTestControl trim(1.0, 10.0);  // at 0.1 of its travel
        rig.plane.setControl(CAeroControlAccess::kElevatorTrim, &trim);
        // A pitch other than 0 makes the error differ from the target, so a hold that used the
        // target alone would fail.
        rig.plane.setAngles(2.0 * kDeg, 0.0, 0.0);
        rig.plane.setRates(0.01, 0.0, 0.0);
        rig.manager.engagePitchHold((2.0 + c.errorDegrees) * kDeg);
        rig.manager.update();
        EXPECT_NEAR(hold->trim.target, c.trimDegrees * kDeg, 1e-12) << c.errorDegrees;
        EXPECT_NEAR(rig.manager.outputs.elevator, 50.0 * c.errorDegrees * kDeg + 2.0 * 0.01, 1e-12) << c.errorDegrees;
        // The trim moves on from where it stands.
        EXPECT_NEAR(rig.manager.outputs.elevatorTrim, 0.1 + 0.05 * c.trimDegrees * kDeg * 4.0, 1e-12) << c.errorDegrees;
        EXPECT_EQ(rig.manager.pitchCommand(), hold->target);
    }
}

// The airplane is 5 degrees off its target and the trim has a gain, yet the output stays at -2 /
// 10 = -0.2.
TEST(PitchHold, OnTheGroundTheTrimWritesItsPresentPosition) {
    AttitudeRig rig;
    CAPitchHold* hold = rig.add<CAPitchHold>();
    hold->trim.integralGain = 4.0;
    CApTestControl trim(-2.0, 10.0);
    rig.plane.setControl(CAeroControlAccess::kElevatorTrim, &trim);
    rig.plane.onGround = true;
    rig.manager.engagePitchHold(5.0 * kDeg);
    rig.manager.update();
    EXPECT_DOUBLE_EQ(rig.manager.outputs.elevatorTrim, -0.2);
}

TEST(PitchHold, ResetReachesTheTrimButKeepsItsTrimmingSwitch) {
    AttitudeRig rig;
    CAPitchHold* hold = rig.add<CAPitchHold>();
    hold->trim.integralGain = 4.0;
    rig.manager.engagePitchHold(5.0 * kDeg);
    rig.manager.update();
    // Without this the checks below could pass on an integrator that had never moved.
    ASSERT_NE(hold->trim.integrator, 0.0);
    hold->reset();
    EXPECT_EQ(hold->trim.integrator, 0.0);
    EXPECT_EQ(hold->trim.target, 0.0);
    EXPECT_EQ(hold->trim.trimEnabled, 1);
}

// The caller name "sveh" matters on writing: the hold writes its inner trim for that caller only.
TEST(PitchHold, ADescriptionRoundTripKeepsTheTrimInside) {
    CAPitchHold hold;
    hold.proportionalGain = 0.8;
    hold.derivativeGain = 0.25;
    hold.maxDynoRatio = 3.0;
    hold.trim.integralGain = 0.02;
    hold.trim.rateLimit = 0.5;
    const std::string text = writeToText(hold, "sveh");
    EXPECT_NE(text.find("-- Pitch Trim --"), std::string::npos);

    // The clone outlives the temporary it is made from and holds the creator's values, so the
    // gains checked below come from the text.
    const std::unique_ptr<CAirplaneAp> copy(CAPitchHold().clone());
    readFromText(*copy, text, "sveh");
    auto& read = static_cast<CAPitchHold&>(*copy);
    EXPECT_EQ(read.proportionalGain, 0.8);
    EXPECT_EQ(read.derivativeGain, 0.25);
    EXPECT_EQ(read.maxDynoRatio, 3.0);
    EXPECT_EQ(read.trim.integralGain, 0.02);
    EXPECT_EQ(read.trim.rateLimit, 0.5);
    EXPECT_EQ(read.trim.trimEnabled, 1);
    // Other streams get nothing of it.
    EXPECT_EQ(writeToText(hold, "levl").find("ptrm"), std::string::npos);
}

}  // namespace
