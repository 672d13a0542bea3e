/*
 * Runs the centre of gravity, weight and fuel windows against the fixture's vehicle, checking
 * label texts, slider values and the vehicle's own state. Controls are found by their
 * four-character tags, and a drag is imitated by storing the value and then sending the slider's
 * notice. Timed behaviour comes from calling idle() by hand, with the fixture's clock moved where
 * an interval matters. The expected fuel weights count 6 lbs to the gallon. Windows that a test
 * deletes, or that replace themselves, are made with new; the others live on the stack.
 */
#include "ui/windows/loadwindows.h"

#include <gtest/gtest.h>

#include <string>

#include "core/systems/fuelapi.h"
#include "support/tag.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/testing/loaded_vehicle.h"
#include "wincore/clock.h"

namespace {

// Gives null when the id is absent or belongs to another kind of control; most callers dereference
// the result at once, so a renamed tag crashes the test rather than failing an expectation.
CSlider* loadSlider(CContainer& window, const char* id) { return dynamic_cast<CSlider*>(window.findById(makeTag(id))); }

// Reads through the pointer getText returns, not through the buffer, and turns null into empty
// text so that the comparison still prints.
std::string loadLabelText(const CLabel& label) {
    char buffer[128] = {};
    const char* t = label.getText(buffer, sizeof buffer);
    return t ? t : "";
}

// Moves a slider as the user's drag does: the value, then its notice.
void dragLoadSlider(CSlider& slider, float value) {
    // The value has to be in place first, because the windows read it from the slider while
    // handling the notice.
    slider.value = value;
    slider.valueChanged();
}

// ---- centre of gravity ----

class CGIndicator : public LoadedVehicleTest {};

// The z part of the centre of gravity drives the fore-and-aft pair and the x part the
// left-and-right pair. In the second case z = 1.25 leaves the slider at 1.0 while the label says
// 125%, and x = -1.5 gives -1.0 and -150%. The first case shows rounding: 0.456 reads 46%.
TEST_F(CGIndicator, ASliderStopsAtItsEndWhileTheLabelTellsTheRealPercent) {
    struct Case {
        SVector cg;
        float foreAft, leftRight;
        const char* foreAftText;
        const char* leftRightText;
    } cases[] = {
        {SVector(0.1, 0.0, 0.456), 0.456f, 0.1f, "46%", "10%"},
        {SVector(-1.5, 0.0, 1.25), 1.0f, -1.0f, "125%", "-150%"},
        {SVector(0.0, 0.0, 0.0), 0.0f, 0.0f, "0%", "0%"},
    };
    for (const Case& c : cases) {
        vehicle->cg = c.cg;
        // A new window for each case, since opening one refreshes it without waiting for the
        // interval.
        CUICGIndicator window;
        EXPECT_FLOAT_EQ(loadSlider(window, "fraf")->value, c.foreAft);
        EXPECT_FLOAT_EQ(loadSlider(window, "lfrt")->value, c.leftRight);
        EXPECT_EQ(textOf(window, "falb"), c.foreAftText);
        EXPECT_EQ(textOf(window, "lrlb"), c.leftRightText);
    }
}

TEST_F(CGIndicator, RefreshesAtMostEveryThirtySecondsAndNotWithoutAVehicle) {
    vehicle->cg = SVector(0.0, 0.0, 0.2);
    CUICGIndicator window;
    EXPECT_EQ(textOf(window, "falb"), "20%") << "shown on opening";
    window.idle();  // the first idle falls due: the last refresh reads 0
    vehicle->cg = SVector(0.0, 0.0, 0.3);
    // 29 s after the idle that refreshed, the new 0.3 must not show yet; one more second makes
    // exactly 30, which already counts as due.
    clock_.advance(29.0);
    window.idle();
    EXPECT_EQ(textOf(window, "falb"), "20%");
    clock_.advance(1.0);
    window.idle();
    EXPECT_EQ(textOf(window, "falb"), "30%");
    gCurrentObject = nullptr;
    // Calls refresh() directly, so the unchanged 30% comes from the missing vehicle and not from
    // the timer.
    window.refresh();
    EXPECT_EQ(textOf(window, "falb"), "30%") << "nothing changes without a user vehicle";
    EXPECT_FLOAT_EQ(loadSlider(window, "fraf")->value, 0.3f);
}

// ---- weight and balance ----

class WeightWindow : public LoadedVehicleTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the lines below use the vehicle.
        LoadedVehicleTest::SetUp();
        // Masses are given in slugs, so dividing by 32.174 makes the window read 1400 and 2300
        // lbs.
        vehicle->setMass(1400.0 / 32.174);
        vehicle->setMaximumMass(2300.0 / 32.174);
        // The numbers are minimum, maximum and present load: the pilot station cannot go below 170
        // lbs, while baggage may go down to 0 and so be empty.
        vehicle->giveStations(stationText("Pilot", 170, 250, 200) + stationText("Baggage", 0, 120, 30));
        vehicle->giveTanks(tankText("Left", 20, 10) + tankText("Right", 20, 5));
    }
    CTableList* stations(CUIWeight& window) { return dynamic_cast<CTableList*>(window.findById(makeTag("stan"))); }
};

