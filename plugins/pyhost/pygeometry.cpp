/*
 * Turns Python arguments into host records, calls one host entry and turns the answer back into a
 * Python number, dictionary or tuple. Methods that take dictionaries read all of them first and
 * then test once for a pending error, so a bad dictionary raises before the host is called. Output
 * records start zeroed, so an entry that fills in nothing yields zeros. Names and coordinate texts
 * pass through fixed local buffers and are cut to fit.
 */
#include "plugins/pyhost/pygeometry.h"

#include <cstdint>

namespace {

// Names of world objects and the texts of a made position, with their end marks.
constexpr std::size_t kGeometryNameBytes = 254;
constexpr std::size_t kPositionTextBytes = 63;

// A number read from a dictionary that is no number leaves its TypeError pending: the call
// raises it instead of handing the host a record of zeros.
bool dictReadFailed() { return PyErr_Occurred() != nullptr; }

// Indexes outside the axes and buttons the host knows go to it unchanged: it answers for them.
template <class Entry>
PyObject* joystickInt(PyObject* args, int entry) {
    // Entry must be the function type that belongs to the entry number, as the number alone does
    // not give callHost the signature.
    int index = 0;
    if (!PyArg_ParseTuple(args, "i", &index)) return nullptr;
    return PyLong_FromLong(callHost<Entry>(entry, index));
}

PyObject* wrapDegrees(PyObject* args, int entry) {
    float angle = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &angle)) return nullptr;
    // The angle travels as a 32-bit float and is widened on return, so 0.1 can come back as
    // 0.10000000149011612.
    return PyFloat_FromDouble(callHost<ZylWrapDegreesFn>(entry, angle));
}

PyObject* wrapRadians(PyObject* args, int entry) {
    float angle = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &angle)) return nullptr;
    return PyFloat_FromDouble(callHost<ZylWrapRadiansFn>(entry, angle));
}

// False means that a Python error is set, so callers return null at once and leave the records
// unused. Any object parses as "O"; what is wrong with it shows when its fields are read.
bool parseTwoPositions(PyObject* args, SDLLPosition* a, SDLLPosition* b) {
    PyObject* first = nullptr;
    PyObject* second = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &first, &second)) return false;
    *a = readPositionDict(first);
    *b = readPositionDict(second);
    return !dictReadFailed();
}

PyObject* moveByVector(PyObject* args, int entry) {
    PyObject* positionDict = nullptr;
    PyObject* vectorDict = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &positionDict, &vectorDict)) return nullptr;
    const SDLLPosition position = readPositionDict(positionDict);
    const SDLLVector vector = readVectorDict(vectorDict);
    // One test covers both dictionaries. It has to come before the host call, since a method must
    // not return a result while an error is pending.
    if (dictReadFailed()) return nullptr;
    SDLLPosition moved{};
    callHost<ZylMovePositionFn>(entry, &moved, &position, &vector);
    return buildPositionDict(moved);
}

ScriptTime timeOf(const SDLLTime& time) { return {time.hour, time.minute, time.second, time.millisecond}; }

// Leaves a failed read pending, so callers must test dictReadFailed before they use the record.
// The key for the milliseconds is "msecs", unlike the field's name.
SDLLTime readTime(PyObject* dict) {
    return {readDictInt(dict, "hour"), readDictInt(dict, "minute"), readDictInt(dict, "second"),
            readDictInt(dict, "msecs")};
}

}  // namespace

// Pitch, course and distance go under "p", "h" and "r", the keys readPolarDict reads, so a result
// can be passed back in. The "d" format fits because float arguments are promoted to double in a
// variadic call.
PyObject* buildPolarDict(const SDLLPolar& polar) {
    return Py_BuildValue("{s:d,s:d,s:d}", "p", polar.pitch, "h", polar.course, "r", polar.distance);
}

SDLLPolar readPolarDict(PyObject* dict) {
    // The values are placed by position, so the order of the reads must follow the fields of the
    // record.
    return {readDictFloat(dict, "p"), readDictFloat(dict, "h"), readDictFloat(dict, "r")};
}

PyObject* zylHasJoystickAxis(PyObject*, PyObject* args) { return joystickInt<ZylHasJoystickAxisFn>(args, kHostHasJoystickAxis); }

// Has its own parsing because the axis value is a float, while joystickInt returns integers.
PyObject* zylGetJoystickAxis(PyObject*, PyObject* args) {
    int axis = 0;
    if (!PyArg_ParseTuple(args, "i", &axis)) return nullptr;
    return PyFloat_FromDouble(callHost<ZylGetJoystickAxisFn>(kHostGetJoystickAxis, axis));
}

