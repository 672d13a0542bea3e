/*
 * Lays out and draws widgets that show theme art, text or a picture. Label text goes from setLabel
 * to wrapText, which stores break offsets, and draw later cuts the text at those offsets. The
 * offsets belong to one text, width and font, so a change to any of these through its setter wraps
 * again. Colours, options and the picture's background frame are taken from the theme in
 * loadPieces, and art is looked up through widgetPieceFrame. Theme art is borrowed, while a
 * picture loaded from a file is owned by its widget.
 */
#include "ui/toolkit/labels.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "engine/packedbitmap.h"
#include "support/filelookup.h"

namespace {

// Leaves the output untouched when the theme lacks the colour, so the widget keeps the value it
// had.
void labelsThemeColour(const CArtwork& art, const char* name, std::int32_t (&out)[3]) {
    if (const CWidgetData::SColourEntry* c = art.colour(name)) {
        out[0] = c->r;
        out[1] = c->g;
        out[2] = c->b;
    }
}

void labelsUseColour(const std::int32_t (&c)[3]) { CDrawSurface::setColor(c[0], c[1], c[2]); }

int labelsWidthOf(const CPackedBitmap* f) { return f ? f->width : 0; }
int labelsHeightOf(const CPackedBitmap* f) { return f ? f->height : 0; }

// Widths of a growing line, one character at a time, as the current font measures the whole
// line: a bitmap font adds each glyph and its spacing; other fonts measure the line again.
class CGrowingLineWidth {
public:
    explicit CGrowingLineWidth(const char* text) : text_(text), font_(CDrawSurface::font()) {
        // With no current font the whole line is measured through the surface too, so font_ is not
        // dereferenced below.
        incremental_ = font_ && !(font_->useOSFont && font_->osFont);
    }
    // Call this whenever a line begins. The next widthTo may then end at start, which adds
    // nothing, or at start + 1, which adds the first character; ending further on would leave
    // characters out of the sum.
    void restart(int start) {
        start_ = start;
        sum_ = widest_ = 0;
    }
    // The width of text[start, end), where end grows by one from the previous call.
    int widthTo(int end) {
        if (!incremental_) return CDrawSurface::textWidth(std::string(text_ + start_, text_ + end).c_str());
        if (end > start_) {
            // Goes through unsigned char because a byte above 127 would otherwise be a negative
            // index where char is signed.
            const auto c = static_cast<unsigned char>(text_[end - 1]);
            // A newline can lie inside a measured line: when a word too wide for the label is
            // broken right at one, the new line begins with it. The result is then the widest
            // part, not the sum.
            if (c == '\n') {
                widest_ = std::max(widest_, lineWidth());
                sum_ = 0;
            } else {
                sum_ += static_cast<long long>(font_->charSpacing) + font_->glyphWidths[c];
            }
        }
        const long long w = std::max(widest_, lineWidth());
        return static_cast<int>(std::clamp<long long>(w, -0x7fffffffLL, 0x7fffffffLL));
    }

private:
    // Each glyph was added with its spacing, but none follows the last one: two glyphs 6 wide with
    // a spacing of 1 add up to 14 and measure 13.
    long long lineWidth() const { return sum_ > 0 ? sum_ - font_->charSpacing : sum_; }

    const char* text_;
    CBitFont* font_;
    bool incremental_ = false;
    int start_ = 0;
    long long sum_ = 0, widest_ = 0;
};

}  // namespace

const CPackedBitmap* widgetPieceFrame(const CPackedBitmapSet* set, int number) {
    if (!set || set->count < 1 || !set->frames) return nullptr;
    return number >= 0 && number < set->count ? &set->frames[number] : &set->frames[0];
}

const char* copyWidgetText(const char* text, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return nullptr;
    // Keeps one byte for the terminator, so 100 characters going into a buffer of 64 are cut to
    // 63. A null text gives an empty string.
    const std::size_t n = text ? std::min(std::strlen(text), size - 1) : 0;
    if (n) std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return buffer;
}

// ---- CLabel ----

CLabel::CLabel(const char* widgetName) {
    text = new char[1];
    text[0] = 0;
    // Capacity counts the terminator, so the empty text has 1.
    capacity = 1;
    setName("Label");
    applyTheme(widgetName, kCurrentTheme);
}

CLabel::~CLabel() {
    delete[] text;
    delete[] lineBreaks;
}

