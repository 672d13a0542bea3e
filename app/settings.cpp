/*
 * Keeps the program's global options and moves them between their variables and the ini file. Each
 * row of two tables ties a section and key to one global, a storage kind and a flag for saving;
 * loading and saving walk these rows, so a setting becomes persistent by getting a row. The first
 * table is handled before the sound engine and the user's vehicle, the second after them. The
 * low-level read and write helpers take the file's name from one shared global, which the
 * render.ini loader swaps for its own file and then puts back.
 */
#include "app/settings.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <system_error>

#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gaugeunits.h"
#include "cockpit/glass/vectorwindow.h"
#include "core/airport/lightbatch.h"
#include "core/airport/runway.h"
#include "core/airport/taxiwaytile.h"
#include "core/base/podset.h"
#include "core/base/statefile.h"
#include "core/flight/airvehicle.h"
#include "core/flight/wing.h"
#include "core/models/aircraftmodel.h"
#include "core/models/camera.h"
#include "core/models/keyedparts.h"
#include "core/object/eventmsg.h"
#include "core/propulsion/propenv.h"
#include "core/propulsion/rotor.h"
#include "core/radio/airwaves.h"
#include "core/radio/radio.h"
#include "core/sim/airportdraw.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/screen/mainwindow.h"
#include "core/sim/modelobject.h"
#include "core/sim/screen/overlay.h"
#include "core/sim/simobject.h"
#include "core/sim/situationkeys.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/sound/soundengine.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/pneumatic.h"
#include "core/subsystems/weatherradar.h"
#include "core/systems/fuelnetwork.h"
#include "core/systems/ports.h"
#include "core/systems/systems.h"
#include "core/terrain/globe.h"
#include "core/terrain/scene.h"
#include "core/terrain/scenerydetail.h"
#include "core/terrain/sceneryfile.h"
#include "core/weather/domesky.h"
#include "core/weather/effectspawn.h"
#include "engine/layer3d.h"
#include "engine/renderer.h"
#include "engine/texturecache.h"
#include "platform/profile.h"
#include "sdk/dllmanager.h"
#include "ui/atc/atcgoal.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/flightplanner.h"
#include "ui/windows/languageinfo.h"
#include "ui/windows/mpdialogs.h"
#include "ui/windows/plannerlayers.h"
#include "ui/windows/quickflight.h"
#include "ui/windows/setupaircraft.h"
#include "ui/windows/shellwindows.h"
#include "ui/windows/waypointdir.h"
#include "wincore/winmain.h"

// Shared by the ini helpers below, which look it up at each call rather than take a path. Changing
// it redirects later reads and writes, which loadRenderSettings relies on; whoever changes it must
// restore it.
char settingsFileName[256] = ".\\system\\zyl.ini";

// Indexed directly by IniSection in sectionName, so the order here must match the enumerators:
// kIniSound has to land on "Sound". Inserting a name in one place and not the other would send
// settings to the wrong section.
const char* const iniSectionNames[kIniSectionCount] = {
    "Game", "Sound",   "Graphics", "Control",      "Help", "Messages", "CD-ROM", "UI",
    "SIM",  "Windows", "Cockpit",  "VectorWindow", "ATC",  "Editors",  "Beta",
};

// ---- render.ini ----
int maxTextures32 = 0;
// The initial values in this group hold only until loadRenderSettings runs. That function has its
// own default and, for some keys, a minimum for each of them, so a new default has to be entered
// in its table as well as here.
int maxTextures64 = 16;
int maxTextures64_565 = 16;
int maxTextures128 = 64;
int maxTextures128_565 = 999;
int maxTextures256 = 20;
int maxTextures256_565 = 32;
int maxTextures512 = 8;
int maxTextures512_565 = 0;
int maxTextures1024 = 1;
int mipMapFlag = 896;
// This one and the next are both stored under the key maxTextures256_565, told apart by their
// sections, NonAGP and AGP. The plain maxTextures256_565 uses the same key a third time, under
// Textures.
int maxTextures256_565NonAGP = 0;
int maxTextures256_565AGP = 0;
int premultiplyColorAndAlpha = 0;
int allowAutoMipMapping = 0;
int directTextureFlag = 0;
int mipLevelCount = 20;
int vertexIndexFormat = 1;

// ---- zyl.ini ----
int atcVolumeControl = 1;

// The texture cache, the 3D layer, the renderer binding and the graphics dialogs hold their
// Graphics settings, as do the model objects.
int autoFullScreen = 1;
// environmentMap lives with the aircraft models, useLensFlare with the scene.
int textureDetailThreshold = 2;
// The initial values in this part double as the defaults for the settings file: a key that is
// absent leaves the value as it is, except for the settings with a fixed default and the plain
// texts.
int useNightLights = 3;
int detailTileMinimumPixels = 24;
int detailTileAutoDisable = 1;
// The three fog components are read but never saved. A value changed while the program runs is
// lost at exit, and one edited into the file stays as the user typed it.
int fogConstantR = 192;
int fogConstantG = 218;
int fogConstantB = 234;
// The camera zooms (exteriorCamZoom, interiorCamZoom, minCameraZoom, maxCameraZoom) live with the cameras.
int movieSizeX = 256;
int movieSizeY = 192;
int movieFPS = 10;
// waterTransparency and waterTilingDensity live with the terrain meshes that read them.
float userHeadPitch = 0.0f;
// lightScalarDusk, lightScalarDawn, lightScalarNight and lightScalarDay live with the weather,
// scatteredCloudCount and fewCloudCount with the cumulus, the runway and taxiway light settings
// with the runways, their lights and their drawing.
float markingTotalFadeOutDistanceSquared = 12152.0f * 12152.0f;
// Saved as decimal text rather than a scaled whole number, so 3.0 goes to the file as "3.000000"
// and values such as 2.75 survive the round trip.
float lightIntensityVASI = 3.0f;
// The globe's radii, visibility, water and night lights live with the globe.

// showServiceNames and showATCScrollingText live with the ATC goals and the radios.
int forceLargeAirportsInList = 0;

int padComPort = 2;
int padBaudRate = 9600;
int padBits = 8;
int padParity = 2;
int padStopBits = 0;
int editorSliceBitsPerPixel = 6;

