/* A sample plug-in: once the user has an aircraft, a second trainer, "ZYLRAMP TRAINER", is
   parked on the ramp to its left (offsetFeet of zyl.ini's "ZylRamp" section, 250 ft when it is
   not set), facing the same way, with the tail number N462ZH. The user is told so
   for five seconds (with the time it was parked before, from the previous ramp log), and the
   ramp log "modules\pc\zylramp.txt" records the tail, the trainer's place, the simulation's
   date and time, the altimeter reading, the user's camera and the trainer's distance from the
   user. A cargo crate ("models\cargo.smf") stands 30 ft ahead of the trainer's nose, and when
   the host can speak the plug-in says the trainer is parked. Ctrl+Shift+K opens the ramp card
   "UI\Templates\zylramp.win", then hides and shows it; its view 'zrmp' shows the trainer's
   tail, its distance, the user's altitude and airspeed read once a second through the data
   block "modules\pc\zylramp.blk", the user's COM1 active frequency, magnetic heading and
   overall damage; a click on the card pings.

   Built against sdk/include alone, as any plug-in is; the host finds it as
   "modules\pc\zylramp.so". */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zylsdk.h"
#include "zylsdk_entries.h"

#if defined(__GNUC__)
#define ZYLRAMP_EXPORT __attribute__((visibility("default")))
#else
#define ZYLRAMP_EXPORT
#endif

/* Feet in one arc-second of latitude (a nautical mile of 6,076.1 ft is 60 of them). */
#define ZYLRAMP_FEET_PER_ARCSEC (6076.1 / 60.0)
/* How far left of the user the trainer parks when zyl.ini's "ZylRamp" section says nothing. */
#define ZYLRAMP_DEFAULT_OFFSET_FEET 250
#define ZYLRAMP_NAME "ZYLRAMP TRAINER"
/* The crate in front of the trainer. */
#define ZYLRAMP_CRATE_MODEL "models\\cargo.smf"
#define ZYLRAMP_CRATE_AHEAD_FEET 30.0
#define ZYLRAMP_SPOKEN "November four six two Zulu Hotel is parked"

#define ZYLRAMP_TAIL "N462ZH"
#define ZYLRAMP_LOG "modules\\pc\\zylramp.txt"
#define ZYLRAMP_BLOCK "zylramp"
#define ZYLRAMP_BLOCK_FILE "modules\\pc\\zylramp.blk"
#define ZYLRAMP_CARD ZYL_TAG('z', 'r', 'm', 'c')
#define ZYLRAMP_VIEW ZYL_TAG('z', 'r', 'm', 'p')
#define ZYLRAMP_KEY ZYL_TAG('z', 'r', 'm', 'k')
/* The card's ground, 0xRRGGBB. */
#define ZYLRAMP_GROUND 0x183868u
#define ZYLRAMP_TEXT 0xFFFFFF
/* K's scan code with Ctrl and Shift. */
#define ZYLRAMP_KEY_CODE 0x25
#define ZYLRAMP_KEY_MODIFIERS 5
#define ZYLRAMP_HAND_CURSOR 3

/* The surface and font entries, typed here: the interface names no types for them. */
typedef void (*ZylrampBlitFn)(SSurface* surface);
typedef int32_t (*ZylrampLoadFontFn)(SFont* font);
typedef void (*ZylrampDrawTextFn)(SSurface* surface, SFont* font, int32_t x, int32_t y, int32_t colour,
                                  const char* text);

static ZylHostEntry* zylrampHost;
static void* zylrampLibrary;
static int zylrampParked;
static SDLLObjectRef zylrampTrainer;
static SDLLObject* zylrampKeyOwner;
static SFont zylrampFont;
static int zylrampFontLoaded;
/* What the card shows, read once a second. */
static float zylrampAltitude;
static float zylrampAirspeed;
static double zylrampDistanceFeet;
static double zylrampCom1MHz;
static float zylrampHeading;
static float zylrampDamage;
static float zylrampSinceRead;
/* The card is made on the first Ctrl+Shift+K; later presses hide and show it. */
static int zylrampCardShown;

