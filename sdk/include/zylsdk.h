/* The plug-in interface: the records that cross between the simulator (the host) and a
   plug-in library, the callback block a plug-in fills, and the entry points it exports.
   A plug-in is a C or C++ shared library built against this header alone.

   Layout rule (amd64): field order as the interface fixes it; every integer and tag is 32 bits;
   pointers, and the host-object word of SDLLObject, are pointer-sized and naturally aligned.
   The offsets below are pinned by static assertions, and listed in sdk/README.md.
   All integers are little-endian. Tags are 32-bit integers whose big-endian bytes spell the
   four characters: ZYL_TAG('g','a','g','e') == 0x67616765. */
#ifndef ZYLSDK_H
#define ZYLSDK_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ZYL_SDK_ASSERT(cond, text) static_assert(cond, text)
extern "C" {
#else
#define ZYL_SDK_ASSERT(cond, text) _Static_assert(cond, text)
#endif

#define ZYL_TAG(a, b, c, d) \
    ((int32_t)(((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) | \
               ((uint32_t)(uint8_t)(c) << 8) | (uint32_t)(uint8_t)(d)))

/* The number of host API entries and callback slots. */
#define ZYL_HOST_API_ENTRIES 547
#define ZYL_CALLBACK_SLOTS 52
/* DLLFilterMetar may rewrite the file name in place within this many bytes, terminator
   included; the host terminates the text at the last byte after the call. */
#define ZYL_METAR_NAME_CAPACITY 260
#define ZYL_INFO_TEXT_LENGTH 128

/* One host API entry as the table holds it; cast to the entry's own type before calling
   (zylsdk_entries.h). */
typedef void (*ZylHostEntry)(void);

/* A position: latitude and longitude in arc-seconds, altitude in feet. */
typedef struct SDLLPosition {
    double latitude;
    double longitude;
    double altitude;
} SDLLPosition;

/* A vector or an orientation (x pitch, y heading, z bank, radians). */
typedef struct SDLLVector {
    double x;
    double y;
    double z;
} SDLLVector;

/* The object record. Allocated and freed only by the host; its address is the handle of the
   object on both sides. */
typedef struct SDLLObject {
    void* userData;     /* the plug-in's own word; the host never reads it */
    void* library;      /* the owning library's reference (from DLLInitPrivate) */
    intptr_t object;    /* the host object, or a world object's serial number */
    int32_t familyTag;  /* 'gage', 'dpnd', 'wobj', 'wind', 'dllv', 'came', 'cont', 'dllp' */
    int32_t classTag;   /* 'dllg', 'dlls', 'dllo', ...; a view's object tag; a world type */
} SDLLObject;

/* One node of a library's registration list: a class the plug-in offers. */
typedef struct SDLLRegistration {
    int32_t classTag;   /* 'gage', 'subs', 'wobj', 'wind', 'view', 'came' or 'cont' */
    int32_t objectTag;  /* the plug-in's own name of the object type */
    struct SDLLRegistration* next;
} SDLLRegistration;

/* The information block; the host terminates every text at its last byte after DLLInit. */
typedef struct SDLLInfo {
    char name[ZYL_INFO_TEXT_LENGTH];
    char text2[ZYL_INFO_TEXT_LENGTH];
    char text3[ZYL_INFO_TEXT_LENGTH];
    char versionText[ZYL_INFO_TEXT_LENGTH];
    char text5[ZYL_INFO_TEXT_LENGTH];
    int32_t versionNumber;
} SDLLInfo;

/* An overlay record. */
typedef struct SDLLOverlay {
    void* overlay;
    void* library;
    int32_t value;
} SDLLOverlay;

/* A stream record: the host passes it zeroed except for the stream. */
typedef struct SStream {
    char filename[64];
    char mode[4];
    void* stream;  /* the host's stream */
} SStream;

/* A drawing surface: 32-bit pixels, pitch pixels to a row (width rounded up to 4). */
typedef struct SSurface {
    uint32_t* buffer;
    int32_t width;
    int32_t height;
    int32_t pitch;
    int32_t x;
    int32_t y;
} SSurface;

/* The plug-in form of an event message. */
typedef struct SMessage {
    int32_t id;
    int32_t group;
    int32_t dataType;  /* 'char', 'int ', 'real', 'void', 'cptr', 'iptr', 'rptr' */
    int32_t result;
    void* sender;
    void* receiver;
    union {
        char charData;
        int32_t intData;
        void* voidData;
        char* charPtrData;
        int32_t* intPtrData;
        double* realPtrData;
        double realData;
    };
    int32_t unit;
    int32_t hw;
    int32_t engine;
    int32_t tank;
    int32_t gear;
    int32_t unused;
    int32_t datatag;
    int32_t sw;
    int32_t action;
} SMessage;

/* One row of what DLLGetScriptInfo returns. */
typedef struct SScriptInfo {
    char name[128];
    char text[128];
    double frameTime;
    double totalTime;
} SScriptInfo;

/* A reference to a world object: its serial number (0 names none), 'wobj', a type tag. */
typedef struct SDLLObjectRef {
    int32_t objectPtr;
    int32_t superSig;
    int32_t classSig;
} SDLLObjectRef;

/* An element of a list of references; usable wherever an SDLLObjectRef is taken. */
typedef struct SObject {
    int32_t objectPtr;
    int32_t superSig;
    int32_t classSig;
    struct SObject* prev;
    struct SObject* next;
} SObject;

/* The callback block: slot N is the Nth member. A null slot is not offered. */
typedef struct SDLLCallbacks {
    void (*DLLStartSituation)(void);                                             /* 0 */
    void (*DLLEndSituation)(void);                                               /* 1 */
    void (*DLLDestroyObject)(SDLLObject* object);                                /* 2 */
    int32_t (*DLLReceiveMessage)(SDLLObject* object, SMessage* message);         /* 3 */
    void (*DLLInstantiate)(int32_t classTag, int32_t objectTag, SDLLObject** out); /* 4 */
    void (*DLLInitObject)(SDLLObject* object);                                   /* 5 */
    void (*DLLIdle)(float frameSeconds);                                         /* 6 */
    void (*DLLDrawObject)(SDLLObject* object, SSurface* surface);                /* 7 */
    int32_t (*DLLRead)(SDLLObject* object, SStream* stream, int32_t tag);        /* 8 */
    void (*DLLReadFinished)(SDLLObject* object);                                 /* 9 */
    void (*DLLWrite)(SDLLObject* object, SStream* stream);                       /* 10 */
    int32_t (*DLLMouseHandler1)(SDLLObject* object, SSurface* surface, int32_t x, int32_t y, int32_t buttons); /* 11 */
    int32_t (*DLLMouseHandler2)(SDLLObject* object, SSurface* surface, int32_t x, int32_t y, int32_t buttons); /* 12 */
    int32_t (*DLLMouseHandler3)(SDLLObject* object, SSurface* surface, int32_t x, int32_t y, int32_t buttons); /* 13 */
    int32_t (*DLLMouseHandler4)(SDLLObject* object, SSurface* surface, int32_t x, int32_t y); /* 14 */
    void (*DLLPrepareObject)(SDLLObject* object);                                /* 15 */
    /* World objects get the frame time; dependents get their 32-bit time-slice word, passed
       bit for bit in the float. */
    void (*DLLUpdateObject)(SDLLObject* object, float step);                     /* 16 */
    void (*DLLKeyPressed)(int32_t key, int32_t modifiers);                       /* 17 */
    void (*DLLKeyCallback)(int32_t key, int32_t modifiers, SDLLObject* object);  /* 18 */
    void (*DLLSoundRefresh)(SDLLObject* object);                                 /* 19 */
    void (*DLLSoundPause)(SDLLObject* object);                                   /* 20 */
    void (*DLLSoundResume)(SDLLObject* object);                                  /* 21 */
    int32_t (*DLLHitTest)(SDLLObject* object, SSurface* surface, int32_t x, int32_t y); /* 22 */
    void (*DLLGetHelpText)(SDLLObject* object, char* line1, char* line2, char* line3); /* 23, 64 bytes each */
    void (*DLLUpdateCamera)(SDLLObject* object, const SDLLPosition* targetPosition,
                            const SDLLVector* targetOrientation, SDLLPosition* position,
                            SDLLVector* orientation, float frameSeconds); /* 24 */
    int32_t (*DLLIsInteriorCamera)(SDLLObject* object);                          /* 25 */
    void (*DLLGetCameraName)(SDLLObject* object, char* buffer, int32_t size);    /* 26 */
    void (*DLLReserved27)(void);                                                 /* 27 */
    void (*DLLReadIniFile)(void);                                                /* 28 */
    void (*DLLWriteIniFile)(void);                                               /* 29 */
    int32_t (*DLLControlReset)(void);                                            /* 30 */
    int32_t (*DLLControlButtonCount)(void);                                      /* 31 */
    void (*DLLReserved32)(void);                                                 /* 32 */
    void (*DLLControlKeyName)(int32_t key, char* name, char* text);              /* 33, 256 bytes each */
    void (*DLLReserved34)(void);                                                 /* 34 */
    int32_t (*DLLControlHasAxis)(int32_t axis);                                  /* 35 */
    float (*DLLControlAxisValue)(int32_t axis);                                  /* 36 */
    int32_t (*DLLControlGetIdentifier)(void);                                    /* 37 */
    int32_t (*DLLRunScript)(const char* file, const char* referenceName, int32_t flag); /* 38 */
    int32_t (*DLLCallScriptFunction)(const char* script, const char* function);  /* 39 */
    int32_t (*DLLStopScript)(const char* file);                                  /* 40 */
    void (*DLLStopScriptByRefName)(const char* referenceName);                   /* 41 */
    void (*DLLGetScriptInfo)(int32_t* count, SScriptInfo** infos);               /* 42 */
    void (*DLLBeginFrame)(void);                                                 /* 43 */
    void (*DLLKeyCallback2)(int32_t command, int32_t key, int32_t modifiers, SDLLObject* object); /* 44 */
    void* (*DLLGetPythonMethodTable)(void);                                      /* 45 */
    void (*DLLEventNotice)(SDLLObject* object, int32_t windowTag, int32_t componentTag,
                           int32_t eventTag, int32_t value);                     /* 46 */
    void (*DLLEpicEvent)(int32_t event, void* data);                             /* 47 */
    /* The sub-tile's two corners, its name's four hexadecimal pairs and two digits. */
    void (*DLLGenerateTileScenery)(const SDLLPosition* corner1, const SDLLPosition* corner2,
                                   int32_t hex1, int32_t hex2, int32_t hex3, int32_t hex4,
                                   int32_t digit1, int32_t digit2);             /* 48 */
    void (*DLLFilterMetar)(char* fileName); /* 49, ZYL_METAR_NAME_CAPACITY bytes */
    int32_t (*DLLKeyIntercept)(int32_t key, int32_t modifiers);                  /* 50 */
    void (*DLLInitGlobalMenus)(void);                                            /* 51 */
} SDLLCallbacks;

/* The entry points a plug-in may export, each optional, looked up by these names. */
typedef void (*DLLInitPrivateProc)(ZylHostEntry* hostApi, void* library);
typedef void (*DLLInitProc)(SDLLCallbacks* callbacks, SDLLInfo* info, SDLLRegistration** registrations);
typedef int32_t (*DLLGetSDKVersionProc)(void);
typedef void (*DLLKillProc)(void);

/* The layout, pinned. */
ZYL_SDK_ASSERT(sizeof(void*) == 8, "the interface is laid out for 64-bit pointers");
ZYL_SDK_ASSERT(sizeof(SDLLObject) == 32 && offsetof(SDLLObject, library) == 8 &&
                   offsetof(SDLLObject, object) == 16 && offsetof(SDLLObject, familyTag) == 24 &&
                   offsetof(SDLLObject, classTag) == 28, "SDLLObject layout");
ZYL_SDK_ASSERT(sizeof(SDLLRegistration) == 16 && offsetof(SDLLRegistration, objectTag) == 4 &&
                   offsetof(SDLLRegistration, next) == 8, "SDLLRegistration layout");
ZYL_SDK_ASSERT(sizeof(SDLLInfo) == 644 && offsetof(SDLLInfo, versionText) == 384 &&
                   offsetof(SDLLInfo, versionNumber) == 640, "SDLLInfo layout");
ZYL_SDK_ASSERT(sizeof(SDLLOverlay) == 24 && offsetof(SDLLOverlay, library) == 8 &&
                   offsetof(SDLLOverlay, value) == 16, "SDLLOverlay layout");
ZYL_SDK_ASSERT(sizeof(SStream) == 80 && offsetof(SStream, mode) == 64 &&
                   offsetof(SStream, stream) == 72, "SStream layout");
ZYL_SDK_ASSERT(sizeof(SSurface) == 32 && offsetof(SSurface, width) == 8 &&
                   offsetof(SSurface, pitch) == 16 && offsetof(SSurface, y) == 24, "SSurface layout");
ZYL_SDK_ASSERT(sizeof(SMessage) == 80 && offsetof(SMessage, result) == 12 &&
                   offsetof(SMessage, sender) == 16 && offsetof(SMessage, receiver) == 24 &&
                   offsetof(SMessage, realData) == 32 && offsetof(SMessage, unit) == 40 &&
                   offsetof(SMessage, sw) == 68 && offsetof(SMessage, action) == 72, "SMessage layout");
ZYL_SDK_ASSERT(sizeof(SScriptInfo) == 272 && offsetof(SScriptInfo, frameTime) == 256 &&
                   offsetof(SScriptInfo, totalTime) == 264, "SScriptInfo layout");
ZYL_SDK_ASSERT(sizeof(SDLLObjectRef) == 12 && offsetof(SDLLObjectRef, classSig) == 8, "SDLLObjectRef layout");
ZYL_SDK_ASSERT(sizeof(SObject) == 32 && offsetof(SObject, classSig) == 8 && offsetof(SObject, prev) == 16 &&
                   offsetof(SObject, next) == 24, "SObject layout");
ZYL_SDK_ASSERT(sizeof(SDLLPosition) == 24 && sizeof(SDLLVector) == 24, "24-byte positions and vectors");
ZYL_SDK_ASSERT(sizeof(SDLLCallbacks) == ZYL_CALLBACK_SLOTS * sizeof(void*) &&
                   offsetof(SDLLCallbacks, DLLBeginFrame) == 43 * sizeof(void*) &&
                   offsetof(SDLLCallbacks, DLLInitGlobalMenus) == 51 * sizeof(void*), "SDLLCallbacks slots");

#ifdef __cplusplus
}
#endif

#endif
