// The models' shared work buffer, made at start-up and freed at shut-down.
#pragma once
#include <cstddef>

extern unsigned char* modelWorkBuffer;
extern std::size_t modelWorkBufferSize;
void allocModelWorkBuffer(std::size_t bytes);
void freeModelWorkBuffer();
