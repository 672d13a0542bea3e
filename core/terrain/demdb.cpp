/*
 * Cuts windows of 16-bit samples out of a grid 0x4000 samples on a side, stored as quadtree files
 * that cover up to 512 by 512 each. loadRegion clamps and wraps the window, copyRect finds the
 * quads it touches, loadQuad reads those not in memory, and copyNode descends each tree to the
 * leaves that overlap the window. At most maximumQuads_ quads stay loaded, and the least recently
 * used gives way. checkTree vets a tree once at load, and copyNode relies on that when it indexes
 * nodes and sample bytes.
 */
#include "core/terrain/demdb.h"

#include <cerrno>
#include <cstring>

#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

// Sizes in the file, where fields are packed. They are decoded byte by byte, so struct padding and
// the machine's byte order don't matter.
constexpr int kHeaderBytes = 26;
constexpr int kNodeBytes = 11;

std::int16_t le16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }
std::int32_t le32(const std::uint8_t* p) {
    // The top byte is widened to unsigned first, because shifting a value of 0x80 or more left by
    // 24 would overflow int.
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// Bit 0 marks a leaf, bit 1 raw samples and bit 2 deltas. Raw wins if both are set, since isDelta
// wants bit 1 clear. A leaf with neither is computed from its corner values by smoothSample.
inline bool isLeaf(const SQuadNode& n) { return (n.flags & 1) != 0; }
inline bool isRaw(const SQuadNode& n) { return (n.flags & 2) != 0; }
inline bool isDelta(const SQuadNode& n) { return (n.flags & 6) == 4; }

// Rounds down whichever way the ends are given: 0 and 5 give 2, and so do 5 and 0.
inline std::int16_t mid(int p, int q) { return static_cast<std::int16_t>(p + ((q - p) >> 1)); }

// Every node is reached once from the root, every child number lies in the table and every
// stored leaf's samples lie in the sample block.
bool checkTree(const SLoadedQuad& quad) {
    const std::size_t count = quad.nodes.size();
    std::vector<std::uint8_t> seen(count, 0);
    struct Item {
        int node, w, h;
    };
    std::vector<Item> stack{{0, quad.width, quad.height}};
    seen[0] = 1;
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        const SQuadNode& n = quad.nodes[it.node];
        if (!isLeaf(n)) {
            for (std::uint16_t c : n.children) {
                // Marking children as they are pushed refuses cycles and shared subtrees, so the
                // walk ends after at most `count` nodes.
                if (c >= count || seen[c]) return false;
                seen[c] = 1;
                stack.push_back({c, static_cast<int>(static_cast<unsigned>(it.w) >> 1),
                                 static_cast<int>(static_cast<unsigned>(it.h) >> 1)});
            }
            continue;
        }
        // Sizes are halved exactly as in copyNode, so the bytes demanded here are those it will
        // read. A raw 4 by 4 leaf needs 32 bytes; a delta leaf needs 18, a two-byte base and one
        // byte per sample.
        const std::int64_t samples = static_cast<std::int64_t>(it.w) * it.h;
        std::int64_t need = 0;
        if (isRaw(n))
            need = 2 * samples;
        else if (isDelta(n))
            need = 2 + samples;
        if (need > 0 && (n.offset < 0 || n.offset + need > static_cast<std::int64_t>(quad.data.size()))) return false;
    }
    return true;
}

}  // namespace

// At least one slot is needed, because loadQuad replaces an existing entry once the limit is
// reached and would otherwise index an empty list.
CPackedDEMDatabase::CPackedDEMDatabase(int maximumQuads) : maximumQuads_(maximumQuads > 0 ? maximumQuads : 1) {}

bool CPackedDEMDatabase::isLoaded(int number) const {
    for (const SLoadedQuad& q : quads_)
        if (q.number == number) return true;
    return false;
}

// Splits the tile at its centre and interpolates bilinearly within the quarter holding (x, y).
// Edge midpoints are averages of the corners, but the centre is the stored value. In a 4 by 4
// tile, x = 3, y = 1 falls in the north-east quarter as x = 1 of 2, so both weights are one half.
std::int16_t CPackedDEMDatabase::smoothSample(const SQuadNode& node, int x, int y, int w, int h) {
    if (w <= 1 && h <= 1) return node.value;
    const int hw = static_cast<int>(static_cast<unsigned>(w) >> 1);
    const int hh = static_cast<int>(static_cast<unsigned>(h) >> 1);
    const int nw = node.corners[0], ne = node.corners[1], sw = node.corners[2], se = node.corners[3];
    const int c = node.value;
    const int north = mid(nw, ne), west = mid(nw, sw), east = mid(ne, se), south = mid(se, sw);
    int a, b, d, e;
    if (x <= hw && y <= hh) {
        a = nw, b = north, d = west, e = c;
    } else if (y <= hh) {
        a = north, b = ne, d = c, e = east;
        x -= hw;
    } else if (x <= hw) {
        a = west, b = c, d = sw, e = south;
        y -= hh;
    } else {
        a = c, b = east, d = south, e = se;
        x -= hw;
        y -= hh;
    }
    // A side of length 1 halves to 0, so the fraction is fixed at zero to avoid dividing by it.
    const long double fx = hw ? static_cast<long double>(x) / hw : 0.0L;
    const long double fy = hh ? static_cast<long double>(y) / hh : 0.0L;
    const long double v = (1 - fx) * (1 - fy) * a + fx * (1 - fy) * b + (1 - fx) * fy * d + fx * fy * e;
    // The conversion drops the fraction towards zero, so 7.75 becomes 7 and -7.75 becomes -7.
    return static_cast<std::int16_t>(static_cast<long long>(v));
}

