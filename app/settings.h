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

// Graphics
extern int textureCacheSize;
extern int gamePIXX;
extern int gamePIXY;
extern int gameBitsPerPixel;
extern int autoFullScreen;
extern int useDirect3D;
extern int airShadowFlag;
extern int flatShadeFlag;
extern int filterFlag;
extern int useAGPFlag;
extern int ditherFlag;
extern int environmentMap;
extern int rendererVideoCard;
extern int textureDetailThreshold;
extern int useNightLights;
extern int limitTaxiwayPavementDistance;
extern int detailTileMinimumPixels;
extern int detailTileAutoDisable;
extern int fogConstantR;
extern int fogConstantG;
extern int fogConstantB;
extern int popBuildingsIntoView;
extern int popBuildingsTolerance;
extern int taxiwayTileRepeat;
extern int highDetailRadius;
extern int medDetailRadius;
extern int animateWater;
extern int movieSizeX;
extern int movieSizeY;
extern int movieFPS;
extern int useEnvLighting;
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
extern float runwayLightDistanceFadeMaxRatio;
// Feet; whole numbers in the file.
extern float runwayLightDistanceFadeMinFeet;
extern float runwayLightDistanceFadeMaxFeet;
extern float viewableTaxiwayPavementDistance;
extern float viewableTaxiwayLightDistance;
extern float markingTotalFadeOutDistance;
extern float markingTotalFadeOutDistanceSquared;
extern float viewableTaxiwayHeight;
extern float viewableTaxiwayMarkingDistance;
extern float runwayLightFogPenetration;
extern float maxUserVisibility;  // miles
// Decimal texts in the file.
extern float lightIntensityStandard;
extern float lightIntensityCenterline;
extern float lightIntensityTouchdown;
extern float lightIntensityALSF;
extern float lightIntensityRAIL;
extern float lightIntensityVASI;
extern float lightIntensityREIL;
extern float lightIntensityTaxiway;
// sceneryDetailLevel lives with the scenery (core/terrain/scenerydetail.h).
extern int enableNightLights;
extern char rendererDLLPath[256];

// ATC
extern int showServiceNames;
extern int showATCScrollingText;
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
extern int limitAirspeed;
extern int useRollSAS;
extern int usePitchSAS;
extern int useYawSAS;
extern int recordBlackBoxToDisk;  // defined with the recorder (core/sim)
extern int blackBoxBufferSize;
extern int allowDLLFiles;
extern int bypassSlowDrawing;
// logEventMessageErrors lives with the event messages (core/object/eventmsg.h).
extern int disableWeatherRadar;
// disableVisualFx lives with the effects (core/weather/effectspawn.h).
extern int debugKeyedParts;
extern int windDefaultSpeed;
extern int windDefaultGusts;
extern int windDefaultHeading;
extern int unitsFeet;
extern int unitsInch;
extern int unitsVolume;
extern int unitsTemp;
extern int unitsPressure;
extern int unitsSpeed;
extern int finiteFuel;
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
extern int useATCLog;
extern int percentOfWindOnGround;
extern int enableIcingMessage;
extern int drawMessageBoxes;
extern int noPfactor;
extern int noPropTorque;
extern int noRotorTorque;
extern int noRotorSideForce;
extern int noRotorTranslationalLift;
extern int noRotorTranslationalRoll;
extern int noRotorDensityEffects;
extern int noRotorGyroEffects;
extern int noRotorSettlingEffect;
extern int noRotorGroundEffect;
extern int rotorDamperAdjust;
extern int rotorHoverAdjust;
extern int rotorVisualMethod;
extern int coupleAirbrakeToBrake;
extern int slaveRudderToAileron;
extern int ignoreRotorIcing;
extern int ignorePropIce;
extern int ignoreEngineIce;
extern int ignoreWingIce;
extern int ignorePitotIce;
extern int autoRevive;
extern int ignoreWheelDamage;
extern int ignorePropDamage;
extern int ignoreRotorDamage;
extern int ignoreWingDamage;
extern int ignoreEngineDamage;
extern int wheelDetectionMode;
extern int ignoreTurbulence;
extern int distanceCompressionUpdateFuel;
extern int distanceCompressionUpdateTime;
extern int useFactoryATC;
extern int ignoreSlopeWind;
extern int ignoreFuelGrade;
extern int rudderSteer;
extern int aileronSteer;
extern int turnAnticipationPeriod;
extern float NullZone;  // fraction; 1/65536 units in the file

