// Key bindings: every command a key can start has a four-character key ID; a key binds one
// ID to one key code with modifier bits. Keys live in named key sets held by the one key
// manager, which also answers the program's modifier and key-down questions from the
// window procedure's key-down table.
//
// Key code: bits 0..7 the set-1 scan code, 0x100 the extended flag, then the modifiers
// below; 0 means unbound. The low 16 bits index the key-down table.
#pragma once
#include <cstdint>
#include <string>

#include "core/object/eventhdl.h"
#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "support/tag.h"

constexpr std::uint32_t kKeyControl = 0x10000;
constexpr std::uint32_t kKeyAlt = 0x20000;
constexpr std::uint32_t kKeyShift = 0x40000;
constexpr std::uint32_t kKeyMeta = 0x80000;
constexpr std::uint32_t kKeyModifierMask = 0xF0000;

// A key is also the item of its bindings' callbacks: the item's flag word is the key code.
class CZylKey : public CStreamableObject, public SCallbackItem {
public:
    // A key about to be read from the key file: unbound, user-definable, enabled.
    CZylKey();
    CZylKey(std::uint32_t id, const char* name, std::uint32_t code, std::int32_t userDefinable);
    // A key that matches a class of key codes (see CControlEventManager::dispatchKey).
    CZylKey(std::uint32_t id, const char* name, std::uint32_t matchMask);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // Takes over ID, name, code and the two flags (not inSet or matchMask).
    virtual void copyFrom(const CZylKey& other);
    virtual std::uint32_t streamTag() const;

    const char* id() const { return id_; }
    std::uint32_t idValue() const { return makeTag(id_); }
    const StringSB& name() const { return name_; }
    void setName(const StringSB& name) { name_ = name; }
    std::uint32_t code() const { return flags; }
    void setCode(std::uint32_t code) { flags = code; }
    std::int32_t userDefinable() const { return userDefinable_; }
    std::int32_t enabled() const { return enabled_; }
    bool inSet() const { return inSet_; }
    void setInSet(bool inSet) { inSet_ = inSet; }
    std::uint32_t matchMask() const { return matchMask_; }

private:
    char id_[5] = {};
    StringSB name_;
    std::int32_t userDefinable_ = 1;
    std::int32_t enabled_ = 1;
    bool inSet_ = false;
    std::uint32_t matchMask_ = 0;
};

using CZylKeyList = DSTypedList<CZylKey>;

class CZylKeySet : public CStreamableObject {
public:
    CZylKeySet(std::uint32_t tag, const char* name, std::int32_t userCanModify);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual std::int32_t keyCount() const;
    virtual CZylKey* keyAt(std::int32_t index) const;  // 0-based; null outside
    virtual CZylKey* findKey(const char* id) const;
    virtual CZylKey* findKey(std::uint32_t id) const;
    virtual CZylKey* findKeyByName(const char* name) const;  // exact, case-sensitive
    virtual CZylKey* findKeyByCode(std::uint32_t code) const;
    // Takes the key. A key whose ID the set holds already updates that key and is deleted.
    virtual void addKey(CZylKey* key);
    virtual StringSB name() const;
    virtual std::uint32_t tag() const;
    virtual std::int32_t userCanModify() const;
    virtual std::int32_t isEnabled() const;
    virtual void setEnabled(std::int32_t enabled);
    virtual bool hasKey(std::uint32_t id) const;

private:
    StringSB name_;
    char tag_[5] = {};
    std::int32_t userCanModify_ = 1;
    std::int32_t enabled_ = 1;
    CZylKeyList keys_;  // owned
};

using CZylKeySetList = DSTypedList<CZylKeySet>;

class CZylKeyManager : public CStreamableObject {
public:
    static constexpr std::int32_t kVersion = 276;

    CZylKeyManager();
    // Loading and saving that key file unless told another.
    explicit CZylKeyManager(const char* fileName);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // Builds the built-in sets when there are none, then merges the key file over them.
    // Null keeps the stored file name.
    virtual void load(const char* fileName);
    virtual void beforeLoad();
    // Replaces the key file whole; false when it cannot be written (the old file is kept
    // then), said on standard error naming the file unless nothing is lost: no file was
    // there and no key changed since the load.
    virtual bool save(const char* fileName);
    virtual void buildDefaultSets();
    virtual void restoreDefaults();
    virtual std::int32_t setCount() const;
    virtual CZylKeySet* setAt(std::int32_t index) const;  // 0-based; null outside
    virtual CZylKeySet* lookupSetByName(const char* name) const;
    virtual CZylKeySet* lookupSet(std::uint32_t tag) const;
    virtual CZylKey* findKey(std::uint32_t id) const;
    virtual CZylKey* findKeyById(const char* id) const;
    virtual CZylKey* findKeyByCode(std::uint32_t code) const;
    virtual int isKeyIdDown(const char* id) const;
    virtual int isCodeDown(std::uint32_t code) const;
    virtual bool isShiftDown() const;
    virtual bool isControlDown() const;
    virtual bool isAltDown() const;
    virtual bool isMetaDown() const;
    virtual void releaseKeyId(const char* id);
    virtual void releaseCode(std::uint32_t code);
    virtual std::uint32_t modifierState() const;
    // Adds a user-definable key to the named set unless the ID is used or the set unknown.
    virtual void addKey(std::uint32_t id, const char* name, const char* setName, std::uint32_t scanCode,
                        std::uint32_t modifier);
    // The key of that ID, unchanged, when there is one; else a new one with the code added to
    // "Global Keys"; null (nothing defined) without that set.
    virtual CZylKey* defineKey(std::uint32_t id, const char* name, std::uint32_t code);
    // The combination leaves every key of every set that had it and goes to this one, so that
    // it triggers at most one binding; code 0 unbinds the key.
    virtual void rebindKey(CZylKey* key, std::uint32_t scanCode, std::uint32_t modifier);
    virtual void rebindKeyId(const char* id, std::uint32_t scanCode, std::uint32_t modifier);
    virtual StringSB fileName() const;
    // "Alt-Control-" and so on, then the key's name; empty for code 0.
    virtual StringSB keyName(std::uint32_t code) const;
    virtual StringSB keyNameOf(std::uint32_t id) const;
    virtual int isCodeBound(std::uint32_t scanCode, std::uint32_t modifier) const;
    virtual int isIdUsed(std::uint32_t id) const;

    const StringSB& comments() const { return comments_; }
    void setComments(const StringSB& comments) { comments_ = comments; }
    std::int32_t version() const { return version_; }

private:
    std::int32_t version_ = kVersion;
    CZylKeySetList sets_;  // owned
    StringSB fileName_;
    StringSB comments_;
    std::string keysAtLoad_;  // what the last load or save left, to tell whether a failed save loses anything
};

// The one key manager: built before the program starts and alive for the whole run (tests
// may point it at one of their own).
extern CZylKeyManager* keyManager;

// The key manager's isCodeDown and releaseCode without the manager.
int isKeyCodeDown(std::uint32_t code);
void releaseKeyCode(std::uint32_t code);
// The modifier bits held now.
std::uint32_t heldModifiers();
