/*
 * Builds the Python module zylsdk and carries values between scripts and the host. The host's
 * function table is copied first; registerScriptModules then puts zylsdk, the modules the host
 * offers and, if a maker is set, a new sys.stderr into the running interpreter. Scripts see host
 * records as dictionaries, with a build function for one direction and a read function for the
 * other, and host addresses as numbers from the handle tables. Readers give zero for a missing
 * key, and some leave a Python error pending that the caller must check before it returns a
 * result.
 */
#include "plugins/pyhost/zylsdkmodule.h"

#include <array>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

#include "plugins/pyhost/pyflightchecks.h"
#include "plugins/pyhost/pyobjects.h"
#include "plugins/pyhost/pynavigation.h"
#include "plugins/pyhost/pywindows.h"
#include "plugins/pyhost/pycameras.h"
#include "plugins/pyhost/pylocalnav.h"
#include "plugins/pyhost/pynavwindows.h"
#include "plugins/pyhost/pysound.h"
#include "plugins/pyhost/pystreams.h"
#include "plugins/pyhost/pyuserstate.h"
#include "plugins/pyhost/pyweather.h"

// The plug-in's own copy of the host's table, defined outside the unnamed namespace so that other
// source files can link to it. Its entries are null until copyHostApi fills them and again after
// clearHostApi.
ZylHostEntry copiedHostApi[ZYL_HOST_API_ENTRIES] = {};

