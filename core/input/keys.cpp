/*
 * Holds the key bindings: a manager with sets of keys, where each key ties an ID to a scan code
 * plus modifier bits. Sets start from the built-in tables; load then merges the key file over
 * them, so a key the file names changes in place and the others keep their defaults. Saving writes
 * the same tagged blocks that the handleTag methods read. Lookups go from ID to key to code, and
 * held-key tests compare that code with the window procedure's keyDown table.
 */
#include "core/input/keys.h"

#include "core/input/builtinkeys.h"
#include "core/base/statefile.h"
#include "core/base/stream.h"
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include "platform/keynames.h"
#include "platform/paths.h"
#include "support/translate.h"
#include "wincore/winmain.h"

namespace {
// Holds no sets until load or buildDefaultSets fills it. Other code reaches it through the
// keyManager pointer, which can be aimed at another manager.
CZylKeyManager programKeyManager;
}  // namespace

CZylKeyManager* keyManager = &programKeyManager;

namespace {

// Tags as numbers, computed at compile time so that they can be case labels in the handleTag
// switches. The same tag can serve two levels: user and enab are a key's fields inside a kkey
// block and the set's own outside it.
constexpr std::uint32_t kTagKkey = makeTag("kkey");
constexpr std::uint32_t kTagKyid = makeTag("kyid");
constexpr std::uint32_t kTagName = makeTag("name");
constexpr std::uint32_t kTagCode = makeTag("code");
constexpr std::uint32_t kTagUser = makeTag("user");
constexpr std::uint32_t kTagEnab = makeTag("enab");
constexpr std::uint32_t kTagVers = makeTag("vers");
constexpr std::uint32_t kTagComm = makeTag("comm");
constexpr std::uint32_t kTagKset = makeTag("kset");
constexpr std::uint32_t kIdQuit = makeTag("quit");

constexpr int kScanControl = 29;
constexpr int kScanAlt = 56;
constexpr int kScanLeftShift = 42;
constexpr int kScanRightShift = 54;
constexpr int kKeyApplication = 340;  // where the window procedure records the Application key
constexpr std::uint32_t kScanQ = 0x10;
// The low 16 bits name the key and the bits above them the modifiers: Alt is 0x20000 and F4 is
// 0x3E, so this is 0x2003E.
constexpr std::uint32_t kAltF4 = kKeyAlt | 0x3E;

// The range check has to come first: callers pass the low word of a code, which can reach 0xFFFF.
// An index at or past kKeyCodeCount counts as a key that is up.
bool isDown(std::uint32_t index) { return index < static_cast<std::uint32_t>(kKeyCodeCount) && keyDown[index] != 0; }

// The tables use Meta as the command modifier; here the command modifier is Control, and
// the quit command is Alt+F4 "Exit".
void applyPlatformBinding(CZylKey& key, std::uint32_t code) {
    // A table entry of 0x8001F becomes 0x1001F. A code that has Control already keeps its Meta
    // bit, since the swap would fold two modifiers into one.
    if ((code & kKeyMeta) && !(code & kKeyControl)) {
        code = (code & ~kKeyMeta) | kKeyControl;
        // Applies only to a quit entry that came with Meta and Q. The label changes together with
        // the code, so restoreDefaults brings back both.
        if (key.idValue() == kIdQuit && (code & 0xFFFF) == kScanQ) {
            code = kAltF4;
            key.setName(translateText("Exit"));
        }
    }
    key.setCode(code);
}

// Key IDs and set tags are any four bytes. A text stream's line holds them as they are, up
// to the last non-zero byte, zeros included, so that an ID whose first byte is zero is not
// read back as 0. Bytes that no line can carry (a line break, or a tab first, which the
// reader takes for indentation) are written as "0x" and eight hex digits instead, a line
// no four bytes make.
std::uint32_t readIdLine(CStream& stream) {
    if (!stream.isText()) return stream.readCode();
    // Zero-filled, so a line shorter than four bytes regains the trailing zeros that writeIdLine
    // left off: a line holding ab gives the bytes a, b, 0, 0.
    char line[CStream::kLineBufferSize] = {};
    stream.nextLine(line, CStream::kMaxLine);
    if (std::strlen(line) == 10 && line[0] == '0' && (line[1] == 'x' || line[1] == 'X')) {
        std::uint32_t value = 0;
        int digits = 0;
        for (const char* p = line + 2; *p; ++p, ++digits) {
            const char c = *p;
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            // Stopping here leaves fewer than eight digits counted, and the line is then taken as
            // plain bytes.
            if (digit < 0) break;
            value = value << 4 | static_cast<std::uint32_t>(digit);
        }
        if (digits == 8) return value;
    }
    return makeTag(line[0], line[1], line[2], line[3]);
}

void writeIdLine(CStream& stream, std::uint32_t id) {
    char bytes[5];
    tagToString(id, bytes);
    if (!stream.isText()) {
        stream.writeBytes(bytes, 4);
        return;
    }
    // Trailing zeros need no place on the line, as the reader supplies them. An ID of 0 shrinks to
    // length 0 and is written as an empty line.
    std::size_t length = 4;
    while (length > 0 && bytes[length - 1] == 0) --length;
    bool fitsALine = bytes[0] != '\t';
    for (std::size_t i = 0; i < length; ++i)
        if (bytes[i] == '\n' || bytes[i] == '\r') fitsALine = false;
    if (!fitsALine) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(id));
        stream.writeLine(hex);
    } else if (std::memchr(bytes, 0, length) == nullptr) {
        stream.writeLine(bytes);
    } else {
        // A zero lies among the kept bytes and would end the text early for writeLine, which takes
        // a C string. Bytes and line break are therefore written by length; at most four and one,
        // they fit the five of line.
        char line[5];
        std::memcpy(line, bytes, length);
        line[length] = '\n';
        stream.writeBytes(line, static_cast<std::uint32_t>(length + 1));
    }
}

}  // namespace

