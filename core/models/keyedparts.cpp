#include "core/models/keyedparts.h"

#include <cmath>

#include "core/math/simutil.h"

void CKeyedPartManager::readPartList(const StringSB& line) {
    StringList names(false);
    splitStringList(line, names);
    for (std::uint32_t i = 1; i <= names.count(); ++i) {
        CKeyedPart part;
        part.name = *names.at(i);
        parts.push_back(part);
    }
}

void CKeyedPartManager::setKeyValue(float value) {
    const float key = inverted ? 1.0f - value : value;
    for (CKeyedPart& p : parts) p.setKey(key);
}

void CKeyedPartManager::advanceKey(float amount) {
    for (CKeyedPart& p : parts) {
        float k = p.key + amount;
        k -= std::floor(k);
        p.setKey(k);
    }
}

float CKeyedPartManager::keyValue() const {
    if (parts.empty()) return 0.0f;
    return inverted ? 1.0f - parts.front().key : parts.front().key;
}

void CKeyedPartManager::setAlpha(float value) {
    for (CKeyedPart& p : parts) p.alpha = value;
}
