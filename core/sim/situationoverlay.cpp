// The situation's overlay over the 3D view: messages, the message and status bars, and the
// pick help's information box.
#include "core/sim/overlayreadings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/input/keys.h"
#include "core/math/intersect.h"
#include "core/math/position.h"
#include "core/math/units.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/sim/airport.h"
#include "core/sim/flightevents.h"
#include "core/sim/frameservices.h"
#include "core/sim/modelobject.h"
#include "core/sim/navaidmodel.h"
#include "core/sim/navdatamanager.h"
#include "core/navdb/navdata.h"
#include "core/sim/situation.h"
#include "core/sim/situationkeys.h"
#include "core/sim/vehicle.h"
#include "engine/colourdraw.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/texturecache.h"
#include "support/tag.h"
#include "support/translate.h"
#include "core/sim/situationworld.h"

namespace {

// Time is 16.16 fixed point in seconds, the unit of frameStep, so 0x4000 is a quarter of a second.
constexpr std::int32_t kBlinkPeriod = 0x4000;
constexpr int kTextColour = 255;
constexpr int kShadowColour = 0;
// The information box's fill, a palette index of the 2D layer.
constexpr int kInfoBoxColour = 1;
// Positions and distances here are in feet, and this turns them into nautical miles for display.
constexpr double kFeetPerNauticalMile = 6076.0;
// In feet, and exclusive: a hit 4.9 ft from the airport's altitude still counts as on the field,
// one 5.0 ft away does not.
constexpr double kAirportAltitudeTolerance = 5.0;
// A model object with this gestalt bit is named by the pick help.
constexpr std::uint32_t kNamedByPickHelp = 1024;
// A flight event shown on screen; one drawn in red.
constexpr std::int32_t kEventOnScreen = 2;
constexpr std::int32_t kEventInRed = 0x40000;
constexpr const char* kOverlayFontFile = "ftasci10.fnt";
// A pick keeps the pointer shown for 5 s; the ray is 20 miles long.
constexpr std::int32_t kPickHelpCursorTime = 0x50000;
constexpr double kPickRayFeet = 105600.0;
// Terrain, model objects and those with gestalt bit 2048.
constexpr int kPickKinds = 7;

// The bar's text, its shadow one pixel right and down of it, and the bar marked dirty.
void drawBarText(CBitFont& font, const char* text, int centre, int textY, int colour) {
    // Half the text's width is taken off the centre, so callers pass the middle of the bar rather
    // than a left edge.
    const int half = font.textWidth(text) / 2;
    // The shadow goes first, so that the text proper, one pixel up and left, covers it where they
    // overlap.
    font.drawText(text, centre - half, textY, kShadowColour, -1);
    font.drawText(text, centre - half - 1, textY - 1, colour, -1);
}

// Pieces are laid from left to right, and x moves on by a piece's width even when that piece is
// empty and not drawn. The right cap appears only if the layout found room for it.
void drawBarPieces(const SOverlayArt& art, const SBarLayout& bar, int top) {
    int x = bar.left;
    if (!art.leftCap.isEmpty()) art.leftCap.draw(x, top);
    x += art.leftCap.width;
    for (int i = 0; i < bar.middlePieces; ++i, x += art.middle.width)
        if (!art.middle.isEmpty()) art.middle.draw(x, top);
    if (bar.rightCap && !art.rightCap.isEmpty()) art.rightCap.draw(x, top);
}

// Stands in when the world offers no sky, so callers can ask for sun, moon and stars without a
// null check.
CSkyPickSource emptySky;

}  // namespace

// The world is asked on each call and nothing is cached, so a world installed later is used at
// once.
CSkyPickSource& skyPickSource() {
    CSkyPickSource* sky = situationWorld().skyPick();
    return sky ? *sky : emptySky;
}

