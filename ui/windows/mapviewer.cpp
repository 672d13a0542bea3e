/*
 * Draws the chart under the aircraft and lets the user scroll, zoom, measure and click on it. The
 * constructor loads the descriptions found in "maps"; one of them at most is current, and draw
 * picks the smallest that contains the position when none is chosen or the chosen one no longer
 * fits. Mouse points arrive relative to the view, gain the scroll offset to become map pixels, and
 * lose the view's origin again when drawn. Zoom, centring, map choice, icons and the notice live
 * in the global settings, which the methods both read and change.
 */
#include "ui/windows/mapviewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/framestep.h"
#include "core/flight/airvehicle.h"
#include "core/input/controls.h"
#include "core/navdb/navaid.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/shellwindows.h"

SMapViewerSettings mapViewerSettings;

namespace {

constexpr double kFeetPerMile = 6076.0;
constexpr double kClickRange = 3 * kFeetPerMile;  // 18,228 ft

int panCallback(CEventHandler* target, SCallbackItem*, std::intptr_t key) {
    auto* viewer = static_cast<CMapViewer*>(target);
    switch (static_cast<std::uint32_t>(key)) {
        case makeTag("cplf"):
            viewer->panLeft();
            break;
        case makeTag("cprt"):
            viewer->panRight();
            break;
        case makeTag("cpup"):
            viewer->panUp();
            break;
        default:
            viewer->panDown();
            break;
    }
    return 1;
}
// Makes a separate callback for each key, with the tag built in. The value passed by the caller is
// ignored, so a pan direction depends only on which function was bound.
template <std::uint32_t Key>
int panKey(CEventHandler* target, SCallbackItem* item, std::intptr_t) {
    return panCallback(target, item, Key);
}

}  // namespace

// Returns 1 for the airport, 2 for the navaid and 0 for neither; a negative distance means that
// there is none. An airport wins even when it is up to a mile farther than the navaid: 10000 ft
// against 5000 gives the airport (the limit is 11076), 12000 against 5000 the navaid.
int chooseMapClickTarget(double airportFeet, double navaidFeet) {
    const bool airport = airportFeet >= 0, navaid = navaidFeet >= 0;
    if (airport && !navaid) return airportFeet < kClickRange ? 1 : 0;
    if (navaid && !airport) return navaidFeet < kClickRange ? 2 : 0;
    if (!airport) return 0;
    // When the nearer airport is out of range the navaid is too, so 0 is final here.
    if (airportFeet < navaidFeet) return airportFeet < kClickRange ? 1 : 0;
    // An airport favoured by the extra mile must still be in range itself. At 18500 ft against a
    // navaid at 18000 it is not, and the navaid is taken.
    if (airportFeet <= navaidFeet + kFeetPerMile && airportFeet < kClickRange) return 1;
    return navaidFeet < kClickRange ? 2 : 0;
}

StringSB measureLabelText(double feet) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f NM", feet / kFeetPerMile);
    return StringSB(text);
}

CMapViewer::CMapViewer() {
    std::vector<std::string> lines;
    listMatchingFiles(lines, "maps", "*.map");
    for (const std::string& line : lines) {
        // "name\textension\t...": the file's name is both joined by a dot.
        const std::size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
        // Without a first tab, tab + 1 wraps to 0 and the second search merely starts over, so
        // both results can be tested together here. A line such as "usa", tab, "map", tab gives
        // "usa.map".
        if (tab == std::string::npos || tab2 == std::string::npos) continue;
        const std::string name = line.substr(0, tab) + "." + line.substr(tab + 1, tab2 - tab - 1);
        auto* map = new CMapFile;
        // Set before the load so that the grid is scaled as it is read. The setting is a
        // percentage: 50 gives 0.5.
        map->scale = static_cast<float>(mapViewerSettings.zoom * 0.01);
        map->load(name.c_str());
        maps.append(map);
    }
    for (int i = 0; i < 4; ++i) icons[i].load(kIconSets[i], 0, 1);
    keys = new CControlManager(1);
    keys->setTarget(this);
    keys->bind(makeTag("cplf"), &panKey<makeTag("cplf")>);
    keys->bind(makeTag("cprt"), &panKey<makeTag("cprt")>);
    keys->bind(makeTag("cpup"), &panKey<makeTag("cpup")>);
    keys->bind(makeTag("cpdn"), &panKey<makeTag("cpdn")>);
}

CMapViewer::~CMapViewer() {
    for (CPackedBitmapSet& set : icons) set.free();
    keys->setActive(nullptr);
    delete keys;
}

void CMapViewer::setViewRect(int viewLeft, int viewTop, int viewRight, int viewBottom) {
    left = viewLeft;
    top = viewTop;
    right = viewRight;
    bottom = viewBottom;
}

