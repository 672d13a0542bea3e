/*
 * Keeps one zero-filled byte buffer; a new allocation frees the old one, and after a failure the
 * pointer is null and size 0.
 */
#include "core/models/modelbuffer.h"

#include <new>

unsigned char* modelWorkBuffer = nullptr;
std::size_t modelWorkBufferSize = 0;

void allocModelWorkBuffer(std::size_t bytes) {
    freeModelWorkBuffer();
    modelWorkBuffer = new (std::nothrow) unsigned char[bytes]();
    modelWorkBufferSize = modelWorkBuffer ? bytes : 0;
}

void freeModelWorkBuffer() {
    delete[] modelWorkBuffer;
    modelWorkBuffer = nullptr;
    modelWorkBufferSize = 0;
}
