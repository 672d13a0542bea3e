/*
 * Packs the used parts of many textures onto a given number of equal square pages, keeping the
 * square as small as a timed, interruptible search can find. Callers fill the table in
 * cram::state() with the add functions; cramTextures then reads the image sizes, lets CPacker
 * place one rectangle per entry, copies the places back into the entries and hands over to
 * cram::writePages. The search works in source pixels, and the finished square is scaled to the
 * page size, so the padding has to be estimated before packing and checked after it. Progress,
 * keys and status go through a replaceable CCramDisplay.
 */
#include "shape/crammer.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/terrain/imagefile.h"
#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "platform/random.h"
#include "shape/crampages.h"
#include "shape/edtools.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

// ---- the toolkit's display ----

void CCramDisplay::openProgress(const char* title) { gEdTools->openPercentageWindow(title, kEdProgressAmounts); }
void CCramDisplay::advanceProgress(double done, double total) { gEdTools->updatePercentageWindow(done, total, nullptr); }
void CCramDisplay::closeProgress() { gEdTools->closeWindow(); }
void CCramDisplay::showStatus(const char* text) { gEdTools->showStatus("%s", text); }
int CCramDisplay::typedKey() { return CEditorTools::getTypedKey(); }
void CCramDisplay::flushKeys() { flushKeyboard(); }

namespace {

// Three bytes per palette entry; the mask keeps the index within 256 entries, so 248 reads bytes
// 744 to 746. The alpha byte is always full.
std::uint32_t paletteArgb(int index) {
    const std::uint8_t* c = vgaPalette + (index & 255) * 3;
    return 0xFF000000u | static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
}

}  // namespace

void CCramDisplay::showLayout(const SCramLayout& layout) {
    presentOverFrame([&] {
        edFillRect(0, 0, xSize - 1, ySize - 1, 0xFF000000u);
        edText(0, 0, layout.heading.c_str(), 0xFFFFFFFFu);
        edText(0, 22, layout.hint.c_str(), 0xFFFFFFFFu);
        // This frame is the area CPacker::showProgress scales its boxes into: left 10, top 54,
        // width xSize - 21, height ySize - 65. Change the two together.
        if (layout.framed) edRect(10, 54, xSize - 11, ySize - 11, paletteArgb(1));
        for (const SCramLayoutBox& b : layout.boxes) edRect(b.left, b.top, b.right, b.bottom, paletteArgb(b.colour));
    });
}

namespace {

CCramDisplay toolkitDisplay;
CCramDisplay* installedDisplay = nullptr;

}  // namespace

// Null brings the toolkit's display back. The previous pointer is returned so that a caller can
// restore it; the object stays the caller's and must live as long as it is installed.
CCramDisplay* setCramDisplay(CCramDisplay* display) {
    CCramDisplay* previous = installedDisplay;
    installedDisplay = display;
    return previous;
}

namespace cram {

SState& state() {
    // Built on first use, so code that runs before this file's own globals are ready can already
    // use the table.
    static SState s;
    return s;
}

CCramDisplay& display() { return installedDisplay ? *installedDisplay : toolkitDisplay; }

// Always returns false, so callers can report and leave in one statement. A caller's buffer must
// hold 256 characters, and longer messages are cut to fit; without a buffer the message goes to
// GTFO.
bool fail(char* errorText, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (errorText)
        std::snprintf(errorText, 256, "%s", text);
    else
        GTFO("CramTex failed: %s", text);
    return false;
}

}  // namespace cram

using cram::state;

// ---- the table ----

void SCramEntry::init(const char* textureName, const char* bumpMapName, float u0, float v0, float u1, float v1) {
    // Clears the whole entry, including the sizes and placement that cramTextures fills in later.
    // Null names become empty ones, and names too long for their field are cut.
    std::memset(this, 0, sizeof *this);
    std::snprintf(name, sizeof name, "%s", textureName ? textureName : "");
    std::snprintf(bumpName, sizeof bumpName, "%s", bumpMapName ? bumpMapName : "");
    uMin = u0;
    vMin = v0;
    uMax = u1;
    vMax = v1;
}

void SCramTexParams::init() {
    std::memset(baseName, 0, sizeof baseName);
    // Zero is refused by cramTextures, so a caller has to set the page size after init. A time
    // limit of zero, by contrast, means that the search may run until it is done or stopped.
    pageSize = 0;
    padPixels = 2;
    coverage = 95;
    minSquareSize = 1;
    mapCount = 1;
    spread = 1;
    showLayout = 1;
    floodFill = 1;
    timeLimit = 0;
    gloss = 0;
}

// The source extension is not part of the reset and keeps its last value.
void resetCramList() {
    state().entries.clear();
    state().longestName = 16;
    state().pagesUsed = 0;
}

void setCramLimit(int limit) { state().longestName = std::clamp(limit, 0, kCramMaxLimit); }

int cramLimit() { return state().longestName; }

