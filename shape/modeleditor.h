// The base of the mesh editors' command lines: display switches for wire frame, normals and
// plain white faces in front of the base words. It draws nothing itself.
#pragma once
#include <cstdint>

#include "shape/cad.h"

// Program-wide: the derived editors' model drawing reads them.
extern std::int32_t wireframe;    // edges only; 1 at start
extern std::int32_t showNormals;  // face normals drawn
extern std::int32_t whiteFaces;   // faces in plain white
extern std::int32_t normalSize;   // drawn normal length, 1/256 units; 256 at start

class CModelEditor : public CCad {
public:
    // Its own words come off the front of the line; what is left goes to the base.
    void doCommand(StringSB line) override;
};