// The sun is tried before the moon, and stars only when neither is hit, so one body is named where
// several overlap. The sun or moon fills two lines, a star only the first. On false, out is left
// as it was.
bool describeSkyAt(int x, int y, SPickHelpLines& out) {
    char text[256];
    double distance = 0.0;
    CSkyPickSource& sky = skyPickSource();
    // Whichever test succeeds fills in distance, which is why the name is settled before the
    // distance is formatted.
    const char* body = sky.sunAt(x, y, distance) ? "The Sun" : sky.moonAt(x, y, distance) ? "The Moon" : nullptr;
    if (body) {
        out.line1 = body;
        std::snprintf(text, sizeof text, "%3.0lf km", distance);
        out.line2 = text;
        return true;
    }
    const char* star = sky.starAt(x, y);
    if (!star) return false;
    std::snprintf(text, sizeof text, "Star: %s", star);
    out.line1 = text;
    return true;
}

// The second line has several possible sources, tried in order: a station's frequency, the airport
// at the hit point, then height and clearance. Each later source writes only if the line is still
// empty. A null hitObject is allowed: the casts yield null, and the airport and distance can still
// be given.
void describePickHit(CWorldObject* hitObject, const SPosition& hitPosition, CWorldObject* viewObject,
                     CWorldObjectList* airports, SPickHelpLines& out) {
    char text[256];
    if (auto* navaid = dynamic_cast<CNavaidModelObject*>(hitObject); navaid && navaid->navaid) {
        const double mhz = navaid->navaid->frequency.toMHz();
        // A navaid with a station gives its name and then, say, "113.90 (ABC)". Without one the
        // frequency alone goes on the first line, leaving the second free for the airport or the
        // height.
        if (CNavaid* station = navaid->asNavaid) {
            out.line1 = station->name;
            std::snprintf(text, sizeof text, "%.2f (%s)", mhz, station->identifier.text());
            out.line2 = text;
        } else {
            std::snprintf(text, sizeof text, "%.2f", mhz);
            out.line1 = text;
        }
    } else if (auto* model = dynamic_cast<CModelObject*>(hitObject); model && model->testGestalt(kNamedByPickHelp)) {
        out.line1 = model->getName();
    }
    if (out.line2.length() == 0 && airports) {
        CWorldObjectIter walker(airports);
        while (CWorldObject* object = walker.getItem(true)) {
            auto* airport = dynamic_cast<CAirport*>(object);
            if (!airport || !airport->contains(hitPosition)) continue;
            // Being inside the airport is not enough. A hit well above or below the field, such as
            // on a tall building's roof, must not be labelled with the airport. The first airport
            // that passes both tests ends the search.
            if (std::fabs(airport->position().altitude - hitPosition.altitude) >= kAirportAltitudeTolerance) continue;
            std::snprintf(text, sizeof text, "%s (%s)", airport->name.text(), airport->icaoId.text());
            out.line2 = text;
            break;
        }
    }
    // The viewer's own object is left out, since a clearance over oneself means nothing. Objects
    // without a model manager get no line.
    if (out.line2.length() == 0 && hitObject && hitObject != viewObject && viewObject) {
        auto* model = dynamic_cast<CModelObject*>(hitObject);
        if (CModelManager* manager = model ? model->activeModelManager() : nullptr) {
            SVector low, high;
            manager->getBoundingBox(low, high);
            // Adding one before the cut rounds up in practice: a top at 49.3 ft gives 50. With the
            // viewer at 1500.8 ft and the object standing at 400 ft, the clearance is 1500 - (50 +
            // 400) = 1050 ft. It is negative when the viewer is lower than the top.
            const int height = static_cast<int>(high.y + 1.0);
            const int clearance = static_cast<int>(static_cast<int>(viewObject->position().altitude) -
                                                   (height + hitObject->position().altitude));
            std::snprintf(text, sizeof text, translateFormat("%d ft. height (%d ft. clearance)"), height, clearance);
            out.line2 = text;
        }
    }
    // Bare terrain, with a null hitObject, also gets its distance. For example, 15190 ft / 6076 is
    // shown as 2.5.
    if (viewObject && hitObject != viewObject) {
        const double miles = greatCircleDistance(viewObject->position(), hitPosition) / kFeetPerNauticalMile;
        std::snprintf(text, sizeof text, translateFormat("%.1f nautical miles"), miles);
        out.line3 = text;
    }
}

