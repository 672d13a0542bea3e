// Model managers: the models of one world object, by entry. An entry names a model file, holds
// the model and carries a four-character code (the variant; 'comp' is the default one) and
// either a pixel size or a distance band; within the current variant the manager swaps models
// by the object's size on the screen or its distance from the eye, with a 15 % margin. One
// entry ('shdw') may be the object's shadow model instead.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "support/stringsb.h"

class CDamageRegionSink;
class CModel;
class CModelManager;
class CPartMesh;
struct SModelHit;
struct SXform;

class CModelManagerInfo {
public:
    virtual ~CModelManagerInfo() = default;
    // "models\" and the file name, then the model's own files.
    virtual void collectFileNames(StringList& list);
    virtual void addFileNames(StringList& list) { collectFileNames(list); }
    virtual void hook(void*) {}

    // What the detail choice reads first. Once the entry is in a manager these change only
    // through the manager, which keeps a copy of the first entries' (noteLevelKeys).
    CModel* model = nullptr;  // one reference
    std::uint32_t code = 0;
    std::int32_t pixels = 0;
    char fileName[16] = {};  // at most 15 characters
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    std::int32_t index = 0;  // the model object's own numbering of its variants
    // The class the manager made the model as from the file; 0 for a model handed in.
    std::uint32_t classTag = 0;
};

// A manager's entries in order. The first few pointers live in the list itself, so reading
// them reads no other memory.
class CModelEntryList {
public:
    using iterator = CModelManagerInfo**;
    using const_iterator = CModelManagerInfo* const*;

    CModelEntryList() = default;
    ~CModelEntryList() {
        if (data_ != inline_) delete[] data_;
    }
    CModelEntryList(const CModelEntryList&) = delete;
    CModelEntryList& operator=(const CModelEntryList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    CModelManagerInfo* operator[](std::size_t i) const { return data_[i]; }
    CModelManagerInfo* front() const { return data_[0]; }
    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator<const_iterator>(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator<const_iterator>(begin()); }
    void push_back(CModelManagerInfo* entry) {
        if (size_ == capacity_) grow();
        data_[size_++] = entry;
    }
    iterator erase(iterator at) {
        std::copy(at + 1, end(), at);
        --size_;
        return at;
    }
    void clear() { size_ = 0; }

private:
    static constexpr std::uint32_t kInline = 4;
    void grow() {
        auto* grown = new CModelManagerInfo*[capacity_ * 2];
        std::copy(begin(), end(), grown);
        if (data_ != inline_) delete[] data_;
        data_ = grown;
        capacity_ *= 2;
    }

    CModelManagerInfo** data_ = inline_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    CModelManagerInfo* inline_[kInline] = {};
};

class CModelManager : public CStreamableObject {
public:
    // The most entries (shadow entries too) a description may make, far above any real
    // object's levels and variants; one more stops the program with
    // "Too many model entries in model manager.  Max is 4096".
    static constexpr std::uint32_t kMaxEntries = 4096;

