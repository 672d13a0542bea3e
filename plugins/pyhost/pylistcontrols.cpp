/*
 * Turns Python calls on lists, graphs and file dialogs into calls of numbered host entries. A
 * method first unpacks its argument tuple and returns nullptr with the Python error set if that
 * fails, so the host is not called with half-read values; callHost then forwards them. Setters
 * drop the host's answer and return None, while getters pass zeroed locals to the host and convert
 * what it left there. A file dialog takes two calls: one opens it under an id and returns None,
 * the other reads the chosen path by that id.
 */
#include "plugins/pyhost/pylistcontrols.h"

#include <cstdint>

#include "plugins/pyhost/scripthost.h"

namespace {

// The host copies at most 255 characters of a cell or a chosen path and the end mark.
constexpr std::int32_t kTextBytes = ZYL_UI_TEXT_CAPACITY;

// "at the end" for a row or a column, and "an automatic width" for a new column.
constexpr int kAtEnd = -1;

// A trace drawn as a line (kind 0 draws points).
constexpr std::int32_t kLineTrace = 1;

// The two-argument form of the optional methods takes the default -1 as its third integer.
bool parseWithDefault(PyObject* args, int* window, int* component, int* value) {
    *value = kAtEnd;
    // Exactly two arguments take the short form: (7, 9) leaves value at -1, (7, 9, 0) sets it to
    // 0. One or four arguments fall through to the three-integer format, which raises the
    // TypeError.
    if (PyTuple_Size(args) == 2) return PyArg_ParseTuple(args, "ii", window, component) != 0;
    return PyArg_ParseTuple(args, "iii", window, component, value) != 0;
}

// Shared by the open and save methods, which differ only in the entry number. All nine arguments
// are required: the id, four texts and four integers, which go to the host in the order the script
// gave them.
PyObject* fileDialog(PyObject* args, int entry) {
    int id = 0;
    HostTextArgument title, patterns, fileName, folder;
    int flags[4] = {};
    // Each O& uses up two items of the argument list, the converter and its target, so the pairs
    // must stay in step with the format string.
    if (!PyArg_ParseTuple(args, "iO&O&O&O&iiii", &id, hostTextArgument, &title, hostTextArgument, &patterns,
                          hostTextArgument, &fileName, hostTextArgument, &folder, &flags[0], &flags[1], &flags[2],
                          &flags[3]))
        return nullptr;
    // Owned by the running script as its windows are, so the result reaches its EventNotice.
    CPythonScript* script = runningScript();
    // Top-level code has no running script, so the pointer is tested before hostObject is read and
    // the dialog is then opened with a null owner.
    SDLLObject* owner = script != nullptr ? script->hostObject : nullptr;
    callHost<ZylFileDialogFn>(entry, id, title.text(), patterns.text(), fileName.text(), folder.text(), flags[0],
                              flags[1], flags[2], flags[3], owner);
    return pythonNone();
}

}  // namespace

// Takes two or four arguments. Three raise TypeError, because a width has to come with a title:
// (7, 9) sends width -1 and an empty title, (7, 9, 60, 'Name') sends both as given. The text in
// the long form is why parseWithDefault does not serve here.
PyObject* zylAddUIListColumn(PyObject*, PyObject* args) {
    int window = 0;
    int component = 0;
    // The third integer is the width entry 446 takes: -1, the default, sizes the column itself.
    int width = kAtEnd;
    HostTextArgument title;
    if (PyTuple_Size(args) == 2) {
        if (!PyArg_ParseTuple(args, "ii", &window, &component)) return nullptr;
    } else if (!PyArg_ParseTuple(args, "iiiO&", &window, &component, &width, hostTextArgument, &title)) {
        return nullptr;
    }
    callHost<ZylAddListColumnFn>(kHostAddUIListColumn, window, component, width, title.text());
    return pythonNone();
}

PyObject* zylAddUIListRow(PyObject*, PyObject* args) {
    int window = 0, component = 0, row = 0;
    if (!parseWithDefault(args, &window, &component, &row)) return nullptr;
    callHost<ZylQueryWidgetIntFn>(kHostAddUIListRow, window, component, row);
    return pythonNone();
}

// The third integer goes to the host unchanged and its answer comes back as a Python int, 0 when
// the entry is absent.
PyObject* zylGetUIListSelectedRow(PyObject*, PyObject* args) {
    int window = 0, component = 0, n = 0;
    if (!parseWithDefault(args, &window, &component, &n)) return nullptr;
    return PyLong_FromLong(callHost<ZylQueryWidgetIntFn>(kHostGetUIListSelectedRow, window, component, n));
}

// The row has no default here, so a call with two arguments raises TypeError.
PyObject* zylSelectUIListRow(PyObject*, PyObject* args) {
    int window = 0, component = 0, row = 0;
    if (!PyArg_ParseTuple(args, "iii", &window, &component, &row)) return nullptr;
    callHost<ZylQueryWidgetIntFn>(kHostSelectUIListRow, window, component, row);
    return pythonNone();
}

