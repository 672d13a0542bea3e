#include "app/engineseams.h"

#include "cockpit/framework/bitmapfile.h"
#include "core/radio/byteimage.h"
#include "core/terrain/imagefile.h"
#include "engine/engineworld.h"

namespace {

// Surfaces smooth their lines and packed bitmaps read art and draw edges as the cockpit does;
// masks are the radios' byte images; textures are read and listed by the terrain's readers.
class CProgramEngineWorld final : public CEngineWorld {
public:
    void drawSmoothLine(int x0, int y0, int x1, int y1, int colour) override { drawLineAA(x0, y0, x1, y1, colour); }
    std::uint8_t* readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size) override {
        return ::readBitmapFile(name, buffer, size);
    }
    void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int colour0, int colour1, int flag) override {
        ::drawAntialiasedEdge(x0, y0, x1, y1, colour0, colour1, flag);
    }
    const std::uint8_t* byteImageAddress(const void* image, int x, int y) override {
        return ::byteImageAddress(image, x, y);
    }
    bool readTextureImage(const char* folder, const char* name, STextureImage& image, char* errorText) override {
        return ::readTextureImage(folder, name, image, errorText);
    }
    void listImageFiles(const char* folder, const char* name, std::FILE* file) override {
        ::listImageFiles(folder, name, file);
    }
};

CProgramEngineWorld engineWorldOfProgram;

}  // namespace

CEngineWorld& programEngineWorld() { return engineWorldOfProgram; }

void installEngineSeams() { setEngineWorld(&engineWorldOfProgram); }

void removeEngineSeams() { setEngineWorld(nullptr); }
