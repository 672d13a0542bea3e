// The scenery editor in the program's real window, over two runs of the default flight in
// one program folder. Ctrl+E holds the world and shows the action window; the marker blinks
// from white to red and the globe draws its upright cross; the VOR station of "sample.mlf",
// chosen in the place-model window with the marker slewed 300 ft ahead, is saved with the
// action window's button and told saved, and a click picks it again once put down. A fresh
// run loads and draws the model there, then slices one subtile by XZVA: its files, log and
// pod are written and the ground takes the raster's height.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_data_testing.h"
#include "app/testing/program_window.h"
#include "core/math/position.h"
#include "core/math/viewpoint.h"
#include "core/sim/animobject.h"
#include "core/sim/editobject.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "core/terrain/subtilestore.h"
#include "core/terrain/tiling.h"
#include "editor/actionwindow.h"
#include "editor/placemodel.h"
#include "editor/sceneryeditor.h"
#include "editor/slicer.h"
#include "editor/testing/slice_sources.h"
#include "platform/paths.h"
#include "platform/testing/sdl_input.h"
#include "platform/testing/temp_folder.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "wincore/winmain.h"

namespace {

using program_window::SFrame;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

constexpr const char* kFolderVariable = "ZYL_EDITOR_PROGRAM_FOLDER";
constexpr double kAhead = 300.0;  // ft

void pressControlE() {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_E, SDLK_e);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

double feetBetween(const SPosition& a, const SPosition& b) {
    const SVector d = subtractPosition(a, b);
    return std::hypot(d.x, d.z);
}

double headingOf(const CWorldObject& object) {
    const auto* model = dynamic_cast<const CModelObject*>(&object);
    return model ? model->getAngularPosition().y : 0.0;
}

// Along a heading from a point, on the ground.
SPosition onGroundAhead(const SPosition& from, double heading, double feet) {
    SPosition p = addVector(from, SVector(std::sin(heading) * feet, 0.0, std::cos(heading) * feet));
    p.altitude = groundAltitudeAt(p);
    return p;
}

// The place the model goes and the eye that looks at it, written by the first run for the
// others: 150 ft short of it and 40 ft up.
struct SLook {
    SPosition place, eye;
    double heading = 0.0;

    // The test camera pitches down with a positive angle.
    double pitch() const { return std::atan2(eye.altitude - place.altitude, 150.0); }
    bool write(const char* path) const {
        std::FILE* f = std::fopen(path, "w");
        if (!f) return false;
        std::fprintf(f, "%.6f %.6f %.6f %.9f\n", place.latitude, place.longitude.value, place.altitude, heading);
        std::fprintf(f, "%.6f %.6f %.6f\n", eye.latitude, eye.longitude.value, eye.altitude);
        return std::fclose(f) == 0;
    }
    bool read(const char* path) {
        std::FILE* f = std::fopen(path, "r");
        if (!f) return false;
        double v[7] = {};
        const int n = std::fscanf(f, "%lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
        std::fclose(f);
        place = makePosition(v[0], v[1], v[2]);
        heading = v[3];
        eye = makePosition(v[4], v[5], v[6]);
        return n == 7;
    }
};

SLook lookAhead(const CWorldObject& from) {
    SLook look;
    look.heading = headingOf(from);
    look.place = onGroundAhead(from.position(), look.heading, kAhead);
    look.eye = onGroundAhead(from.position(), look.heading, kAhead - 150.0);
    look.eye.altitude += 40.0;
    return look;
}

// The frame seen from a test camera, the objects given left out of it.
SFrame frameFrom(const SPosition& eye, double pitch, double heading, std::initializer_list<CWorldObject*> hidden,
                 std::int32_t step = program_window::kFixedStep) {
    for (CWorldObject* o : hidden)
        if (o) o->clearGestalt(gestalt::visible);
    program_window::CTestCamera camera;
    CCamera* previous = CCamera::currentCamera;
    CCamera::currentCamera = &camera;
    camera.setEyePosition(eye);
    camera.setView(pitch, 0.0, heading);
    SFrame f = program_window::drawnFrame(step);
    CCamera::currentCamera = previous;
    for (CWorldObject* o : hidden)
        if (o) o->setGestalt(gestalt::visible);
    return f;
}

// Where a point lies on the screen of the frame drawn last; false behind the eye.
bool project(const SPosition& eye, const SPosition& point, int& x, int& y) {
    float sx = 0, sy = 0;
    if (!program_window::projectToScreen(eye, point, sx, sy)) return false;
    x = static_cast<int>(sx);
    y = static_cast<int>(sy);
    return true;
}

bool sameSize(const SFrame& a, const SFrame& b) { return a.width > 0 && a.width == b.width && a.height == b.height; }

// Pixels within the box around (x, y) whose colours differ by more than 24 in a channel.
int differingPixels(const SFrame& a, const SFrame& b, int x, int y, int half) {
    if (!sameSize(a, b)) return -1;
    int count = 0;
    for (int j = std::max(0, y - half); j < std::min(a.height, y + half); ++j)
        for (int i = std::max(0, x - half); i < std::min(a.width, x + half); ++i) {
            const std::uint32_t p = a.at(i, j), q = b.at(i, j);
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>(p >> shift & 0xFF) - static_cast<int>(q >> shift & 0xFF)) > 24) {
                    ++count;
                    break;
                }
        }
    return count;
}

