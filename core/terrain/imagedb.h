// World-sized rasters read through windows: a pixel rectangle copied into an SRawImage.
// Columns wrap east-west; row 0 is the northern edge. Two sources live here: the
// block-packed image file (".pck") and the plain raw image file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct SRawImage {
    int bytesPerPixel = 0;
    int width = 0;
    int height = 0;
    std::uint8_t* pixels = nullptr;

    SRawImage() = default;
    ~SRawImage() { freeRecordBuffer(); }
    SRawImage(const SRawImage&) = delete;
    SRawImage& operator=(const SRawImage&) = delete;

    // Little-endian value of pixel (x, y): one byte, two zero-extended, or four.
    std::uint32_t pixelAt(int x, int y) const;
    std::uint8_t* pixelAddress(int x, int y) const {
        return pixels + (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width) * bytesPerPixel;
    }
    void freeRecordBuffer();
    // Frees the old pixels and takes a zeroed buffer of the given shape.
    void allocate(int bpp, int columns, int rows);
};

class CCompressedImageDatabase {
public:
    virtual ~CCompressedImageDatabase() = default;
    virtual bool open(const char*) { return true; }
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int bytesPerPixel() const = 0;
    virtual void close() {}
    // Columns x0..x1 and rows y0..y1, inclusive.
    virtual void loadRegion(int x0, int y0, int x1, int y1, SRawImage& image) = 0;
};

class CPackedImageDatabase : public CCompressedImageDatabase {
public:
    explicit CPackedImageDatabase(int cacheBlocks);
    ~CPackedImageDatabase() override;

    // A missing file is fatal; a file whose header does not fit its length does not open
    // (false, nothing held).
    bool open(const char* path) override;
    // The same from a file already open at the first header byte.
    bool openFile(std::FILE* file, const char* path);
    int width() const override { return width_; }
    int height() const override { return height_; }
    int bytesPerPixel() const override { return bytesPerPixel_; }
    void close() override { reset(); }
    void loadRegion(int x0, int y0, int x1, int y1, SRawImage& image) override;

    int blockReads() const { return blockReads_; }

private:
    struct SBlock {
        std::vector<std::uint8_t> pixels;
        int lastUse = 0;
        int column = 0;
        int row = 0;
        bool valid = false;
    };

    void reset();
    void copyRect(SRawImage& image, int ix, int iy, int sx, int sy, int columns, int rows);
    const std::uint8_t* getBlock(int bx, int by);
    void readBlock(std::uint8_t* buffer, int bx, int by);
    bool isStored(int bx, int by) const;
    std::size_t blockBytes() const;

    char path_[128] = {};
    int blockWidthShift_ = 0;
    int blockHeightShift_ = 0;
    int blocksAcross_ = 0;
    int blocksDown_ = 0;
    int fillValue_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = 0;
    std::int32_t reserved_ = 0;
    long dataStart_ = 0;
    int useCounter_ = 0;
    int blockReads_ = 0;
    std::vector<std::int32_t> rowOffsets_;
    std::vector<std::uint8_t> presence_;
    int cacheSize_;
    std::vector<SBlock> cache_;
    std::vector<std::uint8_t> transparent_;
    std::FILE* file_ = nullptr;
};

class CRawImageFile {
public:
    CRawImageFile() = default;
    ~CRawImageFile() { close(); }
    CRawImageFile(const CRawImageFile&) = delete;
    CRawImageFile& operator=(const CRawImageFile&) = delete;

    void init();
    // Through the file lookup (a pod member is addressed inside its archive). False when the
    // file is not found or the name is too long.
    bool open(const char* name, int width, int height, int bytesPerPixel);
    void close();
    // Rows outside the file read 0; the image keeps the asked size.
    void LoadRegion(int x0, int y0, int x1, int y1, SRawImage& image);
    // Writes the whole image with its north-west pixel at (x, y) (the disk file only).
    void writeRegion(const SRawImage& image, int x, int y);

    bool isOpen() const { return file_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerPixel() const { return bytesPerPixel_; }

private:
    void readPortion(SRawImage& image, int ix, int iy, int sx, int sy, int columns, int rows);
    void writePortion(const SRawImage& image, int ix, int iy, int sx, int sy, int columns, int rows);

    char name_[80] = {};
    std::FILE* file_ = nullptr;
    long baseOffset_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = 0;
};
