/*
 * Turns script calls on the view into host entry calls. A method first parses its argument tuple,
 * and a failed parse returns nullptr with the Python error pending before the host is reached.
 * Angles are then converted and the entry is called through callHost, with None or an integer
 * going back to the script. Calls of the same shape share a helper, tagCall for a single tag and
 * panelAction for no arguments. Nothing is kept here between calls.
 */
#include "plugins/pyhost/pycameras.h"

#include <cstdint>
#include <cstring>

#include "plugins/pyhost/pyuserstate.h"
#include "plugins/pyhost/zylsdkmodule.h"

namespace {

// The units header's radians per degree, bit for bit.
constexpr double kRadiansPerDegree = 0.017453292519943334;

// The product is formed in double and rounded to float once, so 90 degrees gives 1.5707964f.
float radians(float degrees) { return static_cast<float>(degrees * kRadiansPerDegree); }

// The callback is a plain function pointer, so the lambdas passed in must capture nothing; that is
// why each one names its host entry itself.
PyObject* tagCall(PyObject* args, void (*call)(std::int32_t)) {
    int tag = 0;
    if (!PyArg_ParseTuple(args, "i", &tag)) return nullptr;
    call(tag);
    return pythonNone();
}

}  // namespace

PyObject* zylSelectCamera(PyObject*, PyObject* args) {
    return tagCall(args, [](std::int32_t tag) { callHost<ZylSelectTagFn>(kHostSelectCamera, tag); });
}

PyObject* zylCurrentCamera(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyLong_FromLong(callHost<ZylCurrentCameraFn>(kHostCurrentCamera));
}

PyObject* zylHasCamera(PyObject*, PyObject* args) {
    int tag = 0;
    if (!PyArg_ParseTuple(args, "i", &tag)) return nullptr;
    SDLLObjectRef ref{};
    // Without a user vehicle the answer is 0 and the camera entry is not asked, as ref holds no
    // object then.
    if (callHost<ZylGetUserObjectFn>(kHostGetUserObject, &ref) == 0) return PyLong_FromLong(0);
    return PyLong_FromLong(
        callHost<ZylObjectHasCameraFn>(kHostObjectHasCamera, static_cast<const SDLLObjectRef*>(&ref), std::int32_t{tag}));
}

PyObject* zylIsInteriorCamera(PyObject*, PyObject* args) { return sceneQuery(args, kHostIsInteriorCamera); }
PyObject* zylIsExteriorCamera(PyObject*, PyObject* args) { return sceneQuery(args, kHostIsExteriorCamera); }

PyObject* zylPanCamera(PyObject*, PyObject* args) {
    float pitch = 0.0f;
    float heading = 0.0f;
    int decay = 0;
    if (!PyArg_ParseTuple(args, "ffi", &pitch, &heading, &decay)) return nullptr;
    callHost<ZylPanCameraFn>(kHostPanCamera, radians(pitch), radians(heading), std::int32_t{decay});
    return pythonNone();
}

PyObject* zylZoomCamera(PyObject*, PyObject* args) {
    float zoom = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &zoom)) return nullptr;
    callHost<ZylZoomCameraFn>(kHostZoomCamera, zoom);
    return pythonNone();
}

PyObject* zylSelectPanel(PyObject*, PyObject* args) {
    return tagCall(args, [](std::int32_t tag) { callHost<ZylSelectTagFn>(kHostSelectPanel, tag); });
}

// zylPanelAction fixes the entry number as a template argument, so each panel step is a function
// of its own while this one body serves them.
PyObject* panelAction(PyObject* args, int entry) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    callHost<ZylPanelActionFn>(entry);
    return pythonNone();
}

PyObject* zylPositionCamera(PyObject*, PyObject* args) {
    float first = 0.0f;
    float second = 0.0f;
    float third = 0.0f;
    if (!PyArg_ParseTuple(args, "fff", &first, &second, &third)) return nullptr;
    // Only the first two values are angles; the third passes unconverted, so 250.0 arrives as
    // 250.0.
    callHost<ZylPositionCameraFn>(kHostPositionCamera, radians(first), radians(second), third);
    return pythonNone();
}

PyObject* zylHiliteGauge(PyObject*, PyObject* args) {
    int tag = 0;
    int second = 0;
    int third = 0;
    float seconds = 0.0f;
    // The argument count picks the form. With two, a non-zero second value ends the call without
    // reaching the host, and zero goes on with the rest at zero. Any other count must be four, so
    // three arguments raise a TypeError.
    if (PyTuple_Size(args) == 2) {
        if (!PyArg_ParseTuple(args, "ii", &tag, &second)) return nullptr;
        if (second != 0) return pythonNone();
    } else if (!PyArg_ParseTuple(args, "iiif", &tag, &second, &third, &seconds)) {
        return nullptr;
    }
    // The entry takes three words and reads the last one's bits as the float seconds.
    std::int32_t secondsBits = 0;
    // Copying the bits keeps the fraction: 1.5 travels as 0x3FC00000, where a conversion to
    // integer would give 1.
    std::memcpy(&secondsBits, &seconds, sizeof(secondsBits));
    callHost<ZylHiliteGaugeFn>(kHostHiliteGauge, std::int32_t{tag}, std::int32_t{second}, std::int32_t{third},
                               secondsBits);
    return pythonNone();
}

PyObject* zylScrollToGauge(PyObject*, PyObject* args) {
    return tagCall(args, [](std::int32_t tag) { callHost<ZylScrollToGaugeFn>(kHostScrollToGauge, tag); });
}