bool CPackedDEMDatabase::readQuad(std::FILE* f, SLoadedQuad& quad) {
    std::uint8_t head[kHeaderBytes];
    if (std::fread(head, 1, sizeof head, f) != sizeof head) return false;
    // The count is unsigned in the file; without the cast, 40000 would come out negative.
    const int count = static_cast<std::uint16_t>(le16(head));
    quad.width = le32(head + 6);
    quad.height = le32(head + 10);
    const std::int32_t dataSize = le32(head + 14);
    if (count == 0 || quad.width <= 0 || quad.width > 512 || quad.height <= 0 || quad.height > 512 || dataSize < 0)
        return false;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(count) * kNodeBytes);
    if (std::fread(raw.data(), 1, raw.size(), f) != raw.size()) return false;
    quad.nodes.resize(count);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* p = raw.data() + i * kNodeBytes;
        SQuadNode& n = quad.nodes[i];
        n.flags = p[0];
        n.value = le16(p + 1);
        // The same eight bytes are decoded both as child numbers and as corner heights, and the
        // first four also as the data offset. The flags decide later which reading applies.
        for (int k = 0; k < 4; ++k) {
            n.children[k] = static_cast<std::uint16_t>(le16(p + 3 + 2 * k));
            n.corners[k] = le16(p + 3 + 2 * k);
        }
        n.offset = le32(p + 3);
    }
    // The block is read in steps so a size the file does not hold allocates nothing large.
    quad.data.clear();
    std::uint8_t chunk[65536];
    std::size_t left = static_cast<std::size_t>(dataSize);
    while (left > 0) {
        const std::size_t want = left < sizeof chunk ? left : sizeof chunk;
        if (std::fread(chunk, 1, want, f) != want) return false;
        quad.data.insert(quad.data.end(), chunk, chunk + want);
        left -= want;
    }
    return checkTree(quad);
}

int CPackedDEMDatabase::loadQuad(int number) {
    char name[16];
    // The name is the quad number in hexadecimal, at least three digits long: quad 33 is 021.qtr.
    std::snprintf(name, sizeof name, "%03x.qtr", number);
    std::FILE* f = openPodFileStream("data", name, "rb");
    if (!f) return -1;
    ++quadReads_;
    // Read into a local first, so a file that fails leaves the loaded quads untouched and evicts
    // none of them.
    SLoadedQuad quad;
    const bool ok = readQuad(f, quad);
    if (!ok) {
        std::printf("Unable to read destination file (%s)\n", std::ferror(f) ? std::strerror(errno) : "short file");
        closePodFileStream(f);
        return -1;
    }
    closePodFileStream(f);
    quad.number = number;
    // An index is returned, not a pointer, because push_back may move the elements. It holds until
    // the next load, which may reuse the slot.
    if (static_cast<int>(quads_.size()) < maximumQuads_) {
        quads_.push_back(std::move(quad));
        return static_cast<int>(quads_.size()) - 1;
    }
    int oldest = 0;
    for (int i = 1; i < static_cast<int>(quads_.size()); ++i)
        if (quads_[i].lastUse < quads_[oldest].lastUse) oldest = i;
    quads_[oldest] = std::move(quad);
    return oldest;
}