void setCramSourceExtension(const char* extension) {
    // Null or empty means TIF. Leading dots are dropped and a single one put back, so "tga",
    // ".tga" and "..tga" all end as ".TGA".
    const char* text = extension && *extension ? extension : "TIF";
    while (*text == '.') ++text;
    char* out = state().extension;
    std::snprintf(out, sizeof state().extension, ".%s", text);
    // toupper is only defined for values of an unsigned char, so a negative char has to be
    // converted first.
    for (char* c = out; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
}

const char* cramSourceExtension() { return state().extension; }

// Two entries are the same when both names match regardless of case. The same texture with another
// bump map is a separate entry and gets its own place on a page.
int findCramEntry(const SCramEntry& entry) {
    const std::vector<SCramEntry>& entries = state().entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (strcasecmp(entries[i].name, entry.name) == 0 && strcasecmp(entries[i].bumpName, entry.bumpName) == 0)
            return static_cast<int>(i);
    return -1;
}

int findCramTexture(const char* name) {
    SCramEntry entry;
    // The bump name is left empty, so an entry that was added with a bump map is not found by its
    // texture name alone.
    entry.init(name, nullptr, 0, 0, 1, 1);
    return findCramEntry(entry);
}

bool addCramEntry(const SCramEntry& entry) {
    std::vector<SCramEntry>& entries = state().entries;
    const int found = findCramEntry(entry);
    if (found >= 0) {
        SCramEntry& e = entries[static_cast<std::size_t>(found)];
        // A texture that is already listed only has its used area widened to cover both requests:
        // 0 to 0.5 joined with 0.25 to 1 becomes 0 to 1. This works even when the table is full,
        // since nothing is added.
        e.uMin = std::min(e.uMin, entry.uMin);
        e.vMin = std::min(e.vMin, entry.vMin);
        e.uMax = std::max(e.uMax, entry.uMax);
        e.vMax = std::max(e.vMax, entry.vMax);
        return true;
    }
    if (static_cast<int>(entries.size()) >= kCramMaxEntries) {
        GTFO("Too many textures to cram, max is %d", kCramMaxEntries);
        return false;
    }
    entries.push_back(entry);
    return true;
}

bool addCramTexture(const char* name, std::int32_t uMin, std::int32_t vMin, std::int32_t uMax, std::int32_t vMax) {
    // The integer coordinates are fixed point with 2^24 as 1.0, so 8388608 becomes 0.5.
    constexpr float kOne = 16777216.0f;
    SCramEntry entry;
    entry.init(name, nullptr, static_cast<float>(uMin) / kOne, static_cast<float>(vMin) / kOne,
               static_cast<float>(uMax) / kOne, static_cast<float>(vMax) / kOne);
    return addCramEntry(entry);
}

int cramEntryCount() { return static_cast<int>(state().entries.size()); }

// The pointer leads into the vector, so adding an entry or resetting the list can invalidate it.
const SCramEntry* cramEntry(int index) {
    return index >= 0 && index < cramEntryCount() ? &state().entries[static_cast<std::size_t>(index)] : nullptr;
}

int cramEntryPage(int index) {
    const SCramEntry* e = cramEntry(index);
    return e ? e->page : -1;
}

const char* cramPageName(int page, int which) {
    if (page < 0 || page >= state().pagesUsed) return "";
    return which ? state().pages[page].bumpName : state().pages[page].name;
}

int getCramPageCount() { return state().pagesUsed; }

// ---- the packing search ----

namespace {

// Larger than any expected square. complete() also returns it as a number of levels to unwind,
// which then ends the whole search.
constexpr int kNoBound = 999999;

// One texture during the search: w and h are its bare size, wp and hp that size plus the gap, pw
// and ph the same as turned. The first set of coordinates changes with each trial; the best set
// holds the finest complete layout so far. The end coordinates are exclusive. pack() sorts the
// rectangles, so texture keeps the index of the table entry.
struct SRect {
    int w = 0, h = 0, wp = 0, hp = 0;
    int page = 0, pw = 0, ph = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int bestPage = 0, bestX0 = 0, bestY0 = 0, bestX1 = 0, bestY1 = 0;
    bool rotated = false, bestRotated = false;
    int texture = 0;
};

// A spot where a lower left corner may be put. The point (fx, fy) is the far end of the smallest
// possible rectangle standing there.
struct SCorner {
    int page, x, y, fx, fy;
    bool rotated;
    int occupant;  // 0 free, the covering rectangle's level + 1, -1 no longer usable
    int ex, ey, state;
};

struct SCandidate {
    int corner, ex, ey, key;
};

// End coordinates are exclusive, so 0 to 10 and 10 to 20 touch without overlapping.
bool overlaps(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
    return ax0 < bx1 && ay0 < by1 && bx0 < ax1 && by0 < ay1;
}

// Rounds up, for a not negative and b positive: 2000 / 256 gives 8.
int ceilDiv(long long a, long long b) { return static_cast<int>((a + b - 1) / b); }

// A depth-first search with backtracking. A level is an index into the sorted r_, and the
// rectangles below placed_ are the ones standing at the moment. The parameters are held by
// reference and the log belongs to the caller; a null log is allowed.
class CPacker {
public:
    CPacker(const SCramTexParams& params, std::FILE* log) : params_(params), log_(log) {}

    // Lays the textures out; false when the user abandoned before any layout was complete.
    bool pack(std::vector<SRect>& rects, int& square, int& gap);

private:
    // The object itself counts as the first argument of a member function, so the format is number
    // 2.
    void logf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void estimateGap(bool floorFromPrevious);
    void addCorner(int page, int x, int y);
    bool hitsPlaced(int page, int x0, int y0, int x1, int y1, int except) const;
    int placeRectangle(int level);
    int complete();
    void addEdgeCorners(int level, bool topEdge);
    void poll();
    void showProgress(bool result);
    void spreadBest();
    void writeBug(int thisSquare);

    const SCramTexParams& params_;
    std::FILE* log_;
    std::vector<SRect> r_;
    std::vector<SCorner> corners_;
    int placed_ = 0;
    // gap_ is the padding in source pixels, while padPixels counts pixels of the finished page.
    // acceptable_ is the side at which the search is content and stops.
    int gap_ = 0, previousGap_ = -1, acceptable_ = 0;
    int minW_ = 0, minH_ = 0, minSide_ = 0;
    // A layout has to stay strictly below bound_. startLimit_ is the last position from which even
    // the shortest padded side could do so.
    int bound_ = kNoBound, startLimit_ = kNoBound, bestSquare_ = 0;
    bool haveBest_ = false, stopped_ = false, tracing_ = false;
    int shownPage_ = 0, tried_ = 0;
    double seconds_ = 0;
    std::chrono::steady_clock::time_point lastRead_;
};

void CPacker::logf(const char* format, ...) {
    if (!log_) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log_, format, args);
    va_end(args);
}

// The gap depends on the square, and the square on the gap, so the two are brought together in up
// to ten steps. The estimate allows for a square a quarter larger than hoped. With a pad of 2, a
// page of 256 and an acceptable side of 1000, the first guess is 8, the next 2500 / 256 rounded up
// to 10, and the one after that agrees.
void CPacker::estimateGap(bool floorFromPrevious) {
    const int pageSize = params_.pageSize;
    gap_ = ceilDiv(static_cast<long long>(params_.padPixels) * acceptable_, pageSize);
    logf("initial pad guess = %d\n", gap_);
    for (int step = 1; step <= 10; ++step) {
        // The square can never be smaller than the largest rectangle with its gap.
        for (const SRect& r : r_) acceptable_ = std::max({acceptable_, r.w + gap_, r.h + gap_});
        int estimate = ceilDiv(static_cast<long long>(params_.padPixels) * (acceptable_ * 5 / 4), pageSize);
        // After a round whose gap proved too small, the new one must be at least one larger, or
        // the same round would be repeated.
        if (floorFromPrevious && estimate <= previousGap_) estimate = previousGap_ + 1;
        logf("Guess #%d\n", step);
        logf("  acceptableSize = %d\n", acceptable_);
        logf("  estimated pad = %d\n", estimate);
        if (estimate == gap_) break;
        gap_ = estimate;
    }
}

bool CPacker::hitsPlaced(int page, int x0, int y0, int x1, int y1, int except) const {
    for (int i = 0; i < placed_; ++i) {
        const SRect& p = r_[static_cast<std::size_t>(i)];
        if (i != except && p.page == page && overlaps(x0, y0, x1, y1, p.x0, p.y0, p.x1, p.y1)) return true;
    }
    return false;
}

void CPacker::addCorner(int page, int x, int y) {
    // A spot is entered once per page, whatever its turn, because one call already adds both
    // turns.
    for (const SCorner& c : corners_)
        if (c.page == page && c.x == x && c.y == y) return;
    for (const bool turned : {false, true}) {
        const int fx = x + (turned ? minH_ : minW_), fy = y + (turned ? minW_ : minH_);
        // Built from the smallest padded width and height of all rectangles: if this does not fit,
        // none can, so the spot is dropped.
        if (hitsPlaced(page, x, y, fx, fy, -1)) continue;
        // A full table takes no more corners: the search then tries fewer places.
        if (static_cast<int>(corners_.size()) >= kCramMaxCorners) return;
        corners_.push_back({page, x, y, fx, fy, turned, 0, 0, 0, 1});
    }
}

// Finds the spots along an outer edge of the newly placed rectangle. With (0,0)-(100,60) standing
// and (100,0)-(150,40) just placed, the top edge is y = 40; the first rectangle rises above it and
// ends at x = 100, so the new spot is (100,40), in the angle between the two.
void CPacker::addEdgeCorners(int level, bool topEdge) {
    // Along the top edge positions run in x and the edge lies at y1; along the right edge
    // the axes change places.
    const auto along = [&](const SRect& o) { return topEdge ? o.x1 : o.y1; };
    const auto acrossStart = [&](const SRect& o) { return topEdge ? o.y0 : o.x0; };
    const auto acrossEnd = [&](const SRect& o) { return topEdge ? o.y1 : o.x1; };
    const SRect& r = r_[static_cast<std::size_t>(level)];
    const int edge = acrossEnd(r);
    // Beyond this position even the shortest side would reach the bound.
    if (startLimit_ < edge) return;
    const auto reaches = [&](int i) {
        const SRect& o = r_[static_cast<std::size_t>(i)];
        return i != level && o.page == r.page && acrossEnd(o) > edge;
    };
    // The place where a rectangle slid back along the edge would come to rest: the far end of the
    // last neighbour that rises past the edge and leaves less than the shortest side beneath it.
    // Zero means that the page border stops it.
    int e = 0;
    for (int i = 0; i < placed_; ++i) {
        const SRect& o = r_[static_cast<std::size_t>(i)];
        if (reaches(i) && acrossStart(o) < edge + minSide_ - 1 && along(o) <= along(r)) e = std::max(e, along(o));
    }
    if (e >= along(r)) return;
    const auto corner = [&](int at) { topEdge ? addCorner(r.page, at, edge) : addCorner(r.page, edge, at); };
    for (int i = placed_ - 1; i >= 0; --i) {
        const SRect& o = r_[static_cast<std::size_t>(i)];
        if (reaches(i) && along(o) > e && along(o) <= along(r)) corner(along(o));
    }
    corner(e);
}

void CPacker::poll() {
    // Time is added up from poll to poll, so the limit is only noticed when a poll happens, about
    // every hundred placements.
    const auto now = std::chrono::steady_clock::now();
    seconds_ += std::chrono::duration<double>(now - lastRead_).count();
    lastRead_ = now;
    CCramDisplay& display = cram::display();
    for (int key = display.typedKey(); key; key = display.typedKey()) {
        // 27 is Esc. The remaining keys are thrown away so that they do not reach whoever reads
        // the keyboard next.
        if (key == 27) {
            display.flushKeys();
            stopped_ = true;
            return;
        }
        const int pages = std::max(1, params_.mapCount);
        if (std::strchr(".>Nn", key))
            shownPage_ = (shownPage_ + 1) % pages;
        else if (std::strchr(",<Pp", key))
            shownPage_ = (shownPage_ + pages - 1) % pages;
        else if (key == 'T' || key == 't')
            tracing_ = !tracing_;
        showProgress(false);
    }
    if (params_.timeLimit > 0 && seconds_ > params_.timeLimit) stopped_ = true;
}

// Tries the rectangle of this level at every usable corner and goes deeper from each. The result
// says how many levels must still give up: 0 lets the caller try its next corner, anything more
// makes it leave at once and pass on one less.
int CPacker::placeRectangle(int level) {
    SRect& r = r_[static_cast<std::size_t>(level)];
    std::vector<SCandidate> candidates;
    for (std::size_t k = 0; k < corners_.size(); ++k) {
        const SCorner& c = corners_[k];
        // A square rectangle looks the same turned, so its turned corners would only repeat work.
        if (c.occupant != 0 || (c.rotated && r.wp == r.hp)) continue;
        const int ex = c.x + (c.rotated ? r.hp : r.wp), ey = c.y + (c.rotated ? r.wp : r.hp);
        if (ex >= bound_ || ey >= bound_ || hitsPlaced(c.page, c.x, c.y, ex, ey, -1)) continue;
        // The lower key is tried first; the larger end coordinate weighs most because it decides
        // the square. A 40 x 30 rectangle scores 90 + 450 + 40 + 0 + 60 = 640 at (0,60) but 30 +
        // 700 + 140 + 100 + 0 = 970 at (100,0), so it goes to the first.
        candidates.push_back({static_cast<int>(k), ex, ey, ey + 5 * std::max(ex, ey) + ex + c.x + c.y});
    }
    if (candidates.empty()) return 0;
    // Equal keys keep the order of the corners, so the same input is searched in the same order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SCandidate& a, const SCandidate& b) { return a.key < b.key; });
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        SCorner& c = corners_[static_cast<std::size_t>(candidates[k].corner)];
        c.ex = candidates[k].ex;
        c.ey = candidates[k].ey;
        c.state = static_cast<int>(k) + 5;
    }
    const bool last = level + 1 == static_cast<int>(r_.size());
    for (const SCandidate& candidate : candidates) {
        if (stopped_) break;
        const SCorner at = corners_[static_cast<std::size_t>(candidate.corner)];
        r.page = at.page;
        r.rotated = at.rotated;
        r.pw = at.rotated ? r.hp : r.wp;
        r.ph = at.rotated ? r.wp : r.hp;
        r.x0 = at.x;
        r.y0 = at.y;
        r.x1 = candidate.ex;
        r.y1 = candidate.ey;
        placed_ = level + 1;
        // The last rectangle takes only its first-ranked corner; complete() then judges the layout
        // and decides how far to go back.
        if (last) {
            const int result = complete();
            placed_ = level;
            return result;
        }
        std::vector<int> occupied;
        for (std::size_t k = 0; k < corners_.size(); ++k) {
            SCorner& c = corners_[k];
            if (c.occupant == 0 && c.page == r.page && overlaps(c.x, c.y, c.fx, c.fy, r.x0, r.y0, r.x1, r.y1)) {
                // Marked with this level's number so that the undo below frees only what this
                // level covered.
                c.occupant = level + 1;
                occupied.push_back(static_cast<int>(k));
            }
        }
        const std::size_t before = corners_.size();
        addEdgeCorners(level, true);
        addEdgeCorners(level, false);
        if (tracing_) showProgress(false);
        int result = placeRectangle(level + 1);
        // Deeper levels have already removed their own corners, so cutting back to the old length
        // drops exactly those added here. The remembered indices all lie below that length. A
        // corner that complete() has meanwhile set to -1 must stay so, hence the test of the mark.
        corners_.resize(before);
        for (const int k : occupied)
            if (corners_[static_cast<std::size_t>(k)].occupant == level + 1) corners_[static_cast<std::size_t>(k)].occupant = 0;
        placed_ = level;
        if (++tried_ > 100) {
            tried_ = 0;
            poll();
        }
        if (result > 0) return result - 1;
    }
    return 0;
}