// Does not touch the map that was current before; the callers make that one inactive first. The
// scale is set on every change because setZoom rescales the current map alone, so the others may
// still have an older zoom.
void CMapViewer::makeCurrent(CMapFile* map) {
    currentMap = map;
    if (!map) return;
    map->setScale(static_cast<float>(mapViewerSettings.zoom * 0.01));
    map->setActive(1);
}

// The current map is passed over, so choosing its name again changes nothing, while a second map
// of the same name can still be reached.
void CMapViewer::selectMapByName(const char* text) {
    if (!text) return;
    for (std::uint32_t i = 1; i <= maps.count(); ++i) {
        CMapFile* map = maps.at(i);
        if (map == currentMap || std::strcmp(map->mapName.text(), text) != 0) continue;
        if (currentMap) currentMap->setActive(0);
        makeCurrent(map);
        // Left on, the automatic choice would replace the user's map at the next draw with the
        // aircraft outside it.
        mapViewerSettings.autoSelect = 0;
        return;
    }
}

// Takes the smallest map around the position, which shows the most detail; of equal sizes the
// first in the list stays. The old map is made inactive even if it is chosen again, so its tiles
// are loaded anew. With no match there is no current map.
void CMapViewer::selectMapFor(const SPosition& position) {
    if (currentMap) currentMap->setActive(0);
    CMapFile* best = nullptr;
    double bestSize = 0;
    for (std::uint32_t i = 1; i <= maps.count(); ++i) {
        CMapFile* map = maps.at(i);
        if (!map->contains(position)) continue;
        const double size = map->areaSize();
        if (!best || size < bestSize) {
            best = map;
            bestSize = size;
        }
    }
    currentMap = nullptr;
    makeCurrent(best);
}

// Needs a current map. With a map 1024 wide and a view of 400, an x of 900 becomes 624 and -50
// becomes 0.
void CMapViewer::shiftIntoMap(int& x, int& y) const {
    // A map smaller than the view is drawn from its origin.
    const int w = right - left, h = bottom - top;
    x = std::max(x, 0);
    if (x + w > currentMap->width) x = std::max(0, currentMap->width - w);
    y = std::max(y, 0);
    if (y + h > currentMap->height) y = std::max(0, currentMap->height - h);
}

// Gives the scroll offset held inside the map, without storing the result.
void CMapViewer::viewOrigin(int& x, int& y) const {
    x = scrollX;
    y = scrollY;
    if (currentMap) shiftIntoMap(x, y);
}

// The result counts from the view's top-left corner, so callers add left and top to get screen
// coordinates.
void CMapViewer::viewOffset(const SPosition& position, int& dx, int& dy) const {
    int px = 0, py = 0, ox = 0, oy = 0;
    if (currentMap) currentMap->positionToPixel(position, px, py);
    viewOrigin(ox, oy);
    dx = px - ox;
    dy = py - oy;
}

// Returns 0 when no map covers the position, with nothing drawn, and 1 otherwise. Tiles come
// first, since the line, label and icon lie on top of them.
int CMapViewer::draw(const SPosition& position) {
    if (!currentMap) selectMapFor(position);
    if (mapViewerSettings.autoSelect && currentMap && !currentMap->contains(position)) selectMapFor(position);
    if (!currentMap) return 0;
    const int w = right - left, h = bottom - top;
    int ox = 0, oy = 0;
    // An unplotted map has no pixel for the aircraft: it stays where it is scrolled to.
    if (mapViewerSettings.autoCentre && currentMap->plot) {
        int px = 0, py = 0;
        currentMap->positionToPixel(position, px, py);
        ox = px - w / 2;
        oy = py - h / 2;
        shiftIntoMap(ox, oy);
        // Stored so that the view stays where it is once centring is turned off, and so that mouse
        // points, which add the scroll offset, meet the pixels shown.
        scrollX = std::max(ox, 0);
        scrollY = std::max(oy, 0);
    } else {
        viewOrigin(ox, oy);
    }
    const int e = currentMap->getTileSize();
    if (e >= 1) {
        // The tile window has to be moved to the middle of the view before findTile is asked
        // below; a tile outside the window or the map is not found and is skipped.
        currentMap->updateTiles((2 * ox + w) / 2, (2 * oy + h) / 2);
        // Partly visible tiles at both ends are included. With an origin of 300, a view of 400 and
        // an edge of 256, columns 1 and 2 are drawn, column 1 starting 44 pixels left of the view
        // and clipped there.
        for (int r = oy / e; r <= (oy + h) / e; ++r)
            for (int c = ox / e; c <= (ox + w) / e; ++c)
                if (CMapTile* tile = currentMap->findTile(c, r))
                    tile->draw(left + c * e - ox, top + r * e - oy, left, top, right, bottom);
    }
    // The notice takes the place of the measuring line and the aircraft for as long as it is
    // shown.
    if (mapViewerSettings.noticeShown) {
        drawNotice();
        return 1;
    }
    if (measuring) drawMeasure(ox, oy);
    drawAircraft();
    return 1;
}

