/* A plug-in for the program test of the stream, sound, input, camera and subsystem entries
   (29-74, 217-242). It registers the subsystem ('subs', 'ZDPN'); at its tenth idle call of
   the flight it makes one (kept for the run), calls every one of those entries once and appends "<entry> <answer>"
   lines to "hostentries.log" in the program folder, ending with "done". */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "zylsdk.h"
#include "zylsdk_entries.h"

/* Drives a set of host entries from inside a running flight and logs their answers, so a test can
   compare the text. The host's function table and library handle arrive in DLLInitPrivate and are
   kept in statics; DLLInit then hooks up the callbacks. The idle callback makes one object through
   the host, which calls back into instantiate, and passes it to the stream, sound and dependent
   steps in turn. The write step must come before the read step, because the second reads the file
   the first leaves behind. The camera step needs no object and runs either way. */
#define EXPORT __attribute__((visibility("default")))
/* Casts a table slot to a function type. The compiler cannot check the pair, so the type must be
   the one that belongs to the index. */
#define ENTRY(type, index) ((type)host[index])

static ZylHostEntry* host;
/* The library handle from DLLInitPrivate, handed back to the host when instantiate asks for a new
   object. */
static void* self;
/* Counts idle calls made while a user object exists; -1 means the run has started and must not
   start again. */
static int idles;

static void note(const char* format, ...) __attribute__((format(printf, 1, 2)));
/* Opens and closes the log for each line, so lines already noted are on disk if a later entry
   brings the program down. Nothing empties the file, so a second run adds to it. */
static void note(const char* format, ...) {
    FILE* log = fopen("hostentries.log", "a");
    if (!log) return;
    va_list args;
    va_start(args, format);
    vfprintf(log, format, args);
    fputc('\n', log);
    va_end(args);
    fclose(log);
}

/* Builds a zeroed stream record to pass to OpenStream. A name too long for its field is cut and
   still terminated. */
static SStream streamRecord(const char* name, const char* mode) {
    SStream s;
    memset(&s, 0, sizeof s);
    snprintf(s.filename, sizeof s.filename, "%s", name);
    /* Copies at most the size of the field, without a terminator; a shorter mode is followed by
       the zeros from memset. */
    memcpy(s.mode, mode, strlen(mode) < sizeof s.mode ? strlen(mode) : sizeof s.mode);
    return s;
}

static const char* kFile = "modules\\pc\\hostentries.txt";

/* Writes one value of each kind in the order in which readStream takes them back. A change of
   order or number here needs the same change there. */
static void writeStream(SDLLObject* dependent) {
    SStream s = streamRecord(kFile, "w");
    note("OpenStream %d", ENTRY(ZylOpenStreamFn, kHostOpenStream)(&s));
    const int32_t i = 42;
    const float f = 1.5f;
    const double d = 2.25;
    const SDLLVector v = {1.0, 2.0, 3.0};
    /* The longitude adds up to 1299600, so the ReadPosition line shows whether it comes back as
       written or altered. */
    const SDLLPosition p = {180000.0, 1296000.0 + 3600.0, 1200.0};
    const STime t = {6, 15, 2002, 12, 30, 15, 0};
    const SDLLDuration span = {0, 0, 1, 2, 3, 4, 5};
    SMessage m;
    memset(&m, 0, sizeof m);
    m.id = ZYL_TAG('g', 'e', 't', 'd');
    m.group = ZYL_TAG('A', 'L', 'T', 'I');
    m.dataType = ZYL_TAG('r', 'e', 'a', 'l');
    m.realData = 7.75;
    /* The marker that readStream advances to; the text line after it is the first value read. */
    ENTRY(ZylWriteLineFn, kHostWriteLine)("<tail>", &s);
    ENTRY(ZylWriteLineFn, kHostWriteLine)("N462ZH", &s);
    ENTRY(ZylWriteIntFn, kHostWriteInt)(&i, &s);
    ENTRY(ZylWriteIntFn, kHostWriteLong)(&i, &s);
    ENTRY(ZylWriteFloatFn, kHostWriteFloat)(&f, &s);
    ENTRY(ZylWriteDoubleFn, kHostWriteDouble)(&d, &s);
    ENTRY(ZylWriteVectorFn, kHostWriteVector)(&v, &s);
    ENTRY(ZylWritePositionFn, kHostWritePosition)(&p, &s);
    ENTRY(ZylWriteTimeFn, kHostWriteTime)(&t, &s);
    ENTRY(ZylWriteTimeDeltaFn, kHostWriteTimeDelta)(&span, &s);
    ENTRY(ZylWriteMessageFn, kHostWriteMessage)(&m, &s);
    /* Written twice because readStream consumes one copy by reading it and the other by skipping
       it. */
    ENTRY(ZylStreamObjectFn, kHostWriteObjectToStream)(dependent, &s);
    ENTRY(ZylStreamObjectFn, kHostWriteObjectToStream)(dependent, &s);
    ENTRY(ZylWriteLineFn, kHostWriteLine)("end", &s);
    ENTRY(ZylCloseStreamFn, kHostCloseStream)(&s);
    /* The answer comes from the record itself: 1 when its stream pointer is null after the close. */
    note("CloseStream %d", s.stream == NULL);
}

