/* The host API: the index of every entry in the table that DLLInitPrivate hands over, and the
   types of the entries, for a plug-in to cast a table slot before it calls it:

       ZylNewDLLObjectFn newObject = (ZylNewDLLObjectFn)hostApi[kHostNewDLLObject];

   Entry N is always the same operation. Entries that return a position or a vector return
   the 24-byte record by value: on amd64 the caller passes the result's address as a hidden
   first argument and gets it back; a "no" answer is the zero record.
   References (SDLLObjectRef) name no object with serial 0; such entries then do nothing. */
#ifndef ZYLSDK_ENTRIES_H
#define ZYLSDK_ENTRIES_H

#include "zylsdk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Each index with its arguments and answer. */
enum ZylHostEntryIndex {
    kHostNewDLLObject = 0, /* (library (the plug-in's CDLLFile handle from DLLInitPrivate)) -> SDLLObject */
    kHostCreateObjectByTag = 1, /* (family tag, class tag) -> SDLLObject or null */
    kHostLoadWorldObject = 2, /* (file name, library) -> SDLLObject or null */
    kHostCreateWorldObject = 3, /* (class tag, library) -> SDLLObject or null */
    kHostDeleteDLLObject = 4, /* (SDLLObject) */
    kHostAddRegistration = 5, /* (address of a list head, class tag, object tag) -> the new node */
    kHostSendMessage = 6, /* (SMessage) */
    kHostCreateSurface = 7, /* (width, height) -> SSurface */
    kHostFreeSurface = 8, /* (SSurface) */
    kHostBlitSurface = 9, /* (SSurface) */
    kHostBlitSurfaceRect = 10, /* (SSurface, left, top, right, bottom (surface coordinates)) */
    kHostBlitSurfaceTransparent = 11, /* (SSurface, key colour) */
    kHostDrawGaugeArt = 12, /* (SSurface, SDLLObject) */
    kHostLoadFont = 13, /* (SFont) -> 1 */
    kHostDrawText = 14, /* (SSurface, SFont, x, y, colour 0xRRGGBB, text) */
    kHostDrawTextCentered = 15, /* (as entry 14) */
    kHostDrawTextRight = 16, /* (as entry 14) */
    kHostGetTextHeight = 17, /* (SFont, text) -> int */
    kHostGetTextWidth = 18, /* (SFont, text) -> int */
    kHostGetCharHeight = 19, /* (SFont, character) -> int */
    kHostGetCharWidth = 20, /* (SFont, character) -> int */
    kHostGetFontHeight = 21, /* (SFont) -> int */
    kHostGetFontWidth = 22, /* (SFont) -> int */
    kHostLoadBitmap = 23, /* (SBitmap) -> 1 loaded, 0 not */
    kHostDrawBitmap = 24, /* (SSurface, SBitmap, x, y, frame) */
    kHostDrawBitmapInRect = 25, /* (SSurface, SBitmap, x, y, left, top, right, bottom, frame) */
    kHostGetBitmapSize = 26, /* (SBitmap, out width, out height) */
    kHostGetBitmapFrameCount = 27, /* (SBitmap) -> int */
    kHostFreeBitmap = 28, /* (SBitmap) */
    kHostOpenStream = 29, /* (SStream) -> 1 open, 0 not */
    kHostCloseStream = 30, /* (SStream) */
    kHostDoesFileExist = 31, /* (file name, where) -> 1 or 0 */
    kHostDoesVolumeExist = 32, /* (volume name) -> 1 or 0 */
    kHostWriteObjectToStream = 33, /* (SDLLObject, SStream) */
    kHostReadObjectFromStream = 34, /* (SDLLObject, SStream) */
    kHostSkipObject = 35, /* (SStream) */
    kHostAdvanceToTag = 36, /* (tag, SStream) */
    kHostReadInt = 37, /* (out int, SStream) -> the stream's answer */
    kHostReadLong = 38, /* (out int, SStream) -> the stream's answer */
    kHostReadFloat = 39, /* (out float, SStream) */
    kHostReadDouble = 40, /* (out double, SStream) */
    kHostReadString = 41, /* (buffer, length, SStream) */
    kHostReadVector = 42, /* (out vector, SStream) -> the out address */
    kHostReadPosition = 43, /* (out position, SStream) -> the out address */
    kHostReadTime = 44, /* (out STime, SStream) */
    kHostReadTimeDelta = 45, /* (out SDuration, SStream) */
    kHostReadMessage = 46, /* (out SMessage, SStream) */
    kHostWriteInt = 47, /* (int address, SStream) */
    kHostWriteLong = 48, /* (int address, SStream) */
    kHostWriteFloat = 49, /* (float address, SStream) */
    kHostWriteDouble = 50, /* (double address, SStream) */
    kHostWriteLine = 51, /* (text, SStream) */
    kHostWriteVector = 52, /* (vector address, SStream) */
    kHostWritePosition = 53, /* (position address, SStream) */
    kHostWriteTime = 54, /* (STime, SStream) */
    kHostWriteTimeDelta = 55, /* (SDuration, SStream) */
    kHostWriteMessage = 56, /* (SMessage, SStream) */
    kHostPlaySoundFile = 57, /* (file name) -> sound handle (0 when none) */
    kHostStopSound = 58, /* (handle) -> the engine's answer */
    kHostIsSoundValid = 59, /* (handle) -> 1 or 0 */
    kHostSetSoundVolume = 60, /* (handle, volume) -> the engine's answer */
    kHostSetSoundPosition = 61, /* (handle, position address) -> the engine's answer */
    kHostSetSoundDirection = 62, /* (handle, vector address) -> the engine's answer */
    kHostSetSoundVelocity = 63, /* (handle, vector address) -> the engine's answer */
    kHostSetSoundFrequency = 64, /* (handle, frequency) -> the engine's answer */
    kHostSetCursor = 65, /* (cursor number 0-14) */
    kHostGetGaugeValue = 66, /* (SDLLObject) -> double */
    kHostGetGaugeBrightness = 67, /* (SDLLObject) -> the gauge's light level */
    kHostBindKey = 68, /* (key code, modifier bits, SDLLObject) -> the object's answer */
    kHostUnbindKey = 69, /* (key code, modifier bits, SDLLObject) -> the object's answer */
    kHostReleaseKey = 70, /* (key code, modifier bits) -> the key code */
    kHostHasJoystickAxis = 71, /* (axis 0-17) -> 1 or 0 */
    kHostGetJoystickAxis = 72, /* (axis 0-17) -> float */
    kHostGetJoystickButtonCount = 73, /* () -> int */
    kHostIsJoystickButtonPressed = 74, /* (button number) -> 0 or the state */
    kHostGetLocalNavaids = 75, /* (out head) */
    kHostGetLocalILS = 76, /* (out head) */
    kHostGetLocalComms = 77, /* (out head) */
    kHostGetLocalCenterComms = 78, /* (out head) */
    kHostGetLocalAirports = 79, /* (out head) */
    kHostGetLocalWaypoints = 80, /* (out head) */
    kHostNearestNavaid = 81, /* (position, type mask, out SNavaid, out distance) */
    kHostNearestNavaidByFreq = 82, /* (position, type mask, frequency (MHz), out SNavaid, out distance) */
    kHostNearestILS = 83, /* (position, frequency, out SILS, out distance) */
    kHostNearestComm = 84, /* (position, frequency, out SComm, out distance) */
    kHostNearestAirportComm = 85, /* (position, frequency, out SComm, out distance) */
    kHostNearestCenterComm = 86, /* (position, frequency, out SComm, out distance) */
    kHostNearestAirport = 87, /* (position, out SAirport, out distance) */
    kHostGetNearestAirportObject = 88, /* (position, out distance) */
    kHostSearchAirportsByKey = 89, /* (airport key, out SAirport) */
    kHostFindNavaidsById = 90, /* (id text, type mask, out head) */
    kHostFindNavaidsByName = 91, /* (name text, type mask, out head) */
    kHostFindWaypointsByName = 92, /* (name text, out head) */
    kHostFindAirportsByFAA = 93, /* (FAA id, out head) */
    kHostFindAirportsByICAO = 94, /* (ICAO id, out head) */
    kHostFindAirportsByName = 95, /* (name text, out head) */
    kHostFindILS = 96, /* (airport key, runway id, out head) */
    kHostSearchDatabase = 97, /* (database name, index name, key, out head) */
    kHostFreeNavaidList = 98, /* (head) */
    kHostFreeWaypointList = 99, /* (head) */
    kHostFreeILSList = 100, /* (head) */
    kHostFreeCommList = 101, /* (head) */
    kHostFreeAirportList = 102, /* (head) */
    kHostFreeSearchResults = 103, /* (head) */
    kHostGetFlightPlan = 104, /* (out head) */
    kHostFreeFlightPlan = 105, /* (head) */
    kHostGetFirstFlightPlanWaypoint = 106, /* (out SFlightPlanWaypoint) */
    kHostGetLastFlightPlanWaypoint = 107, /* (out record) */
    kHostPeekCurrentFlightPlanWaypoint = 108, /* (out record) */
    kHostGetCurrentFlightPlanWaypoint = 109, /* (out record) */
    kHostGetWaypointAfterNext = 110, /* (out record) */
    kHostUpdateFlightPlanPosition = 111, /* (position) */
    kHostGetAircraft = 112, /* (out head) -> count */
    kHostGetObjects = 113, /* (out head) -> count */
    kHostFreeObjectList = 114, /* (head) -> null */
    kHostGetUserObject = 115, /* (out SDLLObjectRef) -> 1, or 0 when there is no user object */
    kHostGetObjectType = 116, /* (SDLLObjectRef, out tag) -> 1 or 0 */
    kHostIsObjectValid = 117, /* (SDLLObjectRef) -> 1 or 0 */
    kHostGetObjectPosition = 118, /* (SDLLObjectRef, out position) */
    kHostSetObjectPosition = 119, /* (SDLLObjectRef, position) */
    kHostGetObjectOrientation = 120, /* (SDLLObjectRef, out vector) */
    kHostSetObjectOrientation = 121, /* (SDLLObjectRef, vector) */
    kHostGetObjectBodyVelocity = 122, /* (SDLLObjectRef, out vector) */
    kHostSetObjectBodyVelocity = 123, /* (SDLLObjectRef, vector) */
    kHostGetObjectInertialVelocity = 124, /* (SDLLObjectRef, out vector) */
    kHostSetObjectInertialVelocity = 125, /* (SDLLObjectRef, vector) */
    kHostGetObjectAngularVelocity = 126, /* (SDLLObjectRef, out vector) */
    kHostSetObjectAngularVelocity = 127, /* (SDLLObjectRef, vector) */
    kHostGetObjectSpeed = 128, /* (SDLLObjectRef, out float) */
    kHostSetObjectSpeed = 129, /* (SDLLObjectRef, float address) */
    kHostGetObjectAltitudeRate = 130, /* (SDLLObjectRef, out float) */
    kHostGetObjectInertialAcceleration = 131, /* (SDLLObjectRef, out vector) */
    kHostGetObjectBodyAcceleration = 132, /* (SDLLObjectRef, out vector) */
    kHostGetObjectAltitudeAcceleration = 133, /* (SDLLObjectRef, out float) */
    kHostGetObjectLateralAcceleration = 134, /* (SDLLObjectRef, out float) */
    kHostGetObjectPartPosition = 135, /* (SDLLObjectRef, part name, out vector) */
    kHostSetObjectPartPosition = 136, /* (SDLLObjectRef, part name, vector) */
    kHostGetObjectPartOrientation = 137, /* (SDLLObjectRef, part name, out vector) */
    kHostSetObjectPartOrientation = 138, /* (SDLLObjectRef, part name, vector) */
    kHostGetObjectPartBodyOrientation = 139, /* (SDLLObjectRef, part name, out vector, out vector) */
    kHostSetObjectPartBodyOrientation = 140, /* (SDLLObjectRef, part name, vector, vector) */
    kHostRotateObjectPart = 141, /* (SDLLObjectRef, part name, vector) */
    kHostShowObjectPart = 142, /* (SDLLObjectRef, part name) */
    kHostHideObjectPart = 143, /* (SDLLObjectRef, part name) */
    kHostGetObjectNameText = 144, /* (SDLLObjectRef, buffer, size) */
    kHostSetObjectNameText = 145, /* (SDLLObjectRef, text) */
    kHostGetObjectTailNumber = 146, /* (SDLLObjectRef, buffer 1, size 1, buffer 2, size 2) */
    kHostSetObjectTailNumber = 147, /* (SDLLObjectRef, text 1, text 2) */
    kHostGetObjectAGL = 148, /* (SDLLObjectRef, out float) */
    kHostGetObjectMSL = 149, /* (SDLLObjectRef, out float) */
    kHostGetObjectBodyGravity = 150, /* (SDLLObjectRef, out vector) */
    kHostGetObjectTotalWeight = 151, /* (SDLLObjectRef, out float) */
    kHostGetObjectPressureAltitude = 152, /* (SDLLObjectRef, out float) */
    kHostGetObjectDensityAltitude = 153, /* (SDLLObjectRef, out float) */
    kHostGetObjectInertialGroundSpeed = 154, /* (SDLLObjectRef, out vector) */
    kHostGetObjectBodyGroundSpeed = 155, /* (SDLLObjectRef, out vector) */
    kHostGetObjectGroundSpeed = 156, /* (SDLLObjectRef, out float) */
    kHostGetObjectInertialWindVector = 157, /* (SDLLObjectRef, out vector) */
    kHostGetObjectBodyWindVector = 158, /* (SDLLObjectRef, out vector) */
    kHostGetObjectWindSpeed = 159, /* (SDLLObjectRef, out float) */
    kHostGetObjectWindHeading = 160, /* (SDLLObjectRef, out float) */
    kHostGetObjectHeadWind = 161, /* (SDLLObjectRef, out float) */
    kHostGetObjectTailWind = 162, /* (SDLLObjectRef, out float) */
    kHostGetObjectOutsideAirTemperature = 163, /* (SDLLObjectRef, out float) */
    kHostGetObjectOutsideAirPressure = 164, /* (SDLLObjectRef, out float) */
    kHostGetObjectTotalAirTemperature = 165, /* (SDLLObjectRef, out float) */
    kHostGetObjectMachNumber = 166, /* (SDLLObjectRef, out float) */
    kHostGetObjectModelRadius = 167, /* (SDLLObjectRef, out float) */
    kHostIsObjectNearGround = 168, /* (SDLLObjectRef, out int) */
    kHostAreObjectWheelsOnGround = 169, /* (SDLLObjectRef, out int) */
    kHostIsObjectGearUp = 170, /* (SDLLObjectRef, out int) */
    kHostIsObjectGearDown = 171, /* (SDLLObjectRef, out int) */
    kHostAreObjectBrakesOn = 172, /* (SDLLObjectRef, out int) */
    kHostGetObjectGroundType = 173, /* (SDLLObjectRef, out int) */
    kHostTuneObjectRadio = 174, /* (SDLLObjectRef, radio class tag, unit, frequency (MHz)) -> 1, -1 or 0 */
    kHostIsObjectInBox = 175, /* (SDLLObjectRef, position 1, position 2, out flag) -> 1 and flag 1 when the object lies strictly inside the box; else flag 0 and... */
    kHostIsObjectInAirport = 176, /* (SDLLObjectRef, airport key text, out flag) -> finds among the situation's airports the one whose key equals the text (comp... */
    kHostCompleteObjectLoad = 177, /* (SDLLObjectRef) -> the world object's load completion (CWorldObject::completeLoad, which for model objects creates the cam... */
    kHostLoadObjectModel = 178, /* (SDLLObjectRef, model file name, tag) -> 1 or 0 */
    kHostLoadObjectNightModel = 179, /* (SDLLObjectRef, model file name, tag) -> 1 or 0 */
    kHostSelectObjectModel = 180, /* (SDLLObjectRef, tag) -> 1 or 0 */
    kHostSelectObjectNightModel = 181, /* (SDLLObjectRef, tag) -> 1 or 0 */
    kHostIntersectRayWithWorld = 182, /* (position 1, position 2, SDLLObjectRef address or null, out SRayHit, flags) -> the collided byte */
    kHostGroundHeight = 183, /* (position) -> double */
    kHostGroundNormal = 184, /* (position) -> vector */
    kHostLoadMetar = 185, /* (name of a METAR report file) */
    kHostGetLocalWeather = 186, /* (out SWeather) */
    kHostSetWeather = 187, /* (SWeather) */
    kHostSetFogColor = 188, /* (red, green, blue) -> the situation's answer */
    kHostIsSimulating = 189, /* () -> 1 or 0 */
    kHostIsInteriorCamera = 190, /* () -> 1 or 0 */
    kHostIsExteriorCamera = 191, /* () -> 1 or 0 */
    kHostGetScreenSize = 192, /* (out width, out height) */
    kHostMainWindowCoords = 193, /* (out left, out top, out right, out bottom) */
    kHostCreateDLLWindow = 194, /* (object tag (four-character tag), x, y, width, height (32-bit integers), style word) -> handle, or null */
    kHostSetDLLWindowValue = 195, /* (handle, 32-bit value) */
    kHostSetDLLWindowMovable = 196, /* (handle, switch (32-bit; non-zero is on)) */
    kHostSetDLLWindowResizable = 197, /* (handle, switch) */
    kHostSetDLLWindowTitleGrip = 198, /* (handle, switch) */
    kHostSetDLLWindowCloseBox = 199, /* (handle, switch) */
    kHostSetDLLWindowSizeBox = 200, /* (handle, switch) */
    kHostSetDLLWindowFrame = 201, /* (handle, switch) */
    kHostSetDLLWindowMinimumSize = 202, /* (handle, width, height) */
    kHostSetDLLWindowMaximumSize = 203, /* (handle, width, height) */
    kHostMoveDLLWindow = 204, /* (handle, x, y) */
    kHostResizeDLLWindow = 205, /* (handle, width, height) */
    kHostDestroyDLLWindow = 206, /* (handle) */
    kHostWrap180 = 207, /* (angle (float, degrees)) -> float, degrees in [-180, 180) */
    kHostWrap360 = 208, /* (angle (float, degrees)) -> float, degrees in [0, 360) */
    kHostWrapPi = 209, /* (angle (float, radians)) -> radians in [-pi, pi) */
    kHostWrapTwoPi = 210, /* (angle (float, radians)) -> radians in [0, 2 pi) */
    kHostAddVector = 211, /* (out position, position, vector) -> the out pointer */
    kHostSubtractVector = 212, /* (out position, position, vector) -> the out pointer */
    kHostSubtractPosition = 213, /* (out vector, position A, position B) -> the out pointer */
    kHostGreatCircleDistance = 214, /* (position A, position B) -> distance in feet */
    kHostGreatCirclePosition = 215, /* (out position, origin position, polar record) -> the out pointer */
    kHostGreatCirclePolar = 216, /* (out polar record, position A, position B) -> the out pointer */
    kHostSelectCamera = 217, /* (camera tag) */
    kHostCurrentCamera = 218, /* () -> camera tag, 0 when there is no viewed object */
    kHostSelectPanel = 219, /* (panel tag) */
    kHostSelectRightPanel = 220, /* () */
    kHostSelectLeftPanel = 221, /* () */
    kHostSelectUpperPanel = 222, /* () */
    kHostSelectLowerPanel = 223, /* () */
    kHostHomePanel = 224, /* () */
    kHostShowPanel = 225, /* () */
    kHostHidePanel = 226, /* () */
    kHostPanCamera = 227, /* (pitch rate, heading rate (floats, radians), decay switch (32-bit)) */
    kHostZoomCamera = 228, /* (zoom factor (float)) */
    kHostNoticeToUser = 229, /* (text, whole seconds (32-bit integer)) */
    kHostSetDependentAddress = 230, /* (handle, address word) */
    kHostGetDependentAddress = 231, /* (handle) -> address word */
    kHostSetDependentIndication = 232, /* (handle, indication (double)) */
    kHostGetDependentIndication = 233, /* (handle) -> indication (floating point) */
    kHostGetDependentUnitId = 234, /* (handle) -> unit id as a big-endian four-character tag */
    kHostGetDependentUnitNumber = 235, /* (handle) -> unit number */
    kHostSetDependentState = 236, /* (handle, state) */
    kHostGetDependentState = 237, /* (handle) -> state */
    kHostIsDependentActive = 238, /* (handle) -> active flag */
    kHostSetDependentLoad = 239, /* (handle, load (double)) */
    kHostGetDependentLoad = 240, /* (handle) -> load (floating point) */
    kHostSetDependentMinimumVolts = 241, /* (handle, minimum volts (double)) */
    kHostGetDependentMinimumVolts = 242, /* (handle) -> minimum volts (floating point) */
    kHostGetDate = 243, /* (out date record) -> the out pointer */
    kHostSetDate = 244, /* (month, day, year (32-bit integers)) */
    kHostGetTime = 245, /* (out time record) -> the out pointer */
    kHostSetTime = 246, /* (hour, minute, second, millisecond) */
    kHostGetTimeOfDay = 247, /* () -> time-of-day code 1 to 4 */
    kHostAdvanceTime = 248, /* (time record (in and out), seconds (float)) */
    kHostAllocateClearedBlock = 249, /* (size in bytes (32-bit unsigned)) -> block address */
    kHostFreeBlock = 250, /* (block address) */
    kHostLoadLibraryFile = 251, /* (library file name (text)) -> module handle, null on failure */
    kHostGetLibraryProc = 252, /* (module handle, function name (text)) -> function address, null when missing */
    kHostFreeLibraryFile = 253, /* (module handle) -> non-zero on success */
    kHostOpenMovie = 254, /* (movie file name (text)) -> SMoviePlayer address, null on failure */
    kHostUpdateMovieFrame = 255, /* (movie player, x, y (32-bit screen pixels)) */
    kHostStartMovie = 256, /* (movie player) */
    kHostStopMovie = 257, /* (movie player) */
    kHostIsMoviePlaying = 258, /* (movie player) -> 1 while the movie is not done, else 0 */
    kHostFreeMovie = 259, /* (movie player) */
    kHostRunMovieTask = 260, /* (movie player) */
    kHostPlayMovie = 261, /* (movie file name (text), x, y, close-when-done switch (32-bit)) */
    kHostSetBrokenCloudTextures = 262, /* (name array (three 64-byte fields)) */
    kHostSetOvercastCloudTextures = 263, /* (name (text)) */
    kHostSetCloudPanelTextures = 264, /* (name array) */
    kHostSetLightningTextures = 265, /* (name array) */
    kHostSetRainTextures = 266, /* (name array) */
    kHostSetSnowTextures = 267, /* (name (text)) */
    kHostSetSkyBackdrop = 268, /* (plug-in defined) */
    kHostShowSkyBackdrop = 269, /* (plug-in defined) */
    kHostSetDomeRGBSaturation = 270, /* (plug-in defined) */
    kHostGetDomeRGBSaturation = 271, /* (plug-in defined) */
    kHostGetAmbientLightLevel = 272, /* () -> light level (floating point), 0 without a situation */
    kHostSetAmbientLightMultiplier = 273, /* (multiplier (float)) */
    kHostGetAmbientLightMultiplier = 274, /* () -> multiplier (floating point), 1 without a situation */
    kHostAddOverlay = 275, /* (kind word, address of the plug-in's overlay structure, value A, value B, library reference (all 32-bit)) */
    kHostRemoveOverlays = 276, /* (address of the plug-in's overlay structure) */
    kHostGetDeltaTime = 277, /* () -> seconds (floating point) */
    kHostObjectHasCamera = 278, /* (object reference, camera tag) -> 1 or 0 */
    kHostAddObjectCamera = 279, /* (object reference, camera tag, stream record or null) -> 0 */
    kHostGetObjectTrueHeading = 280, /* (object reference, out float) -> 1, or 0 when the reference names no vehicle */
    kHostGetObjectMagneticHeading = 281, /* (object reference, out float) -> 1 or 0 */
    kHostGetObjectMagneticVariation = 282, /* (object reference, out float) -> 1 or 0 */
    kHostSelectVFRPanels = 283, /* () */
    kHostSelectIFRPanels = 284, /* () */
    kHostGetCameraPosition = 285, /* (out position, out orientation, out velocity (24 bytes each)) */
    kHostSetDynamicScenery = 286, /* (numDynamicScenery (SIM)) -> 10 when the low byte is non-zero, else 0; returns it */
    kHostSetDynamicSceneryCount = 287, /* (numDynamicScenery (SIM)) -> the argument */
    kHostSetAirShadows = 288, /* (airShadowFlag (Graphics)) -> the argument */
    kHostSetFiniteFuel = 289, /* (finiteFuel (SIM)) -> byte */
    kHostSetFiniteBatteryLife = 290, /* (finiteBatteryLife (SIM)) -> byte */
    kHostSetPFactor = 291, /* (noPfactor (SIM)) -> negated */
    kHostSetPropTorque = 292, /* (noPropTorque (SIM)) -> negated */
    kHostSetAutoMixture = 293, /* (autoMixture (SIM)) -> byte */
    kHostReservedSetting = 294, /* (any) */
    kHostSetIgnorePropIce = 295, /* (ignorePropIce (SIM)) -> byte */
    kHostSetIgnoreEngineIce = 296, /* (ignoreEngineIce (SIM)) -> byte */
    kHostSetIgnoreWingIce = 297, /* (ignoreWingIce (SIM)) -> byte */
    kHostSetIgnorePitotIce = 298, /* (ignorePitotIce (SIM)) -> byte */
    kHostSetGyroDrift = 299, /* (noGyroDrift (SIM)) -> negated */
    kHostSetSlaveRudderToAileron = 300, /* (slaveRudderToAileron (SIM)) -> byte */
    kHostSetCoupleAirbrakeToBrake = 301, /* (coupleAirbrakeToBrake (SIM)) -> byte */
    kHostSetMouseScrolling = 302, /* (mouseScrollingEnabled (Cockpit)) -> byte */
    kHostSetShowServiceNames = 303, /* (showServiceNames (ATC)) -> byte */
    kHostSetShowATCScrollingText = 304, /* (showATCScrollingText (ATC)) -> byte */
    kHostSetObjectCollisions = 305, /* (objectCollisions (SIM)) -> the argument */
    kHostReadSettingInt = 306, /* (section, key (texts), in and out integer) -> the value */
    kHostReadSettingText = 307, /* (section, key, buffer, buffer size) -> characters copied */
    kHostWriteSettingInt = 308, /* (section, key, integer address) */
    kHostWriteSettingText = 309, /* (section, key, text) -> non-zero on success */
    kHostGetWeather = 310, /* (position, out SWeather) */
    kHostGetSystemTimer = 311, /* () -> clock ticks (32-bit) */
    kHostPositionFromNamedObject = 312, /* (name (text), out position) -> 1 when found, else 0 */
    kHostMakePosition = 313, /* (out position, latitude text, longitude text, altitude (float, feet)) -> the out pointer */
    kHostPointInPolygon = 314, /* (position, first region node) -> 1 inside, 0 outside */
    kHostPointInCircle = 315, /* (centre, position, radius (float, feet)) -> 1 or 0 */
    kHostPointInAirportBounds = 316, /* (position, airport key (32-bit)) -> 1 or 0 */
    kHostReservedEntry = 317, /* (any) */
    kHostFreeNodeList = 318, /* (first region node) -> null */
    kHostShowMessage = 319, /* (text) */
    kHostIsSlewing = 320, /* () -> non-zero while slewing */
    kHostIsPaused = 321, /* () -> non-zero while paused */
    kHostSetSlewing = 322, /* (switch) -> the situation's result */
    kHostSetPaused = 323, /* (switch) -> the situation's result */
    kHostMimicKeystroke = 324, /* (key id (the key binding's identifier text or tag as the key manager takes it)) */
    kHostPositionCamera = 325, /* (first, second, third value (floats)) */
    kHostHiliteGauge = 326, /* (gauge tag, three 32-bit values) -> the cockpit's result */
    kHostScrollToGauge = 327, /* (gauge tag) -> the cockpit's result */
    kHostOpenBuiltInWindow = 328, /* (window type, x, y, width, height) */
    kHostMoveWindowById = 329, /* (window id, x, y) */
    kHostResizeWindowById = 330, /* (window id, width, height) */
    kHostCloseBuiltInWindow = 331, /* (window type or window id) */
    kHostIsWindowIdOpen = 332, /* (window id) -> 1 or 0 */
    kHostCloseAllWindows = 333, /* () */
    kHostCreateAirportWindow = 334, /* (airport key (text), x, y) */
    kHostCloseAirportWindow = 335, /* (airport key) */
    kHostCreateNavaidWindow = 336, /* (SNavaid, x, y) */
    kHostCloseNavaidWindow = 337, /* (SNavaid) */
    kHostGetRadioFrequency = 338, /* (object reference, kind mask, unit, which) -> frequency in MHz (double), 0 when not found */
    kHostTuneVehicleRadio = 339, /* (object reference, kind mask, unit, frequency (float, MHz), which) -> 1 when handed to the radio, -1 when the radio is missi... */
    kHostStopOwnedSounds = 340, /* (owner word A, owner word B) -> number of sounds stopped */
    kHostSetSoundOwner = 341, /* (sound handle, owner word A, owner word B) -> 1, or 0 for a stale handle */
    kHostVectorMapDrawAirports = 342, /* (switch) */
    kHostVectorMapDrawVOR = 343, /* (switch) */
    kHostVectorMapDrawNDB = 344, /* (switch) */
    kHostVectorMapDrawAirportName = 345, /* (switch) */
    kHostVectorMapDrawAirportID = 346, /* (switch) */
    kHostVectorMapDrawVORName = 347, /* (switch) */
    kHostVectorMapDrawVORID = 348, /* (switch) */
    kHostVectorMapDrawVORFrequency = 349, /* (switch) */
    kHostVectorMapDrawNDBName = 350, /* (switch) */
    kHostVectorMapDrawNDBID = 351, /* (switch) */
    kHostVectorMapDrawLabels = 352, /* (switch) */
    kHostVectorMapDrawCompassPlate = 353, /* (switch) */
    kHostVectorMapDrawBackground = 354, /* (switch) */
    kHostVectorMapZoom = 355, /* (zoom (float)) */
    kHostLoadSoundFile = 356, /* (sound file name (text), level (float), out float) -> sound handle, 0 on failure */
    kHostCreateScriptObject = 357, /* (plug-in library reference, plug-in object pointer) -> record address */
    kHostDestroyScriptObject = 358, /* (record address) */
    kHostGetKeyAssignment = 359, /* (key id tag, out code, out modifiers (32-bit)) */
    kHostDefineKey = 360, /* (key id tag, key name (text), key code, modifier bits) -> the binding, or 0 */
    kHostGetObject = 361, /* (name (text), out object reference) -> 1 when found, else 0 */
    kHostIsChecklistRunning = 362, /* () -> non-zero while a checklist runs */
    kHostRunChecklist = 363, /* (checklist name (text)) */
    kHostGetKeyFlags = 364, /* (key id (as the key manager's find takes it)) -> key flags word, 0 when not found */
    kHostAlertBox = 365, /* (window id, title (text), message (text), alert style, icon number, plug-in reference) */
    kHostGetPythonModuleCount = 366, /* () -> count */
    kHostGetPythonModule = 367, /* (index n (from 0), name buffer (the caller provides 256 characters), address of a method-table pointer) */
    kHostCreateVehicle = 368, /* (out object reference, vehicle file name (text), path file name (text)) -> the out pointer */
    kHostDisposeVehicle = 369, /* (object reference) */
    kHostSetVehiclePath = 370, /* (object reference, path file name) -> 1 when the reference names a vehicle, else 0 */
    kHostBindObjectKey = 371, /* (key id, plug-in object record) -> the wrapper's result */
    kHostUnbindObjectKey = 372, /* (key id, plug-in object record) -> the wrapper's result */
    kHostReleaseKeyBinding = 373, /* (key id) */
    kHostOpenWindow = 374, /* (-) -> (window id, ".win" template name, event reference) */
    kHostCloseWindow = 375, /* (-) -> (window id) */
    kHostIsComponentType = 376, /* (-) -> win, comp, type tag */
    kHostIsWindowOpen = 377, /* (-) -> (window id) */
    kHostGetUIButtonLabel = 378, /* (CPBGButton) -> win, comp */
    kHostSetUIButtonLabel = 379, /* (CPBGButton) -> win, comp, text */
    kHostGetUICheckboxState = 380, /* (CPBGCheckBox) -> win, comp */
    kHostSetUICheckboxState = 381, /* (CPBGCheckBox) -> win, comp, state */
    kHostGetUICheckboxLabel = 382, /* (CPBGCheckBox) -> win, comp */
    kHostSetUICheckboxLabel = 383, /* (CPBGCheckBox) -> win, comp, text */
    kHostGetUIRadioState = 384, /* (CPBGRadioButton) -> win, comp */
    kHostSetUIRadioState = 385, /* (CPBGRadioButton) -> win, comp, state */
    kHostGetUIRadioLabel = 386, /* (CPBGRadioButton) -> win, comp */
    kHostSetUIRadioLabel = 387, /* (CPBGRadioButton) -> win, comp, text */
    kHostAddUIMenu = 388, /* (CMenuBar) -> win, comp, menu id, title */
    kHostAddUIMenuItem = 389, /* (CMenuBar) -> win, comp, menu id, item id, text */
    kHostAddUIMenuSeperator = 390, /* (CMenuBar) -> win, comp, menu id */
    kHostRemoveUIMenuItem = 391, /* (CMenuBar) -> win, comp, menu id, item id */
    kHostClearUIMenuItems = 392, /* (CMenuBar) -> win, comp, menu id */
    kHostCheckUIMenuItem = 393, /* (CMenuBar) -> win, comp, menu id, item id, switch */
    kHostEnableUIMenuItem = 394, /* (CMenuBar) -> win, comp, menu id, item id, switch */
    kHostAddUIPopupItem = 395, /* (CPBGPopupMenu) -> win, comp, item id, text */
    kHostAddUIPopupSeperator = 396, /* (CPBGPopupMenu) -> win, comp */
    kHostRemoveUIPopupItem = 397, /* (CPBGPopupMenu) -> win, comp, item id */
    kHostClearUIPopupItems = 398, /* (CPBGPopupMenu) -> win, comp */
    kHostSelectUIPopupItem = 399, /* (CPBGPopupMenu) -> win, comp, item id */
    kHostGetUIPopupItemSelection = 400, /* (CPBGPopupMenu) -> win, comp, value */
    kHostGetUIPopupLabel = 401, /* (CPBGPopupMenu) -> win, comp */
    kHostSetUIPopupLabel = 402, /* (CPBGPopupMenu) -> win, comp, text */
    kHostSetUIRadioGroupSelection = 403, /* (CRadioGroup) -> win, comp, button id */
    kHostGetUIRadioGroupSelection = 404, /* (CRadioGroup) -> win, comp */
    kHostGetUILabelText = 405, /* (CLabel) -> win, comp */
    kHostSetUILabelText = 406, /* (CLabel) -> win, comp, text */
    kHostSetUIScrollbarMin = 407, /* (CScrollBar) -> win, comp, minimum (float) */
    kHostSetUIScrollbarMax = 408, /* (CScrollBar) -> win, comp, maximum (float) */
    kHostSetUIScrollbarValue = 409, /* (CScrollBar) -> win, comp, value (float) */
    kHostGetUIScrollbarMin = 410, /* (CScrollBar) -> win, comp */
    kHostGetUIScrollbarMax = 411, /* (CScrollBar) -> win, comp */
    kHostGetUIScrollbarValue = 412, /* (CScrollBar) -> win, comp */
    kHostSetUIScrollbarPageSize = 413, /* (CScrollBar) -> win, comp, page size (float) */
    kHostGetUIScrollbarPageSize = 414, /* (CScrollBar) -> win, comp */
    kHostSetUISliderMajorTickSpacing = 415, /* (CSlider) -> win, comp, spacing (float) */
    kHostSetUISliderMinorTickSpacing = 416, /* (CSlider) -> win, comp, spacing (float) */
    kHostSetUISliderSnapToTicks = 417, /* (CSlider) -> win, comp, switch */
    kHostSetUISliderDrawMajorTicks = 418, /* (CSlider) -> win, comp, switch */
    kHostSetUISliderDrawMinorTicks = 419, /* (CSlider) -> win, comp, switch */
    kHostGetUISliderMajorTickSpacing = 420, /* (CSlider) -> win, comp */
    kHostGetUISliderMinorTickSpacing = 421, /* (CSlider) -> win, comp */
    kHostGetUISliderSnapToTicks = 422, /* (CSlider) -> win, comp */
    kHostGetUISliderDrawMajorTicks = 423, /* (CSlider) -> win, comp */
    kHostGetUISliderDrawMinorTicks = 424, /* (CSlider) -> win, comp */
    kHostSetUISliderLabel = 425, /* (CSlider) -> win, comp, text */
    kHostSetUIGroupBoxLabel = 426, /* (CGroupBox) -> win, comp, text */
    kHostSetUITextMaxChars = 427, /* (CTextField) -> win, comp, maximum */
    kHostGetUITextMaxChars = 428, /* (CTextField) -> win, comp */
    kHostUseUITextPassword = 429, /* (CTextField) -> win, comp, switch */
    kHostIsUITextPassword = 430, /* (CTextField) -> win, comp */
    kHostGetUITextLength = 431, /* (CTextField) -> win, comp */
    kHostSetUITextText = 432, /* (CTextField) -> win, comp, text */
    kHostGetUITextText = 433, /* (CTextField) -> win, comp */
    kHostSetUITextSelection = 434, /* (CTextField) -> win, comp, first, second */
    kHostGetUITextSelection = 435, /* (CTextField) -> win, comp, out first, out second */
    kHostSetUIProgressIndeterminate = 436, /* (CProgressIndicator) -> win, comp, switch */
    kHostGetUIProgressIndeterminate = 437, /* (CProgressIndicator) -> win, comp */
    kHostSetUIProgressMin = 438, /* (CProgressIndicator) -> win, comp, minimum */
    kHostGetUIProgressMin = 439, /* (CProgressIndicator) -> win, comp */
    kHostSetUIProgressMax = 440, /* (CProgressIndicator) -> win, comp, maximum */
    kHostGetUIProgressMax = 441, /* (CProgressIndicator) -> win, comp */
    kHostSetUIProgressValue = 442, /* (CProgressIndicator) -> win, comp, value */
    kHostGetUIProgressValue = 443, /* (CProgressIndicator) -> win, comp */
    kHostGetUIListRowCount = 444, /* (CTableList) -> win, comp */
    kHostGetUIListColumnCount = 445, /* (CTableList) -> win, comp */
    kHostAddUIListColumn = 446, /* (CTableList) -> win, comp, width, title */
    kHostDeleteUIListColumn = 447, /* (CTableList) -> win, comp, column (0-based) */
    kHostDeleteAllUIListColumns = 448, /* (CTableList) -> win, comp */
    kHostSetUIListColumnWidth = 449, /* (CTableList) -> win, comp, column, width */
    kHostAddUIListRow = 450, /* (CTableList) -> win, comp, row data */
    kHostDeleteUIListRow = 451, /* (CTableList) -> win, comp, row */
    kHostDeleteAllUIListRows = 452, /* (CTableList) -> win, comp */
    kHostCountUIListSelectedRows = 453, /* (CTableList) -> win, comp */
    kHostGetUIListSelectedRow = 454, /* (CTableList) -> win, comp, n */
    kHostSelectUIListRow = 455, /* (CTableList) -> win, comp, row */
    kHostClearUIListSelection = 456, /* (CTableList) -> win, comp */
    kHostSetUIListCellText = 457, /* (CTableList) -> win, comp, row, column, text */
    kHostSetUIListCellIcon = 458, /* (CTableList) -> win, comp, row, column, image file */
    kHostClearUIListCellText = 459, /* (CTableList) -> win, comp, row, column */
    kHostClearUIListCellIcon = 460, /* (CTableList) -> win, comp, row, column */
    kHostGetUIListCellText = 461, /* (CTableList) -> win, comp, row, column, buffer */
    kHostDebugString = 462, /* (-) -> (text) */
    kHostAddUIGraphTrace = 463, /* (CGraph) -> win, comp, trace id, kind */
    kHostRemoveUIGraphTrace = 464, /* (CGraph) -> win, comp, trace id */
    kHostRemoveAllUIGraphTraces = 465, /* (CGraph) -> win, comp */
    kHostAddUIGraphTracePoint = 466, /* (CGraph) -> win, comp, trace id, x, y (floats) */
    kHostClearUIGraphTracePoints = 467, /* (CGraph) -> win, comp, trace id */
    kHostSetUIGraphTraceRange = 468, /* (CGraph) -> win, comp, trace id, x minimum, y minimum, x maximum, y maximum (floats) */
    kHostSetUIGraphTraceColor = 469, /* (CGraph) -> win, comp, trace id, colour word */
    kHostSetUIGraphUseGrid = 470, /* (CGraph) -> win, comp, switch */
    kHostSetUIGraphGridRange = 471, /* (CGraph) -> win, comp, x minimum, y minimum, x maximum, y maximum */
    kHostSetUIGraphGridSpacing = 472, /* (CGraph) -> win, comp, x spacing, y spacing */
    kHostSetUIGraphGridColor = 473, /* (CGraph) -> win, comp, colour word */
    kHostSetUIGraphGridBackColor = 474, /* (CGraph) -> win, comp, colour word */
    kHostGetUIGraphGridRange = 475, /* (CGraph) -> win, comp, four out values */
    kHostGetUIGraphGridSpacing = 476, /* (CGraph) -> win, comp, two out values */
    kHostSetUIPictureImage = 477, /* (CPicture) -> win, comp, image file */
    kHostOpenFileDialog = 478, /* (-) -> (window id, title, filter list, initial file name, start folder, four switches, event reference) */
    kHostSaveFileDialog = 479, /* (-) -> the same */
    kHostOKCancelBox = 480, /* (-) -> (window id, message, OK label, Cancel label, event reference) */
    kHostScrollUIToRow = 481, /* (CTableList) -> win, comp, row */
    kHostScrollUIToColumn = 482, /* (CTableList) -> win, comp, column */
    kHostUserNeedsRepair = 483, /* () -> 0 or 1 */
    kHostRepairUser = 484, /* () -> the vehicle's result */
    kHostReportAllDamage = 485, /* () -> floating point */
    kHostReportRotorDamage = 486, /* () -> floating point */
    kHostReportPropellerDamage = 487, /* () -> floating point */
    kHostReportEngineDamage = 488, /* () -> floating point */
    kHostReportWingDamage = 489, /* () -> floating point */
    kHostReportWheelDamage = 490, /* () -> floating point */
    kHostGetObjectEngineState = 491, /* (object reference, engine number) -> engine state code */
    kHostObjectAllEnginesRunning = 492, /* (object reference) -> the engine manager's answer, 0 without one */
    kHostObjectTurnOffAutopilots = 493, /* (object reference) */
    kHostObjectLockoutUserControl = 494, /* (object reference) */
    kHostVisibleMoisture = 495, /* (out integer) -> 0 */
    kHostNamedObjectDistance = 496, /* (name (text), position, out float) -> 1 when found, else 0 */
    kHostTextToSpeech = 497, /* (text) -> the speech engine's result, 0 when speech is not available */
    kHostTextToSpeechAvailable = 498, /* () -> non-zero when the speech engine started */
    kHostEpicAvailable = 499, /* () -> non-zero when the EPIC card is open */
    kHostEpicRead = 500, /* (three 32-bit values) -> the library's result, 0 when not open */
    kHostEpicWrite = 501, /* (three 32-bit values) -> the library's result, 0 when not open */
    kHostEpicSendEvent = 502, /* (EPIC event record) -> the library's result, 0 when not open */
    kHostEpicSendPH = 503, /* (five 32-bit values) -> the library's result, 0 when not open */
    kHostEpicSendQP = 504, /* (one 32-bit value) -> the library's result, 0 when not open */
    kHostOpenDataBlock = 505, /* (block name, definition file path) -> the block, or null */
    kHostCloseDataBlock = 506, /* (block name) -> 1 when the block existed, else 0 */
    kHostDataBlockSize = 507, /* (block name) -> number of items, 0 when there is no such block */
    kHostReadDataBlockItems = 508, /* (block name, item array or null) -> number of items */
    kHostWriteDataBlock = 509, /* (block name, item array or null) -> 1, or 0 when there is no such block */
    kHostReadDataItem = 510, /* (block name, tag, out item) -> 1 when answered, else 0 */
    kHostReadDataItemInt = 511, /* (block name, tag) -> the value, 0 when not answered */
    kHostReadDataItemFloat = 512, /* (block name, tag) -> the value as a float, 0.0 when not answered */
    kHostWriteDataItem = 513, /* (block name, item) -> 1 when the item's tag belongs to the block, else 0 */
    kHostWriteDataItemInt = 514, /* (block name, tag, value (32-bit)) -> 1 or 0 */
    kHostWriteDataItemFloat = 515, /* (block name, tag, value (32-bit float)) -> 1 or 0 */
    kHostGetRadioTunedType = 516, /* (object reference, kind mask, unit) -> tuned-type code */
    kHostGetRadioTunedNavaid = 517, /* (object reference, kind mask, unit, out SNavaid) -> 1 or 0 */
    kHostGetRadioTunedILS = 518, /* (object reference, kind mask, unit, six out SILS records) -> 2 when a localizer is tuned, else 0 */
    kHostGetRadioTunedComm = 519, /* (object reference, kind mask, unit, out SComm) -> 4 or 0 */
    kHostShowWindow = 520, /* (window id) */
    kHostHideWindow = 521, /* (window id) */
    kHostGetGroundTypeAtPos = 522, /* (position) -> int */
    kHostCountObjectsInBox = 523, /* (position A, position B) -> int */
    kHostAddSceneryObject = 524, /* (position, orientation vector or null, day model file name or null, night model file name or null, distance-limited switch (... */
    kHostSetObjectPart = 525, /* (reference, part name, value (float), key (float)) -> 1 or 0 */
    kHostSetObjectPartFrame = 526, /* (reference, part name, frame number (int)) -> 1 or 0 */
    kHostFreeFont = 527, /* (SFont) */
    kHostGetHostVersion = 528, /* (out major, out minor, out build (int pointers, each may be null)) */
    kHostGetFrameBufferInfo = 529, /* (eleven out ints) */
    kHostFocusUIComponent = 530, /* (window id, component id or 0) */
    kHostUnfocusUIComponent = 531, /* (window id, component id or 0) */
    kHostGetLightScalars = 532, /* (four out floats) */
    kHostSetLightScalars = 533, /* (dawn, day, dusk, night (floats)) */
    kHostGetWindsAloft = 534, /* (SWindAloftLayer array of 15) */
    kHostSetWindsAloft = 535, /* (SWindAloftLayer array of 15) */
    kHostGetFilePath = 536, /* (window id, text buffer, buffer size in bytes) */
    kHostGetObjectGestalt = 537, /* (reference, mask (int)) -> int */
    kHostSetObjectGestalt = 538, /* (reference, flags (int)) */
    kHostClearObjectGestalt = 539, /* (reference, flags (int)) */
    kHostLoadSkyModels = 540, /* (sky file name or null) */
    kHostSelectSkyModel = 541, /* (sky model name) -> int */
    kHostRandomlySwapSkies = 542, /* () -> int */
    kHostGetDataFileSize = 543, /* (folder name, file name) -> int */
    kHostOpenDataFile = 544, /* (folder name or null, file name, out handle pointer (may be null)) -> 1 or 0 */
    kHostCloseDataFile = 545, /* (address of a handle) */
    kHostReadDataFile = 546, /* (address of a handle, byte count, buffer) -> int */
};

