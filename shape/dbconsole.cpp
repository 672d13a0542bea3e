// The database editor's console: the main menu, the record editor and its field entry.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/base/framestep.h"
#include "core/math/position.h"
#include "core/navdb/routegraph.h"
#include "engine/bitfont.h"
#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "platform/paths.h"
#include "shape/dbeditor.h"
#include "shape/edtools.h"
#include "shape/filemanager.h"
#include "support/stringsb.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

// The palette entries the console draws with.
constexpr std::uint32_t kDbColour255 = 0xFFFFFFFFu;
constexpr std::uint32_t kDbColour1 = 0xFF0000AAu;
constexpr std::uint32_t kDbColour2 = 0xFF00AA00u;
constexpr std::uint32_t kDbColour3 = 0xFF00AAAAu;

// Scan codes of the record editor's keys.
constexpr int kDbScanEsc = 0x01, kDbScanEnter = 0x1C, kDbScanI = 0x17, kDbScanD = 0x20, kDbScanE = 0x12, kDbScanC = 0x2E,
              kDbScanF = 0x21, kDbScanM = 0x32, kDbScanS = 0x1F;
constexpr int kDbScanUp = 0x48, kDbScanDown = 0x50, kDbScanLeft = 0x4B, kDbScanRight = 0x4D, kDbScanHome = 0x47,
              kDbScanEnd = 0x4F;
// Loaded into repeatCountdown_ when an arrow key acts, and used up by frameStep in
// handleRecordKeys.
constexpr std::int32_t kDbRepeatDelay = 0x8000;

// The row counts text lines, not pixels; numbers left out of the table below become blank lines on
// screen.
struct SDbMenuRow {
    int row;
    const char* text;
};

// The character before each dot is the key that runMenuCommand tests for, so the texts and its
// cases must be changed together.
constexpr SDbMenuRow kDbMenuRows[] = {
    {0, "ZYL Database Editor"},
    {2, "---- Database Creation ----"},
    {3, "1. Create a new database"},
    {4, "2. Edit an existing database"},
    {5, "3. Create atsgraph.epd (needed by router) from atsroute.dbd"},
    {7, "---- Index Creation ----"},
    {8, "4. Create an index from a database"},
    {9, "5. Create a dual key index from a database"},
    {10, "6. Create a lat/lon index from a database"},
    {11, "7. Create localizer index"},
    {12, "8. Create VOR index"},
    {13, "9. Create NDB index"},
    {14, "A. Create FAA/ICAO index"},
    {16, "---- Automated Utilities ----"},
    {17, "B. Create airport index files"},
    {18, "C. Create runway index files"},
    {19, "D. Create navaid index files"},
    {20, "E. Create ILS index files"},
    {21, "F. Create comm index files"},
    {22, "G. Create waypoint index files"},
    {23, "H. Create obstacle index files"},
    {24, "I. Re-Sort database by master record keys"},
    {26, "---- Import/Export Utilities ----"},
    {27, "J. Export database to Excel compatible text file"},
    {28, "K. Export records from database"},
    {29, "L. Import records from extract file"},
    {30, "M. Reset export flags from database"},
};

// The first string of each pair is the y position in pixels, turned into a number when drawn. It
// does not follow the font height, unlike the rows of the menu.
constexpr const char* kDbSavedNotice[][2] = {
    {"0", "A database record has been modified or added."},
    {"22", "If you modified any record fields used in the creation of"},
    {"33", "lookup index files (*.DBI), you MUST recreate the index"},
    {"44", "files before attempting to use the data in Zyl"},
    {"66", "Failure to recreate indexes can result in incorrect or"},
    {"77", "airports, runways, or frequencies.  Use the utility"},
    {"88", "functions from the Database Editor menu to automate"},
    {"99", "the recreation of these indexes."},
    {"121", "Press any key..."},
};

// A name the user typed or chose: given the extension when it has none, and the database
// folder when it names none.
std::string dbInDatabaseFolder(std::string path, const char* extension) {
    // A dot or backslash anywhere in the name counts. "airways" with .DBD becomes
    // "DATABASE\airways.DBD", while "extract\a.dbd" is returned unchanged.
    if (path.find('.') == std::string::npos) path += extension;
    if (path.find('\\') == std::string::npos) path = "DATABASE\\" + path;
    return path;
}

int dbFontHeight() {
    // The metrics are refreshed before each reading, because run changes gEdFont and line
    // positions are worked out from this height.
    gEdTools->refreshMetrics();
    return gEdTools->lineHeight();
}

