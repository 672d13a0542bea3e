/*
 * Reads map descriptions, keeps the picture tiles around a centre loaded, draws them into the
 * frame buffer and converts between positions and map pixels. A description arrives tag by tag
 * through handleTag; countTiles then derives the tile counts or has reject empty the map when its
 * values cannot be used. The grid points tie pixels to latitudes and longitudes, and scales turns
 * their corners into distances per pixel for the conversions. Points and tiles are stored at the
 * current scale, so a new scale drops both and reads the description again. ECW pictures go
 * through an exchangeable reader, which until one is set reports failure and so leaves those tiles
 * blank.
 */
#include "ui/windows/mapfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/base/numtext.h"
#include "core/base/stream.h"
#include "engine/framebuffer.h"
#include "support/filelookup.h"
#include "support/tag.h"

namespace {

constexpr std::size_t kMaxLatLonText = 255;
// Larger edges cannot be packed (a packed row is at most 65,535 pixels).
constexpr int kMaxTileEdge = 4096;
// Side, in image pixels, of the square an ECW tile shows, whatever the map's own tile size: column
// 3 starts at pixel 768.
constexpr int kECWCut = 256;

// The text's first kMaxLatLonText characters, always terminated.
struct SBoundedText {
    // A null text becomes an empty one, and a longer text is cut.
    explicit SBoundedText(const char* text) {
        const std::size_t n = text ? strnlen(text, kMaxLatLonText) : 0;
        if (n) std::memcpy(chars, text, n);
        chars[n] = 0;
        length = n;
    }
    // Reads past the end give 0, so the parsers can look behind a mark without checking the length
    // first.
    char at(std::size_t i) const { return i < length ? chars[i] : 0; }
    // Characters from..to (exclusive) as their own text.
    void slice(std::size_t from, std::size_t to, char (&out)[kMaxLatLonText + 1]) const {
        // from is limited first and to is then held between from and the length, so the copy is
        // never negative and fits out with its terminator.
        from = std::min(from, length);
        to = std::clamp(to, from, length);
        std::memcpy(out, chars + from, to - from);
        out[to - from] = 0;
    }
    // Returns the length when the character is missing; callers test the result against it.
    std::size_t find(char c, std::size_t from) const {
        for (std::size_t i = from; i < length; ++i)
            if (chars[i] == c) return i;
        return length;
    }
    char chars[kMaxLatLonText + 1];
    std::size_t length = 0;
};

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// The range is copied out first, so digits after it cannot join the number.
double wholeNumber(const SBoundedText& t, std::size_t from, std::size_t to) {
    char part[kMaxLatLonText + 1];
    t.slice(from, to, part);
    return textToInt(part);
}

double decimalNumber(const SBoundedText& t, std::size_t from, std::size_t to) {
    char part[kMaxLatLonText + 1];
    t.slice(from, to, part);
    return finiteOrZero(textToDouble(part));
}

// Seconds and the hemisphere letter after the minute mark of a spaced text.
void spacedTail(const SBoundedText& t, std::size_t mark, double& seconds, char& hemisphere) {
    // With a quote after the minute mark, the two characters behind the mark are the seconds and
    // the letter follows the quote: in 48 30'15"N the mark is at 5, the seconds at 6 and 7, the
    // quote at 8 and the letter at 9. Without a quote the letter stands right behind the mark and
    // the caller's zero seconds remain.
    if (t.find('"', mark + 1) < t.length) {
        seconds = wholeNumber(t, mark + 1, mark + 3);
        hemisphere = t.at(mark + 4);
    } else {
        hemisphere = t.at(mark + 1);
    }
}

// Gives arcseconds, south negative, and 0 for a text of neither form. Degrees must fill exactly
// two characters, since the character at index 2 selects the form: a dot means decimal minutes, a
// blank whole minutes with optional seconds. 48.30.5'S is 48 x 3600 + 30.5 x 60 = 174630, negated.
// Any letter other than S counts as north.
double parseMapLatitude(const char* text) {
    const SBoundedText t(text);
    const char form = t.at(2);
    if (form != '.' && form != ' ') return 0.0;
    const std::size_t mark = t.find('\'', 3);
    if (mark >= t.length) return 0.0;
    const double degrees = wholeNumber(t, 0, 2);
    double minutes = 0.0, seconds = 0.0;
    char hemisphere = 0;
    if (form == '.') {
        minutes = decimalNumber(t, 3, mark);
        hemisphere = t.at(mark + 1);
    } else {
        minutes = wholeNumber(t, 3, mark);
        spacedTail(t, mark, seconds, hemisphere);
    }
    const double value = degrees * 3600.0 + minutes * 60.0 + seconds;
    return hemisphere == 'S' ? -value : value;
}

// Like the latitude, but the degrees may have any number of digits, so the separator is searched
// for; a dot anywhere takes precedence over a blank. 122.30'W gives 122 x 3600 + 30 x 60 = 441000,
// negated before the wrap.
double parseMapLongitude(const char* text) {
    const SBoundedText t(text);
    const std::size_t dot = t.find('.', 0), blank = t.find(' ', 0);
    const bool dotted = dot < t.length;
    if (!dotted && blank >= t.length) return 0.0;
    const std::size_t split = dotted ? dot : blank;
    const std::size_t mark = t.find('\'', split + 1);
    if (mark >= t.length) return 0.0;
    const double degrees = wholeNumber(t, 0, split);
    double minutes = 0.0, seconds = 0.0;
    char hemisphere = 0;
    if (dotted) {
        minutes = decimalNumber(t, split + 1, mark);
        hemisphere = t.at(mark + 1);
    } else {
        minutes = wholeNumber(t, split + 1, mark);
        spacedTail(t, mark, seconds, hemisphere);
    }
    const double value = degrees * 3600.0 + minutes * 60.0 + seconds;
    return wrapLongitudeArcsecPositive(hemisphere == 'W' ? -value : value);
}

// Truncation toward zero of a value that may lie beyond an int.
int truncated(double v) {
    // Only NaN differs from itself. The clamp to 2^30 either way keeps the cast defined, since
    // converting a double beyond the range of int is not.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1073741824.0, 1073741824.0));
}

SPosition pointPosition(const MapLatLonPoint& p) { return makePosition(p.latitude, p.longitude, 0.0); }

// A file name read from a description stays a plain name inside "maps".
bool isPlainName(const StringSB& name) {
    const char* s = name.text();
    if (!*s || std::strcmp(s, ".") == 0 || std::strcmp(s, "..") == 0) return false;
    return !std::strpbrk(s, "\\/:");
}

// Keeps the two slots of the nearest points: a nearer point replaces the farther slot (the
// second when both are as far).
template <class Length>
bool twoNearest(int count, Length length, int& first, int& second) {
    // Below two points the slots are not written; callers check the count beforehand and ignore
    // the result.
    if (count < 2) return false;
    first = 0;
    second = 1;
    double l0 = length(0), l1 = length(1);
    for (int i = 2; i < count; ++i) {
        const double l = length(i);
        // Written as a negation so that a NaN length is skipped as well.
        if (!(l < l0 || l < l1)) continue;
        // The slots are not sorted. For lengths 5, 3, 4 the third point replaces the first, which
        // leaves points 2 and 1.
        if (l0 > l1) {
            first = i;
            l0 = l;
        } else {
            second = i;
            l1 = l;
        }
    }
    return true;
}

// Records the name but reports failure, which makes an ECW tile drop its pixels.
bool noECWInfo(CECWImage& image, const char* file) {
    image.fileName = file;
    return false;
}
bool noECWImage(CECWImage&, const char*) { return false; }
const SECWReader kNoECWLibrary = {noECWInfo, noECWImage};
// Never null: setECWReader turns null into the reader without a library, so the calls need no
// check.
const SECWReader* ecwReader = &kNoECWLibrary;

}  // namespace

