#include "plugins/pyhost/pysound.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "plugins/pyhost/zylsdkmodule.h"

namespace {

// Sound and movie names travel in 255 bytes: at most 254 characters reach the host.
constexpr std::size_t kSoundNameBytes = 255;
constexpr std::int32_t kMuteTag = ZYL_TAG('m', 'u', 't', 'e');

void muteSound(std::int32_t handle) { callHost<ZylSetSoundOwnerFn>(kHostSetSoundOwner, handle, 0, kMuteTag); }

// The name and the mute flag: one argument is the name alone, any other count both.
bool parseNameAndMute(PyObject* args, const char* longFormat, PyObject** name, int* mute) {
    *mute = 0;
    const char* shortFormat = longFormat[0] == 'U' ? "U" : "O";
    if (PyTuple_Size(args) == 1) return PyArg_ParseTuple(args, shortFormat, name) != 0;
    return PyArg_ParseTuple(args, longFormat, name, mute) != 0;
}

template <class Entry>
PyObject* soundValue(PyObject* args, int entry) {
    int handle = 0;
    float value = 0.0f;
    if (!PyArg_ParseTuple(args, "if", &handle, &value)) return nullptr;
    callHost<Entry>(entry, std::int32_t{handle}, value);
    return pythonNone();
}

// The dictionary is borrowed from the argument tuple: read, never kept.
template <class Entry>
PyObject* soundVector(PyObject* args, int entry) {
    int handle = 0;
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &handle, &dict)) return nullptr;
    const SDLLVector vector = readVectorDict(dict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    callHost<Entry>(entry, std::int32_t{handle}, static_cast<const SDLLVector*>(&vector));
    return pythonNone();
}

}  // namespace

PyObject* zylPlaySound(PyObject*, PyObject* args) {
    PyObject* name = nullptr;
    int mute = 0;
    if (!parseNameAndMute(args, "Ui", &name, &mute)) return nullptr;
    char fileName[kSoundNameBytes];
    copyPythonText(fileName, sizeof(fileName), name);
    const std::int32_t handle = callHost<ZylPlaySoundFileFn>(kHostPlaySoundFile, static_cast<const char*>(fileName));
    if (mute != 0) muteSound(handle);
    return PyLong_FromLong(handle);
}

PyObject* zylPlaySounds(PyObject*, PyObject* args) {
    PyObject* list = nullptr;
    int mute = 0;
    if (!parseNameAndMute(args, "Oi", &list, &mute)) return nullptr;
    if (!PyList_Check(list)) {
        PyErr_Format(PyExc_TypeError, "a list of sound names is required, not %.100s", Py_TYPE(list)->tp_name);
        return nullptr;
    }
    float delay = 0.0f;
    // The size is asked again before each item: the list is the script's and may change.
    for (Py_ssize_t i = 0; i < PyList_Size(list); ++i) {
        PyObject* item = PyList_GetItem(list, i);
        char name[kSoundNameBytes];
        if (!copyPythonText(name, sizeof(name), item)) {
            // The sounds already started play on.
            PyErr_Format(PyExc_TypeError, "sound name %zd is no text but %.100s", i, Py_TYPE(item)->tp_name);
            return nullptr;
        }
        char path[kSoundNameBytes + 6];
        if (std::strchr(name, '\\') == nullptr) {
            std::snprintf(path, sizeof(path), "sound\\%s", name);
        } else {
            std::snprintf(path, sizeof(path), "%s", name);
        }
        float length = 0.0f;
        const std::int32_t handle =
            callHost<ZylLoadSoundFileFn>(kHostLoadSoundFile, static_cast<const char*>(path), delay, &length);
        delay += length;
        if (mute != 0) muteSound(handle);
    }
    return pythonNone();
}

PyObject* zylStopSound(PyObject*, PyObject* args) {
    int handle = 0;
    if (!PyArg_ParseTuple(args, "i", &handle)) return nullptr;
    callHost<ZylSoundHandleFn>(kHostStopSound, static_cast<std::uint32_t>(handle));
    return pythonNone();
}

PyObject* zylIsSoundValid(PyObject*, PyObject* args) {
    int handle = 0;
    if (!PyArg_ParseTuple(args, "i", &handle)) return nullptr;
    return PyLong_FromLong(callHost<ZylSoundHandleFn>(kHostIsSoundValid, static_cast<std::uint32_t>(handle)));
}

PyObject* zylSetSoundVolume(PyObject*, PyObject* args) {
    return soundValue<ZylSetSoundVolumeFn>(args, kHostSetSoundVolume);
}

PyObject* zylSetSoundPosition(PyObject*, PyObject* args) {
    int handle = 0;
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &handle, &dict)) return nullptr;
    const SDLLPosition position = readPositionDict(dict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    callHost<ZylSetSoundPositionFn>(kHostSetSoundPosition, std::int32_t{handle},
                                    static_cast<const SDLLPosition*>(&position));
    return pythonNone();
}

PyObject* zylSetSoundDirection(PyObject*, PyObject* args) {
    return soundVector<ZylSetSoundVectorFn>(args, kHostSetSoundDirection);
}

PyObject* zylSetSoundVelocity(PyObject*, PyObject* args) {
    return soundVector<ZylSetSoundVectorFn>(args, kHostSetSoundVelocity);
}

PyObject* zylSetSoundFrequency(PyObject*, PyObject* args) {
    return soundValue<ZylSetSoundFrequencyFn>(args, kHostSetSoundFrequency);
}

PyObject* zylPlayMovie(PyObject*, PyObject* args) {
    PyObject* name = nullptr;
    int x = 0;
    int y = 0;
    int closeWhenDone = 0;
    if (!PyArg_ParseTuple(args, "Uiii", &name, &x, &y, &closeWhenDone)) return nullptr;
    char fileName[kSoundNameBytes];
    copyPythonText(fileName, sizeof(fileName), name);
    callHost<ZylPlayMovieFn>(kHostPlayMovie, static_cast<const char*>(fileName), std::int32_t{x}, std::int32_t{y},
                             std::int32_t{closeWhenDone});
    return pythonNone();
}