namespace {

// Stored and cleared together with the copied table; referenceNumber hands it out. It is not
// owned, so nothing here frees it.
void* gLibraryReference = nullptr;
// Makes the object that replaces sys.stderr and returns a new reference. While it is null,
// registerScriptModules leaves sys.stderr as it is.
PyObject* (*gErrorStreamMaker)() = nullptr;

// The values of a message's dataType. Each names the one data field that holds the message's
// value, and both buildMessageDict and readMessageDict choose by it. A tag has four characters, so
// the one for "int" ends in a space.
constexpr std::int32_t kCharTag = ZYL_TAG('c', 'h', 'a', 'r');
constexpr std::int32_t kCharPtrTag = ZYL_TAG('c', 'p', 't', 'r');
constexpr std::int32_t kIntTag = ZYL_TAG('i', 'n', 't', ' ');
constexpr std::int32_t kIntPtrTag = ZYL_TAG('i', 'p', 't', 'r');
constexpr std::int32_t kRealTag = ZYL_TAG('r', 'e', 'a', 'l');
constexpr std::int32_t kRealPtrTag = ZYL_TAG('r', 'p', 't', 'r');
constexpr std::int32_t kVoidTag = ZYL_TAG('v', 'o', 'i', 'd');

// Handles issued to scripts, oldest first; the oldest are forgotten past the limit so a host
// that hands out many addresses cannot grow the table without end.
constexpr std::size_t kHandleLimit = 65536;
// The two maps mirror each other, and a handle in them stands once in `order` too. Code that adds
// or drops a handle has to change all three together, or a forgotten address would keep a number
// that no longer leads back to it.
struct HostHandles {
    std::unordered_map<long, void*> pointers;
    std::unordered_map<const void*, long> handles;
    std::deque<long> order;
    // Counting starts at 1 because 0 is what a null pointer gets. The counter does not go back
    // when old handles are dropped, so a dropped number is not given to another address until
    // clearHostHandles starts the table anew.
    long next = 1;
};
// The table is made at the first call, so it does not depend on the order in which the globals of
// different source files are set up.
HostHandles& hostHandles() {
    static HostHandles handles;
    return handles;
}

// The open streams by handle: as many as the host holds open, so no limit drops one.
struct HostStreams {
    // One map is enough here: the number of open streams is small beside the number of addresses,
    // so handleForHostStream searches it for a pointer instead of keeping a second map.
    std::unordered_map<long, void*> pointers;
    long next = 1;
};
HostStreams& hostStreams() {
    static HostStreams streams;
    return streams;
}

// The module definitions must outlive their modules; a deque keeps their addresses.
struct OfferedModule {
    // The definition's name points into this string, so the string has to live as long as the
    // definition and must not change once the module is made.
    std::string name;
    PyModuleDef definition;
};
// Entries are added and not removed, because Python keeps pointers to a definition for as long as
// its module exists.
std::deque<OfferedModule>& offeredModules() {
    static std::deque<OfferedModule> modules;
    return modules;
}

// The common entry of the dictionary readers. A null or other object that is no dictionary gives
// null just as a missing key does, so nested reads need no checks of their own: a missing "date"
// makes its month, day and year read 0.
PyObject* findDictItem(PyObject* dict, const char* key) {
    if (dict == nullptr || !PyDict_Check(dict)) return nullptr;
    return PyDict_GetItemString(dict, key);  // borrowed
}

long readDictHandle(PyObject* dict, const char* key) {
    PyObject* item = findDictItem(dict, key);
    if (item == nullptr) return 0;
    if (!PyLong_Check(item)) return 0;  // no handle: reads as null, like an unknown one
    // The mask variant wraps a number too large for a long instead of raising. A wrapped or
    // negative number that was not issued is not found in the table and so ends as null.
    return static_cast<long>(PyLong_AsUnsignedLongMask(item));
}

// A number from a script is looked up and not turned into an address itself, so only an address
// that the host gave out earlier can come back to it.
void* readDictPointer(PyObject* dict, const char* key) {
    return hostPointerForHandle(readDictHandle(dict, key));
}

// Puts `module` into sys.modules under `name`; drops the reference it is given.
void addToSysModules(const char* name, PyObject* module) {
    // Takes the result of PyModule_Create directly, null included. A module that could not be made
    // is left out without an error, so one failure does not stop the registration of the others.
    if (module == nullptr) {
        PyErr_Clear();
        return;
    }
    // The dictionary takes a reference of its own, which is why the one passed in is dropped
    // afterwards whether or not the insertion worked.
    if (PyDict_SetItemString(PyImport_GetModuleDict(), name, module) != 0) PyErr_Clear();
    Py_DECREF(module);
}

void registerOfferedModule(const char* name, PyMethodDef* methods) {
    // A library's name must not replace a module the interpreter or zylsdk already has.
    if (PyDict_GetItemString(PyImport_GetModuleDict(), name) != nullptr) return;
    // The entry goes into the deque before the module is made, because the module keeps the
    // address of the definition. Adding at the end of a deque does not move the entries already
    // there.
    OfferedModule& offered = offeredModules().emplace_back();
    offered.name = name;
    // The size -1 tells Python that the module has no state of its own per interpreter. The name
    // is taken from the stored string and not from the caller's buffer, which is gone after the
    // call.
    offered.definition = {PyModuleDef_HEAD_INIT, offered.name.c_str(), nullptr, -1, methods,
                          nullptr, nullptr, nullptr, nullptr};
    addToSysModules(offered.name.c_str(), PyModule_Create(&offered.definition));
}

// Sends the message a dictionary describes and writes the reply into that same dictionary, so the
// script reads "result" and the other fields from the object it passed in. The method itself
// returns None.
PyObject* zylSendMessage(PyObject*, PyObject* args) {
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O", &dict)) return nullptr;
    SMessage message = readMessageDict(dict);
    // Python 3 refuses a result with an error pending: a key that is no number raises here.
    if (PyErr_Occurred() != nullptr) return nullptr;
    // The host gets the address of the local record and may change its fields during the call.
    // That is why the dictionary is built from the record afterwards.
    callHost<ZylSendMessageFn>(kHostSendMessage, &message);
    PyObject* built = buildMessageDict(message);
    if (built == nullptr) return nullptr;
    // Replaces the message's own keys and leaves other keys that the script keeps in the
    // dictionary untouched.
    mergeDict(dict, built);
    Py_DECREF(built);
    return pythonNone();
}

// The position of a name is its index in the method table and the number of its unbuiltMethod. The
// count must match kZylsdkMethodCount: a name too many does not compile, while one too few leaves
// a null pointer at the end that methodFunction would hand to strcmp.
constexpr std::array<const char*, kZylsdkMethodCount> kMethodNames = {
    "UserPosition", "UserAltitudeAGL", "UserAltitudeMSL", "UserTrueHeading", "UserMagneticHeading",
    "UserAltitudeRate", "UserBankAngle", "UserPitchAngle", "PlaySound", "PlaySounds", "StopSound",
    "IsSoundValid", "SetSoundVolume", "SetSoundPosition", "SetSoundDirection", "SetSoundVelocity",
    "SetSoundFrequency", "IsSimulating", "IsSlewing", "IsPaused", "SetSlewing", "SetPaused",
    "SendMessage", "MimicKeystroke", "SelectCamera", "CurrentCamera", "HasCamera",
    "IsInteriorCamera", "IsExteriorCamera", "PanCamera", "ZoomCamera", "SelectPanel",
    "SelectRightPanel", "SelectLeftPanel", "SelectUpperPanel", "SelectLowerPanel", "HomePanel",
    "ShowPanel", "HidePanel", "PositionCamera", "SelectVFRPanels", "SelectIFRPanels",
    "SetCallbackRate", "HiliteGauge", "ScrollToGauge", "CreateAirportWindow", "CloseAirportWindow",
    "CreateNavaidWindow", "CloseNavaidWindow", "VectorMapDrawAirports", "VectorMapDrawVOR",
    "VectorMapDrawNDB", "VectorMapDrawAirportName", "VectorMapDrawAirportID",
    "VectorMapDrawVORName", "VectorMapDrawVORID", "VectorMapDrawVORFrequency",
    "VectorMapDrawNDBName", "VectorMapDrawNDBID", "VectorMapDrawLabels",
    "VectorMapDrawCompassPlate", "VectorMapDrawBackground", "VectorMapZoom", "TuneRadio",
    "GetTunedFrequency", "ScreenPIXX", "ScreenPIXY", "OpenStream", "CloseStream", "SkipObject",
    "AdvanceToTag", "ReadInt", "ReadFloat", "ReadString", "ReadVector", "ReadPosition", "ReadTime",
    "ReadTimeDelta", "ReadMessage", "WriteTag", "WriteInt", "WriteFloat", "WriteString",
    "WriteVector", "WritePosition", "WriteTime", "WriteTimeDelta", "WriteMessage", "PlayMovie",
    "LocalNavaids", "LocalILS", "LocalComms", "LocalCenters", "LocalAirports", "LocalWaypoints",
    "NearestNavaid", "NearestNavaidByFreq", "NearestILS", "NearestComm", "NearestAirportComm",
    "NearestCenterComm", "NearestAirport", "SearchNavaidsByID", "SearchNavaidsByName",
    "SearchWaypointsByName", "SearchAirportsByFAA", "SearchAirportsByICAO", "SearchAirportsByKey",
    "SearchAirportsByName", "SearchILS", "DefineKey", "DefineKeyEvent", "RemoveKeyEvent",
    "AltitudeCheckAGL", "AltitudeCheckMSL", "HeadingCheck", "AirspeedCheck", "VerticalRateCheck",
    "LoadMetar", "GetWeather", "SetWeather", "SetFogColor", "SetBrokenCloudTextures",
    "SetOvercastCloudTextures", "SetCloudPanelTextures", "SetLightningTextures", "SetRainTextures",
    "SetSnowTextures", "SetSkyBackdrop", "ShowSkyBackdrop", "SetDomeRGBSaturation",
    "GetDomeRGBSaturation", "GetAmbientLightLevel", "SetAmbientLightMultiplier",
    "GetAmbientLightMultiplier", "PointInRegion", "PointInCircle", "PointInAirport",
    "CalculateRunwayRegions", "GroundHeight", "GroundNormal", "GetObject", "GetUserObject",
    "GetAircraft", "GetObjects", "IsObjectValid", "ObjectType", "GetPosition", "SetPosition",
    "GetOrientation", "SetOrientation", "GetBodyVelocity", "SetBodyVelocity", "GetInertialVelocity",
    "SetInertialVelocity", "GetAngularVelocity", "SetAngularVelocity", "GetSpeed", "SetSpeed",
    "GetAltitudeRate", "GetInertialAcceleration", "GetBodyAcceleration", "GetAltitudeAcceleration",
    "GetLateralAcceleration", "GetTrueHeading", "GetMagneticHeading", "GetMagneticVariation",
    "GetPartPosition", "SetPartPosition", "GetPartOrientation", "SetPartOrientation",
    "GetPartBodyOrientation", "SetPartBodyOrientation", "RotatePart", "ShowPart", "HidePart",
    "GetObjectName", "SetObjectName", "GetTailNumber", "SetTailNumber", "GetAGL", "GetMSL",
    "GetBodyGravity", "GetTotalWeight", "GetPressureAltitude", "GetDensityAltitude",
    "GetInertialGroundSpeed", "GetBodyGroundSpeed", "GetGroundSpeed", "GetInertialWindVector",
    "GetBodyWindVector", "GetWindSpeed", "GetWindHeading", "GetHeadWind", "GetTailWind",
    "GetOutsideAirTemperature", "GetOutsideAirPressure", "GetTotalAirTemperature", "GetMachNumber",
    "GetModelRadius", "IsNearGround", "WheelsOnGround", "GetGroundType", "IsGearUp", "IsGearDown",
    "AreBrakesOn", "LoadModel", "LoadNightModel", "SelectModel", "SelectNightModel",
    "HasJoystickAxis", "GetJoystickAxis", "GetJoystickButtonCount", "IsJoystickButtonPressed",
    "GetDate", "SetDate", "GetTime", "SetTime", "GetTimeOfDay", "AdvanceTime", "GetDeltaTime",
    "GetSystemTimer", "GreatCircleDistance", "GreatCirclePosition", "GreatCirclePolar", "Wrap180",
    "Wrap360", "WrapPi", "WrapTwoPi", "AddVector", "SubtractVector", "SubtractPosition",
    "DoesFileExist", "DoesVolumeExist", "RayWorldIntersection", "PositionFromNamedObject",
    "DistanceToNamedObject", "MakePosition", "GetCameraPosition", "MainWindowCoords",
    "NoticeToUser", "IsChecklistRunning", "RunChecklist", "AlertBox", "CreateVehicle",
    "DisposeVehicle", "SetVehiclePath", "OpenWindow", "CloseWindow", "IsWindowOpen",
    "IsComponentType", "GetUIButtonLabel", "SetUIButtonLabel", "GetUICheckboxState",
    "SetUICheckboxState", "GetUICheckboxLabel", "SetUICheckboxLabel", "GetUIRadioState",
    "SetUIRadioState", "GetUIRadioLabel", "SetUIRadioLabel", "AddUIMenu", "AddUIMenuItem",
    "AddUIMenuSeperator", "RemoveUIMenuItem", "ClearUIMenuItems", "CheckUIMenuItem",
    "EnableUIMenuItem", "AddUIPopupItem", "AddUIPopupSeperator", "RemoveUIPopupItem",
    "ClearUIPopupItems", "SelectUIPopupItem", "GetUIPopupItemSelection", "GetUIPopupLabel",
    "SetUIPopupLabel", "SetUIRadioGroupSelection", "GetUIRadioGroupSelection", "GetUILabelText",
    "SetUILabelText", "SetUIScrollbarMin", "SetUIScrollbarMax", "SetUIScrollbarValue",
    "GetUIScrollbarMin", "GetUIScrollbarMax", "GetUIScrollbarValue", "SetUIScrollbarPageSize",
    "GetUIScrollbarPageSize", "SetUISliderMajorTickSpacing", "SetUISliderMinorTickSpacing",
    "SetUISliderSnapToTicks", "SetUISliderDrawMajorTicks", "SetUISliderDrawMinorTicks",
    "GetUISliderMajorTickSpacing", "GetUISliderMinorTickSpacing", "GetUISliderSnapToTicks",
    "GetUISliderDrawMajorTicks", "GetUISliderDrawMinorTicks", "SetUISliderLabel",
    "SetUIGroupBoxLabel", "SetUITextMaxChars", "GetUITextMaxChars", "UseUITextPassword",
    "IsUITextPassword", "GetUITextLength", "SetUITextText", "GetUITextText", "SetUITextSelection",
    "GetUITextSelection", "SetUIProgressIndeterminate", "GetUIProgressIndeterminate",
    "SetUIProgressMin", "GetUIProgressMin", "SetUIProgressMax", "GetUIProgressMax",
    "SetUIProgressValue", "GetUIProgressValue", "ScrollUIToRow", "ScrollUIToColumn",
    "GetUIListRowCount", "GetUIListColumnCount", "AddUIListColumn", "DeleteUIListColumn",
    "DeleteAllUIListColumns", "SetUIListColumnWidth", "AddUIListRow", "DeleteUIListRow",
    "DeleteAllUIListRows", "CountUIListSelectedRows", "GetUIListSelectedRow", "SelectUIListRow",
    "ClearUIListSelection", "SetUIListCellText", "SetUIListCellIcon", "ClearUIListCellText",
    "ClearUIListCellIcon", "GetUIListCellText", "AddUIGraphTrace", "RemoveUIGraphTrace",
    "RemoveAllUIGraphTraces", "AddUIGraphTracePoint", "ClearUIGraphTracePoints",
    "SetUIGraphTraceRange", "SetUIGraphTraceColor", "SetUIGraphUseGrid", "SetUIGraphGridRange",
    "SetUIGraphGridSpacing", "SetUIGraphGridColor", "SetUIGraphGridBackColor",
    "GetUIGraphGridRange", "GetUIGraphGridSpacing", "SetUIPictureImage", "OpenFileDialog",
    "SaveFileDialog", "GetFilePath", "OKCancelBox", "DebugString", "UserNeedsRepair", "RepairUser",
    "ReportAllDamage", "ReportRotorDamage", "ReportPropellerDamage", "ReportEngineDamage",
    "ReportWingDamage", "ReportWheelDamage", "GetEngineState", "AllEnginesRunning",
    "TurnOffAllAutopilots", "LockoutUserControl", "VisibleMoisture", "TextToSpeech",
    "TextToSpeechAvailable", "EpicAvailable", "EpicSendEvent", "EpicSendPH", "EpicSendQP",
    "OpenDataBlock", "CloseDataBlock", "DataBlockSize", "ReadDataBlock", "WriteDataBlock",
    "ReadDataItem", "ReadDataItemInt", "ReadDataItemFloat", "WriteDataItem", "WriteDataItemInt",
    "WriteDataItemFloat", "SetPart", "SetPartFrame", "GetTunedType", "GetTunedNavaid",
    "GetTunedILS", "GetTunedComm", "GetGroundTypeAtPos", "HideWindow", "ShowWindow",
    "GetLightScalars", "SetLightScalars", "Gestalt", "GestaltSet", "GestaltClear", "LoadSkyModels",
    "SelectSkyModel", "RandomlySwapSkies",
};

// The methods built so far, by name; every other one raises NotImplementedError.
struct BuiltMethod {
    // Has to be spelled exactly as in kMethodNames, since methodFunction compares the two texts.
    // An entry whose name is not in that list is not reached from Python.
    const char* name;
    PyCFunction function;
};
// The order has no meaning, because entries are found by name. Where several methods differ only
// in the host function they call, one template serves them, with the entry's number as its
// argument: GetAGL and GetMSL are both zylObjectFloat.
constexpr BuiltMethod kBuiltMethods[] = {
    {"SendMessage", zylSendMessage},
    {"SetCallbackRate", zylSetCallbackRate},
    {"DefineKey", zylDefineKey},
    {"DefineKeyEvent", zylDefineKeyEvent},
    {"RemoveKeyEvent", zylRemoveKeyEvent},
    {"AltitudeCheckAGL", zylAltitudeCheckAGL},
    {"AltitudeCheckMSL", zylAltitudeCheckMSL},
    {"HeadingCheck", zylHeadingCheck},
    {"AirspeedCheck", zylAirspeedCheck},
    {"VerticalRateCheck", zylVerticalRateCheck},
    {"GetObject", zylGetObject},
    {"GetUserObject", zylGetUserObject},
    {"GetAircraft", zylGetAircraft},
    {"GetObjects", zylGetObjects},
    {"IsObjectValid", zylIsObjectValid},
    {"ObjectType", zylObjectType},
    {"GetPosition", zylGetPosition},
    {"SetPosition", zylSetPosition},
    {"GetOrientation", zylObjectVector<kHostGetObjectOrientation>},
    {"SetOrientation", zylSetObjectVector<kHostSetObjectOrientation>},
    {"GetBodyVelocity", zylObjectVector<kHostGetObjectBodyVelocity>},
    {"SetBodyVelocity", zylSetObjectVector<kHostSetObjectBodyVelocity>},
    {"GetInertialVelocity", zylObjectVector<kHostGetObjectInertialVelocity>},
    {"SetInertialVelocity", zylSetObjectVector<kHostSetObjectInertialVelocity>},
    {"GetAngularVelocity", zylObjectVector<kHostGetObjectAngularVelocity>},
    {"SetAngularVelocity", zylSetObjectVector<kHostSetObjectAngularVelocity>},
    {"GetSpeed", zylObjectFloat<kHostGetObjectSpeed>},
    {"SetSpeed", zylSetSpeed},
    {"GetAltitudeRate", zylObjectFloat<kHostGetObjectAltitudeRate>},
    {"GetInertialAcceleration", zylObjectVector<kHostGetObjectInertialAcceleration>},
    {"GetBodyAcceleration", zylObjectVector<kHostGetObjectBodyAcceleration>},
    {"GetAltitudeAcceleration", zylObjectFloat<kHostGetObjectAltitudeAcceleration>},
    {"GetLateralAcceleration", zylObjectFloat<kHostGetObjectLateralAcceleration>},
    {"GetTrueHeading", zylObjectFloat<kHostGetObjectTrueHeading>},
    {"GetMagneticHeading", zylObjectFloat<kHostGetObjectMagneticHeading>},
    {"GetMagneticVariation", zylObjectFloat<kHostGetObjectMagneticVariation>},
    {"GetObjectName", zylGetObjectName},
    {"SetObjectName", zylSetObjectName},
    {"GetTailNumber", zylGetTailNumber},
    {"SetTailNumber", zylSetTailNumber},
    {"GetAGL", zylObjectFloat<kHostGetObjectAGL>},
    {"GetMSL", zylObjectFloat<kHostGetObjectMSL>},
    {"GetBodyGravity", zylObjectStateVector<kHostGetObjectBodyGravity>},
    {"GetTotalWeight", zylObjectFloat<kHostGetObjectTotalWeight>},
    {"GetPressureAltitude", zylObjectFloat<kHostGetObjectPressureAltitude>},
    {"GetDensityAltitude", zylObjectFloat<kHostGetObjectDensityAltitude>},
    {"GetInertialGroundSpeed", zylObjectStateVector<kHostGetObjectInertialGroundSpeed>},
    {"GetBodyGroundSpeed", zylObjectStateVector<kHostGetObjectBodyGroundSpeed>},
    {"GetGroundSpeed", zylObjectFloat<kHostGetObjectGroundSpeed>},
    {"GetInertialWindVector", zylObjectStateVector<kHostGetObjectInertialWindVector>},
    {"GetBodyWindVector", zylObjectStateVector<kHostGetObjectBodyWindVector>},
    {"GetWindSpeed", zylObjectFloat<kHostGetObjectWindSpeed>},
    {"GetWindHeading", zylObjectFloat<kHostGetObjectWindHeading>},
    {"GetHeadWind", zylObjectFloat<kHostGetObjectHeadWind>},
    {"GetTailWind", zylObjectFloat<kHostGetObjectTailWind>},
    {"GetOutsideAirTemperature", zylObjectFloat<kHostGetObjectOutsideAirTemperature>},
    {"GetOutsideAirPressure", zylObjectFloat<kHostGetObjectOutsideAirPressure>},
    {"GetTotalAirTemperature", zylObjectFloat<kHostGetObjectTotalAirTemperature>},
    {"GetMachNumber", zylObjectFloat<kHostGetObjectMachNumber>},
    {"GetModelRadius", zylObjectFloat<kHostGetObjectModelRadius>},
    {"IsNearGround", zylObjectInt<kHostIsObjectNearGround>},
    {"WheelsOnGround", zylObjectInt<kHostAreObjectWheelsOnGround>},
    {"GetGroundType", zylObjectInt<kHostGetObjectGroundType>},
    {"IsGearUp", zylObjectInt<kHostIsObjectGearUp>},
    {"IsGearDown", zylObjectInt<kHostIsObjectGearDown>},
    {"AreBrakesOn", zylObjectInt<kHostAreObjectBrakesOn>},
    {"LoadModel", zylLoadObjectModel<kHostLoadObjectModel>},
    {"LoadNightModel", zylLoadObjectModel<kHostLoadObjectNightModel>},
    {"SelectModel", zylSelectObjectModel<kHostSelectObjectModel>},
    {"SelectNightModel", zylSelectObjectModel<kHostSelectObjectNightModel>},
    {"CreateVehicle", zylCreateVehicle},
    {"DisposeVehicle", zylDisposeVehicle},
    {"SetVehiclePath", zylSetVehiclePath},
    {"GetEngineState", zylGetEngineState},
    {"AllEnginesRunning", zylAllEnginesRunning},
    {"TurnOffAllAutopilots", zylObjectAction<kHostObjectTurnOffAutopilots>},
    {"LockoutUserControl", zylObjectAction<kHostObjectLockoutUserControl>},
    {"Gestalt", zylGestalt},
    {"GestaltSet", zylChangeObjectGestalt<kHostSetObjectGestalt>},
    {"GestaltClear", zylChangeObjectGestalt<kHostClearObjectGestalt>},
    {"NearestCenterComm", zylNearestCenterComm},
    {"NearestAirport", zylNearestAirport},
    {"SearchNavaidsByID", zylSearchNavaidsByID},
    {"SearchNavaidsByName", zylSearchNavaidsByName},
    {"SearchWaypointsByName", zylSearchWaypointsByName},
    {"SearchAirportsByFAA", zylSearchAirportsByFAA},
    {"SearchAirportsByICAO", zylSearchAirportsByICAO},
    {"SearchAirportsByKey", zylSearchAirportsByKey},
    {"SearchAirportsByName", zylSearchAirportsByName},
    {"SearchILS", zylSearchILS},
    {"GetTunedType", zylGetTunedType},
    {"GetTunedNavaid", zylGetTunedNavaid},
    {"GetTunedILS", zylGetTunedILS},
    {"GetTunedComm", zylGetTunedComm},
    {"OpenWindow", zylOpenWindow},
    {"CloseWindow", zylCloseWindow},
    {"IsWindowOpen", zylIsWindowOpen},
    {"IsComponentType", zylIsComponentType},
    {"HideWindow", zylHideWindow},
    {"ShowWindow", zylShowWindow},
    {"GetUIButtonLabel", zylControlText<kHostGetUIButtonLabel>},
    {"SetUIButtonLabel", zylControlSetText<kHostSetUIButtonLabel, 2>},
    {"GetUICheckboxState", zylControlInt<kHostGetUICheckboxState>},
    {"SetUICheckboxState", zylControlAction<kHostSetUICheckboxState, 3>},
    {"GetUICheckboxLabel", zylControlText<kHostGetUICheckboxLabel>},
    {"SetUICheckboxLabel", zylControlSetText<kHostSetUICheckboxLabel, 2>},
    {"GetUIRadioState", zylControlInt<kHostGetUIRadioState>},
    {"SetUIRadioState", zylControlAction<kHostSetUIRadioState, 3>},
    {"GetUIRadioLabel", zylControlText<kHostGetUIRadioLabel>},
    {"SetUIRadioLabel", zylControlSetText<kHostSetUIRadioLabel, 2>},
    {"AddUIMenu", zylControlSetText<kHostAddUIMenu, 3>},
    {"AddUIMenuItem", zylControlSetText<kHostAddUIMenuItem, 4>},
    {"AddUIMenuSeperator", zylControlAction<kHostAddUIMenuSeperator, 3>},
    {"RemoveUIMenuItem", zylControlAction<kHostRemoveUIMenuItem, 4>},
    {"ClearUIMenuItems", zylControlAction<kHostClearUIMenuItems, 3>},
    {"CheckUIMenuItem", zylCheckUIMenuItem},
    {"EnableUIMenuItem", zylEnableUIMenuItem},
    {"AddUIPopupItem", zylControlSetText<kHostAddUIPopupItem, 3>},
    {"AddUIPopupSeperator", zylControlAction<kHostAddUIPopupSeperator, 2>},
    {"RemoveUIPopupItem", zylControlAction<kHostRemoveUIPopupItem, 3>},
    {"ClearUIPopupItems", zylControlAction<kHostClearUIPopupItems, 2>},
    {"SelectUIPopupItem", zylControlAction<kHostSelectUIPopupItem, 3>},
    {"GetUIPopupItemSelection", zylGetUIPopupItemSelection},
    {"GetUIPopupLabel", zylControlText<kHostGetUIPopupLabel>},
    {"SetUIPopupLabel", zylControlSetText<kHostSetUIPopupLabel, 2>},
    {"SetUIRadioGroupSelection", zylControlAction<kHostSetUIRadioGroupSelection, 3>},
    {"GetUIRadioGroupSelection", zylControlInt<kHostGetUIRadioGroupSelection>},
    {"GetUILabelText", zylControlText<kHostGetUILabelText>},
    {"SetUILabelText", zylControlSetText<kHostSetUILabelText, 2>},
    {"SetUISliderLabel", zylControlSetText<kHostSetUISliderLabel, 2>},
    {"SetUIGroupBoxLabel", zylControlSetText<kHostSetUIGroupBoxLabel, 2>},
    // The user vehicle and the simulation.
    {"UserPosition", zylUserPosition},
    {"UserAltitudeAGL", zylUserAltitudeAGL},
    {"UserAltitudeMSL", zylUserAltitudeMSL},
    {"UserTrueHeading", zylUserTrueHeading},
    {"UserMagneticHeading", zylUserMagneticHeading},
    {"UserAltitudeRate", zylUserAltitudeRate},
    {"UserBankAngle", zylUserBankAngle},
    {"UserPitchAngle", zylUserPitchAngle},
    {"IsSimulating", zylIsSimulating},
    {"IsSlewing", zylIsSlewing},
    {"IsPaused", zylIsPaused},
    {"SetSlewing", zylSetSlewing},
    {"SetPaused", zylSetPaused},
    {"MimicKeystroke", zylMimicKeystroke},
    {"ScreenPIXX", zylScreenPIXX},
    {"ScreenPIXY", zylScreenPIXY},
    // Sounds and movies.
    {"PlaySound", zylPlaySound},
    {"PlaySounds", zylPlaySounds},
    {"StopSound", zylStopSound},
    {"IsSoundValid", zylIsSoundValid},
    {"SetSoundVolume", zylSetSoundVolume},
    {"SetSoundPosition", zylSetSoundPosition},
    {"SetSoundDirection", zylSetSoundDirection},
    {"SetSoundVelocity", zylSetSoundVelocity},
    {"SetSoundFrequency", zylSetSoundFrequency},
    {"PlayMovie", zylPlayMovie},
    // Cameras, panels and gauges.
    {"SelectCamera", zylSelectCamera},
    {"CurrentCamera", zylCurrentCamera},
    {"HasCamera", zylHasCamera},
    {"IsInteriorCamera", zylIsInteriorCamera},
    {"IsExteriorCamera", zylIsExteriorCamera},
    {"PanCamera", zylPanCamera},
    {"ZoomCamera", zylZoomCamera},
    {"SelectPanel", zylSelectPanel},
    {"SelectRightPanel", zylPanelAction<kHostSelectRightPanel>},
    {"SelectLeftPanel", zylPanelAction<kHostSelectLeftPanel>},
    {"SelectUpperPanel", zylPanelAction<kHostSelectUpperPanel>},
    {"SelectLowerPanel", zylPanelAction<kHostSelectLowerPanel>},
    {"HomePanel", zylPanelAction<kHostHomePanel>},
    {"ShowPanel", zylPanelAction<kHostShowPanel>},
    {"HidePanel", zylPanelAction<kHostHidePanel>},
    {"PositionCamera", zylPositionCamera},
    {"SelectVFRPanels", zylPanelAction<kHostSelectVFRPanels>},
    {"SelectIFRPanels", zylPanelAction<kHostSelectIFRPanels>},
    {"HiliteGauge", zylHiliteGauge},
    {"ScrollToGauge", zylScrollToGauge},
    // Navigation windows, the vector map and the radios.
    {"CreateAirportWindow", zylCreateAirportWindow},
    {"CloseAirportWindow", zylCloseAirportWindow},
    {"CreateNavaidWindow", zylCreateNavaidWindow},
    {"CloseNavaidWindow", zylCloseNavaidWindow},
    {"VectorMapDrawAirports", zylVectorMapSwitch<kHostVectorMapDrawAirports>},
    {"VectorMapDrawVOR", zylVectorMapSwitch<kHostVectorMapDrawVOR>},
    {"VectorMapDrawNDB", zylVectorMapSwitch<kHostVectorMapDrawNDB>},
    {"VectorMapDrawAirportName", zylVectorMapSwitch<kHostVectorMapDrawAirportName>},
    {"VectorMapDrawAirportID", zylVectorMapSwitch<kHostVectorMapDrawAirportID>},
    {"VectorMapDrawVORName", zylVectorMapSwitch<kHostVectorMapDrawVORName>},
    {"VectorMapDrawVORID", zylVectorMapSwitch<kHostVectorMapDrawVORID>},
    {"VectorMapDrawVORFrequency", zylVectorMapSwitch<kHostVectorMapDrawVORFrequency>},
    {"VectorMapDrawNDBName", zylVectorMapSwitch<kHostVectorMapDrawNDBName>},
    {"VectorMapDrawNDBID", zylVectorMapSwitch<kHostVectorMapDrawNDBID>},
    {"VectorMapDrawLabels", zylVectorMapSwitch<kHostVectorMapDrawLabels>},
    {"VectorMapDrawCompassPlate", zylVectorMapSwitch<kHostVectorMapDrawCompassPlate>},
    {"VectorMapDrawBackground", zylVectorMapSwitch<kHostVectorMapDrawBackground>},
    {"VectorMapZoom", zylVectorMapZoom},
    {"TuneRadio", zylTuneRadio},
    {"GetTunedFrequency", zylGetTunedFrequency},
    // Streams.
    {"OpenStream", zylOpenStream},
    {"CloseStream", zylCloseStream},
    {"SkipObject", zylSkipObject},
    {"AdvanceToTag", zylAdvanceToTag},
    {"ReadInt", zylReadInt},
    {"ReadFloat", zylReadFloat},
    {"ReadString", zylReadString},
    {"ReadVector", zylReadVector},
    {"ReadPosition", zylReadPosition},
    {"ReadTime", zylReadTime},
    {"ReadTimeDelta", zylReadTimeDelta},
    {"ReadMessage", zylReadMessage},
    {"WriteTag", zylWriteTag},
    {"WriteInt", zylWriteInt},
    {"WriteFloat", zylWriteFloat},
    {"WriteString", zylWriteString},
    {"WriteVector", zylWriteVector},
    {"WritePosition", zylWritePosition},
    {"WriteTime", zylWriteTime},
    {"WriteTimeDelta", zylWriteTimeDelta},
    {"WriteMessage", zylWriteMessage},
    // Local and nearest navigation.
    {"LocalNavaids", zylLocalNavaids},
    {"LocalILS", zylLocalILS},
    {"LocalComms", zylLocalComms},
    {"LocalCenters", zylLocalCenters},
    {"LocalAirports", zylLocalAirports},
    {"LocalWaypoints", zylLocalWaypoints},
    {"NearestNavaid", zylNearestNavaid},
    {"NearestNavaidByFreq", zylNearestNavaidByFreq},
    {"NearestILS", zylNearestILS},
    {"NearestComm", zylNearestComm},
    {"NearestAirportComm", zylNearestAirportComm},
    // Weather, sky and light.
    {"LoadMetar", zylLoadMetar},
    {"GetWeather", zylGetWeather},
    {"SetWeather", zylSetWeather},
    {"SetFogColor", zylSetFogColor},
    {"SetBrokenCloudTextures", zylSetBrokenCloudTextures},
    {"SetOvercastCloudTextures", zylSetOvercastCloudTextures},
    {"SetCloudPanelTextures", zylSetCloudPanelTextures},
    {"SetLightningTextures", zylSetLightningTextures},
    {"SetRainTextures", zylSetRainTextures},
    {"SetSnowTextures", zylSetSnowTextures},
    {"SetSkyBackdrop", zylSetSkyBackdrop},
    {"ShowSkyBackdrop", zylShowSkyBackdrop},
    {"SetDomeRGBSaturation", zylSetDomeRGBSaturation},
    {"GetDomeRGBSaturation", zylGetDomeRGBSaturation},
    {"GetAmbientLightLevel", zylGetAmbientLightLevel},
    {"SetAmbientLightMultiplier", zylSetAmbientLightMultiplier},
    {"GetAmbientLightMultiplier", zylGetAmbientLightMultiplier},
    {"VisibleMoisture", zylVisibleMoisture},
    {"GetLightScalars", zylGetLightScalars},
    {"SetLightScalars", zylSetLightScalars},
    {"LoadSkyModels", zylLoadSkyModels},
    {"SelectSkyModel", zylSelectSkyModel},
    {"RandomlySwapSkies", zylRandomlySwapSkies},
};

// Python passes a C function no hint of the name it was called by. With the index as a template
// argument there is one function for each name, and each can put its own name into the error.
template <int N>
PyObject* unbuiltMethod(PyObject*, PyObject*) {
    // A call to PointInRegion, which has no entry in kBuiltMethods, raises "zylsdk.PointInRegion
    // is not available yet". A script can still look the method up and fails only when it calls
    // it.
    PyErr_Format(PyExc_NotImplementedError, "zylsdk.%s is not available yet", kMethodNames[N]);
    return nullptr;
}

// Expands the sequence 0, 1, 2 and so on into one function per index, in order, so that element i
// reports the name kMethodNames[i].
template <int... N>
constexpr std::array<PyCFunction, sizeof...(N)> unbuiltMethods(std::integer_sequence<int, N...>) {
    return {unbuiltMethod<N>...};
}

// Gives the built function for a name, or the one that raises NotImplementedError. The search is
// linear for each name, which is acceptable because zylsdkMethodTable runs it just once per name
// in the whole process.
PyCFunction methodFunction(int index) {
    for (const BuiltMethod& built : kBuiltMethods) {
        if (std::strcmp(built.name, kMethodNames[index]) == 0) return built.function;
    }
    // Filled at compile time, so the fallback costs no work when it is first needed. The index
    // must be below kZylsdkMethodCount here as well as in kMethodNames.
    static constexpr auto unbuilt = unbuiltMethods(std::make_integer_sequence<int, kZylsdkMethodCount>{});
    return unbuilt[index];
}

}  // namespace