bool isWhite(std::uint32_t p) { return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) > 200; }
bool isRed(std::uint32_t p) { return (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 90; }

// Pixels white in one frame and red in the other.
int whiteToRed(const SFrame& before, const SFrame& after) {
    if (!sameSize(before, after)) return -1;
    int count = 0;
    for (std::size_t i = 0; i < before.rgb.size(); ++i)
        if (isWhite(before.rgb[i] & 0xFFFFFF) && isRed(after.rgb[i] & 0xFFFFFF)) ++count;
    return count;
}

int redPixels(const SFrame& f) {
    int count = 0;
    for (std::uint32_t p : f.rgb) count += isRed(p & 0xFFFFFF) ? 1 : 0;
    return count;
}

bool writeFrame(const SFrame& f, const char* path) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&f.width), sizeof f.width);
    out.write(reinterpret_cast<const char*>(&f.height), sizeof f.height);
    out.write(reinterpret_cast<const char*>(f.rgb.data()), static_cast<long>(f.rgb.size() * sizeof(std::uint32_t)));
    return static_cast<bool>(out);
}

SFrame readFrame(const char* path) {
    SFrame f;
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(&f.width), sizeof f.width);
    in.read(reinterpret_cast<char*>(&f.height), sizeof f.height);
    if (!in || f.width <= 0 || f.height <= 0 || f.width > 8192 || f.height > 8192) return {};
    f.rgb.resize(static_cast<std::size_t>(f.width) * f.height);
    in.read(reinterpret_cast<char*>(f.rgb.data()), static_cast<long>(f.rgb.size() * sizeof(std::uint32_t)));
    return in ? f : SFrame{};
}

