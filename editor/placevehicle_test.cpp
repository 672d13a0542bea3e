/*
 * The two lookup functions are checked against tables of cases, and the two windows by pressing
 * their buttons in an editor fixture. A window test opens its window with new, presses okay or
 * cancel by tag, and then reads the selection, the world's objects and the window's global,
 * because the window has deleted itself by then. The vehicle tests first add descriptions to the
 * world, since the list is filled once, in the window's constructor.
 */
#include "editor/placevehicle.h"

#include <gtest/gtest.h>

#include <string>

#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/base/stream.h"
#include "core/flight/groundvehicle.h"
#include "core/sim/antenna.h"
#include "core/sim/vehicleinfo.h"
#include "ui/toolkit/tablelist.h"
#include "editor/testing/editor_windows.h"
#include "support/tag.h"

namespace {

TEST(TowerModels, EachKindComesInTheHeightsOfItsMenuOnly) {
    // The null cases are of two sorts: "500_" and "1000" exist for poles but not for towers, and
    // "250_" exists for neither kind.
    struct {
        bool pole;
        const char* item;
        const char* file;
    } cases[] = {
        {false, "300_", "t300.bin"}, {false, "100_", "t100.bin"}, {true, "300_", "tp300.bin"},
        {true, "1500", "tp1500.bin"}, {true, "750_", "tp750.bin"}, {false, "500_", nullptr},
        {false, "1000", nullptr},    {true, "250_", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.pole ? " pole" : " tower"));
        const char* file = sceneryTowerModelFile(c.pole, makeTag(c.item));
        if (c.file)
            EXPECT_STREQ(file, c.file);
        else
            EXPECT_EQ(file, nullptr);
    }
}

// Two of the refused cases fail on one side only: 0x0800 lies outside the classification mask
// 0x3000, and 0x1 lies outside the capability mask 0x6.
TEST(PlaceableVehicles, BothACapabilityAndAClassificationBitAreNeeded) {
    struct {
        std::uint32_t capability, classification;
        bool offered;
    } cases[] = {{0x2, 0x1000, true}, {0x4, 0x2000, true}, {0x6, 0x3000, true},
                 {0x2, 0x0800, false}, {0x1, 0x1000, false}, {0x0, 0x0, false}};
    for (const auto& c : cases) {
        // Both words are packed into one number for the trace. Capability 0x2 with classification
        // 0x0800 shows as 0x20800, printed in decimal as 133120.
        SCOPED_TRACE(c.capability * 0x10000 + c.classification);
        EXPECT_EQ(isPlaceableGroundVehicle(c.capability, c.classification), c.offered);
    }
}

class PlaceTower : public EditorWindowTest {
protected:
    PlaceTower() { models_.add(category::modl, makeTag("3dmd"), &newObject<TestModel>); }
    // After okay or cancel the global is null and this does nothing. It frees the window when a
    // failed assertion ends a test early.
    ~PlaceTower() override { delete gSEPlaceTowerWindow; }
    ScopedModelRegistry models_;
};

TEST_F(PlaceTower, ATowerOf300FtWearsItsModelAtTheMarkerAndBecomesTheSelection) {
    marker->setPosition(makePosition(170000.0, 30000.0, 0.0));
    auto* window = new CSEPlaceTowerWindow;
    EXPECT_EQ(window->pole->getValue(), 1);
    EXPECT_EQ(window->tower->getValue(), 0);
    EXPECT_EQ(window->towerHeight->getValue(), static_cast<int>(makeTag("100_")));
    press(*window, "towr");
    EXPECT_EQ(window->pole->getValue(), 0);
    EXPECT_EQ(window->tower->getValue(), 1);
    window->towerHeight->setValue(static_cast<int>(makeTag("300_")));
    // The pole menu gets a height that towers lack. If placeTower read the wrong menu, the lookup
    // would give null and no tower would be placed.
    window->poleHeight->setValue(static_cast<int>(makeTag("750_")));
    press(*window, "okay");
    // A null global shows that the window's destructor ran, so the local window pointer must not
    // be used from here on.
    EXPECT_EQ(gSEPlaceTowerWindow, nullptr);

    auto* tower = dynamic_cast<CAntennaObject*>(gSelectedObject);
    ASSERT_NE(tower, nullptr);
    EXPECT_TRUE(world.containsObject(tower));
    EXPECT_TRUE(tower->testGestalt(gestalt::scenery));
    ASSERT_NE(tower->dayModelManager(), nullptr);
    const StringSB* model = tower->dayModelManager()->entryFile(makeTag("comp"), 0);
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->text(), "t300.bin");
    EXPECT_NEAR(tower->position().latitude, 170000.0, 1e-6);
}

