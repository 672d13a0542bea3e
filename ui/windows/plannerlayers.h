// The flight planner's map layers: fourteen graphic sets on its lat/lon canvas, from the
// world background to the selection mark, the symbol repeaters that draw tens of thousands of
// airports, navaids and waypoints from one bitmap per class, the weather bands and symbols,
// the grid, the route legs and the runway diagram of an airport.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/math/position.h"
#include "support/stringsb.h"
#include "ui/toolkit/graphicobjects.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/latlonshapes.h"

class CFlightPlan;
class CUIPlannerMaps;
class CFPAirportWaypoint;
class CWeatherObservation;
class SDisplayCache;

// ---- colours ----
inline constexpr SUIColor kColourWhite{0, 0xFFFF, 0xFFFF, 0xFFFF};
inline constexpr SUIColor kColourBlack{0, 0, 0, 0};
inline constexpr SUIColor kColourRed{0, 0xFFFF, 0, 0};
inline constexpr SUIColor kColourGreen{0, 0, 0xFFFF, 0};
inline constexpr SUIColor kColourBlue{0, 0, 0, 0xFFFF};
inline constexpr SUIColor kColourCyan{0, 0, 0xFFFF, 0xFFFF};
inline constexpr SUIColor kColourYellow{0, 0xFFFF, 0xFFFF, 0};
// Symbol pixels of this colour are not drawn.
inline constexpr SUIColor kSymbolKeyColour{0, 0xF800, 0, 0xF800};

// Every channel times the factor, truncated toward zero to 16 bits.
SUIColor scaleColour(const SUIColor& colour, float factor);

// A wind flag at a point: a staff pointing the way the wind blows, a barb per ten knots.
class CUIWindFlag : public CUIGraphicObject, public CUILatLon {
public:
    CUIWindFlag(const SPosition& position, float direction, std::int32_t knots);
    void drawInRect(CUIGOSurface& surface, const SUIRect& rect) override;
    float direction;  // radians
    std::int32_t speed;
    SUIColor colour = kColourWhite;
};

// A compass rose of the given size in pixels, centred on a point.
class CUICompassRose : public CUIGraphicObject, public CUILatLon {
public:
    CUICompassRose(const SPosition& position, const SUIColor& foreground, const SUIColor& background,
                   std::int32_t size);
    void drawInRect(CUIGOSurface& surface, const SUIRect& rect) override;
    SUIColor foreground;
    SUIColor background;
    std::int32_t size;
};

// The direction of a wind flag in radians: where the wind comes from, turned a quarter left.
float windFlagDirection(std::int32_t windHeadingDegrees);

// A symbol: a bitmap at one point, drawn centred on it with the symbol key colour left out.
using CUILatLonSymbol = CUILatLonBitmap;

// A line that can be told which way round the world it runs.
class CUILatLonRouteLine : public CUILatLonLine {
public:
    using CUILatLonLine::CUILatLonLine;
    // From the first end to the second (not corner to corner), across the picture's edge
    // when the flags send it that way, and again one world to the left and right.
    void draw(CUIGOSurface& surface) override;
    std::int32_t lineWidth = 1;
    bool eastward = false;
    bool westward = false;
};

// A symbol from a bitmap file found through the file lookup; none when it does not open.
CUILatLonSymbol* makeSymbol(const char* bitmapFile);

// ---- the rules of the layers ----

// The temperature band colour of a temperature in whole degrees Celsius.
SUIColor temperatureBandColour(std::int32_t celsius);
// The precipitation repeater (0-7) of a precipitation kind and intensity, or -1 for none.
int precipitationRepeaterIndex(std::int32_t kind, std::int32_t intensityBits);
// The cloud repeater (0-3) of the largest cover token, or -1 for none.
int cloudRepeaterIndex(std::int32_t largestCover);
// Grid spacing in arc-seconds for a visible height and the scales in arc-seconds per pixel.
std::int32_t gridSpacing(std::int32_t visibleHeight, double lonPerPixel, double latPerPixel);
// The way round the world a leg from one longitude to another runs: the short way, or neither
// flag when both ways are equal.
void legDirection(double fromLongitude, double toLongitude, bool& eastward, bool& westward);

