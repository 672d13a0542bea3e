// The zylsdk methods on the weather, the sky and the light: the weather record as a
// dictionary and back, METAR reports, fog colour, cloud and precipitation textures from lists
// of names, the sky backdrop and models, the ambient light and the light scalars.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "sdk/include/zylsdk.h"

// The weather dictionary, its 22 keys in the record's field order (a new reference).
PyObject* buildWeatherDict(const SWeather& weather);
// A zeroed record filled from the dictionary; a missing key (or no dictionary) reads 0.
SWeather readWeatherDict(PyObject* dict);

PyObject* zylLoadMetar(PyObject* self, PyObject* args);
PyObject* zylGetWeather(PyObject* self, PyObject* args);
PyObject* zylSetWeather(PyObject* self, PyObject* args);
PyObject* zylSetFogColor(PyObject* self, PyObject* args);
PyObject* zylSetBrokenCloudTextures(PyObject* self, PyObject* args);
PyObject* zylSetOvercastCloudTextures(PyObject* self, PyObject* args);
PyObject* zylSetCloudPanelTextures(PyObject* self, PyObject* args);
PyObject* zylSetLightningTextures(PyObject* self, PyObject* args);
PyObject* zylSetRainTextures(PyObject* self, PyObject* args);
PyObject* zylSetSnowTextures(PyObject* self, PyObject* args);
PyObject* zylSetSkyBackdrop(PyObject* self, PyObject* args);
PyObject* zylShowSkyBackdrop(PyObject* self, PyObject* args);
PyObject* zylSetDomeRGBSaturation(PyObject* self, PyObject* args);
PyObject* zylGetDomeRGBSaturation(PyObject* self, PyObject* args);
PyObject* zylGetAmbientLightLevel(PyObject* self, PyObject* args);
PyObject* zylSetAmbientLightMultiplier(PyObject* self, PyObject* args);
PyObject* zylGetAmbientLightMultiplier(PyObject* self, PyObject* args);
PyObject* zylVisibleMoisture(PyObject* self, PyObject* args);
PyObject* zylGetLightScalars(PyObject* self, PyObject* args);
PyObject* zylSetLightScalars(PyObject* self, PyObject* args);
PyObject* zylLoadSkyModels(PyObject* self, PyObject* args);
PyObject* zylSelectSkyModel(PyObject* self, PyObject* args);
PyObject* zylRandomlySwapSkies(PyObject* self, PyObject* args);