// An object that is no vehicle, or null, gives default readings and does not disturb the
// remembered vehicle.
SFlightDataReadings flightDataOf(CWorldObject* object) {
    SFlightDataReadings readings;
    auto* vehicle = dynamic_cast<CVehicle*>(object);
    if (!vehicle) return readings;
    // Only compared, never followed: the vehicle may have gone since.
    static const void* lastRead = nullptr;
    // True on the first reading and whenever the vehicle differs from the last one read. All five
    // readings get the same answer, so they change over to a new vehicle together.
    const bool refresh = vehicle != lastRead;
    lastRead = vehicle;
    readings.speed = vehicle->indicatedSpeed(refresh);
    readings.altitude = vehicle->indicatedAltitude(refresh);
    readings.verticalSpeed = vehicle->indicatedVerticalSpeed(refresh);
    readings.engineSpeed = vehicle->indicatedEngineSpeed(refresh);
    readings.heading = vehicle->indicatedMagneticHeading(refresh);
    return readings;
}

// ---- the situation's side ----

void CSituation::addMessage(const char* text, std::int32_t duration) {
    // A null text becomes an empty message, which still takes up a line. The duration is in
    // frameStep units, so 0x20000 lasts two seconds.
    messages.push_back(SSituationMessage{StringSB(text ? text : ""), duration});
}

void CSituation::addMessage(const StringSB& text, std::int32_t duration) { addMessage(text.text(), duration); }

void CSituation::clearMessages() { messages.clear(); }

SOverlayArt& CSituation::overlayArtwork() {
    // The artwork is loaded on first use and kept, so later frames read no files.
    if (!overlayArt) {
        overlayArt = std::make_unique<SOverlayArt>();
        CPackedBitmap* pieces[3] = {&overlayArt->leftCap, &overlayArt->middle, &overlayArt->rightCap};
        // An image that is not found leaves its piece empty, and the drawing code then passes over
        // it.
        for (int i = 0; i < 3; ++i)
            if (artFileFound(kMessageBarImages[i])) pieces[i]->loadPBM(kMessageBarImages[i]);
        overlayArt->messageFont.loadFont(kOverlayFontFile);
        overlayArt->statusFont.loadFont(kOverlayFontFile);
    }
    return *overlayArt;
}

// Returns the one word with the highest rank: slewing, pause, replay, then the brakes. An empty
// string means there is nothing to show, and drawOverlay relies on that to skip the frame.
StringSB CSituation::chooseStatusWord() {
    char text[256];
    if (isSlewing()) return StringSB(translateText("Slew"));
    if (isPaused()) {
        // Without a key manager the message still appears, with nothing between the quotes.
        const StringSB key = keyManager ? keyManager->keyNameOf(makeTag("paus")) : StringSB("");
        std::snprintf(text, sizeof text, translateFormat("Pause - Press '%s' To Resume"), key.text());
        return StringSB(text);
    }
    auto* vehicle = dynamic_cast<CVehicle*>(getUserVehicle());
    if (!vehicle) return StringSB("");
    if (vehicle->isReplaying()) return StringSB(translateText("Instant Replay"));
    // Taking the event word clears it, whether it is shown or not.
    const bool braked = vehicle->takeBrakeChanged();
    // A brake change noticed in the air or from another view is dropped here, not saved for later.
    // While slewing, paused or replaying, the returns above come first, so the change stays
    // pending.
    if (vehicle != viewObject() || !vehicle->isOnGround()) return StringSB("");
    if (vehicle->isParkingBrakeSet()) return StringSB(translateText("Parking Brake"));
    if (braked) return StringSB(translateText("Brakes"));
    return StringSB("");
}