void CLabel::setLabel(const char* newText) {
    if (!newText) newText = "";
    const std::size_t n = std::strlen(newText);
    // The buffer grows but does not shrink. A pointer into the label's own text always fits the
    // present buffer, so it is not freed before the copy, and memmove copes with the overlap.
    if (n + 1 > static_cast<std::size_t>(capacity)) {
        char* grown = new char[n + 1];
        delete[] text;
        text = grown;
        capacity = static_cast<std::int32_t>(n + 1);
    }
    std::memmove(text, newText, n + 1);
    wrapText();
}

void CLabel::loadTextFile(const char* fileName) {
    // Done before the open, so a file that cannot be opened leaves an empty label and not the old
    // text.
    setLabel("");
    std::FILE* file = openFileInFolder("", fileName, "rt");
    if (!file) return;
    std::vector<char> buffer(kTextFileBuffer, 0);
    std::size_t length = 0;
    // Each read is one line or a piece of a long one; the buffer's end stops the reading. NUL
    // bytes are not text and are skipped: kept, they would hide the rest of their line and its end,
    // joining it to the next line.
    while (kTextFileBuffer - length >= 2) {
        char* at = buffer.data() + length;
        // The room includes the terminator: a piece holds at most 1000 characters, and with 300
        // bytes left at most 299. The terminator is not added to length, so the next piece
        // overwrites it.
        const std::size_t room = std::min<std::size_t>(kTextFileRead + 1, kTextFileBuffer - length);
        std::size_t count = 0;
        int c = 0;
        // The room is tested before the read, so a character that does not fit stays in the file
        // for the next piece.
        while (count + 1 < room && (c = std::getc(file)) != EOF) {
            if (c == 0) continue;
            at[count++] = static_cast<char>(c);
            if (c == '\n') break;
        }
        at[count] = 0;
        // An unfinished last line is not shown, as with the line reader this stands for.
        if (c == EOF || std::strncmp(at, "[END]", 5) == 0) break;
        length += count;
    }
    // The piece that ended the loop may still be in the buffer, but length does not count it, so
    // this cuts it off.
    buffer[length] = 0;
    std::fclose(file);
    setLabel(buffer.data());
}

// Scans the text with the start of the current line and the last space in it at hand. A line that
// reaches the width breaks after that space, or at the current character if there is none; a line
// end breaks at itself. The offsets come out strictly ascending and inside the text, which draw
// relies on.
void CLabel::wrapText() {
    // The old breaks go before the early returns, so a label with wrapping off or a shorter text
    // is not cut at stale offsets.
    delete[] lineBreaks;
    lineBreaks = nullptr;
    lineBreakCount = 0;
    if (!wrap || !text) return;
    const int length = static_cast<int>(std::strlen(text));
    if (length < 2) return;
    setDrawFont(font);
    const int limit = width;
    std::int32_t found[kMaxLineBreaks];
    int count = 0;
    CGrowingLineWidth measure(text);
    int start = 0, lastSpace = -1;
    measure.restart(start);
    // Stops before the last character, so a newline at the very end adds no empty line. The bound
    // on count protects the fixed array.
    for (int p = 0; p < length - 1 && count < kMaxLineBreaks;) {
        const char c = text[p];
        // The width leaves out the character at p. With a limit one pixel over the width of "aa",
        // the text "aaaaaaaa" passes at p 2, breaks at 3 and again at 6, and so gives lines of 3,
        // 3 and 2.
        const int w = measure.widthTo(p);
        if (w >= limit) {
            int at = lastSpace != -1 ? lastSpace + 1 : p;
            // With a width of 0 the test above already succeeds at p 0; a break there would make
            // an empty first line.
            if (at == 0) at = 1;
            found[count++] = at;
            start = at;
            lastSpace = -1;
            measure.restart(start);
            // The scan may step back here, since what follows the space belongs to the new line
            // and must be measured again. Going one past the break makes sure that the loop
            // advances even when a single character is too wide.
            p = at + 1;
            continue;
        }
        // A carriage return right after a newline adds no break of its own: "ab\n\rcd" breaks at 2
        // alone.
        if (c != '\n' && c != '\r') {
            if (std::isspace(static_cast<unsigned char>(c))) lastSpace = p;
        } else if (p == 0 || c == '\n' || text[p - 1] != '\n') {
            found[count++] = p;
            lastSpace = -1;
            start = p + 1;
            measure.restart(start);
        }
        ++p;
    }
    if (count == 0) return;
    lineBreaks = new std::int32_t[count];
    std::copy(found, found + count, lineBreaks);
    lineBreakCount = count;
}