// Has to run before registerScriptModules, which asks the host for its modules through the copy. A
// table passed in must hold at least ZYL_HOST_API_ENTRIES entries, because that many are read. A
// later change to the host's own table is not seen until this is called again.
void copyHostApi(const ZylHostEntry* hostApi, void* library) {
    if (hostApi != nullptr) {
        std::memcpy(copiedHostApi, hostApi, sizeof(copiedHostApi));
    } else {
        // Without a table the entries become null, so that no pointer into the host is left
        // behind; clearHostApi relies on this.
        std::memset(copiedHostApi, 0, sizeof(copiedHostApi));
    }
    gLibraryReference = library;
}

void* referenceNumber() { return gLibraryReference; }

void clearHostApi() { copyHostApi(nullptr, nullptr); }

// Built at the first call and shared by later ones. Python keeps pointers into the table and does
// not copy it, so it has to live to the end of the process, which the static storage provides.
PyMethodDef* zylsdkMethodTable() {
    static PyMethodDef* table = [] {
        // One element more than there are methods: the last stays zero, and Python stops at it
        // when it reads the table.
        static PyMethodDef methods[kZylsdkMethodCount + 1] = {};
        for (int i = 0; i < kZylsdkMethodCount; ++i) {
            // METH_VARARGS makes Python pass the arguments as one tuple, which is what the
            // functions take apart. Keyword arguments are refused before the function is reached.
            methods[i] = {kMethodNames[i], methodFunction(i), METH_VARARGS, nullptr};
        }
        return methods;
    }();
    return table;
}

