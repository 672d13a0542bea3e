/* A plug-in for the program test of the last host entries: at its fifth idle call it calls
   the sky, light, settings, damage, speech, card, scenery, version, frame-buffer, winds and
   data-file entries in the running program and writes one "<entry> <result>" line each to
   "lastentries.log" in the current folder. */
#include <stdio.h>
#include <string.h>

#include "zylsdk.h"
#include "zylsdk_entries.h"

/* Calls a series of host entries once, in a straight line, and writes down what they answer.
   DLLInitPrivate stores the function table, DLLInit installs the callbacks, and the idle callback
   counts its calls until it starts the pass. Answers that can vary between runs are mostly reduced
   to a 0 or 1, and several buffers are filled with a known pattern first, so that an entry which
   writes nothing shows up in the log. */
#define EXPORT __attribute__((visibility("default")))

static ZylHostEntry* host;
/* Open only while callEntries runs, and null before and after. */
static FILE* out;

#define ENTRY(type, index) ((type)host[index])

/* Starts a fresh log each time; if it cannot be opened, no entry is called at all. */
static void callEntries(void) {
    out = fopen("lastentries.log", "w");
    if (!out) return;

    fprintf(out, "GetAmbientLightMultiplier %.3f\n", ENTRY(ZylGetAmbientLightMultiplierFn, kHostGetAmbientLightMultiplier)());
    ENTRY(ZylSetAmbientLightMultiplierFn, kHostSetAmbientLightMultiplier)(0.5f);
    fprintf(out, "SetAmbientLightMultiplier %.3f\n", ENTRY(ZylGetAmbientLightMultiplierFn, kHostGetAmbientLightMultiplier)());
    /* Leaves the multiplier at 1.0, whatever value was logged first. */
    ENTRY(ZylSetAmbientLightMultiplierFn, kHostSetAmbientLightMultiplier)(1.0f);
    fprintf(out, "GetDomeRGBSaturation %d\n", ENTRY(ZylReservedOperationFn, kHostGetDomeRGBSaturation)());

    /* Starting from zero, the values 0.50 1.00 0.50 0.25 can reach the log only if the host stored
       and returned them. */
    float scalars[4] = {0, 0, 0, 0};
    ENTRY(ZylSetLightScalarsFn, kHostSetLightScalars)(0.5f, 1.0f, 0.5f, 0.25f);
    ENTRY(ZylGetLightScalarsFn, kHostGetLightScalars)(&scalars[0], &scalars[1], &scalars[2], &scalars[3]);
    fprintf(out, "GetLightScalars %.2f %.2f %.2f %.2f\n", scalars[0], scalars[1], scalars[2], scalars[3]);
    /* The first answer is kept in a variable because C does not fix the order in which arguments
       are evaluated; the line shows the first call, then the second. */
    const int32_t swapped = ENTRY(ZylRandomlySwapSkiesFn, kHostRandomlySwapSkies)();
    fprintf(out, "RandomlySwapSkies %d %d\n", swapped, ENTRY(ZylRandomlySwapSkiesFn, kHostRandomlySwapSkies)());
    fprintf(out, "SelectSkyModel %d\n", ENTRY(ZylSelectSkyModelFn, kHostSelectSkyModel)("no such sky") > 0);

    /* A -1 in the log means the entry left that number unwritten. */
    int32_t major = -1, minor = -1, build = -1;
    ENTRY(ZylGetHostVersionFn, kHostGetHostVersion)(&major, &minor, &build);
    fprintf(out, "GetHostVersion %d %d %d\n", major, minor, build);

    fprintf(out, "SetPFactor %d\n", ENTRY(ZylSetSettingFn, kHostSetPFactor)(1));
    ENTRY(ZylSetSettingFn, kHostSetPFactor)(0);
    fprintf(out, "SetDynamicScenery %d\n", ENTRY(ZylSetSettingFn, kHostSetDynamicScenery)(2));
    /* Goes in as 250 and is then written to the settings. If the read leaves it alone, the text
       read below is "250". */
    int32_t distance = 250;
    fprintf(out, "ReadSettingInt %d\n", ENTRY(ZylReadSettingIntFn, kHostReadSettingInt)("LastEntries", "offsetFeet", &distance));
    ENTRY(ZylWriteSettingIntFn, kHostWriteSettingInt)("LastEntries", "offsetFeet", &distance);
    char text[8];
    /* With no zero in the buffer beforehand, the terminator that the %s below relies on has to
       come from the entry. */
    memset(text, '#', sizeof text);
    const int32_t copied = ENTRY(ZylReadSettingTextFn, kHostReadSettingText)("LastEntries", "offsetFeet", text, sizeof text);
    fprintf(out, "ReadSettingText %d %s\n", copied, text);
    fprintf(out, "GetDeltaTime %d\n", ENTRY(ZylGetDeltaTimeFn, kHostGetDeltaTime)() > 0.0f);

    fprintf(out, "UserNeedsRepair %d\n", ENTRY(ZylUserQueryFn, kHostUserNeedsRepair)());
    fprintf(out, "ReportAllDamage %.3f\n", ENTRY(ZylReportDamageFn, kHostReportAllDamage)());
    fprintf(out, "EpicAvailable %d\n", ENTRY(ZylUserQueryFn, kHostEpicAvailable)());
    fprintf(out, "EpicSendQP %d\n", ENTRY(ZylEpicSendQPFn, kHostEpicSendQP)(1));
    int32_t moisture = 9;
    fprintf(out, "VisibleMoisture %d %d\n", ENTRY(ZylVisibleMoistureFn, kHostVisibleMoisture)(&moisture), moisture);

    SDLLObjectRef user;
    memset(&user, 0, sizeof user);
    ENTRY(ZylGetUserObjectFn, kHostGetUserObject)(&user);
    const SDLLPosition at = ENTRY(ZylGetObjectPositionFn, kHostGetObjectPosition)(&user);
    /* The box reaches 60 units each way from the user's own position, so a count of at least 1 is
       expected; other objects may raise it. The second call swaps the corners and logs the plain
       count. */
    const SDLLPosition southWest = {at.latitude - 60.0, at.longitude - 60.0, 0.0};
    const SDLLPosition northEast = {at.latitude + 60.0, at.longitude + 60.0, 0.0};
    fprintf(out, "CountObjectsInBox %d\n", ENTRY(ZylCountObjectsInBoxFn, kHostCountObjectsInBox)(&southWest, &northEast) >= 1);
    fprintf(out, "CountObjectsInBoxSwapped %d\n", ENTRY(ZylCountObjectsInBoxFn, kHostCountObjectsInBox)(&northEast, &southWest));
    fprintf(out, "GetRadioFrequency %d\n", ENTRY(ZylGetRadioFrequencyFn, kHostGetRadioFrequency)(&user, 64, 1, 0) == 0.0);
    ENTRY(ZylVectorMapSwitchFn, kHostVectorMapDrawVOR)(0);

    SWindAloftLayer layers[15];
    /* The pattern makes windFluctuates larger than 1, so the line reads 1 only if the entry filled
       in the first layer. The entry gets no array length. */
    memset(layers, 0x5A, sizeof layers);
    ENTRY(ZylGetWindsAloftFn, kHostGetWindsAloft)(layers);
    fprintf(out, "GetWindsAloft %d\n", layers[0].windFluctuates <= 1);

    intptr_t rows = 0;
    int32_t fb[10];
    ENTRY(ZylGetFrameBufferInfoFn, kHostGetFrameBufferInfo)(&rows, &fb[0], &fb[1], &fb[2], &fb[3], &fb[4], &fb[5],
                                                            &fb[6], &fb[7], &fb[8], &fb[9]);
    fprintf(out, "GetFrameBufferInfo %d %d\n", rows != 0, fb[9]);
    char path[8];
    /* The line below reads 1 only if the first and last bytes are both zero. Writing just a
       terminator at the start would leave '#' at the end and log 0. */
    memset(path, '#', sizeof path);
    ENTRY(ZylGetFilePathFn, kHostGetFilePath)(999, path, sizeof path);
    fprintf(out, "GetFilePath %d\n", path[0] == 0 && path[7] == 0);

    fprintf(out, "GetDataFileSize %d %d\n", ENTRY(ZylGetDataFileSizeFn, kHostGetDataFileSize)("world", "default.sit") > 0,
            ENTRY(ZylGetDataFileSizeFn, kHostGetDataFileSize)("world", "missing.sit"));
    void* handle = (void*)1;
    fprintf(out, "OpenDataFileMissing %d %d\n", ENTRY(ZylOpenDataFileFn, kHostOpenDataFile)("world", "missing.sit", &handle),
            handle == 0);
    char block[16];
    const int32_t opened = ENTRY(ZylOpenDataFileFn, kHostOpenDataFile)("world", "default.sit", &handle);
    const int32_t read = ENTRY(ZylReadDataFileFn, kHostReadDataFile)(&handle, sizeof block, block);
    ENTRY(ZylCloseDataFileFn, kHostCloseDataFile)(&handle);
    /* This second close and the read logged below both pass a handle that has already been closed.
       The answers of the open and the first read are held in variables, so they are taken before
       either close. */
    ENTRY(ZylCloseDataFileFn, kHostCloseDataFile)(&handle);
    fprintf(out, "ReadDataFile %d %d %d\n", opened, read, ENTRY(ZylReadDataFileFn, kHostReadDataFile)(&handle, 1, block));

    fclose(out);
    out = 0;
}

static void idle(float seconds) {
    static int idles;
    (void)seconds;
    /* Testing for equality makes the pass run once: the sixth call counts 6 and does nothing. */
    if (++idles == 5) callEntries();
}

/* Has no work to do; DLLInit still puts it in the begin-frame slot. */
static void beginFrame(void) {}

/* The table must be in place before the fifth idle call, since callEntries uses it without a
   check. */
EXPORT void DLLInitPrivate(ZylHostEntry* api, void* library) {
    (void)library;
    host = api;
}

/* Registers no objects, so the list head is left untouched. */
EXPORT void DLLInit(SDLLCallbacks* c, SDLLInfo* info, SDLLRegistration** head) {
    (void)head;
    snprintf(info->name, sizeof info->name, "%s", "lastentries");
    c->DLLBeginFrame = beginFrame;
    c->DLLIdle = idle;
}

EXPORT int32_t DLLGetSDKVersion(void) { return 200; }

EXPORT void DLLKill(void) {}
