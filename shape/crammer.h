// The texture crammer's list and parameters. Packing has not joined yet: cramTextures
// answers cancelled and no entry has a page.
#pragma once
#include <string>

constexpr int kCramMaxEntries = 250;
constexpr int kCramMaxLimit = 80;

struct SCramEntry {
    char texture[256];
    char heightMap[256];
    float minU, maxU, minV, maxV;
    SCramEntry() { init(nullptr, nullptr, 0, 0, 0, 0); }
    void init(const char* textureName, const char* heightMapName, float minU, float maxU, float minV, float maxV);
};

struct SCramTexParams {
    char baseName[80];
    int pageSize;
    int afterPageSize;
    int fillPercentage;  // of the square page search
    int mapCount;        // 1 .. 9
    int option4, option5, option6, option7;
    int timeLimit;  // seconds, 0 = none
    int last;
    SCramTexParams() { init(); }
    void init();
};

void resetCramList();
void setCramLimit(int limit);
int cramLimit();
void setCramSourceExtension(const char* extension);
const char* cramSourceExtension();
// Adds an entry, or widens the one with the same texture and height map; false when the list
// is full.
bool addCramEntry(const SCramEntry& entry);
int findCramEntry(const SCramEntry& entry);
int cramEntryCount();
const SCramEntry* cramEntry(int index);
int cramEntryPage(int index);
const char* cramPageName(int page, int which);
int getCramPageCount();
void fixupCramUV(int page, float& u, float& v);
// Packs the listed textures; false with the reason in errorText (256 bytes).
bool cramTextures(const SCramTexParams& params, char* errorText);
