// The components on the receiver's screen: each is bound to its receiver and laid out on its
// character grid. Fields are runs of cells edited with the mouse: right button steps the
// character under the pointer forward through the field's character set, left steps it back,
// repeating while the button is held.
#pragma once
#include <cstdint>

#include "ui/toolkit/component.h"
#include "ui/toolkit/notices.h"

class CKLN89GPSRadio;

// The receiver event a single click on a field sends.
constexpr std::int32_t kGPSFieldClick = 29;

// One blink cycle for the whole program, moved on by every receiver's frame.
void advanceGPSBlink(float seconds);
bool gpsBlinkOn();
float gpsBlinkTime();
void setGPSBlinkTime(float seconds);

// Cell size on the receiver's current display: 14 by 18 large, 7 by 9 small.
int gpsCellWidth(const CKLN89GPSRadio& gps);
int gpsCellHeight(const CKLN89GPSRadio& gps);
bool gpsLargeDisplay(const CKLN89GPSRadio& gps);

class CGPSComponentBase : public CContainer {
public:
    virtual void setOwner(CKLN89GPSRadio* receiver);
    CKLN89GPSRadio* getOwner() const { return owner; }
    int columnToX(int n) const;
    int rowToY(int n) const;
    // Places the component's top-left corner on a cell of its parent; the size stays.
    void moveToCell(int row, int column);
    // A dotted line under the cells in the current colour, on the surface given.
    void underlineCells(const CDrawSurface& surface, int row, int column, int count) const;

protected:
    CKLN89GPSRadio* owner = nullptr;
};

class CGPSContainerField : public CGPSComponentBase {};

class CGPSPageField : public CGPSComponentBase {
public:
    static constexpr int kTextSize = 16;
    static constexpr int kMaxLength = kTextSize - 1;
    static constexpr int kCursorOutside = -777;
    static constexpr int kCursorSetByProgram = -888;

    void setOwner(CKLN89GPSRadio* receiver) override;
    virtual void nextCharacter();
    virtual void previousCharacter();

    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    void commandNotice(SCommandNotice&) override {}

    // Lengths above 15 are held to 15.
    void setLength(int n);
    void setCell(int newRow, int newColumn);
    void clearText();
    // Copies at most length characters and answers how many; the cursor becomes -888.
    int setFieldText(const char* newText);
    void setText(const char* newText) override { setFieldText(newText); }
    const char* getText(char* buffer, std::size_t size) const override;
    int endX() const;
    void trackMouse();
    const char* text() const { return text_; }
    // The character set of the field's kind, in stepping order.
    const char* characterSet() const;

    SMouseNotice lastMouse;
    std::int32_t kind = 1;
    std::int32_t length = 0;
    std::int32_t hover = 0;
    std::int32_t row = 0, column = 0;
    std::int32_t cursor = kCursorOutside;
    std::int32_t inverse = 0;
    std::int32_t blinkAll = 0;

protected:
    // The surface the field draws on: its parent's, as the cells are the page's.
    const CDrawSurface& pageSurface() const;
    void layOut();
    // Copies the notice and sends the field click for a single click.
    void recordMouse(SMouseNotice& mouse);
    void drawCells(const CDrawSurface& surface, const char* cells, int count) const;
    void drawTextAt(const CDrawSurface& surface, const char* cells) const;
    // The state and unit fields' drawing: while hovered the text blinks over an underline.
    void drawHoverBlinking(const char* shown);

    char text_[kTextSize] = {};
};

class CGPSStringField : public CGPSPageField {
public:
    CGPSStringField();
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    void fillWithHyphens();
    void blankAfterCursor();
    // out holds at least 16 characters.
    void textUpToCursor(char* out) const;
    void trimmedText(char* out) const;
    bool isAllHyphens() const;
    bool isBlank() const;
};

class CGPSAlphaNumField : public CGPSStringField {
public:
    CGPSAlphaNumField() { kind = 2; }
};
class CGPSAlphaNumSpaceField : public CGPSStringField {
public:
    CGPSAlphaNumSpaceField() { kind = 1; }
};
class CGPSAlphaNumSpaceHyphenField : public CGPSStringField {
public:
    CGPSAlphaNumSpaceHyphenField() { kind = 0; }
};

class CGPSBlinkField : public CGPSPageField {
public:
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    std::int32_t pressed = 0;
};
