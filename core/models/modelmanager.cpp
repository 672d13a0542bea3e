/*
 * Keeps a set of reference-counted models under four-character codes and chooses which one is
 * current, by code, by size on screen or by distance. Entries come from a description stream or
 * from direct calls and all pass through takeIn, which sets the shadow model apart and refreshes
 * the key copies and the texture list. Entries naming one file can share a model, so each holds
 * its own reference. Drawing and hit tests go to the current model. The keyframe and articulated
 * managers pass part changes on to the models of the entries, and articulated part queries read
 * the simulation model.
 */
#include "core/models/modelmanager.h"

#include "core/models/articmodel.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "core/base/stream.h"
#include "core/math/xform.h"
#include "core/models/model.h"
#include "core/object/zylinstance.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "core/models/modelworld.h"

namespace {

constexpr std::uint32_t kComp = makeTag("comp");
constexpr std::uint32_t kShadow = makeTag("shdw");

// Numbers the managers in the order they are made. The first gets shadow_00000001.raw and the
// tenth shadow_0000000A.raw, so no two share an image name; copyFrom leaves the name alone for the
// same reason.
std::uint32_t shadowCounter = 0;

// The description files being read, so that a file naming itself (or one that names it) is
// passed over instead of read without end.
std::vector<StringSB>& filesBeingRead() {
    // One list for all managers, used as a stack: a name is on it only while its file is being
    // read.
    static std::vector<StringSB> files;
    return files;
}

// A model stands for the files of its registered name, which keeps the first
// CModel::kNameLength characters of a file name: a longer name repeated still finds its model.
bool modelNamesFile(const CModel* model, const char* file) {
    const char* name = model->name();
    // strnlen caps the file's length at kNameLength, so a file name longer than that still agrees
    // in length with the shortened registered name. Upper and lower case count as equal.
    return strncasecmp(name, file, CModel::kNameLength) == 0 && std::strlen(name) == strnlen(file, CModel::kNameLength);
}

}  // namespace

void CModelManagerInfo::collectFileNames(StringList& list) {
    StringSB path("models\\");
    path += fileName;
    list.append(new StringSB(path));
    if (model) model->collectFileNames(list);
}

CModelManager::CModelManager() { std::snprintf(shadowImage_, sizeof shadowImage_, "shadow_%08X.raw", ++shadowCounter); }

// A virtual call in a destructor reaches only this class's version. By now the derived parts are
// gone, so their clear could not run.
CModelManager::~CModelManager() { clear(); }

// Takes the first free slot inside the manager and goes to the heap only when all are used. With
// slots 0 and 2 taken the mask is 0101, slot 1 is chosen and the mask becomes 0111. The mask needs
// one bit per slot, so kEntrySlots must not exceed the bits of an unsigned int. The stored file
// name is cut to 15 characters, and a null name becomes empty.
CModelManagerInfo* CModelManager::newEntry(const char* file, CModel* model, std::uint32_t code) {
    CModelManagerInfo* entry = nullptr;
    for (int i = 0; i < kEntrySlots && !entry; ++i)
        if (!(entrySlotsUsed_ >> i & 1u)) {
            entrySlotsUsed_ |= 1u << i;
            entry = new (entrySlots_[i]) CModelManagerInfo;
        }
    if (!entry) entry = new CModelManagerInfo;
    std::snprintf(entry->fileName, sizeof entry->fileName, "%.15s", file ? file : "");
    entry->model = model;
    entry->code = code;
    return entry;
}

// The address tells where the entry came from. One in a slot is only destroyed and its bit
// cleared, since that storage belongs to the manager; delete is for heap entries alone. The model
// reference is not released here, so callers do that first.
void CModelManager::deleteEntry(CModelManagerInfo* entry) {
    for (int i = 0; i < kEntrySlots; ++i)
        if (entry == reinterpret_cast<CModelManagerInfo*>(entrySlots_[i])) {
            entry->~CModelManagerInfo();
            entrySlotsUsed_ &= ~(1u << i);
            return;
        }
    delete entry;
}

// Must follow any change of models. getTextureCount builds the list again when next asked.
void CModelManager::dropTextureCache() {
    delete textureCache_;
    textureCache_ = nullptr;
}

// Keeps the current entry and model in step. It neither changes currentCode_ nor calls
// modelChanged; the select methods do both themselves.
void CModelManager::makeCurrent(CModelManagerInfo* entry) {
    currentEntry_ = entry;
    currentModel_ = entry ? entry->model : nullptr;
}

// levelKeys_ copies the code, size and model of the first entries for selectByPixels. It has to be
// refreshed after anything that adds, removes, reorders or reloads entries, or the selection would
// work with old sizes and model pointers. Keys beyond the entry count may be stale, but they are
// not read.
void CModelManager::noteLevelKeys() {
    const std::size_t keyed = std::min<std::size_t>(entries_.size(), kEntrySlots);
    for (std::size_t i = 0; i < keyed; ++i) levelKeys_[i] = {entries_[i]->code, entries_[i]->pixels, entries_[i]->model};
}

CModelManagerInfo* CModelManager::entryHolding(const CModel* model) const {
    if (!model) return nullptr;
    for (CModelManagerInfo* entry : entries_)
        if (entry->model == model) return entry;
    return nullptr;
}

