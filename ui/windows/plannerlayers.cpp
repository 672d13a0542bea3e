/*
 * Turns weather observations, cached navigation records, the flight plan and the user's position
 * into drawable items, one set per map layer, and repaints the canvas after a delay. The build
 * methods clear a layer and fill it anew, while addNewSymbols extends the airport, navaid and
 * waypoint layers in batches as their caches grow. Layers own their plain items, but the symbol
 * repeaters are members of the layers object and must leave a layer before it deletes its
 * contents. Redraw requests share one countdown, which runRedrawCountdown works off and ends with
 * the repaint.
 */
#include "ui/windows/plannerlayers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/navdb/database.h"
#include "core/navdb/displaycache.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/weather/observation.h"
#include "core/sim/vehicle.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/planningmap.h"
#include "support/tag.h"

// A tag's place here is the layer index overlayIndex returns, so the order must follow the kLayer
// constants.
const char* const kOverlayTags[kLayerCount] = {"back", "omap", "temp", "rain", "ccvr", "prvw", "wpnt",
                                               "naid", "airp", "maps", "grid", "uveh", "rout", "slct"};

// Scales all four channels, alpha included, and drops the fraction: 65535 at 0.5 gives 32767. A
// product above 65535 keeps just its low sixteen bits, so a factor above 1 needs a colour dark
// enough to stay within range.
SUIColor scaleColour(const SUIColor& colour, float factor) {
    auto scale = [factor](std::uint16_t channel) {
        const float product = static_cast<float>(channel) * factor;
        // Written as a negated test so that a NaN product also ends as 0; converting a negative or
        // NaN float to an unsigned integer is undefined.
        if (!(product > 0.0f)) return std::uint16_t{0};
        return static_cast<std::uint16_t>(static_cast<std::uint32_t>(product) & 0xFFFF);
    };
    return {scale(colour.alpha), scale(colour.red), scale(colour.green), scale(colour.blue)};
}

// ---- graphic classes ----

void CUILatLonRouteLine::draw(CUIGOSurface& surface) {
    // Positions become pixels through the lat-lon canvas, so on another kind of surface the line
    // draws nothing.
    auto* canvas = dynamic_cast<CUILatLonCanvas*>(&surface);
    SUIRect world;
    if (!visible || !canvas || !canvas->worldRect(world)) return;
    std::int32_t x1, y1, x2, y2;
    canvas->positionToPixel(position1, x1, y1);
    canvas->positionToPixel(position2, x2, y2);
    const std::int32_t w = world.width();
    // Moves the far end by one world width so the line runs the way the leg is flown. In a world
    // 1000 pixels wide, an eastward leg from 950 to 50 becomes 950 to 1050 instead of crossing the
    // whole map.
    if (eastward && x2 < x1) x2 += w;
    if (westward && x2 > x1) x2 -= w;
    // Drawn three times, one world apart, so a leg over the map's edge shows on both sides: 950 to
    // 1050 also appears as -50 to 50. Thickness comes from repeating the line one pixel lower, at
    // least once even for a width of 0.
    for (std::int32_t shift : {-w, 0, w})
        for (std::int32_t d = 0; d < std::max(lineWidth, 1); ++d)
            surface.drawLine(x1 + shift, y1 + d, x2 + shift, y2 + d, colour);
}

// The direction is an angle in radians as windFlagDirection gives it, not a compass heading.
CUIWindFlag::CUIWindFlag(const SPosition& position, float direction, std::int32_t knots)
    : CUILatLon(position), direction(direction), speed(knots) {
    coordinates = this;
}

// The rectangle's left top corner is the station, from which the staff runs 16 pixels. Screen y
// grows downwards, so angles turn clockwise from the right.
void CUIWindFlag::drawInRect(CUIGOSurface& surface, const SUIRect& rect) {
    constexpr double kStaff = 16.0;
    const double dx = std::cos(direction), dy = std::sin(direction);
    const std::int32_t x2 = rect.left + static_cast<std::int32_t>(std::lround(dx * kStaff));
    const std::int32_t y2 = rect.top + static_cast<std::int32_t>(std::lround(dy * kStaff));
    surface.drawLine(rect.left, rect.top, x2, y2, colour);
    // One barb for each full ten knots, at most five: 37 knots gives three, at 16, 13 and 10
    // pixels along the staff. Each is 5 pixels long and at a right angle to it.
    for (std::int32_t barb = 0; barb < std::min(speed / 10, 5); ++barb) {
        const double along = kStaff - 3.0 * barb;
        const double bx = rect.left + dx * along, by = rect.top + dy * along;
        surface.drawLine(static_cast<std::int32_t>(std::lround(bx)), static_cast<std::int32_t>(std::lround(by)),
                         static_cast<std::int32_t>(std::lround(bx - dy * 5.0)),
                         static_cast<std::int32_t>(std::lround(by + dx * 5.0)), colour);
    }
}

CUICompassRose::CUICompassRose(const SPosition& position, const SUIColor& foreground, const SUIColor& background,
                               std::int32_t size)
    : CUILatLon(position), foreground(foreground), background(background), size(size) {
    coordinates = this;
}

// Draws 36 ticks, 10 degrees apart, clockwise from the top, around the rectangle's left top corner
// as centre. Every ninth is a main direction, longer and in the foreground colour: for a size of
// 30 it runs from 9 to 15 pixels, the others from 12.75 to 15.
void CUICompassRose::drawInRect(CUIGOSurface& surface, const SUIRect& rect) {
    const double r = size / 2.0;
    for (int tick = 0; tick < 36; ++tick) {
        const double a = tick * std::numbers::pi / 18.0;
        const double inner = tick % 9 == 0 ? r * 0.6 : r * 0.85;
        surface.drawLine(rect.left + static_cast<std::int32_t>(std::lround(std::sin(a) * inner)),
                         rect.top - static_cast<std::int32_t>(std::lround(std::cos(a) * inner)),
                         rect.left + static_cast<std::int32_t>(std::lround(std::sin(a) * r)),
                         rect.top - static_cast<std::int32_t>(std::lround(std::cos(a) * r)),
                         tick % 9 == 0 ? foreground : background);
    }
}