/* Every entry this plug-in calls; a host that offers one of them as null is not used. */
static int zylrampHostReady(void) {
    static const int needed[] = {kHostGetUserObject,        kHostLoadWorldObject,   kHostGetObjectPosition,
                                 kHostGetObjectOrientation, kHostSetObjectPosition, kHostSetObjectOrientation,
                                 kHostSetObjectTailNumber};
    size_t i;
    for (i = 0; i < sizeof needed / sizeof needed[0]; ++i)
        if (!zylrampHost[needed[i]]) return 0;
    return 1;
}

/* The entry at an index, null when the host offers none. */
static ZylHostEntry zylrampEntry(int index) { return zylrampHost ? zylrampHost[index] : NULL; }

/* Whether the host offers every entry of the list, which ends with -1. */
static int zylrampHasEntries(const int* indexes) {
    for (; *indexes >= 0; ++indexes)
        if (!zylrampEntry(*indexes)) return 0;
    return 1;
}

/* The position that many feet from another along a heading (radians clockwise from north). */
static SDLLPosition zylrampMoved(SDLLPosition from, double heading, double feet) {
    from.latitude += feet * cos(heading) / ZYLRAMP_FEET_PER_ARCSEC;
    from.longitude += feet * sin(heading) / (ZYLRAMP_FEET_PER_ARCSEC * cos(from.latitude / 3600.0 * (M_PI / 180.0)));
    return from;
}

static double zylrampFeetBetween(const SDLLPosition* a, const SDLLPosition* b) {
    const double north = (b->latitude - a->latitude) * ZYLRAMP_FEET_PER_ARCSEC;
    const double east =
        (b->longitude - a->longitude) * ZYLRAMP_FEET_PER_ARCSEC * cos(a->latitude / 3600.0 * (M_PI / 180.0));
    return sqrt(north * north + east * east);
}

/* offsetFeet of zyl.ini's "ZylRamp" section; the default is written back when it is missing. */
static double zylrampOffsetFeet(void) {
    int32_t feet = -1;
    if (zylrampEntry(kHostReadSettingInt))
        ((ZylReadSettingIntFn)zylrampHost[kHostReadSettingInt])("ZylRamp", "offsetFeet", &feet);
    if (feet < 0) {
        feet = ZYLRAMP_DEFAULT_OFFSET_FEET;
        if (zylrampEntry(kHostWriteSettingInt))
            ((ZylWriteSettingIntFn)zylrampHost[kHostWriteSettingInt])("ZylRamp", "offsetFeet", &feet);
    }
    return (double)feet;
}

/* The card's numbers: the block's items, the trainer's distance and the user's COM1, heading
   and damage. */
static void zylrampReadValues(void) {
    SDLLObjectRef user;
    ZylHostEntry readItems = zylrampEntry(kHostReadDataBlockItems);
    ZylHostEntry readFloat = zylrampEntry(kHostReadDataItemFloat);
    ZylHostEntry frequency = zylrampEntry(kHostGetRadioFrequency);
    ZylHostEntry heading = zylrampEntry(kHostGetObjectMagneticHeading);
    ZylHostEntry damage = zylrampEntry(kHostReportAllDamage);
    if (readItems) ((ZylDataBlockItemsFn)readItems)(ZYLRAMP_BLOCK, NULL);
    if (readFloat) {
        zylrampAltitude = ((ZylReadDataItemFloatFn)readFloat)(ZYLRAMP_BLOCK, ZYL_TAG('a', 'l', 't', 'i'));
        zylrampAirspeed = ((ZylReadDataItemFloatFn)readFloat)(ZYLRAMP_BLOCK, ZYL_TAG('k', 'i', 'a', 's'));
    }
    memset(&user, 0, sizeof user);
    if (zylrampTrainer.objectPtr && zylrampEntry(kHostGetUserObject) && zylrampEntry(kHostGetObjectPosition) &&
        ((ZylGetUserObjectFn)zylrampHost[kHostGetUserObject])(&user)) {
        SDLLPosition from = ((ZylGetObjectPositionFn)zylrampHost[kHostGetObjectPosition])(&user);
        SDLLPosition to = ((ZylGetObjectPositionFn)zylrampHost[kHostGetObjectPosition])(&zylrampTrainer);
        zylrampDistanceFeet = zylrampFeetBetween(&from, &to);
        /* COM1 (kind 1, unit 1), its active frequency */
        if (frequency) zylrampCom1MHz = ((ZylGetRadioFrequencyFn)frequency)(&user, 1, 1, 0);
        if (heading) ((ZylGetObjectFloatFn)heading)(&user, &zylrampHeading);
    }
    if (damage) zylrampDamage = ((ZylReportDamageFn)damage)();
}