/* Object records, world objects, registrations and messages. */
typedef SDLLObject* (*ZylNewDLLObjectFn)(void* library);
typedef SDLLObject* (*ZylCreateObjectByTagFn)(int32_t familyTag, int32_t classTag);
typedef SDLLObject* (*ZylLoadWorldObjectFn)(const char* fileName, void* library);
typedef SDLLObject* (*ZylCreateWorldObjectFn)(int32_t classTag, void* library);
typedef void (*ZylDeleteDLLObjectFn)(SDLLObject* object);
typedef SDLLRegistration* (*ZylAddRegistrationFn)(SDLLRegistration** head, int32_t classTag, int32_t objectTag);
typedef void (*ZylSendMessageFn)(SMessage* message);

/* World-object lists and handles. */
typedef int32_t (*ZylGetObjectListFn)(SObject** head); /* GetAircraft, GetObjects */
typedef void* (*ZylFreeObjectListFn)(SObject* head);   /* answers null */
typedef int32_t (*ZylGetUserObjectFn)(SDLLObjectRef* out);
typedef int32_t (*ZylGetObjectTypeFn)(const SDLLObjectRef* ref, int32_t* type);
typedef int32_t (*ZylIsObjectValidFn)(const SDLLObjectRef* ref);

/* Position, orientation and motion: the getters return the record (zero when the reference
   names no suitable object), the setters answer 1 or 0. */
