// Keyed model parts: named parts of a vehicle's keyframe model that an owner (a wing surface,
// a wheel, an engine, a propeller, a rotor) poses with one key (0..1 through their keyframes)
// and shows or hides by a hide mode. The parts act through the vehicle's keyframe model
// manager, so every level of detail and the shadow model move together.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CKeyframeModelManager;
class CModelManager;
class CStream;

// The setting (section SIM, debugKeyedParts) whose bit 1 makes an unknown part name fatal.
extern int debugKeyedParts;

// Carried with a part from its part line; the keyed parts do not read it.
struct SPartTextureInfo {
    std::int32_t first = 0;
    std::int32_t rest[8] = {};
};

class CKeyedPart : public CStreamableObject {
public:
    enum HideMode : std::int32_t {
        kNever = 0,
        kZero = 1,
        kOne = 2,
        kAlways = 4,
        kCustom = 8,
        kOstrel = 16,
    };

    CKeyedPart() = default;
    ~CKeyedPart() override = default;
    CKeyedPart(const CKeyedPart&) = delete;
    CKeyedPart& operator=(const CKeyedPart&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;

    // The visibility of the hide mode and the key go to the part in every model.
    void applyKey(float value);
    void assign(const CKeyedPart& other);
    // Fatal for a name the 'comp' model lacks, only while bit 1 of debugKeyedParts is set.
    void checkName();
    // The key the 'comp' model holds for the part; the last key applied while no model
    // answers (the owners read their parts back before any model is bound).
    float currentKey() const;
    // Keeps the key without handing it on, for an owner that shows the part itself.
    void setKey(float value) { key = value; }

    // The hide mode of a keyword, matched exactly; any other is fatal ("Invalid Hide Mode").
    static std::int32_t hideModeByName(const char* keyword);

    float visibility = 1.0f;
    StringSB name;
    std::int32_t hideMode = kNever;
    std::unique_ptr<SPartTextureInfo> textureInfo;
    CKeyframeModelManager* modelManager = nullptr;  // not owned
    float key = 0.0f;                               // the last key applied or set
    float alpha = 1.0f;                             // the fade an owner draws the part's extras with
};

class CKeyedPartList : public DSTypedList<CKeyedPart> {};

class CKeyedPartManager : public CStreamableObject {
public:
    CKeyedPartManager() = default;
    ~CKeyedPartManager() override;
    CKeyedPartManager(const CKeyedPartManager&) = delete;
    CKeyedPartManager& operator=(const CKeyedPartManager&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;

    // One part from a line of words split at white space and commas: the name, the
    // hide-mode keyword, the visibility and, on a line of exactly 12 words, nine values of
    // texture info. Missing words keep the part's defaults; a line without words adds none.
    void readPartList(const StringSB& line);
    void readPartList(CStream& stream);
    void append(CKeyedPart* part);

    void setInverted(int flag) { inverted = flag; }
    int isInverted() const { return inverted; }
    // Every part drives the manager when it is a keyframe model manager, none otherwise.
    void setModelManager(CModelManager* manager);
    void resolveParts();
    void setHideMode(std::int32_t mode);
    // The first part's hide mode; Never without parts.
    std::int32_t getHideMode() const;
    void setCustomHideValue(float value);
    // Every part keyed with the value (1 - value when inverted).
    void setKeyValue(float value);
    // Every part's current key moved by the delta and wrapped into 0..1; no inversion.
    void advanceKeyValue(float delta);
    void advanceKey(float delta) { advanceKeyValue(delta); }
    // The first part's current key (1 - key, held to 0..1, when inverted); 0 without parts.
    float getKeyValue() const;
    float keyValue() const { return getKeyValue(); }
    void setFrame(int frame);
    void setAlpha(float value);
    float getAlpha() const;

    bool isEmpty() const { return getCount() == 0; }
    std::uint32_t getCount() const { return parts ? parts->count() : 0; }
    // 1-based; none outside 1..count.
    CKeyedPart* getPart(std::uint32_t index) const;
    float getPartVisibility(std::uint32_t index) const;
    CKeyedPartManager* clone() const;

private:
    CKeyedPartList* parts = nullptr;  // owned, made with the first part
    std::int32_t inverted = 0;
};
