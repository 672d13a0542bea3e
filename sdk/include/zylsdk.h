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

/* One corner of a region (entries 314 and 318): a position and the next node, null at the end.
   Plug-ins allocate the nodes with entry 249. */
typedef struct SDLLRegionNode {
    SDLLPosition position;
    struct SDLLRegionNode* next;
} SDLLRegionNode;

/* A vector or an orientation (x pitch, y heading, z bank, radians). */
typedef struct SDLLVector {
    double x;
    double y;
    double z;
} SDLLVector;

/* An offset by direction and distance as the great-circle entries take it: pitch (radians,
   positive below the horizon), true course (radians, 0 to 2 pi), distance (feet). */
typedef struct SDLLPolar {
    double pitch;
    double course;
    double distance;
} SDLLPolar;

/* A date (month 1 to 12, day 1 to 31) and a time of day. */
typedef struct SDLLDate {
    int32_t month;
    int32_t day;
    int32_t year;
} SDLLDate;

typedef struct SDLLTime {
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;
} SDLLTime;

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

/* A plug-in's font: the name it asks for, then the host font LoadFont stores. */
typedef struct SFont {
    char fontName[64];
    void* font;
} SFont;

/* A plug-in's bitmap: the file name, the host bitmap and its kind ('pbg ' a frame set,
   'pbm ' a single bitmap, four blanks when nothing is loaded). */
typedef struct SBitmap {
    char fileName[64];
    void* bitmap;
    int32_t kind;
} SBitmap;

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

/* Navigation and flight-plan records. The host allocates them; a plug-in hands a list back to
   the free entry of its kind (zylsdk_entries.h). Texts end in a zero and are cut to fit.
   Positions are latitude and longitude in arc-seconds and altitude in feet. Previous and next
   chain the records of one list; the first's previous and the last's next are null. */
typedef struct SNavaid {
    char name[40];
    char id[8];
    int32_t type;  /* navaid type bits: 1 VOR, 8 NDB, ... */
    int32_t classification;
    int32_t usage;
    int32_t zero;
    SDLLPosition pos;
    float freq;  /* MHz */
    float range;
    float magneticVariation;
    float slavedVariation;
    struct SNavaid* previous;
    struct SNavaid* next;
} SNavaid;

typedef struct SILS {
    char airportKey[10];
    char runwayID[6];
    int32_t type;
    int32_t classification;
    SDLLPosition pos;
    float range;
    float magneticVariation;
    float glideslopeAngle;
    float approachBearing;
    char backCourseAvailable; /* 0 or 1 */
    struct SILS* previous;
    struct SILS* next;
    float frequency; /* MHz */
} SILS;

typedef struct SComm {
    char airportKey[10];
    char name[22];
    int32_t type;
    float freq[5]; /* MHz */
    SDLLPosition pos;
    struct SComm* previous;
    struct SComm* next;
} SComm;

typedef struct SWaypoint {
    char name[26];
    char colocated; /* 0 or 1 */
    int32_t type;
    int32_t usage;
    float bearingToNavaid;
    float distanceToNavaid;
    SDLLPosition pos; /* altitude 0 */
    char navaid[12];  /* the identifier of the reference navaid */
    struct SWaypoint* previous;
    struct SWaypoint* next;
} SWaypoint;

/* One end of a runway, inside SRunway. */
typedef struct SRunwayEnd {
    char id[4];
    float trueHeading;
    float magneticHeading;
    int32_t markings;
    SDLLPosition pos;
    int32_t thresholdCrossingHeight;
    int32_t displacedThreshold;
    int32_t rvr;
    char rvv;
    char edgeLights; /* this and the next six: 0 or 1 */
    char endLights;
    char centerlineLights;
    char touchdownLights;
    char alignLights;
    char thresholdLights;
    char sequenceFlashing;
    int32_t numLightSystems;
    int32_t lightSystems[8];
    char edgeLightIntensity;
    int32_t glideslopeType;
    int32_t glideslopePlacement;
    int32_t glideslopeConfiguration;
    SILS* glideslope; /* null when the end has none */
    SILS* localizer;  /* null when the end has none */
} SRunwayEnd;

