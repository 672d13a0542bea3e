// The pod file manager in the program's window: the intro's File Manager opens its menu over
// the frozen screen, typed keys build a pod of three files through a response file, Esc goes
// back to the intro, and the pod reads back whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/intro_click.h"
#include "app/testing/program_window.h"
#include "engine/podfile.h"
#include "platform/window.h"
#include "shape/edtools.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

program_window::CIntroRecordingDisplay display;

// Menu key 4, the response file's name, the build options' "Go for it!", the report's "OK",
// then Esc until the menu is left.
const char* const kScript = "4resp.txt\r\r\r";
std::size_t scriptAt = 0;
program_window::SIntroVisit visit;
// Each is set once, so the frame checks run a single time, and the end of the run tests both to
// make sure those checks took place.
bool menuSeen = false, entrySeen = false;
// The menu as first shown, against which the entry window's frame is compared later.
std::vector<std::uint32_t> menuFrame;

// Counts differing pixels in a box clipped to the display, with x1 and y1 exclusive. Pictures that
// are empty or of unequal size give -1, which fails the "== 0" checks as well as the "more than"
// ones.
int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int x0, int y0, int x1,
              int y1) {
    if (a.size() != b.size() || a.empty()) return -1;
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(display.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(display.width, x1); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * display.width + x;
            // Only the low 24 bits, the colour, are compared. The top byte may differ freely.
            count += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        }
    return count;
}

// Types the script's next key while the file manager waits for one.
void typeNext() {
    if (keyboardEnabled || visit.left) return;  // the intro's, or the menu is over
    if (!menuSeen) {
        menuSeen = true;
        menuFrame = display.last;
        run.check(differing(display.intro, menuFrame, 0, 0, display.width, display.height) > 1000,
                  "the menu's frame differs from the intro's");
    }
    // The toolkit may not exist yet, and it may have no window open.
    const SEdWindow* top = gEdTools ? gEdTools->topWindow() : nullptr;
    if (top && !entrySeen && std::strcmp(top->title, "Enter response filename") == 0) {
        entrySeen = true;
        run.check(gEdFont != nullptr, "the toolkit has its font");
        // The box is drawn in by 2 on each side to leave out the frame: a window from 100 to 300
        // is compared from 102 up to 298. The frame has its own check below, on the leftmost
        // column.
        run.check(differing(menuFrame, display.last, top->left + 2, top->top + 2, top->right - 2, top->bottom - 2) > 50,
                  "the entry window is drawn");
        // Everything above the window, ending 4 rows short of it, must match the saved menu
        // exactly.
        run.check(differing(menuFrame, display.last, 0, 0, display.width, top->top - 4) == 0,
                  "the menu stays frozen around it");
        run.check(differing(menuFrame, display.last, top->left, top->top, top->left + 1, top->bottom) > 0,
                  "the window has a frame");
    }
    // One character goes in per call: "4" picks the menu entry, "resp.txt" and Enter fill the
    // name, and two more Enters answer the dialogs. At the terminating zero scriptAt stops, and
    // each later call sends Esc until the intro is back.
    if (kScript[scriptAt]) {
        pushKey(static_cast<unsigned char>(kScript[scriptAt++]));
        return;
    }
    pushKey(27);
}

void onShell(const char* what) { visit.follow(run, what, makeTag("fman"), "the intro has its File Manager button"); }

int buildThroughTheMenu() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models"});
    std::filesystem::create_directories("data/fmtest");
    const char* const contents[] = {"first file\n", "the second, a little longer\n", "3"};
    const char* const names[] = {"data/fmtest/one.txt", "data/fmtest/two.txt", "data/fmtest/three.txt"};
    // Binary mode keeps "\n" as one byte, so the members can be compared byte for byte. Each
    // temporary stream closes at the end of its statement, so the files are complete before the
    // menu reads them.
    for (int i = 0; i < 3; ++i) std::ofstream(names[i], std::ios::binary) << contents[i];
    // The last line carries a trailing comment, so finding the third member by its plain name also
    // shows that the comment was left out of it.
    std::ofstream("resp.txt", std::ios::binary) << "podFilename: made.pod\r\nvolumeName: Test volume\r\n"
                                                   "data\\fmtest\\one.txt\r\ndata\\fmtest\\two.txt\r\n"
                                                   "data\\fmtest\\three.txt  // the last\r\n";
    if (const int failed = program_window::runFromIntro(display, typeNext, onShell)) return failed;
    run.check(menuSeen && entrySeen, "the menu and its response-file entry opened");
    run.check(visit.left, "Esc went back to the intro");

    CPodFile pod;
    char error[256] = {};
    run.check(pod.openPodFile("made.pod", error) == 1, "the built pod opens");
    run.check(pod.entryCount == 3, "it holds the three files");
    run.check(pod.verifyCRC() == 1, "its checksums hold");
    run.check(std::strcmp(pod.volumeName, "Test volume") == 0, "it carries the volume name");
    for (int i = 0; i < 3; ++i) {
        // The pod is searched by backslash names, so "data/fmtest/one.txt" becomes
        // "data\fmtest\one.txt" first.
        std::string member = names[i];
        for (char& c : member)
            if (c == '/') c = '\\';
        const int at = pod.findEntry(member.c_str());
        run.check(at >= 0, "each file is a member");
        // A negative index would turn into a huge one in the cast below.
        if (at < 0) continue;
        const SPodEntry& e = pod.entries[static_cast<std::size_t>(at)];
        std::ifstream in("made.pod", std::ios::binary);
        // The bytes are read straight from the file at the entry's offset, which tests the
        // directory's offset and size and not just the pod reader. For the first member that is 11
        // bytes.
        in.seekg(e.offset);
        std::string bytes(static_cast<std::size_t>(e.size), '\0');
        // A short read leaves zero bytes at the end of the string, so the comparison fails.
        in.read(bytes.data(), e.size);
        run.check(bytes == contents[i], "a member holds its file's bytes");
    }
    if (run.failures) std::fprintf(stderr, "pod: %s\n", error);
    return run.failures;
}

TEST(FileManagerWindow, TheIntrosFileManagerBuildsAPodFromAResponseFileAndReturns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program runs in a child process and its failure count becomes the exit code, so only a
    // run with no failures passes.
    EXPECT_EXIT(std::_Exit(buildThroughTheMenu()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