SPosition parseMapLatLon(const char* latitude, const char* longitude) {
    return makePosition(parseMapLatitude(latitude), parseMapLongitude(longitude), 0.0);
}

int MapLatLonPoint::handleTag(const char* tagText, CStream& stream) {
    StringSB a, b;
    switch (makeTag(tagText)) {
        case makeTag("mpll"): {
            stream.readString(a);
            stream.readString(b);
            const SPosition p = parseMapLatLon(a.text(), b.text());
            latitude = p.latitude;
            longitude = p.longitude.value;
            return kHandled;
        }
        // Pixels as the description gives them; readGrid scales them once the point has been read.
        case makeTag("mpxy"):
            stream.readInt(x);
            stream.readInt(y);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// ---- tiles ----

void CMapTile::load(const char*, const char*, int, int, int, int) {}
void CMapTile::draw(int, int, int, int, int, int) {}

void CPackedMapTile::load(const char* file, const char* palette, int tileColumn, int tileRow, int sourceEdge,
                          int scaledEdge) {
    // These fields are set before anything can fail: findTile looks for column and row, so a blank
    // tile still counts as loaded and is not tried again at each update.
    fileName = file;
    column = tileColumn;
    row = tileRow;
    edge = scaledEdge;
    // Freed before the checks, so a failed reload shows nothing instead of the old picture.
    bitmap.freePackedBitmap();
    // The name must fit bitmap.name together with its terminator.
    if (sourceEdge < 1 || sourceEdge > kMaxTileEdge || scaledEdge < 1 || std::strlen(file) >= sizeof bitmap.name)
        return;
    // The raw file is checked before it is read: a missing or short tile stays blank.
    const char* slash = std::strrchr(file, '\\');
    // Splits at the last backslash; a name without one gets an empty folder.
    const std::string folder = slash ? std::string(file, slash) : std::string();
    // One byte per pixel: an edge of 256 needs 65,536 bytes.
    const std::int64_t need = static_cast<std::int64_t>(sourceEdge) * sourceEdge;
    if (getFileSize(folder.c_str(), slash ? slash + 1 : file) < need) return;
    bitmap.loadScaled(file, sourceEdge, sourceEdge, scaledEdge, scaledEdge, -1, palette);
}

void CPackedMapTile::draw(int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom) {
    bitmap.drawInRect(x, y, clipLeft, clipTop, clipRight, clipBottom);
}

// The palette and the source edge go unused, because the cut from the image has a fixed size.
// Failures to allocate or read leave pixels null, and draw then skips the tile.
void CECWMapTile::load(const char* file, const char*, int tileColumn, int tileRow, int, int scaledEdge) {
    fileName = file;
    column = tileColumn;
    row = tileRow;
    edge = scaledEdge;
    pixels.reset();
    if (scaledEdge < 1 || scaledEdge > kMaxTileEdge) return;
    const auto s = static_cast<std::size_t>(scaledEdge);
    // The trailing parentheses zero the pixels, so whatever the image does not cover is black.
    pixels.reset(new (std::nothrow) std::uint32_t[s * s]());
    if (!pixels) return;
    CECWImage info;
    if (!readECWInfo(info, file)) {
        pixels.reset();
        return;
    }
    const int w0 = info.imageWidth, h0 = info.imageHeight;
    const std::int64_t x0 = static_cast<std::int64_t>(tileColumn) * kECWCut,
                       y0 = static_cast<std::int64_t>(tileRow) * kECWCut;
    // Strictly less, so a tile ending exactly on the image's edge takes the partial path. In an
    // image 1000 wide, column 2 ends at 768 and is read whole; column 3 would end at 1024 and is
    // read in part.
    if (x0 + kECWCut < w0 && y0 + kECWCut < h0) {
        CECWImage view;
        view.setView(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0) + kECWCut,
                     static_cast<int>(y0) + kECWCut, scaledEdge, scaledEdge);
        view.buffer = pixels.get();
        if (!readECWImage(view, file)) pixels.reset();
        return;
    }
    // A tile at the image's right or bottom edge: the part the image has, top-left.
    const int w = static_cast<int>(std::min<std::int64_t>(w0 - x0 - 1, scaledEdge));
    const int h = static_cast<int>(std::min<std::int64_t>(h0 - y0 - 1, scaledEdge));
    // The tile starts beyond the image; it keeps its zeroed pixels and is drawn black.
    if (w <= 0 || h <= 0) return;
    // The part is read with rows w long while the tile's rows are s long, so it needs a buffer of
    // its own and a copy row by row. w and h are at most the scaled edge, so the copy stays inside
    // the tile.
    std::vector<std::uint32_t> part(static_cast<std::size_t>(w) * h);
    CECWImage view;
    view.setView(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0) + w, static_cast<int>(y0) + h, w,
                 h);
    view.buffer = part.data();
    if (!readECWImage(view, file)) {
        pixels.reset();
        return;
    }
    for (int r = 0; r < h; ++r)
        std::memcpy(pixels.get() + static_cast<std::size_t>(r) * s, part.data() + static_cast<std::size_t>(r) * w,
                    static_cast<std::size_t>(w) * sizeof(std::uint32_t));
}