int CPacker::complete() {
    int square = 0;
    // One size serves all pages, so the farthest edge on whichever page decides it.
    for (const SRect& r : r_) square = std::max({square, r.x1, r.y1});
    logf("New best solution found!  thisSquareSize = %d\n", square);
    if (square >= bound_) {
        writeBug(square);
        return 0;
    }
    bestSquare_ = square;
    haveBest_ = true;
    for (SRect& r : r_) {
        r.bestPage = r.page;
        r.bestX0 = r.x0;
        r.bestY0 = r.y0;
        r.bestX1 = r.x1;
        r.bestY1 = r.y1;
        r.bestRotated = r.rotated;
    }
    // Works on the best coordinates only; the trial positions stay as they are, and the search can
    // continue from them.
    if (params_.spread) spreadBest();
    showProgress(false);
    logf("Checking if solution acceptable.\n");
    logf("  bestSquareSize = %d, acceptableSize = %d\n", bestSquare_, acceptable_);
    // Good enough: the huge result unwinds every level.
    if (bestSquare_ <= acceptable_) return kNoBound;
    // The next layout must close more than a quarter of the distance to the goal, which saves the
    // search from creeping forward by single pixels. With 1000 acceptable and 1200 found, it has
    // to stay below 1150.
    bound_ = (acceptable_ + 3 * bestSquare_) / 4;
    startLimit_ = bound_ - minSide_;
    for (SCorner& c : corners_) {
        const int fx = c.x + (c.rotated ? minH_ : minW_), fy = c.y + (c.rotated ? minW_ : minH_);
        // The bound only falls during a round, so a corner that is too far out now never becomes
        // usable again.
        if (fx >= bound_ || fy >= bound_) c.occupant = -1;
    }
    const int levels = static_cast<int>(r_.size());
    // Looks for the first rectangle that already breaks the new bound; moving later ones cannot
    // help. With five rectangles and number 2 too far out the result is 2: level 3 passes on 1,
    // level 2 passes on 0, and level 1 tries its next corner. Rectangle 0 is left out because it
    // never moves.
    for (int i = 1; i < levels; ++i) {
        const SRect& r = r_[static_cast<std::size_t>(i)];
        if (r.x1 >= bound_ || r.y1 >= bound_) return levels - 1 - i;
    }
    return 0;
}

