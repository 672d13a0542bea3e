// The UI graphics layer's records and its off-screen surface: colours, rectangles and points;
// a set of graphic objects drawn in order; and a pixel buffer in one of two formats ('ARGB',
// '1555') placed in a larger drawing area, with a clip, blending, lines, rectangles, circles and
// a scaled copy into another surface. Misuse is thrown as the message text itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Transparency, red, green, blue, each 0..0xFFFF (transparency 0 is opaque, 0xFFFF invisible).
struct SUIColor {
    std::uint16_t alpha = 0;  // the transparency
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    void clear() { *this = SUIColor{}; }
    bool operator==(const SUIColor&) const = default;
};

// Every channel times the factor (single precision), truncated toward zero.
SUIColor scaledColor(const SUIColor& colour, float factor);

// The standard colours.
inline constexpr SUIColor kUIColorClear{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
inline constexpr SUIColor kUIColorBlack{0, 0, 0, 0};
inline constexpr SUIColor kUIColorWhite{0, 0xFFFF, 0xFFFF, 0xFFFF};
inline constexpr SUIColor kUIColorLightGrey{0, 0xBFFF, 0xBFFF, 0xBFFF};
inline constexpr SUIColor kUIColorGrey{0, 0x7FFF, 0x7FFF, 0x7FFF};
inline constexpr SUIColor kUIColorDarkGrey{0, 0x3FFF, 0x3FFF, 0x3FFF};
inline constexpr SUIColor kUIColorRed{0, 0xFFFF, 0, 0};
inline constexpr SUIColor kUIColorGreen{0, 0, 0xFFFF, 0};
inline constexpr SUIColor kUIColorBlue{0, 0, 0, 0xFFFF};
inline constexpr SUIColor kUIColorCyan{0, 0, 0xFFFF, 0xFFFF};
inline constexpr SUIColor kUIColorMagenta{0, 0xFFFF, 0, 0xFFFF};
inline constexpr SUIColor kUIColorYellow{0, 0xFFFF, 0xFFFF, 0};
inline constexpr SUIColor kUIColorLightRed{0, 0xBFFF, 0, 0};
inline constexpr SUIColor kUIColorDarkRed{0, 0x7FFF, 0, 0};
inline constexpr SUIColor kUIColorLightGreen{0, 0, 0xBFFF, 0};
inline constexpr SUIColor kUIColorDarkGreen{0, 0, 0x7FFF, 0};
inline constexpr SUIColor kUIColorLightBlue{0, 0, 0, 0xBFFF};
inline constexpr SUIColor kUIColorDarkBlue{0, 0, 0, 0x7FFF};

// Top, left, bottom, right. Not normalised: a line's rectangle holds its two end points.
struct SUIRect {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    void set(std::int32_t t, std::int32_t l, std::int32_t b, std::int32_t r) { top = t, left = l, bottom = b, right = r; }
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool isEmpty() const { return left == right && top == bottom; }
    // Right and bottom exclusive.
    bool contains(std::int32_t x, std::int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    // Both edges included.
    bool holds(std::int32_t x, std::int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool operator==(const SUIRect&) const = default;
};

struct SUIPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const SUIPoint&) const = default;
};

inline constexpr std::uint32_t uiFormatTag(char a, char b, char c, char d) {
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}
inline constexpr std::uint32_t kPixelFormatARGB = uiFormatTag('A', 'R', 'G', 'B');
// 16 bits: the transparency bit, then five bits each of red, green, blue.
inline constexpr std::uint32_t kPixelFormat1555 = uiFormatTag('1', '5', '5', '5');

std::uint16_t uiPixel1555(const SUIColor& colour);
std::uint32_t uiPixelARGB(const SUIColor& colour);
SUIColor uiColorOf1555(std::uint16_t pixel);
SUIColor uiColorOfARGB(std::uint32_t pixel);
// A over B.
SUIColor uiBlendColors(const SUIColor& over, const SUIColor& under);

class CUIGraphicObject;
class CUISurface;

// Graphic objects in drawing order; deletes them only when it owns them.
class CUIGOSet {
public:
    explicit CUIGOSet(bool ownsObjects = false) : ownsObjects_(ownsObjects) {}
    virtual ~CUIGOSet();
    CUIGOSet(const CUIGOSet&) = delete;
    CUIGOSet& operator=(const CUIGOSet&) = delete;

    virtual void setGrowBy(std::int32_t step);
    virtual void addObject(CUIGraphicObject* object);
    virtual void removeObject(CUIGraphicObject* object, bool deleteIt);
    virtual void removeAllObjects(bool deleteThem);
    // 1-based; null outside 1 .. objectCount.
    virtual CUIGraphicObject* objectAt(std::int32_t index) const;
    virtual std::int32_t objectCount() const { return static_cast<std::int32_t>(objects_.size()); }
    // Later objects lie on top.
    virtual void drawObjects(CUISurface& target);
    // Top-most first: the first 2 wins at once, else the top-most 1; out untouched on a miss.
    virtual int findObjectAt(const CUISurface& surface, const SUIPoint& point, CUIGraphicObject*& out);
    virtual int hitTest(const CUISurface& surface, const SUIPoint& point);

    // Older names the map layers use.
    void setOwnsMembers(bool owns) { ownsObjects_ = owns; }
    bool ownsMembers() const { return ownsObjects_; }
    void add(CUIGraphicObject* object) { addObject(object); }
    void remove(CUIGraphicObject* object) { removeObject(object, false); }
    // Deletes the objects when the set owns them.
    void removeAll() { removeAllObjects(ownsObjects_); }
    CUIGraphicObject* hitTestMembers(const CUISurface& surface, std::int32_t x, std::int32_t y);
    std::size_t memberCount() const { return objects_.size(); }
    CUIGraphicObject* memberAt(std::size_t index) const { return index < objects_.size() ? objects_[index] : nullptr; }

private:
    std::vector<CUIGraphicObject*> objects_;
    std::int32_t growBy_ = 0;
    bool ownsObjects_;
};

class GUIBitmap;

class CUISurface : public CUIGOSet {
public:
    // Holds the surface locked while it lives and gives its pixels in the asked format.
    class GetPixels {
    public:
        GetPixels(CUISurface* surface, std::uint32_t format);
        ~GetPixels();
        GetPixels(const GetPixels&) = delete;
        GetPixels& operator=(const GetPixels&) = delete;
        void* pixels() const { return pixels_; }

    private:
        CUISurface* surface_;
        void* pixels_;
    };

    CUISurface() = default;
    ~CUISurface() override;

    virtual void drawOwnObjects() { drawObjects(*this); }
    virtual int hitTestOwnObjects(const SUIPoint& point) { return hitTest(*this, point); }
    virtual void setPortRect(const SUIRect& rect) { portRect = rect; }
    // Cleared to opaque black.
    virtual bool createPixelsARGB(std::int32_t width, std::int32_t height, bool owns);
    // Not cleared.
    virtual bool createPixels1555(std::int32_t width, std::int32_t height, bool owns);
    virtual void setPixels1555(void* buffer, std::int32_t width, std::int32_t height, std::uint32_t rowBytes, bool owns);
    virtual void setPixelsARGB(void* buffer, std::int32_t width, std::int32_t height, std::uint32_t rowBytes, bool owns);
    virtual void destroyPixels();
    virtual bool pointOutside(const SUIPoint& point) const;
    virtual bool rectOutside(const SUIRect& rect) const;
    virtual void blendPixel(const SUIPoint& point, const SUIColor& colour);
    virtual void setPixel(const SUIPoint& point, const SUIColor& colour);
    virtual void drawLine(const SUIPoint& from, const SUIPoint& to, const SUIColor& colour, bool copy, std::int16_t width);
    virtual void frameRect(const SUIRect& rect, const SUIColor& colour, bool copy, std::int16_t width);
    virtual void frameOval(const SUIRect& rect, const SUIColor& colour, bool copy);
    virtual void fillRect(const SUIRect& rect, const SUIColor& colour, bool copy);
    virtual void fillOval(const SUIRect& rect, const SUIColor& colour, bool copy);
    virtual void copyBits(CUISurface& destination, const SUIRect& rect);
    virtual void copyBitsAt(CUISurface& destination, const SUIPoint& point);

    void init();
    void setClipRect(const SUIRect& rect) { clipRect = rect; }
    void setUseTransparentColor(bool use) { useTransparentColor = use; }
    void setTransparentColor(const SUIColor& colour) { transparentColor = colour; }

    bool hasPixels() const { return pixels != nullptr; }
    std::int32_t bufferWidth() const { return bounds.width(); }
    std::int32_t bufferHeight() const { return bounds.height(); }
    // The colour at a drawing point; clear outside the buffer.
    SUIColor colorAt(const SUIPoint& point) const;

    // ---- the shorter forms the map layers draw with ----
    // A '1555' buffer of that size at drawing point (left, top), cleared to black.
    void allocatePixels(std::int32_t width, std::int32_t height, std::int32_t left = 0, std::int32_t top = 0);
    // The pixel at a drawing point in '1555' terms (an 'ARGB' one packed so); 0 outside the buffer.
    std::uint16_t pixelAt(std::int32_t x, std::int32_t y) const;
    void fillRect(const SUIRect& rect, const SUIColor& colour) { fillRect(rect, colour, false); }
    void frameRect(const SUIRect& rect, const SUIColor& colour) { frameRect(rect, colour, false, 1); }
    void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const SUIColor& colour) {
        drawLine({x1, y1}, {x2, y2}, colour, false, 1);
    }

    std::int32_t lockCount = 0;
    std::uint32_t pixelFormat = 0;
    void* pixels = nullptr;
    std::uint32_t rowBytes = 0;
    SUIRect bounds;
    SUIRect portRect;
    SUIRect clipRect;
    bool ownsPixels = false;
    bool useTransparentColor = false;
    SUIColor transparentColor;

private:
    void adopt(void* buffer, std::uint32_t format, std::int32_t width, std::int32_t height, std::uint32_t rowBytes, bool owns);
    bool writable(std::int32_t x, std::int32_t y) const;
    void plotPixel(std::int32_t x, std::int32_t y, const SUIColor& colour, bool copy);
};

// The name the graphic objects were first written against.
using CUIGOSurface = CUISurface;
