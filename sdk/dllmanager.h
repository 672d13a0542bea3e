// The plug-in host: one record per plug-in library found, the manager that scans, loads and
// unloads them, creates their objects and forwards the host's events to them, and the
// global lists of the records the host allocates for plug-ins. Every call the manager makes
// into a library is timed and guarded: a fault clears the routine's slot and ends the
// program naming the library and the routine.
#pragma once
#include <cstdint>
#include <type_traits>

#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "sdk/dllguard.h"
#include "sdk/include/zylsdk.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "wincore/clock.h"

class CBitFont;
class CMouseCursor;

// Seconds between two clock readings as the plug-in host counts them: the unsigned 32-bit
// difference integer-divided by 18, times 1/65,535.
inline double elapsedDLLSeconds(std::uint32_t startTicks, std::uint32_t stopTicks) {
    return static_cast<double>((stopTicks - startTicks) / 18u) * (1.0 / 65535.0);
}

struct SStopwatch {
    std::uint32_t flags = 0;  // bit 0: running
    std::uint32_t startTicks = 0;
    std::uint32_t stopTicks = 0;

    void start() {
        flags |= 1u;
        startTicks = stopTicks = readTicks();
    }
    double stop() {
        flags &= ~1u;
        stopTicks = readTicks();
        return elapsedDLLSeconds(startTicks, stopTicks);
    }
};

// The records the host allocates for plug-ins live in these lists for the whole run, in
// creation order; a record is freed only by the operation that takes it out of its list.
class CDLLObjectList : public DSTypedList<SDLLObject> {
public:
    using DSTypedList::DSTypedList;
};
class CDLLObjectIter : public DSTypedIter<SDLLObject> {
public:
    using DSTypedIter::DSTypedIter;
};
class CDLLOverlayList : public DSTypedList<SDLLOverlay> {
public:
    using DSTypedList::DSTypedList;
};
class CDLLOverlayIter : public DSTypedIter<SDLLOverlay> {
public:
    using DSTypedIter::DSTypedIter;
};
extern CDLLObjectList SDLLObjectList;
extern CDLLOverlayList SDLLOverlayList;

// A zeroed record, listed, owned by the library.
SDLLObject* newDLLObjectRecord(void* library);
// Takes a listed record out of the list and frees it; false (and nothing freed) for an
// address the list does not hold.
bool freeDLLObjectRecord(SDLLObject* record);

class CDLLFile : public CStreamableObject {
public:
    // Loads the library and unloads it again unless it set a global slot.
    explicit CDLLFile(const char* path);
    ~CDLLFile() override;
    CDLLFile(const CDLLFile&) = delete;
    CDLLFile& operator=(const CDLLFile&) = delete;

    void load();
    // Returns whether the library is global; a global one stays loaded unless forced.
    int unload(bool force);
    void instantiate(const char* classTag, const char* objectTag, SDLLObject** record);
    void initObject(SDLLObject* record);
    void addTime(double seconds) {
        frameTime += seconds;
        totalTime += seconds;
    }
    bool isGlobal() const;
    bool isLoaded() const { return (flags & 1u) != 0; }
    // The registration for the pair, or null.
    const SDLLRegistration* findRegistration(std::int32_t classTag, std::int32_t objectTag) const;

    // The library's own data in a tagged stream.
    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    void writeBody(CStream& stream) override;

    // The guarded, timed call of a routine: skipped (a zero result) when the routine is null;
    // a fault clears `routine` (pass a copy where the slot must stay) and ends the program
    // with the routine's message.
    template <class Routine, class... Args>
    auto call(Routine& routine, const char* routineName, Args... args) {
        return callWith(true, routine, routineName, args...);
    }
    template <class Routine, class... Args>
    auto callUntimed(Routine& routine, const char* routineName, Args... args) {
        return callWith(false, routine, routineName, args...);
    }