void CPacker::writeBug(int thisSquare) {
    logf("\n\nCRAMTEX BUG!\n");
    logf("bestSquareSize = %d, thisSquareSize = %d, mustBeatSquareSize = %d\n", bestSquare_, thisSquare, bound_);
    logf("acceptableSize = %d\n", acceptable_);
    logf("targetPadSize = %d\n", params_.padPixels);
    logf("pad = %d\n", gap_);
    const char* line = "%3d: %5dx%-5d  Map %d (%5d,%-5d)-(%5d,%-5d)    Rotated: %d\n";
    logf("Best:\n");
    for (std::size_t i = 0; i < r_.size(); ++i) {
        const SRect& r = r_[i];
        logf(line, static_cast<int>(i), r.w, r.h, r.bestPage, r.bestX0, r.bestY0, r.bestX1, r.bestY1, r.bestRotated ? 1 : 0);
    }
    logf("Current:\n");
    for (std::size_t i = 0; i < r_.size(); ++i) {
        const SRect& r = r_[i];
        logf(line, static_cast<int>(i), r.w, r.h, r.page, r.x0, r.y0, r.x1, r.y1, r.rotated ? 1 : 0);
    }
}

// ---- spreading the best layout ----

struct SObstacles {
    // The nearest edges on the four sides, taken from neighbours on the same page or else from the
    // page border. The flags tell a neighbour from the border, which the numbers alone do not.
    int left, right, lower, upper;
    bool hasRight, hasUpper;
};