PyObject* zylGetUIListCellText(PyObject*, PyObject* args) {
    int window = 0, component = 0, row = 0, column = 0;
    if (!PyArg_ParseTuple(args, "iiii", &window, &component, &row, &column)) return nullptr;
    // Zeroed first, so a host that writes nothing yields an empty string.
    char text[kTextBytes] = {};
    // This entry is given no buffer size, so the array must not become smaller than what the host
    // writes, 255 characters and the end mark.
    callHost<ZylGetListCellTextFn>(kHostGetUIListCellText, window, component, row, column, text);
    text[sizeof(text) - 1] = '\0';
    return hostTextToPython(text);
}

PyObject* zylAddUIGraphTrace(PyObject*, PyObject* args) {
    int window = 0, component = 0, trace = 0, colour = 0;
    if (!PyArg_ParseTuple(args, "iiii", &window, &component, &trace, &colour)) return nullptr;
    // Entry 463 takes the trace's kind, not a colour: a line trace, then the script's colour.
    callHost<ZylAddGraphTraceFn>(kHostAddUIGraphTrace, window, component, trace, kLineTrace);
    // Must follow the call above, since it addresses the trace by the number that call adds. For
    // (7, 9, 4, 255) the host sees 7 9 4 1 and then 7 9 4 255.
    callHost<ZylSetWidgetPairFn>(kHostSetUIGraphTraceColor, window, component, trace, colour);
    return pythonNone();
}

PyObject* zylAddUIGraphTracePoint(PyObject*, PyObject* args) {
    int window = 0, component = 0, trace = 0;
    float x = 0.0f, y = 0.0f;
    // The f format also accepts Python integers and narrows to single precision, so -2 arrives as
    // -2.0f.
    if (!PyArg_ParseTuple(args, "iiiff", &window, &component, &trace, &x, &y)) return nullptr;
    callHost<ZylAddGraphPointFn>(kHostAddUIGraphTracePoint, window, component, trace, x, y);
    return pythonNone();
}

PyObject* zylSetUIGraphTraceRange(PyObject*, PyObject* args) {
    int window = 0, component = 0, trace = 0;
    float range[4] = {};
    if (!PyArg_ParseTuple(args, "iiiffff", &window, &component, &trace, &range[0], &range[1], &range[2], &range[3]))
        return nullptr;
    // The four floats are the two corners, first x and y, then second x and y: 0, -1, 10, 1 spans
    // 10 across and 2 up.
    callHost<ZylSetGraphTraceRangeFn>(kHostSetUIGraphTraceRange, window, component, trace, range[0], range[1],
                                      range[2], range[3]);
    return pythonNone();
}

PyObject* zylSetUIGraphGridRange(PyObject*, PyObject* args) {
    int window = 0, component = 0;
    float range[4] = {};
    if (!PyArg_ParseTuple(args, "iiffff", &window, &component, &range[0], &range[1], &range[2], &range[3]))
        return nullptr;
    callHost<ZylSetGraphRangeFn>(kHostSetUIGraphGridRange, window, component, range[0], range[1], range[2], range[3]);
    return pythonNone();
}

PyObject* zylSetUIGraphGridSpacing(PyObject*, PyObject* args) {
    int window = 0, component = 0;
    float x = 0.0f, y = 0.0f;
    if (!PyArg_ParseTuple(args, "iiff", &window, &component, &x, &y)) return nullptr;
    callHost<ZylSetGraphSpacingFn>(kHostSetUIGraphGridSpacing, window, component, x, y);
    return pythonNone();
}

PyObject* zylGetUIGraphGridRange(PyObject*, PyObject* args) {
    int window = 0, component = 0;
    if (!PyArg_ParseTuple(args, "ii", &window, &component)) return nullptr;
    // Zeros are the answer when the host fills nothing, so the script still gets a tuple of four
    // floats.
    float range[4] = {};
    callHost<ZylGetGraphRangeFn>(kHostGetUIGraphGridRange, window, component, &range[0], &range[1], &range[2],
                                 &range[3]);
    // The d format reads doubles; widening a float to double is exact.
    return Py_BuildValue("(dddd)", double{range[0]}, double{range[1]}, double{range[2]}, double{range[3]});
}

PyObject* zylGetUIGraphGridSpacing(PyObject*, PyObject* args) {
    int window = 0, component = 0;
    if (!PyArg_ParseTuple(args, "ii", &window, &component)) return nullptr;
    float spacing[2] = {};
    callHost<ZylGetGraphSpacingFn>(kHostGetUIGraphGridSpacing, window, component, &spacing[0], &spacing[1]);
    return Py_BuildValue("(dd)", double{spacing[0]}, double{spacing[1]});
}

PyObject* zylOpenFileDialog(PyObject*, PyObject* args) { return fileDialog(args, kHostOpenFileDialog); }
PyObject* zylSaveFileDialog(PyObject*, PyObject* args) { return fileDialog(args, kHostSaveFileDialog); }

PyObject* zylGetFilePath(PyObject*, PyObject* args) {
    int id = 0;
    if (!PyArg_ParseTuple(args, "i", &id)) return nullptr;
    char path[kTextBytes] = {};
    // Unlike the cell entry this one is told the capacity, end mark included.
    callHost<ZylGetFilePathFn>(kHostGetFilePath, id, path, kTextBytes);
    path[sizeof(path) - 1] = '\0';
    return hostTextToPython(path);
}
