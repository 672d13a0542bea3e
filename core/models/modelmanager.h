// Model managers: the models of an object by entry (a tag and an index), one of them current.
// So far an entry remembers the file it was loaded from and a model reads and skips its
// description; loading, drawing, detail levels and segment tests come with the models.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "support/stringsb.h"

class CDamageRegionSink;

class CModelManager : public CStreamableObject {
public:
    struct Entry {
        std::uint32_t tag = 0;
        std::int32_t index = 0;
        StringSB file;
    };

    CModelManager();
    ~CModelManager() override;
    CModelManager(const CModelManager&) = delete;
    CModelManager& operator=(const CModelManager&) = delete;

    // The manager's description names its models; passed over whole so far.
    void readFrom(CStream& stream, int callHooks) override;

    virtual CModelManager* clone() const;
    virtual std::uint32_t modelCount() const { return count_; }
    bool hasModel() const { return modelCount() != 0; }
    // Makes the entry tagged `comp` current, the default model choice.
    virtual void selectCompositeModel();
    virtual int findEntry(std::uint32_t tag, std::int32_t index) const;  // -1 when absent
    virtual bool hasEntry(std::uint32_t tag, std::int32_t index) const { return findEntry(tag, index) >= 0; }
    virtual void selectEntry(std::uint32_t tag, std::int32_t index);
    // Puts the file's model in the entry and makes it current; 1 when a model is loaded.
    virtual int loadModel(const char* file, std::uint32_t tag, std::int32_t index, std::int32_t parameter);
    // The current model's file name; empty without one.
    virtual const StringSB* currentModelName() const;
    virtual const StringSB* entryFile(std::uint32_t tag, std::int32_t index) const;
    virtual std::int32_t radius() const { return 0; }
    virtual void getBoundingBox(SVector& low, SVector& high) const;
    virtual void getExtent(double out[3]) const;
    virtual void draw() {}
    virtual void setInterior(int) {}
    virtual void setOperation43(void* value) { operation43_ = value; }
    virtual void listFiles(StringList&) {}
    virtual void gatherResourceNames(StringList&) {}
    virtual bool isKeyframed() const { return false; }
    // The contact skin: whether the model's parts carry damage regions, and adding them in
    // body axes (an articulated model composes each part's transform with its parents').
    virtual bool hasDamageRegions() const { return false; }
    virtual void fillBoundingSurfaces(CDamageRegionSink& surfaces) { (void)surfaces; }

protected:
    static constexpr std::uint32_t kMaxEntries = 16;
    Entry entries_[kMaxEntries];
    std::uint32_t count_ = 0;
    int current_ = -1;
    void* operation43_ = reinterpret_cast<void*>(1);
};

class CKeyframeModelManager : public CModelManager {
public:
    CModelManager* clone() const override;
    bool isKeyframed() const override { return true; }
};

class CArticModelManager : public CModelManager {
public:
    CModelManager* clone() const override;
};