// Assumes that all characters are equally wide, and dbTextRight relies on it to end a text at a
// given column.
int dbTextWidth(const char* text) { return gEdTools->charWidth() * static_cast<int>(std::strlen(text)); }

void dbTextRight(int right, int y, const char* text, std::uint32_t colour) {
    edText(right - dbTextWidth(text), y, text, colour);
}

// Only doubles qualify. Any tag with LAT after its first character counts, as do the two fixed
// tags; letter case is ignored. The tag is taken as exactly four characters, so it needs no
// terminator. This choice decides how a value is shown, prompted for and parsed.
bool dbIsLatitude(const SDBField& f) {
    const std::string t = dbUpperCased(std::string(f.tag, 4));
    return f.type == 'D' && (t.compare(1, 3, "LAT") == 0 || t == "RHLA" || t == "RLLA");
}

bool dbIsLongitude(const SDBField& f) {
    const std::string t = dbUpperCased(std::string(f.tag, 4));
    return f.type == 'D' && (t.compare(1, 3, "LON") == 0 || t == "RHLO" || t == "RLLO");
}

// The formatters take a position, so the angle is put on the axis wanted and the other one is left
// at 0.
std::string dbAngleText(double arcSeconds, bool latitude) {
    StringSB out;
    const SPosition p = latitude ? makePosition(arcSeconds, 0.0, 0.0) : makePosition(0.0, arcSeconds, 0.0);
    if (latitude)
        formatLatitude(p, out, false);
    else
        formatLongitude(p, out, false);
    std::string s = out.text();
    // If the text is nothing but spaces, the search returns npos and the erase empties the string.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// A data file chosen by the user and its template; false when cancelled.
bool dbChooseDataFile(std::string& dataPath, std::string& templatePath, const char* templateFolder) {
    // Looks first for a template with the data file's name and the extension .DBT, by trying to
    // open it, and asks the user only if there is none. dataPath may already be set when the
    // result is false, so callers must go by the result.
    char chosen[260] = {};
    if (!fileManagerScreens().chooseFile("Select Database File", "database", "*.dbd", chosen, sizeof chosen) ||
        !chosen[0])
        return false;
    dataPath = dbInDatabaseFolder(chosen, ".DBD");
    templatePath = dbWithExtension(dataPath, ".DBT");
    if (std::FILE* t = platform::openResolved(templatePath.c_str(), "rt")) {
        std::fclose(t);
        return true;
    }
    char tmpl[260] = {};
    if (!fileManagerScreens().chooseFile("Select Database Template", templateFolder, "*.dbt", tmpl, sizeof tmpl) ||
        !tmpl[0])
        return false;
    // A template picked by hand is used as chosen, without adding a folder or an extension.
    templatePath = tmpl;
    return true;
}

bool dbAskIndexFile(std::string& indexPath) {
    char chosen[260] = {};
    if (!fileManagerScreens().askFileName("Enter Index Filename to Create", "database", chosen, sizeof chosen,
                                          "dbi") ||
        !chosen[0])
        return false;
    indexPath = dbInDatabaseFolder(chosen, ".DBI");
    return true;
}

// Asks for a tag of up to four characters. Where an empty answer is allowed, cancelling counts as
// one: the id is cleared and the result is true, so the caller's chain of questions goes on.
// Otherwise both cancelling and an empty answer stop it.
bool dbAskFieldId(const char* title, std::string& id, bool mayBeEmpty = false) {
    char text[8] = {};
    if (!fileManagerScreens().inputString(title, text, 4)) return mayBeEmpty && (id.clear(), true);
    id = text;
    return mayBeEmpty || !id.empty();
}

// Each scan code has two places in the table, the second 256 higher, and either one counts as the
// key being down.
bool dbKeyHeld(int scan) { return keyDown[scan] || keyDown[256 + scan]; }

// Reports a key and clears it, so one press acts once. Both places are cleared, or the other one
// would report the same key on the next pass.
bool dbTakeKey(int scan) {
    const bool down = dbKeyHeld(scan);
    keyDown[scan] = 0;
    keyDown[256 + scan] = 0;
    return down;
}

}  // namespace

void CDatabaseEditor::run() {
    CBitFont* savedFont = gEdFont;
    // Keeps the current font when this one is not loaded.
    if (uiFontMo12) gEdFont = uiFontMo12;
    {
        // The inner block ends the editor's life before the previous font is put back.
        CDatabaseEditor editor;
        editor.mainMenu();
    }
    gEdFont = savedFont;
}