// Turns a compass heading, clockwise from the top, into the flag's angle, clockwise from the
// right. Heading 90 gives 0 and points right; heading 0 gives -90, wrapped to 270, and points up.
float windFlagDirection(std::int32_t windHeadingDegrees) {
    std::int32_t degrees = windHeadingDegrees - 90;
    if (degrees < 0) degrees += 360;
    return static_cast<float>(degrees * std::numbers::pi / 180.0);
}

// Gives a centred point symbol that the caller owns, or null when the bitmap doesn't load, so the
// result must be checked before it is used.
CUILatLonSymbol* makeSymbol(const char* bitmapFile) {
    auto symbol = std::make_unique<CUILatLonSymbol>();
    if (!symbol->load(bitmapFile)) return nullptr;
    symbol->isPoint = 1;
    symbol->visible = true;
    symbol->centred = true;
    symbol->setUseTransparentColor(true);
    symbol->setTransparentColor(kSymbolKeyColour);
    return symbol.release();
}

// ---- rules ----

SUIColor temperatureBandColour(std::int32_t celsius) {
    struct SBand {
        std::int32_t limit;
        SUIColor colour;
    };
    // Limits are exclusive and must ascend, because the first one above the temperature wins: 9
    // takes the band of 10, while 10 already takes the band of 15. From 40 upwards no limit
    // matches and the last colour is used.
    static constexpr SBand kBands[] = {
        {0, {0x7FFF, 0, 0, 0xBFFF}},         {10, {0x7FFF, 0, 0, 0xFFFF}},
        {15, {0x7FFF, 0, 0xBFFF, 0xBFFF}},   {20, {0x7FFF, 0, 0xFFFF, 0xFFFF}},
        {25, {0x7FFF, 0xBFFF, 0xBFFF, 0}},   {30, {0x7FFF, 0xFFFF, 0xFFFF, 0}},
        {35, {0x7FFF, 0xBFFF, 0, 0}},        {40, {0x7FFF, 0xFFFF, 0, 0}},
    };
    for (const SBand& band : kBands)
        if (band.limit > celsius) return band.colour;
    return kBands[std::size(kBands) - 1].colour;
}

// Gives the index into the precipitation repeaters and their files: 0 to 3 for kind 0x2000, 4 to 7
// for 0x4000, and -1 for another kind or no intensity bit. Kind 0x4000 with bits 2 and 1 set has
// intensity 3, so 4 + 2 = 6, the Snow-mod bitmap.
int precipitationRepeaterIndex(std::int32_t kind, std::int32_t intensityBits) {
    const int kindIndex = kind == 0x2000 ? 1 : kind == 0x4000 ? 2 : 0;
    int intensity = 0;
    // Searched from the top, so the strongest of several set bits decides.
    for (int bit = 3; bit >= 0; --bit)
        if (intensityBits & (1 << bit)) {
            intensity = bit + 1;
            break;
        }
    if (!kindIndex || !intensity) return -1;
    return 4 * (kindIndex - 1) + (intensity - 1);
}

int cloudRepeaterIndex(std::int32_t largestCover) {
    // Covers 2 to 5 map to the four cloud bitmaps 0 to 3; anything outside that range gets no
    // symbol.
    return largestCover >= 2 && largestCover <= 5 ? largestCover - 2 : -1;
}

// Aims at lines about a third of the visible height apart, cut down to whole 5 degree steps, or
// half degree steps below that. At 600 pixels, 100 arc-seconds per pixel gives 20000, cut to
// 18000, and 50 gives 10000, cut to 9000; the smaller, 9000, serves both directions.
std::int32_t gridSpacing(std::int32_t visibleHeight, double lonPerPixel, double latPerPixel) {
    auto step = [visibleHeight](double perPixel) {
        const double value = visibleHeight * perPixel / 3.0;
        const double unit = value >= 18000.0 ? 18000.0 : 1800.0;
        const double cut = std::trunc(value / unit) * unit;
        // The lower bound also keeps the step from being 0, on which the loops of buildGridLayer
        // would never end. The upper bound is 20 degrees.
        return static_cast<std::int32_t>(std::clamp(cut, 1800.0, 72000.0));
    };
    return std::min(step(lonPerPixel), step(latPerPixel));
}

// Picks the shorter way round, in arc-seconds. From 1290000 to 6000 the difference of -1284000
// becomes 12000 eastwards against 1284000 westwards, so the leg goes east over the seam. Exactly
// half a turn sets neither flag, and the route line then stays as projected.
void legDirection(double fromLongitude, double toLongitude, bool& eastward, bool& westward) {
    double east = std::fmod(toLongitude - fromLongitude, 1296000.0);
    // fmod keeps the sign of its first operand, so a negative difference is brought into one turn
    // here.
    if (east < 0.0) east += 1296000.0;
    const double west = 1296000.0 - east;
    eastward = east < west;
    westward = east > west;
}

// ---- runway diagram ----