void CECWMapTile::draw(int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom) {
    // Other depths have no conversion below, so nothing is drawn.
    if (!pixels || (bitsPerPixel != 16 && bitsPerPixel != 32)) return;
    clipLeft = std::max(clipLeft, 0);
    clipTop = std::max(clipTop, 0);
    clipRight = std::min(clipRight, static_cast<int>(xSize));
    // kMaxRows also bounds py, which indexes rowTable.
    clipBottom = std::min({clipBottom, static_cast<int>(ySize), kMaxRows});
    // Ranges exclude their end. A tile at x = -40 starts at screen column 0 and reads its source
    // from column 40.
    const int fromX = std::max(x, clipLeft), toX = std::min(x + edge, clipRight);
    const int fromY = std::max(y, clipTop), toY = std::min(y + edge, clipBottom);
    for (int py = fromY; py < toY; ++py) {
        std::uint8_t* line = rowTable[py];
        if (!line) continue;
        const std::uint32_t* source = pixels.get() + static_cast<std::size_t>(py - y) * edge;
        for (int px = fromX; px < toX; ++px) {
            const std::uint32_t p = source[px - x];
            // A source pixel holds blue in the low byte, then green, then red.
            const std::uint32_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
            if (bitsPerPixel == 16) {
                // The loss drops low bits before the shift places the channel: with a loss of 3,
                // 255 becomes 31.
                const SChannelLayout& c = displayChannels16;
                reinterpret_cast<std::uint16_t*>(line)[px] =
                    static_cast<std::uint16_t>(((r >> c.redLoss) << c.redShift) | ((g >> c.greenLoss) << c.greenShift) |
                                               ((b >> c.blueLoss) << c.blueShift));
            } else {
                const SChannelLayout& c = displayChannels32;
                reinterpret_cast<std::uint32_t*>(line)[px] = (r << c.redShift) | (g << c.greenShift) | (b << c.blueShift);
            }
        }
    }
}