// Redraws the menu until a key arrives, runs its command and starts over. Key 0 or a false result
// from runMenuCommand ends it. The key mask and the active flag are global, so they are saved on
// entry and put back on the only way out.
void CDatabaseEditor::mainMenu() {
    const int savedMask = keyScanMask;
    const int savedActive = appActive;
    keyScanMask = 0;
    auto draw = [] {
        const int row = dbFontHeight() + 2;
        presentOverFrame([&] {
            clearFrameBuffer();
            for (const SDbMenuRow& r : kDbMenuRows) edText(0, r.row * row, r.text, kDbColour255);
        });
    };
    for (;;) {
        // Drawn at once after each command, as the command may have covered the menu with its own
        // screens.
        draw();
        while (!isKeyWaiting() && !quitRequested) draw();
        const int key = waitKey();
        if (key == 0 || !runMenuCommand(key)) break;
    }
    clearKeyBuffer();
    keyScanMask = savedMask;
    appActive = savedActive;
}

// Returns false for Escape alone. Unknown keys, cancelled questions and finished commands all
// return true, which keeps the menu open.
bool CDatabaseEditor::runMenuCommand(int typed) {
    CFileManagerScreens& screens = fileManagerScreens();
    // Letters work in either case.
    const int key = std::toupper(typed);
    std::string data, tmpl, index, a, b;
    static const char* const kLong = "This process can take an EXTREMELY long time to complete. Continue?";
    switch (key) {
        case 27:
            return false;
        case '1': {
            char chosen[260] = {};
            if (!screens.askFileName("Create Database", "database", chosen, sizeof chosen, "dbd") || !chosen[0]) break;
            data = dbInDatabaseFolder(chosen, ".DBD");
            createDatabase(data.c_str(), dbWithExtension(data, ".DBT").c_str());
            break;
        }
        case '2':
            if (dbChooseDataFile(data, tmpl, "database")) editRecords(data.c_str(), tmpl.c_str());
            break;
        case '3':
            // The router reads the per-cell route files; no archive of them is written.
            splitAtsRoutes("atsroute");
            break;
        case '4':
            // The questions are asked from left to right, and the first one cancelled skips the
            // rest and the build. The other index commands follow the same pattern.
            if (dbChooseDataFile(data, tmpl, "") && dbAskFieldId("Index Field ID", a) && dbAskIndexFile(index))
                buildIndex(data.c_str(), index.c_str(), a.c_str(), 0);
            break;
        case '5':
            if (dbChooseDataFile(data, tmpl, "") && dbAskFieldId("Index 1 Field ID", a) &&
                dbAskFieldId("Index 2 Field ID", b) && dbAskIndexFile(index))
                buildJoinedIndex(data.c_str(), index.c_str(), a.c_str(), b.c_str(), 0);
            break;
        case '6':
        case '7':
            // Both commands need the same four answers; the key decides only which builder
            // receives them.
            if (dbChooseDataFile(data, tmpl, "") && dbAskFieldId("Enter field ID for Latitude", a) &&
                dbAskFieldId("Enter field ID for Longitude", b) && dbAskIndexFile(index)) {
                if (key == '6')
                    buildCellIndex(data.c_str(), index.c_str(), a.c_str(), b.c_str(), 0);
                else
                    buildLocalizerIndex(data.c_str(), index.c_str(), a.c_str(), b.c_str(), 0);
            }
            break;
        case '8':
        case '9':
            // These two also differ only in the builder called.
            if (dbChooseDataFile(data, tmpl, "") && dbAskFieldId("Enter index field ID", a) && dbAskIndexFile(index)) {
                if (key == '8')
                    buildVorIndex(data.c_str(), index.c_str(), a.c_str(), 0);
                else
                    buildNdbIndex(data.c_str(), index.c_str(), a.c_str(), 0);
            }
            break;
        case 'A':
            // The alternate field is optional, so b may be empty when it reaches buildIdentIndex.
            if (dbChooseDataFile(data, tmpl, "") && dbAskFieldId("Enter index field ID", a) &&
                dbAskFieldId("Enter alternate index field ID", b, true) && dbAskIndexFile(index))
                buildIdentIndex(data.c_str(), index.c_str(), a.c_str(), b.c_str(), 0);
            break;
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'F':
        case 'G':
        case 'H': {
            // Indexed by the letter's distance from B: D gives 2, the navaid set. The order must
            // match the case labels above and the menu texts.
            static const int kSetOfKey[] = {kAirportSet, kRunwaySet, kNavaidSet, kIlsSet,
                                            kCommSet,    kWaypointSet, kObstacleSet};
            if (screens.askYesNo(kLong)) rebuildSets(kSetOfKey[key - 'B']);
            break;
        }
        case 'I':
            // The warning about the time comes first, so that declining it spares the user the
            // file question.
            if (screens.askYesNo(kLong) && dbChooseDataFile(data, tmpl, "")) sortDatabase(data.c_str(), tmpl.c_str());
            break;
        case 'J':
            if (dbChooseDataFile(data, tmpl, "")) exportText(data.c_str(), tmpl.c_str());
            break;
        case 'K':
            if (dbChooseDataFile(data, tmpl, "")) exportMarked(data.c_str(), tmpl.c_str());
            break;
        case 'L': {
            char chosen[260] = {};
            if (!screens.chooseFile("Select Import File", "database", "*.dex", chosen, sizeof chosen) || !chosen[0])
                break;
            // The result tells which index sets the import touched, in the form rebuildSets takes.
            // With 0 there is nothing to rebuild and no question is asked.
            const int bits = importExtract(dbWithExtension(chosen, ".DEX").c_str());
            if (bits && screens.askYesNo("Indexes need to be rebuilt. Rebuild now?")) rebuildSets(bits);
            break;
        }
        case 'M':
            if (dbChooseDataFile(data, tmpl, "")) clearExportMarks(data.c_str(), tmpl.c_str());
            break;
        default:
            break;
    }
    return true;
}

