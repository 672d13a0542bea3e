/*
 * Runs the list, graph and file-dialog methods against a fake host made of plain functions that
 * share the global listHost. A test evaluates Python text, the method under test calls the entry
 * registered in SetUp, and that fake appends one line with its number and arguments to
 * listHost.calls. The tests compare those lines and the Python results, so they cover both what
 * reaches the host and what comes back. SetUp replaces listHost, so nothing carries over from one
 * test to the next.
 */
#include "plugins/pyhost/pylistcontrols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// Window 7 holds the list and the graph; any other window holds nothing. Each entry notes its
// number and its arguments; the list keeps its cells and a dialog id 5 has a chosen path.
constexpr std::int32_t kKnownWindow = 7;
constexpr std::int32_t kChosenDialog = 5;

// Global state, because the entries are plain function pointers and have no object to keep it in.
struct ListFakeHost {
    std::vector<std::string> calls;
    // Keyed by row and column only; the window is checked before a write, and the component is not
    // part of the key.
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> cells;
    std::string chosenPath;
    // Starts as a non-null marker that is never dereferenced, so a null seen later proves that a
    // dialog entry ran and was given no owner.
    SDLLObject* dialogOwner = reinterpret_cast<SDLLObject*>(1);
};
ListFakeHost listHost;

// Joins the entry number and the values with single spaces: entry 475 with 8 and 9 becomes "475 8
// 9". An empty text still adds its space, which is why an expected line can hold several spaces in
// a row.
template <class... Values>
void listNote(int entry, Values... values) {
    std::ostringstream line;
    line << entry;
    ((line << ' ' << values), ...);
    listHost.calls.push_back(line.str());
}

// The entry number is a template argument, so one body gives three distinct functions that each
// note their own number. The answer 2 differs from the 0 of an absent entry and from the -1 of an
// unknown window.
template <int Entry>
std::int32_t query(std::int32_t w, std::int32_t c, std::int32_t value) {
    listNote(Entry, w, c, value);
    return w == kKnownWindow ? 2 : -1;
}
std::int32_t addColumn(std::int32_t w, std::int32_t c, std::int32_t width, const char* title) {
    // The quotes make an empty title visible as '' in the noted line.
    listNote(kHostAddUIListColumn, w, c, width, std::string("'") + title + "'");
    return w == kKnownWindow ? 1 : -1;
}
// The text is stored rather than noted, so a test checks it by reading the cell back.
void setCell(std::int32_t w, std::int32_t c, std::int32_t row, std::int32_t column, const char* text) {
    listNote(kHostSetUIListCellText, w, c, row, column);
    if (w == kKnownWindow) listHost.cells[{row, column}] = text;
}
// Copies at most 255 characters, as the host does into the plug-in's 256 bytes.
void getCell(std::int32_t w, std::int32_t c, std::int32_t row, std::int32_t column, char* buffer) {
    listNote(kHostGetUIListCellText, w, c, row, column);
    buffer[0] = '\0';
    if (w != kKnownWindow) return;
    // The subscript adds an empty text for a cell that was not set, so such a cell reads as an
    // empty string.
    const std::string& text = listHost.cells[{row, column}];
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
void* addTrace(std::int32_t w, std::int32_t c, std::int32_t trace, std::int32_t kind) {
    listNote(kHostAddUIGraphTrace, w, c, trace, kind);
    // The method ignores the returned pointer, so null will do.
    return nullptr;
}
void setPair(std::int32_t w, std::int32_t c, std::int32_t first, std::int32_t second) {
    listNote(kHostSetUIGraphTraceColor, w, c, first, second);
}
void addPoint(std::int32_t w, std::int32_t c, std::int32_t trace, float x, float y) {
    listNote(kHostAddUIGraphTracePoint, w, c, trace, x, y);
}
// The trace's width and height as the graph takes them from its range.
void traceRange(std::int32_t w, std::int32_t c, std::int32_t trace, float x0, float y0, float x1, float y1) {
    // Notes differences instead of corners, which exposes swapped arguments: 0, -1, 10, 1 gives
    // width 10 and height 2, while the order 0, 10, -1, 1 would give -1 and -9.
    listNote(kHostSetUIGraphTraceRange, w, c, trace, "width", x1 - x0, "height", y1 - y0);
}
void gridRange(std::int32_t w, std::int32_t c, float x0, float y0, float x1, float y1) {
    listNote(kHostSetUIGraphGridRange, w, c, x0, y0, x1, y1);
}
void gridSpacing(std::int32_t w, std::int32_t c, float x, float y) { listNote(kHostSetUIGraphGridSpacing, w, c, x, y); }
// Writes all four outputs even for an unknown window, as zeros.
void readGridRange(std::int32_t w, std::int32_t c, float* x0, float* y0, float* x1, float* y1) {
    listNote(kHostGetUIGraphGridRange, w, c);
    const bool known = w == kKnownWindow;
    *x0 = 0.0f;
    *y0 = known ? -1.0f : 0.0f;
    *x1 = known ? 10.0f : 0.0f;
    *y1 = known ? 1.0f : 0.0f;
}
void readGridSpacing(std::int32_t w, std::int32_t c, float* x, float* y) {
    listNote(kHostGetUIGraphGridSpacing, w, c);
    *x = w == kKnownWindow ? 2.5f : 0.0f;
    *y = w == kKnownWindow ? 0.5f : 0.0f;
}
template <int Entry>
void fileDialog(std::int32_t id, const char* title, const char* patterns, const char* name, const char* folder,
                std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, SDLLObject* owner) {
    // The owner is kept apart from the noted line, as a pointer has no fixed text to compare with.
    listNote(Entry, id, title, patterns, name, folder, a, b, c, d);
    listHost.dialogOwner = owner;
}
void filePath(std::int32_t id, char* buffer, std::int32_t size) {
    listNote(kHostGetFilePath, id, size);
    // Clearing the whole buffer gives an unknown id an empty path, and it leaves the last byte
    // zero after strncpy copies at most size - 1 characters.
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    if (id == kChosenDialog) std::strncpy(buffer, listHost.chosenPath.c_str(), static_cast<std::size_t>(size - 1));
}

// Registers a fake for each entry these tests reach, then lets the base class set up and imports
// zylsdk. A failed import is a fatal failure in SetUp, so the test body does not run.
class ListControlsTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        listHost = ListFakeHost{};
        setEntry(kHostAddUIListRow, query<kHostAddUIListRow>);
        setEntry(kHostGetUIListSelectedRow, query<kHostGetUIListSelectedRow>);
        setEntry(kHostSelectUIListRow, query<kHostSelectUIListRow>);
        setEntry(kHostAddUIListColumn, addColumn);
        // Needed by the cell test, which fills the cells through the module's own setter before it
        // reads them.
        setEntry(kHostSetUIListCellText, setCell);
        setEntry(kHostGetUIListCellText, getCell);
        setEntry(kHostAddUIGraphTrace, addTrace);
        setEntry(kHostSetUIGraphTraceColor, setPair);
        setEntry(kHostAddUIGraphTracePoint, addPoint);
        setEntry(kHostSetUIGraphTraceRange, traceRange);
        setEntry(kHostSetUIGraphGridRange, gridRange);
        setEntry(kHostSetUIGraphGridSpacing, gridSpacing);
        setEntry(kHostGetUIGraphGridRange, readGridRange);
        setEntry(kHostGetUIGraphGridSpacing, readGridSpacing);
        setEntry(kHostOpenFileDialog, fileDialog<kHostOpenFileDialog>);
        setEntry(kHostSaveFileDialog, fileDialog<kHostSaveFileDialog>);
        setEntry(kHostGetFilePath, filePath);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("import zylsdk\n"));
    }
    // The repr of a zylsdk call, or the name of what it raised.
    std::string eval(const std::string& call) { return reprOf("zylsdk." + call); }
};

