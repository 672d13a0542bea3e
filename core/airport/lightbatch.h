// Runway and taxiway lights: each light is a small camera-facing textured square (a sprite)
// gathered in one of five process-wide colour lists and drawn as one list per colour. The
// light batch fills and flushes those lists; light lines and rows place lights at even
// spacing along a line.
#pragma once
#include <cstdint>

#include "engine/growablelist.h"
#include "engine/vertex.h"

class CRunway;

// The colour lists, in this order; null outside start-up and exit.
enum ELightList { kRedLights, kYellowLights, kGreenLights, kWhiteLights, kBlueLights, kLightListCount };
extern SGrowableTriangleList* lightLists[kLightListCount];
// Their triangle limits; a list holds half as many lights.
extern const int kLightListLimit[kLightListCount];
void createLightLists();
void freeLightLists();
// True when any list has reached its triangle limit.
bool lightListsFull();
// The list of a light colour value (249-252 and 255, or their aliases 1-4 and 7); -1 for 0;
// any other value is fatal.
int lightListOf(int colour);

// The distance-fade and fog settings lights read (section Graphics), in feet.
extern float runwayLightDistanceFadeMinFeet;
extern float runwayLightDistanceFadeMaxFeet;
extern float runwayLightDistanceFadeMaxRatio;  // a fraction, clamped to 0..1 where read
extern float runwayLightFogPenetration;

struct SLightBatch {
    void reset();
    // Draws the lists; they keep what they hold until the next reset.
    void flush();
    void addPoint(float x, float y, float z, int colour, float intensity);
    void addLargePoint(float x, float y, float z, int colour, float intensity);
    // projected: the point as CMini3D::transformToEye gives it (view depth in z).
    void addSprite(const double position[3], const SClipVertex& projected, int size, int colour);
};

// The one batch every runway shares.
extern SLightBatch runwayLightBatch;

// Projects an eye-space point as CMini3D::transformToEye does; the clip code.
int projectEyePoint(const double eye[3], SClipVertex& out);

// Walks a line in n equal steps, giving n + 1 positions from start to end inclusive.
struct SLightLineDuvudo {
    double position[3] = {};
    double startPos[3] = {}, endPos[3] = {};
    double step[3] = {};
    double eyePosition[3] = {};
    double eyeStart[3] = {}, eyeEnd[3] = {};
    double eyeStep[3] = {};
    float t = 0;
    float dt = 1;
    int n = 1;
    int done = 0;
    int count = 0;

    void start(float x1, float y1, float z1, float x2, float y2, float z2, float spacing);
    bool next(double positionOut[3], double eyeOut[3], float& tOut);
};

// Skips a light drawn on top of the previous one of its colour.
struct SPreviousLight {
    int colour = -1;
    int sx = 0, sy = 0, size = 0;

    bool covers(int c, int x, int y, int s, bool first) const {
        if (c != colour || first) return false;
        const int dx = x - sx, dy = y - sy;
        const int sum = s + size;
        return static_cast<double>(dx * dx + dy * dy) < static_cast<double>(sum * sum) / 4.0;
    }
    void take(int c, int x, int y, int s) {
        colour = c;
        sx = x;
        sy = y;
        size = s;
    }
};

// The lights of a row of one colour, sized for touchdown zones, into the given batch.
void addLightRow(float x1, float z1, float x2, float z2, float spacing, int colour, float intensity,
                 SLightBatch& batch);

class CLightLine {
public:
    CLightLine(CRunway* owner, float x1, float z1, float x2, float z2, float spacing);
    virtual ~CLightLine() = default;

    virtual void draw();
    virtual int lightSize();
    virtual int lightColour() { return colour; }
    virtual bool isLightVisible(double, double) { return true; }

    CRunway* owner;
    float x1, z1, x2, z2;
    float spacing;
    double lightPos[3] = {};
    double eyePos[3] = {};
    int colour = 0;

protected:
    // Walks the line's lights in front of the eye, skipping one drawn over the previous of its
    // colour; `place` batches a light and answers whether the next is measured against it.
    template <class Place>
    void walkLights(Place place);
};

template <class Place>
void CLightLine::walkLights(Place place) {
    SLightLineDuvudo walk;
    walk.start(x1, 0, z1, x2, 0, z2, spacing);
    SPreviousLight previous;
    float t;
    bool first = true;
    while (walk.next(lightPos, eyePos, t)) {
        const bool isFirst = first;
        first = false;
        if (eyePos[2] <= 0) continue;
        SClipVertex v;
        if (projectEyePoint(eyePos, v)) continue;
        const int c = lightColour();
        const int size = lightSize();
        const int sx = static_cast<int>(v.sx), sy = static_cast<int>(v.sy);
        if (previous.covers(c, sx, sy, size, isFirst)) continue;
        if (place(v, size, c)) previous.take(c, sx, sy, size);
    }
}

class CEdgeLight : public CLightLine {
public:
    using CLightLine::CLightLine;
    int lightColour() override;

    float cautionZoneLength = 0;
};

class CCenterlineLights : public CLightLine {
public:
    using CLightLine::CLightLine;
    int lightColour() override;
    bool isLightVisible(double x, double z) override;
};