// ---- free functions over the key-down table ----

std::uint32_t heldModifiers() {
    // Built from the table on each call, so a key message gets the modifiers held while it is
    // handled. Control and Shift together give 0x10000 | 0x40000 = 0x50000.
    std::uint32_t state = 0;
    if (isDown(kScanLeftShift) || isDown(kScanRightShift)) state |= kKeyShift;
    if (isDown(kKeyApplication)) state |= kKeyMeta;
    if (isDown(kScanAlt)) state |= kKeyAlt;
    if (isDown(kScanControl)) state |= kKeyControl;
    return state;
}

int isKeyCodeDown(std::uint32_t code) {
    // Modifiers must match exactly, not merely include the bound ones: with Shift held the state
    // is 0x40000, and a key bound to 0x19 does not read as down.
    return isDown(code & 0xFFFF) && (code & kKeyModifierMask) == heldModifiers() ? 1 : 0;
}

// Clears the key's own entry and ignores the code's modifier bits, so held modifier keys stay
// down. The key reads as up until its entry is set again.
void releaseKeyCode(std::uint32_t code) {
    const std::uint32_t index = code & 0xFFFF;
    if (index < static_cast<std::uint32_t>(kKeyCodeCount)) keyDown[index] = 0;
}

// ---- CZylKey ----

CZylKey::CZylKey() = default;

CZylKey::CZylKey(std::uint32_t id, const char* name, std::uint32_t code, std::int32_t userDefinable)
    : name_(name), userDefinable_(userDefinable) {
    // Scan code and modifiers together live in flags, the field that the code tag reads and
    // writes.
    flags = code;
    tagToString(id, id_);
}

CZylKey::CZylKey(std::uint32_t id, const char* name, std::uint32_t matchMask)
    : name_(name), userDefinable_(0), matchMask_(matchMask) {
    tagToString(id, id_);
}

