// Test support: the 2D layer, the pipeline and the renderer binding are global state; a test
// that changes them puts them back, so tests run in any order and side by side.
#pragma once
#include <cstring>
#include <vector>

#include "engine/blit.h"
#include "engine/cpuid.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/text2d.h"

// Declare it before anything else that touches the drawing globals, a MappedFrame included:
// destructors run in reverse order, so the frame is then unmapped first and the saved values go
// back last. Scopes may nest, each putting back what it found.
class ScopedDrawState {
public:
    // Copies the single values in the initialiser list and the tables in the body. All copying has
    // to come before the resets at the end, or the reset values would be saved in place of the
    // originals.
    ScopedDrawState()
        : bits_(bitsPerPixel),
          x_(xSize),
          y_(ySize),
          color_(colorIndex),
          clip_{clipLeft, clipTop, clipRight, clipBottom, clipWidth, clipHeight},
          proj_{projScaleX, projScaleY, projCenterX, projCenterY},
          entries_(rendererEntries),
          active_(rendererActive),
          locked_(rendererFrameLocked),
          flagWord_(renderFlagWord),
          destBlend_(destBlendWord),
          alphaLevel_(alphaLevel),
          drawColor_(drawColor),
          wrap_(textWrap),
          textColor_(textColor),
          mmx_(mmxAvailable),
          family_(cpuFamily) {
        std::memcpy(rows_, rowTable, sizeof rows_);
        std::memcpy(zRows_, zRowTable, sizeof zRows_);
        std::memcpy(palette_, vgaPalette, sizeof palette_);
        std::memcpy(t16_, colorTable16, sizeof t16_);
        std::memcpy(t32_, colorTable32, sizeof t32_);
        std::memcpy(bt16_, bitmapColorTable16, sizeof bt16_);
        std::memcpy(bt32_, bitmapColorTable32, sizeof bt32_);
        // The test starts with no renderer entry offered and none active, whatever ran before it,
        // and fills in what it needs.
        rendererEntries = {};
        rendererActive = 0;
        CMini3D::resetState();
    }
    ~ScopedDrawState() {
        bitsPerPixel = bits_;
        xSize = x_;
        ySize = y_;
        colorIndex = color_;
        clipLeft = clip_[0];
        clipTop = clip_[1];
        clipRight = clip_[2];
        clipBottom = clip_[3];
        clipWidth = clip_[4];
        clipHeight = clip_[5];
        projScaleX = proj_[0];
        projScaleY = proj_[1];
        projCenterX = proj_[2];
        projCenterY = proj_[3];
        std::memcpy(rowTable, rows_, sizeof rows_);
        std::memcpy(zRowTable, zRows_, sizeof zRows_);
        std::memcpy(vgaPalette, palette_, sizeof palette_);
        std::memcpy(colorTable16, t16_, sizeof t16_);
        std::memcpy(colorTable32, t32_, sizeof t32_);
        std::memcpy(bitmapColorTable16, bt16_, sizeof bt16_);
        std::memcpy(bitmapColorTable32, bt32_, sizeof bt32_);
        // A frame the test left mapped is taken down here. Depth, size and row table are then
        // written a second time, so the saved values stand whatever the unmapping does to them.
        if (isFrameBufferMapped()) unmapFrameBuffer();
        bitsPerPixel = bits_;
        xSize = x_;
        ySize = y_;
        std::memcpy(rowTable, rows_, sizeof rows_);
        rendererEntries = entries_;
        rendererActive = active_;
        rendererFrameLocked = locked_;
        renderFlagWord = flagWord_;
        destBlendWord = destBlend_;
        alphaLevel = alphaLevel_;
        drawColor = drawColor_;
        textWrap = wrap_;
        textColor = textColor_;
        mmxAvailable = mmx_;
        cpuFamily = family_;
        CMini3D::resetState();
        // These three settings are not saved. They end as null, so no pointer to an object of the
        // finished test stays behind.
        setSoftwareRasterizer(nullptr);
        setTextureCache(nullptr);
        setObjectTransforms(nullptr);
    }
    // A copy would write the same saved values back a second time, over changes made in between.
    ScopedDrawState(const ScopedDrawState&) = delete;
    ScopedDrawState& operator=(const ScopedDrawState&) = delete;

private:
    std::int32_t bits_, x_, y_;
    std::uint32_t color_;
    // Order matters: left, top, right, bottom, width, height, as the destructor puts them back by
    // position.
    std::int32_t clip_[6];
    std::int32_t proj_[4];
    SRendererEntries entries_;
    int active_, locked_;
    std::int32_t flagWord_, destBlend_, alphaLevel_;
    std::uint32_t drawColor_;
    std::int32_t wrap_, textColor_, mmx_, family_;
    // Holds the row addresses, not the pixels behind them.
    std::uint8_t* rows_[kMaxRows];
    std::uint32_t* zRows_[kMaxRows];
    std::uint8_t palette_[768];
    std::uint16_t t16_[256];
    std::uint32_t t32_[256];
    std::uint16_t bt16_[256];
    std::uint32_t bt32_[256];
};

// A pixel buffer mapped as the frame for the life of the object; reads pixels back.
class MappedFrame {
public:
    // The stride is in bytes: 64 pixels at 16 bits with 4 bytes of padding give 64 * 16 / 8 + 4 =
    // 132. Members are initialised in the order they are declared, so stride_ has to stay declared
    // before bytes_, which is sized from it.
    MappedFrame(int width, int height, int bits, int padBytes = 0)
        : width_(width),
          height_(height),
          bits_(bits),
          stride_(width * bits / 8 + padBytes),
          bytes_(static_cast<std::size_t>(stride_) * height, 0) {
        mapFrameBuffer(bytes_.data(), width, height, bits, stride_);
    }
    ~MappedFrame() {
        // The test may have unmapped the frame itself.
        if (isFrameBufferMapped()) unmapFrameBuffer();
    }
    MappedFrame(const MappedFrame&) = delete;
    MappedFrame& operator=(const MappedFrame&) = delete;

    // Returns the raw stored value, not a colour converted to a common format. The coordinates are
    // not checked. The wider pixels are read with memcpy because padding can leave a row at an
    // address unaligned for them.
    std::uint32_t pixel(int x, int y) const {
        const std::uint8_t* row = bytes_.data() + static_cast<std::size_t>(y) * stride_;
        switch (bits_) {
            case 8:
                return row[x];
            case 16: {
                std::uint16_t v;
                std::memcpy(&v, row + x * 2, 2);
                return v;
            }
            default: {
                std::uint32_t v;
                std::memcpy(&v, row + x * 4, 4);
                return v;
            }
        }
    }
    // The lit pixels (nonzero), in row order.
    std::vector<std::pair<int, int>> lit() const {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (pixel(x, y)) out.emplace_back(x, y);
        return out;
    }
    // Contents may be changed freely, but resizing the vector could move its storage while the
    // frame is still mapped to the old address.
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    int width_, height_, bits_, stride_;
    std::vector<std::uint8_t> bytes_;
};