// Levels and variants that name one file share one model (counted once per entry), also where
// the class does not share models between objects: the part keys and frames reach every entry
// alike, so one copy per file carries them all, and a description cannot load a file once per
// line.
CModel* CModelManager::heldModel(const char* file, std::uint32_t classTag) const {
    // A class tag of 0 means that the class was not noted, as for models handed in directly or
    // loaded by loadModel. Such models are not shared by file name.
    if (!classTag || !file) return nullptr;
    if (shadow_ && shadowClass_ == classTag && modelNamesFile(shadow_, file)) return shadow_;
    // From the last entry back: a repeated file is most often the one just read.
    for (auto at = entries_.rbegin(); at != entries_.rend(); ++at) {
        const CModelManagerInfo* entry = *at;
        if (entry->model && entry->classTag == classTag && modelNamesFile(entry->model, file)) return entry->model;
    }
    return nullptr;
}

// Every entry releases its model once when it goes, so a model that is handed out again needs one
// more reference first.
CModel* CModelManager::makeModel(const char* file, std::uint32_t classTag) {
    if (CModel* held = heldModel(file, classTag)) {
        held->addReference();
        return held;
    }
    return createModelByTag(file, classTag);
}

CModelManagerInfo* CModelManager::noteClass(CModelManagerInfo* entry, CModel* model, std::uint32_t classTag) {
    // insertEntry returns null when the model became the shadow, so a null entry together with a
    // model equal to shadow_ identifies that case. The class is kept because heldModel shares a
    // model only within one class.
    if (entry)
        entry->classTag = classTag;
    else if (model && model == shadow_)
        shadowClass_ = classTag;
    return entry;
}

// Counts the entries read from descriptions, including shadows and those whose model cannot be
// made. Removing an entry does not lower the count; only clear resets it.
bool CModelManager::roomForEntry() {
    if (++entriesRead_ <= kMaxEntries) return true;
    GTFO("Too many model entries in model manager.  Max is %u", static_cast<unsigned>(kMaxEntries));
    return false;
}

// Takes over the entry and its model reference. A shadow entry is used up: its model moves to
// shadow_ and the entry is deleted, so the caller must not touch it afterwards.
void CModelManager::takeIn(CModelManagerInfo* entry) {
    if (entry->code == kShadow) {
        // If the new shadow is the same model as the old one, makeModel has already added a
        // reference, so this release does not destroy it.
        if (shadow_) shadow_->release();
        shadow_ = entry->model;
        shadowClass_ = 0;  // a model handed in; the maker notes its class after
        if (shadow_) shadow_->setDayFlag(dayFlagValue_);
        deleteEntry(entry);
        dropTextureCache();
        return;
    }
    entries_.push_back(entry);
    noteLevelKeys();
    // The first entry becomes current at once, so a manager with one model can draw without a
    // select call. currentCode_ stays as it is.
    if (entries_.size() == 1) makeCurrent(entry);
    if (entry->model) entry->model->setDayFlag(dayFlagValue_);
    dropTextureCache();
}

void CMovingModelManager::takeIn(CModelManagerInfo* entry) {
    // Tested before the base call, which deletes the entry if it is a shadow.
    const bool simulation = entry->code == simulationCode_;
    CModelManager::takeIn(entry);
    if (!simulation) return;
    const std::uint32_t saved = currentCode_;
    // Finds the simulation model by selecting its code for a moment and then going back to the
    // saved code. If no entry has the saved code, the second call changes nothing and the
    // simulation model stays current.
    selectByCode(simulationCode_);
    simulationModel_ = currentModel_;
    selectByCode(saved);
}

// Null means either that no model could be made or that the model became the shadow, so it is not
// by itself a sign of failure. The other add methods answer in the same way.
CModelManagerInfo* CModelManager::addEntryOfClass(const char* file, std::uint32_t code, std::uint32_t classTag,
                                                  std::int32_t pixels) {
    CModel* model = makeModel(file, classTag);
    return model ? noteClass(insertEntry(file, model, code, pixels), model, classTag) : nullptr;
}

CModelManagerInfo* CModelManager::addEntry(const char* file, std::uint32_t code, std::int32_t pixels) {
    const std::uint32_t classTag = modelClassByExtension(file);
    // An extension without a model class gives tag 0, and then no entry is made.
    CModel* model = classTag ? makeModel(file, classTag) : nullptr;
    return model ? noteClass(insertEntry(file, model, code, pixels), model, classTag) : nullptr;
}

CModelManagerInfo* CModelManager::addDistanceEntry(const char* file, std::uint32_t code, float nearDistance,
                                                   float farDistance) {
    const std::uint32_t classTag = modelClassByExtension(file);
    CModel* model = classTag ? makeModel(file, classTag) : nullptr;
    return model ? noteClass(insertDistanceEntry(file, model, code, nearDistance, farDistance), model, classTag)
                 : nullptr;
}

CModelManagerInfo* CModelManager::insertEntry(const char* file, CModel* model, std::uint32_t code,
                                              std::int32_t pixels) {
    CModelManagerInfo* entry = newEntry(file, model, code);
    // Set before takeIn, which copies the size into levelKeys_.
    entry->pixels = pixels;
    takeIn(entry);
    return code == kShadow ? nullptr : entry;  // a shadow entry is gone into the shadow model
}

CModelManagerInfo* CModelManager::insertDistanceEntry(const char* file, CModel* model, std::uint32_t code,
                                                      float nearDistance, float farDistance) {
    CModelManagerInfo* entry = newEntry(file, model, code);
    entry->nearDistance = nearDistance;
    entry->farDistance = farDistance;
    takeIn(entry);
    return code == kShadow ? nullptr : entry;
}