// Takes effect at the next registerScriptModules; a stream already put into sys.stderr stays
// there.
void setErrorStreamMaker(PyObject* (*maker)()) { gErrorStreamMaker = maker; }

// Needs a running interpreter and the copied host table. It may be called again: zylsdk is then
// made anew and replaces the module in sys.modules, while an offered module that is already there
// is kept. Failures are cleared and not reported, so that a script can still run with what could
// be registered.
void registerScriptModules() {
    // Static because the module refers to its definition for as long as it lives.
    static PyModuleDef zylsdkDefinition = {PyModuleDef_HEAD_INIT, "zylsdk", nullptr, -1, nullptr,
                                           nullptr, nullptr, nullptr, nullptr};
    zylsdkDefinition.m_methods = zylsdkMethodTable();
    // zylsdk goes in before the offered modules, so that an offered module of the same name is
    // turned away by registerOfferedModule.
    addToSysModules("zylsdk", PyModule_Create(&zylsdkDefinition));

    const std::int32_t count = callHost<std::int32_t (*)()>(kHostGetPythonModuleCount);
    for (std::int32_t i = 0; i < count; ++i) {
        // Both are reset in each round. If the host leaves one unwritten, the test below skips the
        // module instead of registering the values from the round before.
        char name[256] = {};
        void* methods = nullptr;
        callHost<void (*)(std::int32_t, char*, void**)>(kHostGetPythonModule, i, name, &methods);
        // Ends the text even if the host filled the whole buffer, so at most 255 characters of a
        // name are used.
        name[sizeof(name) - 1] = '\0';
        if (methods == nullptr || name[0] == '\0') continue;
        registerOfferedModule(name, static_cast<PyMethodDef*>(methods));
    }

    // By now the modules are in place, so trouble with the error stream from here on costs only
    // the stream.
    PyObject* sys = PyImport_ImportModule("sys");
    if (sys == nullptr) {
        PyErr_Clear();
        return;
    }
    // The dictionary is borrowed from sys, so the reference to sys is held until the stream has
    // been stored in it.
    PyObject* sysDict = PyModule_GetDict(sys);  // borrowed; the module keeps it
    if (sysDict == nullptr || gErrorStreamMaker == nullptr) {
        Py_DECREF(sys);
        return;
    }
    // The maker gives a new reference. sys takes its own when the stream is stored, so this one is
    // dropped afterwards; if the maker fails, the old stderr stays in place.
    PyObject* stream = gErrorStreamMaker();
    if (stream == nullptr) {
        PyErr_Clear();
    } else {
        if (PyDict_SetItemString(sysDict, "stderr", stream) != 0) PyErr_Clear();
        Py_DECREF(stream);
    }
    Py_DECREF(sys);
}