// One flight in the shared folder, the shell's trace going to `trace`.
int flyIn(const std::string& folder, void (*trace)(const char*), int lastFrame) {
    ScopedCurrentFolder current(folder);
    program_window::resumeDefaultSituation();
    if (const int failed = program_window::openProgramWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(trace);
    shellLoop();
    shutDown();
    check(run.flightFrame >= 0 && run.frame - run.flightFrame >= lastFrame, "the script ran to its end");
    return run.failures;
}

// ---- the first run: edit, place and save ----

CWorldObject* trainer = nullptr;
CAnimatedObject* truck = nullptr;
SPosition trainerAt, truckAt;
SLook look;

// Looked at from 80 ft above and 60 ft behind it, the marker's white cross turns red within
// a quarter of a second (15 frames of 1/60 s); with the globe's marker on, its upright red
// cross shows beside it.
void checkTheMarker() {
    CEditObject* marker = getEditedObject();
    if (!marker) return check(false, "the editor made its marker");
    const double heading = headingOf(*marker);
    SPosition eye = onGroundAhead(marker->position(), heading, -60.0);
    eye.altitude = marker->position().altitude + 80.0;
    const double pitch = std::atan2(80.0, 60.0);
    std::vector<SFrame> frames;
    for (int k = 0; k < 16; ++k) frames.push_back(frameFrom(eye, pitch, heading, {trainer}));
    int most = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        for (std::size_t j = i + 1; j < frames.size() && j - i <= 15; ++j) most = std::max(most, whiteToRed(frames[i], frames[j]));
    std::fprintf(stderr, "marker: %d pixels turned from white to red\n", most);
    check(most >= 5000, "the marker's pixels turn from white to red within 0.25 s");

    // From the side, level with it: the upright cross is the globe's.
    SPosition side = onGroundAhead(marker->position(), heading, -80.0);
    side.altitude = marker->position().altitude + 12.0;
    // The other vehicles are hidden too: the traffic's parked airplanes may stand in the way.
    std::vector<CWorldObject*> others;
    for (std::uint32_t i = 1; i <= situation->simulatedObjects->count(); ++i)
        if (auto* vehicle = dynamic_cast<CVehicle*>(situation->simulatedObjects->at(i));
            vehicle && vehicle != trainer && vehicle->testGestalt(gestalt::visible))
            others.push_back(vehicle);
    for (CWorldObject* o : others) o->clearGestalt(gestalt::visible);
    gShowEditMarker = 0;
    const SFrame without = frameFrom(side, 0.0, heading, {trainer});
    gShowEditMarker = 1;
    const SFrame with = frameFrom(side, 0.0, heading, {trainer});
    for (CWorldObject* o : others) o->setGestalt(gestalt::visible);
    std::fprintf(stderr, "globe marker: %d red pixels with it, %d without\n", redPixels(with), redPixels(without));
    check(redPixels(with) >= redPixels(without) + 300, "the globe's draw pass draws the marker at the user object");
}

CModelObject* placed = nullptr;

// The marker as the user leaves it after slewing: at the place, facing the heading.
void moveMarker(const SPosition& to, double heading) {
    CEditObject* marker = getEditedObject();
    if (!marker) return;
    marker->setPosition(to);
    marker->setAngularPosition(SVector(0.0, heading, 0.0));
}

void clickAt(int x, int y);
void clickOn(const CComponent& control);

// The place-model window lists the sample list's VOR station; choosing it and Place puts
// it down at the marker.
void chooseTheVor() {
    CSEPlaceModelWindow* window = gSEPlaceModelWindow;
    if (!window || !window->list) return check(false, "the action window's button opens the place-model window");
    int row = -1;
    for (int i = 0; i < window->list->rowCount() && row < 0; ++i)
        if (std::string(window->list->getCellText(i, 0)) == "VOR station") row = i;
    if (row < 0) return check(false, "the place-model window lists the VOR station of sample.mlf");
    window->list->selectRow(row, false, false);
    CComponent* place = window->findById(makeTag("plac"));
    if (!place) return check(false, "the place-model window has its Place button");
    clickOn(*place);
}

CAlert* alertSaying(const char* message) {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* alert = dynamic_cast<CAlert*>(child); alert && textOf(alert->findById(makeTag("mesg"))) == message)
            return alert;
    return nullptr;
}

// A press now and the release at the next frame, as a user's click comes: pressed and
// released within one frame, the button's window would be gone before the world saw the
// press and the world would take it.
int releaseFrame = -1, releaseX = 0, releaseY = 0;

void clickAt(int x, int y) {
    platform::testing::pushMotion(x, y);
    platform::testing::pushMouseButton(x, y, true);
    releaseFrame = run.frame + 1;
    releaseX = x;
    releaseY = y;
}

void releaseWhenDue() {
    if (run.frame != releaseFrame) return;
    platform::testing::pushMouseButton(releaseX, releaseY, false);
    releaseFrame = -1;
}

void clickOn(const CComponent& control) { clickAt(control.absX() + control.width / 2, control.absY() + control.height / 2); }

// A button of the action window, clicked.
void clickAction(const char* id) {
    CComponent* button = gSEActionWindow ? gSEActionWindow->findById(makeTag(id)) : nullptr;
    if (!button) return check(false, "the action window has the button");
    clickOn(*button);
}