PyObject* zylGetJoystickButtonCount(PyObject*, PyObject* args) {
    // The empty format takes no arguments and raises a TypeError if there are some.
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyLong_FromLong(callHost<ZylGetJoystickButtonCountFn>(kHostGetJoystickButtonCount));
}

PyObject* zylIsJoystickButtonPressed(PyObject*, PyObject* args) {
    return joystickInt<ZylIsJoystickButtonPressedFn>(args, kHostIsJoystickButtonPressed);
}

PyObject* zylGetDate(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    SDLLDate date{};
    callHost<ZylGetDateFn>(kHostGetDate, &date);
    return buildDateDict({date.month, date.day, date.year});
}

PyObject* zylSetDate(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    const std::int32_t month = readDictInt(dict, "month");
    const std::int32_t day = readDictInt(dict, "day");
    const std::int32_t year = readDictInt(dict, "year");
    // The three parts are read before anything is set, so a bad year does not leave a new month
    // behind.
    if (dictReadFailed()) return nullptr;
    callHost<ZylSetDateFn>(kHostSetDate, month, day, year);
    return pythonNone();
}

PyObject* zylGetTime(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    SDLLTime time{};
    callHost<ZylGetTimeFn>(kHostGetTime, &time);
    return buildTimeDict(timeOf(time));
}

PyObject* zylSetTime(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    const SDLLTime time = readTime(dict);
    if (dictReadFailed()) return nullptr;
    // This entry takes the parts one by one, where kHostAdvanceTime takes the whole record.
    callHost<ZylSetTimeFn>(kHostSetTime, time.hour, time.minute, time.second, time.millisecond);
    return pythonNone();
}

PyObject* zylGetTimeOfDay(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyLong_FromLong(callHost<ZylGetTimeOfDayFn>(kHostGetTimeOfDay));
}

// The caller's dictionary is only read: the host advances a local copy, and the result is built
// from that.
PyObject* zylAdvanceTime(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    float seconds = 0.0f;
    if (!PyArg_ParseTuple(args, "Of", &dict, &seconds)) return nullptr;
    SDLLTime time = readTime(dict);
    if (dictReadFailed()) return nullptr;
    // One record in and out: the host advances it where it lies.
    callHost<ZylAdvanceTimeFn>(kHostAdvanceTime, &time, seconds);
    return buildTimeDict(timeOf(time));
}

PyObject* zylGetDeltaTime(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyFloat_FromDouble(callHost<ZylGetDeltaTimeFn>(kHostGetDeltaTime));
}

PyObject* zylGetSystemTimer(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    // The unsigned conversion keeps a timer reading with its top bit set from turning negative in
    // Python.
    return PyLong_FromUnsignedLong(callHost<ZylGetSystemTimerFn>(kHostGetSystemTimer));
}

PyObject* zylGreatCircleDistance(PyObject*, PyObject* args) {
    SDLLPosition a{}, b{};
    if (!parseTwoPositions(args, &a, &b)) return nullptr;
    return PyFloat_FromDouble(callHost<ZylGreatCircleDistanceFn>(kHostGreatCircleDistance, &a, &b));
}

PyObject* zylGreatCirclePosition(PyObject*, PyObject* args) {
    PyObject* positionDict = nullptr;
    PyObject* polarDict = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &positionDict, &polarDict)) return nullptr;
    const SDLLPosition origin = readPositionDict(positionDict);
    const SDLLPolar polar = readPolarDict(polarDict);
    if (dictReadFailed()) return nullptr;
    SDLLPosition reached{};
    // The result comes first, then the origin, then the polar offset from it.
    callHost<ZylGreatCirclePositionFn>(kHostGreatCirclePosition, &reached, &origin, &polar);
    return buildPositionDict(reached);
}

PyObject* zylGreatCirclePolar(PyObject*, PyObject* args) {
    SDLLPosition a{}, b{};
    if (!parseTwoPositions(args, &a, &b)) return nullptr;
    SDLLPolar polar{};
    // The positions keep the order of the Python arguments, which matters here: the course from a
    // to b is not the one from b to a.
    callHost<ZylGreatCirclePolarFn>(kHostGreatCirclePolar, &polar, &a, &b);
    return buildPolarDict(polar);
}

PyObject* zylWrap180(PyObject*, PyObject* args) { return wrapDegrees(args, kHostWrap180); }
PyObject* zylWrap360(PyObject*, PyObject* args) { return wrapDegrees(args, kHostWrap360); }
PyObject* zylWrapPi(PyObject*, PyObject* args) { return wrapRadians(args, kHostWrapPi); }
PyObject* zylWrapTwoPi(PyObject*, PyObject* args) { return wrapRadians(args, kHostWrapTwoPi); }