/* Reads the values back in the order written and logs them, so the text can be compared with the
   constants in writeStream. */
static void readStream(SDLLObject* dependent) {
    SStream s = streamRecord(kFile, "r");
    note("OpenStream %d", ENTRY(ZylOpenStreamFn, kHostOpenStream)(&s));
    char text[64];
    int32_t i = 0, l = 0;
    float f = 0;
    double d = 0;
    SDLLVector v;
    SDLLPosition p;
    STime t;
    SDLLDuration span;
    SMessage m;
    memset(&m, 0, sizeof m);
    ENTRY(ZylAdvanceToTagFn, kHostAdvanceToTag)(ZYL_TAG('t', 'a', 'i', 'l'), &s);
    ENTRY(ZylReadStringFn, kHostReadString)(text, sizeof text, &s);
    note("ReadString %s", text);
    ENTRY(ZylReadIntFn, kHostReadInt)(&i, &s);
    ENTRY(ZylReadIntFn, kHostReadLong)(&l, &s);
    note("ReadInt %d %d", i, l);
    ENTRY(ZylReadFloatFn, kHostReadFloat)(&f, &s);
    ENTRY(ZylReadDoubleFn, kHostReadDouble)(&d, &s);
    note("ReadFloat %.2f %.2f", f, d);
    ENTRY(ZylReadVectorFn, kHostReadVector)(&v, &s);
    note("ReadVector %.1f %.1f %.1f", v.x, v.y, v.z);
    ENTRY(ZylReadPositionFn, kHostReadPosition)(&p, &s);
    note("ReadPosition %.0f %.0f %.0f", p.latitude, p.longitude, p.altitude);
    ENTRY(ZylReadTimeFn, kHostReadTime)(&t, &s);
    note("ReadTime %d/%d/%d %d:%d:%d", t.month, t.day, t.year, t.hour, t.minute, t.second);
    ENTRY(ZylReadTimeDeltaFn, kHostReadTimeDelta)(&span, &s);
    note("ReadTimeDelta %d %d %d %d %d", span.dDays, span.dHours, span.dMinutes, span.dSeconds, span.dMillisecs);
    ENTRY(ZylReadMessageFn, kHostReadMessage)(&m, &s);
    note("ReadMessage %08x %08x %08x", (unsigned)m.id, (unsigned)m.group, (unsigned)m.dataType);
    /* Loads the first copy into the object that wrote it, then skips the second. The next string
       is "end" only if both calls stop exactly behind their object. */
    ENTRY(ZylStreamObjectFn, kHostReadObjectFromStream)(dependent, &s);
    ENTRY(ZylSkipObjectFn, kHostSkipObject)(&s);
    ENTRY(ZylReadStringFn, kHostReadString)(text, sizeof text, &s);
    note("AfterObjects %s", text);
    ENTRY(ZylCloseStreamFn, kHostCloseStream)(&s);
    /* The first two questions concern the file written earlier; nothing here makes the third one. */
    note("DoesFileExist %d %d %d", ENTRY(ZylDoesFileExistFn, kHostDoesFileExist)(kFile, 2),
         ENTRY(ZylDoesFileExistFn, kHostDoesFileExist)(kFile, 3),
         ENTRY(ZylDoesFileExistFn, kHostDoesFileExist)("modules\\pc\\missing.txt", 1));
    note("DoesVolumeExist %d", ENTRY(ZylDoesVolumeExistFn, kHostDoesVolumeExist)("No such volume"));
}