// A click on the model where the program's own view shows it, once the marker faces it.
void clickTheModel() {
    int x = 0, y = 0;
    SPosition centre = placed->position();
    centre.altitude += 4.0;
    if (!project(SViewPoint::eye, centre, x, y) || x < 0 || y < 0 || x >= xSize || y >= ySize)
        return check(false, "the marker's view shows the model");
    if (desktop && desktop->childAtPoint(x, y)) return check(false, "no editor window covers the model");
    clickAt(x, y);
}

enum : int {
    kOpen = 3, kOpened = 6, kLook = 36, kChoose = 39, kPlaced = 42, kSaved = 46, kPutDown = 49, kClick = 52, kClicked = 56, kClosed = 60
};

void onEditingShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    releaseWhenDue();
    const int f = run.frame - run.flightFrame;
    if (f == kOpen) {
        trainer = situation->getUserVehicle();
        truck = findWorldObject<CAnimatedObject>();
        if (!trainer || !truck) {
            check(false, "the trainer flies and the apron truck drives");
            quitRequested = 1;
            return;
        }
        look = lookAhead(*trainer);
        check(look.write("look.txt"), "the look is written for the next run");
        const SFrame unedited = frameFrom(look.eye, look.pitch(), look.heading, {trainer});
        check(unedited.width > 0 && writeFrame(unedited, "unedited.rgb"), "the unedited frame reads back");
        pressControlE();
    } else if (f == kOpened) {
        check(situation->isSceneryEditorActive(), "Ctrl+E starts the editor");
        check(gSEActionWindow && gSEActionWindow->isVisible(), "the action window shows");
        check(gCurrentObject == getEditedObject(), "the marker is the user object");
        check(trainer->getHolder() != nullptr, "the trainer is held");
        situation->removeObject(getEditedObject(), 0);
        check(situation->containsObject(getEditedObject()), "the situation keeps the marker the editor edits");
        trainerAt = trainer->position();
        truckAt = truck->position();
    } else if (f == kLook) {
        check(feetBetween(truck->position(), truckAt) == 0.0, "held, the truck stands");
        check(feetBetween(trainer->position(), trainerAt) == 0.0, "held, the trainer stands");
        checkTheMarker();
        moveMarker(look.place, look.heading);
        clickAction("bldg");
    } else if (f == kChoose) {
        chooseTheVor();
    } else if (f == kPlaced) {
        placed = dynamic_cast<CModelObject*>(gSelectedObject);
        check(placed != nullptr && feetBetween(placed->position(), look.place) < 1.0,
              "the chosen model stands selected at the marker, 300 ft ahead");
        check(gSEPlaceModelWindow == nullptr, "placing closes the window");
        if (!placed) {
            quitRequested = 1;
            return;
        }
        clickAction("save");
    } else if (f == kSaved) {
        CAlert* saved = alertSaying("Scenery changes saved.");
        check(saved != nullptr, "the save tells \"Scenery changes saved.\"");
        if (CComponent* ok = saved ? saved->findById(makeTag("butn")) : nullptr) clickOn(*ok);
    } else if (f == kPutDown) {
        check(alertSaying("Scenery changes saved.") == nullptr, "OK closes the alert");
        // Put down, and the marker back at the trainer facing the model: its camera shows it.
        clickAction("lite");
        moveMarker(trainerAt, look.heading);
    } else if (f == kClick) {
        check(gSelectedObject == nullptr, "the put-down button lets the model go");
        clickTheModel();
    } else if (f == kClicked) {
        check(gSelectedObject == placed, "a click on the placed model selects it again");
        pressControlE();
    } else if (f == kClosed) {
        check(!situation->isSceneryEditorActive(), "Ctrl+E again stops the editor");
        check(trainer->getHolder() == nullptr, "the world runs again");
        quitRequested = 1;
    }
    if (f > 120) quitRequested = 1;  // a safety net
}

int editPlaceAndSave(const std::string& folder) { return flyIn(folder, onEditingShell, kClosed); }

// ---- the second run: the model is there; a slice ----

