#include "plugins/pyhost/pynotices.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "plugins/pyhost/scripthost.h"

namespace {

// File, volume and checklist names and the texts of notices and alerts, with their end marks.
constexpr std::size_t kNoticeTextBytes = 254;

class CopiedText {
public:
    CopiedText() { text_[0] = '\0'; }
    explicit CopiedText(PyObject* text) { copyPythonText(text_, sizeof(text_), text); }
    const char* get() const { return text_; }

private:
    char text_[kNoticeTextBytes];
};

PyObject* nameQuery(PyObject* args, const char* format, int entry) {
    PyObject* text = nullptr;
    if (!PyArg_ParseTuple(args, format, &text)) return nullptr;
    const CopiedText name(text);
    return PyLong_FromLong(callHost<ZylDoesVolumeExistFn>(entry, name.get()) != 0 ? 1 : 0);
}

SDLLObject* scriptOwner() {
    CPythonScript* script = runningScript();
    return script != nullptr ? script->hostObject : nullptr;
}

// Whole seconds toward zero; a duration past the 32-bit range stops at its end, and one that
// is no number is none.
std::int32_t wholeSeconds(float seconds) {
    if (std::isnan(seconds)) return 0;
    const float whole = std::trunc(seconds);
    if (whole >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (whole < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

}  // namespace

PyObject* zylDoesFileExist(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    int where = 0;
    if (!PyArg_ParseTuple(args, "Ui", &text, &where)) return nullptr;
    const CopiedText name(text);
    // The check type goes through as it is: the entry decides where each one looks.
    const std::int32_t found = callHost<ZylDoesFileExistFn>(kHostDoesFileExist, name.get(), std::int32_t{where});
    return PyLong_FromLong(found != 0 ? 1 : 0);
}

PyObject* zylDoesVolumeExist(PyObject*, PyObject* args) { return nameQuery(args, "U", kHostDoesVolumeExist); }

PyObject* zylNoticeToUser(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    float seconds = 0.0f;
    if (!PyArg_ParseTuple(args, "Uf", &text, &seconds)) return nullptr;
    const CopiedText notice(text);
    callHost<ZylNoticeToUserFn>(kHostNoticeToUser, notice.get(), wholeSeconds(seconds));
    return pythonNone();
}

PyObject* zylIsChecklistRunning(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyLong_FromLong(callHost<ZylIsChecklistRunningFn>(kHostIsChecklistRunning) != 0 ? 1 : 0);
}

PyObject* zylRunChecklist(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    if (!PyArg_ParseTuple(args, "U", &text)) return nullptr;
    const CopiedText name(text);
    callHost<ZylRunChecklistFn>(kHostRunChecklist, name.get());
    return pythonNone();
}

PyObject* zylAlertBox(PyObject*, PyObject* args) {
    int id = 0;
    PyObject* messageText = nullptr;
    PyObject* secondText = nullptr;
    int style = 0;
    int icon = 0;
    const Py_ssize_t count = PyTuple_Size(args);
    if (count == 2) {
        if (!PyArg_ParseTuple(args, "iU", &id, &messageText)) return nullptr;
    } else if (count == 5) {
        if (!PyArg_ParseTuple(args, "iUUii", &id, &messageText, &secondText, &style, &icon)) return nullptr;
    } else {
        PyErr_SetString(PyExc_TypeError, "AlertBox takes (id, message) or (id, message, text, integer, integer)");
        return nullptr;
    }
    const CopiedText message(messageText);
    const CopiedText second = secondText != nullptr ? CopiedText(secondText) : CopiedText();
    // The entry takes the second text before the message.
    callHost<ZylAlertBoxFn>(kHostAlertBox, std::int32_t{id}, second.get(), message.get(), std::int32_t{style},
                            std::int32_t{icon}, scriptOwner());
    return pythonNone();
}

PyObject* zylOKCancelBox(PyObject*, PyObject* args) {
    int id = 0;
    HostTextArgument message, okLabel, cancelLabel;
    const char* ok = nullptr;
    const char* cancel = nullptr;
    if (PyTuple_Size(args) == 2) {
        if (!PyArg_ParseTuple(args, "iO&", &id, hostTextArgument, &message)) return nullptr;
    } else {
        if (!PyArg_ParseTuple(args, "iO&O&O&", &id, hostTextArgument, &message, hostTextArgument, &okLabel,
                              hostTextArgument, &cancelLabel))
            return nullptr;
        ok = okLabel.text();
        cancel = cancelLabel.text();
    }
    callHost<ZylOKCancelBoxFn>(kHostOKCancelBox, std::int32_t{id}, message.text(), ok, cancel, scriptOwner());
    return pythonNone();
}

PyObject* zylDebugString(PyObject*, PyObject* args) {
    HostTextArgument text;
    if (!PyArg_ParseTuple(args, "O&", hostTextArgument, &text)) return nullptr;
    callHost<ZylShowMessageFn>(kHostDebugString, text.text());
    return pythonNone();
}