// Returns a new reference, with None for a null pointer. Bytes above 127 are read as cp1252, so
// 0x80 becomes the euro sign, and a byte without a meaning there, such as 0x81, becomes the
// replacement character instead of raising.
PyObject* hostTextToPython(const char* text) {
    if (text == nullptr) return pythonNone();
    return PyUnicode_Decode(text, static_cast<Py_ssize_t>(std::strlen(text)), "cp1252", "replace");
}

// Copies a str or bytes into a fixed buffer and cuts what does not fit: with size 4, "abcdef"
// becomes "abc" and the answer is still true. False means that there was no usable text. No Python
// error is left pending by a failed encoding.
bool copyPythonText(char* buffer, std::size_t size, PyObject* text) {
    if (buffer == nullptr || size == 0) return false;
    // Clearing the whole buffer first leaves an empty text on the failures below, ends a copied
    // text with a null and keeps old bytes out of a record that goes to the host.
    std::memset(buffer, 0, size);
    if (text == nullptr) return false;
    PyObject* encoded = nullptr;
    if (PyUnicode_Check(text)) {
        // A character that cp1252 lacks becomes "?", so such a text is changed and not refused.
        encoded = PyUnicode_AsEncodedString(text, "cp1252", "replace");
        if (encoded == nullptr) {
            PyErr_Clear();
            return false;
        }
    } else if (PyBytes_Check(text)) {
        // Bytes are taken as they are. The extra reference lets both branches end with the same
        // release.
        encoded = Py_NewRef(text);
    } else {
        return false;
    }
    const std::size_t length = static_cast<std::size_t>(PyBytes_GET_SIZE(encoded));
    // At most size - 1 bytes are copied, so the last byte keeps the null from the clearing above.
    std::memcpy(buffer, PyBytes_AS_STRING(encoded), length < size - 1 ? length : size - 1);
    Py_DECREF(encoded);
    return true;
}