SObstacles obstaclesOf(const std::vector<SRect>& rects, std::size_t i, int square) {
    const SRect& a = rects[i];
    SObstacles o{0, square, 0, square, false, false};
    for (std::size_t j = 0; j < rects.size(); ++j) {
        const SRect& b = rects[j];
        if (j == i || b.bestPage != a.bestPage) continue;
        // Only a rectangle that shares some rows can block sideways movement, and only one that
        // shares some columns can block it up or down.
        const bool vertical = b.bestY0 < a.bestY1 && a.bestY0 < b.bestY1;
        const bool horizontal = b.bestX0 < a.bestX1 && a.bestX0 < b.bestX1;
        if (vertical && b.bestX1 <= a.bestX0) o.left = std::max(o.left, b.bestX1);
        if (vertical && b.bestX0 >= a.bestX1) {
            o.right = o.hasRight ? std::min(o.right, b.bestX0) : b.bestX0;
            o.hasRight = true;
        }
        if (horizontal && b.bestY1 <= a.bestY0) o.lower = std::max(o.lower, b.bestY1);
        if (horizontal && b.bestY0 >= a.bestY1) {
            o.upper = o.hasUpper ? std::min(o.upper, b.bestY0) : b.bestY0;
            o.hasUpper = true;
        }
    }
    return o;
}