typedef SDLLPosition (*ZylGetObjectPositionFn)(const SDLLObjectRef* ref);
typedef int32_t (*ZylSetObjectPositionFn)(const SDLLObjectRef* ref, const SDLLPosition* position);
typedef SDLLVector (*ZylGetObjectVectorFn)(const SDLLObjectRef* ref);
typedef int32_t (*ZylSetObjectVectorFn)(const SDLLObjectRef* ref, const SDLLVector* vector);
typedef int32_t (*ZylGetObjectFloatFn)(const SDLLObjectRef* ref, float* value);
typedef int32_t (*ZylSetObjectSpeedFn)(const SDLLObjectRef* ref, const float* value);

/* Named parts of articulated and keyframed models. */
typedef SDLLVector (*ZylGetObjectPartVectorFn)(const SDLLObjectRef* ref, const char* part);
typedef int32_t (*ZylSetObjectPartVectorFn)(const SDLLObjectRef* ref, const char* part, const SDLLVector* vector);
typedef int32_t (*ZylGetObjectPartBodyOrientationFn)(const SDLLObjectRef* ref, const char* part,
                                                     SDLLVector* position, SDLLVector* orientation);
typedef int32_t (*ZylSetObjectPartBodyOrientationFn)(const SDLLObjectRef* ref, const char* part,
                                                     const SDLLVector* position, const SDLLVector* orientation);
