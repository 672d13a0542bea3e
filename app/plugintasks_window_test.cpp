// The sample plug-in in the program's real window: once it has parked its trainer its ramp log
// holds the tail, the trainer's place and its distance, 250 ft by the default offset that
// zyl.ini then holds, and its cargo crate stands in the world ahead of the trainer's nose;
// Ctrl+T shows the plug-in task window with the sample's row; Ctrl+Shift+K shows the ramp
// card, its view drawn by the plug-in on its own ground with the user's COM1 frequency; a
// click on the card plays its ping through SDL's disk audio; the key then hides the card and
// shows the same card again.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/math/position.h"
#include "core/models/modelmanager.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "sdk/dlltaskwindow.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/sdkwindow.h"
#include "support/tag.h"
#include "ui/toolkit/dllview.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/windowsearch.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

std::string audioFile;

using program_window::fileText;

void pressWith(SDL_Scancode scancode, SDL_Keycode sym, bool shift) {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    if (shift) platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    platform::testing::pushKeyPress(scancode, sym);
    if (shift) platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

void checkRampLog() {
    const std::string log = fileText("modules/pc/zylramp.txt");
    const std::size_t tail = log.find("<tail>");
    check(tail != std::string::npos && log.find("N462ZH", tail) != std::string::npos, "the ramp log names N462ZH");
    const std::size_t place = log.find("<posn>");
    check(place != std::string::npos, "the ramp log holds the trainer's position");
    double latitude = 0, longitude = 0, altitude = 0;
    if (place != std::string::npos)
        std::sscanf(log.c_str() + place + 6, " %lf,%lf,%lf", &latitude, &longitude, &altitude);
    check(latitude != 0.0 && longitude != 0.0, "the position is the trainer's, not zero");
    // the altimeter's reading came through the sample's data block
    const std::size_t alti = log.find("<alti>");
    float reading = 0.0f;
    if (alti != std::string::npos) std::sscanf(log.c_str() + alti + 6, " %f", &reading);
    check(reading > 0.0f, "the ramp log holds the altimeter's reading from the data block");
    // zyl.ini had no "ZylRamp" section: the default offset is used and written back
    const std::size_t dist = log.find("<dist>");
    float feet = 0.0f;
    if (dist != std::string::npos) std::sscanf(log.c_str() + dist + 6, " %f", &feet);
    std::fprintf(stderr, "the ramp trainer is %.1f ft from the user\n", feet);
    check(std::fabs(feet - 250.0f) <= 5.0f, "the ramp log's distance of the trainer is 250 ft");
    const std::string ini = fileText("system/zyl.ini");
    const std::size_t section = ini.find("[ZylRamp]");
    check(section != std::string::npos && ini.find("offsetFeet=250", section) != std::string::npos,
          "zyl.ini gains offsetFeet=250 in its ZylRamp section");
}

// The trainer (N462ZH) and, 30 ft straight ahead of it, the crate the sample handed over.
void checkCrate() {
    const CVehicle* trainer = nullptr;
    for (std::uint32_t i = 1; situation && i <= situation->allObjects->count() && !trainer; ++i) {
        const auto* vehicle = dynamic_cast<const CVehicle*>(situation->allObjects->at(i));
        if (vehicle && std::string(vehicle->getAircraftId().text()) == "N462ZH") trainer = vehicle;
    }
    check(trainer != nullptr, "the trainer is in the world");
    if (!trainer) return;
    // the nose point: 30 ft along the trainer's heading
    const SPosition& at = trainer->position();
    const double heading = trainer->getAngularPosition().y;
    const double latitude = at.latitude + 30.0 * std::cos(heading) / (6076.1 / 60.0);
    const SPosition nose = makePosition(
        latitude,
        at.longitude.value + 30.0 * std::sin(heading) / (6076.1 / 60.0 * std::cos(latitude / 3600.0 * M_PI / 180.0)),
        at.altitude);
    bool found = false;
    for (std::uint32_t i = 1; i <= situation->allObjects->count() && !found; ++i) {
        const auto* object = dynamic_cast<const CModelObject*>(situation->allObjects->at(i));
        const CModelManager* models = object ? object->dayModelManager() : nullptr;
        const StringSB* model = models ? models->currentModelName() : nullptr;
        found = model && std::string(model->text()).starts_with("models\\cargo") &&
                greatCircleDistance(object->position(), nose) <= 2.0;
    }
    check(found, "the cargo crate stands within 2 ft of the point 30 ft ahead of the trainer");
}

void checkTaskWindow() {
    CDLLTaskWindow* window = findTaskWindow();
    check(window != nullptr, "Ctrl+T shows the task window");
    if (!window || !window->pluginList) return;
    bool found = false;
    for (int row = 0; row < window->pluginList->rowCount(); ++row)
        found = found || (std::string(window->pluginList->getCellText(row, 0)) == "Zylvane ramp sample" &&
                          std::string(window->pluginList->getCellText(row, 1)) == "1.0");
    check(found, "the task window lists the ramp sample, version 1.0");
}

CZylDLLView* rampView() {
    CZylSDKWindow* card = findDesktopWindow<CZylSDKWindow>(makeTag("zrmc"));
    return card ? dynamic_cast<CZylDLLView*>(card->findById(makeTag("zrmp"))) : nullptr;
}

std::size_t clickedAt = 0;
CZylSDKWindow* shownCard = nullptr;

// The card the key made, still the desktop's, shown or hidden.
bool sameCardVisible(bool visible) {
    return shownCard && findDesktopWindow<CZylSDKWindow>(makeTag("zrmc")) == shownCard &&
           shownCard->isVisible() == visible;
}

// The frame the window presented last holds the card as the desktop drew it.
void checkCardAndClick() {
    CZylDLLView* view = rampView();
    check(view != nullptr && view->view() != nullptr, "Ctrl+Shift+K shows the ramp card with the plug-in's view");
    if (!view) return;
    program_window::SPresentedFrame shown;
    check(shown.read(), "the window's frame reads back");
    check(shown.at(view->absX() + view->width - 3, view->absY() + view->height - 3) == 0x183868,
          "the card's view is drawn on its ground");
    // The COM1 line as the host's own text entry draws it on the card's ground.
    const CRadio* com1 = findRadioByKind(userVehicle(), 1, 1);
    check(com1 != nullptr && com1->activeCopy().toMHz() > 100.0, "the user's COM1 is tuned");
    if (!com1) return;
    char line[32];
    std::snprintf(line, sizeof line, "COM1 %.3f", com1->activeCopy().toMHz());
    static ZylHostEntry host[ZYL_HOST_API_ENTRIES] = {};
    fillHostApi(host);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(view->width) * 18, 0x183868);
    SSurface row{expected.data(), view->width, 18, view->width, 0, 0};
    SFont font{};
    std::snprintf(font.fontName, sizeof font.fontName, "FTASCI10.RAW");
    reinterpret_cast<std::int32_t (*)(SFont*)>(host[kHostLoadFont])(&font);
    reinterpret_cast<void (*)(SSurface*, SFont*, std::int32_t, std::int32_t, std::int32_t, const char*)>(
        host[kHostDrawText])(&row, &font, 6, 0, 0xFFFFFF, line);
    int differing = 0, lit = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < view->width; ++x) {
            const std::uint32_t want = expected[static_cast<std::size_t>(y) * view->width + x] & 0xFFFFFF;
            lit += want != 0x183868;
            differing += shown.at(view->absX() + x, view->absY() + 78 + y) != want;
        }
    check(lit > 0 && differing == 0, "the card shows the user's COM1 active frequency");
    clickedAt = std::filesystem::exists(audioFile) ? std::filesystem::file_size(audioFile) : 0;
    platform::testing::pushClick(view->absX() + 10, view->absY() + 10);
}