// Uses up the free room of the best layout in stages: rectangles with a clear way go to the far
// borders, all are centred between their neighbours, then grown, slid back towards the origin and
// stretched over what is left. The square keeps its size. Obstacles are looked up again after each
// move, since an older answer would allow overlaps.
void CPacker::spreadBest() {
    const int S = bestSquare_;
    const std::size_t n = r_.size();
    // A rectangle that moves away can clear the path for another, so passes repeat until nothing
    // moves. This ends because one that has reached the border stays there.
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t i = 0; i < n; ++i) {
            for (bool again = true; again;) {
                again = false;
                SRect& r = r_[i];
                SObstacles o = obstaclesOf(r_, i, S);
                if (!o.hasUpper && r.bestY1 != S) {
                    // The start edge must be moved first, as the distance is taken from the old
                    // end edge.
                    r.bestY0 += S - r.bestY1;
                    r.bestY1 = S;
                    again = true;
                }
                o = obstaclesOf(r_, i, S);
                if (!o.hasRight && r.bestX1 != S) {
                    r.bestX0 += S - r.bestX1;
                    r.bestX1 = S;
                    again = true;
                }
                moved = moved || again;
            }
        }
    }
    for (int pass = 0; pass < 10; ++pass) {
        bool moved = false;
        for (std::size_t i = 0; i < n; ++i) {
            SRect& r = r_[i];
            SObstacles o = obstaclesOf(r_, i, S);
            // Evens out the room on both sides: 10 to 30 between 0 and 100 moves by (100 - 40) / 2
            // = 30 to 40 to 60.
            const int dx = (o.left + o.right - r.bestX0 - r.bestX1) / 2;
            r.bestX0 += dx;
            r.bestX1 += dx;
            o = obstaclesOf(r_, i, S);
            const int dy = (o.lower + o.upper - r.bestY0 - r.bestY1) / 2;
            r.bestY0 += dy;
            r.bestY1 += dy;
            moved = moved || dx || dy;
        }
        if (!moved) break;
    }
    for (int pass = 0; pass < 10; ++pass) {
        for (std::size_t k = 0; k < n; ++k) {
            // The direction changes with each pass, so the same rectangles do not always have
            // first claim on the room.
            const std::size_t i = pass % 2 == 0 ? k : n - 1 - k;
            SRect& r = r_[i];
            // Each edge goes half of the way to its obstacle: between 0 and 100, 40 to 60 becomes
            // 20 to 80. The start rounds down and the end up, so a last single pixel is closed as
            // well.
            r.bestX0 = (obstaclesOf(r_, i, S).left + r.bestX0) / 2;
            r.bestY0 = (obstaclesOf(r_, i, S).lower + r.bestY0) / 2;
            r.bestX1 = (obstaclesOf(r_, i, S).right + r.bestX1 + 1) / 2;
            r.bestY1 = (obstaclesOf(r_, i, S).upper + r.bestY1 + 1) / 2;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        SRect& r = r_[i];
        // A move to the left can open room below, so both directions repeat until there is no more
        // movement to the left.
        for (;;) {
            const int dy = r.bestY0 - obstaclesOf(r_, i, S).lower;
            r.bestY0 -= dy;
            r.bestY1 -= dy;
            const int dx = r.bestX0 - obstaclesOf(r_, i, S).left;
            r.bestX0 -= dx;
            r.bestX1 -= dx;
            if (dx <= 0) break;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        r_[i].bestX1 = obstaclesOf(r_, i, S).right;
        // The lookup already sees the widened rectangle, so the upward stretch stops at anything
        // the widening has moved under.
        r_[i].bestY1 = obstaclesOf(r_, i, S).upper;
    }
}

void CPacker::showProgress(bool result) {
    SCramLayout layout;
    // At least 1, since it is a divisor below.
    const int S = std::max(1, bestSquare_);
    const int pages = std::max(1, params_.mapCount);
    double covered = 0;
    for (const SRect& r : r_)
        covered += static_cast<double>(r.bestX1 - r.bestX0 - gap_) * (r.bestY1 - r.bestY0 - gap_);
    char line[200];
    std::snprintf(line, sizeof line, "VizoVor AZ %s:  N=%d  Map %d/%d  Coverage: %4.1f%%  Shrink: %4.1f%%  Size: %u (%u)\n",
                  result ? "result" : "progress", static_cast<int>(r_.size()), shownPage_ + 1, pages,
                  100.0 * covered / (static_cast<double>(pages) * S * S), 100.0 * params_.pageSize / S,
                  static_cast<unsigned>(bestSquare_), static_cast<unsigned>(acceptable_));
    layout.heading = line;
    layout.hint = result ? "Done.  Press a key..." : "Hit <Esc> when you've had enough...";
    if (params_.showLayout) {
        layout.framed = true;
        const int left = 10, top = 54, width = std::max(1, xSize - 21), height = std::max(1, ySize - 65);
        const auto sx = [&](double v) { return left + static_cast<int>(v * width / S); };
        // Layout y grows upwards and screen y downwards, so the picture is flipped here.
        const auto sy = [&](double v) { return top + height - static_cast<int>(v * height / S); };
        const double half = gap_ / 2.0;
        for (const SRect& r : r_) {
            if (r.bestPage != shownPage_) continue;
            // Three boxes for each rectangle: the cell with its gap, the cell without it, and the
            // texture's original size in the lower left of that. The difference between the last
            // two shows what spreading has gained.
            layout.boxes.push_back({sx(r.bestX0), sy(r.bestY1), sx(r.bestX1), sy(r.bestY0), 248});
            layout.boxes.push_back({sx(r.bestX0 + half), sy(r.bestY1 - half), sx(r.bestX1 - half), sy(r.bestY0 + half), 2});
            const int w = r.bestRotated ? r.h : r.w, h = r.bestRotated ? r.w : r.h;
            layout.boxes.push_back({sx(r.bestX0 + half), sy(r.bestY0 + half + h), sx(r.bestX0 + half + w), sy(r.bestY0 + half), 250});
        }
    }
    cram::display().showLayout(layout);
}

// On success rects comes back in the sorted order, not the caller's, and has to be matched up
// through texture. On failure the three arguments are left untouched.
bool CPacker::pack(std::vector<SRect>& rects, int& square, int& gap) {
    r_ = rects;
    lastRead_ = std::chrono::steady_clock::now();
    // The longest sides go first, since they are hardest to place once room is short.
    std::stable_sort(r_.begin(), r_.end(),
                     [](const SRect& a, const SRect& b) { return std::max(a.w, a.h) > std::max(b.w, b.h); });
    long long area = 0;
    for (const SRect& r : r_) area += static_cast<long long>(r.w) * r.h;
    const int coverage = std::max(1, params_.coverage);
    // Raised to the first side whose pages hold the area at the wanted coverage: an area of
    // 950,000 at 95 percent on one page gives 1001. The loop needs at least one page to end, which
    // scanTextures has checked.
    acceptable_ = params_.minSquareSize;
    while (static_cast<long long>(params_.mapCount) * acceptable_ * acceptable_ <= area * 100 / coverage) ++acceptable_;
    bool floor = false;
    for (;;) {
        estimateGap(floor);
        for (SRect& r : r_) {
            r.wp = r.w + gap_;
            r.hp = r.h + gap_;
        }
        minW_ = minH_ = kNoBound;
        for (const SRect& r : r_) {
            minW_ = std::min(minW_, r.wp);
            minH_ = std::min(minH_, r.hp);
        }
        minSide_ = std::min(minW_, minH_);
        bestSquare_ = acceptable_;
        bound_ = startLimit_ = kNoBound;
        haveBest_ = false;
        corners_.clear();
        // The largest rectangle stays at the origin of page 0, unturned, and the search starts
        // with level 1. The other pages each offer their own origin.
        SRect& first = r_[0];
        first.page = 0;
        first.rotated = false;
        first.pw = first.wp;
        first.ph = first.hp;
        first.x0 = first.y0 = 0;
        first.x1 = first.wp;
        first.y1 = first.hp;
        placed_ = 1;
        addCorner(0, 0, first.hp);
        addCorner(0, first.wp, 0);
        for (int p = 1; p < params_.mapCount; ++p) addCorner(p, 0, 0);
        if (r_.size() == 1)
            complete();
        else
            placeRectangle(1);
        if (!haveBest_) return false;
        // The finished square may need a wider gap than was estimated: with a pad of 2, a page of
        // 256 and a gap of 10, a square of 1400 needs 11. The whole search is then repeated with a
        // higher goal and a larger gap, unless it was stopped, in which case the layout found is
        // kept.
        if (ceilDiv(static_cast<long long>(params_.padPixels) * bestSquare_, params_.pageSize) > gap_ && !stopped_) {
            acceptable_ = std::max(acceptable_, bestSquare_) + 1;
            logf("UNDERESTIMATED PAD!!\n");
            logf("acceptableSize now adjusted to %d\n", acceptable_);
            previousGap_ = gap_;
            floor = true;
            continue;
        }
        break;
    }
    showProgress(true);
    // The origin moves from the cell to the texture inside it. Both ends move alike, so the end
    // still lies a full gap beyond the texture: a cell of 0 to 110 with gap 10 becomes 5 to 115,
    // and the size is 115 - 5 - 10 = 100.
    for (SRect& r : r_) {
        r.bestX0 += gap_ / 2;
        r.bestY0 += gap_ / 2;
        r.bestX1 += gap_ / 2;
        r.bestY1 += gap_ / 2;
    }
    rects = r_;
    square = bestSquare_;
    gap = gap_;
    return true;
}

}  // namespace

