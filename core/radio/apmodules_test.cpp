// Copies and descriptions of the speed, steering, damper, trim and simplified modules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/radio/dampers.h"
#include "core/radio/groundsteering.h"
#include "core/radio/simplemodules.h"
#include "core/radio/speedholds.h"
#include "support/tag.h"

namespace {

// One row of the module table. Both tests walk the whole table, so a new module needs only a new
// row to be checked for its tag, channels, family, clone and description.
struct ModuleCase {
    const char* tag;
    // Gives a new object that the caller owns. The tests put it straight into a unique_ptr, and
    // the round trip calls it twice in a row: for the original and for the module read back.
    std::function<CAirplaneAp*()> make;
    // Sets the class's own fields and its inner modules' gains to values no creator gives.
    std::function<void(CAirplaneAp&)> tune;
};

// T must be default constructible and derive from CAirplaneAp, because std::function converts the
// returned T* to the base pointer.
template <class T>
std::function<CAirplaneAp*()> maker() {
    return [] { return new T; };
}

// For rows that rely on the base gains which the round-trip test sets itself.
void noOwnFields(CAirplaneAp&) {}

// The casts inside the tune functions are unchecked static_casts, so the class in a cast must be
// the one its row's maker creates. Where a tune reaches into an inner module, it shows whether
// copying and reading go down to that depth.
const ModuleCase kModuleCases[] = {
    {"aflp", maker<CAFlapHold>(), noOwnFields},
    {"abrk", maker<CABrakeHold>(), [](CAirplaneAp& m) { static_cast<CABrakeHold&>(m).stopMode = 1; }},
    {"aspd", maker<CASpeedHold>(), [](CAirplaneAp& m) { static_cast<CASpeedHold&>(m).brake.proportionalGain = -0.4; }},
    {"aaoa", maker<CAAOAHold>(), noOwnFields},
    {"pspd", maker<CAPitchSpeedHold>(),
     [](CAirplaneAp& m) { static_cast<CAPitchSpeedHold&>(m).pitch.trim.integralGain = 0.3; }},
    {"mach", maker<CAMachHold>(),
     [](CAirplaneAp& m) { static_cast<CAMachHold&>(m).pitchSpeed.pitch.derivativeGain = 0.7; }},
    {"paoa", maker<CAPitchAOAHold>(), [](CAirplaneAp& m) { static_cast<CAPitchAOAHold&>(m).pitch.proportionalGain = 2.5; }},
    {"pdmp", maker<CAPitchDamper>(), noOwnFields},
    {"cord", maker<CACoordinatedRudder>(), noOwnFields},
    {"ydmp", maker<CAYawDamper>(), noOwnFields},
    {"etrm", maker<CAElevatorTrim>(), noOwnFields},
    {"atrm", maker<CAAileronTrim>(), noOwnFields},
    {"rtrm", maker<CARudderTrim>(), noOwnFields},
    {"gnds", maker<CAGroundSteering>(), noOwnFields},
    {"gdss", maker<CAGroundSegmentSteering>(),
     [](CAirplaneAp& m) { static_cast<CAGroundSegmentSteering&>(m).steering.derivativeGain = -0.2; }},
    {"zpit", maker<CAEzPitchHold>(), noOwnFields},
    {"zyaw", maker<CAEzBankHold>(), noOwnFields},
    {"zhdg", maker<CAEzHeadingHold>(),
     [](CAirplaneAp& m) {
         // One value belongs to the class and one to its inner bank module, so keeping only one of
         // them is not enough.
         auto& h = static_cast<CAEzHeadingHold&>(m);
         h.bankLimit_ = 0.4;
         h.bank.rateLimit = 0.2;
     }},
    {"zspd", maker<CAEzSpeedHold>(), noOwnFields},
    {"zaoa", maker<CAEzAOAHold>(), noOwnFields},
    {"zvrh", maker<CAEzVerticalRateHold>(),
     [](CAirplaneAp& m) {
         auto& h = static_cast<CAEzVerticalRateHold&>(m);
         h.aoaLimit = 0.1;
         h.pitch.rateLimit = 0.05;
     }},
    {"zalt", maker<CAEzAltitudeHold>(),
     [](CAirplaneAp& m) {
         auto& h = static_cast<CAEzAltitudeHold&>(m);
         // Different numbers for each limit, with a negative one for the descent, so that swapped
         // fields or a lost sign would show in the text.
         h.altitudeErrorLimit = 250.0;
         h.climbRateLimit = 20.0;
         h.descentRateLimit = -15.0;
         h.verticalRate.integralGain = 0.02;
     }},
    {"zagl", maker<CAEzAGLHold>(),
     [](CAirplaneAp& m) { static_cast<CAEzAGLHold&>(m).altitudeHold.climbRateLimit = 12.0; }},
    {"zlbs", maker<CAEzLateralBeamSteering>(),
     [](CAirplaneAp& m) { static_cast<CAEzLateralBeamSteering&>(m).heading.bankLimit_ = 0.3; }},
    {"zvbs", maker<CAEzVerticalBeamSteering>(),
     [](CAirplaneAp& m) {
         auto& s = static_cast<CAEzVerticalBeamSteering&>(m);
         s.flareHeight = 40.0;
         s.verticalRate.aoaLimit = 0.08;
     }},
    {"zgnd", maker<CAEzGroundSteering>(), noOwnFields},
    {"zgds", maker<CAEzGroundSegmentSteering>(),
     [](CAirplaneAp& m) { static_cast<CAEzGroundSegmentSteering&>(m).steering.rateLimit = 0.6; }},
};

TEST(AutopilotModules, EachClassCarriesItsTagChannelsAndFamily) {
    for (const ModuleCase& c : kModuleCases) {
        std::unique_ptr<CAirplaneAp> module(c.make());
        EXPECT_EQ(module->classTag, makeTag(c.tag)) << c.tag;
        // The channels set by the constructor must agree with the ones looked up by tag alone.
        EXPECT_EQ(module->channels, airplaneApChannels(makeTag(c.tag))) << c.tag;
        // The tag's first letter decides the family: "zpit" must be simplified, "pspd" must not.
        EXPECT_EQ(module->simplified, c.tag[0] == 'z' ? 1 : 0) << c.tag;
    }
}

// A clone and a module read back from the description write the same description as the
// original: nothing the class keeps is lost on the way.
TEST(AutopilotModules, ClonesAndDescriptionsKeepEverythingTheClassWrites) {
    for (const ModuleCase& c : kModuleCases) {
        std::unique_ptr<CAirplaneAp> module(c.make());
        // Set before the row's tune, which may then overwrite them; rows without a tune of their
        // own still have three changed values to lose.
        module->proportionalGain = 1.5;
        module->integralGain = -0.25;
        module->rateLimit = 3.0;
        c.tune(*module);
        // Taken after all changes, as the reference for both the clone and the module read back.
        const std::string text = writeToText(*module);

        std::unique_ptr<CAirplaneAp> copy(module->clone());
        EXPECT_EQ(copy->classTag, module->classTag) << c.tag;
        EXPECT_EQ(writeToText(*copy), text) << c.tag;

        // Starts from the creator's values and is never tuned, so a tuned value in its text can
        // only have come from reading.
        std::unique_ptr<CAirplaneAp> back(c.make());
        readFromText(*back, text);
        EXPECT_EQ(writeToText(*back), text) << c.tag;
    }
}

}  // namespace