static void soundAndInput(SDLLObject* dependent) {
    const uint32_t sound = ENTRY(ZylPlaySoundFileFn, kHostPlaySoundFile)("sound\\echo.wav");
    const SDLLPosition p = {0, 0, 0};
    const SDLLVector v = {0, 0, 1};
    /* The handle is logged only as zero or not, since its number may differ between runs. The
       validity asked here is asked again after the stop. */
    note("PlaySoundFile %d %d", sound != 0, ENTRY(ZylSoundHandleFn, kHostIsSoundValid)(sound));
    ENTRY(ZylSetSoundVolumeFn, kHostSetSoundVolume)(sound, 0.5f);
    ENTRY(ZylSetSoundPositionFn, kHostSetSoundPosition)(sound, &p);
    ENTRY(ZylSetSoundVectorFn, kHostSetSoundDirection)(sound, &v);
    ENTRY(ZylSetSoundVectorFn, kHostSetSoundVelocity)(sound, &v);
    ENTRY(ZylSetSoundFrequencyFn, kHostSetSoundFrequency)(sound, 1.0f);
    ENTRY(ZylSoundHandleFn, kHostStopSound)(sound);
    note("StopSound %d", ENTRY(ZylSoundHandleFn, kHostIsSoundValid)(sound));
    ENTRY(ZylSetCursorFn, kHostSetCursor)(3);
    ENTRY(ZylSetCursorFn, kHostSetCursor)(15);
    note("Gauge %.1f %.1f %d %d", ENTRY(ZylGetGaugeValueFn, kHostGetGaugeValue)(dependent),
         ENTRY(ZylGetGaugeBrightnessFn, kHostGetGaugeBrightness)(dependent),
         ENTRY(ZylBindKeyFn, kHostBindKey)(0x25, 5, dependent),
         ENTRY(ZylBindKeyFn, kHostUnbindKey)(0x25, 5, dependent));
    note("ReleaseKey %d", ENTRY(ZylReleaseKeyFn, kHostReleaseKey)(0x25, 5));
    /* The button count is reduced to a yes or no, so that field does not depend on the devices
       attached. */
    note("Joystick %d %.0f %d %d", ENTRY(ZylHasJoystickAxisFn, kHostHasJoystickAxis)(0),
         ENTRY(ZylGetJoystickAxisFn, kHostGetJoystickAxis)(0),
         ENTRY(ZylGetJoystickButtonCountFn, kHostGetJoystickButtonCount)() >= 0,
         ENTRY(ZylIsJoystickButtonPressedFn, kHostIsJoystickButtonPressed)(1000));
}

/* Remembers the current camera, selects 0 and then the remembered one, works the panel, pan and
   zoom entries, and finally checks that the same camera is still current. */
static void cameraAndPanel(void) {
    const int32_t camera = ENTRY(ZylCurrentCameraFn, kHostCurrentCamera)();
    /* Unpacks the tag from the highest byte down: 0x61626364 gives "abcd", and the fifth byte ends
       the string. */
    char text[5] = {(char)(camera >> 24), (char)(camera >> 16), (char)(camera >> 8), (char)camera, 0};
    note("CurrentCamera %s", camera ? text : "none");
    ENTRY(ZylSelectTagFn, kHostSelectCamera)(0);
    ENTRY(ZylSelectTagFn, kHostSelectCamera)(camera);
    ENTRY(ZylSelectTagFn, kHostSelectPanel)(ZYL_TAG('N', 'O', 'N', 'E'));
    ENTRY(ZylPanelActionFn, kHostSelectRightPanel)();
    ENTRY(ZylPanelActionFn, kHostSelectLeftPanel)();
    ENTRY(ZylPanelActionFn, kHostSelectUpperPanel)();
    ENTRY(ZylPanelActionFn, kHostSelectLowerPanel)();
    ENTRY(ZylPanelActionFn, kHostHomePanel)();
    ENTRY(ZylPanelActionFn, kHostShowPanel)();
    ENTRY(ZylPanelActionFn, kHostHidePanel)();
    ENTRY(ZylPanCameraFn, kHostPanCamera)(0.0f, 0.0f, 1);
    ENTRY(ZylZoomCameraFn, kHostZoomCamera)(1.0f);
    note("SameCamera %d", ENTRY(ZylCurrentCameraFn, kHostCurrentCamera)() == camera);
    ENTRY(ZylNoticeToUserFn, kHostNoticeToUser)("Host entries ran", 3);
}