// ---- the map ----

CMapFile::~CMapFile() { deleteTiles(); }

// The list holds plain pointers that the map owns. Positions count from 1, and the loop ends when
// removeAt yields null.
void CMapFile::deleteTiles() {
    while (CMapTile* tile = tiles.removeAt(1)) delete tile;
}

// Null for a missing grid or an index outside it. Points lie row by row: with 5 columns, column 2
// of row 3 is index 17.
const MapLatLonPoint* CMapFile::point(int column, int row) const {
    if (!points || column < 0 || row < 0 || column >= gridColumns || row >= gridRows) return nullptr;
    return &points[static_cast<std::size_t>(row) * gridColumns + column];
}

int CMapFile::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(mapName);
            return kHandled;
        case makeTag("type"):
            stream.readInt(type);
            return kHandled;
        case makeTag("prfx"):
            stream.readString(prefix);
            return kHandled;
        case makeTag("tile"):
            stream.readInt(tileSize);
            // Depends on the scale in force while reading; setScale computes it again for a new
            // one.
            scaledTileSize = truncated(tileSize * static_cast<double>(scale));
            return kHandled;
        case makeTag("size"):
            stream.readInt(width);
            stream.readInt(height);
            return kHandled;
        case makeTag("plot"):
            stream.readInt(plot);
            return kHandled;
        case makeTag("area"): {
            StringSB text[4];
            for (StringSB& t : text) stream.readString(t);
            // The four texts come as latitude and longitude of the south-west corner, then of the
            // north-east one.
            southWest = parseMapLatLon(text[0].text(), text[1].text());
            northEast = parseMapLatLon(text[2].text(), text[3].text());
            return kHandled;
        }
        case makeTag("grid"):
            readGrid(stream);
            return kHandled;
        case makeTag("file"):
            stream.readString(imageFile);
            // Bit 0 records that the description named an image file.
            flags |= 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CMapFile::readGrid(CStream& stream) {
    points.reset();
    stream.readInt(gridColumns);
    stream.readInt(gridRows);
    // A point takes a dozen bytes at the least: a count the rest of the stream cannot hold
    // is refused before it allocates.
    const std::uint32_t length = stream.getLength(), at = stream.tell();
    // Both are unsigned, so a position past the length must not be subtracted.
    const std::int64_t left = length > at ? length - at : 0;
    // Multiplied in 64 bits, where two ints cannot overflow.
    const std::int64_t count = static_cast<std::int64_t>(gridColumns) * gridRows;
    // The signs are tested apart, since two negative counts have a positive product. With 1,200
    // bytes left, up to 100 points are accepted.
    if (gridColumns < 0 || gridRows < 0 || count > left / 12) {
        gridColumns = gridRows = -1;  // refused at the end of the description
        return;
    }
    if (count == 0) return;
    points.reset(new MapLatLonPoint[static_cast<std::size_t>(count)]);
    for (std::int64_t i = 0; i < count; ++i) {
        MapLatLonPoint& p = points[static_cast<std::size_t>(i)];
        p.readFrom(stream, 1);
        // Stored scaled and truncated, so the original pixels can only be had by reading the
        // description again.
        p.x = truncated(p.x * static_cast<double>(scale));
        p.y = truncated(p.y * static_cast<double>(scale));
    }
}

