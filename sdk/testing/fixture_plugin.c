/* A plug-in for the host's tests, built once per kind (FIXTURE_KIND) and named by
   FIXTURE_NAME. Every routine it offers appends "<name> <routine>[ <arguments>]" to
   "plugin.log" in the current folder, so a test reads the calls in the order they came.
   Kinds:
     1 recorder: every slot (so it stays loaded) and every entry point; at its tenth idle call
       it lists the world's objects ("GetObjects <type> <latitude> <longitude> <altitude>")
     2 begin-frame only: DLLBeginFrame and nothing global (unloaded after loading)
     3 idler: DLLBeginFrame and DLLIdle
     4 interceptor: DLLKeyPressed and a DLLKeyIntercept that takes every key
     5 registrant: no global slot; registers ('wobj', 'ZTST') and ('gage', 'ZTST') and makes
       them (DLLInstantiate, DLLInitObject, DLLDestroyObject)
     6 decliner: the registrant's registrations, but DLLInstantiate leaves the record null
     7 null writer: DLLIdle writes through a null pointer
     8 divider: DLLIdle divides by zero
     9 script taker: DLLRunScript answering FIXTURE_SCRIPT_ANSWER, and DLLGetPythonMethodTable
    10 quiet: DLLBeginFrame and DLLIdle that do nothing and log nothing (for timing) */
#include <stdio.h>
#include <string.h>

#include "zylsdk.h"
#include "zylsdk_entries.h"

#ifndef FIXTURE_NAME
#define FIXTURE_NAME "fixture"
#endif
#ifndef FIXTURE_SCRIPT_ANSWER
#define FIXTURE_SCRIPT_ANSWER 1
#endif

#define EXPORT __attribute__((visibility("default")))

#if FIXTURE_KIND != 0
static ZylHostEntry* host;
static void* self;
#endif

static void note(const char* format, ...) __attribute__((format(printf, 1, 2), unused));

#include <stdarg.h>
static void note(const char* format, ...) {
    FILE* log = fopen("plugin.log", "a");
    if (!log) return;
    va_list args;
    va_start(args, format);
    fprintf(log, "%s ", FIXTURE_NAME);
    vfprintf(log, format, args);
    fputc('\n', log);
    va_end(args);
    fclose(log);
}

#if FIXTURE_KIND == 1
static void startSituation(void) { note("DLLStartSituation"); }
static void endSituation(void) { note("DLLEndSituation"); }
static void destroyObject(SDLLObject* o) { note("DLLDestroyObject"); }
static int32_t receiveMessage(SDLLObject* o, SMessage* m) {
    note("DLLReceiveMessage");
    return 0;
}
static void listObjects(void) {
    ZylGetObjectListFn getObjects = (ZylGetObjectListFn)host[kHostGetObjects];
    ZylGetObjectPositionFn position = (ZylGetObjectPositionFn)host[kHostGetObjectPosition];
    ZylFreeObjectListFn freeList = (ZylFreeObjectListFn)host[kHostFreeObjectList];
    if (!getObjects || !position || !freeList) return;
    SObject* head = 0;
    getObjects(&head);
    for (SObject* o = head; o; o = o->next) {
        SDLLObjectRef ref = {o->objectPtr, o->superSig, o->classSig};
        SDLLPosition p = position(&ref);
        note("GetObjects %c%c%c%c %.3f %.3f %.1f", (char)(o->classSig >> 24), (char)(o->classSig >> 16),
             (char)(o->classSig >> 8), (char)o->classSig, p.latitude, p.longitude, p.altitude);
    }
    freeList(head);
}