// The three SAS switches are read-only as far as the file goes: turning one on means editing the
// file, and saving the settings does not touch the entry.
int useRollSAS = 0;
int usePitchSAS = 0;
int useYawSAS = 0;
int allowDLLFiles = 1;
int bypassSlowDrawing = 0;
// disableWeatherRadar lives with the weather radar (core/subsystems/weatherradar.h).
// debugKeyedParts lives with the keyed parts.
// windDefaultSpeed, windDefaultGusts and windDefaultHeading live with the weather status, the
// units with the gauges' units.
int exaggeratedControls = 0;
int useClouds = 0;
// noGyroDrift lives with the vacuum gyros (core/subsystems/pneumatic.h).
int gaugeDetail = 1;
// numDynamicScenery, numBirdFlocksPerQuadTile and loadDefaultSceneryModels live with the
// scenery manager (core/terrain/sceneryfile.h).
int useDebugPrint = 0;
// useATCLog lives with the frequency spectrum, drawMessageBoxes with the overlay, useFactoryATC
// and the distance compression's catch-ups with the situation's keys.
int percentOfWindOnGround = 0;
// The engines', rotors', wings', ports', air vehicles' and fuel network's switches live with them.
int ignoreEngineIce = 0;
// ignoreWheelDamage lives with the wheels (core/flight/wheel.h).
// wheelDetectionMode lives with the wheels (core/flight/wheel.h).
int turnAnticipationPeriod = 25;
// Written in the file's own unit of 1/65536, so the entry reads NullZone=4915, which is about
// 0.075. A default that is a whole number of these units comes back exactly after saving and
// loading.
float NullZone = 4915.0f / 65536.0f;

// The planner's overlay flags live with its layers, its palettes' settings with the planner,
// useOSCursors and useOSWindows with the toolkit, allowMultipleMaps, allowDebugInfo and
// allowSkyTweaker with the situation's keys.
int useOSMenus = 0;
int allowHiddenMenubar = 1;
// This and minimizeNavLog are read with a fixed default of 0. When the key is absent a load sets
// them to 0 whatever they held, where an ordinary integer would keep its current value.
int minimizeFPChecklist = 0;
int minimizeNavLog = 0;
// firstRun, userVRAMSetting and askUserForGraphicSettings live with the graphics options.
// alwaysCreateVehicle lives with the aircraft selection (ui/windows/setupaircraft.h).
int saveGlobalWeather = 0;
int showIntroDialog = 0;
// defaultSearchCountry and defaultSearchState live with the waypoint directory.
int startupOptions = 0;
// The start-up choice lives with the quick flight (ui/windows/quickflight.h), autoShowMOTD
// with the multiplayer dialogs.
char multiplayerName[256] = "";
// Read at load but not written by saveGlobalSettings, like multiplayerName and videoCardSetup. An
// absent key empties the buffer, so a name set before a load does not survive unless the file has
// it.
char logbookFile[256] = "";
char videoCardSetup[256] = "";
int useSpeechRecognition = 0;

// The other [Cockpit] settings live with the cockpit.
int drawCockpitArrows = 1;

// The [VectorWindow] options live with the vector map window (cockpit/glass/vectorwindow.h).