TEST_F(WeightWindow, OpensOnTheFirstStationWithItsLimitsOnTheSlider) {
    CUIWeight window;
    CTableList* list = stations(window);
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_STREQ(list->getCellText(1, 0), "Baggage");
    EXPECT_STREQ(list->getCellText(1, 1), "30 lbs");
    EXPECT_EQ(textOf(window, "name"), "Pilot");
    EXPECT_EQ(textOf(window, "disp"), "200 lbs");
    CSlider* slider = loadSlider(window, "wegt");
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->minimum, 170.0f);
    EXPECT_EQ(slider->maximum, 250.0f);
    EXPECT_EQ(slider->value, 200.0f);
    // The totals are read after an idle. Fuel is 10 + 5 gallons, or 90 lbs, the stations hold 200
    // + 30, and 1400 + 90 + 230 makes 1720.
    window.idle();
    EXPECT_EQ(textOf(window, "dryw"), "1400 lbs");
    EXPECT_EQ(textOf(window, "fulw"), "90 lbs");
    EXPECT_EQ(textOf(window, "othw"), "230 lbs");
    EXPECT_EQ(textOf(window, "totw"), "1720 lbs");
    EXPECT_EQ(textOf(window, "maxw"), "2300 lbs");
}

TEST_F(WeightWindow, ARemovableStationBelowOnePoundIsEmptyAndTheTotalsFollowAtOnce) {
    CUIWeight window;
    window.idle();
    stations(window)->selectRow(1, false, false);
    CSlider* slider = loadSlider(window, "wegt");
    // Loads are cut to whole pounds: 0.7 becomes 0, which marks this station empty because its
    // minimum is 0, and 80.9 below becomes 80, not 81.
    dragLoadSlider(*slider, 0.7f);
    const CVariableLoad& baggage = *dynamic_cast<CVariableLoadManager*>(vehicle->variableLoadManager())->loads()[1];
    EXPECT_EQ(baggage.load, 0);
    EXPECT_EQ(baggage.empty, 1);
    EXPECT_EQ(textOf(window, "disp"), "Empty");
    EXPECT_STREQ(stations(window)->getCellText(1, 1), "Empty");
    EXPECT_EQ(textOf(window, "othw"), "200 lbs");
    dragLoadSlider(*slider, 80.9f);
    EXPECT_EQ(baggage.load, 80);
    EXPECT_EQ(textOf(window, "disp"), "80 lbs");
    // 1400 empty + 90 fuel + 200 pilot + 80 baggage, reached without another idle.
    EXPECT_EQ(textOf(window, "totw"), "1770 lbs");
}

TEST_F(WeightWindow, AReplacedVehicleListsItsOwnStationsOnTheNextIdle) {
    CUIWeight window;
    CLoadedVehicle* next = replaceVehicle();
    // The stations must be there before idle(), which is where the window notices the other
    // vehicle and relists.
    next->giveStations(stationText("Co-pilot", 0, 300, 150));
    window.idle();
    CTableList* list = stations(window);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_STREQ(list->getCellText(0, 0), "Co-pilot");
    // Relisting leaves no row selected, unlike opening, so the name is checked after a selection.
    EXPECT_EQ(list->selectionCount(), 0);
    list->selectRow(0, false, false);
    EXPECT_EQ(textOf(window, "name"), "Co-pilot");
}

// ---- fuel loading ----

class FuelWindow : public LoadedVehicleTest {
protected:
    void TearDown() override {
        // The flag is static and outlives each window; left set, it would make the fuel windows of
        // later tests open expanded.
        CUIFuel::detailsShown = false;
        LoadedVehicleTest::TearDown();
    }
    static CUIFuel* fuelWindowOnDesktop() { return dynamic_cast<CUIFuel*>(desktop->findById(makeTag("fuel"))); }
};

