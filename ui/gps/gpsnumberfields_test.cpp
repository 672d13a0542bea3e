/*
 * Binds the number, state and unit fields to a receiver and checks the value, text or receiver
 * setting that results from stepping, clicking or drawing them. Digit steps depend on where the
 * mouse is in the ScopedSituation world, so those tests place the pointer first. A change to a
 * receiver's unit setting reaches a bound field through draw(), so the conversion tests write the
 * setting, draw, and only then read the field.
 */
#include "ui/gps/gpsnumberfields.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/gps/testing/gps_testing.h"
#include "ui/gps/kln89gps.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "support/testing/fatal_testing.h"

namespace {
SMouseNotice clickWith(std::uint32_t buttons) {
    SMouseNotice notice;
    notice.set(nullptr, kMouseClick, 0.0f, buttons, 0, 0, 1);
    return notice;
}

// Puts the pointer over cell `cell` of the field (large display).
void pointAtCell(ScopedSituation& world, const CGPSPageField& field, int cell) {
    // Cells are 14 wide here, so the extra 3 lands the pointer inside the cell and not on its
    // edge: cell 2 is 31 from the field's left side.
    world.world().mouseX = field.absX() + cell * 14 + 3;
    world.world().mouseY = field.absY() + 3;
}

// Holds the receiver and the world a bound integer field needs. The field is kept by reference, so
// it has to be declared before the bench and outlive it.
struct IntBench {
    IntBench(CGPSIntField& f, int maximum, int minimum, int step) : field(f) {
        field.setOwner(&gps);
        field.setMaximum(maximum);
        field.setMinimum(minimum);
        field.setStep(step);
    }
    CKLN89GPSRadio gps;
    ScopedSituation world;
    CGPSIntField& field;
};
}  // namespace

