// The global settings: every option of .\system\zyl.ini is a plain global whose initial
// value is its default, read once at start-up and written back at an orderly exit; the
// renderer's texture budgets of .\system\render.ini are read and written back at the very
// start. Each subsystem reads its globals directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// ---- the settings file and its sections ----
// Every accessor addresses the file named here.
extern char settingsFileName[256];

enum IniSection {
    kIniGame,
    kIniSound,
    kIniGraphics,
    kIniControl,
    kIniHelp,
    kIniMessages,
    kIniCdRom,
    kIniUi,
    kIniSim,
    kIniWindows,
    kIniCockpit,
    kIniVectorWindow,
    kIniAtc,
    kIniEditors,
    kIniBeta,
    kIniSectionCount
};
extern const char* const iniSectionNames[kIniSectionCount];

void loadGlobalSettings();
void saveGlobalSettings();
void loadRenderSettings();

// Where the values that loadGlobalSettings sets are stored, for tests that put the settings
// back as they found them.
struct SSettingStorage {
    void* address;
    std::size_t size;
};
std::vector<SSettingStorage> globalSettingStorage();
// The whole-number global the settings file keeps under the key; null when there is none.
int* integerSetting(IniSection section, const char* key);

// Accessors for other subsystems' own keys of the settings file.
void readIniInt(const char* section, const char* key, int* value);               // the value is the default
void readIniText(const char* section, const char* key, char* buffer, int size);  // empty default
void writeIniInt(const char* section, const char* key, const int* value);
void writeIniText(const char* section, const char* key, const char* text);
// Writes count flags (at most 1023) as a text of "1" and "0".
void writeIniFlags(const char* section, const char* key, const std::uint8_t* flags, int count);

// ---- render.ini ----
// Textures
extern int maxTextures32;
extern int maxTextures64;
extern int maxTextures64_565;
extern int maxTextures128;
extern int maxTextures128_565;
extern int maxTextures256;
extern int maxTextures256_565;
extern int maxTextures512;
extern int maxTextures512_565;
extern int maxTextures1024;
extern int mipMapFlag;
// maxTextures256_565 of the sections NonAGP and AGP
extern int maxTextures256_565NonAGP;
extern int maxTextures256_565AGP;
// Graphics
extern int premultiplyColorAndAlpha;
extern int allowAutoMipMapping;
extern int directTextureFlag;
extern int mipLevelCount;
extern int vertexIndexFormat;

// ---- zyl.ini ----
// Game: suspendOnTaskSwitch lives with the platform state (wincore/winmain.h).

// Sound
extern int atcVolumeControl;

// Graphics: textureCacheSize lives with the texture cache (engine/texturecache.h),
// flatShadeFlag with the 3D layer (engine/layer3d.h), useDirect3D, rendererVideoCard,
// filterFlag, ditherFlag, useAGPFlag and rendererDLLPath with the renderer binding
// (engine/renderer.h), gamePIXX, gamePIXY and gameBitsPerPixel with the graphics dialogs
// (ui/windows/shellwindows.h), popBuildingsIntoView, popBuildingsTolerance, airShadowFlag and
// useEnvLighting with the model objects (core/sim/modelobject.h).
extern int autoFullScreen;
// environmentMap lives with the aircraft models (core/models/aircraftmodel.h), useLensFlare
// with the scene (core/terrain/scene.h).
extern int textureDetailThreshold;
extern int useNightLights;
extern int detailTileMinimumPixels;
extern int detailTileAutoDisable;
extern int fogConstantR;
extern int fogConstantG;
extern int fogConstantB;
extern int movieSizeX;
extern int movieSizeY;
extern int movieFPS;
extern int waterTransparency;
extern int waterTilingDensity;
// Defined with the cumulus (core/weather/cumulus.cpp).
extern std::int32_t scatteredCloudCount;
extern std::int32_t fewCloudCount;
extern float userHeadPitch;  // radians; degrees in the file
// Fractions 0..1; percent in the file.
extern float lightScalarDusk;
extern float lightScalarDawn;
extern float lightScalarNight;
extern float lightScalarDay;
// The runway lights' fade and fog settings live with the light batch (core/airport/lightbatch.h),
// the taxiways' with the taxiway tiles (core/airport/taxiwaytile.h), lightIntensityStandard with
// the runways (core/airport/runway.h), the other runway light intensities and
// markingTotalFadeOutDistance with the runway drawing (core/sim/airportdraw.h).
// Feet; whole numbers in the file.
extern float markingTotalFadeOutDistanceSquared;
// Decimal texts in the file.
extern float lightIntensityVASI;
// sceneryDetailLevel lives with the scenery (core/terrain/scenerydetail.h), highDetailRadius,
// medDetailRadius, maxUserVisibility, animateWater and enableNightLights with the globe
// (core/terrain/globe.h).