// Empties everything the description supplied but keeps fileName and scale, so setScale can still
// load the file again. The zero width makes contains refuse every position, and the zero tile
// counts make updateTiles return at once.
void CMapFile::reject() {
    mapName = "";
    prefix = "";
    imageFile = "";
    type = tileSize = scaledTileSize = plot = width = height = tileColumns = tileRows = 0;
    gridColumns = gridRows = 0;
    points.reset();
    southWest = SPosition();
    northEast = SPosition();
    flags = 0;
}

void CMapFile::countTiles() {
    // The test of gridColumns catches the -1 with which readGrid marks a refused grid.
    bool ok = tileSize > 0 && tileSize <= kMaxTileEdge && width > 0 && height > 0 && gridColumns >= 0;
    if (ok) {
        // Rounded up: a width of 1000 with tiles of 256 gives (1000 + 255) / 256 = 4 columns.
        tileColumns = static_cast<int>((static_cast<std::int64_t>(width) + tileSize - 1) / tileSize);
        tileRows = static_cast<int>((static_cast<std::int64_t>(height) + tileSize - 1) / tileSize);
        // The tile numbers n = r x columns + c + 1 must stay in an int.
        ok = static_cast<std::int64_t>(tileColumns) * tileRows < 0x7FFFFFFF;
    }
    // A map with plot set needs a grid whose corners yield usable scales; other maps may go
    // without.
    if (ok && plot) {
        double sx = 0, sy = 0;
        ok = gridColumns >= 2 && gridRows >= 2 && scales(sx, sy);
    }
    // Only the name from which this kind of map builds its file paths has to be a plain one.
    if (ok) ok = isECW() ? isPlainName(imageFile) : isPlainName(prefix);
    if (!ok) reject();
}

