/* A plug-in for the program's tests: on its tenth idle call it asks the host for every world
   object (GetObjects) and appends one line per airplane to "plugin.log" in the current folder:
   "rampwatcher plan <latitude> <longitude> <altitude>" (arc-seconds, arc-seconds, feet). */
#include <stdio.h>

#include "zylsdk.h"
#include "zylsdk_entries.h"

#define EXPORT __attribute__((visibility("default")))

static ZylHostEntry* watcherHost;
static int watcherIdles;

static void watcherIdle(float seconds) {
    SObject* head = NULL;
    SObject* element;
    FILE* log;
    (void)seconds;
    if (++watcherIdles != 10 || !watcherHost) return;
    if (!watcherHost[kHostGetObjects] || !watcherHost[kHostGetObjectPosition] || !watcherHost[kHostFreeObjectList])
        return;
    ((ZylGetObjectListFn)watcherHost[kHostGetObjects])(&head);
    log = fopen("plugin.log", "a");
    for (element = head; element; element = element->next) {
        SDLLPosition position;
        if (element->classSig != ZYL_TAG('p', 'l', 'a', 'n')) continue;
        position = ((ZylGetObjectPositionFn)watcherHost[kHostGetObjectPosition])((const SDLLObjectRef*)element);
        if (log)
            fprintf(log, "rampwatcher plan %.6f %.6f %.3f\n", position.latitude, position.longitude, position.altitude);
    }
    if (log) fclose(log);
    ((ZylFreeObjectListFn)watcherHost[kHostFreeObjectList])(head);
}

EXPORT void DLLInitPrivate(ZylHostEntry* hostApi, void* library) {
    (void)library;
    watcherHost = hostApi;
}

EXPORT void DLLInit(SDLLCallbacks* callbacks, SDLLInfo* info, SDLLRegistration** registrations) {
    (void)info;
    (void)registrations;
    callbacks->DLLIdle = watcherIdle;
}