typedef struct SRunway {
    char airportKey[10];
    float length; /* feet */
    float width;  /* feet */
    int32_t surfaceType;
    int32_t surfaceCondition;
    char pavementType;
    int32_t pcn;
    int32_t subgradeStrength;
    int32_t tirePressure;
    char closed;
    char pcl;
    char pattern;
    float elevation;
    SRunwayEnd baseEnd;
    SRunwayEnd reciprocalEnd;
    struct SRunway* previous;
    struct SRunway* next;
} SRunway;

typedef struct SAirport {
    char airportKey[10];
    char faaID[5];
    char icaoID[5];
    int32_t type;
    char name[40];
    char country[3];
    char state[3];
    char county[40];
    char city[40];
    float elevation; /* feet */
    int32_t ownership;
    int32_t usage;
    float magneticVariation;
    float trafficAltitude;
    char fssAvailable; /* this and the next seven: 0 or 1 */
    char notamAvailable;
    char atcAvailable;
    char segmentedCircle;
    char landingFeesCharged;
    char jointUseAirport;
    char militaryLandingRights;
    char customsEntryPoint;
    int32_t fuelTypes;
    int32_t frameService;
    int32_t engineService;
    int32_t bottledOxygen;
    int32_t bulkOxygen;
    int32_t beaconLensColor;
    int32_t basedAircraft;
    int32_t annualCommercialOps;
    int32_t annualGeneralAvOps;
    int32_t annualMilitaryOps;
    int32_t attendanceFlags;
    int32_t lightingFlags;
    int32_t zero;
    SDLLPosition pos; /* altitude = elevation */
    SRunway* runways;
    SComm* comms;
    struct SAirport* previous;
    struct SAirport* next;
} SAirport;

/* A date and time of a flight-plan waypoint; month and day count from 0. */
typedef struct SFlightPlanTime {
    int32_t month;
    int32_t day;
    int32_t year;
    int32_t hour;
    int32_t minute;
    int32_t second;
} SFlightPlanTime;

typedef struct SFlightPlanDuration {
    int32_t years;
    int32_t months;
    int32_t days;
    int32_t hours;
    int32_t minutes;
    int32_t seconds;
    int32_t milliseconds;
} SFlightPlanDuration;

typedef struct SFlightPlanWaypoint {
    int32_t kind; /* 1 airport, 2 navaid, 3 database waypoint, 4 user waypoint */
    SDLLPosition pos;
    SFlightPlanTime time1;
    int32_t zero1;
    SFlightPlanTime time2;
    int32_t zero2;
    SFlightPlanDuration duration;
    float value1;
    float value2;
    float speed;    /* feet per second; -1 on a new waypoint */
    float altitude; /* feet; -99,999 on a new waypoint */
    float value3;
    float value4;
    float value5;
    union {
        struct {
            int32_t value;
            int32_t duration[6]; /* years, months, days, hours, minutes, seconds */
            SAirport airport;
            char departureRunway[4];
            char arrivalRunway[4];
        } airport;
        SNavaid navaid;
        SWaypoint waypoint; /* previous and next unused */
        char userName[312];
    } u;
    struct SFlightPlanWaypoint* previous;
    struct SFlightPlanWaypoint* next;
} SFlightPlanWaypoint;

/* One record found by SearchDatabase: a copy of the raw database record. */
typedef struct SDatabaseRecordNode {
    void* record;
    struct SDatabaseRecordNode* previous;
    struct SDatabaseRecordNode* next;
} SDatabaseRecordNode;

/* The weather at a point. */
typedef struct SWeatherLayer {
    int32_t active;   /* 1 when the cover code is 2 or more */
    int32_t altitude; /* base, feet */
    int32_t type;     /* cover code */
    int32_t height;
} SWeatherLayer;

typedef struct SWeather {
    double visibility;
    int32_t surfaceTemp;
    int32_t dewPointTemp;
    double altimeter;
    int32_t windSpeed; /* knots */
    int32_t gustSpeed;
    int32_t windHeading;
    char windFluctuates; /* 0 or 1 */
    int32_t precipIntensity;
    int32_t precipType;
    SWeatherLayer layer1;
    SWeatherLayer layer2;
    SWeatherLayer layer3;
} SWeather;