void CLabel::drawTextAt(const char* line, int atY, int atX) {
    // The shadow is drawn first, one pixel right and down, so that the text lies over it.
    if (useShadow) {
        labelsUseColour(shadowColour);
        drawText(atX + 1, atY + 1, line);
    }
    labelsUseColour(textColour);
    drawText(atX, atY, line);
}

// Bit 4 centres the line and wins over bit 2, which puts it at the right; otherwise it starts at
// the left. A line wider than the label would get a negative start and is moved to 0, so its
// beginning stays visible.
void CLabel::drawLineAligned(const char* line, int atY) {
    int atX = 0;
    if (align & 4)
        atX = width / 2 - textWidth(line) / 2;
    else if (align & 2)
        atX = width - textWidth(line);
    drawTextAt(line, atY, std::max(atX, 0));
}

void CLabel::setSize(int newWidth, int newHeight) {
    CComponent::setSize(newWidth, newHeight);
    wrapText();
}

void CLabel::draw() {
    CComponent::draw();
    if (!text || !*text) return;
    setDrawFont(font);
    const int lineHeight = fontHeight();
    const int block = lineHeight * (lineBreakCount + 1);
    int atY = 0;
    if (align & 0x40)
        atY = height / 2 - block / 2;
    else if (align & 0x20)
        atY = height - block;
    int start = 0;
    for (int i = 0; i < lineBreakCount; ++i) {
        const int b = lineBreaks[i];
        // The line is ended in place by a terminator over the break, and the character is put back
        // after drawing. An override of drawLineAligned must therefore copy a line that it wants
        // to keep.
        const char kept = text[b];
        text[b] = 0;
        drawLineAligned(text + start, atY);
        text[b] = kept;
        // A newline is dropped, while any other character at a break opens the next line: after a
        // wrap at a space it is the first character of the next word.
        start = kept == '\n' ? b + 1 : b;
        atY += lineHeight;
    }
    drawLineAligned(text + start, atY);
}

const char* CLabel::getText(char* buffer, std::size_t size) const { return copyWidgetText(text, buffer, size); }

void CLabel::setText(const char* newText) { setLabel(newText); }

void CLabel::setFont(CBitFont* textFont) {
    font = textFont;
    wrapText();
}

void CLabel::loadPieces() {
    CComponent::loadPieces();
    labelsThemeColour(*this, "TEXT", textColour);
    labelsThemeColour(*this, "SHADOW", shadowColour);
    const std::string* value = nullptr;
    // Without the option the shadow is off, even though the field starts at 1. The bare option
    // turns it on, and with a value the number decides.
    if (!option("USESHADOW", &value))
        useShadow = 0;
    else
        useShadow = value ? std::atoi(value->c_str()) : 1;
}

// ---- CLine and CBox ----

CLine::CLine(const char* widgetName) { applyTheme(widgetName, kCurrentTheme); }

void CLine::setSize(int newWidth, int newHeight) { CComponent::setSize(newWidth, newHeight); }

void CLine::draw() {
    CDrawSurface::setColor(borderColour[0], borderColour[1], borderColour[2]);
    struct SDirection {
        int sx, sy, ex, ey;
        EPiece startPiece, endPiece;
        int middle;  // -1 for none
        int dx, dy;
    };
    const int w = width, h = height;
    // A row holds the start and end of the stroke, the pieces at both ends and along the middle,
    // and the shift between strokes that builds up the thickness. The diagonals have no middle
    // piece.
    const SDirection table[] = {
        {0, 0, w, 0, kTopLeft, kTopRight, kTop, 0, 1},
        {0, 0, 0, h, kTopLeft, kBotLeft, kLeft, 1, 0},
        {0, 0, w, h, kTopLeft, kBotRight, -1, 1, 1},
        {0, h, w, 0, kBotLeft, kTopRight, -1, 1, 1},
    };
    if (direction < 0 || direction > 3) return;
    const SDirection& d = table[direction];
    if (const CPackedBitmap* middle = d.middle >= 0 ? widgetPieceFrame(pieces[d.middle], frame) : nullptr) {
        if (direction == 0)
            tile(0, 0, w, middle->height, middle, this);
        else
            tile(0, 0, middle->width, h, middle, this);
    } else {
        // Direction 1 with a thickness of 3 draws vertical strokes at x 0, 1 and 2.
        for (int k = 0; k < thickness; ++k) drawLine(d.sx + k * d.dx, d.sy + k * d.dy, d.ex + k * d.dx, d.ey + k * d.dy);
    }
    if (const CPackedBitmap* f = widgetPieceFrame(pieces[d.startPiece], frame)) drawBitmap(d.sx, d.sy, f);
    if (const CPackedBitmap* f = widgetPieceFrame(pieces[d.endPiece], frame)) drawBitmap(d.ex, d.ey, f);
}

