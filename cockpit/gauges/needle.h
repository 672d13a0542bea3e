// Needle art shared by the dial gauges: a frame set with its pivot and angle range, described
// in a panel file (or a needle file of its own) and found again by its four-character id, so
// the same needle in dozens of instruments is loaded once. The needle manager keeps every
// needle for the situation's life; the pictures themselves stay with the bitmap manager.
#pragma once

#include <cstdint>

#include "cockpit/framework/bitmapfile.h"
#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CPackedBitmapSet;
class CStream;
class StringList;

// The four characters of a needle id and a NUL.
struct SNeedleId {
    char text[5] = {};
};

class CNeedle : public CStreamableObject {
public:
    explicit CNeedle(std::uint32_t needleId);
    // As assignment below.
    CNeedle(const CNeedle& other);
    // Copies the description (not the pictures), then finds the pictures and edges again.
    CNeedle& operator=(const CNeedle& other);

    ~CNeedle() override;
    // Loads the frame set (and its edges) once the description is read; nothing when the
    // pictures are there already or no base name was given.
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;

    // "nedl" and a NUL.
    virtual void signature(char (&out)[5]) const;
    virtual const char* className() const { return "CNeedle"; }
    virtual void freeEdgeLists();
    virtual SNeedleId getId() const;
    // The frame for the angle with its pivot at screen point (x, y); nothing outside
    // minAngle .. maxAngle after wrapping.
    virtual void draw(std::int32_t px, std::int32_t py, double angle);
    virtual void findArtFiles(StringList& list);
    virtual void findExtraFiles(StringList&) {}
    virtual void findSharedFiles(StringList& list);
    virtual bool hasBaseName() const { return !baseName.isEmpty(); }
    virtual std::int32_t frameCountInt() const { return static_cast<std::int32_t>(frameCount); }
    virtual void setBrightness(float level);
    // A shared needle itself; else a new copy the caller owns.
    virtual CNeedle* makeUnique();

    // The frame index draw picks for an angle, -1 when it draws nothing.
    std::int32_t frameForAngle(double angle) const;
    // A shared needle lives in the store and may outlive the bitmap manager its pictures came
    // from: they are taken again from the living one (the same set while that one made them).
    void retakePictures();

    char id[5] = {};
    std::int32_t sizeX = -1, sizeY = -1;
    std::int32_t offX = -1, offY = -1;
    double frameCount = 0.0;
    double minAngle = 0.0;
    double maxAngle = 360.0;
    StringSB baseName;
    StringSB fileName;
    CPackedBitmapSet* pictures = nullptr;  // held by the bitmap manager
    SEdgeList* edgeLists = nullptr;        // frameCount lists, owned; none without an edge file
    std::int32_t shared = 0;

private:
    void copyDescription(const CNeedle& other);
};

class CNeedleList : public DSTypedList<CNeedle> {
public:
    CNeedleList() : DSTypedList(false) {}  // owns its needles
};

class CNeedleIter : public DSTypedIter<CNeedle> {
public:
    using DSTypedIter::DSTypedIter;
};

class CNeedleManager : public CStreamableObject {
public:
    CNeedleManager();
    CNeedleManager(const CNeedleManager&) = delete;
    CNeedleManager& operator=(const CNeedleManager&) = delete;
    // Deletes every needle; clears the global when it names this manager.
    ~CNeedleManager() override;

    // A new needle with that id, appended; the manager owns it.
    CNeedle* createNeedle(std::uint32_t needleId);
    // The first needle with that id, else null.
    CNeedle* findNeedle(std::uint32_t needleId) const;

    CNeedleList needles;
};

// Null outside a situation's life.
extern CNeedleManager* needleManager;

// What the situation's seam does with the needle store: makes the global manager when none
// lives (true when it made one) and deletes it again.
bool makeNeedleManager();
void deleteNeedleManager();