/* What a ray met: zeroed without a hit. */
typedef struct SRayHit {
    char collided; /* 1 on a hit */
    SDLLPosition pos;
    SDLLObjectRef object;
} SRayHit;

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
ZYL_SDK_ASSERT(sizeof(SFont) == 72 && offsetof(SFont, font) == 64, "SFont layout");
ZYL_SDK_ASSERT(sizeof(SBitmap) == 80 && offsetof(SBitmap, bitmap) == 64 && offsetof(SBitmap, kind) == 72,
               "SBitmap layout");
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
ZYL_SDK_ASSERT(sizeof(SNavaid) == 120 && offsetof(SNavaid, id) == 40 && offsetof(SNavaid, type) == 48 &&
                   offsetof(SNavaid, pos) == 64 && offsetof(SNavaid, freq) == 88 &&
                   offsetof(SNavaid, slavedVariation) == 100 && offsetof(SNavaid, previous) == 104 &&
                   offsetof(SNavaid, next) == 112, "SNavaid layout");
ZYL_SDK_ASSERT(sizeof(SILS) == 96 && offsetof(SILS, runwayID) == 10 && offsetof(SILS, type) == 16 &&
                   offsetof(SILS, pos) == 24 && offsetof(SILS, range) == 48 &&
                   offsetof(SILS, backCourseAvailable) == 64 && offsetof(SILS, previous) == 72 &&
                   offsetof(SILS, next) == 80 && offsetof(SILS, frequency) == 88, "SILS layout");
ZYL_SDK_ASSERT(sizeof(SComm) == 96 && offsetof(SComm, name) == 10 && offsetof(SComm, type) == 32 &&
                   offsetof(SComm, freq) == 36 && offsetof(SComm, pos) == 56 && offsetof(SComm, previous) == 80 &&
                   offsetof(SComm, next) == 88, "SComm layout");
ZYL_SDK_ASSERT(sizeof(SWaypoint) == 104 && offsetof(SWaypoint, colocated) == 26 && offsetof(SWaypoint, type) == 28 &&
                   offsetof(SWaypoint, distanceToNavaid) == 40 && offsetof(SWaypoint, pos) == 48 &&
                   offsetof(SWaypoint, navaid) == 72 && offsetof(SWaypoint, previous) == 88 &&
                   offsetof(SWaypoint, next) == 96, "SWaypoint layout");
ZYL_SDK_ASSERT(sizeof(SRunwayEnd) == 128 && offsetof(SRunwayEnd, pos) == 16 && offsetof(SRunwayEnd, rvr) == 48 &&
                   offsetof(SRunwayEnd, rvv) == 52 && offsetof(SRunwayEnd, sequenceFlashing) == 59 &&
                   offsetof(SRunwayEnd, numLightSystems) == 60 && offsetof(SRunwayEnd, lightSystems) == 64 &&
                   offsetof(SRunwayEnd, edgeLightIntensity) == 96 && offsetof(SRunwayEnd, glideslopeType) == 100 &&
                   offsetof(SRunwayEnd, glideslopeConfiguration) == 108 && offsetof(SRunwayEnd, glideslope) == 112 &&
                   offsetof(SRunwayEnd, localizer) == 120, "SRunwayEnd layout");
ZYL_SDK_ASSERT(sizeof(SRunway) == 328 && offsetof(SRunway, length) == 12 && offsetof(SRunway, pavementType) == 28 &&
                   offsetof(SRunway, pcn) == 32 && offsetof(SRunway, closed) == 44 && offsetof(SRunway, pattern) == 46 &&
                   offsetof(SRunway, elevation) == 48 && offsetof(SRunway, baseEnd) == 56 &&
                   offsetof(SRunway, reciprocalEnd) == 184 && offsetof(SRunway, previous) == 312 &&
                   offsetof(SRunway, next) == 320, "SRunway layout");