namespace {

// Copied byte by byte because the record's offsets, such as 63 and 71, are not aligned for a
// double.
double runwayDouble(const unsigned char* record, int offset) {
    double value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

StringSB runwayText(const unsigned char* record, int offset, int size) {
    // The zeroed buffer and the limit of 63 bytes guarantee a terminator even when the field fills
    // its whole width.
    char text[64] = {};
    std::memcpy(text, record + offset, static_cast<std::size_t>(std::min(size, 63)));
    return StringSB(text);
}

SPosition runwayPoint(double latitude, double longitude) {
    SPosition p;
    p.latitude = latitude;
    p.longitude.value = longitude;  // kept as computed: a diagram stays in one piece
    return p;
}

// The polygon is allocated here and passes to the set it is added to.
CUILatLonPolygon* runwayPolygon(std::initializer_list<SPosition> corners, const SUIColor& colour, bool outlined) {
    auto* polygon = new CUILatLonPolygon;
    for (const SPosition& corner : corners) polygon->addPosition(corner);
    polygon->edgeColour = colour;
    polygon->drawEdges = outlined;
    return polygon;
}

SPosition along(const SPosition& from, const SPosition& to, double t) {
    return runwayPoint(from.latitude + t * (to.latitude - from.latitude),
                  from.longitude.value + t * (to.longitude.value - from.longitude.value));
}

}  // namespace

// Reads one raw runway record by fixed offsets. The second end's name and position lie 96 bytes
// after the first's, and the last field ends at byte 175, so the record must be at least that
// long.
SRunwayShape SRunwayShape::fromRecord(const unsigned char* record) {
    SRunwayShape runway;
    runway.key = runwayText(record, 4, 24);
    std::int32_t width;
    std::memcpy(&width, record + 28, sizeof width);
    runway.widthFeet = width;
    runway.end1 = runwayText(record, 59, 4);
    runway.end2 = runwayText(record, 155, 4);
    runway.position1 = runwayPoint(runwayDouble(record, 63), runwayDouble(record, 71));
    runway.position2 = runwayPoint(runwayDouble(record, 159), runwayDouble(record, 167));
    return runway;
}

void addRunwayShapes(const CFPAirportWaypoint& airport, const std::vector<SRunwayShape>& runways, CUIGOSet& set,
                     SUILatLon& box, const StringSB& highlightKey) {
    // Each extreme starts at the opposite limit, so the first runway with a position replaces all
    // four.
    double minLat = 324000.0, maxLat = -324000.0, minLon = 1296000.0, maxLon = 0.0;
    for (const SRunwayShape& runway : runways) {
        const double lat1 = runway.position1.latitude, lon1 = runway.position1.longitude.value;
        const double lat2 = runway.position2.latitude, lon2 = runway.position2.longitude.value;
        // A runway with no coordinates at all would stretch the box to latitude and longitude 0,
        // so it is left out.
        if (lat1 == 0.0 && lon1 == 0.0 && lat2 == 0.0 && lon2 == 0.0) continue;
        minLat = std::min({minLat, lat1, lat2});
        maxLat = std::max({maxLat, lat1, lat2});
        minLon = std::min({minLon, lon1, lon2});
        maxLon = std::max({maxLon, lon1, lon2});

        const bool departure = airport.departureRunwayKey == runway.key;
        const bool arrival = airport.arrivalRunwayKey == runway.key;
        // Highlight comes before departure, and departure before arrival; any other runway is
        // half-bright blue.
        SUIColor colour = scaleColour(kColourBlue, 0.5f);
        if (highlightKey == runway.key) colour = kColourGreen;
        else if (departure) colour = kColourCyan;
        else if (arrival) colour = kColourYellow;
        bool mark1 = false, mark2 = false;
        if (departure) {
            mark1 = airport.departureRunwayEnd == runway.end1;
            mark2 = airport.departureRunwayEnd == runway.end2;
        }
        // Tested after the departure, so on a runway used for both the arrival decides which end
        // is marked while the colour remains the departure's.
        if (arrival) {
            mark1 = airport.arrivalRunwayEnd == runway.end1;
            mark2 = airport.arrivalRunwayEnd == runway.end2;
        }

        // Half the width, since the corners are set off to both sides of the centre line.
        const double h = runway.widthFeet * 0.5 * kRunwayArcSecondsPerFoot;
        // A quarter turn from the centre line. For a runway due east the line's angle is 0, so c
        // is about 0 and s is h: p1 and p2 lie h north of the centre line, p3 and p4 h south.
        const double angle = std::atan2(lat2 - lat1, lon2 - lon1) + std::numbers::pi / 2.0;
        const double c = h * std::cos(angle), s = h * std::sin(angle);
        const SPosition p1 = runwayPoint(lat1 + s, lon1 + c), p2 = runwayPoint(lat2 + s, lon2 + c);
        const SPosition p3 = runwayPoint(lat2 - s, lon2 - c), p4 = runwayPoint(lat1 - s, lon1 - c);
        set.add(runwayPolygon({p1, p2, p3, p4}, colour, true));
        // Covers the fifth of the runway next to end 1, and the following one the fifth at end 2.
        // Both are added for every runway drawn; the mark just decides whether their edges show.
        set.add(runwayPolygon({p4, p1, along(p1, p2, 0.2), along(p4, p3, 0.2)}, kColourRed, mark1));
        set.add(runwayPolygon({p2, p3, along(p3, p4, 0.2), along(p2, p1, 0.2)}, kColourRed, mark2));
    }
    // A margin of a tenth of the smaller span: spans of 40 and 100 arc-seconds give 4 on every
    // side.
    const double m = std::min((maxLat - minLat) / 10.0, (maxLon - minLon) / 10.0);
    double north = maxLat + m, south = minLat - m, west = minLon - m, east = maxLon + m;
    // With no usable runway the extremes are still crossed, and the swaps put them back in
    // north-south and west-east order.
    if (north < south) std::swap(north, south);
    if (west > east) std::swap(west, east);
    box.set(runwayPoint(north, west), runwayPoint(south, east));
}

// Looks the airport's runways up by its database key and hands them to addRunwayShapes. If the
// database doesn't open or the key is empty the list stays empty, but the box is still set.
void buildRunwayDiagram(CFPAirportWaypoint& airport, CUIGOSet& set, SUILatLon& box, StringSB& highlightKey) {
    std::vector<SRunwayShape> runways;
    CDatabase database("runway", "runway", 0, makeTag("rnwy"), nullptr, 0);
    if (database.isOpen() && !airport.databaseKey.isEmpty()) {
        const StringSB& key = airport.databaseKey;
        const SDBSearchResult found = database.search(key.text(), static_cast<int>(key.length()), 0);
        SRecordArray records(CFPAirportWaypoint::kRunwayRecordSize);
        records.load(database, found);
        // Copied into shapes before the records are freed; nothing drawn later points into them.
        for (std::int32_t i = 0; i < records.count(); ++i) runways.push_back(SRunwayShape::fromRecord(records.at(i)));
        records.free();
    }
    database.close();
    addRunwayShapes(airport, runways, set, box, highlightKey);
}

// ---- the layers ----

namespace {

// Order is fixed by precipitationRepeaterIndex: four rain strengths from weakest to strongest,
// then the same four for snow.
const char* const kPrecipitationFiles[8] = {
    "UI\\FlightPlanner\\Rain-vlite.bmp", "UI\\FlightPlanner\\Rain-lite.bmp",  "UI\\FlightPlanner\\Rain-mod.bmp",
    "UI\\FlightPlanner\\Rain-heavy.bmp", "UI\\FlightPlanner\\Snow-vlite.bmp", "UI\\FlightPlanner\\Snow-lite.bmp",
    "UI\\FlightPlanner\\Snow-mod.bmp",   "UI\\FlightPlanner\\Snow-heavy.bmp"};
// Order follows cloudRepeaterIndex, from cover 2 to cover 5.
const char* const kCloudFiles[4] = {"UI\\FlightPlanner\\Clouds-few.bmp", "UI\\FlightPlanner\\Clouds-scattered.bmp",
                                    "UI\\FlightPlanner\\Clouds-broken.bmp", "UI\\FlightPlanner\\Clouds-overcast.bmp"};

SPosition arcPosition(double latitude, double longitude) {
    SPosition p;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

// The record's type must fit the group, since symbolClassOf casts it back without a check.
std::unique_ptr<DisplayData> displayRecordOf(ESymbolGroup group) {
    switch (group) {
    case ESymbolGroup::kAirport: return std::make_unique<DisplayAirportData>();
    case ESymbolGroup::kNavaid: return std::make_unique<DisplayNavaidData>();
    case ESymbolGroup::kWaypoint: break;
    }
    return std::make_unique<DisplayWaypointData>();
}

// The class is the index of the repeater that takes the point. It may fall outside the group, so
// callers test its range before using it.
int symbolClassOf(ESymbolGroup group, const DisplayData& record) {
    switch (group) {
    case ESymbolGroup::kAirport: {
        const auto& airport = static_cast<const DisplayAirportData&>(record);
        return CFPWaypoint::airportIconIndex(airport.iconCategory, airport.iconFlag, airport.useClassFlag);
    }
    case ESymbolGroup::kNavaid:
        return CFPWaypoint::navaidIconClass(static_cast<const DisplayNavaidData&>(record).typeBits);
    case ESymbolGroup::kWaypoint: break;
    }
    return CFPWaypoint::waypointIconClass(static_cast<const DisplayWaypointData&>(record).typeBits);
}

const char* symbolFileOf(ESymbolGroup group, int symbolClass) {
    switch (group) {
    case ESymbolGroup::kAirport: return CFPWaypoint::airportIconName(symbolClass, false, false, false);
    case ESymbolGroup::kNavaid: return CFPWaypoint::navaidIconName(symbolClass, false, false, false);
    case ESymbolGroup::kWaypoint: break;
    }
    return CFPWaypoint::waypointIconName(symbolClass, false, false, false);
}

int layerOf(ESymbolGroup group) {
    switch (group) {
    case ESymbolGroup::kAirport: return kLayerAirport;
    case ESymbolGroup::kNavaid: return kLayerNavaid;
    case ESymbolGroup::kWaypoint: break;
    }
    return kLayerWaypoint;
}

}  // namespace

// Map layers: background, waypoints, navaids, airports, grid, the user's aircraft, the route and
// the selection shown; the map image, weather and map boxes hidden.
std::uint8_t overlayState[kLayerCount] = {1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1};
// Of the airport classes only the one the overlay window turns on by default.
std::uint8_t airportOverlays[kAirportOverlayCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// Gates the second dozen of airport classes, on top of each class's own switch.
std::uint8_t airportOverlaysMilitary = 0;
std::uint8_t navaidOverlaysVOR = 1;
std::uint8_t navaidOverlaysNDB = 0;
std::uint8_t navaidOverlaysVORDME = 1;
std::uint8_t navaidOverlaysNDBDME = 0;
std::uint8_t waypointOverlaysNamed = 1;
std::uint8_t waypointOverlaysNDB = 1;
std::uint8_t waypointOverlaysOther = 0;
// Lets applyNavaidOverlays loop over the separate switches. Entry c belongs to navaid class c, so
// the order must match the classes of navaidIconClass.
std::uint8_t* const navaidOverlays[4] = {&navaidOverlaysVOR, &navaidOverlaysNDB, &navaidOverlaysVORDME,
                                         &navaidOverlaysNDBDME};
// Entry c belongs to waypoint class c, in the order of waypointIconClass.
std::uint8_t* const waypointOverlays[3] = {&waypointOverlaysNamed, &waypointOverlaysNDB, &waypointOverlaysOther};

CUIPlannerLayers::CUIPlannerLayers(CUILatLonCanvas* canvas) : canvas(canvas) {
    // From here on removing everything from a layer deletes its items, which the build methods
    // rely on when they add new objects.
    for (GUISet& layer : layers) layer.setOwnsMembers(true);
}

// The repeaters are ours, not the layers': they leave the layers before these delete members.
CUIPlannerLayers::~CUIPlannerLayers() { clearAllLayers(); }

// Connects both sides: overlay changes can ask the maps for world mode, and the maps can ask for a
// redraw or a new grid. The hooks hold a reference to the maps and a pointer to this object, so
// neither may be called after the other side is gone.
void CUIPlannerLayers::attachMaps(CUIPlannerMaps& maps) {
    hooks.setWorldMode = [&maps](bool on) {
        maps.setWorldMode(on, false);
        // Answers with the mode the maps ended in, not the one asked for, so setOverlay follows a
        // refusal.
        return maps.worldMode != 0;
    };
    maps.hooks.requestRedraw = [this] { requestRedraw(true); };
    maps.hooks.buildGridLayer = [this] { buildGridLayer(); };
}

// Gives -1 for a null or unknown tag, which the tag-taking methods answer with false.
int CUIPlannerLayers::overlayIndex(const char* tag) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (tag && std::strcmp(tag, kOverlayTags[i]) == 0) return i;
    return -1;
}

// Switches one layer and records it in overlayState. For the background and the map image the
// answer of the world mode decides both layers, so the one asked for may end up as it was. The
// closing hook reports the state reached, not the state requested.
void CUIPlannerLayers::setOverlay(int index, bool on, bool byUser) {
    if (index < 0 || index >= kLayerCount) return;
    const bool old = layers[index].visible;
    layers[index].visible = on;
    overlayState[index] = on;
    // The background and the map image are never both shown: the map image needs a map.
    auto worldMode = [this](bool want) { return hooks.setWorldMode ? hooks.setWorldMode(want) : true; };
    if (index == kLayerBackground) {
        // Without a hook the answer is always true, so the background stays shown and the map
        // image hidden whichever of the two is switched.
        const bool world = worldMode(on);
        layers[kLayerMapImage].visible = !world;
        overlayState[kLayerMapImage] = !world;
        layers[kLayerBackground].visible = world;
        overlayState[kLayerBackground] = world;
    } else if (index == kLayerMapImage) {
        const bool world = worldMode(!on);
        layers[kLayerBackground].visible = world;
        overlayState[kLayerBackground] = world;
        layers[kLayerMapImage].visible = !world;
        overlayState[kLayerMapImage] = !world;
    }
    // Compared after the world mode has answered: a refused switch neither rebuilds nor asks for a
    // redraw.
    if (old != layers[index].visible) {
        // Weather layers are not refreshed while hidden, so they are built afresh as they come
        // into view.
        if (layers[index].visible) {
            if (index == kLayerTemperature) buildTemperatureLayer();
            else if (index == kLayerPrecipitation) buildPrecipitationLayer();
            else if (index == kLayerCloud) buildCloudLayer();
            else if (index == kLayerWind) buildWindLayer();
        }
        if (byUser) requestRedraw(true);
    }
    if (hooks.checkOverlay) hooks.checkOverlay(kOverlayTags[index], layers[index].visible);
}

bool CUIPlannerLayers::toggleOverlay(const char* tag) {
    const int index = overlayIndex(tag);
    if (index < 0) return false;
    setOverlay(index, !layers[index].visible, true);
    return true;
}

bool CUIPlannerLayers::setOverlayByTag(const char* tag, bool on) {
    const int index = overlayIndex(tag);
    if (index < 0) return false;
    setOverlay(index, on, true);
    return true;
}

// Class c and class c + 12 share one switch, and the upper one also needs the military switch.
// With the starting values class 10 shows and class 22 doesn't.
void CUIPlannerLayers::applyAirportOverlays() {
    for (int c = 0; c < 12; ++c) {
        const bool on = airportOverlays[c] != 0;
        airportSymbols[c].visible = on;
        airportSymbols[c + 12].visible = on && airportOverlaysMilitary;
    }
    requestRedraw(true);
}

void CUIPlannerLayers::applyNavaidOverlays() {
    for (int c = 0; c < 4; ++c) navaidSymbols[c].visible = *navaidOverlays[c] != 0;
    requestRedraw(true);
}

void CUIPlannerLayers::applyWaypointOverlays() {
    for (int c = 0; c < 3; ++c) waypointSymbols[c].visible = *waypointOverlays[c] != 0;
    requestRedraw(true);
}

void CUIPlannerLayers::buildBackgroundLayer() {
    clearLayer(kLayerBackground);
    auto* box = new CUILatLonBox(arcPosition(324000.0, 0.0), arcPosition(-324000.0, 0.0));
    // Written to value directly because a full turn must stay apart from longitude 0, or the box
    // would have no width.
    box->position2.longitude.value = 1296000.0;  // the whole way round
    box->fill = box->outline = scaleColour(kColourGreen, 0.25f);
    layers[kLayerBackground].add(box);
}

// Puts one ellipse on each observation, reaching 3600 arc-seconds, one degree, to every side and
// coloured by temperature. Without an observations hook the layer is left empty.
void CUIPlannerLayers::buildTemperatureLayer() {
    clearLayer(kLayerTemperature);
    if (hooks.observations)
        for (const CWeatherObservation* observation : hooks.observations()) {
            const double lat = observation->position.latitude, lon = observation->position.longitude.value;
            auto* ellipse = new CUILatLonEllipse(arcPosition(lat + 3600.0, lon - 3600.0),
                                                 arcPosition(lat - 3600.0, lon + 3600.0));
            ellipse->fill = ellipse->outline = temperatureBandColour(observation->status.temperature);
            layers[kLayerTemperature].add(ellipse);
        }
    requestRedraw(true);
}

// Empties the layer, then gives each repeater its bitmap and puts it in. A repeater whose bitmap
// doesn't load stays out of the layer, so points added to it later are not shown by it.
void CUIPlannerLayers::buildWeatherSymbols(int index, CUILatLonRepeater* repeaters, const char* const* files,
                                           int count) {
    clearLayer(index);
    for (int i = 0; i < count; ++i) {
        if (CUILatLonSymbol* symbol = makeSymbol(files[i])) {
            repeaters[i].setPrototype(symbol, true);
            layers[index].add(&repeaters[i]);
        }
        repeaters[i].setGrowBy(100);
    }
}

void CUIPlannerLayers::buildPrecipitationLayer() {
    buildWeatherSymbols(kLayerPrecipitation, precipitationSymbols, kPrecipitationFiles, 8);
    if (hooks.observations)
        for (const CWeatherObservation* observation : hooks.observations()) {
            const int i = precipitationRepeaterIndex(observation->status.getPrecipitationKind(),
                                                     observation->status.getIntensity());
            if (i >= 0) precipitationSymbols[i].addPoint(observation->position);
        }
    requestRedraw(true);
}

void CUIPlannerLayers::buildCloudLayer() {
    buildWeatherSymbols(kLayerCloud, cloudSymbols, kCloudFiles, 4);
    if (hooks.observations)
        for (const CWeatherObservation* observation : hooks.observations()) {
            // Starts below the smallest cover with a symbol, so an observation without cloud
            // layers gets none; otherwise the densest layer decides.
            std::int32_t largest = 1;
            for (unsigned n = 0; n < observation->status.cloudLayerCount; ++n)
                largest = std::max(largest, observation->status.getCloudCover(n));
            const int i = cloudRepeaterIndex(largest);
            if (i >= 0) cloudSymbols[i].addPoint(observation->position);
        }
    requestRedraw(true);
}

void CUIPlannerLayers::buildWindLayer() {
    clearLayer(kLayerWind);
    if (hooks.observations)
        for (const CWeatherObservation* observation : hooks.observations())
            layers[kLayerWind].add(new CUIWindFlag(observation->position,
                                                   windFlagDirection(observation->status.windHeading),
                                                   observation->status.windSpeed));
    requestRedraw(true);
}

// Skips a hidden layer, as do the three refreshes below; setOverlay rebuilds it when it is shown
// again.
void CUIPlannerLayers::refreshTemperatureLayer() {
    if (layers[kLayerTemperature].visible) buildTemperatureLayer();
}

void CUIPlannerLayers::refreshPrecipitationLayer() {
    if (layers[kLayerPrecipitation].visible) buildPrecipitationLayer();
}

void CUIPlannerLayers::refreshCloudLayer() {
    if (layers[kLayerCloud].visible) buildCloudLayer();
}

void CUIPlannerLayers::refreshWindLayer() {
    if (layers[kLayerWind].visible) buildWindLayer();
}

// The spacing depends on zoom and window size, so the grid must be rebuilt when either changes.
void CUIPlannerLayers::buildGridLayer() {
    clearLayer(kLayerGrid);
    if (!canvas) return;
    // Arc-seconds per pixel of the whole picture.
    const SUIRect& picture = canvas->getWorldRect();
    // The sizes are divisors below, so an empty picture leaves the layer without lines.
    if (picture.width() <= 0 || picture.height() <= 0) return;
    const SUILatLon view = canvas->viewBox();
    const double lonPerPixel = canvas->longitudeSpan() / picture.width();
    const double latPerPixel = std::fabs(view.position1.latitude - view.position2.latitude) / picture.height();
    std::int32_t w = 0, h = 0;
    canvas->visibleSize(w, h);
    const std::int32_t spacing = gridSpacing(h, lonPerPixel, latPerPixel);
    const SUIColor colour = scaleColour(kColourWhite, 0.5f);
    GUISet& grid = layers[kLayerGrid];
    auto line = [&grid](double lat1, double lon1, double lat2, double lon2, const SUIColor& c) {
        auto* l = new CUILatLonLine(arcPosition(lat1, 0.0), arcPosition(lat2, 0.0));
        // Longitudes go straight into value so that the line at 1296000, the right edge, stays
        // distinct from the one at 0.
        l->position1.longitude.value = lon1;
        l->position2.longitude.value = lon2;
        l->colour = c;
        grid.add(l);
    };
    // The finest spacing of 1800 gives 721 meridians and 361 parallels, the coarsest of 72000
    // gives 19 and 10.
    for (std::int32_t lon = 0; lon <= 1296000; lon += spacing) line(324000, lon, -324000, lon, colour);
    for (std::int32_t lat = 324000; lat >= -324000; lat -= spacing) line(lat, 0, lat, 1296000, colour);
    const SUIColor emphasis = scaleColour(colour, 1.5f);
    // The equator and the zero meridian are added once more in a colour half as bright again.
    line(0, 0, 0, 1296000, emphasis);
    line(324000, 0, -324000, 0, emphasis);
}

void CUIPlannerLayers::buildVehicleLayer() {
    clearLayer(kLayerVehicle);
    SPosition position;
    // The hook takes precedence: when it answers false the layer stays empty, even if a user
    // vehicle exists.
    if (hooks.userVehiclePosition) {
        if (!hooks.userVehiclePosition(position)) return;
    } else if (CVehicle* user = CUIPlanManager::getUserVehicle()) {
        user->getPosition(position);
    } else {
        return;
    }
    if (CUILatLonSymbol* symbol = makeSymbol("UI\\FlightPlanner\\icon_userscraft2.bmp")) {
        symbol->position1 = symbol->position2 = position;
        layers[kLayerVehicle].add(symbol);
    }
}

// Rebuilds the route in two passes, first the legs and then what belongs to each waypoint, so the
// waypoint items follow all legs in the layer. The hooks replace the plan manager, the user
// vehicle and the runway diagram when they are set.
void CUIPlannerLayers::buildRouteLayer() {
    clearLayer(kLayerRoute);
    CFlightPlan* plan = hooks.flightPlan ? hooks.flightPlan() : uiPlanManager ? uiPlanManager->getFlightPlan() : nullptr;
    if (!plan) return;
    const bool vehicle = hooks.hasUserVehicle ? hooks.hasUserVehicle() : CUIPlanManager::getUserVehicle() != nullptr;
    // Without a user vehicle no leg counts as flown, and all are red.
    const int active = vehicle ? plan->getCurrentIndex() : 0;
    GUISet& route = layers[kLayerRoute];
    CFPWaypointIter walker(&plan->waypoints);
    const CFPWaypoint* previous = nullptr;
    int k = 0;
    while (CFPWaypoint* waypoint = walker.getItem(true)) {
        ++k;
        if (previous) {
            auto* leg = new CUILatLonRouteLine(previous->position, waypoint->position);
            leg->lineWidth = 2;
            // Here k is the number of the leg's end waypoint, counted from 1. With waypoint 3
            // active, the leg to 2 is green, and those to 3 and 4 are red.
            leg->colour = k < active ? kColourGreen : kColourRed;
            legDirection(previous->position.longitude, waypoint->position.longitude, leg->eastward, leg->westward);
            route.add(leg);
        }
        previous = waypoint;
    }
    CFPWaypointIter symbols(&plan->waypoints);
    while (CFPWaypoint* waypoint = symbols.getItem(true)) {
        CUILatLonSymbol* symbol = makeSymbol(waypoint->getIconName(false, true, false));
        // The type text tells which class the waypoint is, and the cast below depends on it.
        if (std::strcmp(waypoint->type, "sarw") == 0) {
            auto& airport = static_cast<CFPAirportWaypoint&>(*waypoint);
            if (hooks.runwayDiagram) {
                hooks.runwayDiagram(airport, route);
            } else {
                SUILatLon box;
                StringSB none;
                buildRunwayDiagram(airport, route, box, none);
            }
        } else if (std::strcmp(waypoint->type, "snav") == 0) {
            route.add(new CUICompassRose(waypoint->position, kColourBlack, kColourGreen, 30));
        }
        // Added after the runway diagram or compass rose, so the icon comes later in the layer
        // than either; a missing bitmap leaves out just the icon.
        if (symbol) {
            symbol->position1 = symbol->position2 = waypoint->position;
            route.add(symbol);
        }
    }
}

// These sizes are repeated as plain numbers in clearLayer and must change together with the
// repeater arrays. The 25 airport classes are the two dozen that applyAirportOverlays switches and
// one more.
int CUIPlannerLayers::groupSize(ESymbolGroup group) const {
    return group == ESymbolGroup::kAirport ? 25 : group == ESymbolGroup::kNavaid ? 4 : 3;
}

SDisplayCache* CUIPlannerLayers::cacheOf(ESymbolGroup group) const {
    return group == ESymbolGroup::kAirport ? airportCache : group == ESymbolGroup::kNavaid ? navaidCache : waypointCache;
}

// Counts the cache records already read, not the points drawn: a record with an unusable class or
// a full repeater counts too.
std::uint32_t& CUIPlannerLayers::shownOf(ESymbolGroup group) {
    return group == ESymbolGroup::kAirport ? airportsShown
           : group == ESymbolGroup::kNavaid ? navaidsShown
                                            : waypointsShown;
}

std::uint8_t& CUIPlannerLayers::pendingOf(ESymbolGroup group) {
    return group == ESymbolGroup::kAirport ? airportsPending
           : group == ESymbolGroup::kNavaid ? navaidsPending
                                            : waypointsPending;
}

CUILatLonRepeater* CUIPlannerLayers::groupRepeaters(ESymbolGroup group) {
    return group == ESymbolGroup::kAirport  ? airportSymbols
           : group == ESymbolGroup::kNavaid ? navaidSymbols
                                            : waypointSymbols;
}

// Starts the layer over with new prototypes and replays the records shown before. It stops at that
// number even if the cache holds more; the pending flag leaves the rest to addNewSymbols.
void CUIPlannerLayers::buildSymbolLayer(ESymbolGroup group) {
    const int index = layerOf(group);
    // Read before the clearing, which sets the airports' count to 0; read afterwards, no airport
    // would come back.
    const std::uint32_t before = shownOf(group);
    clearLayer(index);
    CUILatLonRepeater* repeaters = groupRepeaters(group);
    const int size = groupSize(group);
    for (int i = 0; i < size; ++i) {
        repeaters[i].setPrototype(makeSymbol(symbolFileOf(group, i)), true);
        repeaters[i].setGrowBy(1000);
        layers[index].add(&repeaters[i]);
    }
    SDisplayCache* cache = cacheOf(group);
    // The cache may hold fewer records than were shown, or be absent, and reading must not go past
    // its end.
    const std::uint32_t n = cache ? std::min(before, cache->count()) : 0;
    std::unique_ptr<DisplayData> record = displayRecordOf(group);
    for (std::uint32_t j = 0; j < n; ++j) {
        cache->getRecord(j, *record);
        const int c = symbolClassOf(group, *record);
        if (c >= 0 && c < size && static_cast<std::uint32_t>(repeaters[c].count()) < kMaxRepeaterPoints)
            repeaters[c].addPoint(record->position);
    }
    shownOf(group) = n;
    pendingOf(group) = 1;
    // Sets which repeaters are visible from the switches, and also requests the redraw.
    if (group == ESymbolGroup::kAirport) applyAirportOverlays();
    else if (group == ESymbolGroup::kNavaid) applyNavaidOverlays();
    else applyWaypointOverlays();
}

// Reads at most addBudget further records and returns the new count, so a large cache is spread
// over many calls. With 500 shown, a budget of 200 and 620 held, it reads records 500 to 619 and
// returns 620.
std::uint32_t CUIPlannerLayers::addNewSymbols(ESymbolGroup group) {
    SDisplayCache* cache = cacheOf(group);
    if (!cache) return shownOf(group);
    const std::uint32_t first = shownOf(group);
    const std::uint32_t held = cache->count();
    // The outer max keeps the count from falling when the cache holds less than was shown; the
    // loop then doesn't run.
    const std::uint32_t last = std::max(first, std::min(first + addBudget, held));
    CUILatLonRepeater* repeaters = groupRepeaters(group);
    const int size = groupSize(group);
    std::vector<std::int32_t> counts(static_cast<std::size_t>(size));
    // The number of points before this batch, so that just the new ones need drawing below.
    for (int i = 0; i < size; ++i) counts[static_cast<std::size_t>(i)] = repeaters[i].count();
    std::unique_ptr<DisplayData> record = displayRecordOf(group);
    for (std::uint32_t j = first; j < last; ++j) {
        cache->getRecord(j, *record);
        const int c = symbolClassOf(group, *record);
        if (c >= 0 && c < size && static_cast<std::uint32_t>(repeaters[c].count()) < kMaxRepeaterPoints)
            repeaters[c].addPoint(record->position);
    }
    shownOf(group) = last;
    // Draws the new points at once instead of waiting for the repaint, then the route and
    // selection again, since new symbols may have covered them. A hidden layer gathers its points
    // without drawing.
    if (layers[layerOf(group)].visible && canvas) {
        for (int i = 0; i < size; ++i)
            repeaters[i].drawRange(*canvas, counts[static_cast<std::size_t>(i)], repeaters[i].count() - 1);
        layers[kLayerRoute].draw(*canvas);
        layers[kLayerSelection].draw(*canvas);
        // Leaves fullRedraw alone, so a full repaint already requested stays full.
        redrawPending = 1;
        scheduleRedraw(fullRedraw ? kFullRedrawTicks : kPartialRedrawTicks);
    }
    // Done once everything held has been read and the opened cache has no database left to load
    // from; until then more records may arrive.
    if (held == last && cache->opened && !cache->database) pendingOf(group) = 0;
    return last;
}

void CUIPlannerLayers::clearRepeaterLayer(int index, CUILatLonRepeater* repeaters, int count) {
    // Must come before removeAll, which would otherwise delete elements of arrays that were never
    // allocated one by one.
    for (int i = 0; i < count; ++i) layers[index].remove(&repeaters[i]);
    layers[index].removeAll();
    for (int i = 0; i < count; ++i) {
        repeaters[i].clear();
        repeaters[i].releasePrototype();
    }
}

// Layers that use repeaters take the careful way; the rest just delete their items, and an index
// out of range does nothing.
void CUIPlannerLayers::clearLayer(int index) {
    switch (index) {
    case kLayerWaypoint: clearRepeaterLayer(index, waypointSymbols, 3); break;
    case kLayerNavaid: clearRepeaterLayer(index, navaidSymbols, 4); break;
    case kLayerAirport:
        clearRepeaterLayer(index, airportSymbols, 25);
        airportsShown = 0;
        break;
    case kLayerPrecipitation: clearRepeaterLayer(index, precipitationSymbols, 8); break;
    case kLayerCloud: clearRepeaterLayer(index, cloudSymbols, 4); break;
    default:
        if (index >= 0 && index < kLayerCount) layers[index].removeAll();
    }
}

void CUIPlannerLayers::clearAllLayers() {
    static constexpr int kOrder[] = {kLayerSelection, kLayerRoute,  kLayerWaypoint,    kLayerAirport,
                                     kLayerNavaid,    kLayerTemperature, kLayerPrecipitation, kLayerCloud,
                                     kLayerWind,      kLayerGrid,   kLayerMapBox,      kLayerMapImage,
                                     kLayerBackground};
    for (int index : kOrder) clearLayer(index);
}

// A running countdown is never restarted, so a steady stream of requests can't put the repaint
// off: a request 60 ticks into a wait leaves the original end in place.
void CUIPlannerLayers::scheduleRedraw(std::int32_t ticks) {
    if (redrawCountdown == 0) {
        redrawCountdown = ticks;
        redrawLastTick = hooks.readTicks ? hooks.readTicks() : 0;
    }
}

// Meant to be called repeatedly: each call takes off the ticks passed since the last one and
// repaints when none are left. Without a tick hook no time passes and the countdown stands still.
void CUIPlannerLayers::runRedrawCountdown() {
    if (!redrawPending) return;
    const std::uint32_t now = hooks.readTicks ? hooks.readTicks() : redrawLastTick;
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 is 10
    // ticks.
    redrawCountdown -= static_cast<std::int32_t>(now - redrawLastTick);
    redrawLastTick = now;
    if (redrawCountdown > 0) return;
    if (canvas) canvas->repaint(fullRedraw != 0);
    redrawPending = fullRedraw = 0;
    // Zero means no countdown is running, which lets the next scheduleRedraw start one.
    redrawCountdown = 0;
    redrawLastTick = 0;
}

// The latest request decides whether the repaint is full, but the time left on a running countdown
// doesn't change.
void CUIPlannerLayers::requestRedraw(bool full) {
    redrawPending = 1;
    fullRedraw = full;
    scheduleRedraw(kFullRedrawTicks);
}
