// The debug display windows and their control panel: what each shows, the layouts they keep,
// and which windows the panel's popups open, raise and close.
#include "ui/windows/debugwindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/flight/airplane.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/systems/fuelnetwork.h"
#include "core/systems/fuelsystem.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/cageoptions.h"
#include "ui/windows/testing/plan_window.h"

namespace {

// CountedEngines reads it while being built, so a test sets it before flyNewAirplane; airplanes
// already flown keep the engines they have.
int gEngineCount = 2;

// An engine manager holding plain engines, as many as the test asks for.
class CountedEngines : public CEngineManager {
public:
    CountedEngines() {
        for (int i = 0; i < gEngineCount; ++i) engines.push_back(new CEngine("test"));
    }
};

// A fuel system of one cell.
class OneCellFuel : public CFuelSystem {
public:
    OneCellFuel() { addSubsystem(new CFuelCell); }
};

CVehiclePart* makeDebugParts(std::uint32_t tag, CVehicle&) {
    if (tag == makeTag("engm")) return new CountedEngines;
    if (tag == makeTag("fSys")) return new OneCellFuel;
    return nullptr;
}

// Menu item ids and stored selections are signed and may hold a plain member number such as 2; the
// cast lets a tag be compared with them directly.
std::int32_t tagId(const char* tag) { return static_cast<std::int32_t>(makeTag(tag)); }

class DebugWindows : public PlanWindowTest {
protected:
    DebugWindows() : PlanWindowTest("plan") {}
    void SetUp() override {
        PlanWindowTest::SetUp();
        // A test may have changed the count, and the global outlives that test, so it is reset
        // before the airplane is read.
        gEngineCount = 2;
        plane = flyNewAirplane();
    }
    void TearDown() override {
        // The windows go before the base takes down what it set up. Windows held in a test's local
        // variables are already destroyed by now, so the loop cannot delete them a second time.
        closeEverything();
        PlanWindowTest::TearDown();
    }
    // A new airplane of `gEngineCount` engines and a fuel cell becomes the user vehicle.
    CAirplane* flyNewAirplane() {
        auto* made = new CAirplane;
        // The outer pair encloses the vehicle; inside it each part tag is followed by an empty
        // body of its own. Reading the text has makeDebugParts build the parts for 'engm' and
        // 'fSys'.
        readFromText(*made, "<bgno>\n<engm>\n<bgno>\n<endo>\n<fSys>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        situation->addObject(made);
        gCurrentObject = made;
        return made;
    }
    // It deletes windows no matter who holds them, so in the middle of a test it may run only
    // while no local variable is a window; the tests that call it declare their second panel
    // afterwards.
    static void closeEverything() {
        for (CComponent* child : desktop->children())
            if (dynamic_cast<CZylWindow*>(child)) delete child;
    }
    // The debug windows on the desktop, front first, by title.
    static std::vector<std::string> displayTitles() {
        std::vector<std::string> titles;
        for (CComponent* child : desktop->children())
            if (auto* window = dynamic_cast<CDebugDisplay*>(child)) titles.push_back(textOf(window));
        return titles;
    }
    static std::string labelText(CDebugDisplay& window) {
        // idle() refreshes the text from the current vehicle, so it must run before the label is
        // read. A missing label gets a text of its own, which keeps it from passing for a blank
        // one.
        window.idle();
        return window.label() ? textOf(window.label()) : std::string("(no label)");
    }
    static CPBGPopupMenu* popup(CDebugSim& sim, const char* id) {
        return dynamic_cast<CPBGPopupMenu*>(sim.findById(makeTag(id)));
    }
    static void choose(CDebugSim& sim, const char* popupId, std::int32_t item) {
        CPBGPopupMenu* menu = popup(sim, popupId);
        // A fatal assertion returns from this helper alone; the calling test goes on with its next
        // line.
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->getMenu(), nullptr);
        menu->getMenu()->chooseItem(item);
    }
    static void press(CDebugSim& sim, const char* buttonId) {
        CComponent* button = sim.findById(makeTag(buttonId));
        ASSERT_NE(button, nullptr);
        button->notice(button, kNoticeAction, 0);
    }
    // A file that cannot be opened reads as empty, so a test for absent text must first assert
    // that the file exists.
    static std::string fileText(const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Constructed with the fixture, before SetUp reads the first airplane, and kept for the whole
    // test because airplanes flown later need the maker too.
    ScopedVehiclePartMaker parts_{&makeDebugParts};
    CAirplane* plane = nullptr;
};

TEST_F(DebugWindows, ManagersWithoutLinesOfTheirOwnShowOnlyTheAirplaneLines) {
    struct Case {
        EDebugPart kind;
        std::int32_t index;
        const char* title;
        bool ownLines;
        bool airplaneLines;
    } cases[] = {
        {EDebugPart::kEngine, 0, "Engine Manager", false, true},
        {EDebugPart::kEngine, 2, "Engine #2 Data", true, true},
        {EDebugPart::kFuel, 0, "Fuel System", false, false},
        {EDebugPart::kWheel, 0, "Wheel Manager", false, true},
    };
    for (const Case& c : cases) {
        CDebugDisplay* window = makeDebugDisplay(c.kind, c.index);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(textOf(window), c.title);
        const std::string text = labelText(*window);
        // The position of this heading tells whether the part has lines of its own: 0 means the
        // text starts with the airplane lines, as for the engine manager, and a larger value means
        // something stands before them, as for engine 2. The fuel system has neither, so its label
        // is blank.
        const std::size_t r2a = text.find("-- R2A (");
        EXPECT_EQ(r2a != std::string::npos, c.airplaneLines) << c.title << ": " << text;
        if (c.airplaneLines) {
            EXPECT_EQ(r2a > 0, c.ownLines) << c.title << ": " << text;
            EXPECT_NE(text.find("\nRoll: ", r2a), std::string::npos) << text;
            EXPECT_NE(text.find("\nRudder: ", r2a), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, "") << c.title;
        }
        delete window;
    }
}

TEST_F(DebugWindows, TheWindowIdNamesThePartAndTheManagerByItsTag) {
    CDebugEngine manager(0), second(2), beyond(3);
    EXPECT_EQ(manager.id, makeTag("engm"));
    const void* engine2 = debugPartMember(EDebugPart::kEngine, plane, 2);
    ASSERT_NE(engine2, nullptr);
    EXPECT_EQ(second.id, debugWindowIdFor(engine2));
    EXPECT_EQ(debugWindowIdFor(engine2), debugWindowIdFor(engine2)) << "the same part keeps its id";
    EXPECT_NE(debugWindowIdFor(engine2), debugWindowIdFor(debugPartMember(EDebugPart::kEngine, plane, 1)));
    // The high bit of each byte is set, so a part's id cannot equal an ASCII tag such as 'engm',
    // and a search by id cannot confuse a part window with a tagged one.
    for (int shift : {0, 8, 16, 24}) EXPECT_GE((second.id >> shift) & 0xFF, 0x80u) << "never a printable tag";
    EXPECT_EQ(beyond.member(), nullptr) << "no engine 3";
}

TEST_F(DebugWindows, AClosedWindowKeepsItsPlaceInItsOwnFileWithoutTheText) {
    auto* engine2 = new CDebugEngine(2);
    // Filling the label first gives the later search for R2A something it could have found.
    EXPECT_NE(labelText(*engine2), "");
    engine2->setPosition(123, 77);
    delete engine2;
    ASSERT_TRUE(std::filesystem::exists("UI/dbgEngine2.sav"));
    EXPECT_EQ(fileText("UI/dbgEngine2.sav").find("R2A"), std::string::npos) << "the label is emptied first";

    CDebugEngine again(2), other(1);
    EXPECT_EQ(again.x, 123);
    EXPECT_EQ(again.y, 77);
    EXPECT_EQ(textOf(&again), "Engine #2 Data");
    EXPECT_NE(labelText(again), "") << "the restored label is the window's label";
    EXPECT_NE(other.x, 123) << "engine 1 has no file of its own and comes from the template";
    delete new CDebugWheel(0);
    EXPECT_TRUE(std::filesystem::exists("UI/dbgWheel0.sav"));
}

TEST_F(DebugWindows, WithoutAVehicleAPartWindowStaysBlankAndTheVehicleWindowKeepsItsTitle) {
    gCurrentObject = nullptr;
    CDebugEngine engine(1);
    EXPECT_EQ(engine.label(), nullptr);
    EXPECT_EQ(textOf(&engine), "Debug Data") << "the template's title";
    CDebugVehicle data;
    EXPECT_EQ(textOf(&data), "Vehicle Data");
    ASSERT_NE(data.label(), nullptr);
    EXPECT_EQ(labelText(data), "");

    // The vehicle is looked up again when the window idles, so a window built without one fills in
    // without being reopened.
    gCurrentObject = plane;
    EXPECT_NE(labelText(data).find("KAS: "), std::string::npos) << "the window follows the new user vehicle";
}

TEST_F(DebugWindows, ASwitchedVehicleShowsItsOwnPartOfTheSameNumber) {
    CDebugEngine engine(2);
    // One reading while the first airplane is current makes sure the window has shown that engine
    // before the vehicle changes.
    labelText(engine);
    gEngineCount = 1;
    CAirplane* single = flyNewAirplane();
    EXPECT_EQ(labelText(engine).find("-- R2A"), 0u) << "the new airplane has no engine 2";
    gCurrentObject = plane;
    EXPECT_GT(labelText(engine).find("-- R2A"), 0u);
    (void)single;
}

TEST_F(DebugWindows, SavedAllOpensEveryEngineBackwardsThenTheManagerInFront) {
    auto* sim = new CDebugSim;
    choose(*sim, "ngns", tagId("alll"));
    // Titles come front first: engine 2 opens, then engine 1 in front of it, then the manager in
    // front of both.
    EXPECT_EQ(displayTitles(), (std::vector<std::string>{"Engine Manager", "Engine #1 Data", "Engine #2 Data"}));
    // Deleting the panel writes its choice but leaves the displays open, so they are closed
    // separately; otherwise the titles after reopening would prove nothing.
    delete sim;
    closeEverything();
    ASSERT_TRUE(std::filesystem::exists("UI/dbgSim.sav"));

    CDebugSim reopened;
    EXPECT_EQ(reopened.selection[0], tagId("alll"));
    EXPECT_EQ(displayTitles(), (std::vector<std::string>{"Engine Manager", "Engine #1 Data", "Engine #2 Data"}));
    choose(reopened, "ngns", tagId("kill"));
    EXPECT_EQ(displayTitles(), std::vector<std::string>{});
    EXPECT_EQ(reopened.selection[0], tagId("kill"));
}

TEST_F(DebugWindows, ASavedMemberBeyondTheCountSelectsClose) {
    auto* sim = new CDebugSim;
    // A selection is either a tag or a member number. The 2 saved here lies past the end once the
    // next airplane has a single engine, so loading turns it into 'kill' and opens nothing.
    choose(*sim, "ngns", 2);
    EXPECT_EQ(displayTitles(), std::vector<std::string>{"Engine #2 Data"});
    delete sim;
    closeEverything();

    gEngineCount = 1;
    flyNewAirplane();
    CDebugSim reopened;
    EXPECT_EQ(reopened.selection[0], tagId("kill"));
    EXPECT_EQ(popup(reopened, "ngns")->selectedId, tagId("kill"));
    EXPECT_EQ(displayTitles(), std::vector<std::string>{});
}

TEST_F(DebugWindows, PopupsListTheMembersAndAKindWithoutAnyShowsADisabledNone) {
    CDebugSim sim;
    CComponentMenu* engines = popup(sim, "ngns")->getMenu();
    ASSERT_EQ(engines->itemCount(), 5);
    const std::int32_t ids[] = {tagId("alll"), tagId("mngr"), 1, 2, tagId("kill")};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engines->itemAt(i)->id, ids[i]);
    EXPECT_STREQ(engines->itemAt(2)->text.get(), "1");
    EXPECT_TRUE(popup(sim, "ngns")->isEnabled());
    for (const char* none : {"rtrs", "susp", "wing"}) {
        CPBGPopupMenu* rotors = popup(sim, none);
        ASSERT_EQ(rotors->getMenu()->itemCount(), 1) << none;
        EXPECT_STREQ(rotors->getMenu()->itemAt(0)->text.get(), "None");
        EXPECT_EQ(rotors->selectedId, tagId("none"));
        EXPECT_FALSE(rotors->isEnabled()) << none;
    }
    EXPECT_TRUE(popup(sim, "fsys")->isEnabled());
}

TEST_F(DebugWindows, AChosenMemberWhoseWindowIsHiddenIsShownAgain) {
    CDebugSim sim;
    choose(sim, "ngns", 1);
    choose(sim, "fsys", tagId("mngr"));
    ASSERT_EQ(displayTitles(), (std::vector<std::string>{"Fuel System", "Engine #1 Data"}));
    auto* engine1 = findDesktopWindow<CDebugDisplay>(debugWindowIdFor(debugPartMember(EDebugPart::kEngine, plane, 1)));
    ASSERT_NE(engine1, nullptr);
    engine1->setVisible(false);
    // The item is already the chosen one, and choosing it again must still act. displayTitles does
    // not look at visibility, so that is checked on its own, and the changed order shows the
    // raise.
    choose(sim, "ngns", 1);
    EXPECT_TRUE(engine1->isVisible());
    EXPECT_EQ(displayTitles(), (std::vector<std::string>{"Engine #1 Data", "Fuel System"}));
}

TEST_F(DebugWindows, TheSingleWindowsAreRaisedAndTheAtcCloseDoesNothing) {
    CDebugSim sim;
    press(sim, "vehi");
    press(sim, "vehi");
    EXPECT_EQ(displayTitles(), std::vector<std::string>{"Airplane Data"});
    EXPECT_EQ(popup(sim, "atcs")->selectedId, tagId("alll")) << "shown chosen without opening anything";
    choose(sim, "atcs", tagId("alll"));
    EXPECT_EQ(displayTitles(), (std::vector<std::string>{"Controller AI", "Pilot AI", "Airplane Data"}));
    choose(sim, "atcs", tagId("pilo"));
    EXPECT_EQ(displayTitles(), (std::vector<std::string>{"Pilot AI", "Controller AI", "Airplane Data"}));
    // Here 'kill' leaves the three windows open, unlike in the engine popup, where it closes them.
    choose(sim, "atcs", tagId("kill"));
    EXPECT_EQ(displayTitles().size(), 3u);
    press(sim, "cage");
    press(sim, "cage");
    EXPECT_NE(CCageOptions::open, nullptr);
    // The open pointer can name one window at most, so a second one would show only by counting
    // the desktop's children.
    int cages = 0;
    for (CComponent* child : desktop->children()) cages += dynamic_cast<CCageOptions*>(child) != nullptr;
    EXPECT_EQ(cages, 1);
}

TEST_F(DebugWindows, TheKeyOpensOneWindowOnlyWhenItsLayoutExists) {
    openSimDebugWindow();
    CDebugSim* first = CDebugSim::open;
    ASSERT_NE(first, nullptr);
    openSimDebugWindow();
    EXPECT_EQ(CDebugSim::open, first) << "the open one is raised";
    delete first;
    // The panel closed above has written its own saved layout, but that does not stand in for the
    // template: without the template the call opens nothing.
    std::filesystem::remove("UI/Templates/SimDebug.win");
    openSimDebugWindow();
    EXPECT_EQ(CDebugSim::open, nullptr);
}

}  // namespace