namespace {

// Used only to turn radians into degrees and back for the degrees kind.
constexpr double kPi = 3.14159265358979323846;
// The longest flag string readSetting takes in; its buffer adds one byte for the terminator. A
// flag array with more entries than this would keep its old values past the limit.
constexpr int kMaxFlagText = 1024;
// Room for the text of a decimal setting, terminator included, before parseDecimal turns it into a
// float.
constexpr int kDecimalTextSize = 256;

// How a key is held in its global and stored in the file.
enum class Kind {
    integer,       // int, decimal in the file
    fixedDefault,  // int read with a default of its own instead of the global's value
    percent,       // float 0..1, percent in the file
    degrees,       // float radians, degrees in the file
    fraction,      // float, 1/65536 units in the file
    feet,          // float, whole numbers in the file
    textOrDefault, // text that an empty or missing value in the file leaves as it was
    decimal,       // float, a decimal text in the file
    text,          // char buffer
    flagText,      // byte flags, one character each
    byteFlag,      // one byte flag, an integer in the file
};

// One row of the settings tables. The value pointer has lost its type, so kind alone decides what
// it is cast to; a row whose kind does not match its variable would read or write the wrong number
// of bytes. The helper functions below build the rows from typed references, which lets the
// compiler catch such a mismatch. The row does not own the variable it points to.
struct Setting {
    IniSection section;
    const char* key;
    Kind kind;
    void* value;
    int extra;  // buffer size, flag count or fixed default
    // False means the file's entry is read but left alone when the settings are saved.
    bool written;
};

// The usual integer row: the variable's current value serves as the default, and the value is
// saved.
constexpr Setting integer(IniSection s, const char* key, int& v) { return {s, key, Kind::integer, &v, 0, true}; }
// Read, never written: a user who edits it keeps the edit.
constexpr Setting kept(IniSection s, const char* key, int& v) { return {s, key, Kind::integer, &v, 0, false}; }
// The fallback d travels in extra and is used at each load where the key is missing. Saving treats
// the row like any other integer.
constexpr Setting withDefault(IniSection s, const char* key, int& v, int d) {
    return {s, key, Kind::fixedDefault, &v, d, true};
}
constexpr Setting percent(IniSection s, const char* key, float& v) { return {s, key, Kind::percent, &v, 0, true}; }
constexpr Setting degrees(IniSection s, const char* key, float& v) { return {s, key, Kind::degrees, &v, 0, true}; }
constexpr Setting fraction(IniSection s, const char* key, float& v) { return {s, key, Kind::fraction, &v, 0, true}; }
constexpr Setting feet(IniSection s, const char* key, float& v) { return {s, key, Kind::feet, &v, 0, true}; }
constexpr Setting decimal(IniSection s, const char* key, float& v) { return {s, key, Kind::decimal, &v, 0, true}; }
// Takes the array by reference so that N is deduced from it and becomes the buffer size. A plain
// char pointer does not compile here, which keeps the size in the row tied to the real array.
template <int N>
constexpr Setting text(IniSection s, const char* key, char (&v)[N], bool written = true) {
    return {s, key, Kind::text, v, N, written};
}
// The size is deduced in the same way. An empty entry does not wipe the variable, so what the
// program set beforehand acts as the default.
template <int N>
constexpr Setting textOrDefault(IniSection s, const char* key, char (&v)[N]) {
    return {s, key, Kind::textOrDefault, v, N, true};
}
// Here N is the number of flags, not a text length: each byte of the array becomes one character
// in the file, without a terminator in the array.
template <int N>
constexpr Setting flags(IniSection s, const char* key, std::uint8_t (&v)[N]) {
    return {s, key, Kind::flagText, v, N, true};
}
// For a single byte. It must not be declared through integer, which would treat the byte as a
// four-byte int and run over its neighbours.
constexpr Setting flag(IniSection s, const char* key, std::uint8_t& v) { return {s, key, Kind::byteFlag, &v, 0, true}; }

// Read before the sound engine and the user's vehicle take their options.
const Setting kFirstSettings[] = {
    integer(kIniGame, "suspendOnTaskSwitch", suspendOnTaskSwitch),
    integer(kIniSound, "atcVolumeControl", atcVolumeControl),

    kept(kIniGraphics, "textureCacheSize", textureCacheSize),
    integer(kIniGraphics, "gamePIXX", gamePIXX),
    integer(kIniGraphics, "gamePIXY", gamePIXY),
    integer(kIniGraphics, "gameBitsPerPixel", gameBitsPerPixel),
    integer(kIniGraphics, "autoFullScreen", autoFullScreen),
    integer(kIniGraphics, "useDirect3D", useDirect3D),
    integer(kIniGraphics, "airShadowFlag", airShadowFlag),
    integer(kIniGraphics, "flatShadeFlag", flatShadeFlag),
    integer(kIniGraphics, "filterFlag", filterFlag),
    integer(kIniGraphics, "useAGPFlag", useAGPFlag),
    integer(kIniGraphics, "ditherFlag", ditherFlag),
    integer(kIniGraphics, "useLensFlare", useLensFlare),
    integer(kIniGraphics, "environmentMap", environmentMap),
    integer(kIniGraphics, "rendererVideoCard", rendererVideoCard),
    integer(kIniGraphics, "textureDetailThreshold", textureDetailThreshold),
    integer(kIniGraphics, "exteriorCamZoom", CCamera::exteriorCamZoom),
    integer(kIniGraphics, "interiorCamZoom", CCamera::interiorCamZoom),
    integer(kIniGraphics, "useNightLights", useNightLights),
    integer(kIniGraphics, "limitTaxiwayPavementDistance", limitTaxiwayPavementDistance),
    integer(kIniGraphics, "detailTileMinimumPixels", detailTileMinimumPixels),
    integer(kIniGraphics, "detailTileAutoDisable", detailTileAutoDisable),
    kept(kIniGraphics, "fogConstantR", fogConstantR),
    kept(kIniGraphics, "fogConstantG", fogConstantG),
    kept(kIniGraphics, "fogConstantB", fogConstantB),
    integer(kIniGraphics, "popBuildingsIntoView", popBuildingsIntoView),
    integer(kIniGraphics, "popBuildingsTolerance", popBuildingsTolerance),
    integer(kIniGraphics, "taxiwayTileRepeat", taxiwayTileRepeat),
    integer(kIniGraphics, "highDetailRadius", highDetailRadius),
    integer(kIniGraphics, "medDetailRadius", medDetailRadius),
    integer(kIniGraphics, "animateWater", animateWater),
    integer(kIniGraphics, "minCameraZoom", CCamera::minCameraZoom),
    integer(kIniGraphics, "maxCameraZoom", CCamera::maxCameraZoom),
    integer(kIniGraphics, "movieSizeX", movieSizeX),
    integer(kIniGraphics, "movieSizeY", movieSizeY),
    integer(kIniGraphics, "movieFPS", movieFPS),
    integer(kIniGraphics, "useEnvLighting", useEnvLighting),
    integer(kIniGraphics, "waterTransparency", waterTransparency),
    integer(kIniGraphics, "waterTilingDensity", waterTilingDensity),
    integer(kIniGraphics, "scatteredCloudCount", scatteredCloudCount),
    integer(kIniGraphics, "fewCloudCount", fewCloudCount),
    integer(kIniGraphics, "distanceHidingRadius", distanceHidingRadius),
    degrees(kIniGraphics, "userHeadPitch", userHeadPitch),
    percent(kIniGraphics, "lightScalarDusk", lightScalarDusk),
    percent(kIniGraphics, "lightScalarDawn", lightScalarDawn),
    percent(kIniGraphics, "lightScalarNight", lightScalarNight),
    percent(kIniGraphics, "lightScalarDay", lightScalarDay),
    feet(kIniGraphics, "runwayLightDistanceFadeMinFeet", runwayLightDistanceFadeMinFeet),
    feet(kIniGraphics, "runwayLightDistanceFadeMaxFeet", runwayLightDistanceFadeMaxFeet),
    percent(kIniGraphics, "runwayLightDistanceFadeMaxRatio", runwayLightDistanceFadeMaxRatio),
    decimal(kIniGraphics, "lightIntensityStandard", lightIntensityStandard),
    decimal(kIniGraphics, "lightIntensityCenterline", lightIntensityCenterline),
    decimal(kIniGraphics, "lightIntensityTouchdown", lightIntensityTouchdown),
    decimal(kIniGraphics, "lightIntensityALSF", lightIntensityALSF),
    decimal(kIniGraphics, "lightIntensityRAIL", lightIntensityRAIL),
    decimal(kIniGraphics, "lightIntensityVASI", lightIntensityVASI),
    decimal(kIniGraphics, "lightIntensityREIL", lightIntensityREIL),
    decimal(kIniGraphics, "lightIntensityTaxiway", lightIntensityTaxiway),
    feet(kIniGraphics, "viewableTaxiwayPavementDistance", viewableTaxiwayPavementDistance),
    feet(kIniGraphics, "viewableTaxiwayLightDistance", viewableTaxiwayLightDistance),
    feet(kIniGraphics, "markingTotalFadeOutDistance", markingTotalFadeOutDistance),
    feet(kIniGraphics, "viewableTaxiwayHeight", viewableTaxiwayHeight),
    feet(kIniGraphics, "viewableTaxiwayMarkingDistance", viewableTaxiwayMarkingDistance),
    feet(kIniGraphics, "runwayLightFogPenetration", runwayLightFogPenetration),
    integer(kIniGraphics, "sceneryDetailLevel", sceneryDetailLevel),
    integer(kIniGraphics, "enableNightLights", enableNightLights),
    integer(kIniGraphics, "randomlySwapSkies", randomlySwapSkies),
    feet(kIniGraphics, "maxUserVisibility", maxUserVisibility),
    text(kIniGraphics, "rendererDLLPath", rendererDLLPath),

    integer(kIniAtc, "showServiceNames", showServiceNames),
    integer(kIniAtc, "showATCScrollingText", showATCScrollingText),
    integer(kIniAtc, "forceLargeAirportsInList", forceLargeAirportsInList),

    integer(kIniEditors, "padComPort", padComPort),
    integer(kIniEditors, "padBaudRate", padBaudRate),
    integer(kIniEditors, "padBits", padBits),
    integer(kIniEditors, "padParity", padParity),
    integer(kIniEditors, "padStopBits", padStopBits),
    integer(kIniEditors, "editorSliceBitsPerPixel", editorSliceBitsPerPixel),

    kept(kIniSim, "windMode", windMode),
    kept(kIniSim, "useStandardDay", useStandardDay),
    kept(kIniSim, "limitAirspeed", limitAirspeed),
    kept(kIniSim, "useRollSAS", useRollSAS),
    kept(kIniSim, "usePitchSAS", usePitchSAS),
    kept(kIniSim, "useYawSAS", useYawSAS),
    kept(kIniSim, "recordBlackBoxToDisk", recordBlackBoxToDisk),
    integer(kIniSim, "blackBoxBufferSize", blackBoxBufferSize),
    integer(kIniSim, "allowDLLFiles", allowDLLFiles),
    kept(kIniSim, "bypassSlowDrawing", bypassSlowDrawing),
    kept(kIniSim, "logEventMessageErrors", logEventMessageErrors),
    kept(kIniSim, "disableWeatherRadar", disableWeatherRadar),
    kept(kIniSim, "disableVisualFx", disableVisualFx),
    kept(kIniSim, "debugKeyedParts", debugKeyedParts),
    integer(kIniSim, "windDefaultSpeed", windDefaultSpeed),
    integer(kIniSim, "windDefaultGusts", windDefaultGusts),
    integer(kIniSim, "windDefaultHeading", windDefaultHeading),
    kept(kIniSim, "unitsFeet", unitsFeet),
    kept(kIniSim, "unitsInch", unitsInch),
    kept(kIniSim, "unitsVolume", unitsVolume),
    kept(kIniSim, "unitsTemp", unitsTemp),
    kept(kIniSim, "unitsPressure", unitsPressure),
    kept(kIniSim, "unitsSpeed", unitsSpeed),
    integer(kIniSim, "finiteFuel", finiteFuel),
    integer(kIniSim, "finiteBatteryLife", finiteBatteryLife),
    integer(kIniSim, "exaggeratedControls", exaggeratedControls),
    integer(kIniSim, "autoMixture", autoMixture),
    integer(kIniSim, "useClouds", useClouds),
    integer(kIniSim, "objectCollisions", objectCollisions),
    integer(kIniSim, "QuickStarts", QuickStarts),
    integer(kIniSim, "noGyroDrift", noGyroDrift),
    integer(kIniSim, "minFrameRate", minFrameRate),
    integer(kIniSim, "ignoreSlickness", ignoreSlickness),
    integer(kIniSim, "gaugeDetail", gaugeDetail),
    integer(kIniSim, "numDynamicScenery", numDynamicScenery),
    integer(kIniSim, "numBirdFlocksPerQuadTile", numBirdFlocksPerQuadTile),
    integer(kIniSim, "loadDefaultSceneryModels", loadDefaultSceneryModels),
    integer(kIniSim, "useDebugPrint", useDebugPrint),
    integer(kIniSim, "useATCLog", useATCLog),
    integer(kIniSim, "batteryDrainGainTimes10k", batteryDrainGainTimes10k),
    integer(kIniSim, "percentOfWindOnGround", percentOfWindOnGround),
    integer(kIniSim, "enableIcingMessage", enableIcingMessage),
    integer(kIniSim, "drawMessageBoxes", drawMessageBoxes),
    integer(kIniSim, "noPfactor", noPfactor),
    integer(kIniSim, "noPropTorque", noPropTorque),
    integer(kIniSim, "noRotorTorque", noRotorTorque),
    integer(kIniSim, "noRotorSideForce", noRotorSideForce),
    integer(kIniSim, "noRotorTranslationalLift", noRotorTranslationalLift),
    integer(kIniSim, "noRotorTranslationalRoll", noRotorTranslationalRoll),
    integer(kIniSim, "noRotorDensityEffects", noRotorDensityEffects),
    integer(kIniSim, "noRotorGyroEffects", noRotorGyroEffects),
    integer(kIniSim, "noRotorSettlingEffect", noRotorSettlingEffect),
    integer(kIniSim, "noRotorGroundEffect", noRotorGroundEffect),
    integer(kIniSim, "rotorDamperAdjust", rotorDamperAdjust),
    integer(kIniSim, "rotorHoverAdjust", rotorHoverAdjust),
    kept(kIniSim, "rotorVisualMethod", rotorVisualMethod),
    integer(kIniSim, "coupleAirbrakeToBrake", coupleAirbrakeToBrake),
    kept(kIniSim, "slaveRudderToAileron", slaveRudderToAileron),
    integer(kIniSim, "ignoreRotorIcing", ignoreRotorIcing),
    integer(kIniSim, "ignorePropIce", ignorePropIce),
    integer(kIniSim, "ignoreEngineIce", ignoreEngineIce),
    integer(kIniSim, "ignoreWingIce", ignoreWingIce),
    integer(kIniSim, "ignorePitotIce", ignorePitotIce),
    integer(kIniSim, "autoRevive", autoRevive),
    integer(kIniSim, "ignoreWheelDamage", ignoreWheelDamage),
    integer(kIniSim, "ignorePropDamage", ignorePropDamage),
    integer(kIniSim, "ignoreRotorDamage", ignoreRotorDamage),
    integer(kIniSim, "ignoreWingDamage", ignoreWingDamage),
    integer(kIniSim, "ignoreEngineDamage", ignoreEngineDamage),
    integer(kIniSim, "wheelDetectionMode", wheelDetectionMode),
    integer(kIniSim, "ignoreTurbulence", ignoreTurbulence),
    integer(kIniSim, "distanceCompressionUpdateFuel", distanceCompressionUpdateFuel),
    integer(kIniSim, "distanceCompressionUpdateTime", distanceCompressionUpdateTime),
    integer(kIniSim, "useFactoryATC", useFactoryATC),
    integer(kIniSim, "ignoreSlopeWind", ignoreSlopeWind),
    integer(kIniSim, "ignoreFuelGrade", ignoreFuelGrade),
    integer(kIniSim, "rudderSteer", rudderSteer),
    integer(kIniSim, "aileronSteer", aileronSteer),
    integer(kIniSim, "turnAnticipationPeriod", turnAnticipationPeriod),
    fraction(kIniSim, "NullZone", NullZone),
};

// Read after the sound engine and the vehicle have taken their options, but before the font
// overrides and the DLL manager's settings. A setting that either of the first two needs while
// loading belongs in the first table.
const Setting kLastSettings[] = {
    flags(kIniUi, "overlayState", overlayState),
    flags(kIniUi, "airportOverlays", airportOverlays),
    flag(kIniUi, "airportOverlaysMilitary", airportOverlaysMilitary),
    flag(kIniUi, "navaidOverlaysVOR", navaidOverlaysVOR),
    flag(kIniUi, "navaidOverlaysNDB", navaidOverlaysNDB),
    flag(kIniUi, "navaidOverlaysVORDME", navaidOverlaysVORDME),
    flag(kIniUi, "navaidOverlaysNDBDME", navaidOverlaysNDBDME),
    flag(kIniUi, "waypointOverlaysNamed", waypointOverlaysNamed),
    flag(kIniUi, "waypointOverlaysNDB", waypointOverlaysNDB),
    flag(kIniUi, "waypointOverlaysOther", waypointOverlaysOther),
    integer(kIniUi, "showOverlayPalette", showOverlayPalette),
    integer(kIniUi, "showModePalette", showModePalette),
    integer(kIniUi, "showInfoPalette", showInfoPalette),
    kept(kIniUi, "useOSCursors", useOSCursors),
    kept(kIniUi, "useOSWindows", useOSWindows),
    kept(kIniUi, "useOSMenus", useOSMenus),
    kept(kIniUi, "allowHiddenMenubar", allowHiddenMenubar),
    withDefault(kIniUi, "minimizeFPChecklist", minimizeFPChecklist, 0),
    withDefault(kIniUi, "minimizeNavLog", minimizeNavLog, 0),
    withDefault(kIniUi, "allowMultipleMaps", allowMultipleMaps, 0),
    withDefault(kIniUi, "allowDebugInfo", allowDebugInfo, 0),
    withDefault(kIniUi, "allowSkyTweaker", allowSkyTweaker, 0),
    integer(kIniUi, "firstRun", firstRun),
    integer(kIniUi, "userVRAMSetting", userVRAMSetting),
    integer(kIniUi, "alwaysCreateVehicle", alwaysCreateVehicle),
    integer(kIniUi, "saveGlobalWeather", saveGlobalWeather),
    integer(kIniUi, "askUserForGraphicSettings", askUserForGraphicSettings),
    kept(kIniUi, "showIntroDialog", showIntroDialog),
    text(kIniUi, "defaultSearchCountry", defaultSearchCountry),
    text(kIniUi, "defaultSearchState", defaultSearchState),
    integer(kIniUi, "startupOptions", startupOptions),
    textOrDefault(kIniUi, "startupAircraft", startupAircraft),
    textOrDefault(kIniUi, "startupAirport", startupAirport),
    textOrDefault(kIniUi, "startupRunway", startupRunway),
    textOrDefault(kIniUi, "startupRunwayEnd", startupRunwayEnd),
    withDefault(kIniUi, "startupEngine", startupEngine, 1),
    integer(kIniUi, "autoShowMOTD", autoShowMOTD),
    text(kIniUi, "language", language),
    integer(kIniUi, "searchPodFilesFirst", searchPodFilesFirst),
    integer(kIniUi, "searchOtherDrives", searchOtherDrives),
    text(kIniUi, "multiplayerName", multiplayerName, false),
    text(kIniUi, "logbookFile", logbookFile, false),
    text(kIniUi, "videoCardSetup", videoCardSetup, false),
    integer(kIniUi, "useSpeechRecognition", useSpeechRecognition),

    integer(kIniVectorWindow, "vectorWindowShowRoseButtons", vectorWindowShowRoseButtons),
    integer(kIniVectorWindow, "vectorWindowShowZoomButtons", vectorWindowShowZoomButtons),
    integer(kIniVectorWindow, "vectorWindowDrawAirport", vectorWindowDrawAirport),
    integer(kIniVectorWindow, "vectorWindowDrawVOR", vectorWindowDrawVOR),
    integer(kIniVectorWindow, "vectorWindowDrawNDB", vectorWindowDrawNDB),
    integer(kIniVectorWindow, "vectorWindowDrawAirportName", vectorWindowDrawAirportName),
    integer(kIniVectorWindow, "vectorWindowDrawAirportIdentifier", vectorWindowDrawAirportIdentifier),
    integer(kIniVectorWindow, "vectorWindowDawVORName", vectorWindowDawVORName),
    integer(kIniVectorWindow, "vectorWindowDrawVORIdentifier", vectorWindowDrawVORIdentifier),
    integer(kIniVectorWindow, "vectorWindowDrawVORFrequency", vectorWindowDrawVORFrequency),
    integer(kIniVectorWindow, "vectorWindowDrawNDBName", vectorWindowDrawNDBName),
    integer(kIniVectorWindow, "vectorWindowDrawNDBIdentifier", vectorWindowDrawNDBIdentifier),
    integer(kIniVectorWindow, "vectorWindowDrawLabels", vectorWindowDrawLabels),
    integer(kIniVectorWindow, "vectorWindowDrawCompassPlate", vectorWindowDrawCompassPlate),
    integer(kIniVectorWindow, "vectorWindowDrawCursorInformation", vectorWindowDrawCursorInformation),
    integer(kIniVectorWindow, "vectorWindowDrawCursorDistance", vectorWindowDrawCursorDistance),
    integer(kIniVectorWindow, "vectorWindowDrawCursorBearingTo", vectorWindowDrawCursorBearingTo),
    integer(kIniVectorWindow, "vectorWindowDrawCursorRadialFrom", vectorWindowDrawCursorRadialFrom),
    integer(kIniVectorWindow, "vectorWindowDrawTime", vectorWindowDrawTime),
    integer(kIniVectorWindow, "vectorWindowDrawDate", vectorWindowDrawDate),
    integer(kIniVectorWindow, "vectorWindowDrawSpeed", vectorWindowDrawSpeed),
    integer(kIniVectorWindow, "vectorWindowDrawAltitude", vectorWindowDrawAltitude),
    integer(kIniVectorWindow, "vectorWindowDrawViewDistance", vectorWindowDrawViewDistance),
    integer(kIniVectorWindow, "vectorWindowDrawLatLon", vectorWindowDrawLatLon),
    integer(kIniVectorWindow, "vectorWindowGraphicsMode", vectorWindowGraphicsMode),
    integer(kIniVectorWindow, "vectorWindowBackgroundMode", vectorWindowBackgroundMode),
    integer(kIniVectorWindow, "vectorWindowDistanceMeasurementMode", vectorWindowDistanceMeasurementMode),
    integer(kIniVectorWindow, "vectorWindowCompassPlateFadeState", vectorWindowCompassPlateFadeState),

    integer(kIniCockpit, "mouseScrollingEnabled", mouseScrollingEnabled),
    integer(kIniCockpit, "autoStretchMainWindow", autoStretchMainWindow),
    integer(kIniCockpit, "forceFullWidthMainWindow", forceFullWidthMainWindow),
    integer(kIniCockpit, "useIFRPanels", useIFRPanels),
    integer(kIniCockpit, "drawCockpitArrows", drawCockpitArrows),

    // The main window's rectangle, -1 each until the window was moved or sized.
    integer(kIniWindows, "mainWinXPos", mainWinXPos),
    integer(kIniWindows, "mainWinYPos", mainWinYPos),
    integer(kIniWindows, "mainWinXSize", mainWinXSize),
    integer(kIniWindows, "mainWinYSize", mainWinYSize),
};

// Gives the section's spelling in the file. The enumerator is used as an index without a range
// check, so it must be a real section and not kIniSectionCount.
const char* sectionName(IniSection section) { return iniSectionNames[section]; }

// Returns the default when the key is missing. The cast through a signed 32-bit type matters for
// negative entries: if the profile call hands back 4294967295 for "-1", this turns it into -1
// again, which the main window's rectangle depends on.
int readInt(const char* section, const char* key, int defaultValue) {
    return static_cast<int>(
        static_cast<std::int32_t>(platform::getPrivateProfileInt(section, key, defaultValue, settingsFileName)));
}

// A float scaled for the file. Scaled values are rounded, not truncated: a fraction such as
// 0.29 times 100 gives 28.99..., and truncating it would lower the setting at every exit.
int scaledToInt(double value, bool round) {
    // NaN fails every comparison, so it would slip past both limits below and reach the cast,
    // whose result is then undefined. It is stored as 0 instead.
    if (std::isnan(value)) return 0;
    // Rounding comes before the limits so that a value pushed up to the limit by rounding is still
    // caught. With 0.29f the product is about 28.9999992 and becomes 29; without rounding the cast
    // would give 28.
    if (round) value = std::nearbyint(value);
    // Converting a double outside the int range is undefined behaviour, so both ends are pinned
    // first. A value of 3e9 is stored as 2147483647.
    if (value >= 2147483647.0) return 2147483647;
    // The lowest int is spelled as a subtraction because 2147483648 itself does not fit an int
    // literal.
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

// The standard decimal conversion in the C locale: leading blanks and sign, the longest
// number that starts the text, 0 when none does.
float parseDecimal(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    // std::from_chars accepts a minus sign but not a plus, so one plus is skipped here. The check
    // on the next character keeps "+-5" malformed: the plus stays, the conversion fails and the
    // result is 0, instead of -5.
    if (*text == '+' && text[1] != '-') ++text;
    float value = 0.0f;
    // from_chars ignores the locale, so the decimal point is a period even where the system uses a
    // comma. It stops at the first character that does not fit, which makes "3.5x" read as 3.5.
    const auto result = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    // Covers text without a number as well as one too large for a float: "abc" and "1e99" both
    // give 0.
    return result.ec == std::errc() ? value : 0.0f;
}

// Writes the value with six decimals and a period, whatever the locale, in the form parseDecimal
// reads back. Anything finer is lost: 0.0000001 is written as "0.000000".
void formatFixed(float value, char (&out)[64]) {
    // to_chars adds no terminator, so one byte is held back for it. The largest float needs 39
    // digits, a point, six decimals and perhaps a sign, 47 characters at most, which fits. Should
    // the conversion fail, the text is left empty, and reading that back leaves the setting
    // unchanged.
    const auto result = std::to_chars(out, out + sizeof out - 1, value, std::chars_format::fixed, 6);
    *(result.ec == std::errc() ? result.ptr : out) = 0;
}

// Keeps a percentage typed by hand within range: an entry of 150 becomes 1.5 and is cut to 1, and
// -20 becomes 0.
float clampUnit(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

void readSetting(const Setting& s) {
    const char* section = sectionName(s.section);
    switch (s.kind) {
        case Kind::integer:
            readIniInt(section, s.key, static_cast<int*>(s.value));
            break;
        // Passes the row's own default instead of the variable's value, so the result does not
        // depend on what an earlier load or the program left there.
        case Kind::fixedDefault:
            *static_cast<int*>(s.value) = readInt(section, s.key, s.extra);
            break;
        // With 0.29 in the variable and no key in the file, the default is 29 and the result is
        // 0.29 again. An entry is a whole percent, so finer steps cannot be stored.
        case Kind::percent: {
            float& v = *static_cast<float*>(s.value);
            v = clampUnit(static_cast<float>(readInt(section, s.key, scaledToInt(v * 100.0, true)) * 0.01));
            break;
        }
        // The file holds whole degrees while the variable holds radians. An entry of -10 gives
        // about -0.1745, and saving that value rounds it back to -10.
        case Kind::degrees: {
            float& v = *static_cast<float*>(s.value);
            v = static_cast<float>(readInt(section, s.key, scaledToInt(v * 180.0 / kPi, true)) * kPi / 180.0);
            break;
        }
        // An entry of 4915 gives 4915 / 65536, about 0.075. The result is not limited to 0..1,
        // unlike a percent setting.
        case Kind::fraction: {
            float& v = *static_cast<float*>(s.value);
            v = static_cast<float>(readInt(section, s.key, scaledToInt(v * 65536.0, true)) / 65536.0);
            break;
        }
        // No scaling and no rounding: the fraction is cut off, so 1500.75 becomes 1500 both when
        // it is saved and when it serves as the default for a missing key.
        case Kind::feet: {
            float& v = *static_cast<float*>(s.value);
            v = static_cast<float>(readInt(section, s.key, scaledToInt(v, false)));
            break;
        }
        // Read as text first because the integer call would lose the decimals. An empty or missing
        // entry keeps the current value, but one that is present and not a number sets it to 0.
        case Kind::decimal: {
            char buffer[kDecimalTextSize];
            readIniText(section, s.key, buffer, sizeof buffer);
            if (buffer[0]) *static_cast<float*>(s.value) = parseDecimal(buffer);
            break;
        }
        // Reads straight into the variable with an empty default, so a missing key clears whatever
        // was there. Use textOrDefault where the built-in value has to survive.
        case Kind::text:
            readIniText(section, s.key, static_cast<char*>(s.value), s.extra);
            break;
        // The entry goes to a local buffer first, because reading into the variable would already
        // have wiped it by the time the text turns out to be empty. The read is limited to the
        // smaller of the two buffers, so the copy, terminator included, fits the target; a longer
        // entry is shortened.
        case Kind::textOrDefault: {
            char buffer[256];
            const int size = s.extra < static_cast<int>(sizeof buffer) ? s.extra : static_cast<int>(sizeof buffer);
            readIniText(section, s.key, buffer, size);
            if (buffer[0]) std::memcpy(s.value, buffer, std::strlen(buffer) + 1);
            break;
        }
        // Each character sets one flag, and only '1' turns it on. A string shorter than the array
        // leaves the remaining flags alone: "101" for an array of five sets the first three and
        // keeps the last two. This lets an older, shorter entry work after flags are added at the
        // end.
        case Kind::flagText: {
            char buffer[kMaxFlagText + 1];
            readIniText(section, s.key, buffer, sizeof buffer);
            auto* out = static_cast<std::uint8_t*>(s.value);
            for (int i = 0; i < s.extra && buffer[i]; ++i) out[i] = buffer[i] == '1' ? 1 : 0;
            break;
        }
        // Normalises to 0 or 1, so an entry of 5 is held as 1 and is saved as 1 the next time.
        case Kind::byteFlag: {
            auto& v = *static_cast<std::uint8_t*>(s.value);
            v = readInt(section, s.key, v) != 0 ? 1 : 0;
            break;
        }
    }
}

// Lets a computed value be saved through writeIniInt, which takes a pointer to suit the int
// settings in the tables.
void writeInt(const char* section, const char* key, int value) { writeIniInt(section, key, &value); }

// The counterpart of readSetting: each kind must undo the conversion made there, with the same
// scale and the same choice of rounding, or the value would drift a little with every load and
// save.
void writeSetting(const Setting& s) {
    // Leaves before anything is written, so the user's line in the file stays exactly as it is,
    // and a key that was absent is not created.
    if (!s.written) return;
    const char* section = sectionName(s.section);
    switch (s.kind) {
        // Both kinds are plain ints in memory; the fixed default plays a part only in reading.
        case Kind::integer:
        case Kind::fixedDefault:
            writeIniInt(section, s.key, static_cast<const int*>(s.value));
            break;
        case Kind::percent:
            writeInt(section, s.key, scaledToInt(*static_cast<const float*>(s.value) * 100.0, true));
            break;
        case Kind::degrees:
            writeInt(section, s.key, scaledToInt(*static_cast<const float*>(s.value) * 180.0 / kPi, true));
            break;
        case Kind::fraction:
            writeInt(section, s.key, scaledToInt(*static_cast<const float*>(s.value) * 65536.0, true));
            break;
        case Kind::feet:
            writeInt(section, s.key, scaledToInt(*static_cast<const float*>(s.value), false));
            break;
        case Kind::decimal: {
            char buffer[64];
            formatFixed(*static_cast<const float*>(s.value), buffer);
            writeIniText(section, s.key, buffer);
            break;
        }
        // An empty textOrDefault variable is written as an empty entry. The next load treats that
        // as no entry at all, so the program's built-in value comes back.
        case Kind::text:
        case Kind::textOrDefault:
            writeIniText(section, s.key, static_cast<const char*>(s.value));
            break;
        case Kind::flagText:
            writeIniFlags(section, s.key, static_cast<const std::uint8_t*>(s.value), s.extra);
            break;
        case Kind::byteFlag:
            writeInt(section, s.key, *static_cast<const std::uint8_t*>(s.value));
            break;
    }
}

}  // namespace

// The value is both input and output: it must be initialised before the call, because it is what
// stays when the key is missing.
void readIniInt(const char* section, const char* key, int* value) { *value = readInt(section, key, *value); }

// A missing key gives an empty string, so callers cannot tell it from an entry that is present but
// empty. With a size of zero or less the buffer is not touched; without that check a negative size
// would turn into a huge unsigned one.
void readIniText(const char* section, const char* key, char* buffer, int size) {
    if (size <= 0) return;
    platform::getPrivateProfileString(section, key, "", buffer, static_cast<std::uint32_t>(size), settingsFileName);
}

// Sixteen bytes are enough for the longest int, "-2147483648", which takes 11 characters and the
// terminator.
void writeIniInt(const char* section, const char* key, const int* value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", *value);
    platform::writePrivateProfileString(section, key, text, settingsFileName);
}

void writeIniText(const char* section, const char* key, const char* text) {
    platform::writePrivateProfileString(section, key, text, settingsFileName);
}

// Turns the bytes 1, 0, 1 into the text "101"; any nonzero byte counts as set.
void writeIniFlags(const char* section, const char* key, const std::uint8_t* flags, int count) {
    char text[1024];
    // Holds the count to 1023 so that the terminator fits. Flags beyond that are left out of the
    // text without notice, and reading the entry back does not change them.
    if (count > static_cast<int>(sizeof text) - 1) count = sizeof text - 1;
    if (count < 0) count = 0;
    for (int i = 0; i < count; ++i) text[i] = flags[i] ? '1' : '0';
    text[count] = 0;
    platform::writePrivateProfileString(section, key, text, settingsFileName);
}

// May run more than once: a key missing from the file mostly keeps the value in memory, so a
// reload does not restore the built-in defaults. The sound engine, vehicle, font manager and DLL
// manager are each optional, so that this also works before they exist.
void loadGlobalSettings() {
    platform::ProfileSession session(settingsFileName);  // one read of the file
    for (const Setting& s : kFirstSettings) readSetting(s);
    // The square has no entry of its own and must be recomputed whenever the distance is loaded.
    // With the distance at 12152 it is 147671104. Code that changes the distance by another route
    // has to update it too.
    markingTotalFadeOutDistanceSquared = markingTotalFadeOutDistance * markingTotalFadeOutDistance;

    // The sound engine keeps further options of its own in the same section that holds
    // atcVolumeControl, so key names there must not clash.
    if (gFlightSoundEngine) gFlightSoundEngine->loadSettings(settingsFileName, sectionName(kIniSound));
    // Has to follow the first table, because the switches the vehicle may consult, such as the
    // ignore and no-effect ones, are read there. Any value from the second table is still the old
    // one at this point.
    if (CVehicle* vehicle = userVehicle()) vehicle->applyOptions();

    for (const Setting& s : kLastSettings) readSetting(s);
    // The fonts' host-font overrides, for the UI fonts loaded next.
    if (uiFontManager) uiFontManager->readOverrides(settingsFileName);
    // Comes last, when both tables have been read and allowDLLFiles has its final value.
    if (dllManager) dllManager->readIniFile();
}

// Writes in the same order as loading: the first table, the sound engine, the second table, the
// DLL manager. The session gathers the changes so that the file is not rewritten for each of the
// many keys.
void saveGlobalSettings() {
    platform::ProfileSession session(settingsFileName);  // one write, when anything changed
    for (const Setting& s : kFirstSettings) writeSetting(s);
    // The two visibility limits are written directly rather than through a table row. So
    // loadGlobalSettings does not read them, and integerSetting and globalSettingStorage do not
    // know them. Fractions are cut off, as for the feet kind.
    writeInt(sectionName(kIniGraphics), "desiredMinPossibleVisibility",
             scaledToInt(desiredMinPossibleVisibility, false));
    writeInt(sectionName(kIniGraphics), "desiredMaxPossibleVisibility",
             scaledToInt(desiredMaxPossibleVisibility, false));
    if (gFlightSoundEngine) gFlightSoundEngine->saveSettings(settingsFileName, sectionName(kIniSound));
    for (const Setting& s : kLastSettings) writeSetting(s);
    if (dllManager) dllManager->writeIniFile();
    // Flushing explicitly, instead of leaving it to the end of the session, gives a result to
    // test, so that a file that could not be written is reported. Anything to be saved has to be
    // written before this line.
    if (!session.flush()) reportUnsavedFile(settingsFileName);
}

// Finds the variable behind a key so that a caller can read or change the live value by name. The
// section and the exact spelling must both match, including case. The result is null for an
// unknown key and also for one of another kind: percent and byte-flag settings are not ints, and
// writing through an int pointer would corrupt them.
int* integerSetting(IniSection section, const char* key) {
    // The two arrays differ in length and so in type; wrapping them in spans gives the loop one
    // common type to go through.
    for (const auto& table : {std::span<const Setting>(kFirstSettings), std::span<const Setting>(kLastSettings)})
        for (const Setting& s : table)
            if (s.section == section && (s.kind == Kind::integer || s.kind == Kind::fixedDefault) &&
                std::strcmp(s.key, key) == 0)
                return static_cast<int*>(s.value);
    // Callers must test for this. A pointer that is returned stays valid for the whole run, since
    // the rows refer to globals, but a change made through it to a setting that is not marked as
    // written will not reach the file.
    return nullptr;
}

// Lists the address and size in bytes of the memory behind the settings, for code that handles
// them as raw storage. The pointers refer to the live globals and are not to be freed. The
// render.ini values are not included.
std::vector<SSettingStorage> globalSettingStorage() {
    // These two belong to the settings but have no table row, so they are added by hand. Another
    // global that is derived from a setting, as the squared distance is, would need the same.
    std::vector<SSettingStorage> out = {{settingsFileName, sizeof settingsFileName},
                                        {&markingTotalFadeOutDistanceSquared, sizeof(float)}};
    // Works out the size from the kind. A new kind needs a case here as well as in readSetting and
    // writeSetting; without one, its settings would be missing from the list.
    auto add = [&out](const Setting& s) {
        switch (s.kind) {
            case Kind::integer:
            case Kind::fixedDefault:
                out.push_back({s.value, sizeof(int)});
                break;
            case Kind::percent:
            case Kind::degrees:
            case Kind::fraction:
            case Kind::feet:
            case Kind::decimal:
                out.push_back({s.value, sizeof(float)});
                break;
            // For these kinds extra already is the size of the array in bytes, so the whole buffer
            // is listed and not just the text up to its terminator.
            case Kind::text:
            case Kind::textOrDefault:
            case Kind::flagText:
                out.push_back({s.value, static_cast<std::size_t>(s.extra)});
                break;
            case Kind::byteFlag:
                out.push_back({s.value, sizeof(std::uint8_t)});
                break;
        }
    };
    for (const Setting& s : kFirstSettings) add(s);
    for (const Setting& s : kLastSettings) add(s);
    return out;
}

// Loads the renderer's limits, raises those below their minimum and writes the result back. It
// borrows the common ini helpers by pointing settingsFileName at render.ini for the duration, so
// nothing else may use that name meanwhile, and the function must not return before the last line
// restores it.
void loadRenderSettings() {
    char savedName[sizeof settingsFileName];
    // Copies the whole buffer rather than the text alone, so the matching copy at the end puts
    // back every byte.
    std::memcpy(savedName, settingsFileName, sizeof savedName);
    std::snprintf(settingsFileName, sizeof settingsFileName, "%s", ".\\system\\render.ini");

    struct RenderKey {
        const char* section;
        const char* key;
        int* value;
        int defaultValue;
        int minimum;
    };
    // Stands for no minimum: no int is less than INT_MIN, so the comparison below never succeeds
    // for these keys and the file's value is taken as it is, even if negative.
    constexpr int none = INT_MIN;
    const RenderKey keys[] = {
        {"Textures", "maxTextures32", &maxTextures32, 0, none},
        {"Textures", "maxTextures64", &maxTextures64, 16, 16},
        {"Textures", "maxTextures64_565", &maxTextures64_565, 16, 16},
        {"Textures", "maxTextures128", &maxTextures128, 64, 64},
        {"Textures", "maxTextures128_565", &maxTextures128_565, 999, none},
        {"Textures", "maxTextures256", &maxTextures256, 20, 20},
        {"Textures", "maxTextures256_565", &maxTextures256_565, 32, 32},
        {"Textures", "maxTextures512", &maxTextures512, 8, 8},
        {"Textures", "maxTextures512_565", &maxTextures512_565, 0, none},
        {"Textures", "maxTextures1024", &maxTextures1024, 1, 1},
        {"Textures", "mipMapFlag", &mipMapFlag, 896, none},
        {"NonAGP", "maxTextures256_565", &maxTextures256_565NonAGP, 0, none},
        {"AGP", "maxTextures256_565", &maxTextures256_565AGP, 0, none},
        {"Graphics", "premultiplyColorAndAlpha", &premultiplyColorAndAlpha, 0, none},
        {"Graphics", "allowAutoMipMapping", &allowAutoMipMapping, 0, none},
        {"Graphics", "directTextureFlag", &directTextureFlag, 0, none},
        {"Graphics", "mipLevelCount", &mipLevelCount, 20, none},
        {"Graphics", "vertexIndexFormat", &vertexIndexFormat, 1, none},
    };
    {
        // The inner block ends the session while settingsFileName still says render.ini. If the
        // session lasted until after the name is restored, its file and the name the helpers use
        // would no longer agree.
        platform::ProfileSession session(settingsFileName);
        for (const RenderKey& k : keys) {
            *k.value = k.defaultValue;
            // The default was assigned just before because readIniInt falls back on the variable's
            // present value. A second call therefore starts again from the table's defaults,
            // unlike loadGlobalSettings.
            readIniInt(k.section, k.key, k.value);
        }
        // The minimum applies to the file's entry too: maxTextures64=4 is raised to 16, while 40
        // stays 40. So the file can raise these limits but not lower them below the listed value.
        for (const RenderKey& k : keys)
            if (*k.value < k.minimum) *k.value = k.minimum;
        // Runs after the minimums are applied, so the file receives the values in use: missing
        // keys are added with their defaults, and entries that were too low are replaced.
        for (const RenderKey& k : keys) writeIniInt(k.section, k.key, k.value);
    }

    std::memcpy(settingsFileName, savedName, sizeof savedName);
}
