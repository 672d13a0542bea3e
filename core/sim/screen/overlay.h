// The pieces of what the situation draws over the 3D view every frame (its timed text messages,
// the message bar with the newest on-screen flight event, the status bar with one status word,
// and the pick help's information box naming what lies under the pointer): the messages, the
// art, where the bars and the box go, the lines the box and the status display show.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bitfont.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

// One of the situation's messages: its text and the time it has left (1/65,536 s).
struct SSituationMessage {
    StringSB text;
    std::int32_t remaining = 0;
};

// The setting `drawMessageBoxes` (section SIM) and its bits.
extern int drawMessageBoxes;
inline constexpr int kShowMessageBar = 1;
inline constexpr int kShowStatusBar = 2;

// The overlay's blink: a timer counted down by the frame step (1/65,536 s) and the phase it
// flips each time the timer runs out.
extern std::int32_t overlayBlinkTimer;
extern std::int32_t overlayBlinkPhase;

// The bar pieces ("msgwinl.pbm", "msgwinc.pbm", "msgwinr.pbm") and the two fonts: the
// messages' and the bars' and box's. A missing file leaves its part empty.
struct SOverlayArt {
    CPackedBitmap leftCap, middle, rightCap;
    CBitFont messageFont, statusFont;
};
inline constexpr const char* kMessageBarImages[3] = {"msgwinl.pbm", "msgwinc.pbm", "msgwinr.pbm"};
// The bar pieces among the art files, for the caller's list.
class StringList;
void listOverlayArt(StringList& list);

// The bar's x positions as the pieces are laid for a text `textWidth` wide on a screen
// `screenWidth` wide: the left cap's, and where the pieces end (after the right cap when it
// fits). The middle piece repeats while text width is left and the screen has room.
struct SBarLayout {
    int left = 0;
    int end = 0;
    int middlePieces = 0;
    bool rightCap = false;
};
// The message bar grows right from x = 10; the status bar is its mirror, ending 10 short of
// the right edge.
inline constexpr int kBarMargin = 10;
SBarLayout layoutEventBar(int textWidth, int screenWidth, int leftCapWidth, int middleWidth, int rightCapWidth);
SBarLayout layoutStatusBar(int textWidth, int screenWidth, int leftCapWidth, int middleWidth, int rightCapWidth);

// The information box: left edge 20 right of the pointer, top at it, pushed inside the view;
// when that covers the pointer or the point 16 right and below it, right edge 20 left of it.
struct SBoxPlace {
    int left, top, right, bottom;
};
SBoxPlace placeInfoBox(int x, int y, int width, int height, int viewLeft, int viewTop, int viewRight, int viewBottom);

// The pick help's lines for what a ray hit: the object (a navaid's name and frequency, a named
// model's name), the airport there or the object's height and clearance, and the distance.
struct SPickHelpLines {
    StringSB line1, line2, line3;
};

// What the sky shows under a screen point, for the pick help: the sun and the moon with the
// distance the sky reports for them (km), and the name of a star. The sky fills it; the
// default has nothing under any point.
class CSkyPickSource {
public:
    virtual ~CSkyPickSource() = default;
    virtual bool sunAt(int x, int y, double& distance) {
        (void)x, (void)y, (void)distance;
        return false;
    }
    virtual bool moonAt(int x, int y, double& distance) {
        (void)x, (void)y, (void)distance;
        return false;
    }
    // Null when no star is there.
    virtual const char* starAt(int x, int y) {
        (void)x, (void)y;
        return nullptr;
    }
};

// The flight-data bar's readings of a vehicle: airspeed (kt), altitude (ft), vertical speed
// (ft/min), engine speed (rpm) and magnetic heading (degrees).
struct SFlightDataReadings {
    double speed = 0.0, altitude = 0.0, verticalSpeed = 0.0, engineSpeed = 0.0, heading = 0.0;
};

// The status display's modes, which the status key cycles.
inline constexpr int kStatusOff = 0;
inline constexpr int kStatusStatistics = 1;
inline constexpr int kStatusDebugPage = 2;
inline constexpr int kStatusFlightData = 3;
// A line of the statistics or the debug page: its text, where it starts (left), ends (right)
// or is centred, and its row.
struct SStatusLine {
    enum Align { kLeft, kRight, kCentred };
    StringSB text;
    int x = 0, y = 0;
    Align align = kLeft;
};