// Reads the value that belongs to one tag and returns 1 when the tag is known here; others go to
// the base class. Fields may come in any order, and an absent one leaves its member unchanged.
int CZylKey::handleTag(const char* tagText, CStream& stream) {
    std::int32_t value = 0;
    switch (makeTag(tagText)) {
        case kTagKyid:
            tagToString(readIdLine(stream), id_);
            return 1;
        case kTagName:
            stream.readString(name_);
            return 1;
        case kTagCode:
            stream.readInt(value);
            flags = static_cast<std::uint32_t>(value);
            return 1;
        case kTagUser:
            stream.readInt(userDefinable_);
            return 1;
        case kTagEnab:
            stream.readInt(enabled_);
            return 1;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Each tag written here needs a case in handleTag that reads the same type, or the key does not
// survive a save and a load.
void CZylKey::writeBody(CStream& stream) {
    stream.writeTag("kyid", "---- key ID ----");
    writeIdLine(stream, idValue());
    stream.writeTag("name", "---- key name ----");
    stream.writeString(name_);
    stream.writeTag("code", "---- key code & modifier ----");
    stream.writeInt(static_cast<std::int32_t>(flags));
    stream.writeTag("user", "---- user definable ----");
    stream.writeInt(userDefinable_);
    stream.writeTag("enab", "---- enabled ----");
    stream.writeInt(enabled_);
}

// Takes over exactly the fields that writeBody stores. The match mask and the mark made by
// setInSet stay as they were in this key.
void CZylKey::copyFrom(const CZylKey& other) {
    if (&other == this) return;
    tagToString(other.idValue(), id_);
    name_ = other.name_;
    flags = other.flags;
    userDefinable_ = other.userDefinable_;
    enabled_ = other.enabled_;
}

std::uint32_t CZylKey::streamTag() const { return kTagKkey; }

// ---- CZylKeySet ----

CZylKeySet::CZylKeySet(std::uint32_t tag, const char* name, std::int32_t userCanModify)
    : name_(name), userCanModify_(userCanModify) {
    tagToString(tag, tag_);
}

int CZylKeySet::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case kTagName:
            stream.readString(name_);
            return 1;
        case kTagUser:
            stream.readInt(userCanModify_);
            return 1;
        case kTagEnab:
            stream.readInt(enabled_);
            return 1;
        case kTagKkey: {
            auto key = std::make_unique<CZylKey>();  // not lost when the read ends in a fatal error
            key->readFrom(stream, 1);
            // Where the set already has the ID, the existing key object receives the values, so
            // pointers to default keys outlast a load.
            addKey(key.release());
            return 1;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CZylKeySet::writeBody(CStream& stream) {
    stream.writeTag("name", "---- key set name ----");
    stream.writeString(name_);
    stream.writeTag("user", "---- user can modify ----");
    stream.writeInt(userCanModify_);
    stream.writeTag("enab", "---- enabled ----");
    stream.writeInt(enabled_);
    for (std::uint32_t i = 1; i <= keys_.count(); ++i) {
        stream.writeTag("kkey", "---- key definition ----");
        keys_.at(i)->writeTo(stream, nullptr, nullptr);
    }
}

std::int32_t CZylKeySet::keyCount() const { return static_cast<std::int32_t>(keys_.count()); }

CZylKey* CZylKeySet::keyAt(std::int32_t index) const {
    // Callers count from 0 while the list counts from 1, so index 0 is at(1). An index outside the
    // set gives null.
    if (index < 0 || index >= keyCount()) return nullptr;
    return keys_.at(static_cast<std::uint32_t>(index) + 1);
}

CZylKey* CZylKeySet::findKey(const char* id) const { return id ? findKey(makeTag(id)) : nullptr; }

CZylKey* CZylKeySet::findKey(std::uint32_t id) const {
    for (std::uint32_t i = 1; i <= keys_.count(); ++i)
        if (keys_.at(i)->idValue() == id) return keys_.at(i);
    return nullptr;
}

CZylKey* CZylKeySet::findKeyByName(const char* name) const {
    if (!name) return nullptr;
    for (std::uint32_t i = 1; i <= keys_.count(); ++i)
        if (keys_.at(i)->name() == name) return keys_.at(i);
    return nullptr;
}

// Compares the whole code, modifiers included: 0x19 does not find a key bound to 0x40019. When
// several keys share a code, the first in the set is returned.
CZylKey* CZylKeySet::findKeyByCode(std::uint32_t code) const {
    for (std::uint32_t i = 1; i <= keys_.count(); ++i)
        if (keys_.at(i)->code() == code) return keys_.at(i);
    return nullptr;
}

// Takes ownership and keeps each ID once per set. The caller's pointer may be dead afterwards,
// because a key with a known ID is merged into the existing one and deleted.
void CZylKeySet::addKey(CZylKey* key) {
    if (!key) return;
    if (CZylKey* existing = findKey(key->idValue())) {
        // Going on with the same object would delete a key that is still in the list.
        if (existing == key) return;
        existing->copyFrom(*key);
        delete key;
        return;
    }
    key->setInSet(true);
    keys_.append(key);
}

StringSB CZylKeySet::name() const { return name_; }
std::uint32_t CZylKeySet::tag() const { return makeTag(tag_); }
std::int32_t CZylKeySet::userCanModify() const { return userCanModify_; }
std::int32_t CZylKeySet::isEnabled() const { return enabled_; }
void CZylKeySet::setEnabled(std::int32_t enabled) { enabled_ = enabled; }
bool CZylKeySet::hasKey(std::uint32_t id) const { return findKey(id) != nullptr; }

// ---- CZylKeyManager ----

namespace {

// What the manager holds, as one text: the sets and their keys with their bindings.
std::string keysHeld(const CZylKeyManager& manager) {
    // save compares two of these texts to tell whether anything changed, so only what is listed
    // here counts for it. Names are appended separately because they may be longer than line,
    // while the numbers fit it at their longest.
    std::string text;
    char line[64];
    for (std::int32_t i = 0; i < manager.setCount(); ++i) {
        const CZylKeySet& set = *manager.setAt(i);
        std::snprintf(line, sizeof line, "set %08x %d\n", static_cast<unsigned>(set.tag()), set.isEnabled());
        text += line;
        for (std::int32_t k = 0; k < set.keyCount(); ++k) {
            const CZylKey& key = *set.keyAt(k);
            std::snprintf(line, sizeof line, "%08x %08x %d ", static_cast<unsigned>(key.idValue()),
                          static_cast<unsigned>(key.code()), key.enabled());
            text.append(line).append(key.name().text()).append("\n");
        }
    }
    return text;
}

}  // namespace

// Construction only names the file and reads nothing, which is why the scratch manager in load
// starts without sets.
CZylKeyManager::CZylKeyManager() : CZylKeyManager("system\\default.key") {}

CZylKeyManager::CZylKeyManager(const char* fileName) : fileName_(fileName) {}

int CZylKeyManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case kTagComm:
            stream.readString(comments_);
            return 1;
        case kTagKset: {
            // The set's tag stands on a line of its own ahead of the set's block, so it is read
            // here and not in CZylKeySet::handleTag.
            const std::uint32_t tag = readIdLine(stream);
            CZylKeySet* set = lookupSet(tag);
            std::unique_ptr<CZylKeySet> created;
            if (!set) {
                // A set not known yet starts unnamed and open to changes by the user until its
                // block says otherwise. A known set is read into directly and keeps the keys that
                // the file does not mention.
                created = std::make_unique<CZylKeySet>(tag, "", 1);
                set = created.get();
            }
            set->readFrom(stream, 1);
            // Appended only once the read has finished; if it ends in an exception, the unique_ptr
            // frees the partly read set and the manager never lists it.
            if (created) sets_.append(created.release());
            return 1;
        }
        case kTagVers: {
            // The number has to be taken off the stream so that the next tag is found, but nothing
            // depends on its value.
            std::int32_t ignored = 0;
            stream.readInt(ignored);
            return 1;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CZylKeyManager::writeBody(CStream& stream) {
    stream.writeTag("vers", "---- configuration version ----");
    stream.writeInt(version_);
    if (!comments_.isEmpty()) {
        stream.writeTag("comm", "---- configuration comments ----");
        stream.writeString(comments_);
    }
    for (std::uint32_t i = 1; i <= sets_.count(); ++i) {
        CZylKeySet* set = sets_.at(i);
        stream.writeTag("kset", "---- key set ----");
        writeIdLine(stream, set->tag());
        set->writeTo(stream, nullptr, nullptr);
    }
}

void CZylKeyManager::load(const char* fileName) {
    if (fileName) fileName_ = fileName;
    beforeLoad();
    // Does nothing when sets exist, so a second load reads the file over the current bindings
    // without going back to the defaults first.
    buildDefaultSets();
    CPodFileStream stream("", fileName_.text(), "rb", "none", CStream::kTextMode);
    if (stream.isOpen()) {
        // A damaged file is set aside before it touches a key: the sets keep their defaults.
        // The check reads it into a manager of its own, which makes the sets the file names.
        readStateFile(
            stream,
            [](CStream& file) {
                CZylKeyManager scratch;
                scratch.readFrom(file, 1);
            },
            [this](CStream& file) { readFrom(file, 1); });
    }
    // Taken whether or not a file was read, as the state that save compares with when a write
    // fails.
    keysAtLoad_ = keysHeld(*this);
}

void CZylKeyManager::beforeLoad() {}

bool CZylKeyManager::save(const char* fileName) {
    if (fileName) fileName_ = fileName;
    // Written whole or not at all: a save cut short must not leave a key file that makes
    // every later start fail.
    CReplacingFileStream stream("", fileName_.text(), "w", "none", 1, CStream::kTextMode);
    if (stream.isOpen()) {
        writeTo(stream, nullptr, nullptr);
        // Nothing counts as saved until commit succeeds. The comparison text is then renewed, so a
        // later failed save is measured against these bindings.
        if (stream.commit()) {
            keysAtLoad_ = keysHeld(*this);
            return true;
        }
    }
    // Where no file was and no key changed since the load, the next start has them all the
    // same: nothing is lost.
    std::string disk;
    const bool fileThere = platform::resolvePath(fileName_.text(), disk) && access(disk.c_str(), F_OK) == 0;
    // With a file in place the failure is reported even if no key changed; without one, only a
    // changed key brings a report. The result is false either way.
    if (fileThere || keysHeld(*this) != keysAtLoad_) reportUnsavedFile(fileName_.text());
    return false;
}

void CZylKeyManager::buildDefaultSets() {
    if (sets_.count() != 0) return;
    for (const SBuiltinKeySet& table : builtinKeySets()) {
        if (!table.name || !*table.name) continue;
        auto* set = new CZylKeySet(makeTag(table.tag), table.name, table.userCanModify);
        for (const SBuiltinKey& entry : table.keys) {
            // An entry without an ID ends the table's list.
            if (!entry.id) break;
            // Created with code 0, since applyPlatformBinding sets the real one and may replace
            // the label.
            auto* key = new CZylKey(makeTag(entry.id), entry.label, 0, entry.userDefinable);
            key->setInSet(true);
            applyPlatformBinding(*key, entry.scanCode | entry.modifier);
            // The last use of key: if a table repeats an ID, addKey copies the entry over the
            // earlier key and deletes this object.
            set->addKey(key);
        }
        sets_.append(set);
    }
}

// Resets codes in place, so pointers to keys remain valid. Enabled marks, keys the tables lack and
// sets they do not name are left alone.
void CZylKeyManager::restoreDefaults() {
    if (sets_.count() == 0) {
        buildDefaultSets();
        return;
    }
    for (const SBuiltinKeySet& table : builtinKeySets()) {
        CZylKeySet* set = lookupSet(makeTag(table.tag));
        if (!set) continue;
        for (const SBuiltinKey& entry : table.keys) {
            if (!entry.id) break;
            if (CZylKey* key = set->findKey(makeTag(entry.id)))
                applyPlatformBinding(*key, entry.scanCode | entry.modifier);
        }
    }
}

std::int32_t CZylKeyManager::setCount() const { return static_cast<std::int32_t>(sets_.count()); }

CZylKeySet* CZylKeyManager::setAt(std::int32_t index) const {
    if (index < 0 || index >= setCount()) return nullptr;
    return sets_.at(static_cast<std::uint32_t>(index) + 1);
}

CZylKeySet* CZylKeyManager::lookupSetByName(const char* name) const {
    if (!name) return nullptr;
    for (std::uint32_t i = 1; i <= sets_.count(); ++i)
        if (sets_.at(i)->name() == name) return sets_.at(i);
    return nullptr;
}

CZylKeySet* CZylKeyManager::lookupSet(std::uint32_t tag) const {
    for (std::uint32_t i = 1; i <= sets_.count(); ++i)
        if (sets_.at(i)->tag() == tag) return sets_.at(i);
    return nullptr;
}

// Sets are searched in list order, so an ID present in two of them resolves to the earlier one.
// After a load, the sets that only the file names come behind the built-in ones.
CZylKey* CZylKeyManager::findKey(std::uint32_t id) const {
    for (std::uint32_t i = 1; i <= sets_.count(); ++i)
        if (CZylKey* key = sets_.at(i)->findKey(id)) return key;
    return nullptr;
}

CZylKey* CZylKeyManager::findKeyById(const char* id) const { return id ? findKey(makeTag(id)) : nullptr; }

CZylKey* CZylKeyManager::findKeyByCode(std::uint32_t code) const {
    for (std::uint32_t i = 1; i <= sets_.count(); ++i)
        if (CZylKey* key = sets_.at(i)->findKeyByCode(code)) return key;
    return nullptr;
}

int CZylKeyManager::isKeyIdDown(const char* id) const {
    const CZylKey* key = findKeyById(id);
    return key ? isCodeDown(key->code()) : 0;
}

int CZylKeyManager::isCodeDown(std::uint32_t code) const {
    // The same exact match as isKeyCodeDown, using the manager's own modifier queries.
    return isDown(code & 0xFFFF) && (code & kKeyModifierMask) == modifierState() ? 1 : 0;
}

bool CZylKeyManager::isShiftDown() const { return isDown(kScanLeftShift) || isDown(kScanRightShift); }
bool CZylKeyManager::isControlDown() const { return isDown(kScanControl); }
bool CZylKeyManager::isAltDown() const { return isDown(kScanAlt); }
bool CZylKeyManager::isMetaDown() const { return isDown(kKeyApplication); }

void CZylKeyManager::releaseKeyId(const char* id) {
    if (const CZylKey* key = findKeyById(id)) releaseCode(key->code());
}

void CZylKeyManager::releaseCode(std::uint32_t code) { releaseKeyCode(code); }

std::uint32_t CZylKeyManager::modifierState() const {
    std::uint32_t state = 0;
    if (isShiftDown()) state |= kKeyShift;
    if (isMetaDown()) state |= kKeyMeta;
    if (isAltDown()) state |= kKeyAlt;
    if (isControlDown()) state |= kKeyControl;
    return state;
}

void CZylKeyManager::addKey(std::uint32_t id, const char* name, const char* setName, std::uint32_t scanCode,
                            std::uint32_t modifier) {
    // Looks through all sets, not just the named one: a key already known, perhaps from the file,
    // keeps its binding. An unknown set name ends the call silently too.
    if (isIdUsed(id)) return;
    CZylKeySet* set = lookupSetByName(setName);
    if (!set) return;
    auto* key = new CZylKey(id, name, scanCode | modifier, 1);
    key->setInSet(true);
    set->addKey(key);
}

CZylKey* CZylKeyManager::defineKey(std::uint32_t id, const char* name, std::uint32_t code) {
    // A key that exists is returned as it stands, with name and code ignored, so a binding read
    // from the file wins over the caller's default.
    if (CZylKey* key = findKey(id)) return key;
    CZylKeySet* set = lookupSetByName("Global Keys");
    if (!set) return nullptr;
    auto* key = new CZylKey(id, name ? name : "", code, 1);
    key->setInSet(true);
    set->addKey(key);
    // Still valid after addKey: the search above found the ID in no set, so the key was appended
    // and not merged and deleted.
    return key;
}

void CZylKeyManager::rebindKey(CZylKey* key, std::uint32_t scanCode, std::uint32_t modifier) {
    const std::uint32_t code = scanCode | modifier;
    // Takes the combination from all keys in all sets first. If one key holds 0x19 and another is
    // bound to 0x19, the first ends with code 0, which is unbound.
    for (std::uint32_t i = 1; i <= sets_.count(); ++i) {
        const CZylKeySet* set = sets_.at(i);
        for (std::int32_t k = 0; k < set->keyCount(); ++k)
            if (set->keyAt(k)->code() == code) set->keyAt(k)->setCode(0);
    }
    // Has to follow the loop, which also clears this key if it already held the combination. With
    // a null key the combination is left free.
    if (key) key->setCode(code);
}

void CZylKeyManager::rebindKeyId(const char* id, std::uint32_t scanCode, std::uint32_t modifier) {
    rebindKey(findKeyById(id), scanCode, modifier);
}

StringSB CZylKeyManager::fileName() const { return fileName_; }

StringSB CZylKeyManager::keyName(std::uint32_t code) const {
    StringSB text;
    if (code == 0) return text;
    // Prefixes have a fixed order, so 0x5001E always begins with Control-Shift-.
    if (code & kKeyMeta) text += "Meta-";
    if (code & kKeyAlt) text += "Alt-";
    if (code & kKeyControl) text += "Control-";
    if (code & kKeyShift) text += "Shift-";
    // Bit 25 asks for one name for the left and right Control and Shift keys.
    const auto word = static_cast<std::int32_t>(((code | 0x200) & 0xFFFF) << 16);
    char name[255];
    // The word is laid out like a key message's second parameter. For 0x5001E the mask drops the
    // modifiers and leaves 0x21E, shifted to 0x021E0000. An extended code such as 0x148 keeps its
    // 0x100, which lands on bit 24, the extended-key flag.
    platform::keyNameText(word, name, sizeof name);
    text += name;
    return text;
}

StringSB CZylKeyManager::keyNameOf(std::uint32_t id) const {
    const CZylKey* key = findKey(id);
    // An unknown ID and an unbound key both give empty text.
    return key ? keyName(key->code()) : StringSB();
}

int CZylKeyManager::isCodeBound(std::uint32_t scanCode, std::uint32_t modifier) const {
    return findKeyByCode(scanCode | modifier) ? 1 : 0;
}

int CZylKeyManager::isIdUsed(std::uint32_t id) const { return findKey(id) ? 1 : 0; }
