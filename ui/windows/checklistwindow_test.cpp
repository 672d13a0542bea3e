/*
 * Drives the checklist window through the table a user sees: column 0 holds the ticks, column 1
 * the names and items. A test first gives the user vehicle its lists through giveChecklists(),
 * then builds the window, as the expected rows are there right after construction. Clicks are
 * imitated by selecting a row and sending the table's own action notice.
 */
#include "ui/windows/checklistwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/sim/vehicleparts.h"
#include "core/systems/systems.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/testing/plan_window.h"
#include "core/sim/testing/partmaker_testing.h"

namespace {

class ChecklistSystemsPart : public CVehiclePart {
public:
    // Hands out the member below, so the systems live exactly as long as the part.
    CEventHandler* eventHandler() override { return &systems; }
    CSystems systems{makeTag("syst")};
};

// Answers the 'elec' tag alone; null for every other tag.
CVehiclePart* makeChecklistSystems(std::uint32_t tag, CVehicle&) {
    return tag == makeTag("elec") ? new ChecklistSystemsPart : nullptr;
}

class ChecklistWindow : public PlanWindowTest {
protected:
    ChecklistWindow() : PlanWindowTest("plan") {}
    void TearDown() override {
        PlanWindowTest::TearDown();
    }
    // A user vehicle whose systems hold these lists: a name, then its item texts.
    void giveChecklists(const std::vector<std::vector<std::string>>& lists) {
        auto* user = new CVehicle("plan");
        readFromText(*user, "<bgno>\n<elec>\nsyst\n<bgno>\n<endo>\n<endo>\n", "sveh");
        situation->addObject(user);
        // The window looks for a user vehicle, so the new one is made the current object too.
        gCurrentObject = user;
        auto* part = dynamic_cast<ChecklistSystemsPart*>(user->systems());
        // ASSERT_NE leaves only this helper; the calling test runs on without checklists.
        ASSERT_NE(part, nullptr);
        std::string text = "<bgno>\n";
        for (const auto& list : lists) {
            text += "<list>\n<bgno>\n<name>\n" + list[0] + "\n";
            // Index 0 is the list's name, so items start at 1: {"Taxi", "Flaps", "Trim"} gives one
            // list with two items. An inner vector must hold at least the name.
            for (std::size_t i = 1; i < list.size(); ++i) text += "<item>\n<bgno>\n<name>\n" + list[i] + "\n<endo>\n";
            text += "<endo>\n";
        }
        text += "<endo>\n";
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        part->systems.replaceChecklists(in);
    }
    static std::vector<std::string> rows(const CTableList& list, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < list.rowCount(); ++row) texts.push_back(list.getCellText(row, column));
        return texts;
    }
    static void click(CChecklistWindow& window, int row) {
        // The row is selected before the notice, because the window toggles the first selected row
        // it finds.
        window.list->selectRow(row, false, false);
        window.list->notice(window.list, kNoticeAction, 0);
    }

    ScopedVehiclePartMaker parts_{&makeChecklistSystems};
};

TEST_F(ChecklistWindow, NamesAreFollowedByIndentedItemsAndEmptyOnesAreLeftOut) {
    // Of seven strings five survive: the blank item goes, and the nameless list takes "Hidden"
    // with it.
    giveChecklists({{"Before start", "Brakes", "", "Fuel"}, {"", "Hidden"}, {"Landing", "Gear"}});
    CChecklistWindow window;
    ASSERT_NE(window.list, nullptr);
    EXPECT_EQ(window.list->columnCount(), 2);
    EXPECT_EQ(rows(*window.list, 1),
              (std::vector<std::string>{"Before start", "    Brakes", "    Fuel", "Landing", "    Gear"}));
    EXPECT_EQ(rows(*window.list, 0), std::vector<std::string>(5, " "));
}

TEST_F(ChecklistWindow, AClickTogglesTheTickOfTheSelectedRow) {
    giveChecklists({{"Taxi", "Flaps", "Trim"}});
    CChecklistWindow window;
    ASSERT_NE(window.list, nullptr);
    // Row 0 is the name "Taxi", so rows 1 and 2 are the items.
    click(window, 1);
    click(window, 2);
    EXPECT_EQ(rows(*window.list, 0), (std::vector<std::string>{" ", "X", "X"}));
    click(window, 1);
    EXPECT_EQ(rows(*window.list, 0), (std::vector<std::string>{" ", " ", "X"}));
}

TEST_F(ChecklistWindow, TheCommandOpensAndClosesItAndAVehicleWithoutListsLeavesItEmpty) {
    // No checklists were given here, so the table gets neither rows nor columns.
    toggleChecklistWindow();
    CChecklistWindow* open = findChecklistWindow();
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open->list, nullptr);
    EXPECT_EQ(open->list->rowCount(), 0);
    EXPECT_EQ(open->list->columnCount(), 0);
    toggleChecklistWindow();
    EXPECT_EQ(findChecklistWindow(), nullptr);
}

}  // namespace
