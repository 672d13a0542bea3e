// The ATIS in the running program tells the weather the flight has: on the overcast flight
// (Zylvane Valley reporting 9 degrees and a dew point of 7), with the master on, COM 2 on the
// ATIS's 127.35, selected on the audio panel, hears a broadcast whose temperature and dew point are the weather's at the
// field, in degrees Celsius.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "core/radio/airwaves.h"
#include "core/radio/transmission.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr int kSecond = 60;

// The whole number the broadcast's text gives after `label` ("dew point 7"); false when it
// gives none.
bool spokenNumber(const std::string& text, const std::string& label, int& value) {
    const std::size_t at = text.find(label + " ");
    if (at == std::string::npos) return false;
    std::istringstream rest(text.substr(at + label.size()));
    return static_cast<bool>(rest >> value);
}

std::string atisText;

void listen() {
    for (std::uint32_t i = 1; i <= transmissionsInProgress.count() && atisText.empty(); ++i) {
        const CRadioTransmission* message = transmissionsInProgress.at(i);
        const std::string text = message->text.text() ? message->text.text() : "";
        if (!message->pilotWasSender && std::fabs(message->frequency.toMHz() - 127.35) < 0.005 &&
            text.find("dew point") != std::string::npos)
            atisText = text;
    }
}

void hearTheAtis() {
    check(program_window::subsystemInt("mstr", "st8t", 1, true) == 1, "the master switch goes on");
    check(program_window::subsystemInt("adio", "com2", 1, true) == 1, "the audio panel's COM 2 goes on");
    for (int i = 0; i < 90 * kSecond && atisText.empty(); ++i) {
        run.runUndrawnFrame();
        listen();
    }
    std::fprintf(stderr, "ATIS: %s\n", atisText.c_str());
    if (atisText.empty()) return check(false, "COM 2 hears the ATIS broadcast");
    CAirport* valley = gDBCache ? gDBCache->findAirportByKey("XZVA", 0) : nullptr;
    if (!valley || !weather) return check(false, "the flight has Zylvane Valley and its weather");
    CWeatherStatus field;
    weather->getStatusAt(field, valley->position());
    valley->release();
    check(field.temperature == 9 && field.dewPoint == 7, "the weather at the field is the file's 9 and 7 degrees");
    int temperature = -100, dewPoint = -100;
    check(spokenNumber(atisText, "temperature", temperature) && temperature == field.temperature,
          "the ATIS gives the field's temperature");
    check(spokenNumber(atisText, "dew point", dewPoint) && dewPoint == field.dewPoint,
          "the ATIS gives the field's dew point");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame == 3) {
        hearTheAtis();
        quitRequested = 1;
    }
}

TEST(AtisWeatherWindow, TheBroadcastGivesTheFieldsTemperatureAndDewPoint) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(program_window::flySituationFile(run, onShell, "world/overcast.sit")),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
