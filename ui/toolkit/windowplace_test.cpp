// Windows dragged by their title bar, and the place a moved window keeps in the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/uiobject.h"

namespace {

// One map for the whole test program, filled by the store below and read by the tests. A key joins
// section and name with a slash, as in "Windows/WindowX_wthr".
std::map<std::string, int>& stored() {
    static std::map<std::string, int> keys;
    return keys;
}

// A key that was never written leaves *value alone, so whatever default the caller put there
// survives.
void readKey(const char* section, const char* key, int* value) {
    auto it = stored().find(std::string(section) + "/" + key);
    if (it != stored().end()) *value = it->second;
}

void writeKey(const char* section, const char* key, const int* value) {
    stored()[std::string(section) + "/" + key] = *value;
}

// Passes the toolkit's reads and writes of window places to the map, so a test can plant a stored
// place before a window opens and look at what it left behind.
struct CStoredPlaces final : CWindowPlaceStore {
    void readInt(const char* section, const char* key, int* value) override { readKey(section, key, value); }
    void writeInt(const char* section, const char* key, const int* value) override { writeKey(section, key, value); }
} storedPlaces;

// Builds a 100 by 60 window from a text template, with the case's tags between the size and the
// end tag. The bytes and the stream live only for this call, so whatever the window needs from
// them is read in its constructor.
std::unique_ptr<CZylWindow> windowFrom(const std::string& tags) {
    const std::string text = "<bgno>\n<size>\n100\n60\n" + tags + "<endo>\n";
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    return std::make_unique<CZylWindow>(stream);
}

// Installs the map as the place store and empties it before and after each test. A test's own
// windows are destroyed before this destructor runs, so anything they write on closing is cleared
// here too.
class WindowPlaceTest : public ::testing::Test {
protected:
    WindowPlaceTest() {
        stored().clear();
        setWindowPlaceStore(&storedPlaces);
    }
    ~WindowPlaceTest() override {
        setWindowPlaceStore(nullptr);
        stored().clear();
    }

