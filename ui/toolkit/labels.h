// The passive widgets: text labels with word wrap and a drop shadow, lines and boxes drawn
// from theme art or as strokes, pictures from packed bitmap files, titled group frames and
// titled strips that hold other controls. None reacts to input or sends a notice of its own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/toolkit/component.h"

class CPackedBitmap;
class CPackedBitmapSet;

class CLabel : public virtual CComponent {
public:
    static constexpr int kMaxLineBreaks = 1024;
    // Label text files are read into one buffer of this size; the rest of a longer file is left out.
    static constexpr std::size_t kTextFileBuffer = 128000;
    static constexpr int kTextFileRead = 1000;

    explicit CLabel(const char* widgetName = "Label");
    ~CLabel() override;
    CLabel(const CLabel&) = delete;
    CLabel& operator=(const CLabel&) = delete;

    virtual void setLabel(const char* newText);
    virtual void loadTextFile(const char* fileName);
    virtual void wrapText();
    virtual void drawTextAt(const char* line, int atY, int atX);
    virtual void drawLineAligned(const char* line, int atY);

    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    const char* getText(char* buffer, std::size_t size) const override;
    void setText(const char* newText) override;
    void setFont(CBitFont* textFont) override;
    void loadPieces() override;

    char* text = nullptr;
    std::int32_t capacity = 0;
    std::uint8_t wrap = 0;
    std::int32_t* lineBreaks = nullptr;
    std::int32_t lineBreakCount = 0;
    std::int32_t useShadow = 1;
    std::uint32_t align = 1;
    std::int32_t shadowColour[3] = {};
    std::int32_t textColour[3] = {};
};

// Directions: 0 along the top edge, 1 down the left edge, 2 top-left to bottom-right,
// 3 bottom-left to top-right.
class CLine : public virtual CComponent {
public:
    explicit CLine(const char* widgetName = "Line");

    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    // A line spans its parent's width and is one pixel high.
    void setParent(CContainer* container) override;
    void loadPieces() override;

    std::int32_t thickness = 1;
    std::int32_t direction = 0;
};

// A line that draws the artwork of its whole rectangle and keeps its size in a container.
class CBox : public CLine {
public:
    explicit CBox(const char* widgetName = "Box");

    void draw() override;
    void setParent(CContainer* container) override;
};

class CPicture : public virtual CComponent {
public:
    explicit CPicture(const char* widgetName = "Picture");
    ~CPicture() override;
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // A ".PBG" file (any case) as a frame set showing frame 0, anything else as one bitmap.
    // The component keeps its size.
    virtual void load(const char* fileName);
    // A frame the set does not have is ignored.
    virtual void setFrame(int n);

    void draw() override;
    void clearPieces() override;
    void loadPieces() override;

    std::uint8_t ownsImage = 0;
    const CPackedBitmap* bitmap = nullptr;
    CPackedBitmapSet* frames = nullptr;

private:
    CPackedBitmap* ownedBitmap_ = nullptr;
};

class CGroupBox : public CContainer {
public:
    static constexpr std::size_t kTitleSize = 64;

    explicit CGroupBox(const char* widgetName = "Groupbox");

    // Keeps at most kTitleSize - 1 characters.
    void setTitle(const char* newTitle);

    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    const char* getText(char* buffer, std::size_t size) const override;
    void setText(const char* newText) override;
    void loadPieces() override;

    char title[kTitleSize] = {};
    std::int32_t textColour[3] = {};
};

class CBorderArea : public CContainer {
public:
    explicit CBorderArea(const char* widgetName);
    ~CBorderArea() override;
    CBorderArea(const CBorderArea&) = delete;
    CBorderArea& operator=(const CBorderArea&) = delete;

    virtual void setLabel(const char* newLabel, bool measure);
    // 4 centred, 1 left, 2 right.
    virtual void setLabelAlign(int value);
    virtual void setLabelWidth(int value);

    void draw() override;
    void setFont(CBitFont* textFont) override;
    void loadPieces() override;

    std::int32_t labelWidth = 0;
    std::int32_t labelAlign = 4;
    char* label = nullptr;
    std::int32_t textColour[3] = {};

private:
    void measureLabel();
};

// The frame of a piece the artwork draws: frame `number`, the first when the set lacks it;
// null for no set or an empty one.
const CPackedBitmap* widgetPieceFrame(const CPackedBitmapSet* set, int number);

// Copies the text into the buffer, cut to its size; null for no buffer.
const char* copyWidgetText(const char* text, char* buffer, std::size_t size);
