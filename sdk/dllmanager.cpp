/*
 * Loads plug-in libraries, passes the host's events to their callbacks and pairs plug-in objects
 * with host objects. scanPlugins makes a CDLLFile for each library found, which loads it once to
 * learn its callbacks and registrations and then lets it go unless isGlobal holds it. createObject
 * picks a library by its registrations, loads it on demand and links the plug-in's record to a
 * host object. The global lists hold the records of all libraries together, so unload picks out
 * its own by the library field. Where the first answer wins, the order of the files list decides.
 */
#include "sdk/dllmanager.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/object/zylinstance.h"
#include "core/sim/worldobject.h"
#include "engine/bitfont.h"
#include "engine/filefuncs.h"
#include "platform/system.h"
#include "sdk/hostapi.h"
#include "sdk/wrappers.h"
#include "support/gtfo.h"
#include "support/tag.h"

CDLLObjectList SDLLObjectList;
CDLLOverlayList SDLLOverlayList;
CDLLManager* dllManager = nullptr;

namespace {

// The cursor files by number, and the order they are loaded and deleted in.
constexpr const char* kDLLCursorFiles[15] = {
    "mparrow.csr",  "mpcross.csr",  "mpfinger.csr", "mphand.csr",   "mpmove.csr",
    "mpsizeh.csr",  "mpsizehv.csr", "mpsizev.csr",  "mpflipdn.csr", "mpflipup.csr",
    "mpfliplt.csr", "mpfliprt.csr", "mptleft.csr",  "mptright.csr", "mpslide.csr",
};
// Cursor 3 is loaded before cursor 1; the other numbers go in rising order.
constexpr int kDLLCursorLoadOrder[15] = {0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// A shorter text is filled up with zero bytes, not with the blanks that data block tags get, and a
// null text counts as four zeros.
std::int32_t tagFromText(const char* text) {
    char four[4] = {};
    for (int i = 0; i < 4 && text && text[i]; ++i) four[i] = text[i];
    return static_cast<std::int32_t>(makeTag(four[0], four[1], four[2], four[3]));
}

template <class Proc>
Proc lookUpEntry(void* module, const char* name) {
    return reinterpret_cast<Proc>(platform::getProcAddress(module, name));
}

// A character that is no digit counts as 0, so a malformed name still gives a number.
int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace

// ---- record lists ----

SDLLObject* newDLLObjectRecord(void* library) {
    // The braces zero the record, so fields that nobody has filled yet read as null or 0.
    auto* record = new SDLLObject{};
    record->library = library;
    SDLLObjectList.append(record);
    return record;
}

bool freeDLLObjectRecord(SDLLObject* record) {
    // A record is deleted only if the list still held it, so a pointer that was already freed
    // gives false instead of a second delete.
    if (!record || !SDLLObjectList.remove(record)) return false;
    delete record;
    return true;
}

// ---- one library ----

CDLLFile::CDLLFile(const char* libraryPath) : path(libraryPath) {
    // This first load collects the callbacks and registrations. The unload after it keeps a global
    // library resident; for others the registrations stay behind, so that createObject can find
    // the library and load it again.
    load();
    unload(false);
}

CDLLFile::~CDLLFile() {
    // The forced unload ends global libraries too. It leaves the registrations alone, so they are
    // freed separately.
    unload(true);
    freeRegistrations();
}

void CDLLFile::freeRegistrations() {
    while (registrations) {
        // The link is read before its node is deleted.
        SDLLRegistration* next = registrations->next;
        delete registrations;
        registrations = next;
    }
}

// One of these callbacks is enough to keep a library loaded. Unloading clears the callbacks, so an
// unloaded library answers false here.
bool CDLLFile::isGlobal() const {
    const SDLLCallbacks& c = callbacks;
    return c.DLLStartSituation || c.DLLEndSituation || c.DLLIdle || c.DLLKeyPressed || c.DLLReserved32 ||
           c.DLLControlAxisValue || c.DLLRunScript || c.DLLGetPythonMethodTable || c.DLLEventNotice ||
           c.DLLGenerateTileScenery || c.DLLFilterMetar || c.DLLKeyIntercept || c.DLLInitGlobalMenus;
}

void CDLLFile::reportFault(const char* routineName) {
    GTFO_AT(__FILE__, __LINE__, "Fatal error caused by .DLL \"%s\" in %s routine.", path.text(), routineName);
}

void CDLLFile::load() {
    if (isLoaded()) return;
    // plug-ins lie beside the program's data, in the current folder
    module = platform::loadLibraryIn(path.text(), std::string());
    // On failure the file stays unloaded and keeps the registrations it had.
    if (!module) return;
    // DLLInit is handed the list again, so the nodes of the last load have to go first.
    freeRegistrations();
    // The clock starts after the library is in memory. The entry points run through callUntimed
    // and the whole stretch is added once at the end, so their time is not counted twice.
    const std::uint32_t start = readTicks();
    // Comes before DLLInit, so a plug-in that exports this routine has the host's function table
    // by the time DLLInit runs.
    if (auto initPrivate = lookUpEntry<DLLInitPrivateProc>(module, "DLLInitPrivate"))
        callUntimed(initPrivate, "DLLInitPrivate", hostApi, static_cast<void*>(this));
    if (auto init = lookUpEntry<DLLInitProc>(module, "DLLInit")) {
        callUntimed(init, "DLLInit", &callbacks, &info, &registrations);
        // a plug-in may fill a text to its last byte
        for (char* text : {info.name, info.text2, info.text3, info.versionText, info.text5})
            text[ZYL_INFO_TEXT_LENGTH - 1] = 0;
    }
    if (auto version = lookUpEntry<DLLGetSDKVersionProc>(module, "DLLGetSDKVersion"))
        sdkVersion = callUntimed(version, "DLLGetSDKVersion");
    flags |= 1u;
    addTime(elapsedDLLSeconds(start, readTicks()));
}

// Returns non-zero for a global library, whether or not it was unloaded. The value is taken first
// because the callbacks it depends on are cleared further down.
int CDLLFile::unload(bool force) {
    const bool global = isGlobal();
    if (!isLoaded()) return global;
    if (global && !force) return 1;
    if (module) {
        // The objects go first, while the library's code is still there to destroy them; DLLKill
        // follows, and the library is freed last.
        CDLLObjectIter walker(&SDLLObjectList);
        while (!walker.isDone()) {
            SDLLObject* record = walker.getItem(true);
            // getItem(true) has already stepped past this record, so removing it does not disturb
            // the walk.
            if (record->library != this) continue;
            auto destroy = callbacks.DLLDestroyObject;
            call(destroy, "DLLDestroyObject", record);
            dropPluginBinding(record);
            SDLLObjectList.remove(record);
            delete record;
        }
        CDLLOverlayIter overlays(&SDLLOverlayList);
        while (!overlays.isDone()) {
            SDLLOverlay* overlay = overlays.getItem(true);
            if (overlay->library != this) continue;
            SDLLOverlayList.remove(overlay);
            delete overlay;
        }
        if (auto kill = lookUpEntry<DLLKillProc>(module, "DLLKill")) call(kill, "DLLKill");
        platform::freeLibrary(module);
        module = nullptr;
    }
    // The old pointers lead into a freed library and must not stay in the table.
    callbacks = SDLLCallbacks{};
    flags &= ~1u;
    return global;
}

// A library let go after its first load comes back here, when one of its objects is first wanted.
// *record is the plug-in's to fill.
void CDLLFile::instantiate(const char* classTag, const char* objectTag, SDLLObject** record) {
    if (!isLoaded()) load();
    call(callbacks.DLLInstantiate, "DLLInstantiate", tagFromText(classTag), tagFromText(objectTag), record);
}

void CDLLFile::initObject(SDLLObject* record) { call(callbacks.DLLInitObject, "DLLInitObject", record); }

// Both tags must match, and the first match wins. This also works while the library is unloaded.
const SDLLRegistration* CDLLFile::findRegistration(std::int32_t classTag, std::int32_t objectTag) const {
    for (const SDLLRegistration* node = registrations; node; node = node->next)
        if (node->classTag == classTag && node->objectTag == objectTag) return node;
    return nullptr;
}

int CDLLFile::handleTag(const char* tagText, CStream& stream) {
    SStream record{};
    record.stream = &stream;
    // The null object marks this as the library's own data, not that of one object. An answer of 1
    // means the plug-in consumed the tag; otherwise the base class gets it.
    const std::int32_t answer =
        call(callbacks.DLLRead, "DLLRead", static_cast<SDLLObject*>(nullptr), &record, tagFromText(tagText));
    if (answer == 1) return kHandled;
    return CStreamableObject::handleTag(tagText, stream);
}

void CDLLFile::readFinished() { call(callbacks.DLLReadFinished, "DLLReadFinished", static_cast<SDLLObject*>(nullptr)); }

void CDLLFile::writeBody(CStream& stream) {
    SStream record{};
    record.stream = &stream;
    call(callbacks.DLLWrite, "DLLWrite", static_cast<SDLLObject*>(nullptr), &record);
}

// ---- the manager ----

CDLLManager::CDLLManager() {
    // The guard goes in before a plug-in can be called, and the function table is filled before
    // scanPlugins loads libraries that receive it.
    installDLLFaultGuard();
    fillHostApi(hostApi);
    for (int number : kDLLCursorLoadOrder) cursors_[number] = new CMouseCursor(kDLLCursorFiles[number]);
}

CDLLManager::~CDLLManager() {
    // Scripts are stopped while their libraries are still loaded. The files are deleted before the
    // guard is removed, so DLLDestroyObject and DLLKill still run under it.
    stopScriptByRefName(nullptr);
    for (int number : kDLLCursorLoadOrder) {
        delete cursors_[number];
        cursors_[number] = nullptr;
    }
    while (fonts.count() > 0) delete fonts.removeAt(1);
    deleteAllFiles();
    removeDLLFaultGuard();
}

CMouseCursor* CDLLManager::cursor(int number) const { return number >= 0 && number < 15 ? cursors_[number] : nullptr; }

void CDLLManager::scanPlugins(bool allowModules) {
    struct Folder {
        const char* pattern;
        const char* format;
    };
    const Folder folders[] = {{"modules\\pc\\*.so", "modules\\pc\\%s"},
                              {"system\\modules\\pc\\*.so", "system\\modules\\pc\\%s"}};
    // Without allowModules the loop starts at 1 and searches only the system folder.
    for (int i = allowModules ? 0 : 1; i < 2; ++i) {
        CFileFinder finder;
        for (bool found = finder.start(folders[i].pattern); found; found = finder.open()) {
            if (finder.attributes & kFileFolder) continue;
            char libraryPath[kMaxPath];
            std::snprintf(libraryPath, sizeof libraryPath, folders[i].format, finder.foundName);
            files.append(new CDLLFile(libraryPath));
        }
    }
    // Waits until both folders are read, because creating a control can come back to createObject,
    // which searches the whole files list.
    controlGetIdentifier();
}

void CDLLManager::controlGetIdentifier() {
    CDLLFileIter walker(&files);
    while (!walker.isDone()) {
        CDLLFile* file = walker.getItem(true);
        if (!file->callbacks.DLLControlGetIdentifier) continue;
        const std::int32_t identifier = file->call(file->callbacks.DLLControlGetIdentifier, "DLLControlGetIdentifier");
        // the registry asks createObject for a pair it has no class of its own for
        CStreamableObject* control = gZylInstance
                                         ? gZylInstance->create(makeTag("cont"), static_cast<std::uint32_t>(identifier))
                                         : createPluginObject(makeTag("cont"), static_cast<std::uint32_t>(identifier));
        // The input's control event manager takes a control; anything else goes.
        auto* made = dynamic_cast<CControl*>(control);
        if (made && controlEventManager)
            controlEventManager->addControl(made);
        else
            delete control;
    }
}

// Tries the libraries that registered the pair until one yields both a plug-in record and a host
// object; null when none does.
CStreamableObject* CDLLManager::createObject(const char* classTag, const char* objectTag, SDLLObject** record) {
    *record = nullptr;
    const std::int32_t classValue = tagFromText(classTag);
    const std::int32_t objectValue = tagFromText(objectTag);
    CDLLFileIter walker(&files);
    while (!walker.isDone()) {
        CDLLFile* file = walker.getItem(true);
        if (!file->findRegistration(classValue, objectValue)) continue;
        file->instantiate(classTag, objectTag, record);
        SDLLObject* made = *record;
        // A library may register a pair and still make nothing, and then the next one gets its
        // chance.
        if (!made) continue;
        struct Family {
            const char* classTag;
            const char* familyTag;
            const char* classWord;  // null: the object tag
        };
        // Maps the class asked for to the tags stored in the record. For 'gage' they are 'gage'
        // and 'dllg'; for 'view' with the object tag 'abcd' they are 'dllv' and 'abcd'.
        static constexpr Family kFamilies[] = {
            {"gage", "gage", "dllg"},  {"cont", "cont", "dlli"}, {"came", "came", "dllc"}, {"subs", "dpnd", "dlls"},
            {"view", "dllv", nullptr}, {"wind", "wind", "dllw"}, {"wobj", "wobj", "dllo"},
        };
        const Family* family = nullptr;
        for (const Family& f : kFamilies)
            if (tagFromText(f.classTag) == classValue) family = &f;
        if (!family) continue;
        CStreamableObject* host = makeDLLHostObject(classValue, made, objectTag);
        // The record is completed before initObject, so the plug-in's init routine already finds
        // its library, host object and tags in place.
        made->library = file;
        made->object = reinterpret_cast<std::intptr_t>(host);
        made->familyTag = tagFromText(family->familyTag);
        made->classTag = family->classWord ? tagFromText(family->classWord) : objectValue;
        if (host && classValue == tagFromText("wobj") && file->callbacks.DLLUpdateObject)
            if (auto* world = dynamic_cast<CWorldObject*>(host)) world->setGestalt(2);
        file->initObject(made);
        if (host) return host;
    }
    return nullptr;
}

void CDLLManager::keyPressed(std::int32_t key, std::int32_t modifiers) {
    broadcast(&SDLLCallbacks::DLLKeyPressed, "DLLKeyPressed", key, modifiers);
}

// The first library to answer non-zero takes the key, and those after it are not asked.
int CDLLManager::keyIntercept(std::int32_t key, std::int32_t modifiers) {
    CDLLFileIter walker(&files);
    while (!walker.isDone()) {
        CDLLFile* file = walker.getItem(true);
        if (file->call(file->callbacks.DLLKeyIntercept, "DLLKeyIntercept", key, modifiers) != 0) return 1;
    }
    return 0;
}

void CDLLManager::keyCallback(std::int32_t command, std::int32_t key, std::int32_t modifiers, SDLLObject* owner) {
    if (!owner) return;
    CDLLFileIter walker(&files);
    while (!walker.isDone()) {
        CDLLFile* file = walker.getItem(true);
        if (owner->library != file) continue;
        // Just one of the two routines is called. DLLKeyCallback2 is preferred because it also
        // receives the command.
        if (file->callbacks.DLLKeyCallback2)
            file->call(file->callbacks.DLLKeyCallback2, "DLLKeyCallback2", command, key, modifiers, owner);
        else
            file->call(file->callbacks.DLLKeyCallback, "DLLKeyCallback", key, modifiers, owner);
        return;
    }
}

void CDLLManager::beginFrame() {
    // The list counts from 1.
    for (std::uint32_t i = 1; i <= files.count(); ++i) {
        CDLLFile* file = files.at(i);
        // The sum is moved and zeroed before the call, so time added from here on belongs to the
        // new frame.
        file->lastFrameTime = file->frameTime;
        file->frameTime = 0;
        file->call(file->callbacks.DLLBeginFrame, "DLLBeginFrame");
    }
}

void CDLLManager::idle(float seconds) { broadcast(&SDLLCallbacks::DLLIdle, "DLLIdle", seconds); }

void CDLLManager::startSituation() { broadcast(&SDLLCallbacks::DLLStartSituation, "DLLStartSituation"); }

void CDLLManager::endSituation() { broadcast(&SDLLCallbacks::DLLEndSituation, "DLLEndSituation"); }

// Finds the record by its host object's address and handles the first match only. An unknown
// object is ignored.
void CDLLManager::destroyObject(const void* hostObject) {
    CDLLObjectIter walker(&SDLLObjectList);
    while (!walker.isDone()) {
        SDLLObject* record = walker.getItem(true);
        if (record->object != reinterpret_cast<std::intptr_t>(hostObject)) continue;
        // The plug-in sees the record before it is taken off the list and deleted; a record
        // without a library is just removed.
        if (auto* file = static_cast<CDLLFile*>(record->library))
            file->call(file->callbacks.DLLDestroyObject, "DLLDestroyObject", record);
        SDLLObjectList.remove(record);
        delete record;
        return;
    }
}

void CDLLManager::readIniFile() { broadcast(&SDLLCallbacks::DLLReadIniFile, "DLLReadIniFile"); }

void CDLLManager::writeIniFile() { broadcast(&SDLLCallbacks::DLLWriteIniFile, "DLLWriteIniFile"); }

int CDLLManager::runScript(const char* file, const char* referenceName, std::int32_t flag) {
    CDLLFileIter walker(&files);
    while (!walker.isDone()) {
        CDLLFile* library = walker.getItem(true);
        if (!library->callbacks.DLLRunScript) continue;
        // An answer of 0 means the library took the script and ends the search; -1 after the loop
        // means none did.
        if (library->call(library->callbacks.DLLRunScript, "DLLRunScript", file, referenceName, flag) == 0) return 0;
    }
    return -1;
}

void CDLLManager::stopScriptByRefName(const char* referenceName) {
    broadcast(&SDLLCallbacks::DLLStopScriptByRefName, "DLLStopScriptByRefName", referenceName);
}

int CDLLManager::countPythonMethodTables() const {
    int count = 0;
    for (std::uint32_t i = 1; i <= files.count(); ++i)
        if (files.at(i)->callbacks.DLLGetPythonMethodTable) ++count;
    return count;
}

// Here n counts from 0 over just those libraries that have the routine, in the order
// countPythonMethodTables counts them. Past the last one, name and *table stay untouched.
void CDLLManager::getPythonMethodTable(int n, char* name, void** table) {
    int index = 0;
    for (std::uint32_t i = 1; i <= files.count(); ++i) {
        CDLLFile* file = files.at(i);
        if (!file->callbacks.DLLGetPythonMethodTable) continue;
        // If the first file lacks the routine and the next two have it, n = 1 skips the second
        // file at index 0 and takes the third.
        if (index++ != n) continue;
        void* result = file->callUntimed(file->callbacks.DLLGetPythonMethodTable, "DLLGetPythonMethodTable");
        if (table) *table = result;
        // The buffer must hold 256 bytes. Only the last extension goes: "modules\pc\tool.v2.so"
        // gives "tool.v2".
        if (name) {
            // the file name without folder and extension
            const char* text = file->path.text();
            const char* base = std::strrchr(text, '\\');
            base = base ? base + 1 : text;
            const char* dot = std::strrchr(base, '.');
            const std::size_t length = dot ? static_cast<std::size_t>(dot - base) : std::strlen(base);
            std::snprintf(name, 256, "%.*s", static_cast<int>(length), base);
        }
        return;
    }
}

void CDLLManager::eventNotice(SDLLObject* owner, std::int32_t windowTag, std::int32_t componentTag,
                              std::int32_t eventTag, std::int32_t value) {
    CDLLFileIter walker(&files);
    while (!walker.isDone()) {
        CDLLFile* file = walker.getItem(true);
        // An event with an owner goes to that owner's library alone; a null owner addresses them
        // all.
        if (owner && owner->library != file) continue;
        file->call(file->callbacks.DLLEventNotice, "DLLEventNotice", owner, windowTag, componentTag, eventTag, value);
    }
}

void CDLLManager::epicEvent(std::int32_t event, void* data) {
    broadcast(&SDLLCallbacks::DLLEpicEvent, "DLLEpicEvent", event, data);
}

// The pair '1', 'F' gives 1 * 16 + 15 = 31; a character that is no hex digit counts as 0.
int hexPairValue(char high, char low) { return hexDigitValue(high) * 16 + hexDigitValue(low); }

// Four hex pairs followed by two decimal digits: "1A2B3C4D56" gives 26, 43, 60, 77 and then 5, 6.
SSubTileName parseSubTileName(const char* name) {
    // a shorter name counts its missing characters as 0
    char text[10] = {};
    for (int i = 0; i < 10 && name && name[i]; ++i) text[i] = name[i];
    SSubTileName parsed{};
    for (int i = 0; i < 4; ++i) parsed.hex[i] = hexPairValue(text[2 * i], text[2 * i + 1]);
    parsed.digits[0] = digitValue(text[8]);
    parsed.digits[1] = digitValue(text[9]);
    return parsed;
}

void CDLLManager::generateTileScenery(const SDLLPosition& corner1, const SDLLPosition& corner2, const char* name) {
    const SSubTileName parsed = parseSubTileName(name);
    CDLLFileIter walker(&files);
    while (!walker.isDone()) {
        CDLLFile* file = walker.getItem(true);
        // Fresh copies for each library, so one that writes through the pointers cannot change
        // what the next one sees.
        SDLLPosition first = corner1;
        SDLLPosition second = corner2;
        file->call(file->callbacks.DLLGenerateTileScenery, "DLLGenerateTileScenery",
                   static_cast<const SDLLPosition*>(&first), static_cast<const SDLLPosition*>(&second), parsed.hex[0],
                   parsed.hex[1], parsed.hex[2], parsed.hex[3], parsed.digits[0], parsed.digits[1]);
    }
}

// The libraries work one after another on the same buffer, each seeing the name as the last one
// left it. The buffer must hold ZYL_METAR_NAME_CAPACITY characters, since its last one is set to
// zero after each call.
void CDLLManager::filterMetar(char* fileName) {
    CDLLFileIter walker(&files);
    while (!walker.isDone()) {
        CDLLFile* file = walker.getItem(true);
        if (!file->callbacks.DLLFilterMetar) continue;
        file->call(file->callbacks.DLLFilterMetar, "DLLFilterMetar", fileName);
        fileName[ZYL_METAR_NAME_CAPACITY - 1] = 0;
    }
}

void CDLLManager::initGlobalMenus() { broadcast(&SDLLCallbacks::DLLInitGlobalMenus, "DLLInitGlobalMenus"); }

// Each file leaves the list before its destructor runs, so callbacks made during the unload no
// longer find it there.
void CDLLManager::deleteAllFiles() {
    while (files.count() > 0) delete files.removeAt(1);
}
