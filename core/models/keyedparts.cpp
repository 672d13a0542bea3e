/*
 * Reads named model parts from tagged objects or from word lines, then poses and shows them
 * through the keyframe model manager they are bound to. A manager object holds the list and fans
 * its calls out to the parts; a part turns its hide mode and key into a visibility and hands both
 * on by name. Parts have to be added before the binding call, because that call writes the pointer
 * into the parts already in the list. Reading a key back prefers the model's value over the stored
 * one.
 */
#include "core/models/keyedparts.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/base/numtext.h"
#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "core/models/modelmanager.h"
#include "support/gtfo.h"
#include "support/tag.h"

// Tested as a bit mask: 2 and 3 turn the name check on, 0 and 1 leave it off.
int debugKeyedParts = 0;

namespace {

constexpr std::uint32_t kKeyedModelCode = makeTag("comp");

// The texture info of a part line: one value, then eight.
constexpr std::uint32_t kWordsWithTextureInfo = 12;

// Whole turns are dropped, but exactly 1 is kept because the tests are strict: 1.15 gives 0.15,
// 2.0 gives 0 and 1.0 stays 1.0. A negative key counts back from 1, so -2.25 becomes 2.25, then
// 0.25, then 0.75.
float wrapKeyedPartKey(float v) {
    if (v > 1.0f) v -= std::trunc(v);
    if (v < 0.0f) {
        float w = -v;
        if (w > 1.0f) w -= std::trunc(w);
        v = 1.0f - w;
    }
    return v;
}

}  // namespace

// ---- one part ----

std::int32_t CKeyedPart::hideModeByName(const char* keyword) {
    static const struct {
        const char* name;
        std::int32_t mode;
    } kModes[] = {{"Never", kNever}, {"Always", kAlways}, {"Zero", kZero},
                  {"One", kOne},     {"Custom", kCustom}, {"Ostrel", kOstrel}};
    for (const auto& m : kModes)
        if (std::strcmp(keyword, m.name) == 0) return m.mode;
    GTFO("Invalid Hide Mode");
    return kNever;
}

int CKeyedPart::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("hide"): {
            StringSB keyword;
            stream.readString(keyword);
            hideMode = hideModeByName(keyword.text());
            return kHandled;
        }
        case makeTag("visi"):
            stream.readFloat(visibility);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CKeyedPart::applyKey(float value) {
    // The key is stored before the test below, so an unbound or unnamed part still reports it,
    // while its visibility stays untouched.
    key = value;
    if (!modelManager || name.isEmpty()) return;
    float shown = visibility;
    // Never, Always, Zero and One overwrite the stored visibility, so a later switch to Custom
    // shows the last forced value, not the one that was read. Ostrel only thresholds it: 0.5 is
    // handed on as 0 and stays 0.5.
    switch (hideMode) {
        case kNever:
            shown = visibility = 1.0f;
            break;
        case kAlways:
            shown = visibility = 0.0f;
            break;
        case kZero:
            // The comparison is exact: a key of 0.0001 already shows the part.
            shown = visibility = value == 0.0f ? 0.0f : 1.0f;
            break;
        case kOne:
            shown = visibility = value == 1.0f ? 0.0f : 1.0f;
            break;
        case kOstrel:
            shown = visibility >= 1.0f ? 1.0f : 0.0f;
            break;
        default:  // Custom, and modes of no meaning: the stored visibility
            break;
    }
    modelManager->setPartKey(name.text(), shown, value);
}

void CKeyedPart::assign(const CKeyedPart& other) {
    if (&other == this) return;
    name = other.name;
    hideMode = other.hideMode;
    modelManager = other.modelManager;
    visibility = other.visibility;
    key = other.key;
    alpha = other.alpha;
    if (!other.textureInfo) return;
    textureInfo.reset(new (std::nothrow) SPartTextureInfo(*other.textureInfo));
    if (!textureInfo) GTFO("Unable to allocate part texture info structure");
}

void CKeyedPart::checkName() {
    if (!modelManager) return;
    if ((debugKeyedParts & 2) == 0) return;
    // The first part of the model answers 0, as does a manager without a 'comp' model.
    if (modelManager->findPartIndex(name.text(), kKeyedModelCode) > 0) return;
    GTFO("Invalid Part Name: %s", name.text());
}

float CKeyedPart::currentKey() const {
    // Both values start from the part's own state, so a lookup that leaves them alone yields the
    // stored key. The visibility is fetched only because the call takes both.
    float shown = visibility, current = key;
    if (modelManager && !name.isEmpty()) modelManager->getPartState(name.text(), shown, current, kKeyedModelCode);
    return current;
}

// ---- the manager ----

CKeyedPartManager::~CKeyedPartManager() { delete parts; }

int CKeyedPartManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("part"): {
            auto part = std::make_unique<CKeyedPart>();
            part->readFrom(stream, 1);
            append(part.release());
            return kHandled;
        }
        case makeTag("nvrt"):
            inverted = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Takes ownership of the part and deletes it if no list can be made, so the caller must not rely
