/*
 * Implements a rectangle on a panel that can be hit with the mouse and may carry a set of
 * pictures, a cursor and a help text. Tags read from a stream fill in the rectangle, the offset
 * and the names, and readFinished then turns the names into pointers through the bitmap and cursor
 * managers. Until that has happened, drawing and cursor calls find nothing and return 0. Hit tests
 * work on the rectangle shifted by the offset, with both edges included.
 */
#include "cockpit/framework/clickarea.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "cockpit/framework/gauge.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/sim/situation.h"
#include "engine/bitmapmanager.h"
#include "engine/packedbitmap.h"
#include "support/tag.h"
#include "support/translate.h"

// Copies at most four characters. A shorter name is padded with zeros, while one of four or more
// gets no terminator here.
CClickArea::CClickArea(const char* areaName) {
    if (areaName) std::strncpy(name, areaName, 4);
}

// Takes over the description and looks the pictures and cursor up again by name, where copy()
// shares the pointers already found. The area keeps its own name.
CClickArea& CClickArea::operator=(const CClickArea& other) {
    if (this == &other) return *this;
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
    bitmapName = other.bitmapName;
    frame = other.frame;
    cursorName = other.cursorName;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    userValue1 = other.userValue1;
    userValue2 = other.userValue2;
    helpText = other.helpText;
    // Cleared first because readFinished leaves a pointer alone when its name is empty or its
    // manager is absent; the old picture set would otherwise stay.
    bitmapSet = nullptr;
    cursor = nullptr;
    readFinished();
    return *this;
}

// Needs the names in place, so it belongs after the tags have been read.
void CClickArea::readFinished() {
    if (!bitmapName.isEmpty() && packedBitmapManager) bitmapSet = packedBitmapManager->getBitmapSet(bitmapName.text());
    if (!cursorName.isEmpty() && cursorManager) cursor = cursorManager->findCursor(cursorName.text());
}

int CClickArea::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
            stream.readString(bitmapName);
            return kHandled;
        case makeTag("curs"):
            stream.readString(cursorName);
            return kHandled;
        case makeTag("help"): {
            StringSB text;
            stream.readString(text);
            // Translated once, on reading; assignment and showHelp pass on the finished text.
            helpText = translateText(text.text());
            return kHandled;
        }
        // Places summed with the owner's position: cut to the panel range as the owner's are.
        case makeTag("offs"):
            readPanelInt(stream, offsetX);
            readPanelInt(stream, offsetY);
            return kHandled;
        case makeTag("rect"):
            readPanelInt(stream, left);
            readPanelInt(stream, top);
            readPanelInt(stream, right);
            readPanelInt(stream, bottom);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// With an offset of 100, a left of 10 and a right of 19, x from 110 to 119 is inside. A rectangle
// whose right is less than its left contains nothing.
int CClickArea::contains(int x, int y) const {
    return offsetX + left <= x && x <= offsetX + right && offsetY + top <= y && y <= offsetY + bottom ? 1 : 0;
}

// The middle row counts as upper: a top of 10 and a bottom of 21 give 31 / 2 = 15, so rows 10 to
// 15 match before the offset is added.
int CClickArea::containsUpperHalf(int x, int y) const {
    return offsetX + left <= x && x <= offsetX + right && offsetY + top <= y && y <= offsetY + (top + bottom) / 2 ? 1
                                                                                                                  : 0;
}

void CClickArea::setRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void CClickArea::setOffset(int x, int y) {
    offsetX = x;
    offsetY = y;
}

// The result says whether the area has a cursor, so it is 1 even when there is no situation to
// pass it to.
int CClickArea::applyCursor() const {
    if (!cursor) return 0;
    if (situation) situation->setCursor(cursor);
    return 1;
}

int CClickArea::setCursor(CEventHandler* owner) const {
    if (!cursor) return 0;
    if (situation) situation->setWindowCursor(cursor, owner);
    return 1;
}

int CClickArea::showHelp(StringSB& out) const {
    if (helpText.isEmpty()) return 0;
    out = helpText;
    return 1;
}

// A negative n means the current frame; one past the end draws nothing and returns 0. Only left
// and top are added to x and y, the offset plays no part.
int CClickArea::drawFrame(int x, int y, int n) const {
    if (!bitmapSet || bitmapSet->count <= 0) return 0;
    if (n < 0) n = frame;
    if (n >= bitmapSet->count) return 0;
    const CPackedBitmap& picture = bitmapSet->frames[n];
    picture.drawRegion(x + left, y + top, 0, 0, picture.width - 1, picture.height - 1);
    return 1;
}

// An n outside the set selects frame 0. The result is the number of frames, not the frame chosen,
// and without pictures the frame stays as it was.
int CClickArea::setFrame(int n) {
    const int count = frameCount();
    if (count > 0) frame = n >= 0 && n < count ? n : 0;
    return count;
}

int CClickArea::frameCount() const { return bitmapSet && bitmapSet->count > 0 ? bitmapSet->count : 0; }

int CClickArea::nextFrame() {
    const int count = frameCount();
    // The count is tested first, so the frame does not move when there are no pictures. With three
    // frames, 2 is followed by 0.
    if (count > 0 && ++frame >= count) frame = 0;
    return count;
}

int CClickArea::previousFrame() {
    const int count = frameCount();
    // Steps back from 0 to the last frame, or stays at 0 without pictures. Unlike nextFrame, the
    // result is the frame and not the count.
    if (--frame < 0) frame = count > 0 ? count - 1 : 0;
    return frame;
}

int CClickArea::setBrightness(float b) {
    // The brightness belongs to the picture set, so it also changes for areas that share the set
    // through copy(). The result is 0 in either case.
    if (frameCount() > 0) bitmapSet->setBrightness(b);
    return 0;
}

void CClickArea::findArtFiles(StringList& list) const {
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
}

// The centre lies on the panel at the offset; panel files may hold any rectangle, so the sum
// is taken wide and the answer kept within an int.
int CClickArea::xFromCenter(int x) const {
    // An offset of 100 with a left of 10 and a right of 21 puts the centre at 115, so an x of 120
    // gives 5.
    const std::int64_t centre = static_cast<std::int64_t>(offsetX) + (static_cast<std::int64_t>(left) + right) / 2;
    const std::int64_t d = static_cast<std::int64_t>(x) - centre;
    return static_cast<int>(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
}

// Gives the place inside the area as fractions from 0 at left and top to 1 at right and bottom.
// Outside the area fx and fy are left untouched, so the caller has to set them beforehand or test
// the point itself.
void CClickArea::relativePosition(int x, int y, float& fx, float& fy) const {
    if (!contains(x, y)) return;
    // An area one pixel wide or high has no span to divide by.
    fx = right == left ? 0.0f : static_cast<float>(x - left - offsetX) / static_cast<float>(right - left);
    fy = bottom == top ? 0.0f : static_cast<float>(y - offsetY - top) / static_cast<float>(bottom - top);
}

// Shares the other area's picture set and cursor without a new lookup. The name, the current frame
// and both user values stay as they are here.
void CClickArea::copy(const CClickArea& other) {
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
    bitmapSet = other.bitmapSet;
    bitmapName = other.bitmapName;
    cursor = other.cursor;
    cursorName = other.cursorName;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    helpText = other.helpText;
}
