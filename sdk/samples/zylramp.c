/* A sample plug-in: once the user has an aircraft, a second trainer is parked on the ramp
   250 ft to its left, facing the same way, with the tail number N462ZH.

   Built against sdk/include alone, as any plug-in is; the host finds it as
   "modules\pc\zylramp.so". */
#include <math.h>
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
#define ZYLRAMP_OFFSET_FEET 250.0

static ZylHostEntry* zylrampHost;
static void* zylrampLibrary;
static int zylrampParked;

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

static void zylrampIdle(float frameSeconds) {
    SDLLObjectRef user;
    SDLLObjectRef trainer;
    SDLLObject* record;
    SDLLPosition position;
    SDLLVector orientation;
    double heading;
    double north;
    double east;
    (void)frameSeconds;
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
    orientation = ((ZylGetObjectVectorFn)zylrampHost[kHostGetObjectOrientation])(&user);
    /* headings turn clockwise from north; left of the nose is a quarter turn back */
    heading = orientation.y;
    north = ZYLRAMP_OFFSET_FEET * sin(heading);
    east = -ZYLRAMP_OFFSET_FEET * cos(heading);
    position.latitude += north / ZYLRAMP_FEET_PER_ARCSEC;
    position.longitude += east / (ZYLRAMP_FEET_PER_ARCSEC * cos(position.latitude / 3600.0 * (M_PI / 180.0)));
    ((ZylSetObjectPositionFn)zylrampHost[kHostSetObjectPosition])(&trainer, &position);
    ((ZylSetObjectVectorFn)zylrampHost[kHostSetObjectOrientation])(&trainer, &orientation);
    ((ZylSetObjectTailNumberFn)zylrampHost[kHostSetObjectTailNumber])(&trainer, "N462ZH", NULL);
}

ZYLRAMP_EXPORT void DLLInitPrivate(ZylHostEntry* hostApi, void* library) {
    zylrampHost = hostApi;
    zylrampLibrary = library;
}

ZYLRAMP_EXPORT void DLLInit(SDLLCallbacks* callbacks, SDLLInfo* info, SDLLRegistration** registrations) {
    (void)registrations;
    callbacks->DLLIdle = zylrampIdle;
    strncpy(info->name, "Zylvane ramp sample", sizeof info->name - 1);
    strncpy(info->versionText, "1.0", sizeof info->versionText - 1);
    info->versionNumber = 100;
}

ZYLRAMP_EXPORT int32_t DLLGetSDKVersion(void) { return 200; }

ZYLRAMP_EXPORT void DLLKill(void) {
    zylrampHost = NULL;
    zylrampParked = 0;
}
