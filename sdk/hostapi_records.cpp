// Host API entries 0 to 6: plug-in object records, world objects made for a plug-in, the
// registration list a plug-in returns from DLLInit, and event messages.
#include "sdk/hostapi_records.h"

#include <cctype>
#include <cstring>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "sdk/dllmanager.h"
#include "sdk/wrappers.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/wrappers.h"
#include "support/tag.h"

SWorldFileName splitWorldFileName(const char* path) {
    SWorldFileName parts;
    if (!path) return parts;
    const char* base = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/') base = c + 1;
    if (base != path) parts.folder.assign(path, static_cast<std::size_t>(base - 1 - path));
    parts.file = base;
    const char* dot = std::strrchr(base, '.');
    if (dot) {
        parts.name.assign(base, static_cast<std::size_t>(dot - base));
        for (const char* c = dot; *c; ++c) parts.extension += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    } else {
        parts.name = base;
    }
    return parts;
}

std::uint32_t readWorldObjectClass(CStream& stream) {
    if (!stream.seekTag("wobj")) return 0;
    return stream.readCode();
}

namespace {

// A world object the situation takes in, given a record that names it by serial.
SDLLObject* placeWorldObjectForPlugin(CWorldObject* object, std::int32_t classTag, void* library) {
    object->Prepare();
    object->setStateBits(CWorldObject::kStatePrepared);
    situation->addObject(object);
    SDLLObject* record = newDLLObjectRecord(library);
    record->object = static_cast<std::intptr_t>(object->serial());
    record->familyTag = static_cast<std::int32_t>(makeTag("wobj"));
    record->classTag = classTag;
    return record;
}

// The world object a record names by serial, when the word is a serial at all: the records
// of wrappers hold their host object's address there instead.
CWorldObject* worldObjectOfRecord(const SDLLObject* record) {
    const auto word = static_cast<std::uintptr_t>(record->object);
    if (word == 0 || word > 0xFFFFFFFFu) return nullptr;
    return findWorldObjectBySerial(static_cast<std::uint32_t>(word));
}

// The holder of a record (its wrapper) forgets it before the record goes.
void detachRecordFromHolder(SDLLObject* record) {
    dropPluginBinding(record);
}

}  // namespace

extern "C" {

SDLLObject* zylHostNewDLLObject(void* library) { return newDLLObjectRecord(library); }

SDLLObject* zylHostCreateObjectByTag(std::int32_t familyTag, std::int32_t classTag) {
    if (!gZylInstance) return nullptr;
    CStreamableObject* made =
        gZylInstance->create(static_cast<std::uint32_t>(familyTag), static_cast<std::uint32_t>(classTag));
    if (!made) return nullptr;
    CDLLObjectIter walker(&SDLLObjectList);
    while (SDLLObject* record = walker.getItem(true))
        if (record->object == reinterpret_cast<std::intptr_t>(made)) return record;
    // A built-in object no record names: the plug-in could never reach or release it.
    delete made;
    return nullptr;
}

SDLLObject* zylHostLoadWorldObject(const char* fileName, void* library) {
    if (!situation || !gZylInstance || !fileName) return nullptr;
    const SWorldFileName parts = splitWorldFileName(fileName);
    if (parts.extension == ".NFO") {
        // The description joins the situation's catalogue, which keeps it for the flight.
        CWorldObject* vehicle = situation->vehicleFromInfoFile(fileName);
        return vehicle ? placeWorldObjectForPlugin(vehicle, 0, library) : nullptr;
    }
    CPodFileStream stream(parts.folder.c_str(), parts.file.c_str(), "rt", "wobj", CStream::kTextMode);
    if (!stream.isOpen()) return nullptr;
    const std::uint32_t classTag = readWorldObjectClass(stream);
    if (!classTag) return nullptr;
    CStreamableObject* made = gZylInstance->create(category::wobj, classTag);
    auto* object = dynamic_cast<CWorldObject*>(made);
    if (!object) {
        delete made;
        return nullptr;
    }
    object->readFrom(stream, 1);
    return placeWorldObjectForPlugin(object, static_cast<std::int32_t>(classTag), library);
}

SDLLObject* zylHostCreateWorldObject(std::int32_t classTag, void* library) {
    if (!situation || !gZylInstance) return nullptr;
    CStreamableObject* made = gZylInstance->create(category::wobj, static_cast<std::uint32_t>(classTag));
    auto* object = dynamic_cast<CWorldObject*>(made);
    if (!object) {
        delete made;
        return nullptr;
    }
    return placeWorldObjectForPlugin(object, classTag, library);
}

void zylHostDeleteDLLObject(SDLLObject* record) {
    // Only records the host listed are released: any other address (one already freed, or one
    // the host never made) is left alone rather than freed twice.
    if (!record || !SDLLObjectList.findIndex(record)) return;
    if (situation)
        if (CWorldObject* object = worldObjectOfRecord(record)) situation->removeObject(object, 1);
    detachRecordFromHolder(record);
    freeDLLObjectRecord(record);
}

SDLLRegistration* zylHostAddRegistration(SDLLRegistration** head, std::int32_t classTag, std::int32_t objectTag) {
    auto* node = new SDLLRegistration{classTag, objectTag, nullptr};
    if (!head) return node;
    SDLLRegistration** end = head;
    while (*end) end = &(*end)->next;
    *end = node;
    return node;
}

void zylHostSendMessage(SMessage* record) {
    if (!record) return;
    EventMessage message;
    fromPluginMessage(*record, message);
    // Straight to a known responder with the stored ID and GROUP, else routed by the receiver.
    if (message.responder)
        message.sendDirectStored();
    else
        message.sendId();
    // A value of a type outside the plug-in's seven (a string, say) stays as the plug-in had it.
    unsigned char value[sizeof record->realData];
    std::memcpy(value, &record->realData, sizeof value);
    toPluginMessage(message, *record);
    static const std::uint32_t kMovedTypes[] = {msgtype::charType,    msgtype::intType,    msgtype::real,
                                                msgtype::voidPointer, msgtype::charPointer, msgtype::intPointer,
                                                msgtype::realPointer};
    bool moved = false;
    for (std::uint32_t type : kMovedTypes) moved = moved || message.dataType == type;
    if (!moved) std::memcpy(&record->realData, value, sizeof value);
    record->sender = message.receiver;
    record->receiver = message.responder;
}

}  // extern "C"

void fillRecordEntries(ZylHostEntry* table) {
    const auto set = [table](int index, auto entry) { table[index] = reinterpret_cast<ZylHostEntry>(entry); };
    set(kHostNewDLLObject, zylHostNewDLLObject);
    set(kHostCreateObjectByTag, zylHostCreateObjectByTag);
    set(kHostLoadWorldObject, zylHostLoadWorldObject);
    set(kHostCreateWorldObject, zylHostCreateWorldObject);
    set(kHostDeleteDLLObject, zylHostDeleteDLLObject);
    set(kHostAddRegistration, zylHostAddRegistration);
    set(kHostSendMessage, zylHostSendMessage);
}