// ---- the record editor ----

int CDatabaseEditor::firstShownField(int selected, int rows) { return selected > rows ? selected - rows : 0; }

// Draws the fields from first up to first + rows, so one more than rows. On a 480 pixel screen
// with h 15, rows is 414 / 15 = 27; with field 30 selected the list starts at 3 and shows 28
// fields.
void CDatabaseEditor::drawFields(int first, int selected) {
    const int h = dbFontHeight() + 3;
    const int rows = std::max(1, (screenHeight - 66) / h);
    // Keeps the selected field on screen even if the caller's first would leave it below the last
    // line.
    if (selected - first > rows) first = firstShownField(selected, rows);
    const int last = std::min(first + rows, fieldCount - 1);
    const int half = screenWidth / 2;
    for (int i = first; i <= last; ++i) {
        // The first two line heights are left for the column headings.
        const int y = (2 + i - first) * h;
        const std::uint32_t colour = i == selected ? kDbColour1 : kDbColour255;
        char label[32];
        std::snprintf(label, sizeof label, "%02d. [%c/%03d]", i + 1, fields[i].type ? fields[i].type : ' ',
                      static_cast<int>(fields[i].length));
        const int cw = std::max(1, gEdTools->charWidth());
        const std::string l(label), d(fields[i].description);
        // Label and description are cut at the middle of the screen so they cannot run into the
        // value column. With a width of 640 and characters of 8, a description gets (320 - 100) /
        // 8 = 27 characters.
        edText(5, y, l.substr(0, static_cast<std::size_t>(std::max(0, (half - 5) / cw))).c_str(), colour);
        edText(100, y, d.substr(0, static_cast<std::size_t>(std::max(0, (half - 100) / cw))).c_str(), colour);
        edText(half + 70, y, formatValue(i).c_str(), colour);
    }
}

// Gives the text shown for a field, or an empty one when the field number is out of range, the
// field does not fit in the record, its type is unknown or it is too short for its type. editField
// also uses it for whole numbers.
std::string CDatabaseEditor::formatValue(int field) const {
    if (field < 0 || field >= fieldCount) return {};
    const SDBField& f = fields[field];
    if (record.empty() || f.offset + static_cast<long>(f.length) > static_cast<long>(record.size())) return {};
    const unsigned char* p = record.data() + f.offset;
    char text[128];
    switch (f.type) {
        case 'C': {
            // A first byte of 0 means empty, also for a field of one byte.
            if (f.length <= 0 || !p[0]) return "(empty)";
            if (f.length == 1) {
                // The quotes tell a character from a number: the byte 55 is shown as '7' in
                // quotes, and the byte 7 as a bare 7.
                if (std::isalnum(p[0])) std::snprintf(text, sizeof text, "'%c'", p[0]);
                else std::snprintf(text, sizeof text, "%d", p[0]);
                return text;
            }
            std::string s = "\"";
            // Text may fill the field to its last byte without a terminator, so the length ends
            // the loop as well.
            for (int i = 0; i < f.length && p[i]; ++i) s += static_cast<char>(p[i]);
            return s + "\"";
        }
        case 'I': {
            if (f.length < 4) return {};
            return std::to_string(recordInt(p, 0));
        }
        case 'D': {
            if (f.length < 8) return {};
            const double d = recordDouble(p, 0);
            // Angles are tested before the general case, or they would appear as plain numbers.
            if (dbIsLatitude(f)) return dbAngleText(d, true);
            if (dbIsLongitude(f)) return dbAngleText(d, false);
            std::snprintf(text, sizeof text, "%f", d);
            return text;
        }
        default:
            return {};
    }
}