TEST_F(FuelWindow, TanksLieInRowsOfThreeAndTheDetailsButtonTogglesTheSize) {
    // The numbers are capacity and contents in gallons: 60 gallons of room give the total slider
    // its maximum of 360 lbs, and 25 gallons aboard weigh 150.
    vehicle->giveTanks(tankText("Left", 20, 10) + tankText("Right", 20, 10) + tankText("Aux L", 10, 0) +
                       tankText("Aux R", 10, 5));
    auto* window = new CUIFuel;
    ASSERT_EQ(window->tankSliders.items.size(), 4u);
    // Columns are 120 apart, and the fourth tank starts a new row at the first column, 70 lower.
    const int xs[] = {10, 130, 250, 10};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window->tankSliders.items[i]->x, xs[i]) << i;
    EXPECT_EQ(window->tankSliders.items[3]->y, window->tankSliders.items[0]->y + 70);
    EXPECT_EQ(window->expandedWidth, 380);
    EXPECT_EQ(loadLabelText(*window->tankLabels.items[0]), "60 lbs  (50 %)");
    EXPECT_EQ(loadLabelText(*window->tankLabels.items[2]), "0 lbs  (0 %)");
    EXPECT_EQ(textOf(*window, "totl"), "Total Fuel: 25 gal  (150 lbs)");
    EXPECT_EQ(loadSlider(*window, "stot")->maximum, 360.0f);
    // Copied out because the window is deleted before the second one is compared with it.
    const int templateHeight = window->templateHeight;
    // Stands in for a click on the button; the size changes within this call.
    window->eventNotice(window->findById(makeTag("detl")), kNoticeAction, 0);
    EXPECT_TRUE(CUIFuel::detailsShown);
    EXPECT_EQ(window->clientArea.height, window->expandedHeight);
    EXPECT_GT(window->expandedHeight, window->tankLabels.items[3]->y + 14) << "the last row's labels show";
    delete window;
    auto* again = new CUIFuel;
    EXPECT_EQ(again->clientArea.height, again->expandedHeight) << "the next window opens at the size chosen";
    again->eventNotice(again->findById(makeTag("detl")), kNoticeAction, 0);
    EXPECT_EQ(again->clientArea.height, templateHeight);
    delete again;
}

TEST_F(FuelWindow, WithoutTanksDetailsIsDisabled) {
    CUIFuel window;
    EXPECT_TRUE(window.tankSliders.items.empty());
    EXPECT_FALSE(window.findById(makeTag("detl"))->isEnabled());
}

// Tank sliders work in pounds and are indexed from 0, while the fuel API counts tanks from 1, so
// items[1] is tank 2. Setting it to 30 beside the 60 in tank 1 gives 90 lbs, or 15 gallons.
TEST_F(FuelWindow, ATankSliderMovesThatTankTheTotalAndAnOpenWeightWindow) {
    vehicle->giveStations(stationText("Pilot", 0, 300, 180));
    vehicle->giveTanks(tankText("Left", 20, 10) + tankText("Right", 20, 10));
    auto* weight = new CUIWeight;
    weight->idle();
    EXPECT_EQ(textOf(*weight, "fulw"), "120 lbs");
    auto* window = new CUIFuel;
    dragLoadSlider(*window->tankSliders.items[1], 30.0f);
    const CFuelAPI fuel = makeFuelAPI(*vehicle);
    EXPECT_DOUBLE_EQ(fuel.getQuantityPounds(2), 30.0);
    EXPECT_DOUBLE_EQ(fuel.getQuantityPounds(1), 60.0);
    EXPECT_EQ(loadSlider(*window, "stot")->value, 90.0f);
    EXPECT_EQ(textOf(*window, "totl"), "Total Fuel: 15 gal  (90 lbs)");
    // The weight window gets no idle after the drag, so the fuel window must have brought it up to
    // date.
    EXPECT_EQ(textOf(*weight, "fulw"), "90 lbs");
    dragLoadSlider(*loadSlider(*window, "stot"), 0.0f);
    EXPECT_DOUBLE_EQ(fuel.getQuantityPounds(1) + fuel.getQuantityPounds(2), 0.0) << "the total empties every tank";
    EXPECT_EQ(window->tankSliders.items[0]->value, 0.0f);
    delete window;
    delete weight;
}

TEST_F(FuelWindow, TheSelectorFeedsFromOneTank) {
    vehicle->giveTanks(tankText("Left", 20, 10) + tankText("Right", 20, 10));
    CFuelAPI fuel = makeFuelAPI(*vehicle);
    // Bit 0 stands for the first tank, so 0b10 selects the second, which has menu id 1. It is set
    // before the window opens because the selector takes its value then.
    fuel.selectTanks(0b10u);
    CUIFuel window;
    auto* selector = dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag("stuf")));
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->selectedId, 1) << "the lowest selected tank";
    selector->setValue(0);
    EXPECT_EQ(fuel.getSelectedTanks(), 0b01u);
}

TEST_F(FuelWindow, ANewUserVehicleReplacesTheWindow) {
    vehicle->giveTanks(tankText("Left", 20, 10));
    auto* window = new CUIFuel;
    CLoadedVehicle* next = replaceVehicle();
    next->giveTanks(tankText("Left", 20, 1) + tankText("Right", 20, 2) + tankText("Belly", 40, 3));
    // Deletes the window it is called on, so the old pointer must not be used afterwards; the new
    // one is looked up on the desktop.
    window->idle();
    CUIFuel* replacement = fuelWindowOnDesktop();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->tankSliders.items.size(), 3u);
    // With the replacement gone, a fuel window still found on the desktop could only be the old
    // one.
    delete replacement;
    EXPECT_EQ(fuelWindowOnDesktop(), nullptr) << "the old window is gone";
}

}  // namespace
