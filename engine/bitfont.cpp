#include "engine/bitfont.h"

// Placeholder bodies until the font reader lands: fonts stay empty and draw nothing.
CBitFont* fontTable[kMaxFonts] = {};
int fontCount = 0;

CBitFont::CBitFont() = default;
CBitFont::~CBitFont() = default;
bool CBitFont::loadFont(const char*) { return false; }
void CBitFont::addFont(const char*, int, int, int, int, int) {}
void CBitFont::addBitmap(const char*, int, int, int) {}
void CBitFont::remapPalette() {}
void CBitFont::clear() {}
int CBitFont::charWidth(int) const { return 0; }
int CBitFont::charHeight(int) const { return 0; }
int CBitFont::charTop(int) const { return 0; }
int CBitFont::textWidth(const char*) const { return 0; }
int CBitFont::textHeight(const char*) const { return 0; }
int CBitFont::drawChar(int, int, int, int, int) { return 0; }
int CBitFont::drawText(const char*, int, int, int, int) { return 0; }
void CBitFont::drawTextLeft(int, int, int, int, const char*) {}
void CBitFont::drawTextRight(int, int, int, int, const char*) {}
void CBitFont::drawTextCenteredAt(int, int, int, int, const char*) {}
void CBitFont::drawTextCentered(int, int, int, int, int, const char*) {}
void CBitFont::drawTextCenteredF(int, int, int, int, int, const char*, ...) {}
void CBitFont::drawTextCenteredInClip(int, int, int, const char*) {}
void CBitFont::drawTextCenteredInClipF(int, int, int, const char*, ...) {}
int CBitFont::wrapLine(const char*, char*, int, int, int, int*) const { return 0; }
int CBitFont::wrapText(const char*, char*, int, int, int) const { return 0; }
void CBitFont::setTrueColor(std::uint32_t) {}
void CBitFont::setTrueColor(int, int, int) {}
std::uint32_t fontTextPixel() { return 0; }
void setFontTextPixel(std::uint32_t) {}
std::uint32_t fontRawTextPixel() { return 0; }
void flushAllFonts() {}