// Parses typed text into the record in memory according to the field's type. Nothing reaches the
// file until writeRecord or insertRecord is called.
void CDatabaseEditor::storeFieldText(int field, const char* input) {
    if (field < 0 || field >= fieldCount || !input) return;
    const SDBField& f = fields[field];
    // The field must lie wholly inside the record, because the code below writes through a bare
    // pointer.
    if (f.offset + static_cast<long>(f.length) > static_cast<long>(record.size()) || f.length <= 0) return;
    unsigned char* p = record.data() + f.offset;
    // Clearing first means that a shorter text leaves no tail of the old one. It also means that a
    // type not handled below ends up as zeros.
    std::memset(p, 0, static_cast<std::size_t>(f.length));
    switch (f.type) {
        case 'C':
            if (f.length > 1) {
                // Text as long as the field is stored without a terminator, and longer text is
                // cut.
                std::memcpy(p, input, std::min(std::strlen(input), static_cast<std::size_t>(f.length)));
            } else if (std::strlen(input) >= 3 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
                // One or two hexadecimal digits.
                int v = 0;
                // "0x41" gives 4 * 16 + 1 = 65, the letter A. Reading stops after two digits or at
                // the first character that is not one.
                for (int i = 2; i < 4 && std::isxdigit(static_cast<unsigned char>(input[i])); ++i)
                    v = v * 16 + (std::isdigit(static_cast<unsigned char>(input[i]))
                                      ? input[i] - '0'
                                      : std::toupper(static_cast<unsigned char>(input[i])) - 'A' + 10);
                p[0] = static_cast<unsigned char>(v);
            } else if (std::isdigit(static_cast<unsigned char>(input[0]))) {
                // The low byte of a larger number.
                p[0] = static_cast<unsigned char>(std::strtoul(input, nullptr, 10) & 0xFF);
            } else {
                // An empty input has its terminator here, so the field becomes 0.
                p[0] = static_cast<unsigned char>(input[0]);
            }
            break;
        case 'I': {
            if (f.length < 4) break;
            const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::strtol(input, nullptr, 10)));
            // Written lowest byte first whatever the machine's own order: 258 becomes 02 01 00 00.
            // Going through an unsigned value keeps the shifts well defined for negative numbers.
            for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
            break;
        }
        case 'D': {
            if (f.length < 8) break;
            double d = 0.0;
            if (dbIsLatitude(f) || dbIsLongitude(f)) {
                // The seconds mark goes; the minutes mark stays, as the reader splits minutes at it.
                std::string s;
                for (const char* c = input; *c; ++c)
                    if (*c != '"') s += *c;
                d = dbIsLatitude(f) ? parseLatitude(s.c_str()) : parseLongitude(s.c_str());
            } else {
                d = std::strtod(input, nullptr);
            }
            // Copied bytewise because a field's offset need not suit the alignment of a double.
            std::memcpy(p, &d, sizeof d);
            break;
        }
        default:
            break;
    }
}

// Shows the present value in the prompt, reads a line and hands it to storeFieldText. Cancelling
// leaves the field as it was.
void CDatabaseEditor::editField(int field) {
    if (field < 0 || field >= fieldCount) return;
    const SDBField& f = fields[field];
    if (f.offset + static_cast<long>(f.length) > static_cast<long>(record.size())) return;
    const unsigned char* p = record.data() + f.offset;
    char prompt[160];
    int longest = 10;
    double d = 0.0;
    // Read only when the field holds a full double; otherwise the prompt shows 0.
    if (f.type == 'D' && f.length >= 8) std::memcpy(&d, p, sizeof d);
    switch (f.type) {
        case 'C': {
            std::string text;
            for (int i = 0; i < f.length && p[i]; ++i) text += static_cast<char>(p[i]);
            // The number in brackets is the text read as a decimal: "12" shows 0xC, and text that
            // does not start with a number shows 0x0.
            std::snprintf(prompt, sizeof prompt, "Current value: %.100s (0x%X)", text.c_str(),
                          static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10)));
            // One byte still needs four characters of input, enough for "0x41". Longer fields stop
            // at 255, which leaves room for the terminator in input.
            longest = f.length == 1 ? 4 : std::min(f.length, 255);
            break;
        }
        case 'D':
            if (dbIsLatitude(f) || dbIsLongitude(f)) {
                std::snprintf(prompt, sizeof prompt, "Current value: %s", dbAngleText(d, dbIsLatitude(f)).c_str());
                longest = 32;
            } else {
                std::snprintf(prompt, sizeof prompt, "Current value: %f", d);
                longest = 16;
            }
            break;
        case 'I':
            std::snprintf(prompt, sizeof prompt, "Current value: %s", formatValue(field).c_str());
            break;
        default:
            std::snprintf(prompt, sizeof prompt, "Current value: ");
            break;
    }
    char input[256] = {};
    if (!fileManagerScreens().inputString(prompt, input, longest)) return;
    input[longest] = 0;
    storeFieldText(field, input);
}

