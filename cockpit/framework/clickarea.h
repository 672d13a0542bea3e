// A click area: a rectangle of a gauge that reacts to the mouse (a knob half, a button, a
// switch position), with an optional frame set drawn at it, a cursor shown over it and a help
// text. Gauges hold their areas as members and read them as nested objects of their panel
// file description. The frame set and the cursor are shared; the area keeps only their names.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "support/stringsb.h"

class CEventHandler;
class CMouseCursor;
class CPackedBitmapSet;

class CClickArea : public CStreamableObject {
public:
    CClickArea() = default;
    // The four characters of name.
    explicit CClickArea(const char* name);
    CClickArea(const CClickArea&) = default;
    // Takes the other's description and state and resolves its art anew; the name stays.
    CClickArea& operator=(const CClickArea& other);
    ~CClickArea() override = default;

    // Resolves bitmapName and cursorName through the shared managers.
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream&) override {}
    virtual void setUserValue1(std::int32_t v) { userValue1 = v; }
    virtual std::int32_t getUserValue1() const { return userValue1; }
    virtual void setUserValue2(std::int32_t v) { userValue2 = v; }
    virtual std::int32_t getUserValue2() const { return userValue2; }

    // The rectangle, edges included, shifted by the offset.
    int contains(int x, int y) const;
    // The same columns, rows from the top to the middle row.
    int containsUpperHalf(int x, int y) const;
    void setRect(int l, int t, int r, int b);
    void setOffset(int x, int y);
    // The area's cursor as the mouse cursor; 0 without one.
    int applyCursor() const;
    // The same on behalf of owner.
    int setCursor(CEventHandler* owner) const;
    // 0 without a help text; else copies it into out.
    int showHelp(StringSB& out) const;
    // Frame n (the current one when n < 0) with its corner at (x + left, y + top); the offset
    // is not added. 0 without frames.
    int drawFrame(int x, int y, int n) const;
    // Each answers the frame count (0 without frames); a frame outside the set selects 0.
    int setFrame(int n);
    int frameCount() const;
    int nextFrame();
    // Answers the frame it steps back to.
    int previousFrame();
    int setBrightness(float b);
    void findArtFiles(StringList& list) const;
    int xFromCenter(int x) const;
    // The point's place across the area (0 to 1) when it is inside; else the outputs stay.
    void relativePosition(int x, int y, float& fx, float& fy) const;
    // The description and shared art of another area; name, frame and user values stay.
    void copy(const CClickArea& other);

    char name[5] = {};
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    CPackedBitmapSet* bitmapSet = nullptr;  // shared
    StringSB bitmapName;
    std::int32_t frame = 0;
    CMouseCursor* cursor = nullptr;  // shared
    StringSB cursorName;
    std::int32_t offsetX = 0, offsetY = 0;
    std::int32_t userValue1 = 0, userValue2 = 0;
    StringSB helpText;  // translated
};
