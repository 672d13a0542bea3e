/*
 * Parses the arguments of the key, callback period and flight check methods and passes them to the
 * running script or to the host. The key event and period methods change the running script's
 * record and do nothing when there is none. The checks first ask the host for the user object,
 * then for one of its values, and return 1 or 0; without a user object they return 0 instead of
 * raising.
 */
#include "plugins/pyhost/pyflightchecks.h"

#include <cmath>
#include <cstdint>

#include "plugins/pyhost/scripthost.h"
#include "plugins/pyhost/zylsdkmodule.h"

namespace {

// Key names travel in 127-byte buffers, so at most 126 characters reach the host.
constexpr std::size_t kKeyNameBytes = 127;

using DefineKeyEntry = void* (*)(std::int32_t, const char*, std::int32_t, std::int32_t);
using Wrap180Entry = float (*)(float);

// T - B <= V <= T + A, the limits in integers (wide enough not to overflow), compared as floats.
PyObject* bandCheck(PyObject* args, int valueEntry) {
    int target = 0;
    int above = 0;
    int below = 0;
    if (!PyArg_ParseTuple(args, "iii", &target, &above, &below)) return nullptr;
    SDLLObjectRef user{};
    if (callHost<ZylGetUserObjectFn>(kHostGetUserObject, &user) == 0) return PyLong_FromLong(0);
    float value = 0.0f;
    callHost<ZylGetObjectFloatFn>(valueEntry, &user, &value);
    // Target 5000 with 100 above and 200 below gives 4800 to 5100. Widening comes before the
    // arithmetic, since the sum of two large ints would overflow.
    const std::int64_t lower = static_cast<std::int64_t>(target) - below;
    const std::int64_t upper = static_cast<std::int64_t>(target) + above;
    // Both ends pass; a NaN value fails the comparisons and gives 0.
    return PyLong_FromLong(static_cast<float>(lower) <= value && value <= static_cast<float>(upper));
}

float wrap180(float angle) { return callHost<Wrap180Entry>(kHostWrap180, angle); }

}  // namespace

PyObject* zylSetCallbackRate(PyObject*, PyObject* args) {
    float period = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &period)) return nullptr;
    if (CPythonScript* script = runningScript()) script->setCallbackPeriod(period);
    return pythonNone();
}

PyObject* zylDefineKey(PyObject*, PyObject* args) {
    int key = 0;
    PyObject* nameText = nullptr;
    int code = 0;
    int modifiers = 0;
    if (!PyArg_ParseTuple(args, "iUii", &key, &nameText, &code, &modifiers)) return nullptr;
    char name[kKeyNameBytes];
    copyPythonText(name, sizeof(name), nameText);
    // Goes straight to the host, so it works without a running script; the pointer the host
    // returns is dropped.
    callHost<DefineKeyEntry>(kHostDefineKey, key, static_cast<const char*>(name), code, modifiers);
    return pythonNone();
}

PyObject* zylDefineKeyEvent(PyObject*, PyObject* args) {
    int key = 0;
    PyObject* nameText = nullptr;
    if (!PyArg_ParseTuple(args, "iU", &key, &nameText)) return nullptr;
    char name[kKeyNameBytes];
    copyPythonText(name, sizeof(name), nameText);
    if (CPythonScript* script = runningScript()) script->addKeyEvent(key, name);
    return pythonNone();
}

PyObject* zylRemoveKeyEvent(PyObject*, PyObject* args) {
    int key = 0;
    if (!PyArg_ParseTuple(args, "i", &key)) return nullptr;
    if (CPythonScript* script = runningScript()) script->removeKeyEvent(key);
    return pythonNone();
}

PyObject* zylAltitudeCheckAGL(PyObject*, PyObject* args) { return bandCheck(args, kHostGetObjectAGL); }
PyObject* zylAltitudeCheckMSL(PyObject*, PyObject* args) { return bandCheck(args, kHostGetObjectMSL); }
PyObject* zylAirspeedCheck(PyObject*, PyObject* args) { return bandCheck(args, kHostGetObjectSpeed); }
PyObject* zylVerticalRateCheck(PyObject*, PyObject* args) { return bandCheck(args, kHostGetObjectAltitudeRate); }

// The deviation from the target, folded onto the reciprocal beyond 90 degrees: a heading
// opposite the target passes as well, as lessons have always relied on.
PyObject* zylHeadingCheck(PyObject*, PyObject* args) {
    int target = 0;
    int upper = 0;
    int lower = 0;
    // The bounds are signed deviations, not distances as in bandCheck: 10 either way is written
    // 10, -10.
    if (!PyArg_ParseTuple(args, "iii", &target, &upper, &lower)) return nullptr;
    SDLLObjectRef user{};
    if (callHost<ZylGetUserObjectFn>(kHostGetUserObject, &user) == 0) return PyLong_FromLong(0);
    float heading = 0.0f;
    callHost<ZylGetObjectFloatFn>(kHostGetObjectMagneticHeading, &user, &heading);
    // Positive when the heading is below the target: target 360 and heading 350 give 10.
    float deviation = wrap180(static_cast<float>(target) - heading);
    // Target 360 and heading 175 give 185, wrapped to -175; adding 180 leaves 5, negated to -5.
    // Exactly 90 is not folded.
    if (std::fabs(deviation) > 90.0f) deviation = -wrap180(deviation + 180.0f);
    return PyLong_FromLong(static_cast<float>(lower) <= deviation && deviation <= static_cast<float>(upper));
}
