#include "plugins/pyhost/pystreams.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "plugins/pyhost/zylsdkmodule.h"

namespace {

constexpr std::size_t kReadTextBytes = 512;
constexpr std::size_t kWriteTextBytes = 511;
constexpr std::size_t kTagTextBytes = 7;  // six characters of the tag text
constexpr std::size_t kCommentBytes = 255;

// Reads the script's stream dictionary; false (no entry to call) when it names no open
// stream or a key is no number.
bool openStream(PyObject* dict, SStream* stream) {
    *stream = readStreamDict(dict);
    if (PyErr_Occurred() != nullptr) return false;
    return stream->stream != nullptr;
}

// The stream dictionary and one more object, for the writers.
bool parseWrite(PyObject* args, PyObject** value, SStream* stream, bool* open) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &dict, value)) return false;
    *open = openStream(dict, stream);
    return PyErr_Occurred() == nullptr;
}

// Parses the lone stream dictionary; `open` tells whether it names an open stream.
bool parseStream(PyObject* args, SStream* stream, bool* open) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return false;
    *open = openStream(dict, stream);
    return PyErr_Occurred() == nullptr;
}

template <class Entry>
PyObject* streamAction(PyObject* args, int entry) {
    SStream stream;
    bool open = false;
    if (!parseStream(args, &stream, &open)) return nullptr;
    if (open) callHost<Entry>(entry, &stream);
    return pythonNone();
}

void writeLine(const char* text, SStream* stream) {
    callHost<ZylWriteLineFn>(kHostWriteLine, text, stream);
}

}  // namespace

