// Keyed model parts: named parts of a vehicle's model that an owner keys (0..1 through their
// animation) and fades. This first form keeps the keys and alphas itself; the model side
// takes them once models carry animated parts.
#pragma once

#include <cstdint>
#include <vector>

#include "support/stringsb.h"

class CModelManager;

class CKeyedPart {
public:
    StringSB name;
    float key = 0.0f;
    float alpha = 1.0f;
    float visibility = 1.0f;
    void setKey(float value) { key = value; }
};

class CKeyedPartManager {
public:
    // A line of comma-separated part names.
    void readPartList(const StringSB& line);
    void setInverted(int flag) { inverted = flag; }
    int isInverted() const { return inverted; }
    void setModelManager(CModelManager* manager) { modelManager = manager; }
    void resolveParts() {}
    void setHideMode(int mode) { hideMode = mode; }
    int getHideMode() const { return hideMode; }
    void setKeyValue(float value);
    void advanceKey(float amount);
    float keyValue() const;  // the first part's key, inverted when the flag is set; 0 when empty
    void setAlpha(float value);
    float getAlpha() const { return parts.empty() ? 1.0f : parts.front().alpha; }
    bool isEmpty() const { return parts.empty(); }
    std::uint32_t getCount() const { return static_cast<std::uint32_t>(parts.size()); }
    CKeyedPart* getPart(std::uint32_t n) { return n >= 1 && n <= parts.size() ? &parts[n - 1] : nullptr; }
    CKeyedPartManager* clone() const { return new CKeyedPartManager(*this); }

private:
    std::vector<CKeyedPart> parts;
    int inverted = 0;
    int hideMode = 0;
    CModelManager* modelManager = nullptr;
};