void CLine::setParent(CContainer* container) {
    CComponent::setParent(container);
    if (container) setSize(container->width, 1);
}

void CLine::loadPieces() {
    CComponent::loadPieces();
    const std::string* value = nullptr;
    // A missing option and one without a value both give a thickness of 1.
    thickness = option("THICKNESS", &value) && value ? std::atoi(value->c_str()) : 1;
}

CBox::CBox(const char* widgetName) : CLine(widgetName) {}

// Skips CLine::draw, which would draw a stroke, and CBox::setParent likewise skips the resizing to
// the container's width.
void CBox::draw() { CComponent::draw(); }

void CBox::setParent(CContainer* container) { CComponent::setParent(container); }

// ---- CPicture ----

CPicture::CPicture(const char* widgetName) {
    applyTheme(widgetName, kCurrentTheme);
    // Applying the theme has filled in bitmap through loadPieces, so the picture starts at the
    // size of its theme art.
    if (bitmap) setSize(bitmap->width, bitmap->height);
}

CPicture::~CPicture() {
    // Borrowed theme art is left alone. For a loaded picture, bitmap points at ownedBitmap_ or
    // into frames and must not be deleted as well.
    if (!ownsImage) return;
    delete frames;
    delete ownedBitmap_;
}

void CPicture::load(const char* fileName) {
    if (ownsImage) {
        delete frames;
        delete ownedBitmap_;
        frames = nullptr;
        ownedBitmap_ = nullptr;
        // It pointed into what was just freed.
        bitmap = nullptr;
    }
    // From here on clearPieces and loadPieces leave bitmap as it is, so a change of theme does not
    // replace the loaded picture.
    ownsImage = 1;
    const char* name = fileName ? fileName : "";
    const std::size_t n = std::strlen(name);
    // The length is tested first, as a name under 4 characters would put the comparison before its
    // start.
    if (n < 4 || strcasecmp(name + n - 4, ".PBG") != 0) {
        ownedBitmap_ = new CPackedBitmap;
        ownedBitmap_->loadPBM(name);
        bitmap = ownedBitmap_;
        return;
    }
    frames = new CPackedBitmapSet;
    frames->load(name, 1, 1);
    setFrame(0);
}

void CPicture::setFrame(int n) {
    if (frames && n >= 0 && n < frames->count && frames->frames) bitmap = &frames->frames[n];
}

void CPicture::draw() {
    if (!bitmap || bitmap->isEmpty())
        drawBackground(this, 0, 0, 0, 0);
    else
        drawBitmap(0, 0, bitmap);
    drawBorder(this, 0, 0, 0, 0);
}

void CPicture::clearPieces() {
    CComponent::clearPieces();
    // A borrowed frame belongs to the pieces being cleared, so the pointer must not outlast them.
    if (!ownsImage) bitmap = nullptr;
}

void CPicture::loadPieces() {
    CComponent::loadPieces();
    if (!ownsImage) bitmap = widgetPieceFrame(pieces[kBack], frame);
}

// ---- CGroupBox ----

CGroupBox::CGroupBox(const char* widgetName) { applyTheme(widgetName, kCurrentTheme); }

void CGroupBox::setTitle(const char* newTitle) { copyWidgetText(newTitle, title, sizeof title); }

void CGroupBox::setSize(int newWidth, int newHeight) { CComponent::setSize(newWidth, newHeight); }

