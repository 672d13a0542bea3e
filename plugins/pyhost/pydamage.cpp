/*
 * Carries script calls on damage, repair, speech and the EPIC card to their host entries. Calls
 * without arguments go through userQuery for an integer answer or damage for a float, with the
 * entry number as the only difference. The others shape their arguments first: a dictionary
 * becomes an eight-byte record and a text is copied into a bounded buffer. When parsing fails,
 * nullptr goes back with the Python error pending and the host is not called.
 */
#include "plugins/pyhost/pydamage.h"

#include <algorithm>

namespace {

// A spoken text with its end mark.
constexpr std::size_t kSpeechBytes = 1023;

// The function type is fixed here, so an entry passed in must take no arguments and return an
// integer.
PyObject* userQuery(PyObject* args, int entry) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyLong_FromLong(callHost<ZylUserQueryFn>(entry));
}

PyObject* damage(PyObject* args, int entry) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyFloat_FromDouble(callHost<ZylReportDamageFn>(entry));
}

}  // namespace

bool readEpicEventDict(PyObject* dict, std::array<std::uint8_t, 8>* record) {
    record->fill(0);
    (*record)[0] = readDictFlag(dict, "next");
    (*record)[1] = readDictFlag(dict, "cmd");
    // PyDict_GetItemString lends its reference, so data is not released here. Something other than
    // a list, such as a tuple, counts as missing and is no error.
    PyObject* data = dict != nullptr && PyDict_Check(dict) ? PyDict_GetItemString(dict, "data") : nullptr;
    if (data == nullptr || !PyList_Check(data)) return true;
    // A shorter list leaves the bytes it has no items for at zero.
    const Py_ssize_t count = std::min<Py_ssize_t>(PyList_GET_SIZE(data), 6);
    // The limit of six keeps the writes within bytes 2 to 7 of the record.
    for (Py_ssize_t i = 0; i < count; ++i) {
        // The masking conversion does not raise on negative or large numbers: -1 ends as 0xFF, 256
        // as 0x00 and 0x1234 as 0x34.
        const unsigned long value = PyLong_AsUnsignedLongMask(PyList_GET_ITEM(data, i));
        // The error state must be asked, as the value returned on failure is also what a valid -1
        // gives.
        if (PyErr_Occurred() != nullptr) return false;
        (*record)[static_cast<std::size_t>(2 + i)] = static_cast<std::uint8_t>(value & 0xFF);
    }
    return true;
}

PyObject* zylUserNeedsRepair(PyObject*, PyObject* args) { return userQuery(args, kHostUserNeedsRepair); }

PyObject* zylRepairUser(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    // The host's answer is dropped: the script gets None whether or not there was a vehicle to
    // repair.
    callHost<ZylUserQueryFn>(kHostRepairUser);
    return pythonNone();
}

PyObject* zylReportAllDamage(PyObject*, PyObject* args) { return damage(args, kHostReportAllDamage); }
PyObject* zylReportRotorDamage(PyObject*, PyObject* args) { return damage(args, kHostReportRotorDamage); }
PyObject* zylReportPropellerDamage(PyObject*, PyObject* args) { return damage(args, kHostReportPropellerDamage); }
PyObject* zylReportEngineDamage(PyObject*, PyObject* args) { return damage(args, kHostReportEngineDamage); }
PyObject* zylReportWingDamage(PyObject*, PyObject* args) { return damage(args, kHostReportWingDamage); }
PyObject* zylReportWheelDamage(PyObject*, PyObject* args) { return damage(args, kHostReportWheelDamage); }

PyObject* zylTextToSpeech(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    if (!PyArg_ParseTuple(args, "U", &text)) return nullptr;
    // The buffer lives only for this call. Longer texts are cut to leave room for the end mark, so
    // 2000 characters reach the host as 1022.
    char spoken[kSpeechBytes];
    copyPythonText(spoken, sizeof(spoken), text);
    callHost<ZylTextToSpeechFn>(kHostTextToSpeech, static_cast<const char*>(spoken));
    return pythonNone();
}

PyObject* zylTextToSpeechAvailable(PyObject*, PyObject* args) { return userQuery(args, kHostTextToSpeechAvailable); }
PyObject* zylEpicAvailable(PyObject*, PyObject* args) { return userQuery(args, kHostEpicAvailable); }

PyObject* zylEpicSendEvent(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    std::array<std::uint8_t, 8> record{};
    // A bad item stops the call here, so a partly filled record is never sent.
    if (!readEpicEventDict(dict, &record)) return nullptr;
    return PyLong_FromLong(callHost<ZylEpicSendEventFn>(kHostEpicSendEvent, static_cast<const std::uint8_t*>(record.data())));
}

PyObject* zylEpicSendPH(PyObject*, PyObject* args) {
    int v[5] = {};
    if (!PyArg_ParseTuple(args, "iiiii", &v[0], &v[1], &v[2], &v[3], &v[4])) return nullptr;
    return PyLong_FromLong(callHost<ZylEpicSendPHFn>(kHostEpicSendPH, std::int32_t{v[0]}, std::int32_t{v[1]},
                                                     std::int32_t{v[2]}, std::int32_t{v[3]}, std::int32_t{v[4]}));
}

PyObject* zylEpicSendQP(PyObject*, PyObject* args) {
    int value = 0;
    if (!PyArg_ParseTuple(args, "i", &value)) return nullptr;
    return PyLong_FromLong(callHost<ZylEpicSendQPFn>(kHostEpicSendQP, std::int32_t{value}));
}