typedef int32_t (*ZylObjectPartFn)(const SDLLObjectRef* ref, const char* part); /* Show, Hide */

/* Names and tail numbers. */
typedef int32_t (*ZylGetObjectNameTextFn)(const SDLLObjectRef* ref, char* buffer, int32_t size);
typedef int32_t (*ZylSetObjectNameTextFn)(const SDLLObjectRef* ref, const char* text);
typedef int32_t (*ZylGetObjectTailNumberFn)(const SDLLObjectRef* ref, char* buffer1, int32_t size1,
                                            char* buffer2, int32_t size2);
typedef int32_t (*ZylSetObjectTailNumberFn)(const SDLLObjectRef* ref, const char* text1, const char* text2);

/* Texture names: three names in 64-byte fields (SetRainTextures) or one name (SetSnowTextures). */
typedef void (*ZylSetTextureNamesFn)(const char* names);

/* Navigation data. Lists are chains of host records that the plug-in hands back whole to the
   free entry of their kind; an empty list is a null head. A nearest search copies what it
   found into the caller's record (zeroed first, chain words 0; an airport's runway and comm
   lists are the host's, freed with FreeAirportList on a one-record chain) and answers 1, or 0
   leaving both outs untouched. Distances are feet. */
typedef void (*ZylGetLocalNavaidsFn)(SNavaid** head);
typedef void (*ZylGetLocalILSFn)(SILS** head);
typedef void (*ZylGetLocalCommsFn)(SComm** head); /* GetLocalComms, GetLocalCenterComms */
typedef void (*ZylGetLocalAirportsFn)(SAirport** head);
typedef void (*ZylGetLocalWaypointsFn)(SWaypoint** head);
typedef int32_t (*ZylNearestNavaidFn)(const SDLLPosition* position, int32_t typeMask, SNavaid* out, float* distance);
typedef int32_t (*ZylNearestNavaidByFreqFn)(const SDLLPosition* position, int32_t typeMask, float mhz, SNavaid* out,
                                            float* distance);
