// The weather of the intro's flights in the program's real window: the intro's situation list
// picks "overcast" or "showers" with a click on its row and the Load button, both pushed as
// SDL input, and the flight that starts is under that flight's weather: the overcast at
// 1,500 ft is a deck in the scene above the field, and the showers rain on the trainer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/math/viewpoint.h"
#include "core/sim/vehicle.h"
#include "core/terrain/scene.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/shellwindows.h"

namespace {

program_window::SWindowRun run;
constexpr int kPatience = 200;

void check(bool ok, const char* what) { run.check(ok, what); }

// The intro rows flown in turn, each after the one before has flown a little; the last is
// looked at.
std::vector<std::string> flights;
int intros = 0, flightsBegun = 0, sinceFlight = 0;

// Clicks the wanted row, then the Load button, a few frames apart.
class CWeatherIntro : public CUIIntroDialog {
public:
    CWeatherIntro() : wanted(intros < static_cast<int>(flights.size()) ? flights[intros] : "") { ++intros; }
    void idle() override {
        CUIIntroDialog::idle();
        ++frame_;
        CTableList* list = situationTable();
        CComponent* load = findById(makeTag("load"));
        if (!list || !load) return fail("the intro has its situation list and its Load button");
        if (frame_ < 5) return;
        switch (step_) {
            case 0: {
                int row = -1;
                for (int r = 0; r < list->rowCount() && row < 0; ++r)
                    if (list->getCellText(r, 0) == wanted) row = r;
                if (row < 0) return fail("the intro lists the flight");
                // Scrolled into view, the row is clicked where it shows.
                int y = -1;
                for (int ly = 0; ly < list->height && y < 0; ++ly)
                    if (list->rowAt(30, ly) == row) y = ly;
                if (y < 0) {
                    list->selectRow(row, false, false);  // below the shown rows: chosen by the keys' way
                } else {
                    platform::testing::pushClick(list->absX() + 30, list->absY() + y + 2);
                }
                row_ = row;
                step_ = 1;
                return;
            }
            case 1:
                if (!list->isRowSelected(row_)) {
                    if (frame_ > kPatience) fail("a click selects the flight's row");
                    return;
                }
                platform::testing::pushClick(load->absX() + load->width / 2, load->absY() + load->height / 2);
                step_ = 2;
                return;
            default:
                if (frame_ > 2 * kPatience) fail("Load flies the chosen flight");
                return;
        }
    }

private:
    void fail(const char* what) {
        check(false, what);
        choice = makeTag("quit");
    }
    const std::string wanted;
    int frame_ = 0, step_ = 0, row_ = -1;
};

CUIIntroDialog* makeWeatherIntro() { return new CWeatherIntro; }

void (*look)() = nullptr;

// The weather of the running flight at the trainer, as its scene reads it.
CWeatherStatus weatherAtTheTrainer() {
    CWeatherStatus s;
    if (weather && userVehicle()) weather->getStatusAt(s, userVehicle()->position());
    return s;
}

void overcastDeck() {
    const CWeatherStatus s = weatherAtTheTrainer();
    std::fprintf(stderr, "overcast: %u layers, first cover %d base %.0f; scene layers %d, overcast %d\n",
                 s.cloudLayerCount, s.getCloudCover(0), s.getCloudBase(0), scene ? scene->layerCount() : -1,
                 scene ? scene->overcastPresent() : -1);
    check(s.getCloudCover(0) == 5 && s.getCloudBase(0) > 1400.0f && s.getCloudBase(0) < 1600.0f,
          "the weather at the trainer is the overcast at 1,500 ft");
    bool deck = false;
    for (int i = 0; scene && i < scene->layerCount(); ++i) {
        const CCloudLayer* layer = scene->layer(i);
        deck = deck || (layer && layer->getKind() == kCloudOvercast && layer->getBase() > 1400.0 &&
                        layer->getBase() < 1600.0 + 1480.0);
    }
    check(scene && scene->overcastPresent() && deck, "the scene has the overcast deck above the field");

    // From the trainer's seat, looking up: grey, not the blue dome.
    SPosition eye = userVehicle()->position();
    eye.altitude += 6.0;
    const program_window::SFrame up = program_window::frameFromEye(eye, -60.0 * 3.14159265358979323846 / 180.0, 0.0);
    if (up.width < 64) return check(false, "the renderer's frame reads back");
    int blue = 0, grey = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < up.width; ++x) {
            const std::uint32_t p = up.at(x, y);
            const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF), b = static_cast<int>(p & 0xFF);
            blue += b > r + 20;
            grey += std::max({r, g, b}) - std::min({r, g, b}) <= 20;
        }
    std::fprintf(stderr, "overcast from the seat: %d grey and %d blue of %d top pixels\n", grey, blue, 16 * up.width);
    check(blue == 0 && grey == 16 * up.width, "from the trainer's seat the sky overhead is the grey deck");
}

void showersRain() {
    const CWeatherStatus s = weatherAtTheTrainer();
    std::fprintf(stderr, "showers: phenomena %#x; scene rain %d\n", static_cast<unsigned>(s.phenomena),
                 scene ? scene->rainOn() : -1);
    check(s.hasRain(), "the weather at the trainer has rain");
    check(scene && scene->rainOn(), "the scene rains on the trainer");
}

void onShell(const char* what) {
    const std::string event = what;
    // The intro is the test's own: its Fly Now is not clicked.
    if (event == "intro") return;
    if (event == "flight") {
        ++flightsBegun;
        sinceFlight = 0;
    }
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (++sinceFlight < 30) return;
    if (flightsBegun < static_cast<int>(flights.size())) {
        introFlag = 1;  // back to the intro, as its menu command does
        return;
    }
    // At the start and two minutes on: the weather stays the flight's own.
    if (look) look();
    for (int i = 0; i < 120 * 60; ++i) run.runUndrawnFrame();
    if (look) look();
    look = nullptr;
    quitRequested = 1;
}

int flyFromTheIntro(std::vector<std::string> names, void (*lookAt)()) {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database", "metar"});
    flights = std::move(names);
    look = lookAt;
    if (const int failed = program_window::openProgramWindow()) return failed;
    startUp(0, nullptr);
    showIntroDialog = 1;
    setIntroDialogMaker(makeWeatherIntro);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(flightsBegun == static_cast<int>(flights.size()), "every flight started");
    check(look == nullptr, "the flight was looked at");
    return run.failures;
}

TEST(IntroWeatherWindow, TheOvercastFlightFliesUnderItsDeck) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyFromTheIntro({"overcast"}, overcastDeck)), ::testing::ExitedWithCode(0), "");
}

TEST(IntroWeatherWindow, TheOvercastFlightAfterTheDefaultFlightFliesUnderItsDeck) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyFromTheIntro({"default", "overcast"}, overcastDeck)), ::testing::ExitedWithCode(0), "");
}

TEST(IntroWeatherWindow, TheShowersFlightRains) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyFromTheIntro({"showers"}, showersRain)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