// A step adds the place value of the pointed digit to the whole number, so carries are possible,
// and a result past a bound jumps to the opposite bound instead of stopping. Landing exactly on
// the bound is allowed: 259 with the pointer on the hundreds gives 359, while 359 plus 1 gives 0.
TEST(GPSIntField, DigitStepsWrapAtTheBounds) {
    struct Case {
        int start;
        int cell;  // -1: no digit under the pointer
        bool forward;
        int result;
        const char* text;
    };
    const Case cases[] = {
        {350, 0, true, 0, "000"},   // 450 is above the maximum: the minimum
        {0, 2, false, 359, "359"},  // -1 is below the minimum: the maximum
        {5, 1, true, 15, "015"},     {259, 0, true, 359, "359"},  {359, 2, true, 0, "000"},
        {120, -1, true, 121, "121"}, {120, 1, false, 110, "110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " cell " << c.cell);
        CGPSIntField field;
        IntBench bench(field, 359, 0, 1);
        ASSERT_EQ(field.length, 3);
        field.setValue(c.start);
        if (c.cell >= 0)
            pointAtCell(bench.world, field, c.cell);
        else
            bench.world.world().mouseX = -100;
        // The pointer has to be in place before this call, because the step amount is worked out
        // from its position at that moment.
        if (c.forward)
            field.nextCharacter();
        else
            field.previousCharacter();
        EXPECT_EQ(field.value, c.result);
        EXPECT_STREQ(field.text(), c.text);
    }
}

// Clamping comes first: -149 becomes -40, and only then is it rounded to the step of 100, giving
// 0. A remainder of half a step goes up, with the half taken in whole numbers: 10 with step 7
// leaves 3, which counts as half of 7, so the result is 14.
TEST(GPSIntField, ValuesAreClampedThenRoundedToTheStep) {
    struct Case {
        int step, value, result;
    };
    // A negative remainder is always below half a step: -40 goes up to 0.
    const Case cases[] = {{100, 149, 100}, {100, 150, 200}, {100, -149, 0}, {10, 99999, 100000},
                          {1, -50, -40},   {100, 50, 100},  {100, 49, 0},   {7, 10, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " step " << c.step);
        CGPSIntField field;
        IntBench bench(field, 99999, -40, c.step);
        field.setValue(c.value);
        EXPECT_EQ(field.value, c.result) << "rounding may carry a step past the maximum";
        EXPECT_EQ(field.getValue(), c.result);
    }
}

// The length follows the maximum alone, so a longer negative value loses its leading digits but
// keeps its sign: with maximum 99 there are two cells, and -1234 shows as "-4".
TEST(GPSIntField, FormatsRightAlignedWithZerosAndKeepsTheRightMostDigits) {
    struct Case {
        int maximum, minimum, value;
        const char* text;
    };
    const Case cases[] = {{359, 0, 5, "005"}, {999, -99, -7, "-07"}, {99, -9999, -1234, "-4"}, {9, 0, 0, "0"}};
    for (const Case& c : cases) {
        CGPSIntField field;
        IntBench bench(field, c.maximum, c.minimum, 1);
        field.setValue(c.value);
        EXPECT_STREQ(field.text(), c.text) << c.value;
    }
}

TEST(GPSIntField, TheMaximumFixesTheLengthAndTheMinimumFillsAnUnsetValue) {
    CGPSIntField field;
    CKLN89GPSRadio gps;
    field.setMinimum(7);  // before binding the value is still unset
    EXPECT_EQ(field.value, 7);
    field.setOwner(&gps);
    // The minus sign counts as a character, so -120 needs four cells.
    field.setMaximum(-120);
    EXPECT_EQ(field.length, 4);
    field.setMaximum(99999);
    EXPECT_EQ(field.length, 5);
    EXPECT_STREQ(field.text(), "     ") << "the value is not written again";
}

// The trip through metres is lossy but the step hides it here: 5000 ft is 1524 m, rounded to 1520;
// going back gives about 4987 ft, which rounds to 5000 with the step of 100.
TEST(GPSAltAptField, SwitchingUnitsConvertsAndRoundsToTheNewStep) {
    CGPSAltAptField field;
    ScopedSituation world;
    CKLN89GPSRadio gps;
    gps.altitudeUnits = 0;
    field.setOwner(&gps);
    field.setMaximum(99999);
    EXPECT_EQ(field.step, 100);
    field.setValue(5000);
    EXPECT_DOUBLE_EQ(field.getNumber(), 5000.0);
    gps.altitudeUnits = 1;
    field.draw();
    EXPECT_EQ(field.value, 1520);
    EXPECT_EQ(field.step, 10);
    EXPECT_NEAR(field.getNumber(), 1520 / 0.3048, 1e-9);
    gps.altitudeUnits = 0;
    field.draw();
    EXPECT_EQ(field.value, 5000);

    CGPSAltAptField metric;
    gps.altitudeUnits = 1;
    metric.setOwner(&gps);
    EXPECT_EQ(metric.step, 10) << "binding takes the receiver's units at once";
}

// With a step of 1 the round trip does lose a unit. 120 kt is 202.68 ft/s, or 222.4 km/h, kept as
// 222; converting back gives about 119.8, and the fraction is dropped, leaving 119.
TEST(GPSVelocityField, SwitchingUnitsConvertsTheSpeed) {
    CGPSVelocityField field;
    ScopedSituation world;
    CKLN89GPSRadio gps;
    field.setOwner(&gps);
    field.setMaximum(999);
    field.setValue(120);
    EXPECT_NEAR(field.getNumber(), 120 * 1.689, 1e-9);
    gps.distanceUnits = 1;
    field.draw();
    EXPECT_EQ(field.value, 222);
    EXPECT_NEAR(field.getNumber(), 222 / 1.09728, 1e-9);
    gps.distanceUnits = 0;
    field.draw();
    EXPECT_EQ(field.value, 119);
    // A unit the field doesn't know yields 0 as its number.
    gps.distanceUnits = 5;
    field.draw();
    EXPECT_EQ(field.getNumber(), 0.0);
}

TEST(GPSBaroField, TakesTheReceiversUnitsAndHoldsItsParts) {
    CKLN89GPSRadio gps;
    gps.baroUnits = 1;
    CGPSBaroField field;
    field.setOwner(&gps);
    EXPECT_EQ(field.childCount(), 3);
    EXPECT_EQ(field.parts[2].getOwner(), &gps);
    EXPECT_NEAR(field.unitFactor(), 0.0295159, 1e-7);
    gps.baroUnits = 0;
    ScopedSituation world;
    field.draw();
    EXPECT_EQ(field.unitFactor(), 1.0);
    // getValue truncates the factor to an integer, so it is 1 for this unit but would be 0 for the
    // factor checked above.
    EXPECT_EQ(field.getValue(), 1);
    EXPECT_FATAL(field.setOwner(nullptr), "ERROR: CKLN89GPSRadio *owner == NULL");
}

TEST(GPSStateField, ClicksCycleTheStatesBothWays) {
    CKLN89GPSRadio gps;
    CGPSTimeZoneField zone;
    zone.setOwner(&gps);
    EXPECT_EQ(zone.length, 3);
    SMouseNotice right = clickWith(kButtonRight), left = clickWith(kButtonLeft);
    std::string names;
    // One click more than the 20 states, so the wrap shows up in the text: at three letters a
    // state, offset 57 is the last state, followed by the first one again. The field ends in state
    // 1.
    for (int i = 0; i < 21; ++i) {
        names += zone.shownText();
        zone.mouseNotice(right);
    }
    EXPECT_EQ(names.substr(0, 9), "UTCGSTGDT");
    EXPECT_EQ(names.substr(57), "LCLUTC");
    EXPECT_EQ(zone.state, 1);
    zone.mouseNotice(left);
    zone.mouseNotice(left);
    EXPECT_EQ(zone.state, 19);
    EXPECT_EQ(zone.utcOffset(), 0);
    zone.setState(11);
    EXPECT_EQ(zone.utcOffset(), -8);

    CGPSMonthField month;
    month.setOwner(&gps);
    EXPECT_STREQ(month.text(), "JAN");
    month.mouseNotice(left);
    EXPECT_STREQ(month.text(), "DEC");
    // setState stores an out-of-range number without clamping it; only the text lookup is skipped.
    month.setState(40);
    EXPECT_EQ(month.state, 40);
    EXPECT_STREQ(month.text(), "DEC") << "out of range keeps the old text";
}

// The click direction is the reverse of the state fields: here left goes forward and right goes
// back. Both wrap, so three left clicks on the three barometer units return to 0, and a right
// click on altitude goes from 0 to 1.
TEST(GPSUnitsFields, BindingResetsTheSettingAndLeftClicksStepForward) {
    CKLN89GPSRadio gps;
    gps.distanceUnits = gps.altitudeUnits = gps.baroUnits = 1;
    gps.fuelUnits = 3;
    CGPSDistVelUnitsField distance;
    CGPSAltAptUnitsField altitude;
    CGPSBaroUnitsField baro;
    CGPSLiquidUnitsField fuel;
    distance.setOwner(&gps);
    altitude.setOwner(&gps);
    baro.setOwner(&gps);
    fuel.setOwner(&gps);
    EXPECT_EQ(gps.distanceUnits + gps.altitudeUnits + gps.baroUnits + gps.fuelUnits, 0);
    EXPECT_EQ(distance.length, 5);
    EXPECT_EQ(fuel.length, 3);
    SMouseNotice right = clickWith(kButtonRight), left = clickWith(kButtonLeft);
    fuel.mouseNotice(left);
    EXPECT_EQ(gps.fuelUnits, 1);
    fuel.mouseNotice(right);
    fuel.mouseNotice(right);
    EXPECT_EQ(gps.fuelUnits, 4) << "right steps back, wrapping before the first";
    baro.mouseNotice(left);
    baro.mouseNotice(left);
    baro.mouseNotice(left);
    EXPECT_EQ(gps.baroUnits, 0);
    EXPECT_STREQ(distance.shownText(), "nm-kt");
    distance.mouseNotice(left);
    EXPECT_EQ(gps.distanceUnits, 1);
    EXPECT_STREQ(distance.shownText(), "km-;<");
    EXPECT_STREQ(fuel.shownText(), " KG");
    EXPECT_STREQ(baro.shownText(), "\"");
    altitude.mouseNotice(right);
    EXPECT_EQ(gps.altitudeUnits, 1);
}

TEST(GPSToFromField, DashesUntilATargetThenTheBearingToOrTheRadialFrom) {
    CVehicle vehicle;
    vehicle.setPosition(makePosition(0.0, 0.0, 0.0));
    class CRecordingGPS : public CKLN89GPSRadio {
    public:
        using CKLN89GPSRadio::CKLN89GPSRadio;
        // Sums the codes instead of counting calls, so the check on events below covers which
        // command the click sent as well as that it was sent.
        void command(std::int32_t control) override { events += control; }
        int events = 0;
    } gps(&vehicle);
    CGPSToFromField field;
    field.setOwner(&gps);
    EXPECT_EQ(field.length, 6);
    EXPECT_STREQ(field.shownText(), "---^Fr");
    SMouseNotice click = clickWith(kButtonLeft);
    field.mouseNotice(click);
    EXPECT_STREQ(field.shownText(), "---^To");
    EXPECT_EQ(gps.events, kGPSFieldClick);

    field.setTarget(makePosition(0.0, 3600.0, 0.0));  // due east
    EXPECT_STREQ(field.shownText(), "090^To");
    field.mouseNotice(click);
    EXPECT_STREQ(field.shownText(), "270^Fr");
    // The new target keeps the direction chosen by the last click, so the text stays on "Fr". The
    // radial is the truncated bearing turned by 180 and wrapped: 224 + 180 - 360 = 44.
    field.setTarget(makePosition(-3600.0, -3600.0, 0.0));  // a course just short of 225
    EXPECT_EQ(field.toBearing, 224) << "whole degrees, truncated";
    EXPECT_EQ(field.fromRadial, 44);
    EXPECT_STREQ(field.shownText(), "044^Fr");
}