// The time runs down before the fonts are looked at, so the notice ends even if they are missing.
// The frame in which it runs out still shows the text.
void CMapViewer::drawNotice() {
    mapViewerSettings.noticeTime -= frameStep;
    if (mapViewerSettings.noticeTime < 0) {
        mapViewerSettings.noticeTime = 0;
        mapViewerSettings.noticeShown = false;
    }
    if (!uiFontMono || !uiFontSmal) return;
    const int m = (top + bottom) / 2, lineHeight = uiFontSmal->lineHeight;
    uiFontMono->drawTextCentered(left, right, m - lineHeight - 2, 255, 0, translateText("NOT APPROVED"));
    uiFontMono->drawTextCentered(left, right, m, 255, 0, translateText("FOR REAL WORLD"));
    uiFontMono->drawTextCentered(left, right, m + lineHeight + 2, 255, 0, translateText("NAVIGATION"));
}

StringSB CMapViewer::measureLabel() const {
    const double feet =
        currentMap ? currentMap->pixelDistance(measureStartX, measureStartY, measureEndX, measureEndY) : 0.0;
    return measureLabelText(feet);
}

// The line is drawn without clipping, so both ends are first pulled into the view, each axis by
// itself. The label is worked out from the stored ends and keeps the full distance.
void CMapViewer::drawMeasure(int ox, int oy) {
    const int sx = std::clamp(left + measureStartX - ox, left, right);
    const int sy = std::clamp(top + measureStartY - oy, top, bottom);
    const int ex = std::clamp(left + measureEndX - ox, left, right);
    const int ey = std::clamp(top + measureEndY - oy, top, bottom);
    colorIndex = 1;
    drawLineUnclipped(sx, sy, ex, ey);
    if (!uiFontSmal) return;
    const StringSB label = measureLabel();
    const int bw = uiFontSmal->textWidth(label.text()) + 6, bh = uiFontSmal->lineHeight + 2;
    // The label is centred 15 pixels below the line's end and then pushed back into the view. In a
    // view from 0 to 200, a box 60 wide at an end of 190 starts at 160, would reach 220, and is
    // moved to 140.
    int bx = ex - bw / 2, by = ey + 15;
    if (bx < left) bx = left;
    if (bx + bw > right) bx = right - bw;
    if (by < top) by = top;
    if (by + bh > bottom) by = bottom - bh;
    fillRect(bx, by, bx + bw - 1, by + bh - 1, 7);
    uiFontSmal->drawTextCentered(bx, bx + bw, by + 2, 255, 0, label.text());
}

// Bit 0 of the mode shows the user's vehicle while it is the current object, bit 1 while it is
// not, each with its own icon set. The map must be plotted, as the position has no pixel
// otherwise.
void CMapViewer::drawAircraft() {
    const int mode = mapViewerSettings.iconMode;
    if (!currentMap->plot || mode == 0 || !situation) return;
    // Only the user's vehicle is ever drawn: it, when it is an air vehicle. The situation's
    // list of air vehicles is not kept, so the vehicle's class tells.
    CWorldObject* user = situation->getUserVehicle();
    // The cast gives null for a null pointer too, so having no user vehicle also ends here.
    if (!dynamic_cast<CAirVehicle*>(user)) return;
    if (user == gCurrentObject) {
        if (mode & 1) drawVehicleIcon(user, icons[1]);
    } else if (mode & 2) {
        drawVehicleIcon(user, icons[3]);
    }
}

void CMapViewer::drawVehicleIcon(const CWorldObject* vehicle, const CPackedBitmapSet& set) {
    if (set.count <= 0) return;
    int dx = 0, dy = 0;
    viewOffset(vehicle->position(), dx, dy);
    double heading = 0;
    if (const auto* model = dynamic_cast<const CModelObject*>(vehicle)) heading = model->getAngularPosition().y;
    // Brings the heading into one turn from 0 up, then takes that share of the frames: with 36
    // frames, a quarter turn is frame 9.
    heading = std::fmod(heading, 2 * M_PI);
    if (heading < 0) heading += 2 * M_PI;
    const double turn = std::fabs(heading / (2 * M_PI) * set.count);
    // A tiny negative heading plus a full turn can round to the full turn itself, which would be
    // one frame past the end; the remainder makes it frame 0. A heading that is not finite cannot
    // be converted to an int and also gives frame 0.
    const int frame = std::isfinite(turn) ? static_cast<int>(turn) % set.count : 0;
    set.frames[frame].drawInRect(left + dx - set.commonWidth / 2, top + dy - set.commonHeight / 2, left, top, right,
                                 bottom);
}