// Removes the first entry with the code; later ones with the same code stay.
void CModelManager::removeEntry(std::uint32_t code) {
    for (auto at = entries_.begin(); at != entries_.end(); ++at) {
        CModelManagerInfo* entry = *at;
        if (entry->code != code) continue;
        // Erased before the search for another holder, so that entryHolding cannot find the entry
        // that is about to go.
        entries_.erase(at);
        noteLevelKeys();
        // The current model stays while another entry holds it.
        if (currentModel_ && currentModel_ == entry->model) {
            if (CModelManagerInfo* holder = entryHolding(currentModel_)) {
                if (currentEntry_ == entry) currentEntry_ = holder;
            } else {
                currentModel_ = nullptr;
            }
        }
        if (currentEntry_ == entry) currentEntry_ = nullptr;
        if (entry->model) entry->model->release();
        deleteEntry(entry);
        dropTextureCache();
        return;
    }
}

void CMovingModelManager::removeEntry(std::uint32_t code) {
    CModelManager::removeEntry(code);
    // The pointer is only compared, not followed, since the base call may just have released the
    // last reference to that model.
    if (!entryHolding(simulationModel_)) simulationModel_ = nullptr;
}

// Accepts a model that no entry holds; then there is no current entry. If several entries share
// the model, the first is taken. currentCode_ is not changed.
void CModelManager::setCurrentModel(CModel* model) {
    CModel* before = currentModel_;
    currentModel_ = model;
    currentEntry_ = nullptr;
    for (CModelManagerInfo* entry : entries_)
        if (entry->model == model) {
            currentEntry_ = entry;
            break;
        }
    modelChanged(before, model);
}

// Returns 0 when the model was selected and 1 when the code is unknown or its entry has no model.
// In the second case the current model stays.
int CModelManager::selectByCode(std::uint32_t code) {
    CModelManagerInfo* entry = findEntryByCode(code);
    if (!entry || !entry->model) return 1;
    CModel* before = currentModel_;
    makeCurrent(entry);
    currentCode_ = entry->code;
    modelChanged(before, currentModel_);
    return 0;
}

const char* CModelManager::getCurrentModelName() const {
    // One buffer serves all managers, so the returned text lasts only until the next call on any
    // of them.
    static StringSB buffer;
    if (currentModel_)
        currentModel_->getName(buffer);
    else
        buffer = "none";
    return buffer.text();
}

// Prefers the comp entry and falls back on the first one. An empty manager keeps its state, and
// modelChanged is then told the same model twice.
void CModelManager::selectDefault() {
    CModelManagerInfo* chosen = findEntryByCode(kComp);
    if (!chosen && !entries_.empty()) chosen = entries_.front();
    CModel* before = currentModel_;
    if (chosen) {
        makeCurrent(chosen);
        currentCode_ = chosen->code;
    }
    modelChanged(before, currentModel_);
}

// Picks the entry of the current code whose size is nearest to the wanted one. It returns 1 on
// every path, so the result does not tell whether the model changed.
int CModelManager::selectByPixels(std::int32_t pixels) {
    if (pixels < 0) {
        selectDefault();
        return 1;
    }
    // In floating point, so that a last size of 0 lets any positive size through.
    const double last = lastPixels_;
    // A change below 15 percent is ignored, which keeps the model from flickering between levels:
    // from 100, a size of 110 does nothing and 120 selects anew. A last size below zero lets any
    // size through. If the last size and the new one are both 0, the quotient is NaN, the test
    // fails and nothing changes.
    const double change = std::fabs(static_cast<double>(pixels) - last) / last;
    if (!(change >= 0.15 || last < 0.0)) return 1;
    // The first entries' keys from the manager itself, the others' from the entries.
    const std::size_t count = entries_.size();
    const std::size_t keyed = std::min<std::size_t>(count, kEntrySlots);
    std::int32_t top = 0;
    for (std::size_t i = 0; i < keyed; ++i)
        if (levelKeys_[i].code == currentCode_ && levelKeys_[i].pixels > top) top = levelKeys_[i].pixels;
    for (std::size_t i = keyed; i < count; ++i)
        if (entries_[i]->code == currentCode_ && entries_[i]->pixels > top) top = entries_[i]->pixels;
    const bool keepDetail = modelWorld().keepsDetail(this);
    std::size_t chosen = count;
    std::int64_t best = 10000000;
    // The largest size is passed over unless the world keeps detail for this manager. With sizes
    // 200, 100 and 50 and 180 wanted, the choice is 100, or 200 with detail kept. On a tie the
    // earlier entry wins. If the code has only one size, nothing may be chosen and the current
    // model stays.
    const auto consider = [&](std::size_t i, std::uint32_t code, std::int32_t size) {
        if (code != currentCode_) return;
        if (size == top && !keepDetail) return;
        const std::int64_t difference = std::llabs(static_cast<std::int64_t>(size) - pixels);
        if (difference < best) {
            best = difference;
            chosen = i;
        }
    };
    for (std::size_t i = 0; i < keyed; ++i) consider(i, levelKeys_[i].code, levelKeys_[i].pixels);
    for (std::size_t i = keyed; i < count; ++i) consider(i, entries_[i]->code, entries_[i]->pixels);
    // Recorded even when no entry was chosen, so the next call measures its change from this size.
    lastPixels_ = pixels;
    if (chosen < keyed) {
        // As makeCurrent, from the copy of the entry's model.
        currentEntry_ = entries_[chosen];
        currentModel_ = levelKeys_[chosen].model;
    } else if (chosen < count) {
        makeCurrent(entries_[chosen]);
    }
    return 1;
}

