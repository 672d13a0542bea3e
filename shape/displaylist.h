// The designer's display lists: the binary form (.BIN) the engine draws fixed models from and
// the macro listing (.ASM) of the same records, and the reader that takes a binary list back
// into the designer's tables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The record types.
enum EDisplayListType : std::int32_t {
    kDlEnd = 0,
    kDlVertexList = 2,
    kDlNormalList = 3,
    kDlFlatFacet = 5,
    kDlFlatGouraudFacet = 6,
    kDlColor = 10,
    kDlTextureFacet = 14,
    kDlTexture = 13,
    kDlTransparentFacet = 17,
    kDlMagnify = 20,
    kDlZBufferPoly = 23,
    kDlZTextureFacet = 24,
    kDlZFlatFacet = 25,
    kDlZFlatGouraudFacet = 27,
    kDlZPerspectiveFacet = 34,
    kDlZGouraudTextureFacet = 41,
    kDlTreeFacet = 51,
    kDlGiantFacet = 52,
    kDlReadOnlyFacet = 62,
};

// Ctrl+W (binary 0, the listing) and Ctrl+B (binary 1, "input.lst" first).
void saveDisplayListMenu(int binary);
// Writes the model to "models\path": the depth key (N T Y X Z R G H), the scale key (1..6),
// binary or listing, the texture key (Y writes TEXTURE records). The polygon table is sorted
// by texture first and stays sorted. False when nothing was written.
bool writeDisplayList(const char* path, int depthKey, int scaleKey, int binary, int textureKey);
// The scale the scale key gives the current model; false when the model has no extent to
// divide by.
bool displayListScale(int scaleKey, double& scale);

// Reads a binary display list of "models\name" into the designer's tables; 0 when it cannot be
// opened, else 1 (also when it stops at a record it does not take, with the message shown).
int loadBinary(const char* name);
// The records of a binary list into the designer's tables: true when read to its end, false
// with the message when it stopped at a record it does not take (what came before is kept).
bool readBinaryDisplayList(const std::uint8_t* data, std::size_t size, std::string& message);