// A runway as the diagram reads it from its 271-byte record.
struct SRunwayShape {
    StringSB key;
    StringSB end1;
    StringSB end2;
    SPosition position1;
    SPosition position2;
    std::int32_t widthFeet = 0;
    static SRunwayShape fromRecord(const unsigned char* record);
};

inline constexpr double kRunwayArcSecondsPerFoot = 0.009874917709019092;

// Adds the runway shapes of the airport to the set and frames them in box.
void buildRunwayDiagram(CFPAirportWaypoint& airport, CUIGOSet& set, SUILatLon& box, StringSB& highlightKey);
// The same from runways already read.
void addRunwayShapes(const CFPAirportWaypoint& airport, const std::vector<SRunwayShape>& runways, CUIGOSet& set,
                     SUILatLon& box, const StringSB& highlightKey);

// ---- the layers ----

enum EPlannerLayer {
    kLayerBackground, kLayerMapImage, kLayerTemperature, kLayerPrecipitation, kLayerCloud, kLayerWind,
    kLayerWaypoint, kLayerNavaid, kLayerAirport, kLayerMapBox, kLayerGrid, kLayerVehicle, kLayerRoute,
    kLayerSelection, kLayerCount
};
// The four-character tag of each layer, in layer order.
extern const char* const kOverlayTags[kLayerCount];

enum class ESymbolGroup { kAirport, kNavaid, kWaypoint };

// The planner's settings of the section "UI": the layers shown, one entry per layer; the
// airport classes shown (entries 0 to 11 used), their military twins with them; the navaid and
// waypoint kinds shown.
inline constexpr int kAirportOverlayCount = 25;
extern std::uint8_t overlayState[kLayerCount];
extern std::uint8_t airportOverlays[kAirportOverlayCount];
extern std::uint8_t airportOverlaysMilitary;
extern std::uint8_t navaidOverlaysVOR;
extern std::uint8_t navaidOverlaysNDB;
extern std::uint8_t navaidOverlaysVORDME;
extern std::uint8_t navaidOverlaysNDBDME;
extern std::uint8_t waypointOverlaysNamed;
extern std::uint8_t waypointOverlaysNDB;
extern std::uint8_t waypointOverlaysOther;
// The kinds' flags in symbol order: VOR, NDB, VOR-DME, NDB-DME; named, NDB, other.
extern std::uint8_t* const navaidOverlays[4];
extern std::uint8_t* const waypointOverlays[3];

// The layers and symbol repeaters of the planner and the operations that fill them. What they
// read from the planner window and the program comes through the hooks.
class CUIPlannerLayers {
public:
    static constexpr std::uint32_t kMaxRepeaterPoints = 64000;
    static constexpr std::int32_t kFullRedrawTicks = 0x90000;
    static constexpr std::int32_t kPartialRedrawTicks = 0x48000;

    struct SHooks {
        // The world mode that results from asking for it; default: no map, always the world.
        std::function<bool(bool on)> setWorldMode;
        std::function<void(const char* tag, bool on)> checkOverlay;
        std::function<std::vector<CWeatherObservation*>()> observations;
        // The plan shown, whether there is a user vehicle and where; default: the plan manager's.
        std::function<CFlightPlan*()> flightPlan;
        std::function<bool()> hasUserVehicle;
        std::function<bool(SPosition&)> userVehiclePosition;
        std::function<std::uint32_t()> readTicks;
        std::function<void(CFPAirportWaypoint&, CUIGOSet&)> runwayDiagram;  // default: the runway database
    };

