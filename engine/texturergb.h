// In-memory texture images: indexed (palette and optional opacity plane), 16-bit 565 or
// 32-bit ARGB, with an optional border of pixels copied from the neighbouring tiles so that
// filtering shows no seams. Also the windowed TGA reader, which samples images larger than
// memory through one window of pixels.
#pragma once
#include <cstdint>
#include <cstdio>

class CTextureRGB {
public:
    CTextureRGB() = default;
    ~CTextureRGB() { release(); }
    CTextureRGB(const CTextureRGB&) = delete;
    CTextureRGB& operator=(const CTextureRGB&) = delete;

    void allocate(int width, int height);
    void assign(const CTextureRGB& other);
    void* pixelAddress(int x, int y);
    void copyRect(int x, int y, int w, int h, int destX, int destY, CTextureRGB& dest);
    void setFormat(int format);
    void expandIndexed(int format);
    // The buffer of that format; the texture no longer frees its buffers.
    void* detach(int format);
    void loadRaw(const char* name, int border);
    void loadTGA(const char* path);
    void writeTGA(const char* path, int bitsPerPixel);
    void writeOpacity(const char* path);
    void save(const char* path, int colours);
    void resize(int w, int h);
    std::uint32_t averageRect(double left, double top, double right, double bottom) const;
    void replaceKeyed(const CTextureRGB& source, int key);
    void fillTopBorder(const CTextureRGB& n);
    void fillBottomBorder(const CTextureRGB& n);
    void fillLeftBorder(const CTextureRGB& n);
    void fillRightBorder(const CTextureRGB& n);
    // Frees every buffer unless they are borrowed.
    void release();

    int interiorWidth() const { return width - 2 * border; }
    int interiorHeight() const { return height - 2 * border; }

    std::int32_t width = 0, height = 0;
    std::int32_t stride = 0;
    std::int32_t border = 0;
    std::int32_t format = 2;  // 0 indexed, 1 565, 2 ARGB
    std::int32_t borrowed = 0;
    std::uint32_t* pixels32 = nullptr;
    std::uint16_t* pixels16 = nullptr;
    std::uint8_t* palette = nullptr;
    std::uint8_t* opacity = nullptr;
    std::uint8_t* indices = nullptr;
};

class CTgaReader {
public:
    CTgaReader() = default;
    ~CTgaReader() { close(); }
    CTgaReader(const CTgaReader&) = delete;
    CTgaReader& operator=(const CTgaReader&) = delete;

    // 1 when open (the whole image read, or a window of at most maxWindow pixels a side
    // ready); 0 when the file cannot be opened or is not a 24-bit uncompressed TGA.
    int open(const char* path, int whole, int maxWindow);
    // Red in bits 0-7, green 8-15, blue 16-23 of the pixel at (x, y), (0, 0) the top left.
    std::uint32_t getPixel(int x, int y);
    std::uint32_t sample(double u, double v);
    void close();

    std::FILE* file = nullptr;
    long dataOffset = 0;
    int wholeImage = 0;
    char fileName[256] = {};
    std::uint8_t header[18] = {};
    int width = 0, height = 0;
    std::uint32_t* buffer = nullptr;
    int windowLeft = -1, windowTop = -1, windowRight = -1, windowBottom = -1;
    int windowWidth = 0, windowHeight = 0;
    int maxWindowEdge = 0;

private:
    void fillWindow(int left, int top);
};