// Returns the last queued event that is meant for the screen and belongs to the user's vehicle or
// to no vehicle, or null. The pointer belongs to the event queue.
const CEvent* CSituation::eventForBar() const {
    if (!eventManager) return nullptr;
    const CEventList& events = eventManager->queue();
    // Positions in the queue count from 1. Running down to 1 also keeps the unsigned index from
    // wrapping, and an empty queue skips the loop.
    for (std::uint32_t i = events.count(); i >= 1; --i) {
        const CEvent* event = events.at(i);
        if (event && (event->flags & kEventOnScreen) && (!event->vehicle || event->vehicle == getUserVehicle()))
            return event;
    }
    return nullptr;
}

// Called once per frame. It decides what is to be shown before touching the picture, returns if
// that is nothing, and otherwise does all drawing inside one drawOverFrame call. While the scenery
// editor is active, neither the blink timer nor the messages age.
void CSituation::drawOverlay() {
    if (isSceneryEditorActive()) return;
    overlayBlinkTimer -= frameStep;
    if (overlayBlinkTimer < 0) {
        // The timer is set anew rather than topped up, so a very long frame flips the phase once,
        // not several times.
        overlayBlinkTimer = kBlinkPeriod;
        overlayBlinkPhase ^= 1;
    }
    // Chosen before the early return below, since choosing the word also consumes a pending brake
    // change.
    statusWord = chooseStatusWord();
    const bool bar = (drawMessageBoxes & kShowMessageBar) && eventForBar();
    // The pick help needs a pointer that is still shown and not over a window, or it would
    // describe scenery hidden behind that window.
    const bool pick = pickHelp && mouseIdle > 0 && !floatingWindowAt(mouseX, mouseY) &&
                      !frameServices().windowAtPoint(mouseX, mouseY);
    // The status display, which the status key cycles: the flight-data bar, or the debug page
    // and the statistics (these only with debug information allowed).
    const bool dataBar = statusOverlayMode == kStatusFlightData && getUserVehicle();
    const int pageMode = statusOverlayMode == kStatusDebugPage ||
                                 (statusOverlayMode == kStatusStatistics && allowDebugInfo)
                             ? statusOverlayMode
                             : kStatusOff;
    // These hold what is on screen in this frame, so they are emptied before the early return.
    // Otherwise a bar that has gone would leave its old text behind.
    eventBarText = "";
    flightDataBarText = "";
    statusLines.clear();
    // Reading the rendered frame back costs: a frame with nothing over it is left alone.
    if (messages.empty() && statusWord.length() == 0 && !bar && !pick && !dataBar && pageMode == kStatusOff) return;
    drawOverFrame([this, pick, dataBar, pageMode] {
        SOverlayArt& art = overlayArtwork();
        // The clip window is shared drawing state. It is saved here because the view and then the
        // whole screen replace it before the remaining parts are drawn.
        const int savedClip[4] = {clipLeft, clipTop, clipRight, clipBottom};
        if (mainWindow) mainWindow->updateViewport(false);

        // Messages: the block starts (count + 1) lines above the view's bottom and moves up.
        const int lineHeight = art.messageFont.lineHeight;
        int y = clipBottom - lineHeight * (static_cast<int>(messages.size()) + 1);
        const int viewLeft = clipLeft, viewRight = clipRight;
        for (auto it = messages.begin(); it != messages.end();) {
            art.messageFont.drawTextCentered(viewLeft, viewRight, y, kTextColour, -1, it->text.text());
            // The time is taken off after drawing, so even a message with a duration of 0 is seen
            // once.
            it->remaining -= frameStep;
            // Erasing invalidates the iterator, so the walk goes on from the one erase returns.
            // The line position still moves up, and the remaining messages close the gap only in
            // the next frame.
            it = it->remaining < 0 ? messages.erase(it) : it + 1;
            y -= lineHeight;
        }

        // The bars are placed against the screen's size, not the view's, and a smaller view would
        // cut them off.
        setClipWindow(0, 0, xSize - 1, ySize - 1);
        if (statusWord.length() != 0) drawStatusWord(statusWord.text());
        drawEventBar();
        // The pick help, the data bar and the status page all place themselves by the clip window,
        // so it has to be restored before they run.
        setClipWindow(savedClip[0], savedClip[1], savedClip[2], savedClip[3]);
        if (pick) drawPickHelp();
        if (dataBar) drawFlightDataBar();
        if (pageMode != kStatusOff) {
            // Layout must come first: it fills statusLines, and drawing only walks that list.
            layoutStatusLines(pageMode);
            drawStatusLines();
        }
    });
}