// ---- the cram ----

namespace {

bool scanTextures(const SCramTexParams& params, char* errorText) {
    std::vector<SCramEntry>& entries = state().entries;
    if (entries.empty()) return cram::fail(errorText, "Nothing to cram!");
    CCramDisplay& display = cram::display();
    display.openProgress("Scanning input texture images");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCramEntry& e = entries[i];
        SImageFile image;
        initImageRecordNamed(image, "", e.name);
        char reason[256] = {};
        const int ok = openImageFile(image, reason);
        // The size is copied out before the record is cleared; only the size is wanted here.
        const int W = image.width, H = image.height;
        clearImageRecord(image);
        if (!ok || W <= 0 || H <= 0) {
            display.closeProgress();
            return cram::fail(errorText, "%s is no good: %s", e.name, reason[0] ? reason : "Empty image");
        }
        e.width = W;
        e.height = H;
        // The used area is widened to whole pixels: in a 64-pixel image, 0.26 to 0.51 becomes
        // 16/64 to 33/64, 17 pixels. An empty area gets one pixel, so that each entry has
        // something to place.
        e.uMin = std::floor(e.uMin * W) / W;
        e.vMin = std::floor(e.vMin * H) / H;
        e.uMax = std::ceil(e.uMax * W) / W;
        e.vMax = std::ceil(e.vMax * H) / H;
        if (e.uMax <= e.uMin) e.uMax = e.uMin + 1.0f / W;
        if (e.vMax <= e.vMin) e.vMax = e.vMin + 1.0f / H;
        // The half makes the cut round to the nearest pixel, since the float quotients are seldom
        // exact.
        e.boxWidth = std::max(1, static_cast<int>(std::floor((e.uMax - e.uMin) * W + 0.5f)));
        e.boxHeight = std::max(1, static_cast<int>(std::floor((e.vMax - e.vMin) * H + 0.5f)));
        display.advanceProgress(static_cast<double>(i + 1), static_cast<double>(entries.size()));
    }
    display.closeProgress();
    if (params.mapCount < 1 || params.mapCount > kCramMaxPages)
        return cram::fail(errorText, "Number of maps (%d) is not valid.  Must be between 1 and %d", params.mapCount,
                          kCramMaxPages);
    return true;
}