typedef int32_t (*ZylNearestILSFn)(const SDLLPosition* position, float mhz, SILS* out, float* distance);
typedef int32_t (*ZylNearestCommFn)(const SDLLPosition* position, float mhz, SComm* out, float* distance);
typedef int32_t (*ZylNearestAirportFn)(const SDLLPosition* position, SAirport* out, float* distance);
typedef void* (*ZylGetNearestAirportObjectFn)(const SDLLPosition* position, float* distance);
typedef int32_t (*ZylSearchAirportsByKeyFn)(const char* key, SAirport* out);
/* The searches answer the number of records in the list. FindNavaids*: bit value 1 of the mask
   searches the VORs, 8 the NDBs (VORs first); a record is kept when its type meets the mask. */
typedef int32_t (*ZylFindNavaidsFn)(const char* text, int32_t typeMask, SNavaid** head);
typedef int32_t (*ZylFindWaypointsFn)(const char* name, SWaypoint** head);
typedef int32_t (*ZylFindAirportsFn)(const char* text, SAirport** head);
typedef int32_t (*ZylFindILSFn)(const char* airportKey, const char* runwayId, SILS** head);
/* Database and index names are plain names (letters and digits); a null or empty index is the
   database's own. */
typedef int32_t (*ZylSearchDatabaseFn)(const char* database, const char* index, const char* key,
                                       SDatabaseRecordNode** head);
typedef void (*ZylFreeNavaidListFn)(SNavaid* head);
typedef void (*ZylFreeWaypointListFn)(SWaypoint* head);
typedef void (*ZylFreeILSListFn)(SILS* head);
typedef void (*ZylFreeCommListFn)(SComm* head);
typedef void (*ZylFreeAirportListFn)(SAirport* head);
typedef void (*ZylFreeSearchResultsFn)(SDatabaseRecordNode* head);

/* The user vehicle's flight plan. Without a user vehicle or a plan nothing is written (the
   head stays null). Entries 106 to 110 fill the caller's record up to its chain words, which
   stay; without the waypoint asked for, those bytes are zeroed. An airport waypoint's airport
   lists are the host's: FreeFlightPlan frees them with the records. */
typedef void (*ZylGetFlightPlanFn)(SFlightPlanWaypoint** head);
typedef void (*ZylFreeFlightPlanFn)(SFlightPlanWaypoint* head);
typedef void (*ZylGetFlightPlanWaypointFn)(SFlightPlanWaypoint* out); /* entries 106 to 110 */
typedef void (*ZylUpdateFlightPlanPositionFn)(const SDLLPosition* position);