// Distance per pixel across and down, taken from the grid's four corners: a and b end the first
// row, c and d the last. False when the grid cannot give both.
bool CMapFile::scales(double& scaleX, double& scaleY) const {
    const MapLatLonPoint* a = point(0, 0);
    const MapLatLonPoint* b = point(gridColumns - 1, 0);
    const MapLatLonPoint* c = point(0, gridRows - 1);
    const MapLatLonPoint* d = point(gridColumns - 1, gridRows - 1);
    // Once a exists and both counts are at least 2, the other three corners exist too, so they
    // need no null test.
    if (!a || gridColumns < 2 || gridRows < 2) return false;
    // Corners in the same pixel column or row would divide by zero below.
    if (b->x == a->x || d->x == c->x || c->y == a->y || d->y == b->y) return false;
    const double dAB = greatCircleDistance(pointPosition(*a), pointPosition(*b));
    const double dCD = greatCircleDistance(pointPosition(*c), pointPosition(*d));
    const double dAC = greatCircleDistance(pointPosition(*a), pointPosition(*c));
    const double dBD = greatCircleDistance(pointPosition(*b), pointPosition(*d));
    // Averages the first row's distance per pixel with the mean distance of both rows over the
    // last row's pixels. For 1000 and 1200 over 100 pixels each: 10 and 11, so 10.5.
    scaleX = (dAB / std::abs(b->x - static_cast<double>(a->x)) +
              ((dAB + dCD) / 2) / std::abs(d->x - static_cast<double>(c->x))) /
             2;
    scaleY = (dAC / std::abs(c->y - static_cast<double>(a->y)) +
              ((dAC + dBD) / 2) / std::abs(d->y - static_cast<double>(b->y))) /
             2;
    // Zero is refused because positionToPixel divides by these; corners at the same position would
    // give it.
    return std::isfinite(scaleX) && std::isfinite(scaleY) && scaleX > 0 && scaleY > 0;
}

void CMapFile::load(const char* name) {
    CPodFileStream file("maps", name, "rb", nullptr, CStream::kTextMode);
    // A file that does not open leaves the map as it was, its name included.
    if (!file.isOpen()) return;
    fileName = name;
    CMemoryStream text(file, nullptr, 1, CStream::kTextMode);
    readFrom(text, 1);
}

// Only switching off acts here; the tiles come back with the next updateTiles.
void CMapFile::setActive(int flag) {
    if (!flag) deleteTiles();
}

void CMapFile::setScale(float factor) {
    if (factor == scale) return;
    scale = factor;
    scaledTileSize = truncated(tileSize * static_cast<double>(factor));
    // Tiles and points of the old scale must go before the description is read again.
    unload();
    // load assigns its argument to fileName, so it gets a copy instead of a pointer into the
    // string being overwritten.
    const StringSB name(fileName);
    load(name.text());
}

CMapTile* CMapFile::findTile(int tileColumn, int tileRow) const {
    for (std::uint32_t i = 1; i <= tiles.count(); ++i) {
        CMapTile* tile = tiles.at(i);
        if (tile->column == tileColumn && tile->row == tileRow) return tile;
    }
    return nullptr;
}