    explicit CUIPlannerLayers(CUILatLonCanvas* canvas = nullptr);
    ~CUIPlannerLayers();
    CUIPlannerLayers(const CUIPlannerLayers&) = delete;
    CUIPlannerLayers& operator=(const CUIPlannerLayers&) = delete;

    GUISet& layer(int index) { return layers[index]; }
    // The map view switches the world mode for 'back' and 'omap' and asks for redraws and grids here.
    void attachMaps(CUIPlannerMaps& maps);
    int overlayIndex(const char* tag) const;

    void setOverlay(int index, bool on, bool byUser);
    bool toggleOverlay(const char* tag);
    bool setOverlayByTag(const char* tag, bool on);

    void applyAirportOverlays();
    void applyNavaidOverlays();
    void applyWaypointOverlays();

    void buildBackgroundLayer();
    void buildTemperatureLayer();
    void buildPrecipitationLayer();
    void buildCloudLayer();
    void buildGridLayer();
    void buildVehicleLayer();
    void buildRouteLayer();
    void buildWindLayer();
    void buildSymbolLayer(ESymbolGroup group);
    std::uint32_t addNewSymbols(ESymbolGroup group);
    void buildAirportLayer() { buildSymbolLayer(ESymbolGroup::kAirport); }
    void buildNavaidLayer() { buildSymbolLayer(ESymbolGroup::kNavaid); }
    void buildWaypointLayer() { buildSymbolLayer(ESymbolGroup::kWaypoint); }
    std::uint32_t addNewAirports() { return addNewSymbols(ESymbolGroup::kAirport); }
    std::uint32_t addNewNavaids() { return addNewSymbols(ESymbolGroup::kNavaid); }
    std::uint32_t addNewWaypoints() { return addNewSymbols(ESymbolGroup::kWaypoint); }

    // A weather layer is built again only while it is shown.
    void refreshTemperatureLayer();
    void refreshPrecipitationLayer();
    void refreshCloudLayer();
    void refreshWindLayer();

    void clearLayer(int index);
    void clearAirportLayer() { clearLayer(kLayerAirport); }
    void clearRouteLayer() { clearLayer(kLayerRoute); }
    void clearSelection() { clearLayer(kLayerSelection); }
    void clearAllLayers();

    void requestRedraw(bool full);
    // One idle pass: counts the redraw down and repaints the canvas when it has run out.
    void runRedrawCountdown();

    CUILatLonCanvas* canvas;
    GUISet layers[kLayerCount];
    CUILatLonRepeater airportSymbols[25];
    CUILatLonRepeater navaidSymbols[4];
    CUILatLonRepeater waypointSymbols[3];
    CUILatLonRepeater precipitationSymbols[8];
    CUILatLonRepeater cloudSymbols[4];
    SDisplayCache* airportCache = nullptr;
    SDisplayCache* navaidCache = nullptr;
    SDisplayCache* waypointCache = nullptr;
    std::uint32_t airportsShown = 0;
    std::uint32_t navaidsShown = 0;
    std::uint32_t waypointsShown = 0;
    std::uint8_t airportsPending = 0;
    std::uint8_t navaidsPending = 0;
    std::uint8_t waypointsPending = 0;
    std::uint32_t addBudget = 1000;
    std::uint8_t redrawPending = 0;
    std::uint8_t fullRedraw = 0;
    std::int32_t redrawCountdown = 0;
    std::uint32_t redrawLastTick = 0;
    SHooks hooks;

private:
    void scheduleRedraw(std::int32_t ticks);
    int groupSize(ESymbolGroup group) const;
    SDisplayCache* cacheOf(ESymbolGroup group) const;
    std::uint32_t& shownOf(ESymbolGroup group);
    std::uint8_t& pendingOf(ESymbolGroup group);
    CUILatLonRepeater* groupRepeaters(ESymbolGroup group);
    void clearRepeaterLayer(int index, CUILatLonRepeater* repeaters, int count);
    void buildWeatherSymbols(int index, CUILatLonRepeater* repeaters, const char* const* files, int count);
};