// UI: searchPodFilesFirst and searchOtherDrives live with the pod set (core/podset.h).
constexpr int kOverlayStateCount = 14;
constexpr int kAirportOverlayCount = 25;
extern std::uint8_t overlayState[kOverlayStateCount];
extern std::uint8_t airportOverlays[kAirportOverlayCount];
extern std::uint8_t airportOverlaysMilitary;
extern std::uint8_t navaidOverlaysVOR;
extern std::uint8_t navaidOverlaysNDB;
extern std::uint8_t navaidOverlaysVORDME;
extern std::uint8_t navaidOverlaysNDBDME;
extern std::uint8_t waypointOverlaysNamed;
extern std::uint8_t waypointOverlaysNDB;
extern std::uint8_t waypointOverlaysOther;
extern int showOverlayPalette;
extern int showModePalette;
extern int showInfoPalette;
extern int useOSCursors;
extern int useOSWindows;
extern int useOSMenus;
extern int allowHiddenMenubar;
extern int minimizeFPChecklist;
extern int minimizeNavLog;
extern int allowMultipleMaps;
extern int allowDebugInfo;
extern int allowSkyTweaker;
extern int firstRun;
extern int userVRAMSetting;
// alwaysCreateVehicle lives with the aircraft selection (ui/windows/setupaircraft.h).
extern int saveGlobalWeather;
extern int askUserForGraphicSettings;
extern int showIntroDialog;
extern char defaultSearchCountry[64];
extern char defaultSearchState[64];
extern int startupOptions;  // 4: resume the auto-saved flight
// The start-up choice (startupAircraft ... startupEngine) lives with the quick flight
// (ui/windows/quickflight.h).
extern int autoShowMOTD;
extern char language[64];
// searchPodFilesFirst and searchOtherDrives live with the pod set (core/base/podset.h).
extern char multiplayerName[256];
extern char logbookFile[256];
extern char videoCardSetup[256];
extern int useSpeechRecognition;

// Cockpit
extern int mouseScrollingEnabled;
extern int autoStretchMainWindow;
extern int forceFullWidthMainWindow;
extern int useIFRPanels;
extern int drawCockpitArrows;

// VectorWindow
extern int vectorWindowShowRoseButtons;
extern int vectorWindowShowZoomButtons;
extern int vectorWindowDrawAirport;
extern int vectorWindowDrawVOR;
extern int vectorWindowDrawNDB;
extern int vectorWindowDrawAirportName;
extern int vectorWindowDrawAirportIdentifier;
extern int vectorWindowDawVORName;
extern int vectorWindowDrawVORIdentifier;
extern int vectorWindowDrawVORFrequency;
extern int vectorWindowDrawNDBName;
extern int vectorWindowDrawNDBIdentifier;
extern int vectorWindowDrawLabels;
extern int vectorWindowDrawCompassPlate;
extern int vectorWindowDrawCursorInformation;
extern int vectorWindowDrawCursorDistance;
extern int vectorWindowDrawCursorBearingTo;
extern int vectorWindowDrawCursorRadialFrom;
extern int vectorWindowDrawTime;
extern int vectorWindowDrawDate;
extern int vectorWindowDrawSpeed;
extern int vectorWindowDrawAltitude;
extern int vectorWindowDrawViewDistance;
extern int vectorWindowDrawLatLon;
extern int vectorWindowGraphicsMode;
extern int vectorWindowBackgroundMode;
extern int vectorWindowDistanceMeasurementMode;
extern int vectorWindowCompassPlateFadeState;