// A table of calls, each with the repr of its result and the exact host lines it must cause. To
// cover a new method, add a row here and its entry in SetUp.
TEST_F(ListControlsTest, MethodsPassTheirDefaultsAndArgumentsToTheirEntries) {
    struct Row {
        const char* call;
        const char* result;
        std::vector<std::string> host;
    };
    // Builds the start of an expected line for window 7 and component 9; rest brings its own
    // leading space. Rows on window 8 or on dialogs spell out the line instead.
    const auto at = [](int entry, const char* rest) { return std::to_string(entry) + " 7 9" + rest; };
    const Row rows[] = {
        // The two-argument forms take -1: at the end, the automatic width, the host's n.
        {"AddUIListRow(7, 9)", "None", {at(kHostAddUIListRow, " -1")}},
        {"AddUIListRow(7, 9, 0)", "None", {at(kHostAddUIListRow, " 0")}},
        {"AddUIListColumn(7, 9)", "None", {at(kHostAddUIListColumn, " -1 ''")}},
        {"AddUIListColumn(7, 9, 60, 'Name')", "None", {at(kHostAddUIListColumn, " 60 'Name'")}},
        {"GetUIListSelectedRow(7, 9)", "2", {at(kHostGetUIListSelectedRow, " -1")}},
        {"GetUIListSelectedRow(7, 9, -1)", "2", {at(kHostGetUIListSelectedRow, " -1")}},
        {"GetUIListSelectedRow(7, 9, 1)", "2", {at(kHostGetUIListSelectedRow, " 1")}},
        {"SelectUIListRow(7, 9, 3)", "None", {at(kHostSelectUIListRow, " 3")}},
        // A line trace, then the script's colour.
        {"AddUIGraphTrace(7, 9, 4, 255)", "None",
         {at(kHostAddUIGraphTrace, " 4 1"), at(kHostSetUIGraphTraceColor, " 4 255")}},
        {"AddUIGraphTracePoint(7, 9, 4, 1.5, -2)", "None", {at(kHostAddUIGraphTracePoint, " 4 1.5 -2")}},
        {"SetUIGraphTraceRange(7, 9, 4, 0, -1, 10, 1)", "None",
         {at(kHostSetUIGraphTraceRange, " 4 width 10 height 2")}},
        {"SetUIGraphGridRange(7, 9, 0, -1, 10, 1.5)", "None", {at(kHostSetUIGraphGridRange, " 0 -1 10 1.5")}},
        {"SetUIGraphGridSpacing(7, 9, 2.5, 0.5)", "None", {at(kHostSetUIGraphGridSpacing, " 2.5 0.5")}},
        {"GetUIGraphGridRange(7, 9)", "(0.0, -1.0, 10.0, 1.0)", {at(kHostGetUIGraphGridRange, "")}},
        {"GetUIGraphGridSpacing(7, 9)", "(2.5, 0.5)", {at(kHostGetUIGraphGridSpacing, "")}},
        {"GetUIGraphGridRange(8, 9)", "(0.0, 0.0, 0.0, 0.0)", {"475 8 9"}},
        {"GetUIGraphGridSpacing(8, 9)", "(0.0, 0.0)", {"476 8 9"}},
        // The pattern list reaches the host unchanged: the host splits it.
        {"OpenFileDialog(3, 'Open', '*.txt;*.log', 'a.txt', 'data', 1, 0, 2, 0)", "None",
         {"478 3 Open *.txt;*.log a.txt data 1 0 2 0"}},
        {"SaveFileDialog(3, 'Save', '*.dbk', '', '', 0, 0, 0, 1)", "None", {"479 3 Save *.dbk   0 0 0 1"}},
        {"GetFilePath(4)", "''", {"536 4 256"}},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so the comparison covers the number and order of the calls too;
        // the AddUIGraphTrace row fails if the colour goes out before the trace.
        listHost.calls.clear();
        EXPECT_EQ(eval(row.call), row.result) << row.call;
        EXPECT_EQ(listHost.calls, row.host) << row.call;
    }
    // Opened from top-level code no script owns the dialog.
    EXPECT_EQ(listHost.dialogOwner, nullptr);
}