// on the pointer afterwards.
void CKeyedPartManager::append(CKeyedPart* part) {
    if (!parts) parts = new (std::nothrow) CKeyedPartList;
    if (!parts) {
        GTFO("Unbale to allocate part list");
        delete part;
        return;
    }
    parts->append(part);
}

void CKeyedPartManager::readPartList(const StringSB& line) {
    StringList words(false);
    splitStringList(line, words);
    const std::uint32_t n = words.count();
    if (n == 0) return;
    auto part = std::make_unique<CKeyedPart>();
    part->name = *words.at(1);
    if (n >= 2) part->hideMode = CKeyedPart::hideModeByName(words.at(2)->text());
    if (n >= 3) part->visibility = static_cast<float>(textToDouble(words.at(3)->text()));
    // Three words for name, mode and visibility plus nine values make 12. Word 4 is the first
    // value and words 5 to 12 fill rest[0] to rest[7]; with another count the words after the
    // third are ignored.
    if (n == kWordsWithTextureInfo) {
        part->textureInfo.reset(new (std::nothrow) SPartTextureInfo);
        if (!part->textureInfo) {
            GTFO("Unable to allocate part texture info structure");
        } else {
            part->textureInfo->first = textToInt(words.at(4)->text());
            for (std::uint32_t i = 0; i < 8; ++i) part->textureInfo->rest[i] = textToInt(words.at(5 + i)->text());
        }
    }
    append(part.release());
}

void CKeyedPartManager::readPartList(CStream& stream) {
    StringSB line;
    stream.readString(line);
    readPartList(line);
}

void CKeyedPartManager::setModelManager(CModelManager* manager) {
    // The cast gives null for another kind of manager, and for null itself, which unbinds the
    // parts.
    auto* keyframes = dynamic_cast<CKeyframeModelManager*>(manager);
    for (std::uint32_t i = 1; i <= getCount(); ++i) parts->at(i)->modelManager = keyframes;
}

void CKeyedPartManager::resolveParts() {
    for (std::uint32_t i = 1; i <= getCount(); ++i) parts->at(i)->checkName();
}

void CKeyedPartManager::setHideMode(std::int32_t mode) {
    for (std::uint32_t i = 1; i <= getCount(); ++i) parts->at(i)->hideMode = mode;
}

std::int32_t CKeyedPartManager::getHideMode() const { return isEmpty() ? CKeyedPart::kNever : parts->at(1)->hideMode; }

void CKeyedPartManager::setCustomHideValue(float value) {
    // Lasts only in Custom, Ostrel and unlisted modes; the others replace it at the next key
    // applied to a bound, named part.
    for (std::uint32_t i = 1; i <= getCount(); ++i) parts->at(i)->visibility = value;
}

void CKeyedPartManager::setKeyValue(float value) {
    const float key = inverted ? 1.0f - value : value;
    for (std::uint32_t i = 1; i <= getCount(); ++i) parts->at(i)->applyKey(key);
}

void CKeyedPartManager::advanceKeyValue(float delta) {
    for (std::uint32_t i = 1; i <= getCount(); ++i) {
        CKeyedPart* part = parts->at(i);
        // Each part starts from its own key, so parts that differ stay apart, and the hide mode is
        // applied afresh to the wrapped key.
        part->applyKey(wrapKeyedPartKey(part->currentKey() + delta));
    }
}

float CKeyedPartManager::getKeyValue() const {
    if (isEmpty()) return 0.0f;
    const float x = parts->at(1)->currentKey();
    if (!inverted) return x;
    const float v = 1.0f - x;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void CKeyedPartManager::setFrame(int frame) {
    for (std::uint32_t i = 1; i <= getCount(); ++i) {
        const CKeyedPart* part = parts->at(i);
        if (part->modelManager && !part->name.isEmpty()) part->modelManager->setPartFrame(part->name.text(), frame);
    }
}

void CKeyedPartManager::setAlpha(float value) {
    for (std::uint32_t i = 1; i <= getCount(); ++i) parts->at(i)->alpha = value;
}

float CKeyedPartManager::getAlpha() const { return isEmpty() ? 1.0f : parts->at(1)->alpha; }

CKeyedPart* CKeyedPartManager::getPart(std::uint32_t index) const {
    // The count is 0 without a list, so this test also keeps a null list from being dereferenced.
    return index >= 1 && index <= getCount() ? parts->at(index) : nullptr;
}

float CKeyedPartManager::getPartVisibility(std::uint32_t index) const {
    const CKeyedPart* part = getPart(index);
    return part ? part->visibility : 0.0f;
}

CKeyedPartManager* CKeyedPartManager::clone() const {
    auto* copy = new CKeyedPartManager;
    copy->inverted = inverted;
    for (std::uint32_t i = 1; i <= getCount(); ++i) {
        auto* part = new CKeyedPart;
        // The binding is copied too, so the clone drives the same model manager at once. The
        // caller owns the clone.
        part->assign(*parts->at(i));
        copy->append(part);
    }
    return copy;
}
