// Binary model files: MRGL display lists read whole from the "models" folder, the size of
// each record, a model's extents and the byte-order check of a block of records.
#pragma once
#include <cstdint>

// The 13 extents in order: minimum x, y, z; maximum x, y, z; mean x, y, z; radius; the
// largest absolute x, y and z.
enum { kExtentsCount = 13 };

// The whole file as one block of words; fatal on every failure but one: a display list that
// validateMRGL refuses gives null. Free it with freeModelStruct.
std::int32_t* loadModelFile(const char* name);
void freeModelStruct(std::int32_t* block);
// The byte length of a block from loadModelFile.
std::int32_t modelBlockLength(const std::int32_t* block);
// The record's length in bytes; fatal "MRGLSize: Bad type : %d" for an opcode without one.
std::int64_t MRGLSize(const std::int32_t* record);
std::int32_t* getModelExtents(std::int32_t* result, const std::int32_t* block);
void swapModelBytes(const std::int32_t* block, std::int32_t length);