/* Air data, ground state and radios of simulated objects and vehicles: each answers 1 and
   writes the out value, or 0 when the reference names no object of the class it needs. */
typedef int32_t (*ZylGetObjectStateFloatFn)(const SDLLObjectRef* ref, float* out);      /* 148, 149, 151-153, 156, 159-167 */
typedef int32_t (*ZylGetObjectStateVectorFn)(const SDLLObjectRef* ref, SDLLVector* out); /* 150, 154, 155, 157, 158 */
typedef int32_t (*ZylGetObjectStateIntFn)(const SDLLObjectRef* ref, int32_t* out);      /* 168-173 */
/* 1 tuned, -1 no ready radio of that class tag and unit (unit 0 is unit 1), 0 no vehicle. */
typedef int32_t (*ZylTuneObjectRadioFn)(const SDLLObjectRef* ref, int32_t radioTag, int32_t unit, float mhz);
/* 1 with the flag 1 when the object lies strictly inside the box from corner 1 (south-west)
   to corner 2 (north-east); else 0 with the flag 0 (an unknown reference leaves the flag). */
typedef int32_t (*ZylIsObjectInBoxFn)(const SDLLObjectRef* ref, const SDLLPosition* corner1, const SDLLPosition* corner2,
                                      int32_t* flag);
/* The situation's airport of that key (any letter case) asked whether it holds the object. */
typedef int32_t (*ZylIsObjectInAirportFn)(const SDLLObjectRef* ref, const char* airportKey, int32_t* flag);

/* A world object's load completion (a model object gets a camera manager when it has none):
   1, or 0 when the reference names no world object. */
typedef int32_t (*ZylCompleteObjectLoadFn)(const SDLLObjectRef* ref);

/* Models, rays, terrain, weather, fog, simulation, camera and screen. The model entries answer
   1 for a model object (the model loaded or selected with the tag, entry 0), else 0. */
typedef int32_t (*ZylLoadObjectModelFn)(const SDLLObjectRef* ref, const char* fileName, int32_t tag);
typedef int32_t (*ZylSelectObjectModelFn)(const SDLLObjectRef* ref, int32_t tag);
/* The collided byte; the record is zeroed without a hit. The reference (or null) names the
   object the situation's ray test is given. */
typedef char (*ZylIntersectRayWithWorldFn)(const SDLLPosition* from, const SDLLPosition* to, const SDLLObjectRef* ref,
                                           SRayHit* out, int32_t flags);
typedef double (*ZylGroundHeightFn)(const SDLLPosition* position);
typedef SDLLVector (*ZylGroundNormalFn)(const SDLLPosition* position);
/* A METAR file that is not there changes nothing. */
typedef void (*ZylLoadMetarFn)(const char* fileName);
typedef void (*ZylGetLocalWeatherFn)(SWeather* out);
/* Applied around the user's object out to 30 and 60 statute miles; the surface wind goes to
   every winds-aloft layer. */
typedef void (*ZylSetWeatherFn)(const SWeather* weather);
typedef int32_t (*ZylSetFogColorFn)(int32_t red, int32_t green, int32_t blue);
typedef int32_t (*ZylSceneQueryFn)(void); /* IsSimulating, IsInteriorCamera, IsExteriorCamera */
typedef void (*ZylGetScreenSizeFn)(int32_t* width, int32_t* height);
/* Right and bottom are the last pixel's; all 0 without a main window. */
typedef void (*ZylMainWindowCoordsFn)(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);

/* Angles, spherical-earth geometry, date and time, memory blocks and libraries. Positions
   are wrapped in longitude on the way in. */
typedef float (*ZylWrapDegreesFn)(float degrees);   /* Wrap180, Wrap360 */
typedef double (*ZylWrapRadiansFn)(float radians);  /* WrapPi, WrapTwoPi */
typedef SDLLPosition* (*ZylMovePositionFn)(SDLLPosition* out, const SDLLPosition* position,
                                           const SDLLVector* vector); /* AddVector, SubtractVector */
typedef SDLLVector* (*ZylSubtractPositionFn)(SDLLVector* out, const SDLLPosition* a, const SDLLPosition* b);
typedef double (*ZylGreatCircleDistanceFn)(const SDLLPosition* a, const SDLLPosition* b);
typedef SDLLPosition* (*ZylGreatCirclePositionFn)(SDLLPosition* out, const SDLLPosition* origin, const SDLLPolar* polar);
typedef SDLLPolar* (*ZylGreatCirclePolarFn)(SDLLPolar* out, const SDLLPosition* a, const SDLLPosition* b);
typedef SDLLDate* (*ZylGetDateFn)(SDLLDate* out);
typedef void (*ZylSetDateFn)(int32_t month, int32_t day, int32_t year);
typedef SDLLTime* (*ZylGetTimeFn)(SDLLTime* out);
typedef void (*ZylSetTimeFn)(int32_t hour, int32_t minute, int32_t second, int32_t millisecond);
typedef int32_t (*ZylGetTimeOfDayFn)(void); /* 1 dawn, 2 day, 3 dusk, 4 night */
typedef void (*ZylAdvanceTimeFn)(SDLLTime* time, float seconds);
typedef void* (*ZylAllocateClearedBlockFn)(uint32_t size); /* null when the memory is not there */
typedef void (*ZylFreeBlockFn)(void* block);
typedef void* (*ZylLoadLibraryFileFn)(const char* fileName);
typedef void* (*ZylGetLibraryProcFn)(void* module, const char* name);
typedef int32_t (*ZylFreeLibraryFileFn)(void* module);

/* Keys, checklists, alerts, script modules and vehicles (357-373), engines and autopilots
   (491-493) and
   gestalt flags (537-539). */
typedef uint32_t (*ZylGetSystemTimerFn)(void);
typedef void (*ZylShowMessageFn)(const char* text);
typedef SDLLObject* (*ZylCreateScriptObjectFn)(void* library, void* pluginObject);
typedef void (*ZylDestroyScriptObjectFn)(SDLLObject* record);
typedef void (*ZylGetKeyAssignmentFn)(int32_t keyTag, int32_t* code, int32_t* modifiers);
typedef void* (*ZylDefineKeyFn)(int32_t keyTag, const char* name, int32_t code, int32_t modifiers);
typedef int32_t (*ZylGetObjectByNameFn)(const char* name, SDLLObjectRef* out);
typedef int32_t (*ZylIsChecklistRunningFn)(void);

/* Weather at a point, regions, simulation control, the camera, gauges and the simulator's own
   windows (310, 312-318, 320-333). */
typedef void (*ZylGetWeatherFn)(const SDLLPosition* position, SWeather* out);
typedef int32_t (*ZylPositionFromNamedObjectFn)(const char* name, SDLLPosition* out);
typedef SDLLPosition* (*ZylMakePositionFn)(SDLLPosition* out, const char* latitude, const char* longitude,
                                           float altitude);
typedef int32_t (*ZylPointInPolygonFn)(const SDLLPosition* position, const SDLLRegionNode* first);
typedef int32_t (*ZylPointInCircleFn)(const SDLLPosition* centre, const SDLLPosition* position, float radius);
typedef int32_t (*ZylPointInAirportBoundsFn)(const SDLLPosition* position, int32_t airportKey);
typedef void (*ZylReservedEntryFn)(void);
typedef SDLLRegionNode* (*ZylFreeNodeListFn)(SDLLRegionNode* first);
typedef int32_t (*ZylIsSlewingFn)(void);
typedef int32_t (*ZylIsPausedFn)(void);
typedef int32_t (*ZylSetSlewingFn)(int32_t on);
typedef int32_t (*ZylSetPausedFn)(int32_t on);
typedef void (*ZylMimicKeystrokeFn)(const char* keyId);
typedef void (*ZylPositionCameraFn)(float first, float second, float third);
typedef int32_t (*ZylHiliteGaugeFn)(int32_t gaugeTag, int32_t first, int32_t second, int32_t third);
typedef int32_t (*ZylScrollToGaugeFn)(int32_t gaugeTag);
typedef void (*ZylOpenBuiltInWindowFn)(int32_t type, int32_t x, int32_t y, int32_t width, int32_t height);
typedef void (*ZylMoveWindowByIdFn)(int32_t windowId, int32_t x, int32_t y);
typedef void (*ZylResizeWindowByIdFn)(int32_t windowId, int32_t width, int32_t height);
typedef void (*ZylCloseBuiltInWindowFn)(int32_t typeOrId);
typedef int32_t (*ZylIsWindowIdOpenFn)(int32_t windowId);
typedef void (*ZylCloseAllWindowsFn)(void);
typedef void (*ZylRunChecklistFn)(const char* name);
typedef int32_t (*ZylGetKeyFlagsFn)(int32_t keyTag);
typedef void (*ZylAlertBoxFn)(int32_t windowId, const char* title, const char* message, int32_t style, int32_t icon,
                              SDLLObject* owner);
typedef int32_t (*ZylGetPythonModuleCountFn)(void);
typedef void (*ZylGetPythonModuleFn)(int32_t n, char* name, void** methodTable);
typedef SDLLObjectRef* (*ZylCreateVehicleFn)(SDLLObjectRef* out, const char* vehicleFile, const char* pathFile);
typedef void (*ZylDisposeVehicleFn)(const SDLLObjectRef* ref);
typedef int32_t (*ZylSetVehiclePathFn)(const SDLLObjectRef* ref, const char* pathFile);
typedef int32_t (*ZylObjectKeyFn)(int32_t keyTag, SDLLObject* record); /* 371, 372 */
typedef void (*ZylReleaseKeyBindingFn)(int32_t keyTag);
typedef int32_t (*ZylGetObjectEngineStateFn)(const SDLLObjectRef* ref, int32_t engine);
typedef int32_t (*ZylObjectAllEnginesRunningFn)(const SDLLObjectRef* ref);
typedef void (*ZylObjectActionFn)(const SDLLObjectRef* ref); /* 493 */
typedef int32_t (*ZylGetObjectGestaltFn)(const SDLLObjectRef* ref, int32_t mask);
typedef void (*ZylChangeObjectGestaltFn)(const SDLLObjectRef* ref, int32_t flags); /* 538, 539 */
/* What a vehicle's radio is tuned to: the radio by kind mask (1 COM, 256 HF, ...) and unit
   (0 is unit 1). Each out record is cleared first and left so when the radio has nothing. */
typedef int32_t (*ZylGetRadioTunedTypeFn)(const SDLLObjectRef* ref, int32_t kindMask, int32_t unit); /* 0, 1, 2 or 4 */
typedef int32_t (*ZylGetRadioTunedNavaidFn)(const SDLLObjectRef* ref, int32_t kindMask, int32_t unit, SNavaid* out);
/* The localizer, the second ILS component, then four further components. */
typedef int32_t (*ZylGetRadioTunedILSFn)(const SDLLObjectRef* ref, int32_t kindMask, int32_t unit, SILS* localizer,
                                         SILS* second, SILS* third, SILS* fourth, SILS* fifth, SILS* sixth);