// Called whenever anything is drawn over the frame, so it checks the switch and looks up the event
// again itself.
void CSituation::drawEventBar() {
    if (!(drawMessageBoxes & kShowMessageBar)) return;
    const CEvent* shown = eventForBar();
    if (!shown) return;
    eventBarText = shown->text;
    SOverlayArt& art = overlayArtwork();
    const int capHeight = art.leftCap.height;
    // The status word's bar uses the same top edge, and drawOverlay draws that bar first, so the
    // event bar lies over it where the two meet.
    const int top = ySize - capHeight - kBarMargin;
    const SBarLayout bar = layoutEventBar(art.statusFont.textWidth(shown->text.text()), xSize, art.leftCap.width,
                                          art.middle.width, art.rightCap.width);
    drawBarPieces(art, bar, top);
    // Red is looked up as the nearest palette entry, since the text is drawn with an index and not
    // with a colour value.
    const int colour = (shown->flags & kEventInRed) ? nearestPaletteIndex(255, 0, 0, 0, 255) : kTextColour;
    drawBarText(art.statusFont, shown->text.text(), (kBarMargin + bar.end) / 2, ySize - capHeight - 1, colour);
    rendererSetDirtyRect(bar.left, top, bar.end, top + capHeight);
}

// With the status bar switched off nothing is drawn, though the word itself is still chosen each
// frame.
void CSituation::drawStatusWord(const char* text) {
    if (!(drawMessageBoxes & kShowStatusBar) || !text) return;
    SOverlayArt& art = overlayArtwork();
    const int capHeight = art.leftCap.height;
    const int top = ySize - capHeight - kBarMargin;
    const SBarLayout bar =
        layoutStatusBar(art.statusFont.textWidth(text), xSize, art.leftCap.width, art.middle.width, art.rightCap.width);
    drawBarPieces(art, bar, top);
    drawBarText(art.statusFont, text, (bar.left + bar.end) / 2, ySize - capHeight - 1, kTextColour);
    rendererSetDirtyRect(bar.left, top, bar.end, top + capHeight);
}

// Null or empty lines take no room. With a font 10 high, two lines make a box 2 x 12 = 24 high,
// and a widest text of 80 pixels makes it 86 wide.
void CSituation::drawInfoBox(int x, int y, const char* line1, const char* line2, const char* line3) {
    CBitFont& font = overlayArtwork().statusFont;
    const int step = font.lineHeight + 2;
    int width = 0, height = 0;
    for (const char* line : {line1, line2, line3}) {
        if (!line || !*line) continue;
        width = std::max(width, font.textWidth(line) + 6);
        height += step;
    }
    // With no text at all there is no box, not even an empty one.
    if (width == 0 || height == 0) return;
    // The clip edges go in along with the pointer position, so the box is placed in relation to
    // the current view.
    const SBoxPlace box = placeInfoBox(x, y, width, height, clipLeft, clipTop, clipRight, clipBottom);
    fillRect(box.left, box.top, box.right, box.bottom, kInfoBoxColour);
    int textY = box.top + 2;
    // Must skip exactly the lines that the measuring loop skipped, or the text would not fit the
    // height computed there.
    for (const char* line : {line1, line2, line3}) {
        if (!line || !*line) continue;
        font.drawTextCentered(box.left, box.right, textY, kTextColour, -1, line);
        textY += step;
    }
    rendererSetDirtyRect(box.left, box.top, box.right, box.bottom);
}