/* "(last parked <date> <time>)" from the previous log's <time>, or nothing without one. */
static void zylrampLastParked(char* out, size_t size) {
    SStream stream;
    STime last;
    static const int needed[] = {kHostDoesFileExist, kHostOpenStream,  kHostAdvanceToTag,
                                 kHostReadTime,      kHostCloseStream, -1};
    out[0] = 0;
    if (!zylrampHasEntries(needed) || !((ZylDoesFileExistFn)zylrampHost[kHostDoesFileExist])(ZYLRAMP_LOG, 2)) return;
    memset(&stream, 0, sizeof stream);
    strncpy(stream.filename, ZYLRAMP_LOG, sizeof stream.filename);
    memcpy(stream.mode, "r", 2);
    if (!((ZylOpenStreamFn)zylrampHost[kHostOpenStream])(&stream)) return;
    memset(&last, 0, sizeof last);
    ((ZylAdvanceToTagFn)zylrampHost[kHostAdvanceToTag])(ZYL_TAG('t', 'i', 'm', 'e'), &stream);
    ((ZylReadTimeFn)zylrampHost[kHostReadTime])(&last, &stream);
    ((ZylCloseStreamFn)zylrampHost[kHostCloseStream])(&stream);
    snprintf(out, size, " (last parked %d/%d/%d %02d:%02d)", last.month, last.day, last.year, last.hour, last.minute);
}

static void zylrampWriteTag(const char* tag, SStream* stream) {
    ((ZylWriteLineFn)zylrampHost[kHostWriteLine])(tag, stream);
}

/* The ramp log, a tagged stream of its own. */
static void zylrampWriteLog(const SDLLPosition* parkedAt, const SDLLPosition* userAt) {
    float distance = 0.0f;
    SStream stream;
    STime now;
    SDLLDate date;
    SDLLTime time;
    int32_t camera;
    static const int needed[] = {kHostOpenStream, kHostWriteLine, kHostWritePosition, kHostWriteTime,
                                 kHostWriteFloat, kHostWriteInt,  kHostCloseStream,   -1};
    memset(&stream, 0, sizeof stream);
    strncpy(stream.filename, ZYLRAMP_LOG, sizeof stream.filename);
    memcpy(stream.mode, "w", 2);
    if (!zylrampHasEntries(needed) || !((ZylOpenStreamFn)zylrampHost[kHostOpenStream])(&stream)) return;
    memset(&date, 0, sizeof date);
    memset(&time, 0, sizeof time);
    if (zylrampEntry(kHostGetDate)) ((ZylGetDateFn)zylrampHost[kHostGetDate])(&date);
    if (zylrampEntry(kHostGetTime)) ((ZylGetTimeFn)zylrampHost[kHostGetTime])(&time);
    now.month = date.month;
    now.day = date.day;
    now.year = date.year;
    now.hour = time.hour;
    now.minute = time.minute;
    now.second = time.second;
    now.msecs = time.millisecond;
    camera = zylrampEntry(kHostCurrentCamera) ? ((ZylCurrentCameraFn)zylrampHost[kHostCurrentCamera])() : 0;
    zylrampWriteTag("<bgno>", &stream);
    zylrampWriteTag("<tail>", &stream);
    zylrampWriteTag(ZYLRAMP_TAIL, &stream);
    zylrampWriteTag("<posn>", &stream);
    ((ZylWritePositionFn)zylrampHost[kHostWritePosition])(parkedAt, &stream);
    zylrampWriteTag("<time>", &stream);
    ((ZylWriteTimeFn)zylrampHost[kHostWriteTime])(&now, &stream);
    zylrampWriteTag("<alti>", &stream);
    ((ZylWriteFloatFn)zylrampHost[kHostWriteFloat])(&zylrampAltitude, &stream);
    zylrampWriteTag("<cmra>", &stream);
    ((ZylWriteIntFn)zylrampHost[kHostWriteInt])(&camera, &stream);
    if (userAt && zylrampEntry(kHostNamedObjectDistance) &&
        ((ZylNamedObjectDistanceFn)zylrampHost[kHostNamedObjectDistance])(ZYLRAMP_NAME, userAt, &distance)) {
        zylrampWriteTag("<dist>", &stream);
        ((ZylWriteFloatFn)zylrampHost[kHostWriteFloat])(&distance, &stream);
    }
    zylrampWriteTag("<endo>", &stream);
    ((ZylCloseStreamFn)zylrampHost[kHostCloseStream])(&stream);
}

