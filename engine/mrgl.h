// MRGL display lists: the drawing program of a fixed-point model, little-endian 32-bit
// records each opening with its opcode, interpreted in place on the software 3D layer
// (layer3d.h). Texture records write their cache slot and animation state back into the
// list while it is drawn. Model files are checked once when read (validateMRGL), so that
// drawing never meets a record it cannot handle.
#pragma once
#include <cstdint>

constexpr int kMRGLOpcodeCount = 67;  // 0 .. 66
// Vertex records may name at most this many entries of the layer's vertex list.
constexpr int kMRGLMaxVertices = 30000;
// The face sizes the clipper takes.
constexpr int kMRGLMinFaceVertices = 3;
constexpr int kMRGLMaxFaceVertices = 16;

// Interprets the list until its end record, then leaves clipping on for what is drawn after.
// Fatal: a null list ("Bad pointer!"), an opcode outside 0..66 ("Bad code!"), one the format
// does not draw ("Bad MRGL struct"), more than 30,000 vertices in one record ("vlist - too
// many verticies"), a key script ("MRGL_KEYSCRIPT not supported").
void drawMRGL(std::int32_t* list);

// Checks a list of `bytes` bytes before anything draws it: every record up to the end record
// lies inside the block, its opcode is one drawMRGL draws, its counts and vertex indices stay
// inside the vertex list, faces have 3 to 16 vertices, animations have frames and a frame
// time, texture names end inside their field. False with the reason logged and kept in
// mrglRefusalText.
bool validateMRGL(const std::int32_t* list, std::int64_t bytes);
extern char mrglRefusalText[160];

// The byte size of the record by its opcode and count words (as drawMRGL steps), or -1 for
// an opcode drawMRGL refuses. Reads only the words the opcode's size depends on.
std::int64_t mrglRecordSize(const std::int32_t* record);

// The animated textures move on by the frame the situation hands down (`engineFrame`).
