/*
 * Creates objects by category and class tag, either new ones from a registered creator or one
 * shared object per pair, which the instance owns. A request looks through the registrations
 * first; where none matches, create asks the object world for a plug-in class, while spawn gives
 * null. Init functions run from initialize, and their kill functions wait for the destructor.
 */
#include "core/object/instance.h"

#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "core/object/objectworld.h"

CStreamableObject* createPluginObject(std::uint32_t category, std::uint32_t classTag) {
    return objectWorld().createPluginObject(category, classTag);
}

CInstanceReference::CInstanceReference(std::uint32_t category, std::uint32_t classTag, InstanceCreator creator,
                                       std::uint32_t qualifier)
    : category_(category), classTag_(classTag), qualifier_(qualifier), creator_(creator) {}

// A qualifier of 0 asks for any: a registration made with 3 matches 0 and 3 but not 5.
bool CInstanceReference::matches(std::uint32_t category, std::uint32_t classTag, std::uint32_t qualifier) const {
    if (category != category_ || classTag != classTag_) return false;
    return qualifier == 0 || qualifier == qualifier_;
}

CStreamableObject* CInstanceReference::createObject() const { return creator_ ? creator_() : nullptr; }

CSpawnReference::CSpawnReference(std::uint32_t category, std::uint32_t classTag, CStreamableObject* object)
    : category_(category), classTag_(classTag), object_(object) {}

// The shared object is owned here, so pointers handed out by spawn end with it.
CSpawnReference::~CSpawnReference() { delete object_; }

bool CSpawnReference::matches(std::uint32_t category, std::uint32_t classTag) const {
    return category == category_ && classTag == classTag_;
}

CStreamableObject* CSpawnReference::invoke() {
    // Gives null for a missing object as well as for one that is not an event handler.
    auto* handler = dynamic_cast<CEventHandler*>(object_);
    return handler ? handler->spawnCopy() : nullptr;
}

CInstance::CInstance() : registrations_(false), spawned_(false), initKills_(false) {}

CInstance::~CInstance() {
    // Registrations, then shared instances with their objects, then each kill function before
    // its pair goes; the lists are left empty for their own destructors.
    for (uint32_t i = 1; i <= registrations_.count(); ++i) delete registrations_.at(i);
    registrations_.removeAll();
    for (uint32_t i = 1; i <= spawned_.count(); ++i) delete spawned_.at(i);
    spawned_.removeAll();
    // Kill functions run in the order they were added, when this instance no longer holds shared
    // objects.
    for (uint32_t i = 1; i <= initKills_.count(); ++i) {
        CInitKillReference* pair = initKills_.at(i);
        if (pair->kill()) pair->kill()();
        delete pair;
    }
    initKills_.removeAll();
}

void CInstance::initialize() {
    // Comes first, so that init functions added by the hook run as well.
    registerHook();
    runInitFunctions();
}

void CInstance::registerHook() {}

void CInstance::registerClass(std::uint32_t category, std::uint32_t classTag, InstanceCreator creator,
                              std::uint32_t qualifier) {
    // The first registration wins. Since 0 matches any qualifier, registering with 0 after 3 is
    // ignored, while 3 after 0 is added.
    if (findRegistration(category, classTag, qualifier)) return;
    registrations_.append(new CInstanceReference(category, classTag, creator, qualifier));
}

CStreamableObject* CInstance::spawn(std::uint32_t category, std::uint32_t classTag, const char* name) {
    // The name counts only on the first call for a pair; later callers get the same object, and
    // nothing is read again.
    if (CSpawnReference* shared = findSpawned(category, classTag)) return shared->object();
    // Only built-in classes are shared: a plug-in class never becomes a shared instance.
    if (!findRegistration(category, classTag, 0)) return nullptr;
    CStreamableObject* object = createAndLoad(category, classTag, name);
    // A null from the creator is stored too, so later calls return null without trying again.
    spawned_.append(new CSpawnReference(category, classTag, object));
    return object;
}

void CInstance::addInitKill(InitKillFunction init, InitKillFunction kill) {
    initKills_.append(new CInitKillReference(init, kill));
}

void CInstance::runInitFunctions() {
    // The lists count from 1. The count is read on each pass, so a pair added by an init function
    // also gets its turn.
    for (uint32_t i = 1; i <= initKills_.count(); ++i) {
        InitKillFunction init = initKills_.at(i)->init();
        if (init) init();
    }
}

CStreamableObject* CInstance::createAndLoad(std::uint32_t category, std::uint32_t classTag, const char* name) {
    CStreamableObject* object = create(category, classTag, 0);
    if (!object || !name || !*name) return object;
    // A description found through the file lookup, in a pod or on disk.
    CPodFileStream stream("world", name, "rb", "sveh", CStream::kTextMode);
    // A description that cannot be opened is no error: the object is returned as created.
    if (!stream.isOpen()) return object;
    object->readFrom(stream, 1);
    if (auto* handler = dynamic_cast<CEventHandler*>(object)) handler->readFromFile(name);
    return object;
}

CStreamableObject* CInstance::create(std::uint32_t category, std::uint32_t classTag, std::uint32_t qualifier) {
    // A matching registration settles the matter: if its creator is null the result is null, and
    // plug-ins are not asked.
    if (CInstanceReference* registration = findRegistration(category, classTag, qualifier))
        return registration->createObject();
    return createPluginObject(category, classTag);
}

CStreamableObject* CInstance::invokeSpawned(std::uint32_t category, std::uint32_t classTag) {
    CSpawnReference* shared = findSpawned(category, classTag);
    return shared ? shared->invoke() : nullptr;
}

void CInstance::release(std::uint32_t category, std::uint32_t classTag) {
    CSpawnReference* shared = findSpawned(category, classTag);
    if (!shared) return;
    // Taken off the list before it is deleted, so the object's destructor cannot find a
    // half-destroyed entry through a lookup.
    spawned_.remove(shared);
    delete shared;
}

void CInstance::writeInstanceFile(const char*) {}

void CInstance::listClassNames(StringList&) {}

void CInstance::addClassNameLine(StringList&, std::uint32_t, const char*, std::uint32_t) {}

CInstanceReference* CInstance::findRegistration(std::uint32_t category, std::uint32_t classTag,
                                                std::uint32_t qualifier) const {
    for (uint32_t i = 1; i <= registrations_.count(); ++i) {
        CInstanceReference* registration = registrations_.at(i);
        if (registration->matches(category, classTag, qualifier)) return registration;
    }
    return nullptr;
}

CSpawnReference* CInstance::findSpawned(std::uint32_t category, std::uint32_t classTag) const {
    for (uint32_t i = 1; i <= spawned_.count(); ++i) {
        CSpawnReference* shared = spawned_.at(i);
        if (shared->matches(category, classTag)) return shared;
    }
    return nullptr;
}

void CInstance::showObjectHelp() {}