    CModelManager();
    ~CModelManager() override;
    CModelManager(const CModelManager&) = delete;
    CModelManager& operator=(const CModelManager&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void draw();
    // The current model's shadow projection: offset to the shadow and ground normal, model frame.
    virtual void drawShadow(const SVector& offset, const SVector& normal);
    virtual void drawBox();
    virtual int getSwapMode() const { return swapMode_; }
    virtual CModelManagerInfo* addEntryOfClass(const char* file, std::uint32_t code, std::uint32_t classTag,
                                               std::int32_t pixels);
    virtual CModelManagerInfo* addEntry(const char* file, std::uint32_t code, std::int32_t pixels);
    virtual CModelManagerInfo* addDistanceEntry(const char* file, std::uint32_t code, float nearDistance,
                                                float farDistance);
    // The new entry; none when it became the shadow model.
    virtual CModelManagerInfo* insertEntry(const char* file, CModel* model, std::uint32_t code, std::int32_t pixels);
    virtual CModelManagerInfo* insertDistanceEntry(const char* file, CModel* model, std::uint32_t code,
                                                   float nearDistance, float farDistance);
    virtual void removeEntry(std::uint32_t code);
    virtual void setCurrentModel(CModel* model);
    // 0 when done, 1 when no entry with a model has the code.
    virtual int selectByCode(std::uint32_t code);
    virtual const char* getCurrentModelName() const;
    virtual void selectDefault();
    virtual int selectByPixels(std::int32_t pixels);
    virtual bool selectByDistance(float distance);
    virtual CModel* getModelByCode(std::uint32_t code) const;
    virtual CModel* getShadowModel() const { return shadow_; }
    virtual CModel* getCurrentModel() const { return currentModel_; }
    virtual std::uint32_t getEntryCount() const { return static_cast<std::uint32_t>(entries_.size()); }
    virtual std::uint32_t getCurrentCode() const { return currentCode_; }
    virtual bool hasEntry(std::uint32_t code) const { return findEntryByCode(code) != nullptr; }
    virtual void clear();
    virtual std::uint32_t getTextureCount();
    virtual std::int32_t getRadius() const;
    virtual void setEnvironmentMapped(int flag);
    virtual int isEnvironmentMapped() const;
    virtual bool segmentHits(const SVector& start, const SVector& end);
    virtual bool segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit);
    virtual void collectFileNames(StringList& list);
    virtual void collectEntryFileNames(StringList& list);
    virtual void copyFrom(const CModelManager& other);
    virtual CModelManager* clone() const;
    virtual void setDayFlagValue(int value);
    virtual int isExteriorSuppressed() const;
    virtual void modelChanged(CModel* before, CModel* after) {
        (void)before;
        (void)after;
    }
    virtual CModelManagerInfo* findEntryByCode(std::uint32_t code) const;

    // The model object's numbered variants.
    virtual std::uint32_t modelCount() const { return getEntryCount(); }
    bool hasModel() const { return modelCount() != 0; }
    // The default model choice.
    void selectCompositeModel() { selectDefault(); }
    virtual int findEntry(std::uint32_t tag, std::int32_t index) const;  // -1 when absent
    virtual bool hasEntry(std::uint32_t tag, std::int32_t index) const { return findEntry(tag, index) >= 0; }
    virtual void selectEntry(std::uint32_t tag, std::int32_t index);
    // Puts the file's model in the entry and makes it current; 1 when the entry holds the file.
    virtual int loadModel(const char* file, std::uint32_t tag, std::int32_t index, std::int32_t parameter);
    // The current entry's file name; none without one.
    virtual const StringSB* currentModelName() const;
    virtual const StringSB* entryFile(std::uint32_t tag, std::int32_t index) const;
    virtual std::int32_t radius() const { return currentModel_ ? getRadius() : 0; }
    // The current model's box; zero without one.
    virtual void getBoundingBox(SVector& low, SVector& high) const;
    virtual void getExtent(double out[3]) const;
    virtual void setInterior(int) {}
    virtual void setOperation43(void* value) { operation43_ = value; }
    virtual void listFiles(StringList& list) { collectFileNames(list); }
    virtual void gatherResourceNames(StringList&) {}
    virtual bool isKeyframed() const { return false; }
    // The contact skin: whether the model's parts carry damage regions, and adding them in
    // body axes (an articulated model composes each part's transform with its parents').
    virtual bool hasDamageRegions() const { return false; }
    virtual void fillBoundingSurfaces(CDamageRegionSink& surfaces) { (void)surfaces; }

    const char* shadowImageName() const { return shadowImage_; }
    const StringSB& descriptionFile() const { return descriptionFile_; }
    float lastBand() const { return lastBand_; }
    std::int32_t lastPixels() const { return lastPixels_; }
    CModelManagerInfo* entry(std::uint32_t i) const { return i < entries_.size() ? entries_[i] : nullptr; }

protected:
    // Appends the entry (or makes it the shadow) and hands its model the day flag.
    virtual void takeIn(CModelManagerInfo* entry);
    // An entry in one of the manager's own slots while one is free, else on the heap; and its end.
    CModelManagerInfo* newEntry(const char* file, CModel* model, std::uint32_t code);
    void deleteEntry(CModelManagerInfo* entry);
    void dropTextureCache();
    // The first entry that holds the model, or none.
    CModelManagerInfo* entryHolding(const CModel* model) const;

