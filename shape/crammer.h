// The texture crammer: packs the textures a model uses into one to nine square pages, so that
// the model draws with few texture changes. Callers reset the table, add each texture with the
// box of coordinates it uses, fill SCramTexParams and call cramTextures; afterwards they ask
// each texture's page and remap their coordinates with fixupCramUV. One cram runs at a time,
// on the main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kCramMaxEntries = 250;
constexpr int kCramMaxLimit = 80;
constexpr int kCramMaxPages = 9;
constexpr int kCramMaxCorners = 1002;

struct SCramEntry {
    char name[256];      // image file (callers put "art\" in front)
    char bumpName[256];  // its height map; empty when it has none
    float uMin, vMin, uMax, vMax;  // box of coordinates used, 0..1
    std::int32_t width, height;    // the image's size, once scanned
    std::int32_t boxWidth, boxHeight;
    // Results: page, quarter turn, place in the square (source texels) and size there in the
    // texture's own orientation, gap excluded; then the box in page pixels.
    std::int32_t page;
    std::uint8_t rotated;
    std::int32_t x, y, placedWidth, placedHeight;
    std::int32_t pageX, pageY, pageWidth, pageHeight;
    SCramEntry() { init(nullptr, nullptr, 0, 0, 1, 1); }
    void init(const char* textureName, const char* bumpMapName, float u0, float v0, float u1, float v1);
};

struct SCramTexParams {
    char baseName[80];  // page files' base name
    std::int32_t pageSize;  // page side in pixels; must be set
    std::int32_t padPixels;  // gap between textures, page pixels
    std::int32_t coverage;  // expected share of the square the textures fill, percent
    std::int32_t minSquareSize;
    std::int32_t mapCount;  // pages, 1..9
    std::int32_t spread;    // textures grow into the free space around them
    std::int32_t showLayout;
    std::int32_t floodFill;  // fill the gaps for bilinear filtering
    std::int32_t timeLimit;  // seconds the search may run, 0 for none
    std::int32_t gloss;      // gloss of textures without a height map
    SCramTexParams() { init(); }
    void init();
};
static_assert(sizeof(SCramTexParams) == 120);

// What the search shows: the two text lines and the shown page's boxes in screen pixels.
struct SCramLayoutBox {
    int left, top, right, bottom;
    int colour;  // palette index
};
struct SCramLayout {
    std::string heading, hint;
    bool framed = false;
    std::vector<SCramLayoutBox> boxes;
};

// Where the crammer shows its progress and reads the user's keys; the toolkit's by default.
class CCramDisplay {
public:
    virtual ~CCramDisplay() = default;
    virtual void openProgress(const char* title);
    virtual void advanceProgress(double done, double total);
    virtual void closeProgress();
    virtual void showStatus(const char* text);
    virtual void showLayout(const SCramLayout& layout);
    // The next typed key, 0 when none waits.
    virtual int typedKey();
    virtual void flushKeys();
};
// Installs a display (null puts the toolkit's back); returns the previous one.
CCramDisplay* setCramDisplay(CCramDisplay* display);

// Empties the table; the longest page file name goes back to 16.
void resetCramList();
void setCramLimit(int limit);
int cramLimit();
// The page files' extension, with or without its dot; stored upper-cased, ".TIF" when empty.
void setCramSourceExtension(const char* extension);
const char* cramSourceExtension();
// Adds an entry, or widens the box of the one with the same name and height map; a full
// table is fatal ("Too many textures to cram").
bool addCramEntry(const SCramEntry& entry);
// Adds a texture without height map; the box in 8.24 fixed point.
bool addCramTexture(const char* name, std::int32_t uMin, std::int32_t vMin, std::int32_t uMax, std::int32_t vMax);
int findCramEntry(const SCramEntry& entry);
int findCramTexture(const char* name);
int cramEntryCount();
const SCramEntry* cramEntry(int index);
int cramEntryPage(int index);
// A page's file name: 0 the colour page, 1 its normal and gloss page ("" when none).
const char* cramPageName(int page, int which);
int getCramPageCount();
// Remaps (u, v) of texture `index` into its page; a result outside the page is fatal.
void fixupCramUV(int index, float& u, float& v);
// Packs the textures and writes the pages into "art"; false with the reason in errorText
// (256 bytes; without a buffer a failure is fatal).
bool cramTextures(const SCramTexParams& params, char* errorText);
