// Windows dragged by their title bar, and the place a moved window keeps in the settings.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/uiobject.h"

namespace {

std::map<std::string, int>& stored() {
    static std::map<std::string, int> keys;
    return keys;
}

void readKey(const char* section, const char* key, int* value) {
    auto it = stored().find(std::string(section) + "/" + key);
    if (it != stored().end()) *value = it->second;
}

void writeKey(const char* section, const char* key, const int* value) {
    stored()[std::string(section) + "/" + key] = *value;
}

std::unique_ptr<CZylWindow> windowFrom(const std::string& tags) {
    const std::string text = "<bgno>\n<size>\n100\n60\n" + tags + "<endo>\n";
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    return std::make_unique<CZylWindow>(stream);
}

class WindowPlaceTest : public ::testing::Test {
protected:
    WindowPlaceTest() {
        stored().clear();
        setWindowSettingsAccess(readKey, writeKey);
    }
    ~WindowPlaceTest() override {
        setWindowSettingsAccess(nullptr, nullptr);
        stored().clear();
    }

    ScopedDesktop screen_{320, 200};
};

TEST_F(WindowPlaceTest, TheTitleBarDragsTheWindowHeldInsideTheScreen) {
    struct Case {
        const char* tags;
        int pressY;  // below the window's top
        int toX, toY;
        int endX, endY;
    };
    const Case cases[] = {
        {"", 5, 150, 90, 70, 90},    // moved by the pointer's way
        {"", 5, 900, -50, 239, -5},  // the pointer held at the last column and the top row
        {"", 30, 150, 90, 20, 30},   // a press in the body moves nothing
        {"<move>\n0\n", 5, 150, 90, 20, 30},
    };
    for (const Case& c : cases) {
        auto window = windowFrom(std::string("<loc >\n20\n30\n") + c.tags);
        uitesting::press(100, 30 + c.pressY);
        uitesting::move(c.toX, c.toY + c.pressY);
        uitesting::release(c.toX, c.toY + c.pressY);
        EXPECT_EQ(window->x, c.endX) << c.tags << c.toX;
        EXPECT_EQ(window->y, c.endY) << c.tags << c.toX;
        uitesting::move(10, 10);
        EXPECT_EQ(window->x, c.endX) << "the release ends the drag";
    }
}

TEST_F(WindowPlaceTest, AMovedWindowKeepsItsPlaceAndTheNextOneOpensThere) {
    {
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
    auto again = windowFrom("<ID  >\nwthr\n<loc >\n20\n30\n");
    EXPECT_EQ(again->x, 44);
    EXPECT_EQ(again->y, 55);

    // A second window with the id is shifted off the first and never keeps a place.
    auto second = windowFrom("<ID  >\nwthr\n<loc >\n20\n30\n");
    EXPECT_EQ(second->x, 44 + CZylWindow::kTitleHeight);
    EXPECT_EQ(second->y, 55 + CZylWindow::kTitleHeight);
    second->setPosition(1, 2);
    second.reset();
    EXPECT_EQ(stored()["Windows/WindowX_wthr"], 44);
}

TEST_F(WindowPlaceTest, PlacementModesAndPlacesThatAreNotKept) {
    struct Case {
        const char* tags;
        int storedX, storedY;
        int x, y;
    };
    const Case cases[] = {
        {"<ID  >\nplac\n<ipos>\n4\n10\n4\n10\n", -1, -1, 320 - 10 - 100, 200 - 10 - 60},
        {"<ID  >\nplac\n<ipos>\n1\n0\n1\n0\n", -1, -1, 110, 33},
        {"<ID  >\nplac\n<ipos>\n3\n7\n2\n0\n", 5000, 20, 7, 70},  // a stored place off the screen
        {"<ID  >\nplac\n<save>\n0\n<loc >\n3\n4\n", 50, 60, 3, 4},
        {"<loc >\n3\n4\n", 50, 60, 3, 4},  // no id of its own
    };
    for (const Case& c : cases) {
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
        const bool keeps = std::string(c.tags).find("<save>") == std::string::npos &&
                           std::string(c.tags).find("plac") != std::string::npos;
        EXPECT_EQ(stored().size() > before || (keeps && stored()["Windows/WindowX_plac"] == 9), keeps) << c.tags;
    }
}

TEST_F(WindowPlaceTest, TheProgramsEndKeepsThePlacesOfTheWindowsStillOpen) {
    auto window = windowFrom("<ID  >\nopts\n");
    window->setPosition(12, 13);
    auto unmoved = windowFrom("<ID  >\nlogb\n");
    notifyProgramEnd();
    EXPECT_EQ(stored()["Windows/WindowX_opts"], 12);
    EXPECT_EQ(stored()["Windows/WindowY_opts"], 13);
    EXPECT_EQ(stored().count("Windows/WindowX_logb"), 0u);
    setWindowSettingsAccess(nullptr, nullptr);
    window->setPosition(1, 1);
    window.reset();  // without the settings nothing is written
    EXPECT_EQ(stored()["Windows/WindowX_opts"], 12);
}

}  // namespace