// Files are numbered from 1, row by row: with 5 columns, column 3 of row 2 is 2 x 5 + 3 + 1 = 14.
// False when the name does not fit.
bool CMapFile::tileFileName(int tileColumn, int tileRow, char (&out)[64]) const {
    const std::int64_t n = static_cast<std::int64_t>(tileRow) * tileColumns + tileColumn + 1;
    const int used = std::snprintf(out, sizeof out, "maps\\%s%lld.raw", prefix.text(), static_cast<long long>(n));
    // snprintf returns the length it needed, so a value of the buffer's size or more means the
    // name was cut.
    return used > 0 && static_cast<std::size_t>(used) < sizeof out && isPlainName(prefix);
}

bool CMapFile::paletteFileName(char (&out)[64]) const {
    const int used = std::snprintf(out, sizeof out, "maps\\%s.act", prefix.text());
    return used > 0 && static_cast<std::size_t>(used) < sizeof out;
}

// Keeps the tiles of a square of about 1024 pixels around the centre, given in scaled pixels:
// tiles outside it are deleted first, then missing ones are loaded. With an edge of 256 and a
// centre of 1000, columns (1000 - 512) / 256 = 1 to 1 + 4 = 5 are kept, limited to those the map
// has.
void CMapFile::updateTiles(int centreX, int centreY) {
    const int e = scaledTileSize;
    if (e < 1 || tileColumns < 1 || tileRows < 1) return;
    const int firstColumn = std::max(0, (centreX - 512) / e);
    const int lastColumn = std::min(firstColumn + 1024 / e, tileColumns - 1);
    const int firstRow = std::max(0, (centreY - 512) / e);
    const int lastRow = std::min(firstRow + 1024 / e, tileRows - 1);
    // Runs backwards, so a removal does not shift the tiles still to be visited.
    for (std::uint32_t i = tiles.count(); i >= 1; --i) {
        CMapTile* tile = tiles.at(i);
        if (tile->column < firstColumn || tile->column > lastColumn || tile->row < firstRow || tile->row > lastRow)
            delete tiles.removeAt(i);
    }
    char ecwName[256];
    const bool ecw = isECW();
    if (ecw) std::snprintf(ecwName, sizeof ecwName, "maps\\%s", imageFile.text());
    char palette[64];
    const bool havePalette = !ecw && paletteFileName(palette);
    for (int c = firstColumn; c <= lastColumn; ++c) {
        for (int r = firstRow; r <= lastRow; ++r) {
            // A tile that failed to load is in the list too, so it is found here and not read
            // again until it leaves the square.
            if (findTile(c, r)) continue;
            CMapTile* tile = nullptr;
            if (ecw) {
                tile = new CECWMapTile;
                tile->load(ecwName, "", c, r, tileSize, scaledTileSize);
            } else {
                tile = new CPackedMapTile;
                char raw[64];
                // A name that does not fit leaves the tile blank rather than naming another file.
                if (tileFileName(c, r, raw))
                    tile->load(raw, havePalette ? palette : nullptr, c, r, tileSize, scaledTileSize);
                else
                    tile->load("", nullptr, c, r, 0, scaledTileSize);
            }
            // Appended whether or not it has a picture; from here on the list owns it.
            tiles.append(tile);
        }
    }
}

bool CMapFile::contains(const SPosition& position) const {
    if (width <= 0 || height <= 0) return false;  // a refused or unread description
    if (position.latitude < southWest.latitude || position.latitude > northEast.latitude) return false;
    // The differences are wrapped, not the longitudes, so an area across the zero meridian works.
    // From 1292400 (359 degrees) to 3600 (1 degree), position 0 lies 3600 east of the west side
    // and 3600 west of the east side.
    return wrapLongitude(position.longitude.value - southWest.longitude.value) >= 0 &&
           wrapLongitude(position.longitude.value - northEast.longitude.value) <= 0;
}