// Searches from the record after the current one, wrapping round at the end. A hit becomes the
// current record and stays loaded; without one the starting record is loaded again. A cancelled
// prompt is answered with the same message as a failed search.
void CDatabaseEditor::findRecord(int field) {
    CFileManagerScreens& screens = fileManagerScreens();
    char value[64] = {};
    if (field < 0 || field >= fieldCount || !screens.inputString("Enter search value", value, 63)) {
        screens.showMessage("No matching records found.");
        return;
    }
    // Only the typed value is turned to capitals; the stored text is compared as it is.
    const std::string wanted = dbUpperCased(value);
    const SDBField& f = fields[field];
    const long number = f.type == 'D' ? static_cast<long>(std::strtod(wanted.c_str(), nullptr))
                                      : std::strtol(wanted.c_str(), nullptr, 10);
    const std::int32_t count = recordCount();
    const std::int32_t start = currentRecord;
    bool found = false;
    screens.openPercentageWindow("Database Search");
    // A field reaching past the record would be read out of bounds, so the loop does not run at
    // all for one.
    const bool inside = f.offset + static_cast<long>(f.length) <= static_cast<long>(record.size());
    for (std::int32_t looked = 1; looked <= count && inside; ++looked) {
        screens.updatePercentageWindow(looked, count);
        // Record numbers start at 1. With 5 records and a start at 3 the order is 4, 5, 1, 2, 3,
        // so the starting record is looked at last. A start of 0 begins at record 1.
        const std::int32_t n = (start + looked - 1) % count + 1;
        if (!readRecord(n)) break;
        currentRecord = n;
        const unsigned char* p = record.data() + f.offset;
        if (f.type == 'C') {
            const std::size_t len = std::min(wanted.size(), static_cast<std::size_t>(f.length));
            // Text matches when the field begins with the wanted value, so "KS" finds "KSEA". A
            // value longer than the field cannot match.
            found = wanted.size() <= static_cast<std::size_t>(f.length) && std::memcmp(p, wanted.data(), len) == 0;
        } else if (f.type == 'I' && f.length >= 4) {
            found = recordInt(p, 0) == number;
        } else if (f.type == 'D' && f.length >= 8) {
            const double d = recordDouble(p, 0);
            found = d == static_cast<double>(number);
        }
        if (found) break;
    }
    screens.closeWindow();
    if (!found) {
        currentRecord = start;
        if (start > 0) readRecord(start);
        screens.showMessage("No matching records found.");
    }
}

// Closes the gap by moving the later records down by one. With 5 records and record 2 deleted,
// records 3 to 5 move to 2 to 4 and the count becomes 4. For the last record nothing moves and
// only the count changes.
void CDatabaseEditor::deleteRecord() {
    const std::int32_t count = recordCount();
    if (currentRecord < 1 || currentRecord > count) return;
    moveRecords(currentRecord + 1, count - currentRecord, currentRecord);
    storeCount(count - 1);
}

// Orders two whole records by their first field and, if asked, by the second field when the first
// ones are equal. A template without fields makes all records equal.
int CDatabaseEditor::compareMasterKeys(const unsigned char* a, const unsigned char* b, bool withSecond) const {
    if (fieldCount < 1) return 0;
    int c = compareKeyText(a + fields[0].offset, b + fields[0].offset, fields[0].length);
    if (c == 0 && withSecond && fieldCount > 1)
        c = compareKeyText(a + fields[1].offset, b + fields[1].offset, fields[1].length);
    return c;
}