// Looks for scenery first and for the sky only when the ray hits nothing. If neither answers, no
// box is drawn.
void CSituation::drawPickHelp() {
    SSegmentHit hit;
    SPickHelpLines lines;
    if (pickUnderPointer(mouseX, mouseY, hit)) {
        // Each frame with a hit renews the pointer's time, so the box stays while the pointer
        // rests on scenery. Sun, moon and stars do not renew it.
        mouseIdle = kPickHelpCursorTime;
        describePickHit(static_cast<CWorldObject*>(hit.object), hit.position, viewObject(), airportObjects, lines);
    } else if (!describeSkyAt(mouseX, mouseY, lines)) {
        return;
    }
    drawInfoBox(mouseX, mouseY, lines.line1.text(), lines.line2.text(), lines.line3.text());
}

// Sends a ray from the eye through the pixel and reports the hit. It returns false without a
// camera, and a caller may read hit only after true.
bool CSituation::pickUnderPointer(int x, int y, SSegmentHit& hit) {
    CCamera* camera = CCamera::currentCamera;
    if (!camera) return false;
    float direction[3] = {};
    CMini3D::screenToWorld(static_cast<float>(x), static_cast<float>(y), direction);
    // Scaled to length one first, so that the segment is kPickRayFeet long wherever on the screen
    // the pointer is.
    const SVector ray = SVector{direction[0], direction[1], direction[2]}.normalized();
    SPosition eye;
    camera->getEyePosition(eye);
    const SPosition end = addVector(eye, SVector{ray.x * kPickRayFeet, ray.y * kPickRayFeet, ray.z * kPickRayFeet});
    // The intersection starts from a cleared record, so hasHit can only come from this ray.
    clearSegmentHit(hit);
    // From an interior view the eye is inside the viewer's own object, and the ray would meet that
    // before the scenery.
    CWorldObject* excluded = camera->isInterior() ? viewObject() : nullptr;
    return intersectSegment(eye, end, kPickKinds, hit, excluded, 0) && hit.hasHit;
}

void CSituation::drawFlightDataBar() {
    CWorldObject* user = getUserVehicle();
    if (!user) return;
    const SFlightDataReadings data = flightDataOf(user);
    CBitFont& font = overlayArtwork().statusFont;
    // One digit's width plus a pixel serves as the side margin, so it scales with the font.
    const int w = font.charWidth('0') + 1, h = font.lineHeight + 1;
    // The bar is h + 2 high, and the dirty rectangle's lower edge, top + h + 2, comes out at
    // clipBottom again.
    const int top = clipBottom - h - 2;
    fillRectColor(clipLeft, top, clipRight, clipBottom, colourWordOf(128, 128, 128));
    drawLineColor(clipLeft, top, clipRight, top, colourWordOf(0, 0, 0));
    char text[128];
    const int y = clipBottom - h;
    const int fifth = (clipRight + clipLeft) / 5;
    flightDataBarText = "";
    // Only the label is translated. The value is rounded to the nearest whole number, so 119.6
    // shows as 120, and the same text is added to flightDataBarText, followed by two spaces.
    const auto draw = [&](int x, const char* format, const char* label, double value) {
        std::snprintf(text, sizeof text, format, translateText(label), static_cast<int>(std::lround(value)));
        font.drawTextLeft(x, y, kTextColour, -1, text);
        flightDataBarText.appendText(text);
        flightDataBarText.appendText("  ");
    };
    draw(clipLeft + w, "%s: %d kts", "Speed", data.speed);
    draw(clipLeft + fifth, "%s: %d ft", "Alt", data.altitude);
    draw(clipLeft + 2 * fifth, "%s: %d ft/min", "VS", data.verticalSpeed);
    draw(clipLeft + 3 * fifth, "%s: %d", "RPM", data.engineSpeed);
    std::snprintf(text, sizeof text, "%s: %d%c", translateText("Mag Hdg"), static_cast<int>(std::lround(data.heading)),
                  static_cast<char>(175));
    font.drawTextRight(clipRight - w, y, kTextColour, -1, text);
    flightDataBarText.appendText(text);
    rendererSetDirtyRect(clipLeft, top, clipLeft + clipWidth, top + h + 2);
}