// False means that nothing was looked up or no usable band was found; true means that a band holds
// the distance, even if its model was current already. Bands include their near end and exclude
// their far end, so adjoining bands do not overlap.
bool CModelManager::selectByDistance(float distance) {
    if (std::fabs(distance - lastBand_) / lastBand_ < 0.15f) return false;
    CModelManagerInfo* found = nullptr;
    for (CModelManagerInfo* entry : entries_)
        if (entry->code == currentCode_ && entry->nearDistance <= distance && distance < entry->farDistance) {
            found = entry;
            break;
        }
    if (!found || !found->model) return false;
    if (found->model != currentModel_) {
        const float toNear = std::fabs(distance - found->nearDistance);
        const float toFar = std::fabs(found->farDistance - distance);
        // Remembers the band edge nearest to the switch. With bands 0 to 50 and 50 to 200, a
        // switch at 60 stores 50, and distances between 42.5 and 57.5 are then ignored, so small
        // movements across the edge do not swap the model back and forth.
        lastBand_ = toNear < toFar ? found->nearDistance : found->farDistance;
        setCurrentModel(found->model);
        // setCurrentModel takes the first entry holding the model, which may belong to another
        // band, so the entry found here is put back.
        currentEntry_ = found;
    }
    return true;
}

CModel* CModelManager::getModelByCode(std::uint32_t code) const {
    const CModelManagerInfo* entry = findEntryByCode(code);
    return entry ? entry->model : nullptr;
}

CModelManagerInfo* CModelManager::findEntryByCode(std::uint32_t code) const {
    for (CModelManagerInfo* entry : entries_)
        if (entry->code == code) return entry;
    return nullptr;
}

// Releases each model before its entry goes, because the entry has the only pointer through which
// its reference can be given back. The current code, last size, last band and swap mode are left
// as they were.
void CModelManager::clear() {
    for (CModelManagerInfo* entry : entries_) {
        if (entry->model) entry->model->release();
        deleteEntry(entry);
    }
    entries_.clear();
    dropTextureCache();
    if (shadow_) shadow_->release();
    shadow_ = nullptr;
    shadowClass_ = 0;
    currentModel_ = nullptr;
    currentEntry_ = nullptr;
    entriesRead_ = 0;
}

void CMovingModelManager::clear() {
    CModelManager::clear();
    simulationModel_ = nullptr;
}

std::uint32_t CModelManager::getTextureCount() {
    // Built on the first request and kept until dropTextureCache. StringList counts from 1 and
    // findText gives 0 for a missing text, so a texture used by several models is counted once.
    // The names are copied because the list they come from ends with each pass.
    if (!textureCache_) {
        textureCache_ = new StringList;
        for (CModelManagerInfo* entry : entries_) {
            if (!entry->model) {
                GTFO("null model in model manager");
                return 0;
            }
            StringList names;
            entry->model->collectTextureNames(names);
            for (std::uint32_t i = 1; i <= names.count(); ++i)
                if (textureCache_->findText(*names.at(i)) == 0) textureCache_->append(new StringSB(*names.at(i)));
        }
    }
    return textureCache_->count();
}

std::int32_t CModelManager::getRadius() const {
    if (!currentModel_) {
        GTFO("Can't calculate radius for NULL model");
        return 0;
    }
    // The cast cuts off the fraction: a radius of 12.9 is returned as 12.
    return static_cast<std::int32_t>(currentModel_->getRadius());
}

void CModelManager::draw() {
    if (!currentModel_) {
        GTFO("no current model to draw");
        return;
    }
    // Must come before the draw call it is meant to affect.
    if (modelWorld().suppressesExterior(this)) currentModel_->suppressExterior(1);
    currentModel_->draw();
}

// Asks the current model to draw its shadow; the separate shadow_ model is not used here.
void CModelManager::drawShadow(const SVector& offset, const SVector& normal) {
    if (!currentModel_) {
        GTFO("no current model to draw");
        return;
    }
    currentModel_->drawShadow(offset, normal);
}

void CModelManager::drawBox() {
    if (!currentModel_) {
        GTFO("no current model to draw bounding box");
        return;
    }
    currentModel_->drawBox();
}

void CModelManager::setEnvironmentMapped(int flag) {
    if (currentModel_) currentModel_->setEnvironmentMapped(flag);
}

int CModelManager::isEnvironmentMapped() const {
    if (!currentModel_) {
        GTFO("No current model");
        return 0;
    }
    return currentModel_->isEnvironmentMapped();
}

// Only the current model is tested, so the answer can differ with the level of detail selected at
// the moment.
bool CModelManager::segmentHits(const SVector& start, const SVector& end) {
    if (!currentModel_) {
        GTFO("no current model to draw");
        return false;
    }
    return currentModel_->segmentHits(start, end);
}

bool CModelManager::segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) {
    if (!currentModel_) {
        GTFO("no current model to draw");
        return false;
    }
    return currentModel_->segmentHitNearest(start, end, hit);
}

void CModelManager::collectFileNames(StringList& list) {
    if (descriptionFile_.length() != 0) {
        StringSB path("world\\");
        path += descriptionFile_;
        list.append(new StringSB(path));
    }
    for (CModelManagerInfo* entry : entries_) entry->collectFileNames(list);
}

void CModelManager::collectEntryFileNames(StringList& list) {
    for (CModelManagerInfo* entry : entries_) entry->addFileNames(list);
}