// A converter for the "O&" format of PyArg_ParseTuple: 1 means converted, and 0 means failed with
// a Python error set. Unlike copyPythonText it does not cut the text, and it refuses bytes.
int hostTextArgument(PyObject* object, void* argument) {
    auto* text = static_cast<HostTextArgument*>(argument);
    if (!PyUnicode_Check(object)) {
        PyErr_Format(PyExc_TypeError, "argument must be str, not %.100s", Py_TYPE(object)->tp_name);
        return 0;
    }
    PyObject* encoded = PyUnicode_AsEncodedString(object, "cp1252", "replace");
    if (encoded == nullptr) return 0;
    // strlen stops at the first null byte, so a different length means that there is one inside
    // the text. The host would see only the part before it: "ab\0cd" would arrive as "ab".
    if (std::strlen(PyBytes_AS_STRING(encoded)) != static_cast<std::size_t>(PyBytes_GET_SIZE(encoded))) {
        Py_DECREF(encoded);
        PyErr_SetString(PyExc_ValueError, "embedded null character");
        return 0;
    }
    // The new bytes object is handed to the argument record, which then holds the reference. One
    // from an earlier conversion into the same record is released first, so it does not leak.
    Py_XDECREF(text->bytes_);
    text->bytes_ = encoded;
    return 1;
}

// Gives the same number for the same address for as long as the table remembers it, so scripts can
// compare handles. Null is 0 and takes no place in the table.
long handleForHostPointer(const void* pointer) {
    if (pointer == nullptr) return 0;
    HostHandles& table = hostHandles();
    const auto found = table.handles.find(pointer);
    if (found != table.handles.end()) return found->second;
    // Makes room before adding, so the table holds at most 65536 handles. When that many have been
    // issued and a new address comes, handle 1 goes first. Looking an address up does not renew
    // it: age counts from when its handle was issued.
    if (table.order.size() >= kHandleLimit) {
        const long oldest = table.order.front();
        table.order.pop_front();
        // The address has to be read from `pointers` before that entry is erased, as it is the key
        // under which `handles` holds the number.
        table.handles.erase(table.pointers[oldest]);
        table.pointers.erase(oldest);
    }
    const long handle = table.next++;
    // The const is taken off only for storage, since hostPointerForHandle gives out plain pointers
    // for both kinds. Whether the target may be written is for the code that uses the pointer to
    // know.
    table.pointers[handle] = const_cast<void*>(pointer);
    table.handles[pointer] = handle;
    table.order.push_back(handle);
    return handle;
}

// Gives null for 0, for a number that was not issued and for one already forgotten; the caller
// cannot tell these apart. It uses find and not the index operator, which would add an entry for
// an unknown number.
void* hostPointerForHandle(long handle) {
    const HostHandles& table = hostHandles();
    const auto found = table.pointers.find(handle);
    return found == table.pointers.end() ? nullptr : found->second;
}

// Numbers that scripts still hold lose their meaning here, and counting starts again at 1. It
// belongs to the shutdown, once no script can use an old handle any more.
void clearHostHandles() {
    hostHandles() = HostHandles{};
    hostStreams() = HostStreams{};
}

