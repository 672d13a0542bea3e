// Test support: the texture cache reads and lists its textures through the terrain's image
// readers, as start-up has it, while alive.
#pragma once

#include "core/terrain/imagefile.h"
#include "engine/engineworld.h"
#include "support/testing/scoped_seam.h"

class ScopedImageReaders : CEngineWorld {
public:
    ScopedImageReaders() : seam_(setEngineWorld, this) {}
    bool readTextureImage(const char* folder, const char* name, STextureImage& image, char* errorText) override {
        return ::readTextureImage(folder, name, image, errorText);
    }
    void listImageFiles(const char* folder, const char* name, std::FILE* file) override {
        ::listImageFiles(folder, name, file);
    }

private:
    const ScopedSeam<CEngineWorld> seam_;
};