void CModelManager::copyFrom(const CModelManager& other) {
    // Without this test, clear would empty the source as well.
    if (&other == this) return;
    clear();
    // Entries that share a model share its copy.
    std::vector<std::pair<const CModel*, CModel*>> copies;
    // Makes one clone for each source model. Its first reference belongs to the first entry that
    // asks, and each later one adds its own. If three entries hold one model, there is one clone
    // with three references.
    auto copyOf = [&copies](CModel* model) -> CModel* {
        if (!model) return nullptr;
        for (const auto& [from, to] : copies)
            if (from == model) {
                to->addReference();
                return to;
            }
        CModel* to = model->clone();
        copies.emplace_back(model, to);
        return to;
    };
    // The entry whose model is current: entries sharing that model are not all current.
    const CModelManagerInfo* currentFrom = other.currentEntry_ && other.currentEntry_->model == other.currentModel_
                                               ? other.currentEntry_
                                               : other.entryHolding(other.currentModel_);
    for (const CModelManagerInfo* from : other.entries_) {
        CModelManagerInfo* copy = newEntry(from->fileName, copyOf(from->model), from->code);
        copy->pixels = from->pixels;
        copy->nearDistance = from->nearDistance;
        copy->farDistance = from->farDistance;
        copy->index = from->index;
        copy->classTag = from->classTag;
        // Comparing entries and not models keeps the right code when several entries share the
        // current model. If the source has no current entry, takeIn still makes the first copy
        // current.
        if (from == currentFrom) {
            makeCurrent(copy);
            currentCode_ = copy->code;
        }
        takeIn(copy);
    }
    if (other.shadow_) {
        // Goes through the same table of copies, so a shadow that was shared with an entry is
        // shared in the copy too.
        shadow_ = copyOf(other.shadow_);
        shadowClass_ = other.shadowClass_;
    }
    lastPixels_ = other.lastPixels_;
    lastBand_ = other.lastBand_;
    dayFlagValue_ = other.dayFlagValue_;
    swapMode_ = other.swapMode_;
    descriptionFile_ = other.descriptionFile_;
    operation43_ = other.operation43_;
}

// The base copy comes first, because the simulation model is looked up among the new entries. The
// pointer adds no reference; it relies on an entry to keep the model alive. A source without a
// simulation code leaves this manager's own code in use.
void CMovingModelManager::copyFrom(const CModelManager& other) {
    CModelManager::copyFrom(other);
    if (&other == this) return;
    const auto* moving = dynamic_cast<const CMovingModelManager*>(&other);
    const std::uint32_t code = moving ? moving->simulationCode_ : simulationCode_;
    simulationModel_ = getModelByCode(code);
    simulationCode_ = code;
}

// Each class has its own clone so that the copy is of the same class. copyFrom runs on the
// finished object, and its virtual calls therefore reach that class's versions.
CModelManager* CModelManager::clone() const {
    auto* copy = new CModelManager;
    copy->copyFrom(*this);
    return copy;
}

CModelManager* CMovingModelManager::clone() const {
    auto* copy = new CMovingModelManager;
    copy->copyFrom(*this);
    return copy;
}

CModelManager* CKeyframeModelManager::clone() const {
    auto* copy = new CKeyframeModelManager;
    copy->copyFrom(*this);
    return copy;
}


void CModelManager::setDayFlagValue(int value) {
    // Kept as well as passed on, because takeIn gives the value to models that arrive later.
    dayFlagValue_ = value;
    for (CModelManagerInfo* entry : entries_)
        if (entry->model) entry->model->setDayFlag(value);
}

int CModelManager::isExteriorSuppressed() const { return currentModel_ ? currentModel_->isExteriorSuppressed() : 0; }

// ---- the description ----