// The subtile two cells west of XZVA's south-west corner, sliced from a two-colour day image
// and a raster of 250 m over the cell and a tenth around it, with a pod.
void sliceBesideTheField() {
    std::vector<SSliceAirport> airports = slicerServices().airportsInGlobeTile(5, 165);
    const SSliceAirport* field = nullptr;
    for (const SSliceAirport& a : airports)
        if (a.id == "XZVA") field = &a;
    if (!field) return check(false, "the slicer finds XZVA in globe tile (5,165)");
    const slicetesting::SSubtile cell = slicetesting::subtileBesideAirport(*field, 5, 165);
    const SPosition sw = cell.sw(), ne = cell.ne();
    const SPosition middle = makePosition((sw.latitude + ne.latitude) / 2, (sw.longitude.value + ne.longitude.value) / 2, 0);
    const double before = groundAltitudeAt(middle);
    const double raster = demMetresToFeet(250);
    runSlicer(slicetesting::oneSubtileJob(cell, 250));

    char number[9];
    formatSubtileNumber(number, cell.x, cell.z, cell.c, cell.r);
    char texture[96];
    std::snprintf(texture, sizeof texture, "DATA\\D005165\\%s5.RAW", number);
    std::string disk;
    std::error_code ignored;
    check(platform::resolvePath(texture, disk) && std::filesystem::file_size(disk, ignored) == 256u * 256u,
          "the subtile's 256-pixel day texture is written under DATA\\D005165");
    check(platform::resolvePath("DATA\\D005165\\D005165.alt", disk) && std::filesystem::exists(disk),
          "the terrain saved the subtile's elevations");
    std::ifstream logFile("slicelog.txt", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    check(log.find("airports located within globe tile (5,165)") != std::string::npos, "the log names the airports");
    check(log.find("Globe successfully saved terrain data to disk.") != std::string::npos, "the log tells the save");
    check(std::filesystem::exists("sliced.pod"), "the file manager's builder made the pod");
    check(!std::filesystem::exists("response.txt"), "the pod's response file is removed once the pod is built");
    const double after = groundAltitudeAt(middle);
    std::fprintf(stderr, "ground in the sliced subtile: %.1f ft before, %.1f ft after (raster %.0f ft)\n", before,
                 after, raster);
    check(std::fabs(after - raster) < 0.5, "the ground in the subtile stands at the raster's height");
    check(std::fabs(before - raster) >= 0.5, "the raster's height is not the ground's own");
}

// The model is back from its scenery file, in the frame where the unedited run had none.
void checkTheSavedModel() {
    if (!look.read("look.txt")) return check(false, "the first run wrote its look");
    CModelObject* loaded = nullptr;
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        auto* model = dynamic_cast<CModelObject*>(object);
        if (model && model->testGestalt(gestalt::scenery) && feetBetween(model->position(), look.place) < 5.0)
            loaded = model;
    }
    check(loaded != nullptr, "the saved model is loaded where it was placed");
    const SFrame unedited = readFrame("unedited.rgb");
    const SFrame edited = frameFrom(look.eye, look.pitch(), look.heading, {trainer});
    int x = 0, y = 0;
    check(project(look.eye, look.place, x, y), "the place lies ahead of the eye");
    const int shown = differingPixels(unedited, edited, x, y - 40, 60);
    const SFrame hidden = frameFrom(look.eye, look.pitch(), look.heading, {trainer, loaded});
    const int without = differingPixels(unedited, hidden, x, y - 40, 60);
    std::fprintf(stderr, "saved model at (%d, %d): %d pixels differ from the unedited run, %d with it hidden\n", x, y,
                 shown, without);
    check(shown >= 2000, "the fresh run's frame shows the model where the unedited run had none");
    check(without >= 0 && without * 4 < shown, "the difference is the model's");
}

void onFreshShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame != kOpen) return;
    trainer = situation->getUserVehicle();
    if (!trainer) {
        check(false, "the trainer flies");
    } else {
        checkTheSavedModel();
        sliceBesideTheField();
    }
    quitRequested = 1;
}

int freshRunAndSlice(const std::string& folder) { return flyIn(folder, onFreshShell, kOpen); }

TEST(SceneryEditorWindow, EditPlaceAndSaveThenAFreshRunShowsTheModelAndSlicesASubtile) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = program_window::sharedProgramFolder(kFolderVariable, "editor_program");
    EXPECT_EXIT(std::_Exit(editPlaceAndSave(folder)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::_Exit(freshRunAndSlice(folder)), ::testing::ExitedWithCode(0), "");
    unsetenv(kFolderVariable);
}

}  // namespace