void CPackedDEMDatabase::copyNode(const SLoadedQuad& quad, int index, int nx, int ny, int nw, int nh, SRawImage& image,
                                  int ix, int iy, int sx, int sy, int columns, int rows) const {
    // Intersects the node's tile with the window as half-open ranges. An empty overlap prunes the
    // whole subtree; it also bounds the recursion, since a 512-wide tile halves to zero after ten
    // levels however deep the stored tree goes.
    const int ox0 = nx > sx ? nx : sx, ox1 = nx + nw < sx + columns ? nx + nw : sx + columns;
    const int oy0 = ny > sy ? ny : sy, oy1 = ny + nh < sy + rows ? ny + nh : sy + rows;
    if (ox0 >= ox1 || oy0 >= oy1) return;
    const SQuadNode& n = quad.nodes[index];
    if (!isLeaf(n)) {
        const int hw = static_cast<int>(static_cast<unsigned>(nw) >> 1);
        const int hh = static_cast<int>(static_cast<unsigned>(nh) >> 1);
        const int cx[4] = {nx, nx + hw, nx, nx + hw};
        const int cy[4] = {ny, ny, ny + hh, ny + hh};
        for (int k = 0; k < 4; ++k)
            copyNode(quad, n.children[k], cx[k], cy[k], hw, hh, image, ix, iy, sx, sy, columns, rows);
        return;
    }
    // The top three flag bits scale the deltas. With base 100 and shift 2, a stored byte of 10
    // gives 100 + 40 = 140.
    const int shift = n.flags >> 5;
    const std::uint8_t* block = quad.data.data();
    const int base = isDelta(n) ? le16(block + n.offset) : 0;
    for (int y = oy0; y < oy1; ++y) {
        for (int x = ox0; x < ox1; ++x) {
            const int lx = x - nx, ly = y - ny;
            std::int16_t v;
            if (isRaw(n))
                v = le16(block + n.offset + 2 * (static_cast<std::size_t>(ly) * nw + lx));
            else if (isDelta(n))
                v = static_cast<std::int16_t>(base +
                                              (block[n.offset + 2 + static_cast<std::size_t>(ly) * nw + lx] << shift));
            else
                v = smoothSample(n, lx, ly, nw, nh);
            // Samples go out low byte first at two bytes per pixel. With sx = 500 and ix = 0,
            // sample 512 lands in column 12.
            std::uint8_t* out = image.pixelAddress(x - sx + ix, y - sy + iy);
            out[0] = static_cast<std::uint8_t>(v & 0xFF);
            out[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        }
    }
}

void CPackedDEMDatabase::copyQuad(SLoadedQuad& quad, SRawImage& image, int ix, int iy, int sx, int sy, int columns,
                                  int rows) {
    quad.lastUse = useCounter_;
    // Quads are numbered row by row, 32 to a row: number 33 is column 1, row 1, with its first
    // sample at (512, 512).
    const int qc = quad.number & 31, qr = quad.number >> 5;
    copyNode(quad, 0, qc * 512, qr * 512, quad.width, quad.height, image, ix, iy, sx, sy, columns, rows);
}

void CPackedDEMDatabase::copyRect(SRawImage& image, int ix, int iy, int sx, int sy, int columns, int rows) {
    // Advanced once per window, so the quads it uses share one stamp and rank as newer than those
    // used only by earlier windows.
    ++useCounter_;
    std::vector<int> wanted;
    // The window must not run past the last column: quad column 32 would get the number of column
    // 0 in the next row. loadRegion splits wrapped windows for this reason.
    for (int qr = sy >> 9; qr <= (sy + rows - 1) >> 9; ++qr)
        for (int qc = sx >> 9; qc <= (sx + columns - 1) >> 9; ++qc) wanted.push_back(qr * 32 + qc);
    // Loaded quads first, so a new read never evicts one this window still needs.
    for (auto it = wanted.begin(); it != wanted.end();) {
        bool found = false;
        for (SLoadedQuad& q : quads_) {
            if (q.number == *it) {
                copyQuad(q, image, ix, iy, sx, sy, columns, rows);
                found = true;
                break;
            }
        }
        it = found ? wanted.erase(it) : it + 1;
    }
    for (int number : wanted) {
        const int i = loadQuad(number);
        // Copied straight after loading, so a later load in this loop may evict the quad without
        // harm. If a quad can't be loaded, its part of the image is left as it was.
        if (i >= 0) copyQuad(quads_[i], image, ix, iy, sx, sy, columns, rows);
    }
}

// Both corners are inclusive. Columns wrap around the grid while rows stop at its edges, so a
// region wholly above the grid still yields row 0. If y1 ends up below y0 the image is empty.
void CPackedDEMDatabase::loadRegion(int x0, int y0, int x1, int y1, SRawImage& image) {
    auto clampRow = [](int y) { return y < 0 ? 0 : y > 0x3FFF ? 0x3FFF : y; };
    y0 = clampRow(y0);
    y1 = clampRow(y1);
    x0 &= 0x3FFF;
    x1 &= 0x3FFF;
    const int rows = y1 - y0 + 1;
    if (rows <= 0) {
        image.allocate(2, 0, 0);
        return;
    }
    if (x1 >= x0) {
        image.allocate(2, x1 - x0 + 1, rows);
        copyRect(image, 0, 0, x0, y0, x1 - x0 + 1, rows);
    } else {
        // The window wraps, so it is copied in two parts. For x0 = 0x3FFE and x1 = 1 the width is
        // 4: two columns from the end of the grid, then columns 0 and 1 placed from image column
        // 2.
        image.allocate(2, 0x4000 - x0 + x1 + 1, rows);
        copyRect(image, 0, 0, x0, y0, 0x4000 - x0, rows);
        copyRect(image, 0x4000 - x0, 0, 0, y0, x1 + 1, rows);
    }
}
