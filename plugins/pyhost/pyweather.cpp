/*
 * Carries weather, sky and light settings between Python scripts and the host. A setter parses its
 * arguments, copies them into a C struct, a local buffer or plain numbers, and only then calls its
 * entry; a getter hands the host zeroed storage or takes its return value and builds a Python
 * object from that. Weather travels as a dict whose keys buildWeatherDict and readWeatherDict must
 * spell alike. The dict readers report failure through Python's error state, so their callers test
 * it before the host is called.
 */
#include "plugins/pyhost/pyweather.h"

#include <cstdint>

#include "plugins/pyhost/zylsdkmodule.h"

namespace {

// Sizes of the local buffers, with the ending zero included: the first serves the report file and
// the backdrop, the second the sky models.
constexpr std::size_t kFileNameBytes = 255;
constexpr std::size_t kSkyNameBytes = 256;

// A text argument copied into `size` bytes, for an entry that takes it.
template <class Entry>
PyObject* textCall(PyObject* args, int entry, char* buffer, std::size_t size) {
    PyObject* text = nullptr;
    // The U code accepts only a str and raises TypeError for anything else. The reference is
    // borrowed, so nothing is released here.
    if (!PyArg_ParseTuple(args, "U", &text)) return nullptr;
    copyPythonText(buffer, size, text);
    // The buffer belongs to the calling method and is gone once that returns, so the pointer is
    // good only during this call.
    callHost<Entry>(entry, static_cast<const char*>(buffer));
    return pythonNone();
}

// A block of `slots` names of `slotBytes` each from the start of a list; the rest stays zero.
// A name keeps slotBytes - 2 characters. An item that is no text raises and sends nothing.
PyObject* textureList(PyObject* args, int entry, std::size_t slots, std::size_t slotBytes) {
    PyObject* list = nullptr;
    // The O code lets any object through, which is why the list check follows. A tuple of names is
    // refused as well.
    if (!PyArg_ParseTuple(args, "O", &list)) return nullptr;
    if (!PyList_Check(list)) {
        PyErr_Format(PyExc_TypeError, "a list of texture names is required, not %.100s", Py_TYPE(list)->tp_name);
        return nullptr;
    }
    // Must hold slots times slotBytes: the callers need 3 * 64 = 192 or 1 * 256 = 256 bytes. A new
    // caller with a larger block has to raise it. The zero fill makes unused slots empty names.
    char block[768] = {};
    const Py_ssize_t size = PyList_Size(list);
    // Takes the smaller of the two counts. With three slots, a list of five sends its first three
    // names and a list of one fills only the first slot; items past the last slot aren't even
    // checked for their type.
    const std::size_t count = static_cast<std::size_t>(size) < slots ? static_cast<std::size_t>(size) : slots;
    for (std::size_t i = 0; i < count; ++i) {
        // A borrowed reference, so it isn't released; i stays below the list's size.
        PyObject* item = PyList_GetItem(list, static_cast<Py_ssize_t>(i));
        // Slot i starts at i * slotBytes, so the third 64-byte slot begins at byte 128. Passing
        // one byte less than the slot leaves its last byte zero: a 64-byte slot keeps 62
        // characters and two zero bytes.
        if (!copyPythonText(block + i * slotBytes, slotBytes - 1, item)) {
            PyErr_Format(PyExc_TypeError, "texture name %zu is no text but %.100s", i, Py_TYPE(item)->tp_name);
            return nullptr;
        }
    }
    callHost<ZylSetTextureNamesFn>(entry, static_cast<const char*>(block));
    return pythonNone();
}

// Serves both ambient light queries: the level's function type is used for the multiplier's entry
// too, so the two entries must share one signature.
PyObject* floatAnswer(PyObject* args, int entry) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    return PyFloat_FromDouble(callHost<ZylGetAmbientLightLevelFn>(entry));
}

}  // namespace

// The format's codes and the key and value pairs must agree in number, order and type, because the
// compiler doesn't check variadic arguments against them. A new field needs a code at the same
// place as its pair.
PyObject* buildWeatherDict(const SWeather& w) {
    return Py_BuildValue(
        "{s:d,s:i,s:i,s:d,s:i,s:i,s:i,s:b,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i}", "visibility",
        w.visibility, "surfaceTemp", w.surfaceTemp, "dewPointTemp", w.dewPointTemp, "altimeter", w.altimeter,
        "windSpeed", w.windSpeed, "gustSpeed", w.gustSpeed, "windHeading", w.windHeading, "windFluctuates",
        static_cast<char>(w.windFluctuates), "precipIntensity", w.precipIntensity, "precipType", w.precipType,
        "layer1Active", w.layer1.active, "layer1Altitude", w.layer1.altitude, "layer1Type", w.layer1.type,
        "layer1Height", w.layer1.height, "layer2Active", w.layer2.active, "layer2Altitude", w.layer2.altitude,
        "layer2Type", w.layer2.type, "layer2Height", w.layer2.height, "layer3Active", w.layer3.active,
        "layer3Altitude", w.layer3.altitude, "layer3Type", w.layer3.type, "layer3Height", w.layer3.height);
}