// Stream handles are counted apart from those of other addresses, so the same number can stand in
// both tables. A number must be looked up in the table that issued it.
long handleForHostStream(void* stream) {
    if (stream == nullptr) return 0;
    HostStreams& table = hostStreams();
    // Gives a stream that is already known its old number, so a stream has one handle however
    // often its dictionary is built.
    for (const auto& [handle, pointer] : table.pointers) {
        if (pointer == stream) return handle;
    }
    const long handle = table.next++;
    table.pointers[handle] = stream;
    return handle;
}

void* hostStreamForHandle(long handle) {
    const HostStreams& table = hostStreams();
    const auto found = table.pointers.find(handle);
    return found == table.pointers.end() ? nullptr : found->second;
}

// Has to be called when a stream is closed. Otherwise its number would go on leading to the closed
// stream, and a new stream at the same address would be given the old number. Forgetting an
// unknown number does nothing.
void forgetHostStream(long handle) { hostStreams().pointers.erase(handle); }

// A missing key reads 0 without an error. A value that is no number also reads 0 but leaves the
// TypeError pending, so a caller that returns a result to Python must check for it first. Integers
// are accepted and converted.
double readDictFloat(PyObject* dict, const char* key) {
    PyObject* item = findDictItem(dict, key);
    if (item == nullptr) return 0.0;
    const double value = PyFloat_AsDouble(item);
    // PyFloat_AsDouble answers -1 on its error; what is no number reads 0.
    return value == -1.0 && PyErr_Occurred() != nullptr ? 0.0 : value;
}