TEST_F(PlaceTower, CancelPlacesNothing) {
    auto* window = new CSEPlaceTowerWindow;
    // The count is taken with the window already open, so the comparison covers only what cancel
    // does.
    const std::int32_t before = world.objectCount();
    press(*window, "canc");
    EXPECT_EQ(gSEPlaceTowerWindow, nullptr);
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(gSelectedObject, nullptr);
}

class PlaceVehicle : public EditorWindowTest {
protected:
    PlaceVehicle() {
        classes_.add(category::wobj, makeTag("truk"), &newObject<CWheeledVehicle>);
        // This signature makes a plain CVehicle, which fails the cast to CWheeledVehicle in
        // placeSelected.
        classes_.add(category::wobj, makeTag("boat"), &newObject<CVehicle>);
    }
    ScopedModelRegistry classes_;

    // The destructor body runs before classes_ is destroyed, so a window left open goes first.
    ~PlaceVehicle() override { delete gSEPlaceVehicleWindow; }
    // A description the flight knows, by its make and its words.
    void describe(const char* make, std::uint32_t capability, std::uint32_t classification,
                  const char* signature = "truk") {
        // Each tag stands on its own line with its value on the next. The numbers are written in
        // decimal, so 0x1000 goes in as 4096.
        const std::string text = std::string("<bgno>\n<sign>\n") + signature + "\n<make>\n" + make + "\n<CLAS>\n" +
                                 std::to_string(classification) + "\n<capa>\n" + std::to_string(capability) +
                                 "\n<endo>\n";
        // The stream is given the string's own buffer, so text has to outlive the readFrom call.
        // The cast is needed because text is const.
        CMemoryStream in(const_cast<char*>(text.data()), static_cast<std::uint32_t>(text.size()), "sveh", 0,
                         CStream::kTextMode);
        auto* info = new CVehicleInfo;
        info->readFrom(in, 1);
        world.vehicleInfos->append(info);
    }
};

TEST_F(PlaceVehicle, TheListOffersTheGroundVehiclesInOrderWithTheFirstSelected) {
    describe("Fuel Truck", 0x2, 0x1000);
    describe("Zyl Hawk", 0x1, 0x1);  // an airplane
    describe("Tug", 0x4, 0x2000);
    describe("Cart", 0x2, 0x0);  // neither classification bit
    auto* window = new CSEPlaceVehicleWindow;
    ASSERT_NE(window->list, nullptr);
    // Of the four descriptions, Zyl Hawk fails both masks and Cart fails the classification one.
    // Tug is described third but sits in row 1.
    ASSERT_EQ(window->list->rowCount(), 2);
    EXPECT_STREQ(window->list->getCellText(0, 0), "Fuel Truck");
    EXPECT_STREQ(window->list->getCellText(1, 0), "Tug");
    EXPECT_EQ(window->list->selectedRow(0), 0);
    press(*window, "canc");
    EXPECT_EQ(gSEPlaceVehicleWindow, nullptr);
    EXPECT_EQ(gSelectedObject, nullptr);
}

TEST_F(PlaceVehicle, TheChosenVehicleIsPlacedAtTheMarkerAsTheSelection) {
    describe("Fuel Truck", 0x2, 0x1000);
    describe("Tug", 0x4, 0x2000);
    marker->setPosition(makePosition(170000.0, 30000.0, 0.0));
    auto* window = new CSEPlaceVehicleWindow;
    // The constructor has already selected row 0, so choosing row 1 shows that the selected row
    // decides, not the first description.
    window->list->selectRow(1, false, false);
    const std::int32_t before = world.objectCount();
    press(*window, "okay");
    EXPECT_EQ(gSEPlaceVehicleWindow, nullptr);
    auto* placed = dynamic_cast<CWheeledVehicle*>(gSelectedObject);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(world.objectCount(), before + 1);
    EXPECT_TRUE(world.containsObject(placed));
    EXPECT_TRUE(placed->testGestalt(gestalt::editor1));
    EXPECT_STREQ(placed->vehicleInfo()->make().text(), "Tug");
    EXPECT_NEAR(placed->position().latitude, 170000.0, 1e-6);
}

// The barge's words pass both masks, so it gets a row and can be chosen. Only its clone's type
// stops it: placeSelected deletes the clone and returns false, and the window still closes.
TEST_F(PlaceVehicle, AVehicleThatIsNotWheeledIsNotPlacedButTheWindowCloses) {
    describe("Barge", 0x2, 0x1000, "boat");
    auto* window = new CSEPlaceVehicleWindow;
    ASSERT_EQ(window->list->rowCount(), 1);
    const std::int32_t before = world.objectCount();
    press(*window, "okay");
    EXPECT_EQ(gSEPlaceVehicleWindow, nullptr);
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(gSelectedObject, nullptr);
}

}  // namespace