namespace {

// The rows the debug page and the statistics are laid out in: the clip window, less the menu
// bar along the top while it shows and less the band of the message and status bars along the
// bottom while either is switched on, so that no line is drawn under or over them.
void statusPageRows(const SOverlayArt& art, int& top, int& bottom) {
    // Both layout and drawing get their rows from here, so the area marked dirty agrees with where
    // the lines were placed.
    top = std::max(clipTop, frameServices().menuBarBottom());
    bottom = clipBottom;
    if (drawMessageBoxes & (kShowMessageBar | kShowStatusBar))
        bottom = std::min(bottom, ySize - art.leftCap.height - kBarMargin - 1);
}

}  // namespace

// Fills statusLines for one page and draws nothing. The debug page adds its own block, and the
// rate, polygon and screen lines follow for either page when debug information is allowed.
void CSituation::layoutStatusLines(int mode) {
    statusLines.clear();
    SOverlayArt& art = overlayArtwork();
    CBitFont& font = art.statusFont;
    const int w = font.charWidth('0') + 1, h = font.lineHeight + 1;
    const int left = clipLeft + w, right = clipRight - w;
    int top = 0, bottom = 0;
    statusPageRows(art, top, bottom);
    char text[512];
    // The alignment decides what x means: the left edge, the right edge or the middle of the text.
    const auto put = [this](const char* line, int x, int y, SStatusLine::Align align) {
        SStatusLine placed;
        placed.text = line;
        placed.x = x;
        placed.y = y;
        placed.align = align;
        statusLines.push_back(placed);
    };
    if (mode == kStatusDebugPage) {
        // Zoom is 16.16 fixed point and shown inverted, so 0x20000 reads 0.50. Without a camera
        // the situation's own value is used, and zero is shown as 0.00 rather than divided by.
        const std::int32_t zoom = CCamera::currentCamera ? CCamera::currentCamera->getZoom() : viewZoom;
        std::snprintf(text, sizeof text, "Zoom:%2.02f", zoom ? 65536.0 / zoom : 0.0);
        put(text, left, bottom - 2 * h, SStatusLine::kLeft);
        CWorldObject* user = gCurrentObject;
        if (auto* model = dynamic_cast<CModelObject*>(user); model && model->testGestalt(0x80000000u))
            put(model->getName().text(), right, top, SStatusLine::kRight);
        if (user) {
            StringSB latitude, longitude;
            formatLatitude(user->position(), latitude, false);
            formatLongitude(user->position(), longitude, false);
            std::snprintf(text, sizeof text, "Lat:%s", latitude.text());
            put(text, left, top, SStatusLine::kLeft);
            std::snprintf(text, sizeof text, "Lon:%s", longitude.text());
            put(text, left, top + h, SStatusLine::kLeft);
            std::snprintf(text, sizeof text, "Alt:%d' MSL", static_cast<int>(std::lround(user->position().altitude)));
            put(text, left, top + 2 * h, SStatusLine::kLeft);
        }
        // The test for a positive sub-step guards the division below. A sub-step of 0.01 s gives a
        // rate of 100.
        if (auto* simulated = dynamic_cast<CSimulatedObject*>(user);
            simulated && simulated->testGestalt(0x40000000u) && simulated->subStep() > 0.0) {
            const long rate = std::lround(1.0 / simulated->subStep());
            const int steps = simulated->lastSubStepCount();
            // The line is left out when either number has more than three digits.
            if (rate < 1000 && steps < 1000) {
                std::snprintf(text, sizeof text, "Sim(fps/cnt): %d/%d", static_cast<int>(rate), steps);
                put(text, (clipLeft + clipRight) / 2, bottom - h, SStatusLine::kCentred);
            }
        }
        int hour = 0, minute = 0, second = 0;
        situationTime.getTime(hour, minute, second);
        std::snprintf(text, sizeof text, "Time:%02d:%02d:%02d", hour, minute, second);
        put(text, right, top + h, SStatusLine::kRight);
        std::snprintf(text, sizeof text, "Date:%s", situationTime.formatDate().text());
        put(text, right, top + 2 * h, SStatusLine::kRight);
        // Producing the statistics starts the cache's next counting period.
        getTextureCacheStatistics(text);
        // The statistics are cut into lines in place, each newline becoming a terminator, so this
        // must finish before text is used again. They start at row 4, and the slot counts take row
        // 7, which leaves room for three lines.
        int row = 4;
        for (char* line = text; *line; ++row) {
            char* end = std::strchr(line, '\n');
            if (end) *end = 0;
            put(line, left, top + row * h, SStatusLine::kLeft);
            if (!end) break;
            line = end + 1;
        }
        // Counts the used slots by size, doubling from 64: a slot of 256 lands in slots[2]. Slots
        // of other sizes are not counted.
        int slots[5] = {};
        if (gTextureCache)
            for (int i = 0; i < gTextureCache->used; ++i)
                for (int k = 0, size = 64; k < 5; ++k, size *= 2)
                    if (gTextureCache->slots[i].size == size) ++slots[k];
        std::snprintf(text, sizeof text, "Slots Allocated: 64: %d, 128: %d, 256: %d, 512: %d, 1024: %d", slots[0],
                      slots[1], slots[2], slots[3], slots[4]);
        put(text, left, top + 7 * h, SStatusLine::kLeft);
        if (gDBCache) {
            // Airport and centre frequencies are added into the one Comm figure.
            std::snprintf(text, sizeof text, "Apts: %d, Nav: %d, Comm: %d, Way: %d",
                          static_cast<int>(gDBCache->airports.count()), static_cast<int>(gDBCache->navaids.count()),
                          static_cast<int>(gDBCache->airportComms.count() + gDBCache->centerComms.count()),
                          static_cast<int>(gDBCache->waypoints.count()));
            put(text, left, top + 11 * h, SStatusLine::kLeft);
        }
    }
    // The debug page may be shown without debug information, and then it ends here.
    if (!allowDebugInfo) return;
    // A frameStep of 2048 is 1/32 s and shows 32.00. A step of zero shows 0.00 instead of dividing
    // by it.
    std::snprintf(text, sizeof text, "FPS: %2.02f", frameStep ? 65536.0 / frameStep : 0.0);
    put(text, right, bottom - h, SStatusLine::kRight);
    std::snprintf(text, sizeof text, "Poly: %d/%d", CMini3D::trianglesDrawn, static_cast<int>(polygonCount));
    put(text, right, bottom - 2 * h, SStatusLine::kRight);
    // Starting again from zero after each reading makes the next figure cover only the triangles
    // drawn since then. Nothing in this method resets it while the line is not shown.
    CMini3D::trianglesDrawn = 0;
    std::snprintf(text, sizeof text, "%dx%d %d-bit", static_cast<int>(xSize), static_cast<int>(ySize),
                  static_cast<int>(bitsPerPixel));
    put(text, left, bottom - h, SStatusLine::kLeft);
}

// Draws the lines exactly where the layout put them, then marks the rows as changed.
void CSituation::drawStatusLines() {
    CBitFont& font = overlayArtwork().statusFont;
    for (const SStatusLine& line : statusLines) {
        if (line.align == SStatusLine::kRight)
            font.drawTextRight(line.x, line.y, kTextColour, -1, line.text.text());
        else if (line.align == SStatusLine::kCentred)
            font.drawTextCenteredAt(line.x, line.y, kTextColour, -1, line.text.text());
        else
            font.drawTextLeft(line.x, line.y, kTextColour, -1, line.text.text());
    }
    // Must be the same row height that the layout used, or the dirty rectangles would miss the
    // text.
    const int h = font.lineHeight + 1;
    int top = 0, bottom = 0;
    statusPageRows(overlayArtwork(), top, bottom);
    if (statusOverlayMode == kStatusDebugPage) rendererSetDirtyRect(clipLeft, top, clipLeft + clipWidth, top + 11 * h);
    // Both pages use the two bottom rows, so these are marked for either one. The upper rows
    // belong to the debug page alone.
    rendererSetDirtyRect(clipLeft, bottom - 2 * h, clipLeft + clipWidth, bottom);
}