std::int32_t readDictInt(PyObject* dict, const char* key) {
    PyObject* item = findDictItem(dict, key);
    if (item == nullptr) return 0;
    // The low 32 bits, as the host's 32-bit fields hold them; a float is cut toward zero.
    if (PyLong_Check(item)) {
        // Numbers beyond 32 bits wrap and do not raise: 4294967295 becomes -1 and 4294967301
        // becomes 5.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(PyLong_AsUnsignedLongMask(item)));
    }
    // A text is no number (int() would parse it); the error stays pending for the check.
    if (!PyNumber_Check(item)) {
        PyErr_Format(PyExc_TypeError, "an integer is required, not %.100s", Py_TYPE(item)->tp_name);
        return 0;
    }
    // Cuts a float toward zero, so 2.9 becomes 2 and -2.9 becomes -2. A NaN or an infinity cannot
    // be converted: it reads 0 with the error left pending.
    PyObject* number = PyNumber_Long(item);
    if (number == nullptr) return 0;
    const unsigned long value = PyLong_AsUnsignedLongMask(number);
    Py_DECREF(number);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Differs from readDictInt in that it leaves no error behind: what is no number, or cannot be
// converted, just reads 0. Python's True and False are integers and read 1 and 0.
std::uint8_t readDictFlag(PyObject* dict, const char* key) {
    PyObject* item = findDictItem(dict, key);
    if (item == nullptr || !PyNumber_Check(item)) return 0;
    PyObject* number = PyNumber_Long(item);
    if (number == nullptr) {
        PyErr_Clear();
        return 0;
    }
    const unsigned long value = PyLong_AsUnsignedLongMask(number);
    Py_DECREF(number);
    // Keeps the low 8 bits, the width of the field: 255 stays 255, and 257 becomes 1.
    return static_cast<std::uint8_t>(value & 0xFF);
}

// A missing key, or a value that is neither str nor bytes, leaves the buffer as an empty text,
// because copyPythonText clears it before it looks at the value.
void readDictText(PyObject* dict, const char* key, char* buffer, std::size_t size) {
    copyPythonText(buffer, size, findDictItem(dict, key));
}

// Returns a new dictionary, or null with an error set. The keys have to be the ones that
// readPositionDict looks for, so that a script can pass a position it received straight back.
PyObject* buildPositionDict(const SDLLPosition& position) {
    return Py_BuildValue("{s:d,s:d,s:d}", "lat", position.latitude, "lon", position.longitude, "alt",
                         position.altitude);
}

// Missing keys read 0: a dictionary with only "lat" set to 47.5 gives latitude 47.5, longitude 0
// and altitude 0. The values fill the record by place, so their order follows its members.
SDLLPosition readPositionDict(PyObject* dict) {
    return {readDictFloat(dict, "lat"), readDictFloat(dict, "lon"), readDictFloat(dict, "alt")};
}

PyObject* buildVectorDict(const SDLLVector& vector) {
    return Py_BuildValue("{s:d,s:d,s:d}", "x", vector.x, "y", vector.y, "z", vector.z);
}

// Follows the rules of readDictFloat: an incomplete dictionary is accepted with zeros, while a
// value that is no number leaves an error for the caller to check.
SDLLVector readVectorDict(PyObject* dict) {
    return {readDictFloat(dict, "x"), readDictFloat(dict, "y"), readDictFloat(dict, "z")};
}

PyObject* buildDateDict(const ScriptDate& date) {
    return Py_BuildValue("{s:i,s:i,s:i}", "month", date.month, "day", date.day, "year", date.year);
}

PyObject* buildTimeDict(const ScriptTime& time) {
    return Py_BuildValue("{s:i,s:i,s:i,s:i}", "hour", time.hour, "minute", time.minute, "second",
                         time.second, "msecs", time.msecs);
}

PyObject* buildDateTimeDict(const ScriptDateTime& dateTime) {
    // "N" hands the new dictionaries over, so the result owns the only references.
    PyObject* date = buildDateDict(dateTime.date);
    // Both parts are built before either is tested, so the failure branch has to release whichever
    // one succeeded. Otherwise it would leak.
    PyObject* time = buildTimeDict(dateTime.time);
    if (date == nullptr || time == nullptr) {
        Py_XDECREF(date);
        Py_XDECREF(time);
        return nullptr;
    }
    return Py_BuildValue("{s:N,s:N}", "date", date, "time", time);
}

// The inner dictionaries are borrowed and may be null. A missing "time" therefore gives 0 for the
// hour, minute, second and msecs instead of failing.
ScriptDateTime readDateTimeDict(PyObject* dict) {
    PyObject* date = findDictItem(dict, "date");
    PyObject* time = findDictItem(dict, "time");
    ScriptDateTime record{};
    record.date = {readDictInt(date, "month"), readDictInt(date, "day"), readDictInt(date, "year")};
    record.time = {readDictInt(time, "hour"), readDictInt(time, "minute"), readDictInt(time, "second"),
                   readDictInt(time, "msecs")};
    return record;
}

PyObject* buildTimeDeltaDict(const ScriptTimeDelta& delta) {
    // The keys carry a "d" in front, so they differ from those of a date or a time. A plain time
    // dictionary given to readTimeDeltaDict thus reads as zeros throughout.
    return Py_BuildValue("{s:i,s:i,s:i,s:i,s:i,s:i,s:i}", "dYears", delta.years, "dMonths", delta.months,
                         "dDays", delta.days, "dHours", delta.hours, "dMinutes", delta.minutes, "dSeconds",
                         delta.seconds, "dMillisecs", delta.millisecs);
}

ScriptTimeDelta readTimeDeltaDict(PyObject* dict) {
    return {readDictInt(dict, "dYears"),   readDictInt(dict, "dMonths"),  readDictInt(dict, "dDays"),
            readDictInt(dict, "dHours"),   readDictInt(dict, "dMinutes"), readDictInt(dict, "dSeconds"),
            readDictInt(dict, "dMillisecs")};
}

PyObject* buildStreamDict(const SStream& stream) {
    // One byte longer than the fields and cleared, so the copies end in a null even when a name or
    // mode fills its field completely. hostTextToPython measures with strlen and would otherwise
    // read past the end.
    char filename[sizeof(stream.filename) + 1] = {};
    char mode[sizeof(stream.mode) + 1] = {};
    std::memcpy(filename, stream.filename, sizeof(stream.filename));
    std::memcpy(mode, stream.mode, sizeof(stream.mode));
    // "N" hands the new text objects over to the dictionary, so they are not released here. The
    // stream's address goes out as a number, which readStreamDict turns back.
    return Py_BuildValue("{s:N,s:N,s:l}", "filename", hostTextToPython(filename), "mode",
                         hostTextToPython(mode), "stream", handleForHostStream(stream.stream));
}

SStream readStreamDict(PyObject* dict) {
    SStream stream{};
    readDictText(dict, "filename", stream.filename, sizeof(stream.filename));
    // The limit of 3 leaves room for two characters and the closing null: "rb" fits whole, and
    // anything longer is cut to its first two. The rest of the field is zero from the
    // initialisation above.
    readDictText(dict, "mode", stream.mode, 3);
    // A number that is unknown, or whose stream has been forgotten, gives a null stream. The
    // caller has to test for that before it uses the record.
    stream.stream = hostStreamForHandle(readDictHandle(dict, "stream"));
    return stream;
}

// Every key is present whatever the type of the message, so a script can read any of them without
// a test. Only the data field that dataType names carries a value; the others are 0 or None,
// because what the record holds there does not belong to this message.
PyObject* buildMessageDict(const SMessage& message) {
    const std::int32_t type = message.dataType;
    // Goes through unsigned char so that a character above 127 is not shown as a negative number:
    // the byte 0xE9 gives 233.
    const int charData = type == kCharTag ? static_cast<unsigned char>(message.charData) : 0;
    // The one data value that is an object and not a number. Both branches give a new reference,
    // which the "N" in the format takes over.
    PyObject* charPtrData = type == kCharPtrTag ? hostTextToPython(message.charPtrData) : pythonNone();
    const int intData = type == kIntTag ? message.intData : 0;
    const long intPtrData = type == kIntPtrTag ? handleForHostPointer(message.intPtrData) : 0;
    const double realData = type == kRealTag ? message.realData : 0.0;
    const long realPtrData = type == kRealPtrTag ? handleForHostPointer(message.realPtrData) : 0;
    const long voidData = type == kVoidTag ? handleForHostPointer(message.voidData) : 0;
    // The format letters and the arguments are matched by position, and the compiler does not
    // check them. A new key needs its "s:" pair and its argument at the same place, with a type
    // that fits the letter: "l" for a long handle, "d" for a double.
    return Py_BuildValue(
        "{s:i,s:i,s:i,s:i,s:i,s:l,s:l,s:b,s:N,s:i,s:l,s:d,s:l,s:l,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i}", "id",
        message.id, "group", message.group, "dataType", message.dataType, "result", message.result, "action",
        message.action, "sender", handleForHostPointer(message.sender), "receiver",
        handleForHostPointer(message.receiver), "charData", charData, "charPtrData", charPtrData, "intData",
        intData, "intPtrData", intPtrData, "realData", realData, "realPtrData", realPtrData, "voidData",
        voidData, "unit", message.unit, "hw", message.hw, "engine", message.engine, "tank", message.tank,
        "gear", message.gear, "unused", message.unused, "datatag", message.datatag, "sw", message.sw);
}

// The opposite of buildMessageDict. Conversion errors stay pending while the remaining keys are
// read, so the record must not be used before PyErr_Occurred has been checked, as zylSendMessage
// does.
SMessage readMessageDict(PyObject* dict) {
    SMessage message;
    // Clears padding and unused data fields as well, so that the host does not receive leftover
    // stack bytes.
    std::memset(&message, 0, sizeof(message));
    message.id = readDictInt(dict, "id");
    message.group = readDictInt(dict, "group");
    message.dataType = readDictInt(dict, "dataType");
    message.result = readDictInt(dict, "result");
    message.action = readDictInt(dict, "action");
    // Senders and receivers are handles in the dictionary. One that is 0, missing or forgotten
    // becomes a null pointer in the record.
    message.sender = readDictPointer(dict, "sender");
    message.receiver = readDictPointer(dict, "receiver");
    // Must come after dataType has been read. Only the field the type names is filled, and a tag
    // that is not among the cases leaves the data zero.
    switch (message.dataType) {
    case kCharTag: message.charData = static_cast<char>(readDictInt(dict, "charData")); break;
    case kCharPtrTag: message.charPtrData = static_cast<char*>(readDictPointer(dict, "charPtrData")); break;
    case kIntTag: message.intData = readDictInt(dict, "intData"); break;
    case kIntPtrTag: message.intPtrData = static_cast<std::int32_t*>(readDictPointer(dict, "intPtrData")); break;
    case kRealTag: message.realData = readDictFloat(dict, "realData"); break;
    case kRealPtrTag: message.realPtrData = static_cast<double*>(readDictPointer(dict, "realPtrData")); break;
    case kVoidTag: message.voidData = readDictPointer(dict, "voidData"); break;
    default: break;
    }
    message.unit = readDictInt(dict, "unit");
    message.hw = readDictInt(dict, "hw");
    message.engine = readDictInt(dict, "engine");
    message.tank = readDictInt(dict, "tank");
    message.gear = readDictInt(dict, "gear");
    message.unused = readDictInt(dict, "unused");
    message.datatag = readDictInt(dict, "datatag");
    message.sw = readDictInt(dict, "sw");
    return message;
}

PyObject* buildObjectRefDict(const SDLLObjectRef& ref) {
    return Py_BuildValue("{s:l,s:l,s:l}", "objectPtr", static_cast<long>(ref.objectPtr), "superSig",
                         static_cast<long>(ref.superSig), "classSig", static_cast<long>(ref.classSig));
}

// The three numbers are taken as plain 32-bit values and not looked up as handles. Whether they
// name a living object is not checked here.
SDLLObjectRef readObjectRefDict(PyObject* dict) {
    return {readDictInt(dict, "objectPtr"), readDictInt(dict, "superSig"), readDictInt(dict, "classSig")};
}

// Reads arguments whose first, an object, may be left out. With fullCount 2, a call with (ref, 5)
// takes the object from ref and parses (5,), while a call with (5,) parses that and asks the host
// for the user's object. The format describes only the arguments after the object, and the
// pointers that follow it have to match its letters. False means that a Python error is pending.
bool parseOptionalObject(PyObject* args, Py_ssize_t fullCount, SDLLObjectRef* object, const char* shortFormat, ...) {
    *object = {};
    va_list values;
    va_start(values, shortFormat);
    bool parsed = false;
    // Only the number of arguments decides which form was used. Any other count goes to the short
    // form, whose format then raises the error about a wrong number.
    if (PyTuple_Check(args) && fullCount > 0 && PyTuple_Size(args) == fullCount) {
        PyObject* rest = PyTuple_GetSlice(args, 1, fullCount);
        parsed = rest != nullptr && PyArg_VaParse(rest, shortFormat, values) != 0;
        // The slice can go already: the caller's tuple still holds the same items, so borrowed
        // pointers written by the parse stay valid.
        Py_XDECREF(rest);
        if (parsed) {
            *object = readObjectRefDict(PyTuple_GET_ITEM(args, 0));
            // Python 3 refuses a result with an error pending: a key that is no number raises.
            parsed = PyErr_Occurred() == nullptr;
        }
    } else {
        parsed = PyArg_VaParse(args, shortFormat, values) != 0;
        // The host is asked only after the arguments have been accepted, so a refused call does
        // not reach it.
        if (parsed) callHost<ZylGetUserObjectFn>(kHostGetUserObject, object);
    }
    // Both branches come through here, because a started argument list must be ended before the
    // function returns.
    va_end(values);
    return parsed;
}

// Copies the entries of one dictionary into another, replacing equal keys. False without a Python
// error means that one of the two was no dictionary; false with an error means that an insertion
// failed, and entries copied before it remain.
bool mergeDict(PyObject* target, PyObject* built) {
    if (target == nullptr || !PyDict_Check(target) || built == nullptr || !PyDict_Check(built)) return false;
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    // Key and value are borrowed from `built`, and the insertion takes references of its own, so
    // there is nothing to release here. `built` itself must not change during the walk.
    while (PyDict_Next(built, &position, &key, &value)) {
        if (PyDict_SetItem(target, key, value) != 0) return false;
    }
    return true;
}

// Returns a new reference, so the result can be returned to Python or handed to an "N" in a
// format.
PyObject* pythonNone() { Py_RETURN_NONE; }