    // What the per-frame detail choice reads comes first, beside the object's table of
    // functions, and the first entries follow in the manager itself: a frame choosing for many
    // models then reads a few neighbouring lines of each manager and nothing else.
    CModelEntryList entries_;
    std::uint32_t currentCode_ = 0;
    std::int32_t lastPixels_ = 0;
    CModel* currentModel_ = nullptr;
    CModelManagerInfo* currentEntry_ = nullptr;
    static constexpr int kEntrySlots = 4;
    // The first entries' codes, sizes and models, in list order: the size choice reads them
    // here, in the manager's first lines, instead of a line of each entry. An entry's fields
    // change only through the manager, which copies them here (noteLevelKeys) whenever the
    // list or a listed entry changes.
    struct SLevelKey {
        std::uint32_t code;
        std::int32_t pixels;
        CModel* model;
    };
    SLevelKey levelKeys_[kEntrySlots] = {};
    alignas(CModelManagerInfo) unsigned char entrySlots_[kEntrySlots][sizeof(CModelManagerInfo)];
    unsigned entrySlotsUsed_ = 0;  // a bit for each slot
    CModel* shadow_ = nullptr;
    float lastBand_ = 0.0f;
    char shadowImage_[64] = {};
    std::int32_t swapMode_ = 0;
    StringList* textureCache_ = nullptr;
    int dayFlagValue_ = 1;
    StringSB descriptionFile_;
    void* operation43_ = reinterpret_cast<void*>(1);
    std::uint32_t shadowClass_ = 0;  // as an entry's class tag
    std::uint32_t entriesRead_ = 0;  // entry tags read from descriptions since the last clear

private:
    void makeCurrent(CModelManagerInfo* entry);
    void noteLevelKeys();
    // The model of a file for a new entry: the one this manager already holds for that file
    // and class, with one more reference, else a model made through the factory.
    CModel* makeModel(const char* file, std::uint32_t classTag);
    CModel* heldModel(const char* file, std::uint32_t classTag) const;
    // Counts an entry tag of a description; false (after the fatal report) past the limit.
    bool roomForEntry();
    // Records the class of the model a new entry (or the shadow) was made with.
    CModelManagerInfo* noteClass(CModelManagerInfo* entry, CModel* model, std::uint32_t classTag);
};

// A manager with a simulation model: the model of the simulation code ('comp') that the
// simulation reads for parts and collision.
class CMovingModelManager : public CModelManager {
public:
    CModelManager* clone() const override;
    void copyFrom(const CModelManager& other) override;
    // The simulation model goes with the last entry that holds it.
    void removeEntry(std::uint32_t code) override;
    void clear() override;
    CModel* simulationModel() const { return simulationModel_; }
    std::uint32_t simulationCode() const { return simulationCode_; }

protected:
    void takeIn(CModelManagerInfo* entry) override;

    CModel* simulationModel_ = nullptr;
    std::uint32_t simulationCode_ = 0x636F6D70;  // 'comp'
};

// Reaches the parts of its keyframe models: "all" operations go to every entry's model in
// order, the others to the model of the first entry with the code (0 without one).
class CKeyframeModelManager : public CMovingModelManager {
public:
    CModelManager* clone() const override;
    bool isKeyframed() const override { return true; }