/* Ctrl+Shift+K reaches this plug-in through a key of its own, bound to a record of its own. */
static void zylrampBindCardKey(void) {
    if (!zylrampEntry(kHostCreateScriptObject) || !zylrampEntry(kHostDefineKey) || !zylrampEntry(kHostBindObjectKey))
        return;
    zylrampKeyOwner = ((ZylCreateScriptObjectFn)zylrampHost[kHostCreateScriptObject])(zylrampLibrary, NULL);
    if (!zylrampKeyOwner) return;
    ((ZylDefineKeyFn)zylrampHost[kHostDefineKey])(ZYLRAMP_KEY, "Ramp card", ZYLRAMP_KEY_CODE, ZYLRAMP_KEY_MODIFIERS);
    ((ZylObjectKeyFn)zylrampHost[kHostBindObjectKey])(ZYLRAMP_KEY, zylrampKeyOwner);
}

static void zylrampAnnounce(const SDLLPosition* parkedAt, const SDLLPosition* userAt) {
    char last[96];
    char notice[160];
    zylrampLastParked(last, sizeof last);
    snprintf(notice, sizeof notice, "%s is parked on your left%s", ZYLRAMP_TAIL, last);
    if (zylrampEntry(kHostNoticeToUser)) ((ZylNoticeToUserFn)zylrampHost[kHostNoticeToUser])(notice, 5);
    if (zylrampEntry(kHostTextToSpeechAvailable) && zylrampEntry(kHostTextToSpeech) &&
        ((ZylUserQueryFn)zylrampHost[kHostTextToSpeechAvailable])())
        ((ZylTextToSpeechFn)zylrampHost[kHostTextToSpeech])(ZYLRAMP_SPOKEN);
    zylrampWriteLog(parkedAt, userAt);
}

