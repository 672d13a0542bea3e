// Graphic objects: shapes placed through a coordinate system and drawn, in order, into the
// pixel buffer of a surface (the lat/lon canvas is one). A set of them draws and hit-tests
// its members; a set that owns them deletes them when it is cleared or destroyed.
#pragma once

#include <cstdint>
#include <vector>

// Transparency, red, green, blue, each 0..0xFFFF (transparency 0 is opaque).
struct SUIColor {
    std::uint16_t alpha = 0;
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    void clear() { *this = SUIColor{}; }
};

// A pixel rectangle; right and bottom lie one past the last pixel.
struct SUIRect {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool contains(std::int32_t x, std::int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const SUIRect&) const = default;
};

class GUIBitmap;
class CUIGraphicObject;

// A '1555' pixel buffer that covers `bounds` of the picture, in picture (content) pixels.
class CUIGOSurface {
public:
    virtual ~CUIGOSurface() = default;

    // Makes the buffer width x height pixels at the picture's (left, top), cleared to black.
    void allocatePixels(std::int32_t width, std::int32_t height, std::int32_t left = 0, std::int32_t top = 0);
    std::int32_t bufferWidth() const { return bounds.width(); }
    std::int32_t bufferHeight() const { return bounds.height(); }
    // The buffer pixel at picture point (x, y); 0 outside the buffer.
    std::uint16_t pixelAt(std::int32_t x, std::int32_t y) const;

    // Drawing in picture pixels, clipped to the buffer, blended by the colour's transparency.
    void fillRect(const SUIRect& rect, const SUIColor& colour);
    void frameRect(const SUIRect& rect, const SUIColor& colour);
    void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const SUIColor& colour);
    // The bitmap stretched over the rectangle (nearest pixel).
    void drawBitmap(const GUIBitmap& bitmap, const SUIRect& rect);

    SUIRect bounds;
    std::vector<std::uint16_t> pixels;

private:
    void blendPixel(std::int32_t x, std::int32_t y, std::uint16_t pixel, std::uint16_t transparency);
};

// Places a graphic object on a surface: its rectangle there, and the extent over which the
// picture repeats (empty: it does not).
class CUICoordinateSystem {
public:
    virtual ~CUICoordinateSystem() = default;
    // False when the object cannot be placed on that surface (it is then neither drawn nor hit).
    virtual bool getRect(const CUIGOSurface& surface, const CUIGraphicObject& object, SUIRect& rect,
                         SUIRect& extent) const = 0;
    virtual bool wrapsHorizontally() const { return false; }
    virtual bool wrapsVertically() const { return false; }
};

class CUIGraphicObject {
public:
    virtual ~CUIGraphicObject() = default;
    // Draws the object at its rectangle, again one extent to the left or right when it
    // crosses the picture's edge and its coordinate system wraps.
    virtual void draw(CUIGOSurface& surface);
    // 1 when the point (picture pixels) lies on the object, 0 when not.
    virtual int hitTest(const CUIGOSurface& surface, std::int32_t x, std::int32_t y);
    // The object's own drawing inside its (final) rectangle.
    virtual void drawInRect(CUIGOSurface&, const SUIRect&) {}
    // Lets a shape correct its projected rectangle (a bitmap at a point takes its own size).
    virtual void adjustRect(SUIRect&) const {}

    bool placedRect(const CUIGOSurface& surface, SUIRect& rect, SUIRect& extent) const;

    bool visible = true;
    const CUICoordinateSystem* coordinates = nullptr;
};

class CUIGOSet {
public:
    explicit CUIGOSet(bool ownsMembers = false) : ownsMembers_(ownsMembers) {}
    virtual ~CUIGOSet() { removeAll(); }
    CUIGOSet(const CUIGOSet&) = delete;
    CUIGOSet& operator=(const CUIGOSet&) = delete;

    void setOwnsMembers(bool owns) { ownsMembers_ = owns; }
    bool ownsMembers() const { return ownsMembers_; }
    void add(CUIGraphicObject* object);
    // Takes the object out without deleting it.
    void remove(CUIGraphicObject* object);
    void removeAll();
    // The visible members in insertion order.
    void drawMembers(CUIGOSurface& surface);
    // The last visible member drawn under the point, or none.
    CUIGraphicObject* hitTestMembers(const CUIGOSurface& surface, std::int32_t x, std::int32_t y);

    std::size_t memberCount() const { return members_.size(); }
    CUIGraphicObject* memberAt(std::size_t index) const { return index < members_.size() ? members_[index] : nullptr; }

private:
    std::vector<CUIGraphicObject*> members_;
    bool ownsMembers_;
};

// A box outlined in one colour and filled with another.
class GUIBox : public CUIGraphicObject {
public:
    void drawInRect(CUIGOSurface& surface, const SUIRect& rect) override;
    SUIColor outline;
    SUIColor fill;
};

// A line from the rectangle's top-left to its bottom-right corner.
class GUILine : public CUIGraphicObject {
public:
    void drawInRect(CUIGOSurface& surface, const SUIRect& rect) override;
    SUIColor colour;
};
