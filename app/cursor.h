// Mouse cursors: a small tagged file in "data" (".csr") names a cursor's identifier, its hot
// spot and its image in "art". The cursor manager hands out one object per file name.
#pragma once
#include <cstdint>

#include "support/stringsb.h"

class CMouseCursor {
public:
    explicit CMouseCursor(const char* name);
    virtual ~CMouseCursor() = default;

    StringSB fileName;
    StringSB imageName;
    std::uint32_t id = 0;
    std::uint8_t idFlag = 0;
    std::int32_t hotX = 0;
    std::int32_t hotY = 0;
};