typedef int32_t (*ZylGetRadioTunedCommFn)(const SDLLObjectRef* ref, int32_t kindMask, int32_t unit, SComm* out);

/* Windows laid out from ".win" templates and their widgets (374-482, 520, 521). A window is
   named by the plug-in's window id, a widget by (window id, component id); window id 0 names
   the desktop's menu bar of that component id, for the menu entries 388-394 only. A widget
   that is missing or of another class makes an entry do nothing: number getters answer 0,
   text getters "" (the texts stay the widget's, valid until it changes), out values are
   zeroed. The event reference (the plug-in's record, or null for no events) receives every
   control event of the window under the id its template gave it. */
#define ZYL_UI_TEXT_CAPACITY 256 /* the buffers of entries 400 and 461: 255 characters and the end mark */
typedef void (*ZylOpenWindowFn)(int32_t windowId, const char* templateName, SDLLObject* reference);
typedef void (*ZylWindowActionFn)(int32_t windowId);    /* 375, 520, 521 */
typedef int32_t (*ZylIsWindowOpenFn)(int32_t windowId); /* 377 */
typedef int32_t (*ZylIsComponentTypeFn)(int32_t win, int32_t comp, int32_t typeTag);
typedef const char* (*ZylGetWidgetTextFn)(int32_t win, int32_t comp);
typedef void (*ZylSetWidgetTextFn)(int32_t win, int32_t comp, const char* text);
typedef int32_t (*ZylGetWidgetIntFn)(int32_t win, int32_t comp);
typedef void (*ZylSetWidgetIntFn)(int32_t win, int32_t comp, int32_t value);
/* 450, 454, 455: an answer for the argument; 446, 450 and 454 answer -1 without the list. */
typedef int32_t (*ZylQueryWidgetIntFn)(int32_t win, int32_t comp, int32_t value);
typedef float (*ZylGetWidgetFloatFn)(int32_t win, int32_t comp);
typedef void (*ZylSetWidgetFloatFn)(int32_t win, int32_t comp, float value);
typedef void (*ZylWidgetActionFn)(int32_t win, int32_t comp);
/* 434 (first, second), 449 (column, width), 459, 460 (row, column), 469 (trace, colour). */
typedef void (*ZylSetWidgetPairFn)(int32_t win, int32_t comp, int32_t first, int32_t second);
typedef void (*ZylGetWidgetPairFn)(int32_t win, int32_t comp, int32_t* larger, int32_t* smaller); /* 435 */
typedef void (*ZylAddMenuFn)(int32_t win, int32_t comp, int32_t menuId, const char* title);
typedef void (*ZylAddMenuItemFn)(int32_t win, int32_t comp, int32_t menuId, int32_t itemId, const char* text);
typedef void (*ZylMenuItemFn)(int32_t win, int32_t comp, int32_t menuId, int32_t itemId); /* 391 */
typedef void (*ZylSwitchMenuItemFn)(int32_t win, int32_t comp, int32_t menuId, int32_t itemId, int32_t flag);
typedef void (*ZylAddPopupItemFn)(int32_t win, int32_t comp, int32_t itemId, const char* text);
/* The selected item's id, its text into the buffer (ZYL_UI_TEXT_CAPACITY, or null); 0 and "" for none. */
typedef int32_t (*ZylGetPopupSelectionFn)(int32_t win, int32_t comp, char* text);
typedef int32_t (*ZylAddListColumnFn)(int32_t win, int32_t comp, int32_t width, const char* title);
typedef void (*ZylSetListCellTextFn)(int32_t win, int32_t comp, int32_t row, int32_t column, const char* text);
typedef void (*ZylGetListCellTextFn)(int32_t win, int32_t comp, int32_t row, int32_t column, char* buffer);
typedef void* (*ZylAddGraphTraceFn)(int32_t win, int32_t comp, int32_t traceId, int32_t kind);
typedef void (*ZylAddGraphPointFn)(int32_t win, int32_t comp, int32_t traceId, float x, float y);
typedef void (*ZylSetGraphTraceRangeFn)(int32_t win, int32_t comp, int32_t traceId, float xMin, float yMin, float xMax,
                                        float yMax);
typedef void (*ZylSetGraphRangeFn)(int32_t win, int32_t comp, float xMin, float yMin, float xMax, float yMax);
typedef void (*ZylSetGraphSpacingFn)(int32_t win, int32_t comp, float xSpacing, float ySpacing);
typedef void (*ZylGetGraphRangeFn)(int32_t win, int32_t comp, float* xMin, float* yMin, float* xMax, float* yMax);
typedef void (*ZylGetGraphSpacingFn)(int32_t win, int32_t comp, float* xSpacing, float* ySpacing);
/* Nothing opens yet. */
typedef void (*ZylFileDialogFn)(int32_t windowId, const char* title, const char* filters, const char* fileName,
                                const char* folder, int32_t first, int32_t second, int32_t third, int32_t fourth,
                                SDLLObject* reference);
/* Both labels non-empty replace the buttons' texts; else the template's stay. */
typedef void (*ZylOKCancelBoxFn)(int32_t windowId, const char* message, const char* okLabel, const char* cancelLabel,
                                 SDLLObject* reference);



/* Data blocks (505-515), on the current vehicle's set: blocks are named by exact text; tags are
   big-endian (ZYL_TAG); values are 32-bit words (an integer or a float's bits). 505 answers
   the block's own item array, valid until the block is closed, or null. */
typedef SDataItem* (*ZylOpenDataBlockFn)(const char* blockName, const char* fileName); /* 505 */
typedef int32_t (*ZylDataBlockNameFn)(const char* blockName);                           /* 506, 507 */
typedef int32_t (*ZylDataBlockItemsFn)(const char* blockName, SDataItem* items);        /* 508, 509 */
typedef int32_t (*ZylReadDataItemFn)(const char* blockName, int32_t tag, SDataItem* out);  /* 510 */
typedef int32_t (*ZylReadDataItemIntFn)(const char* blockName, int32_t tag);               /* 511 */
typedef float (*ZylReadDataItemFloatFn)(const char* blockName, int32_t tag);               /* 512 */
typedef int32_t (*ZylWriteDataItemFn)(const char* blockName, const SDataItem* item);       /* 513 */
typedef int32_t (*ZylWriteDataItemIntFn)(const char* blockName, int32_t tag, int32_t value); /* 514 */
/* 515 sends the float's bits as 514 sends an integer (a float argument travels in its own
   register on amd64, so 515 takes it as a float and hands its bits on). */
typedef int32_t (*ZylWriteDataItemFloatFn)(const char* blockName, int32_t tag, float value); /* 515 */

/* Streams and files (29-56), sound, cursors, gauge values, keys and joysticks (57-74), the
   camera and panel of the viewed object (217-229) and plug-in subsystems (230-242). */

/* A date and time as stream entries 44 and 54 pass it (month 1 to 12, day 1 to 31). */
typedef struct STime {
    int32_t month;
    int32_t day;
    int32_t year;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t msecs;
} STime;

/* A duration as stream entries 45 and 55 pass it. */
typedef struct SDLLDuration {
    int32_t dYears;
    int32_t dMonths;
    int32_t dDays;
    int32_t dHours;
    int32_t dMinutes;
    int32_t dSeconds;
    int32_t dMillisecs;
} SDLLDuration;

ZYL_SDK_ASSERT(sizeof(STime) == 28 && offsetof(STime, hour) == 12 && offsetof(STime, msecs) == 24,
               "STime layout");
ZYL_SDK_ASSERT(sizeof(SDLLDuration) == 28 && offsetof(SDLLDuration, dHours) == 12 &&
                   offsetof(SDLLDuration, dMillisecs) == 24,
               "SDLLDuration layout");

/* Streams: the record's filename and mode fields need no end within them. Entries on a
   record without a host stream read zeros and write nothing. */
typedef int32_t (*ZylOpenStreamFn)(SStream* stream); /* 1 open, 0 not (stream null) */
typedef void (*ZylCloseStreamFn)(SStream* stream);
/* where 2: the disk alone; 3: the pod and disk lookup, then the disk; else the lookup. */
typedef int32_t (*ZylDoesFileExistFn)(const char* name, int32_t where);
typedef int32_t (*ZylDoesVolumeExistFn)(const char* volume);
typedef void (*ZylStreamObjectFn)(SDLLObject* object, SStream* stream); /* 33, 34 */
typedef void (*ZylSkipObjectFn)(SStream* stream);
typedef void (*ZylAdvanceToTagFn)(int32_t tag, SStream* stream);
typedef int32_t (*ZylReadIntFn)(int32_t* out, SStream* stream); /* 37, 38 */
typedef void (*ZylReadFloatFn)(float* out, SStream* stream);
typedef void (*ZylReadDoubleFn)(double* out, SStream* stream);
/* At most length - 1 characters and an end; nothing for a length of 0 or less. */
typedef void (*ZylReadStringFn)(char* buffer, int32_t length, SStream* stream);
typedef SDLLVector* (*ZylReadVectorFn)(SDLLVector* out, SStream* stream);
typedef SDLLPosition* (*ZylReadPositionFn)(SDLLPosition* out, SStream* stream);
typedef void (*ZylReadTimeFn)(STime* out, SStream* stream);
typedef void (*ZylReadTimeDeltaFn)(SDLLDuration* out, SStream* stream);
/* A value is copied for 'char', 'int ' and 'real' only. */
typedef void (*ZylReadMessageFn)(SMessage* out, SStream* stream);
typedef void (*ZylWriteIntFn)(const int32_t* value, SStream* stream); /* 47, 48 */
typedef void (*ZylWriteFloatFn)(const float* value, SStream* stream);
typedef void (*ZylWriteDoubleFn)(const double* value, SStream* stream);
typedef void (*ZylWriteLineFn)(const char* text, SStream* stream);
typedef void (*ZylWriteVectorFn)(const SDLLVector* vector, SStream* stream);
typedef void (*ZylWritePositionFn)(const SDLLPosition* position, SStream* stream);
typedef void (*ZylWriteTimeFn)(const STime* time, SStream* stream);
typedef void (*ZylWriteTimeDeltaFn)(const SDLLDuration* duration, SStream* stream);
typedef void (*ZylWriteMessageFn)(const SMessage* message, SStream* stream); /* the value is not written */

/* Sounds (handles of the flight sound engine), cursors, gauges, keys and joysticks. */
typedef uint32_t (*ZylPlaySoundFileFn)(const char* fileName);
typedef int32_t (*ZylSoundHandleFn)(uint32_t handle); /* 58, 59 */
typedef int32_t (*ZylSetSoundVolumeFn)(uint32_t handle, float volume);
typedef int32_t (*ZylSetSoundPositionFn)(uint32_t handle, const SDLLPosition* position);
typedef int32_t (*ZylSetSoundVectorFn)(uint32_t handle, const SDLLVector* vector); /* 62, 63 */
typedef int32_t (*ZylSetSoundFrequencyFn)(uint32_t handle, float frequency);
typedef void (*ZylSetCursorFn)(int32_t number);
typedef double (*ZylGetGaugeValueFn)(SDLLObject* gauge);
typedef float (*ZylGetGaugeBrightnessFn)(SDLLObject* gauge);
/* The key id is modifiers << 16 | the 16-bit code. */
typedef int32_t (*ZylBindKeyFn)(int32_t code, int32_t modifiers, SDLLObject* object); /* 68, 69 */
typedef int32_t (*ZylReleaseKeyFn)(int32_t code, int32_t modifiers);
typedef int32_t (*ZylHasJoystickAxisFn)(int32_t axis);
typedef float (*ZylGetJoystickAxisFn)(int32_t axis); /* 10000 when no control has the axis */
typedef int32_t (*ZylGetJoystickButtonCountFn)(void);
typedef int32_t (*ZylIsJoystickButtonPressedFn)(int32_t button);