// Puts the record being edited at its place in key order, so that the file stays sorted. Nothing
// is stored if a record with the same key exists or the search for the place fails.
void CDatabaseEditor::insertRecord(std::uint32_t id) {
    if (!dataFile || record.empty()) return;
    // The identifier packs four letters with the first in the highest byte. In a file marked
    // "stat" the second field belongs to the key, so records may share their first field there;
    // elsewhere that makes them duplicates.
    const bool stat = id == (static_cast<std::uint32_t>('s') << 24 | static_cast<std::uint32_t>('t') << 16 |
                             static_cast<std::uint32_t>('a') << 8 | 't');
    // readRecord loads into record, so every comparison during the search overwrites the new data.
    // The copy preserves it.
    const std::vector<unsigned char> fresh = record;
    const std::int32_t count = recordCount();
    const std::optional<SKeyPlace> place = findKeyPlace(count, [&](std::int32_t i) -> std::optional<int> {
        // The search counts places from 0 and the file counts records from 1.
        if (!readRecord(i + 1)) return std::nullopt;
        return compareMasterKeys(fresh.data(), record.data(), stat);
    });
    if (!place) return;
    // Restored before the duplicate test, so the user's entry is back in memory either way.
    record = fresh;
    if (place->found) return;
    const std::int32_t position = place->position;
    // The later records must move up before the new one is written, or it would overwrite one of
    // them. With 5 records and position 2, records 3 to 5 move to 4 to 6, the new one becomes
    // record 3 and the count 6.
    moveRecords(position + 1, count - position, position + 2);
    writeRecord(position + 1);
    currentRecord = position + 1;
    storeCount(count + 1);
}

// Returns true when the record may be left. A refusal sets skipPass_, which stops the other
// movement keys in the same pass from asking the question again.
bool CDatabaseEditor::askDiscard() {
    if (!modified) return true;
    if (!fileManagerScreens().askYesNo("Discard changes to this record?")) {
        skipPass_ = true;
        return false;
    }
    modified = false;
    return true;
}

bool CDatabaseEditor::moveTo(std::int32_t number) {
    // An empty file is turned away first, since clamp needs an upper bound of at least 1.
    if (recordCount() < 1 || !askDiscard()) return false;
    // Going past either end stays on the first or last record and reads it again.
    currentRecord = std::clamp(number, 1, recordCount());
    readRecord(currentRecord);
    return true;
}

// Runs one editing session: opens the data with its template, then alternates between drawing and
// handling keys until Escape or a quit request, and closes the data at the end.
void CDatabaseEditor::editRecords(const char* dataPath, const char* templatePath) {
    if (!openForEdit(dataPath, templatePath)) return;
    clearKeyBuffer();
    selectedField = 0;
    modified = false;
    // An arrow still held from an earlier session then counts as newly pressed.
    repeatKey_ = 0;
    for (;;) {
        const int h = dbFontHeight();
        presentOverFrame([&] {
            clearFrameBuffer();
            // The row count must be worked out as in drawFields, where the line height already
            // includes the 3, or the scrolling and the drawing would disagree.
            if (currentRecord > 0 || newRecord)
                drawFields(firstShownField(selectedField, std::max(1, (screenHeight - 66) / (h + 3))), selectedField);
            else
                edTextCentered(0, screenWidth, screenHeight / 2, "No record selected.", kDbColour255);
            edText(5, 1, "Table Field", kDbColour3);
            edText(screenWidth / 2 + 70, 1, "Field Value", kDbColour3);
            if (isMarked()) dbTextRight(screenWidth - 5, 1, "*EXPORT*", kDbColour3);
            const int bottom = screenHeight - h;
            edText(5, bottom, "[I]ns [D]el [S]ave [E]dit [C]lear [M]ark [F]ind [<-] -Rec [->] +Rec", kDbColour3);
            char status[32];
            if (newRecord)
                std::snprintf(status, sizeof status, "**NEW**");
            else
                std::snprintf(status, sizeof status, "%d/%d", currentRecord, recordCount());
            dbTextRight(screenWidth - 5, bottom, status, kDbColour2);
        });
        if (quitRequested || !handleRecordKeys()) break;
    }
    closeData();
    clearKeyBuffer();
}