void writeReport(const std::vector<SRect>& rects, int square, int gap) {
    std::FILE* report = openFileInFolder("shape", "CramTex.txt", "w");
    // The report is optional: if it cannot be opened, the cram goes on without it.
    if (!report) return;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const SRect& r = rects[i];
        std::fprintf(report, "%2d: %5dx%-5d  Page %d (%5d,%-5d)-(%5d,%-5d)    Rotated: %d\n", static_cast<int>(i), r.w,
                     r.h, r.bestPage, r.bestX0, r.bestY0, r.bestX1, r.bestY1, r.bestRotated ? 1 : 0);
    }
    std::fprintf(report, "%ux%u square found using %u padding.\n", static_cast<unsigned>(square),
                 static_cast<unsigned>(square), static_cast<unsigned>(gap));
    std::fclose(report);
}

void removeLog() {
    std::string disk;
    if (diskPathForWriting("shape", "cramlog.txt", disk)) std::remove(disk.c_str());
}

}  // namespace

bool cramTextures(const SCramTexParams& params, char* errorText) {
    // Checked before everything else because the padding estimate divides by the page size.
    if (params.pageSize <= 0) return cram::fail(errorText, "Page size (%d) is not valid.", params.pageSize);
    if (!scanTextures(params, errorText)) return false;
    std::vector<SCramEntry>& entries = state().entries;
    std::vector<SRect> rects(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        rects[i].w = entries[i].boxWidth;
        rects[i].h = entries[i].boxHeight;
        rects[i].texture = static_cast<int>(i);
    }
    removeLog();
    std::FILE* log = openFileInFolder("shape", "cramlog.txt", "w");
    // The generator runs from a fixed seed during the cram. The number drawn here reseeds it
    // afterwards, also when the search was cancelled, so that the program does not continue from
    // the fixed sequence.
    const int seed = platform::nextRandom();
    platform::seedRandom(22);
    int square = 0, gap = 0;
    CPacker packer(params, log);
    const bool packed = packer.pack(rects, square, gap);
    if (log) std::fclose(log);
    if (packed) writeReport(rects, square, gap);
    platform::seedRandom(static_cast<std::uint32_t>(seed));
    if (!packed) return cram::fail(errorText, "Canceled.");
    for (const SRect& r : rects) {
        SCramEntry& e = entries[static_cast<std::size_t>(r.texture)];
        e.page = r.bestPage;
        e.rotated = r.bestRotated ? 1 : 0;
        e.x = r.bestX0;
        e.y = r.bestY0;
        const int w = r.bestX1 - r.bestX0 - gap, h = r.bestY1 - r.bestY0 - gap;
        // For a turned rectangle the width on the page is the texture's height, so a 100 x 40
        // texture standing as 40 x 100 gets its placed width of 100 back. Spreading can make both
        // larger than the scanned box.
        e.placedWidth = r.bestRotated ? h : w;
        e.placedHeight = r.bestRotated ? w : h;
    }
    return cram::writePages(params, square, errorText);
}
