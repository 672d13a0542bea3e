#include "plugins/pyhost/pywindows.h"

#include <climits>
#include <cstddef>
#include <cstdint>

#include "plugins/pyhost/scripthost.h"

namespace {

// The host's window and widget entries; every control entry takes (window, component) first.
using OpenWindowEntry = void (*)(std::int32_t, const char*, SDLLObject*);
using WindowActionEntry = void (*)(std::int32_t);                       // 375, 520, 521
using WindowQueryEntry = std::int32_t (*)(std::int32_t);                // 377
using ComponentTypeEntry = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t);
using ControlTextEntry = const char* (*)(std::int32_t, std::int32_t);
using ControlIntEntry = std::int32_t (*)(std::int32_t, std::int32_t);
using ControlAction2Entry = void (*)(std::int32_t, std::int32_t);
using ControlAction3Entry = void (*)(std::int32_t, std::int32_t, std::int32_t);
using ControlAction4Entry = void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using ControlAction5Entry = void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using ControlSetText2Entry = void (*)(std::int32_t, std::int32_t, const char*);
using ControlSetText3Entry = void (*)(std::int32_t, std::int32_t, std::int32_t, const char*);
using ControlSetText4Entry = void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*);
using PopupSelectionEntry = std::int32_t (*)(std::int32_t, std::int32_t, char*);

// The selected pop-up item's text comes back in this buffer; the host copies at most 255
// characters into it.
constexpr std::size_t kPopupTextBytes = 256;

// The usual call passes exactly `count` ints in range: read them straight from the tuple, as
// "i" would, without the format parser (for a list cell it cost more than the host's own
// work). False, with nothing set, for anything else: the caller then hands the tuple to
// PyArg_ParseTuple, which converts or raises as it always has.
bool readIntsDirectly(PyObject* args, int count, int* values) {
    for (int i = 0; i < count; ++i) {
        PyObject* item = PyTuple_GET_ITEM(args, i);
        if (!PyLong_Check(item)) return false;
        int overflow = 0;
        const long value = PyLong_AsLongAndOverflow(item, &overflow);
        if (overflow != 0 || value < INT_MIN || value > INT_MAX) return false;
        values[i] = static_cast<int>(value);
    }
    return true;
}

bool holdsItems(PyObject* args, Py_ssize_t count) { return PyTuple_Check(args) && PyTuple_GET_SIZE(args) == count; }

// Up to five integers of a method's arguments (all "i"); false with the parser's exception.
// The "l" of CloseWindow, IsWindowOpen and IsComponentType is the 32-bit long of the scripts'
// first platform: "i" keeps its range.
bool parseInts(PyObject* args, int count, int* values) {
    static const char* const formats[] = {"", "i", "ii", "iii", "iiii", "iiiii"};
    if (count < 0 || count > 5) return false;
    if (holdsItems(args, count) && readIntsDirectly(args, count, values)) return true;
    return PyArg_ParseTuple(args, formats[count], &values[0], &values[1], &values[2], &values[3], &values[4]) != 0;
}

// `count` integers, then a text ("s"-like, handed to the host in code page 1252).
bool parseIntsAndText(PyObject* args, int count, int* values, HostTextArgument* text) {
    if (count < 2 || count > 4) return false;
    // With the integers read, the parser would call the text's converter next: its answer is
    // the parser's.
    if (holdsItems(args, count + 1) && readIntsDirectly(args, count, values))
        return hostTextArgument(PyTuple_GET_ITEM(args, count), text) != 0;
    switch (count) {
    case 2: return PyArg_ParseTuple(args, "iiO&", &values[0], &values[1], hostTextArgument, text) != 0;
    case 3: return PyArg_ParseTuple(args, "iiiO&", &values[0], &values[1], &values[2], hostTextArgument, text) != 0;
    case 4:
        return PyArg_ParseTuple(args, "iiiiO&", &values[0], &values[1], &values[2], &values[3], hostTextArgument,
                                text) != 0;
    default: return false;
    }
}

// A control the host could not find answers a null text: the empty string.
PyObject* controlTextToPython(const char* text) {
    return text == nullptr ? PyUnicode_FromStringAndSize("", 0) : hostTextToPython(text);
}

PyObject* windowAction(PyObject* args, int entry) {
    int window = 0;
    if (!PyArg_ParseTuple(args, "i", &window)) return nullptr;
    callHost<WindowActionEntry>(entry, window);
    return pythonNone();
}