ZYL_SDK_ASSERT(sizeof(SAirport) == 288 && offsetof(SAirport, faaID) == 10 && offsetof(SAirport, icaoID) == 15 &&
                   offsetof(SAirport, type) == 20 && offsetof(SAirport, name) == 24 && offsetof(SAirport, country) == 64 &&
                   offsetof(SAirport, state) == 67 && offsetof(SAirport, county) == 70 && offsetof(SAirport, city) == 110 &&
                   offsetof(SAirport, elevation) == 152 && offsetof(SAirport, trafficAltitude) == 168 &&
                   offsetof(SAirport, fssAvailable) == 172 && offsetof(SAirport, customsEntryPoint) == 179 &&
                   offsetof(SAirport, fuelTypes) == 180 && offsetof(SAirport, lightingFlags) == 224 &&
                   offsetof(SAirport, zero) == 228 && offsetof(SAirport, pos) == 232 && offsetof(SAirport, runways) == 256 &&
                   offsetof(SAirport, comms) == 264 && offsetof(SAirport, previous) == 272 &&
                   offsetof(SAirport, next) == 280, "SAirport layout");
ZYL_SDK_ASSERT(sizeof(SFlightPlanWaypoint) == 488 && offsetof(SFlightPlanWaypoint, pos) == 8 &&
                   offsetof(SFlightPlanWaypoint, time1) == 32 && offsetof(SFlightPlanWaypoint, zero1) == 56 &&
                   offsetof(SFlightPlanWaypoint, time2) == 60 && offsetof(SFlightPlanWaypoint, zero2) == 84 &&
                   offsetof(SFlightPlanWaypoint, duration) == 88 && offsetof(SFlightPlanWaypoint, value1) == 116 &&
                   offsetof(SFlightPlanWaypoint, speed) == 124 && offsetof(SFlightPlanWaypoint, altitude) == 128 &&
                   offsetof(SFlightPlanWaypoint, value5) == 140 && offsetof(SFlightPlanWaypoint, u) == 144 &&
                   offsetof(SFlightPlanWaypoint, u.airport.duration) == 148 &&
                   offsetof(SFlightPlanWaypoint, u.airport.airport) == 176 &&
                   offsetof(SFlightPlanWaypoint, u.airport.departureRunway) == 464 &&
                   offsetof(SFlightPlanWaypoint, u.airport.arrivalRunway) == 468 &&
                   offsetof(SFlightPlanWaypoint, previous) == 472 && offsetof(SFlightPlanWaypoint, next) == 480,
               "SFlightPlanWaypoint layout");
ZYL_SDK_ASSERT(sizeof(SDatabaseRecordNode) == 24 && offsetof(SDatabaseRecordNode, previous) == 8 &&
                   offsetof(SDatabaseRecordNode, next) == 16, "SDatabaseRecordNode layout");
ZYL_SDK_ASSERT(sizeof(SWeather) == 96 && offsetof(SWeather, surfaceTemp) == 8 && offsetof(SWeather, altimeter) == 16 &&
                   offsetof(SWeather, windSpeed) == 24 && offsetof(SWeather, windFluctuates) == 36 &&
                   offsetof(SWeather, precipIntensity) == 40 && offsetof(SWeather, precipType) == 44 &&
                   offsetof(SWeather, layer1) == 48 && offsetof(SWeather, layer2) == 64 &&
                   offsetof(SWeather, layer3) == 80, "SWeather layout");
ZYL_SDK_ASSERT(sizeof(SRayHit) == 48 && offsetof(SRayHit, pos) == 8 && offsetof(SRayHit, object) == 32, "SRayHit layout");
ZYL_SDK_ASSERT(sizeof(SDLLPosition) == 24 && sizeof(SDLLVector) == 24, "24-byte positions and vectors");
ZYL_SDK_ASSERT(sizeof(SDLLPolar) == 24 && sizeof(SDLLDate) == 12 && sizeof(SDLLTime) == 16, "polar, date and time records");
ZYL_SDK_ASSERT(sizeof(SDLLCallbacks) == ZYL_CALLBACK_SLOTS * sizeof(void*) &&
                   offsetof(SDLLCallbacks, DLLBeginFrame) == 43 * sizeof(void*) &&
                   offsetof(SDLLCallbacks, DLLInitGlobalMenus) == 51 * sizeof(void*), "SDLLCallbacks slots");

/* One item of a data block (entries 505-515): its tag (first character in the high byte) and
   its value, an integer or the bits of a 32-bit float as the item's definition says. */
typedef struct SDataItem {
    int32_t tag;
    int32_t value;
} SDataItem;
ZYL_SDK_ASSERT(sizeof(SDataItem) == 8 && offsetof(SDataItem, value) == 4, "SDataItem layout");

#ifdef __cplusplus
}
#endif

#endif