static void zylrampIdle(float frameSeconds) {
    zylrampSinceRead += frameSeconds;
    if (zylrampParked && zylrampSinceRead >= 1.0f) {
        zylrampSinceRead = 0.0f;
        zylrampReadValues();
    }
    SDLLObjectRef user;
    SDLLObjectRef trainer;
    SDLLObject* record;
    SDLLPosition position;
    SDLLPosition userAt;
    SDLLPosition crate;
    SDLLVector orientation;
    double offset;
    if (zylrampParked || !zylrampHost || !zylrampHostReady()) return;
    memset(&user, 0, sizeof user);
    if (!((ZylGetUserObjectFn)zylrampHost[kHostGetUserObject])(&user)) return;
    /* one try only: a trainer that will not load is not asked for again every frame */
    zylrampParked = 1;
    record = ((ZylLoadWorldObjectFn)zylrampHost[kHostLoadWorldObject])("world\\zylhawk.nfo", zylrampLibrary);
    if (!record) return;
    trainer.objectPtr = (int32_t)record->object;
    trainer.superSig = ZYL_TAG('w', 'o', 'b', 'j');
    trainer.classSig = ZYL_TAG('p', 'l', 'a', 'n');

    position = ((ZylGetObjectPositionFn)zylrampHost[kHostGetObjectPosition])(&user);
    userAt = position;
    offset = zylrampOffsetFeet();
    orientation = ((ZylGetObjectVectorFn)zylrampHost[kHostGetObjectOrientation])(&user);
    /* headings turn clockwise from north; left of the nose is a quarter turn back */
    position = zylrampMoved(position, orientation.y - M_PI / 2.0, offset);
    ((ZylSetObjectPositionFn)zylrampHost[kHostSetObjectPosition])(&trainer, &position);
    ((ZylSetObjectVectorFn)zylrampHost[kHostSetObjectOrientation])(&trainer, &orientation);
    ((ZylSetObjectTailNumberFn)zylrampHost[kHostSetObjectTailNumber])(&trainer, ZYLRAMP_TAIL, NULL);
    if (zylrampEntry(kHostSetObjectNameText))
        ((ZylSetObjectNameTextFn)zylrampHost[kHostSetObjectNameText])(&trainer, ZYLRAMP_NAME);
    zylrampTrainer = trainer;
    if (zylrampEntry(kHostAddSceneryObject)) {
        crate = zylrampMoved(position, orientation.y, ZYLRAMP_CRATE_AHEAD_FEET);
        ((ZylAddSceneryObjectFn)zylrampHost[kHostAddSceneryObject])(&crate, &orientation, ZYLRAMP_CRATE_MODEL, NULL, 0);
    }
    if (zylrampEntry(kHostOpenDataBlock))
        ((ZylOpenDataBlockFn)zylrampHost[kHostOpenDataBlock])(ZYLRAMP_BLOCK, ZYLRAMP_BLOCK_FILE);
    zylrampReadValues();
    zylrampBindCardKey();
    zylrampAnnounce(&position, &userAt);
}

static void zylrampKeyCallback(int32_t key, int32_t modifiers, SDLLObject* object) {
    (void)key;
    (void)modifiers;
    if (!object || object != zylrampKeyOwner || !zylrampEntry(kHostIsWindowOpen)) return;
    /* a card closed by its close box is made again */
    if (!((ZylIsWindowOpenFn)zylrampHost[kHostIsWindowOpen])(ZYLRAMP_CARD)) {
        if (!zylrampEntry(kHostOpenWindow)) return;
        /* a new card starts with the present values, not those of up to a second ago */
        zylrampReadValues();
        ((ZylOpenWindowFn)zylrampHost[kHostOpenWindow])(ZYLRAMP_CARD, "zylramp.win", NULL);
        zylrampCardShown = 1;
    } else if (zylrampEntry(kHostHideWindow) && zylrampEntry(kHostShowWindow)) {
        zylrampCardShown = !zylrampCardShown;
        ((ZylWindowActionFn)zylrampHost[zylrampCardShown ? kHostShowWindow : kHostHideWindow])(ZYLRAMP_CARD);
    }
}

static void zylrampInstantiate(int32_t classTag, int32_t objectTag, SDLLObject** out) {
    if (classTag != ZYL_TAG('v', 'i', 'e', 'w') || objectTag != ZYLRAMP_VIEW || !zylrampEntry(kHostNewDLLObject))
        return;
    *out = ((ZylNewDLLObjectFn)zylrampHost[kHostNewDLLObject])(zylrampLibrary);
}

static void zylrampDrawText(SSurface* surface, int32_t y, const char* text) {
    if (zylrampFontLoaded)
        ((ZylrampDrawTextFn)zylrampHost[kHostDrawText])(surface, &zylrampFont, 6, y, ZYLRAMP_TEXT, text);
}