// Both ends are kept as map pixels, so the line stays on the same spot of the chart while the view
// is scrolled. They start out equal, which gives a distance of 0.
void CMapViewer::beginMeasure(int x, int y) {
    if (!currentMap || !currentMap->plot) return;
    measureStartX = measureEndX = x + scrollX;
    measureStartY = measureEndY = y + scrollY;
    measuring = true;
}

void CMapViewer::updateMeasure(int x, int y) {
    if (!currentMap) return;
    measureEndX = x + scrollX;
    measureEndY = y + scrollY;
}

// The ends are kept, so measureLabel still gives the last distance after the line is gone.
void CMapViewer::endMeasure() { measuring = false; }

void CMapViewer::clickAt(int x, int y) {
    if (!currentMap || !currentMap->plot || !gDBCache) return;
    SPosition position;
    currentMap->pixelToPosition(x + scrollX, y + scrollY, position);
    double navaidFeet = -1, airportFeet = -1;
    CNavaid* navaid = gDBCache->findNearestNavaid(position, &navaidFeet, 0);
    CAirport* airport = gDBCache->findNearestAirport(position, &airportFeet, 0);
    // A distance is passed on only along with an object; -1 stands for none found, whatever the
    // search left in the variable.
    const int choice = chooseMapClickTarget(airport ? airportFeet : -1, navaid ? navaidFeet : -1);
    if (situation && choice == 1) situation->showAirportDetail(airport, 0, 0);
    if (situation && choice == 2) situation->showNavaidDetail(navaid, 0, 0);
    // Both objects are released after the detail call that may use one of them, including the one
    // that was not chosen.
    if (airport) airport->release();
    if (navaid) navaid->release();
}

void CMapViewer::setKeysActive(int flag) {
    if ((flag != 0) == keysActive) return;
    keysActive = flag != 0;
    keys->setActive(keysActive ? this : nullptr);
}

void CMapViewer::setScroll(int x, int y) {
    if (!currentMap) return;
    scrollX = std::max(x, 0);
    scrollY = std::max(y, 0);
    // A map smaller than the view cannot scroll.
    scrollX = std::min(scrollX, std::max(0, currentMap->width - (right - left)));
    scrollY = std::min(scrollY, std::max(0, currentMap->height - (bottom - top)));
}

// The new percentage is kept even without a current map, and makeCurrent applies it later.
// Returning on an equal value saves the rescaling.
void CMapViewer::setZoom(int percent) {
    if (percent == mapViewerSettings.zoom) return;
    mapViewerSettings.zoom = percent;
    if (currentMap) currentMap->setScale(static_cast<float>(percent * 0.01));
}

void CMapViewer::listMapNames(std::vector<std::string>& names, int type) const {
    for (std::uint32_t i = 1; i <= maps.count(); ++i)
        if (type == 0 || maps.at(i)->type == type) names.emplace_back(maps.at(i)->mapName.text());
}

void CMapViewer::listMapsAt(const SPosition& position, std::vector<std::string>& names, int type) const {
    for (std::uint32_t i = 1; i <= maps.count(); ++i) {
        const CMapFile* map = maps.at(i);
        if ((type == 0 || map->type == type) && map->contains(position)) names.emplace_back(map->mapName.text());
    }
}

// The key is released on every call, including those that move nothing. While centring is on, a
// press just turns it off, because draw would overwrite the offset; the next press moves the view.
void CMapViewer::pan(std::uint32_t key, int axis, int sign) {
    keys->releaseKey(key);
    if (!currentMap) return;
    if (mapViewerSettings.autoCentre) {
        mapViewerSettings.autoCentre = 0;
        return;
    }
    int& offset = axis == 0 ? scrollX : scrollY;
    // The step follows the frame time: a frameStep of 65536 moves 100 pixels. The sum is bounded
    // as a double first, since converting one beyond the range of an int is undefined.
    const double moved = offset + sign * (frameStep * 100.0 / 65536.0);
    offset = static_cast<int>(std::clamp(moved, -1073741824.0, 1073741824.0));
    const int limit = axis == 0 ? currentMap->width - (right - left) : currentMap->height - (bottom - top);
    if (sign < 0) offset = std::max(offset, 0);
    if (sign > 0) offset = std::max(0, std::min(offset, limit));
}

void CMapViewer::panUp() { pan(makeTag("cpup"), 1, -1); }
void CMapViewer::panDown() { pan(makeTag("cpdn"), 1, 1); }
void CMapViewer::panLeft() { pan(makeTag("cplf"), 0, -1); }
void CMapViewer::panRight() { pan(makeTag("cprt"), 0, 1); }
