// The zylsdk methods on the user vehicle's damage, the host's speech voice and the EPIC input
// card. Each passes its values to one host entry; without a vehicle, a voice or a card the
// entries answer 0 and do nothing.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <array>
#include <cstdint>

#include "plugins/pyhost/zylsdkmodule.h"

// The card's eight-byte event: "next", "cmd", then the six items of "data", each cut to its
// low 8 bits; missing keys and items are zeros. False with a TypeError pending when an item of
// "data" is no integer.
bool readEpicEventDict(PyObject* dict, std::array<std::uint8_t, 8>* record);

PyObject* zylUserNeedsRepair(PyObject* self, PyObject* args);
PyObject* zylRepairUser(PyObject* self, PyObject* args);
PyObject* zylReportAllDamage(PyObject* self, PyObject* args);
PyObject* zylReportRotorDamage(PyObject* self, PyObject* args);
PyObject* zylReportPropellerDamage(PyObject* self, PyObject* args);
PyObject* zylReportEngineDamage(PyObject* self, PyObject* args);
PyObject* zylReportWingDamage(PyObject* self, PyObject* args);
PyObject* zylReportWheelDamage(PyObject* self, PyObject* args);
PyObject* zylTextToSpeech(PyObject* self, PyObject* args);
PyObject* zylTextToSpeechAvailable(PyObject* self, PyObject* args);
PyObject* zylEpicAvailable(PyObject* self, PyObject* args);
PyObject* zylEpicSendEvent(PyObject* self, PyObject* args);
PyObject* zylEpicSendPH(PyObject* self, PyObject* args);
PyObject* zylEpicSendQP(PyObject* self, PyObject* args);