    virtual void addDrawCallback(void (*function)(void*), void* argument);
    virtual void removeDrawCallback(void (*function)(void*), void* argument);
    virtual void clearDrawCallbacks();
    // Every model, then the shadow model.
    virtual void setPartKey(const char* name, float visibility, float key);
    virtual void setPartKeyByIndex(int index, float visibility, float key);
    virtual void setPartVisibility(int index, float visibility);
    // The last model answers last.
    virtual void getPartStateByIndex(int index, float& visibility, float& key) const;
    virtual void getPartState(const char* name, float& visibility, float& key, std::uint32_t code) const;
    virtual void setPartFrame(const char* name, int frame);
    virtual int findPartIndex(const char* name, std::uint32_t code) const;
    virtual int countDescendants(int index, std::uint32_t code) const;
    virtual int countDescendantsByName(const char* name, std::uint32_t code) const;
    // From every entry with the code.
    virtual void listDescendants(int index, std::vector<int>& out, std::uint32_t code) const;
    virtual void getPartMatrix(int index, SXform& out, std::uint32_t code) const;
    virtual CPartMesh* getPartModel(int index, std::uint32_t code) const;
    virtual void getPartExtremes(const char* name, SVector* block, std::uint32_t code) const;
    virtual void getPartExtremesTo(const char* name, SVector& minX, SVector& minY, SVector& minZ, SVector& maxX,
                                   SVector& maxY, SVector& maxZ, std::uint32_t code) const;
    virtual SVector getPartMinX(const char* name, std::uint32_t code) const;
    virtual SVector getPartMinY(const char* name, std::uint32_t code) const;
    virtual SVector getPartMinZ(const char* name, std::uint32_t code) const;
    virtual SVector getPartMaxX(const char* name, std::uint32_t code) const;
    virtual SVector getPartMaxY(const char* name, std::uint32_t code) const;
    virtual SVector getPartMaxZ(const char* name, std::uint32_t code) const;

private:
    template <class Call>
    void forEachModel(Call call) const {
        for (const CModelManagerInfo* entry : entries_)
            if (entry->model) call(entry->model);
    }
    // Each model once, where entries share one.
    template <class Call>
    void forEachDistinctModel(Call call) const {
        std::vector<CModel*> done;
        forEachModel([&](CModel* m) {
            for (const CModel* seen : done)
                if (seen == m) return;
            done.push_back(m);
            call(m);
        });
    }
};

class CArticModel;
class CDamageRegionList;
class CDamageRegionVisitor;
class CScrapePointList;

// The levels of detail of one articulated model: named-part operations reach the part in
// every entry's model (so whichever is drawn moves), or read the simulation model's; part
// callbacks follow the drawn model on a distance swap.
class CArticModelManager : public CMovingModelManager {
public:
    using PartDraw = int (*)(void* user);
    using PartShadow = int (*)(void* user, SVector& direction, SVector& point);

    CArticModelManager();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CModelManager* clone() const override;
    void copyFrom(const CModelManager& other) override;
    void modelChanged(CModel* before, CModel* after) override;
    bool hasDamageRegions() const override;
    void fillBoundingSurfaces(CDamageRegionSink& surfaces) override;

    // Positions in feet, orientations as three angles in radians, in the part's parent frame.
    virtual void getPartPosition(const char* name, SVector& out) const;
    virtual void setPartPosition(const char* name, const SVector& position);
    virtual void getPartOrientation(const char* name, SVector& out) const;
    virtual void setPartOrientation(const char* name, const SVector& angles);
    // A placement in the model frame, the orientation first, third, second angle.
    virtual void setPartPlacement(const char* name, const SVector& position, const SVector& orientation);
    virtual void rotatePartBy(const char* name, const SVector& increments);
    virtual void showPart(const char* name);
    virtual void hidePart(const char* name);
    // How many models had the part.
    virtual int addPartCallback(const char* name, PartDraw draw, void* user, PartShadow second = nullptr);
    // The point of the part's frame in the simulation model's frame; untouched without the part.
    virtual void partToModel(const char* name, SVector& result, const SVector& point) const;

    // The part's place in the simulation model's frame; the outputs stay without the part.
    virtual void getPartBodyFrame(const char* name, SVector& position, SVector& orientation) const;
    virtual void setPartBodyFrame(const char* name, const SVector& position, const SVector& orientation) {
        setPartPlacement(name, position, orientation);
    }
    virtual void rotatePart(const char* name, double first, double second, double third) {
        rotatePartBy(name, SVector(first, second, third));
    }
    // Queues the callback with the object on the part of that name in each model that has
    // one, called with the part's frame current when the part is next drawn; how many had it.
    virtual int visitPart(const char* name, void (*callback)(void*), void* object);

    // The simulation model's damage regions and scrape points; nothing without one.
    virtual void collectScrapePoints(CScrapePointList& list) const;
    virtual void collectDamageRegions(CDamageRegionList& list) const;
    virtual void visitDamageRegions(CDamageRegionVisitor& visitor) const;
    virtual void collectActiveScrapePoints(CScrapePointList& list) const;

    // The part of that name in the model, through the one-entry lookup; none when the model
    // is not articulated.
    static CArticModel* findPartOf(CModel* model, const char* name);

private:
    template <class Call>
    int forEachPart(const char* name, Call call);
    CArticModel* simulationPart(const char* name) const;
    const CArticModel* simulationArtic() const;
};