// ATC: showServiceNames lives with the ATC goals (ui/atc/atcgoal.h), showATCScrollingText
// with the radios (core/radio/radio.h).
extern int forceLargeAirportsInList;

// Editors
extern int padComPort;
extern int padBaudRate;
extern int padBits;
extern int padParity;
extern int padStopBits;
extern int editorSliceBitsPerPixel;

// SIM: disableVisualFx lives with the effects (core/simutil.h), logEventMessageErrors with
// the event messages (core/object/eventmsg.h).
extern int windMode;
extern int useStandardDay;
extern int useRollSAS;
extern int usePitchSAS;
extern int useYawSAS;
extern int recordBlackBoxToDisk;  // defined with the recorder (core/sim)
extern int blackBoxBufferSize;
extern int allowDLLFiles;
extern int bypassSlowDrawing;
// logEventMessageErrors lives with the event messages (core/object/eventmsg.h).
// disableWeatherRadar lives with the weather radar (core/subsystems/weatherradar.h).
// disableVisualFx lives with the effects (core/weather/effectspawn.h), debugKeyedParts with
// the keyed parts (core/models/keyedparts.h).
extern int windDefaultSpeed;
extern int windDefaultGusts;
extern int windDefaultHeading;
// unitsFeet, unitsInch, unitsVolume, unitsTemp, unitsPressure and unitsSpeed live with the
// gauges' units (cockpit/framework/gaugeunits.h).
// finiteBatteryLife and batteryDrainGainTimes10k live with the battery (core/subsystems/battery.h).
extern int exaggeratedControls;
extern int autoMixture;
extern int useClouds;
// QuickStarts lives with the systems container (core/systems/systems.h).
// noGyroDrift lives with the vacuum gyros (core/subsystems/pneumatic.h).
extern int minFrameRate;
extern int gaugeDetail;
// numDynamicScenery, numBirdFlocksPerQuadTile and loadDefaultSceneryModels live with the
// scenery manager (core/terrain/sceneryfile.h).
extern int useDebugPrint;
// useATCLog lives with the frequency spectrum (core/radio/airwaves.h), drawMessageBoxes with the
// overlay (core/sim/overlay.h), useFactoryATC, distanceCompressionUpdateFuel and
// distanceCompressionUpdateTime with the situation's keys (core/sim/situationkeys.h).
extern int percentOfWindOnGround;
// The switches of the engines and propellers (core/propulsion/propenv.h), the rotors
// (core/propulsion/rotor.h), the wings (core/flight/wing.h), the ports with enableIcingMessage
// (core/systems/ports.h) and the air vehicles (core/flight/airvehicle.h) live with them,
// noPfactor and noPropTorque with the flight controls (core/subsystems/aerocontrol.h), finiteFuel
// with the fuel network (core/systems/fuelnetwork.h).
extern int coupleAirbrakeToBrake;
extern int ignoreEngineIce;
extern int autoRevive;
extern int ignoreWheelDamage;
extern int wheelDetectionMode;
extern int ignoreSlopeWind;
extern int turnAnticipationPeriod;
extern float NullZone;  // fraction; 1/65536 units in the file

// UI: searchPodFilesFirst and searchOtherDrives live with the pod set (core/podset.h), the
// planner's overlay flags with its layers (ui/windows/plannerlayers.h), its palettes' settings
// with the planner (ui/windows/flightplanner.h), useOSCursors and useOSWindows with the toolkit
// (ui/toolkit/uifonts.h), allowMultipleMaps, allowDebugInfo and allowSkyTweaker with the
// situation's keys (core/sim/situationkeys.h).
extern int useOSMenus;
extern int allowHiddenMenubar;
extern int minimizeFPChecklist;
extern int minimizeNavLog;
// firstRun, userVRAMSetting and askUserForGraphicSettings live with the graphics options
// (ui/windows/shellwindows.h).
// alwaysCreateVehicle lives with the aircraft selection (ui/windows/setupaircraft.h).
extern int saveGlobalWeather;
extern int showIntroDialog;
// defaultSearchCountry and defaultSearchState live with the waypoint directory
// (ui/windows/waypointdir.h).
extern int startupOptions;  // 4: resume the auto-saved flight
// The start-up choice (startupAircraft ... startupEngine) lives with the quick flight
// (ui/windows/quickflight.h), autoShowMOTD with the multiplayer dialogs (ui/windows/mpdialogs.h).
// language lives with the language list (ui/windows/languageinfo.h).
// searchPodFilesFirst and searchOtherDrives live with the pod set (core/base/podset.h).
extern char multiplayerName[256];
extern char logbookFile[256];
extern char videoCardSetup[256];
extern int useSpeechRecognition;

// Cockpit: mouseScrollingEnabled, autoStretchMainWindow, forceFullWidthMainWindow and
// useIFRPanels live with the cockpit (cockpit/framework/cockpit.h).
extern int drawCockpitArrows;

// VectorWindow: the options live with the vector map window (cockpit/glass/vectorwindow.h).
