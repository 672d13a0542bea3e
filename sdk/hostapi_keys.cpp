// Host API entries for a plug-in's keys: the host objects that stand for running scripts,
// defining and reading key bindings, binding keys to plug-in objects and releasing them.
#include <cstdint>

#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/sim/modelobject.h"
#include "sdk/dllmanager.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/wrappers.h"
#include "support/tag.h"

namespace {

// No key manager and no such key both give null, so callers treat the two alike.
CZylKey* keyOfTag(std::int32_t keyTag) {
    return keyManager ? keyManager->findKey(static_cast<std::uint32_t>(keyTag)) : nullptr;
}

// The script wrapper of a listed 'dllp' record, else null: the object word of a record the
// host did not make names no wrapper.
CDLLScript* scriptOfRecord(SDLLObject* record) {
    if (!record || record->familyTag != static_cast<std::int32_t>(makeTag("dllp"))) return nullptr;
    if (SDLLObjectList.findIndex(record) == 0) return nullptr;
    return reinterpret_cast<CDLLScript*>(record->object);
}

}  // namespace

// The callback for keys bound to world objects. Its data is the address of the plug-in's record,
// as given at binding; the key event is not among the arguments and is taken from the event
// manager, or passed as null when there is none.
int objectKeyBinding(CEventHandler*, SCallbackItem*, std::intptr_t data) {
    forwardPluginKey(controlEventManager ? controlEventManager->currentEvent() : nullptr, data);
    return 1;
}

// A 'wobj' record holds a world object's serial number, not a pointer. It is looked up on each
// call, so the record need not be one the host lists, and a serial with no object yields null.
CControlManager* objectControlsOfRecord(const SDLLObject* record) {
    if (!record || record->familyTag != static_cast<std::int32_t>(makeTag("wobj"))) return nullptr;
    // The word can be wider than the 32-bit serial. Without the upper limit, 0x100000001 would be
    // cut to 1 and name some other object.
    if (record->object <= 0 || record->object > 0x7FFFFFFF) return nullptr;
    CModelObject* object = dllModelObject(static_cast<std::int32_t>(record->object));
    return object ? object->controlManager() : nullptr;
}

// Called after a binding changes: controls in use are switched off and on again with the same
// flag, which is fetched first so that it outlasts the switching off. Controls that are not
// attached stay that way.
void reattachControls(CControlManager* controls) {
    if (void* flag = controls->attached()) {
        controls->setActive(nullptr);
        controls->setActive(flag);
    }
}

extern "C" {

// The record comes first because the wrapper is constructed with it, and the wrapper's address
// then becomes the object word. The library must be null or really point to a CDLLFile, as the
// cast checks nothing.
SDLLObject* zylHostCreateScriptObject(void* library, void* pluginObject) {
    SDLLObject* record = newDLLObjectRecord(library);
    record->userData = pluginObject;
    record->familyTag = record->classTag = static_cast<std::int32_t>(makeTag("dllp"));
    record->object = reinterpret_cast<std::intptr_t>(new CDLLScript(record, static_cast<CDLLFile*>(library)));
    return record;
}

// Only a record the host lists is the host's to free: any other address is left alone.
void zylHostDestroyScriptObject(SDLLObject* record) {
    if (!record || SDLLObjectList.findIndex(record) == 0) return;
    // This must come before the record is freed, since scriptOfRecord accepts only listed records.
    // For another family it gives null, the delete does nothing and just the record is freed.
    delete scriptOfRecord(record);
    record->object = 0;
    freeDLLObjectRecord(record);
}

void zylHostGetKeyAssignment(std::int32_t keyTag, std::int32_t* code, std::int32_t* modifiers) {
    const CZylKey* key = keyOfTag(keyTag);
    const std::uint32_t flags = key ? key->code() : 0;
    // Splits the packed flags: 0x50113 gives code 0x113 and modifiers 5. An unknown key gives 0
    // for both, and either pointer may be null if the caller does not want that half.
    if (code) *code = static_cast<std::int32_t>(flags & 0xFFFFu);
    if (modifiers) *modifiers = static_cast<std::int32_t>((flags >> 16) & 0xFu);
}

void* zylHostDefineKey(std::int32_t keyTag, const char* name, std::int32_t code, std::int32_t modifiers) {
    if (!keyManager) return nullptr;
    // The modifiers go above the low 16 bits: code 0x13 with modifiers 5 makes 0x50013.
    const std::uint32_t flags = static_cast<std::uint32_t>(code) | (static_cast<std::uint32_t>(modifiers) << 16);
    return keyManager->defineKey(static_cast<std::uint32_t>(keyTag), name, flags);
}

std::int32_t zylHostGetKeyFlags(std::int32_t keyTag) {
    const CZylKey* key = keyOfTag(keyTag);
    return key ? static_cast<std::int32_t>(key->code()) : 0;
}

// Cameras, gauges and windows of plug-ins hold no key bindings of their own: their records
// bind nothing, as every other kind.
std::int32_t zylHostBindObjectKey(std::int32_t keyTag, SDLLObject* record) {
    // A record has one family, so at most one of the two branches applies. Both hand over the
    // record's address as the binding's data, so the record has to outlive the binding.
    if (CDLLScript* script = scriptOfRecord(record)) {
        script->bindKey(static_cast<std::uint32_t>(keyTag), reinterpret_cast<std::intptr_t>(record));
        return 1;
    }
    if (CControlManager* controls = objectControlsOfRecord(record)) {
        controls->bindSdkKey(static_cast<std::uint32_t>(keyTag), &objectKeyBinding,
                             reinterpret_cast<std::intptr_t>(record));
        reattachControls(controls);
        return 1;
    }
    return 0;
}

std::int32_t zylHostUnbindObjectKey(std::int32_t keyTag, SDLLObject* record) {
    if (CDLLScript* script = scriptOfRecord(record)) {
        script->unbindKey(static_cast<std::uint32_t>(keyTag));
        // The answer 1 means that the record has controls to unbind from, not that the key had
        // been bound there.
        return 1;
    }
    if (CControlManager* controls = objectControlsOfRecord(record)) {
        controls->unbind(static_cast<std::uint32_t>(keyTag));
        reattachControls(controls);
        return 1;
    }
    return 0;
}

void zylHostReleaseKeyBinding(std::int32_t keyTag) {
    // Releases the key's current code and leaves its definition in place. A key that was found
    // implies a key manager, so the pointer needs no check here.
    if (const CZylKey* key = keyOfTag(keyTag)) keyManager->releaseCode(key->code());
}

}  // extern "C"

// Fills only the key slots; each must later be called through its function's own type.
void fillKeyEntries(ZylHostEntry* table) {
    table[kHostCreateScriptObject] = reinterpret_cast<ZylHostEntry>(zylHostCreateScriptObject);
    table[kHostDestroyScriptObject] = reinterpret_cast<ZylHostEntry>(zylHostDestroyScriptObject);
    table[kHostGetKeyAssignment] = reinterpret_cast<ZylHostEntry>(zylHostGetKeyAssignment);
    table[kHostDefineKey] = reinterpret_cast<ZylHostEntry>(zylHostDefineKey);
    table[kHostGetKeyFlags] = reinterpret_cast<ZylHostEntry>(zylHostGetKeyFlags);
    table[kHostBindObjectKey] = reinterpret_cast<ZylHostEntry>(zylHostBindObjectKey);
    table[kHostUnbindObjectKey] = reinterpret_cast<ZylHostEntry>(zylHostUnbindObjectKey);
    table[kHostReleaseKeyBinding] = reinterpret_cast<ZylHostEntry>(zylHostReleaseKeyBinding);
}
