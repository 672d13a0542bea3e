// The table behind the class registry: creates objects from a pair of four-character tags
// (a category such as `gage` and a class tag such as `bgge`), keeps shared instances made on
// request, and keeps init/kill function pairs. Tags are case-sensitive 32-bit values; the
// zero tag means "none".
//
// A creator returns the new object as the category's base class part, seen through its
// CStreamableObject base (every registered family derives from it); the caller knows the
// category and casts down to the base it expects. The caller owns the new object.
#pragma once

#include <cstdint>

#include "support/dslist.h"

class CStreamableObject;

using InstanceCreator = CStreamableObject* (*)();
using InitKillFunction = void (*)();

// Creates an object of a class that a plug-in library registered under the pair, through the
// object world (`CObjectWorld::createPluginObject`); null when none did.
CStreamableObject* createPluginObject(std::uint32_t category, std::uint32_t classTag);

// One registration.
class CInstanceReference {
public:
    CInstanceReference(std::uint32_t category, std::uint32_t classTag, InstanceCreator creator,
                       std::uint32_t qualifier);
    virtual ~CInstanceReference() = default;

    // Category and class tag equal, and the qualifier asked for is zero or equal to ours.
    virtual bool matches(std::uint32_t category, std::uint32_t classTag, std::uint32_t qualifier) const;
    virtual CStreamableObject* createObject() const;

    std::uint32_t category() const { return category_; }
    std::uint32_t classTag() const { return classTag_; }
    std::uint32_t qualifier() const { return qualifier_; }
    InstanceCreator creator() const { return creator_; }

private:
    std::uint32_t category_;
    std::uint32_t classTag_;
    std::uint32_t qualifier_;
    InstanceCreator creator_;
};

// One shared instance; owns its object.
class CSpawnReference {
public:
    CSpawnReference(std::uint32_t category, std::uint32_t classTag, CStreamableObject* object);
    virtual ~CSpawnReference();
    CSpawnReference(const CSpawnReference&) = delete;
    CSpawnReference& operator=(const CSpawnReference&) = delete;

    virtual bool matches(std::uint32_t category, std::uint32_t classTag) const;
    // A new copy of the object (a world object's clone); null when it makes none.
    virtual CStreamableObject* invoke();

    std::uint32_t category() const { return category_; }
    std::uint32_t classTag() const { return classTag_; }
    CStreamableObject* object() const { return object_; }

private:
    std::uint32_t category_;
    std::uint32_t classTag_;
    CStreamableObject* object_;
};

class CInitKillReference {
public:
    CInitKillReference(InitKillFunction init, InitKillFunction kill) : init_(init), kill_(kill) {}
    virtual ~CInitKillReference() = default;

    InitKillFunction init() const { return init_; }
    InitKillFunction kill() const { return kill_; }

private:
    InitKillFunction init_;
    InitKillFunction kill_;
};

class CInstanceReferenceList : public DSTypedList<CInstanceReference> {
public:
    using DSTypedList::DSTypedList;
};
class CInstanceReferenceIter : public DSTypedIter<CInstanceReference> {
public:
    using DSTypedIter::DSTypedIter;
};
class CSpawnReferenceList : public DSTypedList<CSpawnReference> {
public:
    using DSTypedList::DSTypedList;
};
class CInitKillReferenceList : public DSTypedList<CInitKillReference> {
public:
    using DSTypedList::DSTypedList;
};

class StringList;

class CInstance {
public:
    CInstance();
    CInstance(const CInstance&) = delete;
    CInstance& operator=(const CInstance&) = delete;

    // Deletes every registration and shared instance, and calls every kill function.
    virtual ~CInstance();
    // The hook, then every init function.
    virtual void initialize();
    virtual void registerHook();
    // Appends a registration unless the triple is already registered: the first one wins.
    virtual void registerClass(std::uint32_t category, std::uint32_t classTag, InstanceCreator creator,
                               std::uint32_t qualifier = 0);
    // The shared instance of a registered pair, made through createAndLoad on first use.
    virtual CStreamableObject* spawn(std::uint32_t category, std::uint32_t classTag, const char* name);
    virtual void addInitKill(InitKillFunction init, InitKillFunction kill);
    virtual void runInitFunctions();
    // create, then the object reads itself from the file `name` in the folder "world" when that
    // file opens, and learns the file's name. The object comes back whether or not it did.
    virtual CStreamableObject* createAndLoad(std::uint32_t category, std::uint32_t classTag, const char* name);
    // A new object of the first matching registration, else of a plug-in class; null when
    // neither knows the pair or the allocation failed.
    virtual CStreamableObject* create(std::uint32_t category, std::uint32_t classTag, std::uint32_t qualifier = 0);
    // A new copy of the shared instance of the pair; null when none was spawned.
    virtual CStreamableObject* invokeSpawned(std::uint32_t category, std::uint32_t classTag);
    // Deletes the shared instance of the pair, when there is one.
    virtual void release(std::uint32_t category, std::uint32_t classTag);
    // Class lists and help: empty here, filled in by the program's registry.
    virtual void writeInstanceFile(const char* fileName);
    virtual void listClassNames(StringList& list);
    virtual void addClassNameLine(StringList& list, std::uint32_t category, const char* className,
                                  std::uint32_t classTag);
    virtual CInstanceReference* findRegistration(std::uint32_t category, std::uint32_t classTag,
                                                 std::uint32_t qualifier = 0) const;
    virtual CSpawnReference* findSpawned(std::uint32_t category, std::uint32_t classTag) const;
    virtual void showObjectHelp();

    const CInstanceReferenceList& registrations() const { return registrations_; }
    const CSpawnReferenceList& spawned() const { return spawned_; }
    const CInitKillReferenceList& initKills() const { return initKills_; }

private:
    CInstanceReferenceList registrations_;
    CSpawnReferenceList spawned_;
    CInitKillReferenceList initKills_;
};