    // The expected numbers rest on this size: columns 0 to 319 and rows 0 to 199.
    ScopedDesktop screen_{320, 200};
};

TEST_F(WindowPlaceTest, TheTitleBarDragsTheWindowHeldInsideTheScreen) {
    struct Case {
        const char* tags;
        bool onTitle;  // else a press in the client area
        int toX, toY;  // where the pointer goes, the press point moved by this much
        bool moves;
    };
    const Case cases[] = {
        {"", true, 130, 60, true},     // moved by the pointer's way
        {"", true, 900, -80, true},    // the pointer held at the last column and the top row
        {"", false, 130, 60, false},   // a press in the body moves nothing
        {"<move>\n0\n", true, 130, 60, false},
    };
    for (const Case& c : cases) {
        auto window = windowFrom(std::string("<loc >\n20\n30\n") + c.tags);
        // The press lands in the title bar or in the client area; the rest of the case is the same
        // for both.
        const CComponent& part = c.onTitle ? static_cast<CComponent&>(window->titleArea) : window->clientArea;
        // The middle of the part and two rows below its top, in screen coordinates.
        const int pressX = part.absX() + part.width / 2, pressY = part.absY() + 2;
        uitesting::press(pressX, pressY);
        const int pointerX = pressX + c.toX, pointerY = pressY + c.toY;
        uitesting::move(pointerX, pointerY);
        uitesting::release(pointerX, pointerY);
        // The expected pointer: a move by (900, -80) ends beyond the corner, so the drag must use
        // column 319 and row 0.
        const int heldX = std::clamp(pointerX, 0, 319), heldY = std::clamp(pointerY, 0, 199);
        // The window follows the held pointer, not the raw one: from x 20 it ends at 20 + 319 -
        // pressX in the second case.
        EXPECT_EQ(window->x, c.moves ? 20 + heldX - pressX : 20) << c.tags << c.toX;
        EXPECT_EQ(window->y, c.moves ? 30 + heldY - pressY : 30) << c.tags << c.toX;
        // A further pointer move without a button must leave the window where the release put it.
        const int endX = window->x;
        uitesting::move(10, 10);
        EXPECT_EQ(window->x, endX) << "the release ends the drag";
    }
}

TEST_F(WindowPlaceTest, AMovedWindowKeepsItsPlaceAndTheNextOneOpensThere) {
    {
        // The inner block destroys the window, since a place is written on closing and not at the
        // move.
        auto window = windowFrom("<ID  >\nwthr\n<loc >\n20\n30\n");
        EXPECT_EQ(window->x, 20);
        EXPECT_TRUE(stored().empty()) << "not moved yet";
    }
    EXPECT_TRUE(stored().empty()) << "a window left where its template put it keeps nothing";
    {
        auto window = windowFrom("<ID  >\nwthr\n<loc >\n20\n30\n");
        window->setPosition(44, 55);
    }
    EXPECT_EQ(stored()["Windows/WindowX_wthr"], 44);
    EXPECT_EQ(stored()["Windows/WindowY_wthr"], 55);
    // Stays open to the end of the test, so the next window with the same id is a duplicate.
    auto again = windowFrom("<ID  >\nwthr\n<loc >\n20\n30\n");
    EXPECT_EQ(again->x, 44);
    EXPECT_EQ(again->y, 55);

    // A second window with the id is shifted off the first and never keeps a place.
    auto second = windowFrom("<ID  >\nwthr\n<loc >\n20\n30\n");
    // The shift is one title bar height; with a height of 0 the two checks below could not tell a
    // shifted window from an unshifted one.
    ASSERT_GT(second->titleArea.height, 0);
    EXPECT_EQ(second->x, 44 + second->titleArea.height);
    EXPECT_EQ(second->y, 55 + second->titleArea.height);
    // Even a moved duplicate writes nothing when it closes: the key keeps 44, not 1.
    second->setPosition(1, 2);
    second.reset();
    EXPECT_EQ(stored()["Windows/WindowX_wthr"], 44);
}

TEST_F(WindowPlaceTest, PlacementModesAndPlacesThatAreNotKept) {
    struct Case {
        const char* tags;
        // A storedX of -1 means that no place is planted for the case.
        int storedX, storedY;
        // With the 100 by 60 window, "4 10" on both axes gives 320 - 10 - 100 = 210 and 200 - 10 -
        // 60 = 130; "3 7" gives x 7, and "2 0" gives y (200 - 60) / 2 = 70.
        int x, y;
    };
    const Case cases[] = {
        {"<ID  >\nplac\n<ipos>\n4\n10\n4\n10\n", -1, -1, 320 - 10 - 100, 200 - 10 - 60},
        {"<ID  >\nplac\n<ipos>\n1\n0\n1\n0\n", -1, -1, 110, 33},
        {"<ID  >\nplac\n<ipos>\n3\n7\n2\n0\n", 5000, 20, 7, 70},  // a stored place off the screen
        // Places that leave nothing of the title bar on the screen, past any edge, fall back;
        // one that leaves a corner of it is kept.
        {"<ID  >\nplac\n<ipos>\n3\n7\n2\n0\n", 317, 20, 7, 70},
        {"<ID  >\nplac\n<ipos>\n3\n7\n2\n0\n", 20, 197, 7, 70},
        {"<ID  >\nplac\n<ipos>\n3\n7\n2\n0\n", -200, 20, 7, 70},
        {"<ID  >\nplac\n<ipos>\n3\n7\n2\n0\n", 20, -30, 7, 70},
        {"<ID  >\nplac\n<ipos>\n3\n7\n2\n0\n", -90, 190, -90, 190},
        {"<ID  >\nplac\n<save>\n0\n<loc >\n3\n4\n", 50, 60, 3, 4},
        {"<loc >\n3\n4\n", 50, 60, 3, 4},  // no id of its own
    };
    for (const Case& c : cases) {
        // The case before may have left its 9, 9 under the same keys, which this window would open
        // at.
        stored().clear();
        if (c.storedX != -1) {
            stored()["Windows/WindowX_plac"] = c.storedX;
            stored()["Windows/WindowY_plac"] = c.storedY;
        }
        auto window = windowFrom(c.tags);
        EXPECT_EQ(window->x, c.x) << c.tags;
        EXPECT_EQ(window->y, c.y) << c.tags;
        window->setPosition(9, 9);
        const std::size_t before = stored().size();
        window.reset();
        // A place is kept only for a window with an id whose template does not turn saving off.
        const bool keeps = std::string(c.tags).find("<save>") == std::string::npos &&
                           std::string(c.tags).find("plac") != std::string::npos;
        // Where nothing was planted, a kept place shows as new keys. Where a place was planted the
        // size stays the same, so the overwritten value 9 is the sign instead.
        EXPECT_EQ(stored().size() > before || (keeps && stored()["Windows/WindowX_plac"] == 9), keeps) << c.tags;
    }
}

TEST_F(WindowPlaceTest, OnlyAResizableWindowKeepsItsSize) {
    for (bool resizable : {true, false}) {
        // The planted size, 150 by 90, differs from the template's 100 by 60, so the checks show
        // which one was used.
        stored() = {{"Windows/WindowX_size", 30}, {"Windows/WindowY_size", 40},
                     {"Windows/WindowW_size", 150}, {"Windows/WindowH_size", 90}};
        const std::string tags = std::string("<ID  >\nsize\n<rsiz>\n") + (resizable ? "1" : "0") + "\n";
        auto window = windowFrom(tags);
        EXPECT_EQ(window->x, 30) << resizable;
        EXPECT_EQ(window->y, 40) << resizable;
        EXPECT_EQ(window->width, resizable ? 150 : 100) << "a stored size of an earlier version is ignored";
        EXPECT_EQ(window->height, resizable ? 90 : 60);
        // Emptied while the window is open, so what is found later was written by its closing.
        stored().clear();
        window->setPosition(11, 12);
        window->setSize(120, 70);
        window.reset();
        EXPECT_EQ(stored()["Windows/WindowX_size"], 11);
        EXPECT_EQ(stored()["Windows/WindowY_size"], 12);
        // Uses count because operator[] would insert the key it asks about.
        EXPECT_EQ(stored().count("Windows/WindowW_size"), resizable ? 1u : 0u);
        if (resizable) {
            EXPECT_EQ(stored()["Windows/WindowH_size"], 70);
        }
    }
}

// Moves the window it lies in whenever it is drawn, as an attachment resizing during a redraw
// would.
class CMoverInDrawing : public CComponent {
public:
    // The parent is the client area and its parent the window. Each draw shifts the window one
    // pixel to the right.
    void draw() override {
        if (parent && parent->parent) parent->parent->setPosition(parent->parent->x + 1, parent->parent->y);
    }
};

TEST_F(WindowPlaceTest, AMoveWhileDrawingIsNoChangeOfPlace) {
    ScopedUiFrame frame(320, 200);
    // Installed again once the frame is set up, so the store in use is the map whatever that setup
    // did.
    setWindowPlaceStore(&storedPlaces);
    auto window = windowFrom("<ID  >\ndraw\n<loc >\n20\n30\n");
    auto* mover = new CMoverInDrawing;
    mover->addTo(window.get(), makeTag("movr"));
    mover->setBounds(0, 0, 10, 10);
    // Adding to the window puts the component in its client area; the two steps up in draw()
    // depend on that.
    ASSERT_EQ(mover->parent, &window->clientArea);
    // One pass draws the mover once, so x goes from 20 to 21.
    desktop->drawAll();
    EXPECT_EQ(window->x, 21) << "moved by the drawing";
    EXPECT_FALSE(window->placementChanged);
    window.reset();
    EXPECT_TRUE(stored().empty());
}

TEST_F(WindowPlaceTest, TheProgramsEndKeepsThePlacesOfTheWindowsStillOpen) {
    auto window = windowFrom("<ID  >\nopts\n");
    window->setPosition(12, 13);
    auto unmoved = windowFrom("<ID  >\nlogb\n");
    // Both windows are still open here, so the moved one's place must be written by this call and
    // not by its destructor.
    notifyProgramEnd();
    EXPECT_EQ(stored()["Windows/WindowX_opts"], 12);
    EXPECT_EQ(stored()["Windows/WindowY_opts"], 13);
    EXPECT_EQ(stored().count("Windows/WindowX_logb"), 0u);
    setWindowPlaceStore(nullptr);
    // Moved again, so a write at the closing would replace 12 with 1.
    window->setPosition(1, 1);
    window.reset();  // without the settings nothing is written
    EXPECT_EQ(stored()["Windows/WindowX_opts"], 12);
}

}  // namespace
