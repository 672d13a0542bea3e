// The runway surface table of data\runway.txt: for each surface-type code the textures that
// cover a runway, one after the other from the threshold. One table for the whole program,
// made at start-up and filled by the first runway built while it is empty.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"

class CRunwaySurface : public CStreamableObject {
public:
    static constexpr int kMaxUnique = 8;
    static constexpr int kNameSize = 64;  // 63 characters and a NUL

    int handleTag(const char* tagText, CStream& stream) override;

    // Stretch i counted from the displaced threshold: its unique texture while there is one,
    // then the last one; the repeat texture when the surface has none.
    const char* textureForStretch(int stretch) const;
    // The displaced-threshold zone and the distant view.
    const char* distantTexture() const;

    std::int32_t surfaceType = 0;
    char repeatTexture[kNameSize] = {};
    std::int32_t uniqueTextureCount = 0;
    char uniqueTextures[kMaxUnique][kNameSize] = {};
};

class CRunwaySurfaceList : public CStreamableObject {
public:
    static constexpr int kMaxSurfaces = 20;

    int handleTag(const char* tagText, CStream& stream) override;
    // Reads data\runway.txt through the pods and the disk; a missing file leaves it empty.
    void load();
    // The description of the code, else that of code 1; fatal when neither exists.
    const CRunwaySurface& findSurface(std::int32_t surfaceType) const;

    std::int32_t surfaceCount = 0;
    CRunwaySurface surfaces[kMaxSurfaces];
};

// The one table; null outside the program's run.
extern CRunwaySurfaceList* runwaySurfaceList;