// Adding and subtracting differ in the host entry alone; both take the position first and the
// vector second.
PyObject* zylAddVector(PyObject*, PyObject* args) { return moveByVector(args, kHostAddVector); }
PyObject* zylSubtractVector(PyObject*, PyObject* args) { return moveByVector(args, kHostSubtractVector); }

PyObject* zylSubtractPosition(PyObject*, PyObject* args) {
    SDLLPosition a{}, b{};
    if (!parseTwoPositions(args, &a, &b)) return nullptr;
    SDLLVector difference{};
    // Swapping a and b would turn the vector round.
    callHost<ZylSubtractPositionFn>(kHostSubtractPosition, &difference, &a, &b);
    return buildVectorDict(difference);
}

PyObject* zylPositionFromNamedObject(PyObject*, PyObject* args) {
    PyObject* nameText = nullptr;
    if (!PyArg_ParseTuple(args, "U", &nameText)) return nullptr;
    char name[kGeometryNameBytes];
    copyPythonText(name, sizeof(name), nameText);
    SDLLPosition position{};
    if (callHost<ZylPositionFromNamedObjectFn>(kHostPositionFromNamedObject, static_cast<const char*>(name),
                                               &position) == 0)
        position = SDLLPosition{};
    return buildPositionDict(position);
}

PyObject* zylDistanceToNamedObject(PyObject*, PyObject* args) {
    PyObject* nameText = nullptr;
    PyObject* positionDict = nullptr;
    SDLLPosition from{};
    // The argument count picks the form: name and position, or name alone measured from the user
    // object. Counts other than two go to the second parse, which raises a TypeError unless there
    // is exactly one.
    if (PyTuple_Size(args) == 2) {
        if (!PyArg_ParseTuple(args, "UO", &nameText, &positionDict)) return nullptr;
        from = readPositionDict(positionDict);
        if (dictReadFailed()) return nullptr;
    } else {
        if (!PyArg_ParseTuple(args, "U", &nameText)) return nullptr;
        SDLLObjectRef user{};
        // Without a user object from stays all zeros, and the distance is still asked for.
        if (callHost<ZylGetUserObjectFn>(kHostGetUserObject, &user) != 0)
            from = callHost<ZylGetObjectPositionFn>(kHostGetObjectPosition, &user);
    }
    char name[kGeometryNameBytes];
    // Both forms end here. nameText is a borrowed reference that args keeps alive, so it needs no
    // release.
    copyPythonText(name, sizeof(name), nameText);
    float feet = 0.0f;
    if (callHost<ZylNamedObjectDistanceFn>(kHostNamedObjectDistance, static_cast<const char*>(name), &from, &feet) == 0)
        feet = 0.0f;
    return PyFloat_FromDouble(feet);
}

PyObject* zylMakePosition(PyObject*, PyObject* args) {
    PyObject* latitudeText = nullptr;
    PyObject* longitudeText = nullptr;
    float altitude = 0.0f;
    // The altitude is optional and stays 0 when left out; the two coordinates must be text.
    if (!PyArg_ParseTuple(args, "UU|f", &latitudeText, &longitudeText, &altitude)) return nullptr;
    char latitude[kPositionTextBytes];
    char longitude[kPositionTextBytes];
    copyPythonText(latitude, sizeof(latitude), latitudeText);
    copyPythonText(longitude, sizeof(longitude), longitudeText);
    SDLLPosition made{};
    callHost<ZylMakePositionFn>(kHostMakePosition, &made, static_cast<const char*>(latitude),
                                static_cast<const char*>(longitude), altitude);
    return buildPositionDict(made);
}

PyObject* zylGetCameraPosition(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    SDLLPosition position{};
    SDLLVector orientation{};
    SDLLVector velocity{};
    callHost<ZylGetCameraPositionFn>(kHostGetCameraPosition, &position, &orientation, &velocity);
    // "N" hands the three new dictionaries over to the tuple; "O" would add a reference to each
    // and leak them. If one could not be built, its null makes the whole call return null with the
    // error set.
    return Py_BuildValue("(NNN)", buildPositionDict(position), buildVectorDict(orientation),
                         buildVectorDict(velocity));
}

PyObject* zylMainWindowCoords(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    // The host fills four separate integers, and the tuple keeps their order: left, top, right,
    // bottom.
    callHost<ZylMainWindowCoordsFn>(kHostMainWindowCoords, &left, &top, &right, &bottom);
    return Py_BuildValue("(iiii)", left, top, right, bottom);
}