TEST_F(ListControlsTest, CellsAndPathsReadBackWhole255CharactersAtMost) {
    // Longer than the 255 characters that fit, so both reads below have to cut.
    const std::string longText(300, 'q');
    ASSERT_TRUE(run("zylsdk.SetUIListCellText(7, 9, 1, 2, '" + longText + "')\n"
                    "zylsdk.SetUIListCellText(7, 9, 0, 0, 'XZVA')\n"
                    "cut = zylsdk.GetUIListCellText(7, 9, 1, 2)\n"))
        << error_;
    EXPECT_EQ(PyUnicode_GetLength(global("cut")), 255);
    EXPECT_EQ(eval("GetUIListCellText(7, 9, 0, 0)"), "'XZVA'");
    // Nothing is stored for window 8, although the same cell of window 7 holds a text.
    EXPECT_EQ(eval("GetUIListCellText(8, 9, 0, 0)"), "''");
    // The folder adds 11 characters, so the path has 311 and is cut to 255 as well.
    listHost.chosenPath = "C:\\flights\\" + longText;
    ASSERT_TRUE(run("path = zylsdk.GetFilePath(5)\n")) << error_;
    EXPECT_EQ(PyUnicode_GetLength(global("path")), 255);
}

TEST_F(ListControlsTest, WrongArgumentsRaiseAndCallNothingAndAnEmptyHostAnswersZero) {
    // Each call is one argument short or has text where a number belongs. The call list is checked
    // after the loop, so a single host call made before parsing failed would show.
    for (const char* call : {"AddUIListRow(7)", "AddUIListColumn(7, 9, 60)", "GetUIListSelectedRow(7, 9, 'n')",
                             "AddUIGraphTrace(7, 9, 4)", "OpenFileDialog(3, 'Open', '*.txt', '', '', 1, 0, 2)",
                             "GetFilePath('5')", "SetUIGraphTraceRange(7, 9, 4, 0, -1, 10)"}) {
        EXPECT_EQ(eval(call), "<TypeError>") << call;
    }
    EXPECT_TRUE(listHost.calls.empty());
    // With the entries gone callHost has nothing to call, so the answers below come from its zero
    // result and from the zeroed buffers of the methods.
    clearHostApi();
    const std::pair<const char*, const char*> empty[] = {
        {"GetUIListSelectedRow(7, 9)", "0"}, {"GetUIListCellText(7, 9, 0, 0)", "''"},
        {"GetFilePath(5)", "''"}, {"GetUIGraphGridRange(7, 9)", "(0.0, 0.0, 0.0, 0.0)"},
        {"AddUIGraphTrace(7, 9, 4, 255)", "None"}, {"GetUIListRowCount(7, 9)", "0"}};
    for (const auto& [call, result] : empty) EXPECT_EQ(eval(call), result) << call;
}

}  // namespace