// Reads on after a failed key and returns the struct in any case, so the result counts only if
// PyErr_Occurred answers null afterwards.
SWeather readWeatherDict(PyObject* dict) {
    SWeather w{};
    w.visibility = readDictFloat(dict, "visibility");
    w.surfaceTemp = readDictInt(dict, "surfaceTemp");
    w.dewPointTemp = readDictInt(dict, "dewPointTemp");
    w.altimeter = readDictFloat(dict, "altimeter");
    w.windSpeed = readDictInt(dict, "windSpeed");
    w.gustSpeed = readDictInt(dict, "gustSpeed");
    w.windHeading = readDictInt(dict, "windHeading");
    w.windFluctuates = static_cast<char>(readDictFlag(dict, "windFluctuates"));
    w.precipIntensity = readDictInt(dict, "precipIntensity");
    w.precipType = readDictInt(dict, "precipType");
    // The pointers lead into w itself, so the loop fills the struct in place. Each row of keys
    // follows the order active, altitude, type, height that the loop's indexes expect.
    SWeatherLayer* layers[] = {&w.layer1, &w.layer2, &w.layer3};
    const char* const keys[3][4] = {{"layer1Active", "layer1Altitude", "layer1Type", "layer1Height"},
                                    {"layer2Active", "layer2Altitude", "layer2Type", "layer2Height"},
                                    {"layer3Active", "layer3Altitude", "layer3Type", "layer3Height"}};
    for (int i = 0; i < 3; ++i) {
        layers[i]->active = readDictInt(dict, keys[i][0]);
        layers[i]->altitude = readDictInt(dict, keys[i][1]);
        layers[i]->type = readDictInt(dict, keys[i][2]);
        layers[i]->height = readDictInt(dict, keys[i][3]);
    }
    return w;
}

PyObject* zylLoadMetar(PyObject*, PyObject* args) {
    char name[kFileNameBytes];
    return textCall<ZylLoadMetarFn>(args, kHostLoadMetar, name, sizeof(name));
}

PyObject* zylGetWeather(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    const SDLLPosition position = readPositionDict(dict);
    // Must come before the host call: a bad dict would otherwise ask for the weather at a
    // half-read position and return a result while an exception is pending.
    if (PyErr_Occurred() != nullptr) return nullptr;
    // Zeroed, so an entry that writes nothing yields a dict of zeros.
    SWeather weather{};
    callHost<ZylGetWeatherFn>(kHostGetWeather, &position, &weather);
    return buildWeatherDict(weather);
}

PyObject* zylSetWeather(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    const SWeather weather = readWeatherDict(dict);
    // Keeps a dict that failed to read from changing the host's weather.
    if (PyErr_Occurred() != nullptr) return nullptr;
    callHost<ZylSetWeatherFn>(kHostSetWeather, &weather);
    return pythonNone();
}

PyObject* zylSetFogColor(PyObject*, PyObject* args) {
    int red = 0;
    int green = 0;
    int blue = 0;
    if (!PyArg_ParseTuple(args, "iii", &red, &green, &blue)) return nullptr;
    callHost<ZylSetFogColorFn>(kHostSetFogColor, std::int32_t{red}, std::int32_t{green}, std::int32_t{blue});
    return pythonNone();
}

// Three names of 64 bytes each, one after the other in a single block.
PyObject* zylSetBrokenCloudTextures(PyObject*, PyObject* args) {
    return textureList(args, kHostSetBrokenCloudTextures, 3, 64);
}
PyObject* zylSetOvercastCloudTextures(PyObject*, PyObject* args) {
    // One long name: the 256-byte slot keeps 254 characters, and further list items are ignored.
    return textureList(args, kHostSetOvercastCloudTextures, 1, 256);
}
PyObject* zylSetCloudPanelTextures(PyObject*, PyObject* args) {
    return textureList(args, kHostSetCloudPanelTextures, 3, 64);
}
PyObject* zylSetLightningTextures(PyObject*, PyObject* args) {
    return textureList(args, kHostSetLightningTextures, 3, 64);
}
PyObject* zylSetRainTextures(PyObject*, PyObject* args) { return textureList(args, kHostSetRainTextures, 3, 64); }
// Still takes a list, though only its first name is used.
PyObject* zylSetSnowTextures(PyObject*, PyObject* args) { return textureList(args, kHostSetSnowTextures, 1, 64); }