int CModelManager::handleTag(const char* tagText, CStream& stream) {
    StringSB file;
    std::int32_t pixels = 0;
    switch (makeTag(tagText)) {
        case makeTag("modl"):
        // Both tags are read alike. What makes a model the shadow is the code that follows, tested
        // in takeIn, not the tag.
        case makeTag("shad"): {
            const std::uint32_t code = stream.readCode();
            stream.readString(file);
            // Asked only after all fields have been read. A refused entry is skipped, but the
            // stream still stands at the next tag.
            if (!roomForEntry()) return kHandled;
            addEntry(file.text(), code, 0);
            return kHandled;
        }
        case makeTag("mod2"): {
            const std::uint32_t code = stream.readCode();
            stream.readString(file);
            stream.readInt(pixels);
            if (!roomForEntry()) return kHandled;
            addEntry(file.text(), code, pixels);
            // The first tag that swaps by size or distance fixes the mode for the whole manager,
            // and writeBody later writes all entries in that one form.
            if (swapMode_ == 0) swapMode_ = 1;
            return kHandled;
        }
        case makeTag("mdst"): {
            const std::uint32_t code = stream.readCode();
            stream.readString(file);
            float nearDistance = 0.0f, farDistance = 0.0f;
            stream.readFloat(nearDistance);
            stream.readFloat(farDistance);
            if (!roomForEntry()) return kHandled;
            addDistanceEntry(file.text(), code, nearDistance, farDistance);
            if (swapMode_ == 0) swapMode_ = 2;
            return kHandled;
        }
        case makeTag("mod3"): {
            const std::uint32_t code = stream.readCode();
            stream.readString(file);
            stream.readInt(pixels);
            const std::uint32_t classTag = stream.readCode();
            if (!roomForEntry()) return kHandled;
            addEntryOfClass(file.text(), code, classTag, pixels);
            return kHandled;
        }
        case makeTag("file"): {
            stream.readString(file);
            descriptionFile_ = file;
            // If a description names a second one that names the first again, the first is still
            // on the list and its repeat is passed over. The name must be added before readFrom
            // and taken off after it for this to work.
            std::vector<StringSB>& reading = filesBeingRead();
            for (const StringSB& name : reading)
                if (name.compare(file, false) == 0) return kHandled;  // already being read
            CPodFileStream in("world", file.text(), "rb", "sveh", CStream::kTextMode);
            if (in.isOpen()) {
                reading.push_back(file);
                readFrom(in, 0);
                reading.pop_back();
            }
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// The swap mode, not the tag an entry was read with, decides the form. After one mod2 and one modl
// entry the mode is 1, and both are written as mod2, the second with size 0.
void CModelManager::writeBody(CStream& stream) {
    for (const CModelManagerInfo* entry : entries_) {
        char code[5];
        tagToString(entry->code, code);
        switch (swapMode_) {
            case 1:
                stream.writeTag("mod2", "---- model entry 2.  Swaps based on pixels----");
                stream.writeCode(code);
                stream.writeString(entry->fileName);
                stream.writeInt(entry->pixels);
                break;
            case 2:
                stream.writeTag("mdst", "---- model entry 4.  Swaps based on distance----");
                stream.writeCode(code);
                stream.writeString(entry->fileName);
                stream.writeFloat(entry->nearDistance);
                stream.writeFloat(entry->farDistance);
                break;
            default:
                stream.writeTag("modl", "---- model entry ----");
                stream.writeCode(code);
                stream.writeString(entry->fileName);
                break;
        }
    }
}

// ---- the model object's numbered variants ----

int CModelManager::findEntry(std::uint32_t tag, std::int32_t index) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->code == tag && entries_[i]->index == index) return static_cast<int>(i);
    return -1;
}

// Unlike selectByCode it also accepts an entry without a model, which leaves no current model. An
// unknown pair changes nothing.
void CModelManager::selectEntry(std::uint32_t tag, std::int32_t index) {
    const int i = findEntry(tag, index);
    if (i < 0) return;
    CModel* before = currentModel_;
    makeCurrent(entries_[i]);
    currentCode_ = tag;
    modelChanged(before, currentModel_);
}

// Replaces the entry with this tag and index or adds a new one, and makes it current. It returns 0
// only for a null or empty file name; 1 does not promise a model, as the entry may hold its file
// name alone.
int CModelManager::loadModel(const char* file, std::uint32_t tag, std::int32_t index, std::int32_t parameter) {
    if (!file || !*file) return 0;
    // Without the class registry (tools, tests) the entry keeps its file alone.
    CModel* model = gZylInstance ? createModelByExtension(file) : nullptr;
    const int at = findEntry(tag, index);
    CModelManagerInfo* entry = at >= 0 ? entries_[at] : nullptr;
    if (entry) {
        if (entry->model) {
            // Forgotten before the release, which may destroy the model.
            if (currentModel_ == entry->model) currentModel_ = nullptr;
            entry->model->release();
        }
        std::snprintf(entry->fileName, sizeof entry->fileName, "%.15s", file);
        entry->model = model;
        // The class is not noted on this path, so heldModel must not match the entry by the class
        // of its earlier model.
        entry->classTag = 0;
        entry->pixels = parameter;
        noteLevelKeys();
        if (model) model->setDayFlag(dayFlagValue_);
        dropTextureCache();
    } else {
        entry = insertEntry(file, model, tag, parameter);
        if (!entry) return 1;  // the file became the shadow model
        entry->index = index;
    }
    makeCurrent(entry);
    currentCode_ = tag;
    return 1;
}

const StringSB* CModelManager::currentModelName() const {
    // Shared by all managers and overwritten by the next call, so callers have to copy the name if
    // they keep it. entryFile has a buffer of its own with the same limit.
    static StringSB name;
    if (!currentEntry_) return nullptr;
    name = currentEntry_->fileName;
    return &name;
}

const StringSB* CModelManager::entryFile(std::uint32_t tag, std::int32_t index) const {
    static StringSB name;
    const int i = findEntry(tag, index);
    if (i < 0) return nullptr;
    name = entries_[i]->fileName;
    return &name;
}

void CModelManager::getBoundingBox(SVector& low, SVector& high) const {
    // Cleared first, so that a manager without a current model gives a box of no size instead of
    // leaving old values.
    low = SVector();
    high = SVector();
    if (currentModel_) currentModel_->getBoundingBox(low, high);
}

void CModelManager::getExtent(double out[3]) const {
    out[0] = out[1] = out[2] = 0.0;
    if (currentModel_) currentModel_->getSize(out[0], out[1], out[2]);
}

// ---- the keyframe forwarders ----

void CKeyframeModelManager::addDrawCallback(void (*function)(void*), void* argument) {
    // Goes over distinct models, unlike the other forwarders here: entries can share a model, and
    // the callback should be added to it once.
    forEachDistinctModel([&](CModel* m) { m->addDrawCallback(function, argument); });
}
void CKeyframeModelManager::removeDrawCallback(void (*function)(void*), void* argument) {
    forEachModel([&](CModel* m) { m->removeDrawCallback(function, argument); });
}
void CKeyframeModelManager::clearDrawCallbacks() {
    forEachModel([](CModel* m) { m->clearDrawCallbacks(); });
}
void CKeyframeModelManager::setPartKey(const char* name, float visibility, float key) {
    forEachModel([&](CModel* m) { m->setPartKey(name, visibility, key); });
    // The shadow model is not among the entries, so it needs its own call to follow the part's
    // key.
    if (shadow_) shadow_->setPartKey(name, visibility, key);
}
void CKeyframeModelManager::setPartKeyByIndex(int index, float visibility, float key) {
    forEachModel([&](CModel* m) { m->setPartKeyByIndex(index, visibility, key); });
}
void CKeyframeModelManager::setPartVisibility(int index, float visibility) {
    forEachModel([&](CModel* m) { m->setPartVisibility(index, visibility); });
}
// Every model is given the same two variables, so the last one to write them decides the result.
// getPartState asks only the first entry with the code.
void CKeyframeModelManager::getPartStateByIndex(int index, float& visibility, float& key) const {
    forEachModel([&](CModel* m) { m->getPartStateByIndex(index, visibility, key); });
}
// If no entry has the code, both values are left untouched, so the caller should set them
// beforehand.
void CKeyframeModelManager::getPartState(const char* name, float& visibility, float& key, std::uint32_t code) const {
    if (CModel* model = getModelByCode(code)) model->getPartState(name, visibility, key);
}
void CKeyframeModelManager::setPartFrame(const char* name, int frame) {
    forEachModel([&](CModel* m) { m->setPartFrame(name, frame); });
}
int CKeyframeModelManager::findPartIndex(const char* name, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->findPartIndex(name) : 0;
}
int CKeyframeModelManager::countDescendants(int index, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->countDescendants(index) : 0;
}
int CKeyframeModelManager::countDescendantsByName(const char* name, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->countDescendantsByName(name) : 0;
}
// Passes the same list to every entry with the code, whereas countDescendants asks only the first.
// With several levels under one code the two need not agree.
void CKeyframeModelManager::listDescendants(int index, std::vector<int>& out, std::uint32_t code) const {
    for (const CModelManagerInfo* entry : entries_)
        if (entry->code == code && entry->model) entry->model->listDescendants(index, out);
}
void CKeyframeModelManager::getPartMatrix(int index, SXform& out, std::uint32_t code) const {
    if (const CModel* model = getModelByCode(code)) model->getPartMatrix(index, out);
}
CPartMesh* CKeyframeModelManager::getPartModel(int index, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->getPartModel(index) : nullptr;
}
void CKeyframeModelManager::getPartExtremes(const char* name, SVector* block, std::uint32_t code) const {
    if (const CModel* model = getModelByCode(code)) model->getPartExtremes(name, block);
}
void CKeyframeModelManager::getPartExtremesTo(const char* name, SVector& minX, SVector& minY, SVector& minZ,
                                              SVector& maxX, SVector& maxY, SVector& maxZ, std::uint32_t code) const {
    if (const CModel* model = getModelByCode(code)) model->getPartExtremesTo(name, minX, minY, minZ, maxX, maxY, maxZ);
}
// A missing model gives a zero vector, which cannot be told from a point at the origin. The five
// methods that follow do the same.
SVector CKeyframeModelManager::getPartMinX(const char* name, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->getPartMinX(name) : SVector{};
}
SVector CKeyframeModelManager::getPartMinY(const char* name, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->getPartMinY(name) : SVector{};
}
SVector CKeyframeModelManager::getPartMinZ(const char* name, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->getPartMinZ(name) : SVector{};
}
SVector CKeyframeModelManager::getPartMaxX(const char* name, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->getPartMaxX(name) : SVector{};
}
SVector CKeyframeModelManager::getPartMaxY(const char* name, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->getPartMaxY(name) : SVector{};
}
SVector CKeyframeModelManager::getPartMaxZ(const char* name, std::uint32_t code) const {
    const CModel* model = getModelByCode(code);
    return model ? model->getPartMaxZ(name) : SVector{};
}

// ---- the articulated manager ----

CArticModelManager::CArticModelManager() { clearArticPartCache(); }

CModelManager* CArticModelManager::clone() const {
    auto* copy = new CArticModelManager;
    copy->copyFrom(*this);
    return copy;
}

int CArticModelManager::handleTag(const char* tagText, CStream& stream) {
    // Has to be read before the entries: takeIn compares each arriving code with simulationCode_,
    // and a later change does not look through the entries already taken in.
    if (makeTag(tagText) == makeTag("simu")) {
        simulationCode_ = stream.readCode();
        return kHandled;
    }
    return CMovingModelManager::handleTag(tagText, stream);
}

void CArticModelManager::writeBody(CStream& stream) {
    char code[5];
    tagToString(simulationCode_, code);
    // Written ahead of the entries so that the code is known when they are read back.
    stream.writeTag("simu", "---- sim model ----");
    stream.writeCode(code);
    CMovingModelManager::writeBody(stream);
}

void CArticModelManager::copyFrom(const CModelManager& other) {
    CMovingModelManager::copyFrom(other);
    // The cache recognises a model by its address. Copying released the old models and made new
    // ones, so a remembered address may now belong to something else.
    clearArticPartCache();
}

// Moves the callbacks along when one articulated model takes over from another, so that they
// follow the level being shown. The checks keep a model from moving them to itself and make the
// two casts valid.
void CArticModelManager::modelChanged(CModel* before, CModel* after) {
    if (!before || !after || before == after || !before->isArticulated() || !after->isArticulated()) return;
    static_cast<CArticModel*>(before)->moveCallbacksTo(*static_cast<CArticModel*>(after));
}

// Remembers only the last part found, which helps when one part is asked for repeatedly. A name
// that is not found is not remembered and is searched for again each time.
CArticModel* CArticModelManager::findPartOf(CModel* model, const char* name) {
    if (!model || !model->isArticulated() || !name) return nullptr;
    SArticPartCache& cache = articPartCache();
    if (cache.part && cache.model == model && std::strcmp(cache.name, name) == 0) return cache.part;
    CArticModel* found = static_cast<CArticModel*>(model)->findPart(name);
    if (found) {
        cache.model = static_cast<CArticModel*>(model);
        cache.part = found;
        std::snprintf(cache.name, sizeof cache.name, "%s", name);
    }
    return found;
}

// Applies the call to the named part in each entry's model and returns how many entries had it.
// With three levels of which two have the part, the result is 2; 0 means that the name is unknown
// everywhere.
template <class Call>
int CArticModelManager::forEachPart(const char* name, Call call) {
    int found = 0;
    for (CModelManagerInfo* entry : entries_)
        if (CArticModel* part = findPartOf(entry->model, name)) {
            call(*part);
            ++found;
        }
    return found;
}

CArticModel* CArticModelManager::simulationPart(const char* name) const { return findPartOf(simulationModel_, name); }

// Queries read this one model, while the setters write to all entries, so a pose set by name can
// be read back here whichever level is current.
const CArticModel* CArticModelManager::simulationArtic() const {
    return simulationModel_ && simulationModel_->isArticulated() ? static_cast<const CArticModel*>(simulationModel_)
                                                                 : nullptr;
}

void CArticModelManager::getPartPosition(const char* name, SVector& out) const {
    // Set to zero first, so a missing part gives a zero vector and not the caller's old value.
    out = SVector();
    if (const CArticModel* part = simulationPart(name)) part->getRelativePosition(out);
}

void CArticModelManager::getPartOrientation(const char* name, SVector& out) const {
    out = SVector();
    if (const CArticModel* part = simulationPart(name)) part->getRelativeOrientation(out);
}

void CArticModelManager::setPartPosition(const char* name, const SVector& position) {
    forEachPart(name, [&](CArticModel& part) { part.setRelativePosition(position.x, position.y, position.z); });
}

void CArticModelManager::setPartOrientation(const char* name, const SVector& angles) {
    forEachPart(name, [&](CArticModel& part) { part.setRelativeOrientation(angles.x, angles.y, angles.z); });
}

void CArticModelManager::setPartPlacement(const char* name, const SVector& position, const SVector& orientation) {
    forEachPart(name, [&](CArticModel& part) { part.setPose(position, orientation); });
}

void CArticModelManager::rotatePartBy(const char* name, const SVector& increments) {
    forEachPart(name,
                [&](CArticModel& part) { part.addRelativeOrientation(increments.x, increments.y, increments.z); });
}

void CArticModelManager::showPart(const char* name) {
    forEachPart(name, [](CArticModel& part) { part.setHidden(0); });
}

void CArticModelManager::hidePart(const char* name) {
    forEachPart(name, [](CArticModel& part) { part.setHidden(1); });
}

int CArticModelManager::addPartCallback(const char* name, PartDraw draw, void* user, PartShadow second) {
    // The callback is added at the found part itself, under that part's own name. The count tells
    // the caller whether it was placed anywhere.
    return forEachPart(name, [&](CArticModel& part) { part.addPartCallback(part.partName(), draw, user, second); });
}

int CArticModelManager::visitPart(const char* name, void (*callback)(void*), void* object) {
    return forEachPart(name, [&](CArticModel& part) { part.addPartVisitor(part.partName(), callback, object); });
}

// The part's transform leads from model space into the part, so its inverse is needed to carry a
// point of the part out to the model. If the part is missing, result stays untouched, unlike in
// getPartPosition.
void CArticModelManager::partToModel(const char* name, SVector& result, const SVector& point) const {
    const CArticModel* part = simulationPart(name);
    if (!part) return;
    SAffineTransform toPart, toModel;
    part->getModelTransform(toPart);
    toPart.getInverse(toModel);
    result = toModel.transformPoint(point);
}

void CArticModelManager::getPartBodyFrame(const char* name, SVector& position, SVector& orientation) const {
    const CArticModel* part = simulationPart(name);
    if (!part) return;
    SAffineTransform toPart;
    part->getModelTransform(toPart);
    // decomposeInverse takes the orientation first, the reverse of this method's own parameter
    // order.
    toPart.decomposeInverse(orientation, position);
}

bool CArticModelManager::hasDamageRegions() const {
    const CArticModel* model = simulationArtic();
    return model && model->hasDamageRegions();
}

void CArticModelManager::collectScrapePoints(CScrapePointList& list) const {
    if (const CArticModel* model = simulationArtic()) model->collectScrapePoints(list);
}

void CArticModelManager::collectDamageRegions(CDamageRegionList& list) const {
    if (const CArticModel* model = simulationArtic()) model->collectDamageRegions(list);
}

void CArticModelManager::visitDamageRegions(CDamageRegionVisitor& visitor) const {
    if (const CArticModel* model = simulationArtic()) model->visitDamageRegions(visitor);
}

void CArticModelManager::collectActiveScrapePoints(CScrapePointList& list) const {
    if (const CArticModel* model = simulationArtic()) model->collectActiveScrapePoints(list);
}

void CArticModelManager::fillBoundingSurfaces(CDamageRegionSink& surfaces) {
    // Adapts the visitor interface to the sink, handing on each region with its transform. It
    // holds only a reference and lives for this one call. Without an articulated simulation model
    // nothing is visited and the sink gets nothing.
    struct SToSink : CDamageRegionVisitor {
        explicit SToSink(CDamageRegionSink& s) : sink(s) {}
        void visit(CDamageRegion& region, const SAffineTransform& toModel) override {
            sink.addDamageRegion(region, toModel);
        }
        CDamageRegionSink& sink;
    } visitor(surfaces);
    visitDamageRegions(visitor);
}