/* The viewed object's camera and panel; tags are big-endian. */
typedef void (*ZylSelectTagFn)(int32_t tag); /* 217, 219 */
typedef int32_t (*ZylCurrentCameraFn)(void);
typedef void (*ZylPanelActionFn)(void); /* 220-226 */
typedef void (*ZylPanCameraFn)(float pitchRate, float headingRate, int32_t decay);
typedef void (*ZylZoomCameraFn)(float factor);
typedef void (*ZylNoticeToUserFn)(const char* text, int32_t seconds);

/* Plug-in subsystems: the handle is the 'dpnd' record; any other makes setters do nothing
   and getters answer 0. */
typedef void (*ZylSetDependentIntFn)(SDLLObject* handle, int32_t value);      /* 230, 236 */
typedef int32_t (*ZylGetDependentIntFn)(SDLLObject* handle);                  /* 231, 234, 235, 237, 238 */
typedef void (*ZylSetDependentDoubleFn)(SDLLObject* handle, double value);    /* 232, 239, 241 */
typedef double (*ZylGetDependentDoubleFn)(SDLLObject* handle);                /* 233, 240, 242 */

/* The script methods' further entries: sound owners and start delays, movies, cameras and
   panels by tag, navigation windows, the vector map, radios, sky and light. */
typedef int32_t (*ZylSetSoundOwnerFn)(int32_t handle, int32_t ownerA, int32_t ownerB);
/* The sound starts `delay` seconds from now; its length in seconds goes to `length`. */
typedef int32_t (*ZylLoadSoundFileFn)(const char* fileName, float delay, float* length);
typedef void (*ZylPlayMovieFn)(const char* fileName, int32_t x, int32_t y, int32_t closeWhenDone);
typedef int32_t (*ZylObjectHasCameraFn)(const SDLLObjectRef* ref, int32_t cameraTag);
typedef void (*ZylCreateAirportWindowFn)(const char* airportKey, int32_t x, int32_t y);
typedef void (*ZylCloseAirportWindowFn)(const char* airportKey);
typedef void (*ZylCreateNavaidWindowFn)(const SNavaid* navaid, int32_t x, int32_t y);
typedef void (*ZylCloseNavaidWindowFn)(const SNavaid* navaid);
typedef void (*ZylVectorMapSwitchFn)(int32_t on); /* 342-354 */
typedef void (*ZylVectorMapZoomFn)(float zoom);
typedef double (*ZylGetRadioFrequencyFn)(const SDLLObjectRef* ref, int32_t kindMask, int32_t unit, int32_t which);
typedef int32_t (*ZylTuneVehicleRadioFn)(const SDLLObjectRef* ref, int32_t kindMask, int32_t unit, float mhz,
                                         int32_t which);
typedef void (*ZylSetSkyBackdropFn)(const char* fileName);
typedef void (*ZylShowSkyBackdropFn)(int32_t on);
typedef void (*ZylSetDomeRGBSaturationFn)(float red, float green, float blue);
typedef void (*ZylGetDomeRGBSaturationFn)(float* red, float* green, float* blue);
typedef float (*ZylGetAmbientLightLevelFn)(void);
typedef void (*ZylSetAmbientLightMultiplierFn)(float multiplier);
typedef float (*ZylGetAmbientLightMultiplierFn)(void);
typedef int32_t (*ZylVisibleMoistureFn)(int32_t* out);
typedef void (*ZylGetLightScalarsFn)(float* dawn, float* day, float* dusk, float* night);
typedef void (*ZylSetLightScalarsFn)(float dawn, float day, float dusk, float night);
typedef void (*ZylLoadSkyModelsFn)(const char* fileName);
typedef int32_t (*ZylSelectSkyModelFn)(const char* modelName);
typedef int32_t (*ZylRandomlySwapSkiesFn)(void);
/* Movies, sky textures and light (254-274), light scalars (532, 533) and sky models (540-542).
   A movie player is the host's; a name array is three 64-byte fields, one name in each, in
   table order; a name is cut to 15 characters. Entries 268-271 and 294 do nothing (271 answers 0). */
typedef void* (*ZylOpenMovieFn)(const char* fileName);
typedef void (*ZylUpdateMovieFrameFn)(void* player, int32_t x, int32_t y);
typedef void (*ZylMovieActionFn)(void* player); /* 256, 257, 259, 260 */
typedef int32_t (*ZylIsMoviePlayingFn)(void* player);
typedef int32_t (*ZylReservedOperationFn)(void); /* 268-271, 294 */

/* Overlays, the frame time, panel sets, the camera and the settings file (275-309). The setting
   entries take a switch's low byte: byte entries store it signed, the "no..." ones store 1 when
   it is 0 and answer what they stored. The profile entries work on ".\system\zyl.ini". */
typedef void (*ZylAddOverlayFn)(int32_t kind, void* structure, int32_t a, int32_t b, void* library);
typedef void (*ZylRemoveOverlaysFn)(void* structure);
typedef float (*ZylGetDeltaTimeFn)(void);
typedef void (*ZylSelectPanelsFn)(void); /* 283, 284 */
typedef void (*ZylGetCameraPositionFn)(SDLLPosition* position, SDLLVector* orientation, SDLLVector* velocity);
typedef int32_t (*ZylSetSettingFn)(int32_t value); /* 286-293, 295-305 */
typedef int32_t (*ZylReadSettingIntFn)(const char* section, const char* key, int32_t* value);
typedef int32_t (*ZylReadSettingTextFn)(const char* section, const char* key, char* buffer, int32_t size);
typedef void (*ZylWriteSettingIntFn)(const char* section, const char* key, const int32_t* value);
typedef int32_t (*ZylWriteSettingTextFn)(const char* section, const char* key, const char* text);

/* Damage of the user's vehicle, moisture, named distance, speech and the EPIC card (483-504):
   0 without a vehicle, speech or card library. */
typedef int32_t (*ZylUserQueryFn)(void);   /* 483, 484, 498, 499 */
typedef float (*ZylReportDamageFn)(void);  /* 485-490 */
typedef int32_t (*ZylNamedObjectDistanceFn)(const char* name, const SDLLPosition* position, float* feet);
typedef int32_t (*ZylTextToSpeechFn)(const char* text);
typedef int32_t (*ZylEpicThreeFn)(int32_t a, int32_t b, int32_t c); /* 500, 501 */
typedef int32_t (*ZylEpicSendEventFn)(const uint8_t* record);       /* 8 bytes, copied */
typedef int32_t (*ZylEpicSendPHFn)(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
typedef int32_t (*ZylEpicSendQPFn)(int32_t a);

/* Radios (338, 339) by kind mask (1 COM, 2 NAV, 4 area nav, 256 HF, ...) and unit (0 is unit
   1), which 0 the active frequency and 1 the standby one; tuning answers 1 handed to the radio,
   -1 no working radio of the kind, 0 no vehicle. The map entries (342-354) do nothing while no
   map is open. Sounds stop by their two owner words (340, 341: 0 for a stale handle); a loaded
   sound (356) starts after its delay (below 0 none) and its duration in seconds is written. */
typedef int32_t (*ZylStopOwnedSoundsFn)(int32_t ownerA, int32_t ownerB);

/* Cameras of world objects (278, 279: an unknown camera tag adds nothing), keyframed parts
   (525, 526: 0 unless the object's active model manager is a keyframe one; the key is held
   to 0..1), fonts (527: the record lets go of a loaded font, a built-in one stays), the frame
   buffer (529: the row table's address is pointer-sized, then ten ints) and the focus in
   plug-in windows (530, 531: component 0 is the window). */
typedef int32_t (*ZylAddObjectCameraFn)(const SDLLObjectRef* ref, int32_t tag, SStream* stream);
typedef int32_t (*ZylSetObjectPartFn)(const SDLLObjectRef* ref, const char* part, float value, float key);
typedef int32_t (*ZylSetObjectPartFrameFn)(const SDLLObjectRef* ref, const char* part, int32_t frame);
typedef void (*ZylFreeFontFn)(SFont* font);
typedef void (*ZylGetFrameBufferInfoFn)(intptr_t* rows, int32_t* width, int32_t* height, int32_t* bits,
                                        int32_t* redLoss, int32_t* redShift, int32_t* greenLoss, int32_t* greenShift,
                                        int32_t* blueLoss, int32_t* blueShift, int32_t* last);
typedef void (*ZylFocusComponentFn)(int32_t windowId, int32_t componentId);

/* One winds-aloft layer of entries 534 and 535 (an array of fifteen, the lowest first). */
typedef struct SWindAloftLayer {
    int32_t windHeading; /* whole degrees */
    int32_t windSpeed;   /* knots */
    int32_t gustSpeed;   /* knots, 0 for none */
    uint8_t windFluctuates;
    uint8_t unused[3];
} SWindAloftLayer;
ZYL_SDK_ASSERT(sizeof(SWindAloftLayer) == 16 && offsetof(SWindAloftLayer, windFluctuates) == 12,
               "SWindAloftLayer layout");

/* Ground type, objects in a box (A south-west, B north-east, edges count), scenery objects,
   the host version, winds aloft, a file dialog's path and data files (522-546). A data file
   handle is the plug-in's word; only streams OpenDataFile opened and CloseDataFile has not
   closed are read or closed. */
typedef int32_t (*ZylGetGroundTypeAtPosFn)(const SDLLPosition* position);
typedef int32_t (*ZylCountObjectsInBoxFn)(const SDLLPosition* a, const SDLLPosition* b);
typedef void (*ZylAddSceneryObjectFn)(const SDLLPosition* position, const SDLLVector* orientation, const char* dayModel,
                                      const char* nightModel, int32_t distanceLimited);
typedef void (*ZylGetHostVersionFn)(int32_t* major, int32_t* minor, int32_t* build);
typedef void (*ZylGetWindsAloftFn)(SWindAloftLayer* layers);
typedef void (*ZylSetWindsAloftFn)(const SWindAloftLayer* layers);
typedef void (*ZylGetFilePathFn)(int32_t windowId, char* buffer, int32_t size);
typedef int32_t (*ZylGetDataFileSizeFn)(const char* folder, const char* name); /* -1 when missing */
typedef int32_t (*ZylOpenDataFileFn)(const char* folder, const char* name, void** handle);
typedef void (*ZylCloseDataFileFn)(void** handle);
typedef int32_t (*ZylReadDataFileFn)(void** handle, int32_t count, void* buffer); /* the count, or 0 */

#ifdef __cplusplus
}
#endif

#endif
