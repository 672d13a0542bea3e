/*
 * Answers a script's questions about the user's object and the simulation by calling host entries
 * through callHost and boxing what they give as Python objects. Object queries take two steps:
 * userObject fetches a reference, and only when that succeeds is the state entry called with it;
 * otherwise the prepared zero, or None for the position, goes back. Arguments are parsed before
 * the host is called, so a wrong call raises without side effects. No state is kept here between
 * calls, and the reference is fetched anew for every query.
 */
#include "plugins/pyhost/pyuserstate.h"

#include <cstdint>

#include "plugins/pyhost/zylsdkmodule.h"

namespace {

// The units header's degrees per radian, bit for bit.
constexpr double kDegreesPerRadian = 57.295779513082195;

// The user object's reference; false when there is none.
bool userObject(SDLLObjectRef* ref) {
    *ref = {};
    // The host's integer answer, not the content of the reference, decides whether there is an
    // object.
    return callHost<ZylGetUserObjectFn>(kHostGetUserObject, ref) != 0;
}

// A float query of the user object through an entry that writes it; 0.0 without one.
PyObject* userStateFloat(PyObject* args, int entry) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    float value = 0.0f;
    SDLLObjectRef ref{};
    // What the entry returns is not looked at: value stays 0.0 unless the entry writes it.
    if (userObject(&ref)) callHost<ZylGetObjectStateFloatFn>(entry, static_cast<const SDLLObjectRef*>(&ref), &value);
    return PyFloat_FromDouble(value);
}

// One component of the user object's orientation (radians), negated, in degrees.
PyObject* userAttitude(PyObject* args, double SDLLVector::*component) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    float degrees = 0.0f;
    SDLLObjectRef ref{};
    if (userObject(&ref)) {
        const SDLLVector orientation =
            callHost<ZylGetObjectVectorFn>(kHostGetObjectOrientation, static_cast<const SDLLObjectRef*>(&ref));
        // The product is computed in double and then narrowed, so scripts see the precision of a C
        // float. A component of -0.1745 becomes about 10.0 degrees.
        degrees = static_cast<float>(-(orientation.*component) * kDegreesPerRadian);
    }
    return PyFloat_FromDouble(degrees);
}

// Entry supplies the function's type and the number picks the function, so the two must belong
// together. The integer is handed on as given: 5 arrives as 5, not as 1.
template <class Entry>
PyObject* setSwitch(PyObject* args, int entry) {
    int on = 0;
    if (!PyArg_ParseTuple(args, "i", &on)) return nullptr;
    callHost<Entry>(entry, std::int32_t{on});
    return pythonNone();
}

// The host reports both sizes in one call, so each query asks for the pair and drops one. Both
// start at zero, the answer if nothing is written.
PyObject* screenSize(PyObject* args, bool height) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    std::int32_t width = 0;
    std::int32_t tall = 0;
    callHost<ZylGetScreenSizeFn>(kHostGetScreenSize, &width, &tall);
    return PyLong_FromLong(height ? tall : width);
}

}  // namespace

PyObject* sceneQuery(PyObject* args, int entry) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyLong_FromLong(callHost<ZylSceneQueryFn>(entry));
}

PyObject* zylUserPosition(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    SDLLObjectRef ref{};
    // None lets a script tell a missing object from a position made of zeros.
    if (!userObject(&ref)) return pythonNone();
    return buildPositionDict(
        callHost<ZylGetObjectPositionFn>(kHostGetObjectPosition, static_cast<const SDLLObjectRef*>(&ref)));
}

PyObject* zylUserAltitudeAGL(PyObject*, PyObject* args) { return userStateFloat(args, kHostGetObjectAGL); }
PyObject* zylUserAltitudeMSL(PyObject*, PyObject* args) { return userStateFloat(args, kHostGetObjectMSL); }
PyObject* zylUserTrueHeading(PyObject*, PyObject* args) { return userStateFloat(args, kHostGetObjectTrueHeading); }
PyObject* zylUserMagneticHeading(PyObject*, PyObject* args) {
    return userStateFloat(args, kHostGetObjectMagneticHeading);
}

PyObject* zylUserAltitudeRate(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    float perMinute = 0.0f;
    SDLLObjectRef ref{};
    float perSecond = 0.0f;
    // Both the reference and the rate entry's own answer must be nonzero; otherwise perMinute
    // stays 0.0. A rate of 8.5 per second answers 510.0.
    if (userObject(&ref) && callHost<ZylGetObjectFloatFn>(kHostGetObjectAltitudeRate,
                                                          static_cast<const SDLLObjectRef*>(&ref), &perSecond) != 0) {
        perMinute = static_cast<float>(perSecond * 60.0);
    }
    return PyFloat_FromDouble(perMinute);
}

PyObject* zylUserBankAngle(PyObject*, PyObject* args) { return userAttitude(args, &SDLLVector::z); }
PyObject* zylUserPitchAngle(PyObject*, PyObject* args) { return userAttitude(args, &SDLLVector::x); }

PyObject* zylIsSimulating(PyObject*, PyObject* args) { return sceneQuery(args, kHostIsSimulating); }

PyObject* zylIsSlewing(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyLong_FromLong(callHost<ZylIsSlewingFn>(kHostIsSlewing));
}

PyObject* zylIsPaused(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyLong_FromLong(callHost<ZylIsPausedFn>(kHostIsPaused));
}

PyObject* zylSetSlewing(PyObject*, PyObject* args) { return setSwitch<ZylSetSlewingFn>(args, kHostSetSlewing); }
PyObject* zylSetPaused(PyObject*, PyObject* args) { return setSwitch<ZylSetPausedFn>(args, kHostSetPaused); }

PyObject* zylMimicKeystroke(PyObject*, PyObject* args) {
    int tag = 0;
    if (!PyArg_ParseTuple(args, "i", &tag)) return nullptr;
    // The host finds a key command by its id text: the tag's four characters, big-endian.
    const auto bits = static_cast<std::uint32_t>(tag);
    // The shifts take the bytes from the highest down: 0x7A727374 becomes "zrst". The fifth byte
    // ends the C string, and a zero byte inside the tag ends it earlier.
    const char keyId[5] = {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                           static_cast<char>(bits), '\0'};
    // keyId lives on this function's stack, so the pointer is good only until the call returns.
    callHost<ZylMimicKeystrokeFn>(kHostMimicKeystroke, static_cast<const char*>(keyId));
    return pythonNone();
}

PyObject* zylScreenPIXX(PyObject*, PyObject* args) { return screenSize(args, false); }
PyObject* zylScreenPIXY(PyObject*, PyObject* args) { return screenSize(args, true); }