PyObject* zylSetSkyBackdrop(PyObject*, PyObject* args) {
    char name[kFileNameBytes];
    return textCall<ZylSetSkyBackdropFn>(args, kHostSetSkyBackdrop, name, sizeof(name));
}

PyObject* zylShowSkyBackdrop(PyObject*, PyObject* args) {
    int on = 0;
    if (!PyArg_ParseTuple(args, "i", &on)) return nullptr;
    callHost<ZylShowSkyBackdropFn>(kHostShowSkyBackdrop, std::int32_t{on});
    return pythonNone();
}

PyObject* zylSetDomeRGBSaturation(PyObject*, PyObject* args) {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    // The f code narrows Python's doubles to C floats and takes ints as well.
    if (!PyArg_ParseTuple(args, "fff", &red, &green, &blue)) return nullptr;
    callHost<ZylSetDomeRGBSaturationFn>(kHostSetDomeRGBSaturation, red, green, blue);
    return pythonNone();
}

PyObject* zylGetDomeRGBSaturation(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    callHost<ZylGetDomeRGBSaturationFn>(kHostGetDomeRGBSaturation, &red, &green, &blue);
    // The f code of Py_BuildValue reads a double, as floats are widened in variadic calls.
    return Py_BuildValue("(fff)", static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue));
}

PyObject* zylGetAmbientLightLevel(PyObject*, PyObject* args) { return floatAnswer(args, kHostGetAmbientLightLevel); }

PyObject* zylSetAmbientLightMultiplier(PyObject*, PyObject* args) {
    float multiplier = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &multiplier)) return nullptr;
    callHost<ZylSetAmbientLightMultiplierFn>(kHostSetAmbientLightMultiplier, multiplier);
    return pythonNone();
}

PyObject* zylGetAmbientLightMultiplier(PyObject*, PyObject* args) {
    return floatAnswer(args, kHostGetAmbientLightMultiplier);
}

PyObject* zylVisibleMoisture(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    std::int32_t written = 0;
    // The call stands in a statement of its own because the order in which arguments are evaluated
    // isn't fixed: inside Py_BuildValue, written could be read before the host fills it.
    const std::int32_t answer = callHost<ZylVisibleMoistureFn>(kHostVisibleMoisture, &written);
    return Py_BuildValue("(ii)", static_cast<int>(answer), static_cast<int>(written));
}

PyObject* zylGetLightScalars(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) return nullptr;
    float scalars[4] = {};
    // The entry takes four separate pointers, not an array; whatever it doesn't write stays 0.0.
    callHost<ZylGetLightScalarsFn>(kHostGetLightScalars, &scalars[0], &scalars[1], &scalars[2], &scalars[3]);
    return Py_BuildValue("(ffff)", static_cast<double>(scalars[0]), static_cast<double>(scalars[1]),
                         static_cast<double>(scalars[2]), static_cast<double>(scalars[3]));
}

PyObject* zylSetLightScalars(PyObject*, PyObject* args) {
    float scalars[4] = {};
    if (!PyArg_ParseTuple(args, "ffff", &scalars[0], &scalars[1], &scalars[2], &scalars[3])) return nullptr;
    callHost<ZylSetLightScalarsFn>(kHostSetLightScalars, scalars[0], scalars[1], scalars[2], scalars[3]);
    return pythonNone();
}

PyObject* zylLoadSkyModels(PyObject*, PyObject* args) {
    char name[kSkyNameBytes];
    return textCall<ZylLoadSkyModelsFn>(args, kHostLoadSkyModels, name, sizeof(name));
}

PyObject* zylSelectSkyModel(PyObject*, PyObject* args) {
    char name[kSkyNameBytes];
    return textCall<ZylSelectSkyModelFn>(args, kHostSelectSkyModel, name, sizeof(name));
}

PyObject* zylRandomlySwapSkies(PyObject*, PyObject* args) {
    int unused = 0;
    // A script must pass one integer or get a TypeError, but the value isn't handed to the host.
    if (!PyArg_ParseTuple(args, "i", &unused)) return nullptr;
    return PyLong_FromLong(callHost<ZylRandomlySwapSkiesFn>(kHostRandomlySwapSkies));
}
