// The navigation database editor in the program's window: the intro's File Manager, then Z,
// shows the editor's menu in white on black; J writes the first data file (AIRPORT.DBD) as
// text, L merges an extract of all its records back (no rebuild), and Esc leaves twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "platform/window.h"
#include "shape/edtools.h"
#include "support/tag.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

program_window::CRecordingDisplay display;

// Z opens the editor; J, Enter picks the first data file; L, Enter the extract; Esc answers the
// rebuild question No, then leaves the editor and the file manager.
const char* const kScript = "ZJ\rL\r\x1B\x1B\x1B";
std::size_t scriptAt = 0;
program_window::SIntroVisit visit;
bool menuChecked = false;

// The title row of the editor's menu: white text on black, nothing else.
void checkMenuFrame() {
    const int h = gEdTools ? gEdTools->lineHeight() : 10;
    int white = 0, other = 0;
    for (int y = 0; y < h && y < display.height; ++y)
        for (int x = 0; x < display.width; ++x) {
            const std::uint32_t c = display.last[static_cast<std::size_t>(y) * display.width + x] & 0xFFFFFF;
            white += c == 0xFFFFFF;
            other += c != 0xFFFFFF && c != 0;
        }
    run.check(white > 50 && other == 0, "the editor's title is white on black");
}

// One key a presented frame: a dialog that reads every waiting key would otherwise be fed for ever.
int pushedAt = -1;

void typeNext() {
    if (keyboardEnabled || visit.left || display.presents == pushedAt) return;
    pushedAt = display.presents;
    if (scriptAt == 2 && !menuChecked) {
        menuChecked = true;
        checkMenuFrame();
    }
    pushKey(kScript[scriptAt] ? static_cast<unsigned char>(kScript[scriptAt++]) : 27);
}

void onShell(const char* what) { visit.follow(run, what, makeTag("fman"), "the intro has its File Manager button"); }

using program_window::fileText;

std::int32_t intAt(const std::string& s, std::size_t at) {
    std::int32_t v = 0;
    if (s.size() >= at + 4) std::memcpy(&v, s.data() + at, 4);
    return v;
}

int editThroughTheMenu() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    // An extract of every airport record, as the editor's export of marked records writes it.
    const std::string airports = fileText("database/AIRPORT.DBD");
    const std::int32_t count = intAt(airports, 16), size = intAt(airports, 20);
    std::string extract(40, '\0');
    extract.replace(0, 11, "AIRPORT.DBD");
    std::memcpy(&extract[32], &size, 4);
    std::memcpy(&extract[36], &count, 4);
    extract += airports.substr(56);
    std::ofstream("database/AIRPORT.DEX", std::ios::binary) << extract;

    if (const int failed = program_window::runFromIntro(display, typeNext, onShell)) return failed;
    run.check(menuChecked, "the editor's menu was shown");
    run.check(visit.left, "Esc went back to the intro");
    const std::string text = fileText("database/AIRPORT.txt");
    run.check(text.rfind("\"Airport key\",", 0) == 0, "the text export starts with the descriptions");
    long lines = 0;
    for (char c : text) lines += c == '\n';
    run.check(lines == count + 1, "one line a record after the heading");
    const std::string after = fileText("database/AIRPORT.DBD");
    run.check(count > 0 && intAt(after, 16) == count, "the import kept the record count");
    run.check(after.substr(56) == airports.substr(56), "and the records");
    return run.failures;
}

TEST(DatabaseEditorWindow, FileManagerZOpensTheEditorThatExportsAndImports) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(editThroughTheMenu()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