static void zylrampDraw(SDLLObject* object, SSurface* surface) {
    /* the lines below the tail, 18 pixels apart */
    const struct {
        const char* format;
        double value;
    } lines[] = {{"%.0f ft away", zylrampDistanceFeet}, {"ALT %.0f ft", zylrampAltitude},
                 {"IAS %.0f kt", zylrampAirspeed},      {"COM1 %.3f", zylrampCom1MHz},
                 {"HDG %03.0f", zylrampHeading},        {"DAMAGE %.2f", zylrampDamage}};
    char line[64];
    int32_t row;
    int32_t column;
    size_t i;
    if (!object || object->classTag != ZYLRAMP_VIEW || !surface || !surface->buffer) return;
    for (row = 0; row < surface->height; ++row)
        for (column = 0; column < surface->width; ++column)
            surface->buffer[row * surface->pitch + column] = ZYLRAMP_GROUND;
    if (!zylrampFontLoaded && zylrampEntry(kHostLoadFont)) {
        memset(&zylrampFont, 0, sizeof zylrampFont);
        strncpy(zylrampFont.fontName, "FTASCI10.RAW", sizeof zylrampFont.fontName - 1);
        ((ZylrampLoadFontFn)zylrampHost[kHostLoadFont])(&zylrampFont);
        zylrampFontLoaded = zylrampFont.font != NULL;
    }
    zylrampDrawText(surface, 6, ZYLRAMP_TAIL);
    for (i = 0; i < sizeof lines / sizeof lines[0]; ++i) {
        snprintf(line, sizeof line, lines[i].format, lines[i].value);
        zylrampDrawText(surface, 24 + 18 * (int32_t)i, line);
    }
    if (zylrampEntry(kHostBlitSurface)) ((ZylrampBlitFn)zylrampHost[kHostBlitSurface])(surface);
}

/* A press on the card pings. */
static int32_t zylrampMouseDown(SDLLObject* object, SSurface* surface, int32_t x, int32_t y, int32_t buttons) {
    (void)surface;
    (void)x;
    (void)y;
    (void)buttons;
    if (!object || object->classTag != ZYLRAMP_VIEW || !zylrampEntry(kHostPlaySoundFile)) return 0;
    ((ZylPlaySoundFileFn)zylrampHost[kHostPlaySoundFile])("sound\\gpsping.wav");
    return 1;
}

/* The hand over the card. */
static int32_t zylrampMouseMove(SDLLObject* object, SSurface* surface, int32_t x, int32_t y) {
    (void)surface;
    (void)x;
    (void)y;
    if (!object || object->classTag != ZYLRAMP_VIEW || !zylrampEntry(kHostSetCursor)) return 0;
    ((ZylSetCursorFn)zylrampHost[kHostSetCursor])(ZYLRAMP_HAND_CURSOR);
    return 1;
}

ZYLRAMP_EXPORT void DLLInitPrivate(ZylHostEntry* hostApi, void* library) {
    zylrampHost = hostApi;
    zylrampLibrary = library;
}

ZYLRAMP_EXPORT void DLLInit(SDLLCallbacks* callbacks, SDLLInfo* info, SDLLRegistration** registrations) {
    callbacks->DLLIdle = zylrampIdle;
    callbacks->DLLKeyCallback = zylrampKeyCallback;
    callbacks->DLLInstantiate = zylrampInstantiate;
    callbacks->DLLDrawObject = zylrampDraw;
    callbacks->DLLMouseHandler1 = zylrampMouseDown;
    callbacks->DLLMouseHandler4 = zylrampMouseMove;
    if (zylrampEntry(kHostAddRegistration))
        ((ZylAddRegistrationFn)zylrampHost[kHostAddRegistration])(registrations, ZYL_TAG('v', 'i', 'e', 'w'),
                                                                  ZYLRAMP_VIEW);
    strncpy(info->name, "Zylvane ramp sample", sizeof info->name - 1);
    strncpy(info->versionText, "1.0", sizeof info->versionText - 1);
    info->versionNumber = 100;
}

ZYLRAMP_EXPORT int32_t DLLGetSDKVersion(void) { return 200; }

ZYLRAMP_EXPORT void DLLKill(void) {
    zylrampHost = NULL;
    zylrampParked = 0;
    zylrampKeyOwner = NULL;
    zylrampFontLoaded = 0;
    zylrampCardShown = 0;
    zylrampCom1MHz = 0.0;
    zylrampHeading = 0.0f;
    zylrampDamage = 0.0f;
    memset(&zylrampTrainer, 0, sizeof zylrampTrainer);
}