    StringSB path;
    SDLLCallbacks callbacks{};
    void* module = nullptr;
    SDLLRegistration* registrations = nullptr;
    SDLLInfo info{};
    std::uint32_t flags = 0;  // bit 0: loaded
    std::int32_t sdkVersion = 0;
    double totalTime = 0;
    double lastFrameTime = 0;
    double frameTime = 0;

private:
    template <class Routine, class... Args>
    auto callWith(bool timed, Routine& routine, const char* routineName, Args... args) {
        using Result = decltype(routine(args...));
        const Routine target = routine;
        if constexpr (std::is_void_v<Result>) {
            if (!target) return;
            const std::uint32_t start = readTicks();
            if (!guardedDLLCall(static_cast<void*>(nullptr), target, args...)) fault(routine, routineName);
            if (timed) addTime(elapsedDLLSeconds(start, readTicks()));
        } else {
            Result result{};
            if (!target) return result;
            const std::uint32_t start = readTicks();
            if (!guardedDLLCall(&result, target, args...)) fault(routine, routineName);
            if (timed) addTime(elapsedDLLSeconds(start, readTicks()));
            return result;
        }
    }
    template <class Routine>
    void fault(Routine& routine, const char* routineName) {
        routine = nullptr;
        reportFault(routineName);
    }
    void reportFault(const char* routineName);
    void freeRegistrations();
};

class CDLLFileList : public DSTypedList<CDLLFile> {
public:
    using DSTypedList::DSTypedList;
};
class CDLLFileIter : public DSTypedIter<CDLLFile> {
public:
    using DSTypedIter::DSTypedIter;
};

class CDLLManager : public CEventHandler {
public:
    CDLLManager();
    ~CDLLManager() override;

    // Loads every library of "modules\pc" (only while allowModules) and "system\modules\pc",
    // in that order, then makes the plug-in controls.
    void scanPlugins(bool allowModules);
    void controlGetIdentifier();
    CStreamableObject* createObject(const char* classTag, const char* objectTag, SDLLObject** record);
    void keyPressed(std::int32_t key, std::int32_t modifiers);
    int keyIntercept(std::int32_t key, std::int32_t modifiers);
    void keyCallback(std::int32_t command, std::int32_t key, std::int32_t modifiers, SDLLObject* owner);
    void beginFrame();
    void idle(float seconds);
    void startSituation();
    void endSituation();
    void destroyObject(const void* hostObject);
    void readIniFile();
    void writeIniFile();
    int runScript(const char* file, const char* referenceName, std::int32_t flag);
    void stopScriptByRefName(const char* referenceName);
    int countPythonMethodTables() const;
    void getPythonMethodTable(int n, char* name, void** table);
    void eventNotice(SDLLObject* owner, std::int32_t windowTag, std::int32_t componentTag, std::int32_t eventTag,
                     std::int32_t value);
    void epicEvent(std::int32_t event, void* data);
    void generateTileScenery(const SDLLPosition& corner1, const SDLLPosition& corner2, const char* name);
    // The name is the host's writable text of ZYL_METAR_NAME_CAPACITY bytes.
    void filterMetar(char* fileName);
    void initGlobalMenus();
    void deleteAllFiles();

    // Cursor number 0 to 14 (host API entry 65), null outside.
    CMouseCursor* cursor(int number) const;

    DSTypedList<CBitFont> fonts;
    CDLLFileList files;

private:
    // The guarded, timed call of the slot to every library in list order.
    template <class Routine, class... Args>
    void broadcast(Routine SDLLCallbacks::*slot, const char* routineName, Args... args) {
        for (std::uint32_t i = 1; i <= files.count(); ++i) {
            CDLLFile* file = files.at(i);
            file->call(file->callbacks.*slot, routineName, args...);
        }
    }

    CMouseCursor* cursors_[15] = {};
};

// The manager while a situation exists, null otherwise.
extern CDLLManager* dllManager;

// The values of the ten characters of a sub-tile name: four hexadecimal pairs, high digit
// first, then two one-digit numbers (0 where a character is not a digit or is missing).
struct SSubTileName {
    std::int32_t hex[4];
    std::int32_t digits[2];
};
SSubTileName parseSubTileName(const char* name);
int hexPairValue(char high, char low);