/* Sets values while the object is switched off and reads some back, then switches it on and reads
   the full set. */
static void dependentValues(SDLLObject* d) {
    ENTRY(ZylSetDependentIntFn, kHostSetDependentAddress)(d, 7);
    ENTRY(ZylSetDependentDoubleFn, kHostSetDependentIndication)(d, 0.5);
    ENTRY(ZylSetDependentDoubleFn, kHostSetDependentLoad)(d, 2.5);
    ENTRY(ZylSetDependentIntFn, kHostSetDependentState)(d, 0);
    note("DependentOff %d %d %.2f", ENTRY(ZylGetDependentIntFn, kHostGetDependentState)(d),
         ENTRY(ZylGetDependentIntFn, kHostIsDependentActive)(d),
         ENTRY(ZylGetDependentDoubleFn, kHostGetDependentLoad)(d));
    /* The load, address and indication are not set again, so the DependentOn line shows whether
       they outlast the switch. */
    ENTRY(ZylSetDependentIntFn, kHostSetDependentState)(d, 1);
    /* after the state: a power pass sets the same value */
    ENTRY(ZylSetDependentDoubleFn, kHostSetDependentMinimumVolts)(d, 20.5);
    const int32_t unit = ENTRY(ZylGetDependentIntFn, kHostGetDependentUnitId)(d);
    /* If the host keeps what was set, fields three to six read 2.50, 7, 0.50 and 20.50. */
    note("DependentOn %d %d %.2f %d %.2f %.2f %08x %d", ENTRY(ZylGetDependentIntFn, kHostGetDependentState)(d),
         ENTRY(ZylGetDependentIntFn, kHostIsDependentActive)(d),
         ENTRY(ZylGetDependentDoubleFn, kHostGetDependentLoad)(d),
         ENTRY(ZylGetDependentIntFn, kHostGetDependentAddress)(d),
         ENTRY(ZylGetDependentDoubleFn, kHostGetDependentIndication)(d),
         ENTRY(ZylGetDependentDoubleFn, kHostGetDependentMinimumVolts)(d), (unsigned)unit,
         ENTRY(ZylGetDependentIntFn, kHostGetDependentUnitNumber)(d));
}

/* Answers the host's request for an object. The tags are ignored because DLLInit registers a
   single pair. */
static void instantiate(int32_t classTag, int32_t objectTag, SDLLObject** out) {
    *out = ENTRY(ZylNewDLLObjectFn, kHostNewDLLObject)(self);
}

static void idle(float seconds) {
    SDLLObjectRef user;
    /* The order of the tests matters: a finished run returns before asking the host, and a call
       without a user object is not counted. The tenth counted call makes idles 10 and goes on. */
    if (idles < 0 || !ENTRY(ZylGetUserObjectFn, kHostGetUserObject)(&user) || ++idles < 10) return;
    /* Set before the work, so an idle call arriving while the entries run cannot start a second
       pass. */
    idles = -1;
    SDLLObject* dependent =
        ENTRY(ZylCreateObjectByTagFn, kHostCreateObjectByTag)(ZYL_TAG('s', 'u', 'b', 's'), ZYL_TAG('Z', 'D', 'P', 'N'));
    /* "none" stands for a null object and also for one of another family, which the block below
       still uses. */
    note("Dependent %s", dependent && dependent->familyTag == ZYL_TAG('d', 'p', 'n', 'd') ? "dpnd" : "none");
    if (dependent) {
        writeStream(dependent);
        readStream(dependent);
        soundAndInput(dependent);
        dependentValues(dependent);
    }
    cameraAndPanel();
    /* Written after the last entry has returned, so a log without it means the run stopped early. */
    note("done");
}

/* Must run before DLLInit, which already calls through host. */
EXPORT void DLLInitPrivate(ZylHostEntry* api, void* library) {
    host = api;
    self = library;
}

EXPORT void DLLInit(SDLLCallbacks* c, SDLLInfo* info, SDLLRegistration** head) {
    snprintf(info->name, sizeof info->name, "%s", "Host entries fixture");
    c->DLLIdle = idle;
    c->DLLInstantiate = instantiate;
    ((ZylAddRegistrationFn)host[kHostAddRegistration])(head, ZYL_TAG('s', 'u', 'b', 's'), ZYL_TAG('Z', 'D', 'P', 'N'));
}

EXPORT int32_t DLLGetSDKVersion(void) { return 200; }