PyObject* zylOpenStream(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    SStream stream = readStreamDict(dict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    stream.stream = nullptr;
    const bool opened = callHost<ZylOpenStreamFn>(kHostOpenStream, &stream) != 0 && stream.stream != nullptr;
    if (!opened) stream.stream = nullptr;
    PyObject* built = buildStreamDict(stream);
    if (built == nullptr) return nullptr;
    const bool merged = mergeDict(dict, built);
    Py_DECREF(built);
    if (!merged && PyErr_Occurred() != nullptr) return nullptr;
    return PyLong_FromLong(opened ? 1 : 0);
}

PyObject* zylCloseStream(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    SStream stream;
    if (!openStream(dict, &stream)) return PyErr_Occurred() != nullptr ? nullptr : pythonNone();
    callHost<ZylCloseStreamFn>(kHostCloseStream, &stream);
    // The dictionary keeps its "stream"; the handle now names nothing.
    forgetHostStream(handleForHostStream(stream.stream));
    return pythonNone();
}

PyObject* zylSkipObject(PyObject*, PyObject* args) { return streamAction<ZylSkipObjectFn>(args, kHostSkipObject); }

PyObject* zylAdvanceToTag(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    int tag = 0;
    if (!PyArg_ParseTuple(args, "Oi", &dict, &tag)) return nullptr;
    SStream stream;
    if (openStream(dict, &stream)) callHost<ZylAdvanceToTagFn>(kHostAdvanceToTag, std::int32_t{tag}, &stream);
    return PyErr_Occurred() != nullptr ? nullptr : pythonNone();
}

PyObject* zylReadInt(PyObject*, PyObject* args) {
    SStream stream;
    bool open = false;
    if (!parseStream(args, &stream, &open)) return nullptr;
    std::int32_t value = 0;
    if (open) callHost<ZylReadIntFn>(kHostReadInt, &value, &stream);
    return PyLong_FromLong(value);
}

PyObject* zylReadFloat(PyObject*, PyObject* args) {
    SStream stream;
    bool open = false;
    if (!parseStream(args, &stream, &open)) return nullptr;
    float value = 0.0f;
    if (open) callHost<ZylReadFloatFn>(kHostReadFloat, &value, &stream);
    return PyFloat_FromDouble(value);
}

PyObject* zylReadString(PyObject*, PyObject* args) {
    SStream stream;
    bool open = false;
    if (!parseStream(args, &stream, &open)) return nullptr;
    char text[kReadTextBytes] = {};
    if (open) callHost<ZylReadStringFn>(kHostReadString, text, static_cast<std::int32_t>(kReadTextBytes - 1), &stream);
    text[kReadTextBytes - 1] = '\0';
    return hostTextToPython(text);
}

PyObject* zylReadVector(PyObject*, PyObject* args) {
    SStream stream;
    bool open = false;
    if (!parseStream(args, &stream, &open)) return nullptr;
    SDLLVector vector{};
    if (open) callHost<ZylReadVectorFn>(kHostReadVector, &vector, &stream);
    return buildVectorDict(vector);
}

PyObject* zylReadPosition(PyObject*, PyObject* args) {
    SStream stream;
    bool open = false;
    if (!parseStream(args, &stream, &open)) return nullptr;
    SDLLPosition position{};
    if (open) callHost<ZylReadPositionFn>(kHostReadPosition, &position, &stream);
    return buildPositionDict(position);
}

PyObject* zylReadTime(PyObject*, PyObject* args) {
    SStream stream;
    bool open = false;
    if (!parseStream(args, &stream, &open)) return nullptr;
    STime record{};
    if (open) callHost<ZylReadTimeFn>(kHostReadTime, &record, &stream);
    // streams keep times to the second
    const ScriptDateTime time{{record.month, record.day, record.year}, {record.hour, record.minute, record.second, 0}};
    return buildDateTimeDict(time);
}

PyObject* zylReadTimeDelta(PyObject*, PyObject* args) {
    SStream stream;
    bool open = false;
    if (!parseStream(args, &stream, &open)) return nullptr;
    SDLLDuration record{};
    if (open) callHost<ZylReadTimeDeltaFn>(kHostReadTimeDelta, &record, &stream);
    const ScriptTimeDelta delta{record.dYears,   record.dMonths,  record.dDays,     record.dHours,
                                record.dMinutes, record.dSeconds, record.dMillisecs};
    return buildTimeDeltaDict(delta);
}

PyObject* zylReadMessage(PyObject*, PyObject* args) {
    SStream stream;
    bool open = false;
    if (!parseStream(args, &stream, &open)) return nullptr;
    SMessage message;
    std::memset(&message, 0, sizeof(message));
    if (open) callHost<ZylReadMessageFn>(kHostReadMessage, &message, &stream);
    return buildMessageDict(message);
}

PyObject* zylWriteTag(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    PyObject* tagText = nullptr;
    PyObject* commentText = nullptr;
    if (!PyArg_ParseTuple(args, "OUU", &dict, &tagText, &commentText)) return nullptr;
    SStream stream;
    if (!openStream(dict, &stream)) return PyErr_Occurred() != nullptr ? nullptr : pythonNone();
    char tag[kTagTextBytes];
    char comment[kCommentBytes];
    copyPythonText(tag, sizeof(tag), tagText);
    copyPythonText(comment, sizeof(comment), commentText);
    char line[kTagTextBytes + kCommentBytes + 16];
    std::snprintf(line, sizeof(line), "<%s> ---- %s ----", tag, comment);
    writeLine(line, &stream);
    return pythonNone();
}

PyObject* zylWriteInt(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    int value = 0;
    if (!PyArg_ParseTuple(args, "Oi", &dict, &value)) return nullptr;
    SStream stream;
    const std::int32_t word = value;
    if (openStream(dict, &stream)) callHost<ZylWriteIntFn>(kHostWriteInt, &word, &stream);
    return PyErr_Occurred() != nullptr ? nullptr : pythonNone();
}

PyObject* zylWriteFloat(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    float value = 0.0f;
    if (!PyArg_ParseTuple(args, "Of", &dict, &value)) return nullptr;
    SStream stream;
    if (openStream(dict, &stream)) callHost<ZylWriteFloatFn>(kHostWriteFloat, static_cast<const float*>(&value), &stream);
    return PyErr_Occurred() != nullptr ? nullptr : pythonNone();
}

PyObject* zylWriteString(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    PyObject* text = nullptr;
    if (!PyArg_ParseTuple(args, "OU", &dict, &text)) return nullptr;
    SStream stream;
    if (!openStream(dict, &stream)) return PyErr_Occurred() != nullptr ? nullptr : pythonNone();
    char line[kWriteTextBytes];
    copyPythonText(line, sizeof(line), text);
    writeLine(line, &stream);
    return pythonNone();
}

PyObject* zylWriteVector(PyObject*, PyObject* args) {
    PyObject* value = nullptr;
    SStream stream;
    bool open = false;
    if (!parseWrite(args, &value, &stream, &open)) return nullptr;
    const SDLLVector vector = readVectorDict(value);
    if (PyErr_Occurred() != nullptr) return nullptr;
    if (open) callHost<ZylWriteVectorFn>(kHostWriteVector, &vector, &stream);
    return pythonNone();
}

PyObject* zylWritePosition(PyObject*, PyObject* args) {
    PyObject* value = nullptr;
    SStream stream;
    bool open = false;
    if (!parseWrite(args, &value, &stream, &open)) return nullptr;
    const SDLLPosition position = readPositionDict(value);
    if (PyErr_Occurred() != nullptr) return nullptr;
    if (open) callHost<ZylWritePositionFn>(kHostWritePosition, &position, &stream);
    return pythonNone();
}

PyObject* zylWriteTime(PyObject*, PyObject* args) {
    PyObject* value = nullptr;
    SStream stream;
    bool open = false;
    if (!parseWrite(args, &value, &stream, &open)) return nullptr;
    ScriptDateTime time = readDateTimeDict(value);
    if (PyErr_Occurred() != nullptr) return nullptr;
    const STime record{time.date.month, time.date.day,    time.date.year, time.time.hour,
                       time.time.minute, time.time.second, 0};
    if (open) callHost<ZylWriteTimeFn>(kHostWriteTime, &record, &stream);
    return pythonNone();
}

PyObject* zylWriteTimeDelta(PyObject*, PyObject* args) {
    PyObject* value = nullptr;
    SStream stream;
    bool open = false;
    if (!parseWrite(args, &value, &stream, &open)) return nullptr;
    const ScriptTimeDelta delta = readTimeDeltaDict(value);
    if (PyErr_Occurred() != nullptr) return nullptr;
    const SDLLDuration record{delta.years,   delta.months,  delta.days,     delta.hours,
                              delta.minutes, delta.seconds, delta.millisecs};
    if (open) callHost<ZylWriteTimeDeltaFn>(kHostWriteTimeDelta, &record, &stream);
    return pythonNone();
}

PyObject* zylWriteMessage(PyObject*, PyObject* args) {
    PyObject* value = nullptr;
    SStream stream;
    bool open = false;
    if (!parseWrite(args, &value, &stream, &open)) return nullptr;
    const SMessage message = readMessageDict(value);
    if (PyErr_Occurred() != nullptr) return nullptr;
    if (open) callHost<ZylWriteMessageFn>(kHostWriteMessage, &message, &stream);
    return pythonNone();
}
