#include "plugins/pyhost/pyobjects.h"

#include <cstdint>

namespace {

// Names travel in 254-byte buffers, vehicle, path and registration texts in 63-byte ones;
// one byte less reaches the host.
constexpr std::size_t kObjectNameBytes = 254;
constexpr std::size_t kShortTextBytes = 63;

// The script's reference argument; false with the error of a key that is no number.
bool readReferenceArgument(PyObject* dict, SDLLObjectRef* ref) {
    *ref = readObjectRefDict(dict);
    return PyErr_Occurred() == nullptr;
}

// The chain the host hands out as a list of reference dictionaries; the chain goes back to
// the host whatever happens.
PyObject* buildObjectRefList(int entry) {
    SObject* head = nullptr;
    callHost<ZylGetObjectListFn>(entry, &head);
    PyObject* list = PyList_New(0);
    for (const SObject* node = head; list != nullptr && node != nullptr; node = node->next) {
        PyObject* ref = buildObjectRefDict(SDLLObjectRef{node->objectPtr, node->superSig, node->classSig});
        if (ref == nullptr || PyList_Append(list, ref) != 0) Py_CLEAR(list);
        Py_XDECREF(ref);
    }
    callHost<ZylFreeObjectListFn>(kHostFreeObjectList, head);
    return list;
}

// A setter of the optional object and one record dictionary (missing keys read 0).
template <class Entry, class Record>
PyObject* setObjectRecord(PyObject* args, int entry, Record (*read)(PyObject*)) {
    SDLLObjectRef ref{};
    PyObject* dict = nullptr;
    if (!parseOptionalObject(args, 2, &ref, "O", &dict)) return nullptr;
    const Record record = read(dict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    callHost<Entry>(entry, &ref, &record);
    return pythonNone();
}

// The value an entry writes for the optional object, zero when the entry fails; false with
// the parser's exception.
template <class Entry, class Value>
bool readObjectOut(PyObject* args, int entry, Value* value) {
    SDLLObjectRef ref{};
    if (!parseOptionalObject(args, 1, &ref, "")) return false;
    if (callHost<Entry>(entry, &ref, value) == 0) *value = Value{};
    return true;
}

}  // namespace

PyObject* zylGetObject(PyObject*, PyObject* args) {
    PyObject* nameText = nullptr;
    if (!PyArg_ParseTuple(args, "U", &nameText)) return nullptr;
    char name[kObjectNameBytes];
    copyPythonText(name, sizeof(name), nameText);
    SDLLObjectRef ref{};
    if (callHost<ZylGetObjectByNameFn>(kHostGetObject, static_cast<const char*>(name), &ref) == 0) ref = {};
    return buildObjectRefDict(ref);
}

PyObject* zylGetUserObject(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    SDLLObjectRef ref{};
    if (callHost<ZylGetUserObjectFn>(kHostGetUserObject, &ref) == 0) ref = {};
    return buildObjectRefDict(ref);
}

PyObject* zylGetAircraft(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return buildObjectRefList(kHostGetAircraft);
}

PyObject* zylGetObjects(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return buildObjectRefList(kHostGetObjects);
}

PyObject* zylIsObjectValid(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    SDLLObjectRef ref{};
    if (!PyArg_ParseTuple(args, "O", &dict) || !readReferenceArgument(dict, &ref)) return nullptr;
    return PyLong_FromLong(callHost<ZylIsObjectValidFn>(kHostIsObjectValid, &ref) != 0 ? 1 : 0);
}

PyObject* zylObjectType(PyObject*, PyObject* args) {
    std::int32_t type = 0;
    if (!readObjectOut<ZylGetObjectTypeFn>(args, kHostGetObjectType, &type)) return nullptr;
    return PyLong_FromLong(type);
}

PyObject* zylGetObjectName(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    if (!parseOptionalObject(args, 1, &ref, "")) return nullptr;
    char name[kObjectNameBytes] = {};
    if (callHost<ZylGetObjectNameTextFn>(kHostGetObjectNameText, &ref, name, std::int32_t{sizeof(name)}) == 0) {
        name[0] = '\0';
    }
    name[sizeof(name) - 1] = '\0';
    return hostTextToPython(name);
}

PyObject* zylSetObjectName(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    PyObject* nameText = nullptr;
    if (!parseOptionalObject(args, 2, &ref, "U", &nameText)) return nullptr;
    char name[kObjectNameBytes];
    copyPythonText(name, sizeof(name), nameText);
    callHost<ZylSetObjectNameTextFn>(kHostSetObjectNameText, &ref, static_cast<const char*>(name));
    return pythonNone();
}

PyObject* zylGetTailNumber(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    if (!parseOptionalObject(args, 1, &ref, "")) return nullptr;
    char first[kShortTextBytes] = {};
    char second[kShortTextBytes] = {};
    constexpr auto size = std::int32_t{kShortTextBytes};
    if (callHost<ZylGetObjectTailNumberFn>(kHostGetObjectTailNumber, &ref, first, size, second, size) == 0) {
        first[0] = second[0] = '\0';
    }
    first[size - 1] = second[size - 1] = '\0';
    return Py_BuildValue("(NN)", hostTextToPython(first), hostTextToPython(second));
}

PyObject* zylSetTailNumber(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    PyObject* firstText = nullptr;
    PyObject* secondText = nullptr;
    if (!parseOptionalObject(args, 3, &ref, "UU", &firstText, &secondText)) return nullptr;
    char first[kShortTextBytes];
    char second[kShortTextBytes];
    copyPythonText(first, sizeof(first), firstText);
    copyPythonText(second, sizeof(second), secondText);
    callHost<ZylSetObjectTailNumberFn>(kHostSetObjectTailNumber, &ref, static_cast<const char*>(first),
                                       static_cast<const char*>(second));
    return pythonNone();
}

PyObject* loadObjectModel(PyObject* args, int entry) {
    SDLLObjectRef ref{};
    PyObject* nameText = nullptr;
    int tag = 0;
    if (!parseOptionalObject(args, 3, &ref, "Ui", &nameText, &tag)) return nullptr;
    char name[kObjectNameBytes];
    copyPythonText(name, sizeof(name), nameText);
    callHost<ZylLoadObjectModelFn>(entry, &ref, static_cast<const char*>(name), std::int32_t{tag});
    return pythonNone();
}

PyObject* selectObjectModel(PyObject* args, int entry) {
    SDLLObjectRef ref{};
    int tag = 0;
    if (!parseOptionalObject(args, 2, &ref, "i", &tag)) return nullptr;
    callHost<ZylSelectObjectModelFn>(entry, &ref, std::int32_t{tag});
    return pythonNone();
}

// The host's creation takes no position: the new vehicle is placed afterwards, as a script's
// SetPosition would place it.
PyObject* zylCreateVehicle(PyObject*, PyObject* args) {
    PyObject* nameText = nullptr;
    PyObject* pathText = nullptr;
    PyObject* positionDict = nullptr;
    if (!PyArg_ParseTuple(args, "UUO", &nameText, &pathText, &positionDict)) return nullptr;
    const SDLLPosition position = readPositionDict(positionDict);
    if (PyErr_Occurred() != nullptr) return nullptr;
    char name[kShortTextBytes];
    char path[kShortTextBytes];
    copyPythonText(name, sizeof(name), nameText);
    copyPythonText(path, sizeof(path), pathText);
    SDLLObjectRef ref{};
    callHost<ZylCreateVehicleFn>(kHostCreateVehicle, &ref, static_cast<const char*>(name),
                                 static_cast<const char*>(path));
    if (ref.objectPtr != 0) {
        callHost<ZylSetObjectPositionFn>(kHostSetObjectPosition, &ref, &position);
    } else {
        ref = {};
    }
    return buildObjectRefDict(ref);
}

PyObject* zylDisposeVehicle(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    SDLLObjectRef ref{};
    if (!PyArg_ParseTuple(args, "O", &dict) || !readReferenceArgument(dict, &ref)) return nullptr;
    callHost<ZylDisposeVehicleFn>(kHostDisposeVehicle, &ref);
    return pythonNone();
}

PyObject* zylSetVehiclePath(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    PyObject* pathText = nullptr;
    SDLLObjectRef ref{};
    if (!PyArg_ParseTuple(args, "OU", &dict, &pathText) || !readReferenceArgument(dict, &ref)) return nullptr;
    char path[kShortTextBytes];
    copyPythonText(path, sizeof(path), pathText);
    callHost<ZylSetVehiclePathFn>(kHostSetVehiclePath, &ref, static_cast<const char*>(path));
    return pythonNone();
}

PyObject* zylGestalt(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    int mask = 0;
    if (!parseOptionalObject(args, 2, &ref, "i", &mask)) return nullptr;
    return PyLong_FromLong(callHost<ZylGetObjectGestaltFn>(kHostGetObjectGestalt, &ref, std::int32_t{mask}));
}

PyObject* changeObjectGestalt(PyObject* args, int entry) {
    SDLLObjectRef ref{};
    int flags = 0;
    if (!parseOptionalObject(args, 2, &ref, "i", &flags)) return nullptr;
    callHost<ZylChangeObjectGestaltFn>(entry, &ref, std::int32_t{flags});
    return pythonNone();
}

PyObject* zylGetPosition(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    if (!parseOptionalObject(args, 1, &ref, "")) return nullptr;
    return buildPositionDict(callHost<ZylGetObjectPositionFn>(kHostGetObjectPosition, &ref));
}

PyObject* zylSetPosition(PyObject*, PyObject* args) {
    return setObjectRecord<ZylSetObjectPositionFn>(args, kHostSetObjectPosition, readPositionDict);
}

PyObject* objectVectorByValue(PyObject* args, int entry) {
    SDLLObjectRef ref{};
    if (!parseOptionalObject(args, 1, &ref, "")) return nullptr;
    return buildVectorDict(callHost<ZylGetObjectVectorFn>(entry, &ref));
}

PyObject* objectVectorByOut(PyObject* args, int entry) {
    SDLLVector vector{};
    if (!readObjectOut<ZylGetObjectStateVectorFn>(args, entry, &vector)) return nullptr;
    return buildVectorDict(vector);
}

PyObject* setObjectVector(PyObject* args, int entry) {
    return setObjectRecord<ZylSetObjectVectorFn>(args, entry, readVectorDict);
}

PyObject* objectFloat(PyObject* args, int entry) {
    float value = 0.0f;
    if (!readObjectOut<ZylGetObjectStateFloatFn>(args, entry, &value)) return nullptr;
    return PyFloat_FromDouble(value);
}

PyObject* objectInt(PyObject* args, int entry) {
    std::int32_t value = 0;
    if (!readObjectOut<ZylGetObjectStateIntFn>(args, entry, &value)) return nullptr;
    return PyLong_FromLong(value);
}

PyObject* zylSetSpeed(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    float speed = 0.0f;
    if (!parseOptionalObject(args, 2, &ref, "f", &speed)) return nullptr;
    callHost<ZylSetObjectSpeedFn>(kHostSetObjectSpeed, &ref, static_cast<const float*>(&speed));
    return pythonNone();
}

PyObject* zylGetEngineState(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    int engine = 0;
    if (!parseOptionalObject(args, 2, &ref, "i", &engine)) return nullptr;
    return PyLong_FromLong(callHost<ZylGetObjectEngineStateFn>(kHostGetObjectEngineState, &ref, std::int32_t{engine}));
}

PyObject* zylAllEnginesRunning(PyObject*, PyObject* args) {
    SDLLObjectRef ref{};
    if (!parseOptionalObject(args, 1, &ref, "")) return nullptr;
    return PyLong_FromLong(callHost<ZylObjectAllEnginesRunningFn>(kHostObjectAllEnginesRunning, &ref));
}

PyObject* objectAction(PyObject* args, int entry) {
    SDLLObjectRef ref{};
    if (!parseOptionalObject(args, 1, &ref, "")) return nullptr;
    callHost<ZylObjectActionFn>(entry, &ref);
    return pythonNone();
}
