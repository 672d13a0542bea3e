#include "plugins/pyhost/pynavwindows.h"

#include <cstdint>

#include "plugins/pyhost/pynavigation.h"
#include "plugins/pyhost/zylsdkmodule.h"

namespace {

// The record lives only during the call; the host finds the airport by its key.
bool readAirportArgument(PyObject* dict, SAirport* airport) {
    *airport = SAirport{};
    readAirportDict(dict, airport);
    return PyErr_Occurred() == nullptr;
}

bool readNavaidArgument(PyObject* dict, SNavaid* navaid) {
    *navaid = SNavaid{};
    readNavaidDict(dict, navaid);
    return PyErr_Occurred() == nullptr;
}

// The user object's reference, all zero without one: the radio entries then find no vehicle.
SDLLObjectRef userReference() {
    SDLLObjectRef ref{};
    if (callHost<ZylGetUserObjectFn>(kHostGetUserObject, &ref) == 0) ref = {};
    return ref;
}

}  // namespace

PyObject* zylCreateAirportWindow(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    int x = 0;
    int y = 0;
    if (!PyArg_ParseTuple(args, "Oii", &dict, &x, &y)) return nullptr;
    SAirport airport;
    if (!readAirportArgument(dict, &airport)) return nullptr;
    callHost<ZylCreateAirportWindowFn>(kHostCreateAirportWindow, static_cast<const char*>(airport.airportKey),
                                       std::int32_t{x}, std::int32_t{y});
    return pythonNone();
}

PyObject* zylCloseAirportWindow(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    SAirport airport;
    if (!readAirportArgument(dict, &airport)) return nullptr;
    callHost<ZylCloseAirportWindowFn>(kHostCloseAirportWindow, static_cast<const char*>(airport.airportKey));
    return pythonNone();
}

PyObject* zylCreateNavaidWindow(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    int x = 0;
    int y = 0;
    if (!PyArg_ParseTuple(args, "Oii", &dict, &x, &y)) return nullptr;
    SNavaid navaid;
    if (!readNavaidArgument(dict, &navaid)) return nullptr;
    callHost<ZylCreateNavaidWindowFn>(kHostCreateNavaidWindow, static_cast<const SNavaid*>(&navaid), std::int32_t{x},
                                      std::int32_t{y});
    return pythonNone();
}

PyObject* zylCloseNavaidWindow(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    SNavaid navaid;
    if (!readNavaidArgument(dict, &navaid)) return nullptr;
    callHost<ZylCloseNavaidWindowFn>(kHostCloseNavaidWindow, static_cast<const SNavaid*>(&navaid));
    return pythonNone();
}

PyObject* vectorMapSwitch(PyObject* args, int entry) {
    int on = 0;
    if (!PyArg_ParseTuple(args, "i", &on)) return nullptr;
    callHost<ZylVectorMapSwitchFn>(entry, std::int32_t{on});
    return pythonNone();
}

PyObject* zylVectorMapZoom(PyObject*, PyObject* args) {
    float zoom = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &zoom)) return nullptr;
    callHost<ZylVectorMapZoomFn>(kHostVectorMapZoom, zoom);
    return pythonNone();
}

PyObject* zylTuneRadio(PyObject*, PyObject* args) {
    int kind = 0;
    int unit = 0;
    float mhz = 0.0f;
    int which = 0;
    if (!PyArg_ParseTuple(args, "iifi", &kind, &unit, &mhz, &which)) return nullptr;
    const SDLLObjectRef ref = userReference();
    // Radio 0 is radio 1; the answer (tuned, no vehicle, no such radio) is not the script's.
    callHost<ZylTuneVehicleRadioFn>(kHostTuneVehicleRadio, &ref, std::int32_t{kind}, std::int32_t{unit == 0 ? 1 : unit},
                                    mhz, std::int32_t{which});
    return pythonNone();
}

PyObject* zylGetTunedFrequency(PyObject*, PyObject* args) {
    int kind = 0;
    int unit = 0;
    int which = 0;
    if (!PyArg_ParseTuple(args, "iii", &kind, &unit, &which)) return nullptr;
    const SDLLObjectRef ref = userReference();
    const auto mhz = static_cast<float>(callHost<ZylGetRadioFrequencyFn>(
        kHostGetRadioFrequency, &ref, std::int32_t{kind}, std::int32_t{unit}, std::int32_t{which}));
    return PyFloat_FromDouble(mhz);
}