PyObject* menuSwitch(PyObject* args, int entry) {
    int values[5] = {};
    if (!parseInts(args, 5, values)) return nullptr;
    // Any nonzero flag sets the mark; the host keeps 0 or 1.
    callHost<ControlAction5Entry>(entry, values[0], values[1], values[2], values[3], values[4] != 0 ? 1 : 0);
    return pythonNone();
}

}  // namespace

PyObject* zylOpenWindow(PyObject*, PyObject* args) {
    int window = 0;
    HostTextArgument templateName;
    if (!PyArg_ParseTuple(args, "iO&", &window, hostTextArgument, &templateName)) return nullptr;
    // Opened from a module's top-level code (no script running) the window has no owner, and
    // its events reach no script.
    CPythonScript* script = runningScript();
    SDLLObject* owner = script != nullptr ? script->hostObject : nullptr;
    callHost<OpenWindowEntry>(kHostOpenWindow, window, templateName.text(), owner);
    return pythonNone();
}

PyObject* zylCloseWindow(PyObject*, PyObject* args) { return windowAction(args, kHostCloseWindow); }
PyObject* zylHideWindow(PyObject*, PyObject* args) { return windowAction(args, kHostHideWindow); }
PyObject* zylShowWindow(PyObject*, PyObject* args) { return windowAction(args, kHostShowWindow); }

PyObject* zylIsWindowOpen(PyObject*, PyObject* args) {
    int window = 0;
    if (!PyArg_ParseTuple(args, "i", &window)) return nullptr;
    return PyLong_FromLong(callHost<WindowQueryEntry>(kHostIsWindowOpen, window) != 0 ? 1 : 0);
}

PyObject* zylIsComponentType(PyObject*, PyObject* args) {
    int values[5] = {};
    if (!parseInts(args, 3, values)) return nullptr;
    const std::int32_t answer = callHost<ComponentTypeEntry>(kHostIsComponentType, values[0], values[1], values[2]);
    return PyLong_FromLong(answer != 0 ? 1 : 0);
}

PyObject* zylCheckUIMenuItem(PyObject*, PyObject* args) { return menuSwitch(args, kHostCheckUIMenuItem); }
PyObject* zylEnableUIMenuItem(PyObject*, PyObject* args) { return menuSwitch(args, kHostEnableUIMenuItem); }

PyObject* zylGetUIPopupItemSelection(PyObject*, PyObject* args) {
    int values[5] = {};
    if (!parseInts(args, 2, values)) return nullptr;
    char text[kPopupTextBytes] = {};
    const std::int32_t item = callHost<PopupSelectionEntry>(kHostGetUIPopupItemSelection, values[0], values[1], text);
    text[sizeof(text) - 1] = '\0';
    return Py_BuildValue("(lN)", static_cast<long>(item), hostTextToPython(text));
}

PyObject* controlText(PyObject* args, int entry) {
    int values[5] = {};
    if (!parseInts(args, 2, values)) return nullptr;
    return controlTextToPython(callHost<ControlTextEntry>(entry, values[0], values[1]));
}

PyObject* controlInt(PyObject* args, int entry) {
    int values[5] = {};
    if (!parseInts(args, 2, values)) return nullptr;
    return PyLong_FromLong(callHost<ControlIntEntry>(entry, values[0], values[1]));
}

PyObject* controlAction(PyObject* args, int entry, int ints) {
    int v[5] = {};
    if (!parseInts(args, ints, v)) return nullptr;
    switch (ints) {
    case 2: callHost<ControlAction2Entry>(entry, v[0], v[1]); break;
    case 3: callHost<ControlAction3Entry>(entry, v[0], v[1], v[2]); break;
    case 4: callHost<ControlAction4Entry>(entry, v[0], v[1], v[2], v[3]); break;
    case 5: callHost<ControlAction5Entry>(entry, v[0], v[1], v[2], v[3], v[4]); break;
    default: break;
    }
    return pythonNone();
}

PyObject* controlSetText(PyObject* args, int entry, int ints) {
    int v[5] = {};
    HostTextArgument text;
    if (!parseIntsAndText(args, ints, v, &text)) return nullptr;
    switch (ints) {
    case 2: callHost<ControlSetText2Entry>(entry, v[0], v[1], text.text()); break;
    case 3: callHost<ControlSetText3Entry>(entry, v[0], v[1], v[2], text.text()); break;
    case 4: callHost<ControlSetText4Entry>(entry, v[0], v[1], v[2], v[3], text.text()); break;
    default: break;
    }
    return pythonNone();
}
