/*
 * Opens the dialog on a test vehicle, sets slider values directly and closes it with end(), using
 * 'butn' for OK and 'canc' for Cancel. The vehicle is read right after end(), which works because
 * the dialog's destructor, where the write-back happens, has run by then.
 */
#include "ui/windows/airplaneoptions.h"

#include <gtest/gtest.h>

#include "core/sim/vehicleinfo.h"
#include "support/tag.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/windows/testing/loaded_vehicle.h"

namespace {

class AirplaneOptions : public LoadedVehicleTest {
protected:
    // Null when the id is missing or belongs to something other than a slider.
    static CSlider* slider(CContainer& window, const char* id) {
        return dynamic_cast<CSlider*>(window.findById(makeTag(id)));
    }
    // Widens the elevator trim slider to 0-1, as another layout could have it.
    static void widen(CContainer& window) { slider(window, "trmE")->maximum = 1.0f; }
};

TEST_F(AirplaneOptions, LabelsShowTheValueTimesAHundredCutToAWholeNumber) {
    struct Case {
        float value;
        const char* slider;
        const char* label;
        const char* text;
    } cases[] = {
        {0.125f, "trmE", "trme", "12 steps"},
        {0.5f, "expA", "expa", "50%"},
        {0.999f, "expA", "expa", "99%"},
        {0.0f, "trmE", "trme", "0 steps"},
    };
    auto* window = new CUIAirplaneOptions;
    for (const Case& c : cases) {
        CSlider* moved = slider(*window, c.slider);
        moved->value = c.value;
        // Assigning the value leaves the label as it was; valueChanged() is what leads to
        // eventNotice and the new text.
        moved->valueChanged();
        EXPECT_EQ(textOf(*window, c.label), c.text) << c.value;
    }
    window->end(makeTag("canc"));
}

TEST_F(AirplaneOptions, OpensOnTheVehicleValuesAndOnlyOKWritesThemBack) {
    vehicle->elevatorTrimStep = 0.1f;
    vehicle->aileronBend = 0.4f;
    auto* cancelled = new CUIAirplaneOptions;
    EXPECT_FLOAT_EQ(slider(*cancelled, "trmE")->value, 0.1f);
    EXPECT_EQ(textOf(*cancelled, "expa"), "40%");
    slider(*cancelled, "expA")->value = 0.9f;
    cancelled->end(makeTag("canc"));
    EXPECT_FLOAT_EQ(vehicle->aileronBend, 0.4f) << "Cancel changes nothing";

    auto* confirmed = new CUIAirplaneOptions;
    // With the maximum at 1 the slider's range takes in 0.3, so the 0.25 read back is the limit of
    // the vehicle's setter.
    widen(*confirmed);
    slider(*confirmed, "trmE")->value = 0.3f;
    slider(*confirmed, "expA")->value = 0.9f;
    confirmed->end(makeTag("butn"));
    EXPECT_FLOAT_EQ(vehicle->aileronBend, 0.9f);
    EXPECT_FLOAT_EQ(vehicle->elevatorTrimStep, 0.25f) << "OK writes 0.3; the channel keeps its most";
}

TEST_F(AirplaneOptions, AValueBeyondTheRangeShowsAtItsEnd) {
    vehicle->aileronBend = 1.5f;
    auto* window = new CUIAirplaneOptions;
    // The constructor has already cut 1.5 to the slider's maximum, before OK is chosen.
    EXPECT_FLOAT_EQ(slider(*window, "expA")->value, 1.0f);
    window->end(makeTag("butn"));
    EXPECT_FLOAT_EQ(vehicle->aileronBend, 1.0f) << "OK writes the end back";
}

TEST_F(AirplaneOptions, TheTitleNamesTheAircraftAndWithoutAVehicleTheSlidersAreOff) {
    CVehicleInfo info;
    readText(info, "<bgno>\n<make>\nZylvane Zylhawk\n<endo>\n", "sveh");
    vehicle->setVehicleInfo(&info);
    auto* named = new CUIAirplaneOptions;
    EXPECT_STREQ(named->getTitleText(), "Airplane Options - Zylvane Zylhawk");
    named->end(makeTag("canc"));
    // info is a local and the fixture's vehicle outlives it, so the pointer is taken back before
    // the test ends.
    vehicle->setVehicleInfo(nullptr);

    // With no current object the dialog finds no vehicle, so the sliders go off and the layout's
    // title stays.
    gCurrentObject = nullptr;
    auto* window = new CUIAirplaneOptions;
    EXPECT_FALSE(slider(*window, "trmE")->isEnabled());
    EXPECT_STREQ(window->getTitleText(), "Airplane Options");
    // OK reaches applyToVehicle here too, which returns before it touches a slider.
    window->end(makeTag("butn"));
}

}  // namespace