static void idle(float seconds) {
    static int idles;
    note("DLLIdle %.3f", seconds);
    if (++idles == 10) listObjects();
}
/* 'own1' is consumed (1), 'own2' answered 2, every other tag left to the host (0) */
static int32_t readTag(SDLLObject* o, SStream* s, int32_t tag) {
    note("DLLRead %08x %s", (unsigned)tag, o == 0 && s->stream != 0 && s->filename[0] == 0 ? "library" : "object");
    return tag == ZYL_TAG('o', 'w', 'n', '1') ? 1 : tag == ZYL_TAG('o', 'w', 'n', '2') ? 2 : 0;
}
static void readFinished(SDLLObject* o) { note("DLLReadFinished"); }
static void writeBody(SDLLObject* o, SStream* s) { note("DLLWrite"); }
static void keyPressed(int32_t key, int32_t modifiers) { note("DLLKeyPressed %d %d", key, modifiers); }
static void keyCallback(int32_t key, int32_t modifiers, SDLLObject* o) { note("DLLKeyCallback %d %d", key, modifiers); }
static void readIni(void) { note("DLLReadIniFile"); }
static void writeIni(void) { note("DLLWriteIniFile"); }
static void reserved(void) {}
static float axisValue(int32_t axis) { return 0; }
static int32_t runScript(const char* file, const char* reference, int32_t flag) {
    note("DLLRunScript %s %s %d", file, reference ? reference : "-", flag);
    return 1;
}
static void stopScript(const char* reference) { note("DLLStopScriptByRefName %s", reference ? reference : "-"); }
static void beginFrame(void) { note("DLLBeginFrame"); }
static void keyCallback2(int32_t command, int32_t key, int32_t modifiers, SDLLObject* o) {
    note("DLLKeyCallback2 %08x %d %d", (unsigned)command, key, modifiers);
}
static void* methodTable(void) {
    note("DLLGetPythonMethodTable");
    return (void*)&host;
}
static void eventNotice(SDLLObject* o, int32_t window, int32_t component, int32_t event, int32_t value) {
    note("DLLEventNotice %08x %08x %08x %d", (unsigned)window, (unsigned)component, (unsigned)event, value);
}
static void epicEvent(int32_t event, void* data) { note("DLLEpicEvent %d", event); }
static void tileScenery(const SDLLPosition* a, const SDLLPosition* b, int32_t h1, int32_t h2, int32_t h3, int32_t h4,
                        int32_t d1, int32_t d2) {
    note("DLLGenerateTileScenery %.0f %.0f %d %d %d %d %d %d", a->latitude, b->latitude, h1, h2, h3, h4, d1, d2);
}
static void filterMetar(char* name) {
    note("DLLFilterMetar %s", name);
    /* fills the whole capacity the header promises */
    memset(name, 'M', ZYL_METAR_NAME_CAPACITY);
}
static int32_t keyIntercept(int32_t key, int32_t modifiers) {
    note("DLLKeyIntercept %d %d", key, modifiers);
    return 0;
}
static void initGlobalMenus(void) { note("DLLInitGlobalMenus"); }
#elif FIXTURE_KIND == 2 || FIXTURE_KIND == 3
static void beginFrame(void) { note("DLLBeginFrame"); }
#if FIXTURE_KIND == 3
static void idle(float seconds) { note("DLLIdle"); }
#endif
#elif FIXTURE_KIND == 4
static void keyPressed(int32_t key, int32_t modifiers) { note("DLLKeyPressed %d %d", key, modifiers); }
static int32_t keyIntercept(int32_t key, int32_t modifiers) {
    note("DLLKeyIntercept %d %d", key, modifiers);
    return 1;
}
#elif FIXTURE_KIND == 5 || FIXTURE_KIND == 6
static void instantiate(int32_t classTag, int32_t objectTag, SDLLObject** out) {
    note("DLLInstantiate %08x %08x", (unsigned)classTag, (unsigned)objectTag);
#if FIXTURE_KIND == 5
    *out = ((ZylNewDLLObjectFn)host[kHostNewDLLObject])(self);
#endif
}
static void initObject(SDLLObject* o) {
    note("DLLInitObject %08x %08x", (unsigned)o->familyTag, (unsigned)o->classTag);
}
static void destroyObject(SDLLObject* o) { note("DLLDestroyObject"); }
static void updateObject(SDLLObject* o, float step) {}
#elif FIXTURE_KIND == 7
static void idle(float seconds) {
    volatile int* nowhere = 0;
    *nowhere = 1;
}
#elif FIXTURE_KIND == 8
static void idle(float seconds) {
    volatile int zero = 0;
    volatile int one = 1;
    note("DLLIdle %d", one / zero);
}
#elif FIXTURE_KIND == 10
static void quietBeginFrame(void) {}
static void quietIdle(float seconds) {}
#elif FIXTURE_KIND == 9
static int32_t runScript(const char* file, const char* reference, int32_t flag) {
    note("DLLRunScript %s", file);
    return FIXTURE_SCRIPT_ANSWER;
}
static void* methodTable(void) { return (void*)&host; }
#endif

