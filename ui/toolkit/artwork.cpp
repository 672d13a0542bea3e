#include "ui/toolkit/artwork.h"

// Placeholder bodies until the artwork lands: components bind nothing and draw nothing.
CArtwork::~CArtwork() = default;
void CArtwork::applyTheme(const char*, std::uint32_t) {}
const char* CArtwork::getTheme(std::uint32_t*) const { return nullptr; }
void CArtwork::changeTheme(std::uint32_t) {}
void CArtwork::addCutout(std::uint32_t, int, int, int, int) {}
void CArtwork::setCutout(std::uint32_t, int, int, int, int) {}
void CArtwork::setBitmap(const char*, const char*) {}
bool CArtwork::hasBitmap(const char*) const { return false; }
const CPackedBitmap* CArtwork::bitmapFrame(const char*) const { return nullptr; }
CPackedBitmapSet* CArtwork::bitmap(const char*) const { return nullptr; }
const CWidgetData::SSizeEntry* CArtwork::size(const char*) const { return nullptr; }
const CWidgetData::SColourEntry* CArtwork::colour(const char*) const { return nullptr; }
bool CArtwork::option(const char*, const std::string**) const { return false; }
void CArtwork::drawArtwork(const CDrawSurface*) {}
void CArtwork::drawBackground(const CDrawSurface*, int, int, int, int) {}
void CArtwork::drawBorder(const CDrawSurface*, int, int, int, int) {}
void CArtwork::listSizes(std::vector<const CWidgetData::SSizeEntry*>&) const {}
void CArtwork::listColours(std::vector<const CWidgetData::SColourEntry*>&) const {}
void CArtwork::listOptions(std::vector<std::string>&) const {}
void CArtwork::tile(int, int, int, int, const CPackedBitmap*, const CDrawSurface*) {}
void CArtwork::clearPieces() {}
void CArtwork::loadPieces() {}
CArtwork::SCutout* CArtwork::findCutout(std::uint32_t) { return nullptr; }