// Each of the two nearest grid points gives its own estimate of the pixel, and the result is their
// mean. Without a usable grid x and y stay untouched, so callers should set them first.
void CMapFile::positionToPixel(const SPosition& position, int& x, int& y) const {
    double sx = 0, sy = 0;
    const int count = points ? gridColumns * gridRows : 0;
    if (count < 2 || !scales(sx, sy)) return;
    std::vector<SVector> toPosition(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) toPosition[i] = subtractPosition(position, pointPosition(points[i]));
    int k[2];
    twoNearest(
        count, [&](int i) { return std::sqrt(toPosition[i].x * toPosition[i].x + toPosition[i].z * toPosition[i].z); },
        k[0], k[1]);
    int ex[2], ey[2];
    for (int j = 0; j < 2; ++j) {
        const MapLatLonPoint& p = points[k[j]];
        ex[j] = truncated(p.x + toPosition[k[j]].x / sx);
        // Subtracted because pixel rows grow downwards while z grows to the north.
        ey[j] = truncated(p.y - toPosition[k[j]].z / sy);
    }
    // Summed in 64 bits before halving: estimates of 105 and 107 give 106.
    x = static_cast<int>((static_cast<std::int64_t>(ex[0]) + ex[1]) / 2);
    y = static_cast<int>((static_cast<std::int64_t>(ey[0]) + ey[1]) / 2);
}

// The reverse of positionToPixel, with the two points nearest in pixels. The position stays
// untouched without a usable grid.
void CMapFile::pixelToPosition(int x, int y, SPosition& position) const {
    double sx = 0, sy = 0;
    const int count = points ? gridColumns * gridRows : 0;
    if (count < 2 || !scales(sx, sy)) return;
    int k[2];
    twoNearest(
        count,
        [&](int i) {
            // Converted to double before subtracting, so distant pixels cannot overflow an int.
            const double dx = points[i].x - static_cast<double>(x), dy = points[i].y - static_cast<double>(y);
            return std::sqrt(dx * dx + dy * dy);
        },
        k[0], k[1]);
    double latitude = 0, longitude = 0;
    for (int j : k) {
        const MapLatLonPoint& p = points[j];
        // The pixel offset becomes a distance; y is taken the other way round, so a pixel above
        // the point moves north.
        const SVector move((x - static_cast<double>(p.x)) * sx, 0.0, (p.y - static_cast<double>(y)) * sy);
        const SPosition moved = addVector(pointPosition(p), move);
        latitude += moved.latitude / 2;
        longitude += moved.longitude.value / 2;
    }
    // Only latitude and longitude are written; the rest of the caller's position stays.
    position.latitude = latitude;
    position.longitude = wrapLongitudeArcsecPositive(longitude);
}

// Straight-line distance using the grid's scales, or 0 when it has none.
double CMapFile::pixelDistance(int x1, int y1, int x2, int y2) const {
    double sx = 0, sy = 0;
    if (!scales(sx, sy)) return 0.0;
    const double dx = std::abs(static_cast<double>(x1) - x2) * sx, dy = std::abs(static_cast<double>(y1) - y2) * sy;
    return std::sqrt(dx * dx + dy * dy);
}

// The square of the diagonal between the corners, not an area: sides of 3 and 4 give 25. It serves
// to compare maps by size.
double CMapFile::areaSize() const {
    const SVector v = subtractPosition(northEast, southWest);
    return v.x * v.x + v.z * v.z;
}

// The grid's counts and the rest of the description stay; point and the conversions test points
// itself, so they cope with the gap.
void CMapFile::unload() {
    points.reset();
    deleteTiles();
}

// ---- the ECW reader ----

void setECWReader(const SECWReader* reader) { ecwReader = reader ? reader : &kNoECWLibrary; }

// Goes to whichever reader is set. Only its address is kept, so a reader given to setECWReader
// must outlive its use.
bool readECWInfo(CECWImage& image, const char* file) { return ecwReader->readInfo(image, file); }

bool readECWImage(CECWImage& image, const char* file) { return ecwReader->readImage(image, file); }