#if FIXTURE_KIND != 0
EXPORT void DLLInitPrivate(ZylHostEntry* api, void* library) {
    host = api;
    self = library;
    note("DLLInitPrivate");
}

EXPORT void DLLInit(SDLLCallbacks* c, SDLLInfo* info, SDLLRegistration** head) {
    note("DLLInit");
    snprintf(info->name, sizeof info->name, "%s", FIXTURE_NAME);
    /* a version text that fills its field to the last byte */
    memset(info->versionText, 'v', sizeof info->versionText);
#if FIXTURE_KIND == 1
    c->DLLStartSituation = startSituation;
    c->DLLEndSituation = endSituation;
    c->DLLDestroyObject = destroyObject;
    c->DLLReceiveMessage = receiveMessage;
    c->DLLIdle = idle;
    c->DLLRead = readTag;
    c->DLLReadFinished = readFinished;
    c->DLLWrite = writeBody;
    c->DLLKeyPressed = keyPressed;
    c->DLLKeyCallback = keyCallback;
    c->DLLReadIniFile = readIni;
    c->DLLWriteIniFile = writeIni;
    c->DLLReserved32 = reserved;
    c->DLLControlAxisValue = axisValue;
    c->DLLRunScript = runScript;
    c->DLLStopScriptByRefName = stopScript;
    c->DLLBeginFrame = beginFrame;
    c->DLLKeyCallback2 = keyCallback2;
    c->DLLGetPythonMethodTable = methodTable;
    c->DLLEventNotice = eventNotice;
    c->DLLEpicEvent = epicEvent;
    c->DLLGenerateTileScenery = tileScenery;
    c->DLLFilterMetar = filterMetar;
    c->DLLKeyIntercept = keyIntercept;
    c->DLLInitGlobalMenus = initGlobalMenus;
#elif FIXTURE_KIND == 2
    c->DLLBeginFrame = beginFrame;
#elif FIXTURE_KIND == 3
    c->DLLBeginFrame = beginFrame;
    c->DLLIdle = idle;
#elif FIXTURE_KIND == 4
    c->DLLKeyPressed = keyPressed;
    c->DLLKeyIntercept = keyIntercept;
#elif FIXTURE_KIND == 5 || FIXTURE_KIND == 6
    c->DLLInstantiate = instantiate;
    c->DLLInitObject = initObject;
    c->DLLDestroyObject = destroyObject;
    c->DLLUpdateObject = updateObject;
    ZylAddRegistrationFn add = (ZylAddRegistrationFn)host[kHostAddRegistration];
    if (add) {
        add(head, ZYL_TAG('w', 'o', 'b', 'j'), ZYL_TAG('Z', 'T', 'S', 'T'));
        add(head, ZYL_TAG('g', 'a', 'g', 'e'), ZYL_TAG('Z', 'T', 'S', 'T'));
    }
#elif FIXTURE_KIND == 7 || FIXTURE_KIND == 8
    c->DLLIdle = idle;
#elif FIXTURE_KIND == 10
    c->DLLBeginFrame = quietBeginFrame;
    c->DLLIdle = quietIdle;
#elif FIXTURE_KIND == 9
    c->DLLRunScript = runScript;
    c->DLLGetPythonMethodTable = methodTable;
#endif
}

EXPORT int32_t DLLGetSDKVersion(void) {
    note("DLLGetSDKVersion");
    return 200;
}

EXPORT void DLLKill(void) { note("DLLKill"); }
#endif
