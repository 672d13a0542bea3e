// The model tools in the program's window, in one run: Ctrl + Shape Designer opens the object
// editor, whose macro runs the articulated model editor over the trainer's S3D model and saves
// it three times; Esc goes back to the intro. The intro's Aircraft Models opens its menu, drawn
// over the intro's screen, imports the same S3D into the trainer's aircraft model, and its
// viewer draws the trainer; Esc leaves the viewer, then the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/testing/intro_click.h"
#include "app/testing/program_window.h"
#include "core/input/controls.h"
#include "platform/messages.h"
#include "shape/edtools.h"
#include "support/tag.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

// What the user is doing: the feed types into the key ring whenever a screen waits for a key,
// and every presented frame may press a key of the key table (the editors' frames read those).
enum EStage {
    kAtIntro,
    kObjectEditor,  // its first frame presses C for the command line
    kCommandLine,   // the line waits for the macro's command
    kMacro,         // the macro runs; Esc once its last file is written
    kAircraftMenu,  // import, then view
    kViewer,        // a few frames, then Esc
    kLeavingMenu,
};
EStage stage = kAtIntro;

int introCount = 0, viewerFrames = 0, cramDowns = 0, litInViewer = -1;
bool menuSeen = false, left = false, imported = false;

// A key of the key table pressed through the window procedure, as the window's messages bring it.
void pressScan(int code) {
    windowProc(mainWindow, platform::msg::keyDown, 0, static_cast<platform::LParam>(code) << 16);
}

void type(const char* text) {
    for (; *text; ++text) pushKey(static_cast<unsigned char>(*text));
}

std::string topTitle() {
    const SEdWindow* w = gEdTools ? gEdTools->topWindow() : nullptr;
    return w ? w->title : "";
}

bool written(const char* path) { return std::filesystem::exists(path); }

// The trainer's aircraft model, emptied before the import writes it again.
bool rewritten() {
    std::error_code failed;
    return std::filesystem::file_size("models/zylhawk.acm", failed) > 0 && !failed;
}

// A screen waits for a key this script does not give: after a while the run fails and ends.
void waited() {
    static int idle = 0;
    if (++idle < 500000) return;
    run.check(false, "every screen that waits gets its key");
    quitRequested = 1;
}

void onFrame();

class CModelToolsDisplay final : public program_window::CRecordingDisplay {
public:
    std::vector<std::uint32_t> intro;  // the last frame the intro showed
    void present(const std::uint32_t* pixels, int w, int h, int pitchBytes) override {
        CRecordingDisplay::present(pixels, w, h, pitchBytes);
        if (keyboardEnabled)
            intro = last;
        else
            onFrame();
    }
};

CModelToolsDisplay display;

// Pixels of the frame's band that differ from the intro's and are not black.
int litAndChanged(int y0, int y1) {
    if (display.last.size() != display.intro.size() || display.last.empty()) return -1;
    int count = 0;
    for (int y = y0; y < std::min(display.height, y1); ++y)
        for (int x = 0; x < std::min(display.width, 200); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * display.width + x;
            count += (display.last[i] & 0xFFFFFF) != 0 && display.last[i] != display.intro[i];
        }
    return count;
}

// Pixels between the viewer's text rows that differ from its backdrop (the corner's colour).
int modelPixels() {
    if (display.last.empty()) return -1;
    const std::uint32_t backdrop = display.last[static_cast<std::size_t>(display.height / 2) * display.width] & 0xFFFFFF;
    int count = 0;
    for (int y = 60; y < display.height - 60; ++y)
        for (int x = 0; x < display.width; ++x)
            count += (display.last[static_cast<std::size_t>(y) * display.width + x] & 0xFFFFFF) != backdrop;
    return count;
}

void onFrame() {
    switch (stage) {
        case kObjectEditor:
            keyDown[29] = 0;  // Ctrl let go
            pressScan(46);
            stage = kCommandLine;
            break;
        case kMacro:
            if (written("models/zylch.fed")) pressScan(1);
            break;
        case kViewer:
            if (!topTitle().empty() || ++viewerFrames < 3) break;  // no box over the viewer
            litInViewer = modelPixels();
            pressScan(1);
            stage = kLeavingMenu;
            break;
        default:
            break;
    }
}

void typeNext() {
    if (keyboardEnabled || left) return;  // the intro's keys, or the tools are over
    const std::string title = topTitle();
    if (title == "Error") {
        run.check(false, "no error box");
        type(" ");
        return;
    }
    if (stage == kCommandLine) {
        type("run macro t.mac\r");
        stage = kMacro;
        return;
    }
    if (stage == kAircraftMenu) {
        if (title == "Load") return type("\r");  // the one S3D file
        if (title == "Pick cram size") {         // 1024, 512, 256: two rows down
            if (cramDowns++ < 2) return pressScan(256 + 80);
            return type("\r");
        }
        if (title == "Enter reduction tolerance") return type("\r");  // 60 proposed
        if (!title.empty()) return waited();
        if (!menuSeen) {
            menuSeen = true;
            run.check(litAndChanged(22, 33) > 20, "the menu's first line is drawn");
            run.check(litAndChanged(165, 176) > 20, "the current model's line is drawn");
        }
        if (!imported) {
            imported = true;
            return type("3");
        }
        // The crammer polls the keys for Esc on no window: the menu is back once the import
        // has written the model.
        if (!rewritten()) return waited();
        stage = kViewer;
        return type("4");
    }
    if (stage == kLeavingMenu) type("\x1b");
}