void CGroupBox::draw() {
    const int lineHeight = fontHeight();
    const int titleWidth = title[0] ? textWidth(title) : 0;
    // With art for the top edge, the frame is moved down by half a text line so that the title
    // sits across the edge. Without it, the frame is made of strokes.
    if (pieces[kTop] && widgetPieceFrame(pieces[kTop], frame)) {
        drawBackground(this, 0, lineHeight / 2, 0, 0);
        drawBorder(this, 0, lineHeight / 2, 0, 0);
        if (!title[0]) return;
        const CPackedBitmap* corner = widgetPieceFrame(pieces[kTopLeft], frame);
        const int x0 = corner ? corner->width : labelsWidthOf(widgetPieceFrame(pieces[kLeft], frame));
        // A strip of background is laid between border and title, so the edge does not run through
        // the letters. With a corner 4 wide and a title 40 wide, the strip spans x 9 to 59 and the
        // text 14 to 54.
        const CPackedBitmap* backdrop = widgetPieceFrame(pieces[kAltBack], frame);
        if (!backdrop) backdrop = widgetPieceFrame(pieces[kBack], frame);
        if (backdrop)
            tile(x0 + 5, lineHeight / 2, titleWidth + x0 + 15, lineHeight / 2 + labelsHeightOf(backdrop), backdrop, this);
        labelsUseColour(textColour);
        drawText(x0 + 10, 0, title);
        return;
    }
    drawBackground(this, 0, 0, 0, 0);
    CDrawSurface::setColor(borderColour[0], borderColour[1], borderColour[2]);
    const int w = width, h = height;
    // The top stroke runs at the middle of the title's height, or at 0 when there is no title.
    const int g = title[0] ? lineHeight / 2 : 0;
    drawLine(0, g, 0, h - 1);
    drawLine(0, h - 1, w - 1, h - 1);
    drawLine(w - 1, h - 1, w - 1, g);
    if (!title[0]) {
        drawLine(0, g, w - 1, g);
        return;
    }
    // The top edge is drawn in two parts around the title: one 40 wide starts at x 10 and ends at
    // 50, where the right part stops.
    drawLine(0, g, 5, g);
    drawLine(w - 1, g, titleWidth + 10, g);
    labelsUseColour(textColour);
    drawText(10, 0, title);
}

const char* CGroupBox::getText(char* buffer, std::size_t size) const { return copyWidgetText(title, buffer, size); }

void CGroupBox::setText(const char* newText) { setTitle(newText); }

void CGroupBox::loadPieces() {
    CContainer::loadPieces();
    labelsThemeColour(*this, "TEXT", textColour);
}

// ---- CBorderArea ----

CBorderArea::CBorderArea(const char* widgetName) { applyTheme(widgetName, kCurrentTheme); }

CBorderArea::~CBorderArea() { delete[] label; }

void CBorderArea::setLabel(const char* newLabel, bool measure) {
    delete[] label;
    label = nullptr;
    // Null and empty text both leave label null, which draw takes as no label.
    if (newLabel && *newLabel) {
        label = new char[std::strlen(newLabel) + 1];
        std::strcpy(label, newLabel);
    }
    // Without measuring, labelWidth stays as it was, so the strip can have a width unrelated to
    // the text.
    if (measure) measureLabel();
}

void CBorderArea::setLabelAlign(int value) { labelAlign = value; }

void CBorderArea::setLabelWidth(int value) { labelWidth = value; }

void CBorderArea::measureLabel() {
    setDrawFont(font);
    const int w = textWidth(label ? label : "");
    // A text 30 wide gives a strip of 38, and no text gives 0, not 8.
    setLabelWidth(w >= 1 ? w + 8 : w);
}

void CBorderArea::draw() {
    drawArtwork(this);
    const int w = width;
    const int leftWidth = labelsWidthOf(widgetPieceFrame(pieces[kLeft], frame));
    const int rightWidth = labelsWidthOf(widgetPieceFrame(pieces[kRight], frame));
    if (const CPackedBitmap* strip = widgetPieceFrame(pieces[kAltBack], frame)) {
        int atX = 0;
        if (labelAlign == 4)
            atX = w / 2 - labelWidth / 2;
        else if (labelAlign == 1)
            atX = leftWidth;
        else if (labelAlign == 2)
            atX = w - labelWidth - rightWidth;
        tile(atX, 0, atX + labelWidth, strip->height, strip, this);
    }
    if (!label) return;
    const int atY = height / 2 - fontHeight() / 2;
    // In an area 200 wide, a centred text of 30 starts at 85 and its strip of 38 at 81, which
    // leaves 4 pixels on both sides. An alignment other than 4, 1 or 2 keeps the text at 5 and the
    // strip at 0.
    int atX = 5;
    if (labelAlign == 4)
        atX = w / 2 - textWidth(label) / 2;
    else if (labelAlign == 1)
        atX = leftWidth + 5;
    else if (labelAlign == 2)
        atX = w - textWidth(label) - 5 - rightWidth;
    labelsUseColour(textColour);
    drawText(atX, atY, label);
}

void CBorderArea::setFont(CBitFont* textFont) {
    font = textFont;
    // Also replaces a width given through setLabelWidth.
    measureLabel();
}

void CBorderArea::loadPieces() {
    CContainer::loadPieces();
    labelsThemeColour(*this, "TEXT", textColour);
}