void checkPingHeard() {
    // the disk driver writes as the time goes
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::string samples = fileText(audioFile.c_str());
    bool sound = false;
    for (std::size_t i = clickedAt; i < samples.size() && !sound; ++i) sound = samples[i] != 0;
    check(samples.size() > clickedAt && sound, "the click is heard");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    switch (run.frame - run.flightFrame) {
        case 3:
            checkRampLog();
            pressWith(SDL_SCANCODE_T, SDLK_t, false);
            break;
        case 6:
            checkCrate();
            checkTaskWindow();
            pressWith(SDL_SCANCODE_T, SDLK_t, false);
            break;
        case 9:
            check(findTaskWindow() == nullptr, "Ctrl+T again closes it");
            // the default flight starts with the avionics off: the card shows a working COM1 only
            if (CRadio* com1 = findRadioByKind(userVehicle(), 1, 1)) com1->setActive(1);
            pressWith(SDL_SCANCODE_K, SDLK_k, true);
            break;
        case 12:
            checkCardAndClick();
            break;
        case 16:
            checkPingHeard();
            shownCard = findDesktopWindow<CZylSDKWindow>(makeTag("zrmc"));
            pressWith(SDL_SCANCODE_K, SDLK_k, true);
            break;
        case 19:
            check(sameCardVisible(false), "Ctrl+Shift+K again hides the card");
            pressWith(SDL_SCANCODE_K, SDLK_k, true);
            break;
        case 22:
            check(sameCardVisible(true), "and once more shows the same card");
            quitRequested = 1;
            break;
        default:
            break;
    }
}

int openWithDiskAudio() {
    setHeadlessScenePixels(true);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    audioFile = (std::filesystem::current_path() / "zylaudio.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
    return program_window::openMainWindow();
}

int flyWithTheSample() {
    program_window::CProgramFolder folder(
        {"data", "system", "art", "world", "UI", "models", "database", "sound", "modules"});
    if (const int failed = program_window::runProgram(onShell, openWithDiskAudio)) return failed;
    check(run.flightFrame >= 0 && run.frame - run.flightFrame >= 22, "the script ran to its end");
    return run.failures;
}

TEST(PluginTasksWindow, TheSamplesLogTaskRowRampCardAndPing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyWithTheSample()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