void onShell(const char* what) {
    if (std::strcmp(what, "intro") != 0) return;
    ++introCount;
    if (introCount == 1) {
        pressScan(29);  // Ctrl held over the click
        const bool clicked = clickIntroButton(makeTag("shap"));
        run.check(clicked, "the intro has its Shape Designer button");
        if (!clicked) quitRequested = 1;
        stage = kObjectEditor;
        return;
    }
    if (introCount == 2) {
        run.check(stage == kMacro, "the object editor ran the macro and Esc left it");
        std::ofstream("models/zylhawk.acm", std::ios::binary | std::ios::trunc);  // the import writes it again
        const bool clicked = clickIntroButton(makeTag("keyf"));
        run.check(clicked, "the intro has its Aircraft Models button");
        if (!clicked) quitRequested = 1;
        stage = kAircraftMenu;
        return;
    }
    left = true;  // back at the intro: the menu was left
    quitRequested = 1;
}

// A text stream file's lines without their indentation and line ends.
std::vector<std::string> lines(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t from = line.find_first_not_of('\t');
        line.erase(0, from == std::string::npos ? line.size() : from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The tag a value line stands under ("<vert>") and how many lines below it.
std::string tagOf(const std::vector<std::string>& file, std::size_t i, std::size_t& below) {
    for (below = 0; below < i; ++below)
        if (file[i - below].rfind('<', 0) == 0) break;
    return file[i - below].substr(0, 6);
}

struct SDifference {
    std::size_t line;
    std::string tag;
    std::size_t below;
};

std::vector<SDifference> differences(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<SDifference> out;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        SDifference d{i, "", 0};
        d.tag = tagOf(a, i, d.below);
        out.push_back(d);
    }
    return out;
}

void checkSavedModels() {
    const std::vector<std::string> a = lines("models/zylah.fed"), b = lines("models/zylbh.fed"),
                                   c = lines("models/zylch.fed");
    run.check(!a.empty() && a.size() == b.size() && b.size() == c.size(), "the three saves hold as many lines");
    // Loaded again, the model is saved as it was; only its nodes are numbered depth first now,
    // where the import kept the S3D file's order.
    for (const SDifference& d : differences(b, c))
        run.check(d.tag == "<bsnm>" || d.tag == "<indx>" || d.tag == "<prnt>",
                  "a saved model loads and saves again unchanged");
    // The translation moved the rudder's vertices by +1 ft in x, and with them its planes: all
    // between the rudder's name and the next node's number.
    std::size_t rudder = 0, next = a.size();
    while (rudder < a.size() && a[rudder] != "rudder") ++rudder;
    for (std::size_t i = rudder + 3; i < a.size() && next == a.size(); ++i)
        if (a[i].rfind("<indx>", 0) == 0) next = i;
    int moved = 0;
    for (const SDifference& d : differences(a, b)) {
        if (d.tag == "<bsnm>") continue;
        const bool inRudder = d.line > rudder && d.line < next;
        const bool vertexX = d.tag == "<vert>" && d.below == 1;
        const double by = std::atof(b[d.line].c_str()) - std::atof(a[d.line].c_str());
        moved += vertexX && std::fabs(by - 1.0) < 1e-3;
        run.check(inRudder, "only the rudder changed");
        run.check(vertexX ? std::fabs(by - 1.0) < 1e-3 : d.tag == "<fnrm>" || d.tag == "<dval>",
                  "its vertices moved by +1 ft in x and only its planes followed");
    }
    run.check(moved > 0, "the rudder's vertices moved");
}

int runTheModelTools() {
    program_window::CProgramFolder folder(
        {"data", "system", "art", "world", "UI", "models", "macros", "help", "objects.txt"});
    std::ofstream("macros/t.mac", std::ios::binary) << "artic\n"
                                                       "load zylhawk.s3d\n"
                                                       "select rudder\n"
                                                       "set basename zyla\n"
                                                       "save as fed\n"
                                                       "translate -1 0 0\n"
                                                       "set basename zylb\n"
                                                       "save as fed\n"
                                                       "exit\n"
                                                       "artic\n"
                                                       "load zylbh.fed\n"
                                                       "set basename zylc\n"
                                                       "save as fed\n"
                                                       "exit\n";
    // The viewer's pixels are read back: the 3D scene is drawn.
    if (const int failed = program_window::runFromIntro(display, typeNext, onShell,
                                                        program_window::openSoftwareWindowWithScene))
        return failed;
    run.check(menuSeen, "the aircraft model menu opened");
    run.check(cramDowns == 3, "the import asked the cram size");
    run.check(rewritten(), "the import wrote the trainer's aircraft model");
    if (litInViewer < 2000) std::fprintf(stderr, "%d pixels of the model\n", litInViewer);
    run.check(litInViewer >= 2000, "the viewer draws the trainer over its backdrop");
    run.check(left, "Esc went back to the intro");
    checkSavedModels();
    return run.failures;
}

TEST(AircraftModelsWindow, TheModelToolsEditImportAndViewTheTrainerFromTheIntro) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(runTheModelTools()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