// Handles one pass of the keyboard and returns false when the editor should close. Keys are tested
// one after another, so several can act in a single pass, each on the state the earlier ones left.
bool CDatabaseEditor::handleRecordKeys() {
    CFileManagerScreens& screens = fileManagerScreens();
    skipPass_ = false;
    // Starts a new record by clearing the buffer only. The file is untouched and currentRecord
    // keeps its number, so that Escape can bring the old record back.
    if (!newRecord && dbTakeKey(kDbScanI)) {
        std::fill(record.begin(), record.end(), 0);
        newRecord = 1;
        selectedField = 0;
        modified = true;
    }
    if (!newRecord && currentRecord > 0 && dbTakeKey(kDbScanD)) deleteRecord();
    // Enter is taken before the test. Inside it, a pressed E would end the evaluation early and
    // leave Enter to act on the next pass.
    const bool enter = dbTakeKey(kDbScanEnter);
    if (dbTakeKey(kDbScanE) || enter) {
        editField(selectedField);
        modified = true;
        // While a new record is filled in, the selection moves on to the next field by itself and
        // stops at the last.
        if (newRecord) selectedField = std::min(selectedField + 1, std::max(0, fieldCount - 1));
    }
    if (dbTakeKey(kDbScanC) && selectedField < fieldCount) {
        const SDBField& f = fields[selectedField];
        if (f.offset + static_cast<long>(f.length) <= static_cast<long>(record.size()))
            std::memset(record.data() + f.offset, 0, static_cast<std::size_t>(f.length));
    }
    if (dbTakeKey(kDbScanF)) findRecord(selectedField);
    if (dbTakeKey(kDbScanM) && currentRecord > 0 && !newRecord && record.size() > 2) {
        // The export mark is the lowest bit of the record's third byte. It is flipped and written
        // at once, without waiting for S.
        record[2] ^= 1;
        writeRecord(currentRecord);
    }
    if (dbTakeKey(kDbScanS)) {
        // A new record is sorted into the file, while an existing one is written back where it
        // was. Changing the key of an existing record therefore does not move it; the menu's sort
        // command does that.
        if (newRecord) {
            insertRecord(identifier());
            newRecord = 0;
        } else if (currentRecord > 0) {
            writeRecord(currentRecord);
        }
        // Keeps redrawing the notice until a key arrives or the program is asked to quit.
        for (;;) {
            presentOverFrame([] {
                clearFrameBuffer();
                for (const auto& line : kDbSavedNotice) edText(0, std::atoi(line[0]), line[1], kDbColour255);
            });
            if (isKeyWaiting() || quitRequested) break;
        }
        // Removes the key that closed the notice, so it is not left waiting.
        clearKeyBuffer();
        modified = false;
    }
    // Arrows act when first seen down and again every half second they stay down.
    static constexpr int kRepeating[] = {kDbScanUp, kDbScanDown, kDbScanLeft, kDbScanRight};
    int acting = 0;
    // Only the first arrow found down counts, in the order of the table: with Up and Left both
    // held, Up acts.
    for (int scan : kRepeating) {
        if (!dbKeyHeld(scan)) {
            // Letting go forgets the key, so the next press acts at once.
            if (repeatKey_ == scan) repeatKey_ = 0;
            continue;
        }
        if (repeatKey_ != scan) {
            acting = scan;
        } else {
            // With a frameStep of 1000 the countdown from 32768 drops below 0 on the 33rd pass,
            // and the key acts again.
            repeatCountdown_ -= frameStep;
            if (repeatCountdown_ < 0) acting = scan;
        }
        break;
    }
    if (acting) {
        // The countdown restarts with each action, both the first and the repeated ones.
        repeatKey_ = acting;
        repeatCountdown_ = kDbRepeatDelay;
        if (acting == kDbScanUp) selectedField = std::max(0, selectedField - 1);
        if (acting == kDbScanDown) selectedField = std::min(selectedField + 1, std::max(0, fieldCount - 1));
        // Left and right are ignored while a new record is open; it has to be saved or given up
        // first.
        if (!skipPass_ && !newRecord && acting == kDbScanLeft) moveTo(currentRecord - 1);
        if (!skipPass_ && !newRecord && acting == kDbScanRight) moveTo(currentRecord + 1);
    }
    // The conditions come before dbTakeKey, so a blocked Home or End is not used up here.
    if (!skipPass_ && !newRecord && dbTakeKey(kDbScanHome)) moveTo(1);
    if (!skipPass_ && !newRecord && dbTakeKey(kDbScanEnd)) moveTo(recordCount());
    if (dbTakeKey(kDbScanEsc)) {
        // Outside a new record Escape leaves the editor; inside one it only gives up that record.
        if (!newRecord) return false;
        // Declining returns true with the new record still open and unchanged.
        if (modified && !screens.askYesNo("Discard new record?")) return true;
        newRecord = 0;
        modified = false;
        // The buffer held the new record, so the one shown before must be read from the file
        // again. With no current record there is nothing to reload.
        if (currentRecord > 0) readRecord(currentRecord);
    }
    return true;
}
