/*
 * Turns a flight plan into a paginated PDF held in memory and sends it to the default printer, or
 * saves it as a numbered file when the printer does not take it. Aircraft weights are gathered
 * first, then the waypoints are copied into a list and a page object lays them out top to bottom
 * through a shared vertical position. The page must be started and titled before waypoints are
 * placed, because the title sets both the font and the bottom reserve. Height estimates decide
 * where a page breaks, so they have to match what the drawing methods really use. Airport details
 * come through an interface, implemented here by lookups in the navigation database.
 */
#include "ui/windows/flightplanprint.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/flight/variableload.h"
#include "core/navdb/comm.h"
#include "core/navdb/database.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/freq.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/systems/fuelapi.h"
#include "platform/printjob.h"
#include "support/tag.h"
#include "ui/windows/plannerlayers.h"

namespace {

// Converts the mass of the variable load to pounds: 10 slugs become 321.74.
constexpr double kPlanSlugsToPounds = 32.174;
constexpr double kPlanFeetPerNauticalMile = 6076.0;
constexpr double kPlanFeetPerSecondPerKnot = 1.689;
constexpr int kPlanDotsPerInch = 300;
// US Letter less a quarter inch all round: what a printer's driver reports as printable.
constexpr double kPlanPrintableWidth = 2400.0;
constexpr double kPlanPrintableHeight = 3150.0;
constexpr double kPlanPaperWidthPoints = 612.0;
constexpr double kPlanPaperHeightPoints = 792.0;
constexpr const char* kPlanTitle = "Zylvane Flight Plan";
constexpr const char* kPlanFontFolder = "/usr/share/fonts/truetype/dejavu/";

// The heights GDI gives a font of so many points on the page: the em in logical units.
constexpr double planFontEm(int points) { return points * kPlanDotsPerInch / 72.0; }

// The page text is in the ANSI code page (0xB0 the degree sign); cairo takes UTF-8.
std::string planUtf8FromLatin1(const std::string& text) {
    // Bytes map to the code point of the same number, so those from 0x80 up need two UTF-8 bytes:
    // 0xB0 becomes 0xC2 0xB0. The loop variable is unsigned because a signed char would make 0xB0
    // negative and send it down the ASCII branch.
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string planTrimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The values go straight to a C variadic call, so strings must be passed as c_str(), not as
// std::string. Output longer than 255 characters is cut, still with its terminator.
std::string planFormatted(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The three faces, loaded from their files so that the measures never depend on what a font
// matcher substitutes.
class CPrintFonts {
public:
    // Stops at the first failure and leaves the remaining entries null, which is what ready()
    // tests; callers must check that before drawing.
    CPrintFonts() {
        if (FT_Init_FreeType(&library_) != 0) return;
        // The order must follow EPrintFont, whose values are used as indexes into these arrays.
        const char* files[3] = {"DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"};
        for (int i = 0; i < 3; ++i) {
            const std::string path = std::string(kPlanFontFolder) + files[i];
            if (FT_New_Face(library_, path.c_str(), 0, &faces_[i]) != 0) {
                std::fprintf(stderr, "The flight plan cannot be printed: the font %s is missing\n", path.c_str());
                faces_[i] = nullptr;
                return;
            }
            cairoFaces_[i] = cairo_ft_font_face_create_for_ft_face(faces_[i], 0);
        }
    }
    ~CPrintFonts() {
        // Loading may have stopped part way, so the entries are tested one by one.
        for (int i = 0; i < 3; ++i) {
            if (cairoFaces_[i]) cairo_font_face_destroy(cairoFaces_[i]);
            if (faces_[i]) FT_Done_Face(faces_[i]);
        }
        if (library_) FT_Done_FreeType(library_);
    }
    // The object owns raw handles, and a copy would release them a second time.
    CPrintFonts(const CPrintFonts&) = delete;
    CPrintFonts& operator=(const CPrintFonts&) = delete;

    bool ready() const { return cairoFaces_[0] && cairoFaces_[1] && cairoFaces_[2]; }
    cairo_font_face_t* face(int which) const { return cairoFaces_[which]; }

private:
    FT_Library library_ = nullptr;
    FT_Face faces_[3] = {};
    cairo_font_face_t* cairoFaces_[3] = {};
};

// Used as an index by CPrintFonts::face: 0 is the bold sans face, 1 the plain mono and 2 the bold
// mono.
enum EPrintFont { kPlanTitleFont, kPlanNormalFont, kPlanBoldFont };

// One printout: the page state of the layout and the pieces that draw on it.
class CFlightPlanPage {
public:
    CFlightPlanPage(cairo_t* cr, const CPrintFonts& fonts, CPrintAirportData& airports)
        : cr_(cr), fonts_(fonts), airports_(airports) {
        // The left margin is 2400 / 20 = 120 units, on top of the quarter inch outside the
        // printable area.
        margin_ = width_ / 20.0;
    }

    // Resets the tab stops as well as the position, since the waypoint tables of the page before
    // leave their own eight or nine stops behind. The title and the summary rely on five stops 480
    // units apart.
    void startPage() {
        y = 0.0;
        setEvenStops(5, width_ / 5.0);
    }
    double pageHeight() const { return height_; }

    // The title and its rule; h is the title's height, kept for the page's bottom reserve.
    void printTitle(int page) {
        select(kPlanTitleFont);
        // The five tabs are enough to reach the last stop whatever the title's width, and surplus
        // ones have no effect. The page number therefore starts at 120 + 4 * 480 = 2040.
        titleHeight = textOut(margin_, y, planFormatted("%s\t\t\t\t\t%d", kPlanTitle, page));
        y += titleHeight;
        rule(y);
        y += titleHeight;
        select(kPlanNormalFont);
    }

    void printSummary(const CFlightPlan& plan, const SFlightPlanEquipment& equipment) {
        // Figures are cut to whole numbers, not rounded. The ramp weight is summed before it is
        // cut, so it can exceed the sum of the printed parts: 1500.6, 400.6 and 200 print as 1500,
        // 400 and 200, but the total as 2101.
        const auto truncated = [](double value) { return static_cast<int>(value); };
        line(planFormatted("EQUIPMENT:\t%s (%s)", equipment.makeAndModel.c_str(), equipment.aircraftId.c_str()));
        line(planFormatted("\tEmpty Weight:\t%d", truncated(equipment.emptyWeight)));
        line(planFormatted("\tPassengers\\Cargo:\t%d", truncated(equipment.loadWeight)));
        line(planFormatted("\tFuel Weight:\t%d (%d gals.)", truncated(equipment.fuelWeight),
                           truncated(equipment.fuelGallons)));
        line(planFormatted("\tRamp Weight:\t%d",
                           truncated(equipment.emptyWeight + equipment.loadWeight + equipment.fuelWeight)));
        line("");
        // An end of the plan that is not an airport gets no section, because the cast then yields
        // null.
        if (const auto* first = dynamic_cast<const CFPAirportWaypoint*>(plan.getFirstWaypoint()))
            printEnd("DEPARTURE:", *first, first->departureTime);
        if (const auto* last = dynamic_cast<const CFPAirportWaypoint*>(plan.getLastWaypoint()))
            printEnd("ARRIVAL:", *last, last->arrivalTime);
    }

    double lineHeight() { return fontHeight(kPlanNormalFont); }
    // The 8 units are the 6 added around the heading text and the 2 below its lower rule in
    // printLegHeader. Change both together, or page breaks are judged on a wrong height.
    double legHeaderHeight() { return fontHeight(kPlanBoldFont) + 8.0; }

    // Must agree with the height printAirportBlock consumes. Runways and frequencies are printed
    // side by side, so the longer list decides: 3 runways and 5 frequencies need 5 rows below the
    // heading.
    double airportBlockHeight(const CFPAirportWaypoint& airport) {
        const std::string key = airport.databaseKey.text();
        const std::size_t rows = std::max(airports_.runways(key).size(), airports_.comms(key).size());
        return fontHeight(kPlanBoldFont) + 8.0 + fontHeight(kPlanNormalFont) * static_cast<double>(rows);
    }

    // Leaves nine stops set and the normal font selected for the rows that follow. Returns the
    // height used.
    double printLegHeader() {
        const double top = y;
        setEvenStops(9, width_ / 9.0);
        select(kPlanBoldFont);
        rule(y);
        const double h = textOut(margin_, y + 3.0, "WAYPOINT\t\tFREQ\tLEG (NM)\tTIME\tALT (MSL)\tMAG HDG\tSPEED (KT)");
        y += h + 6.0;
        rule(y);
        y += 2.0;
        select(kPlanNormalFont);
        return y - top;
    }

    // Draws the airport's heading between two rules, then the runways and radio frequencies as two
    // independent lists starting on the same row. Both lists are fetched again here after
    // airportBlockHeight measured them, so the source has to give the same answer twice.
    double printAirportBlock(const CFPAirportWaypoint& airport) {
        const double top = y;
        const double column = width_ / 9.0;
        setEvenStops(8, column);
        select(kPlanBoldFont);
        rule(y);
        textOut(margin_, y + 3.0, planFormatted("\t\t\t\t\t\tELEV. %d FT.", recordInt(airport.airportRecord, 109)));
        const double h = textOut(
            margin_, y + 3.0, planFormatted("%s (%s)", airportIdentifier(airport).c_str(), airport.getName().text()));
        y += h + 6.0;
        rule(y);
        y += 2.0;
        select(kPlanNormalFont);
        const std::string key = airport.databaseKey.text();
        const std::vector<SPrintRunway> runways = airports_.runways(key);
        const std::vector<SPrintComm> comms = airports_.comms(key);
        const double lineHeight = fontHeight(kPlanNormalFont);
        // A block taller than the page is cut at its end: rows below it are left out.
        const auto fitsOnPage = [&](std::size_t row) {
            // Tests the bottom edge of the row, hence row + 1. The limit is the full printable
            // height, not the reduced one planPrintWaypoints uses for breaking.
            return y + lineHeight * static_cast<double>(row + 1) <= height_;
        };
        for (std::size_t i = 0; i < runways.size() && fitsOnPage(i); ++i) {
            const SPrintRunway& runway = runways[i];
            const double at = y + lineHeight * static_cast<double>(i);
            // Zero stands for a runway without a localizer frequency, and its column stays blank.
            if (runway.ilsMHz > 0.0) textOut(margin_, at, planFormatted("\t\t\t\t\t%.2f", runway.ilsMHz));
            textOut(margin_, at, planFormatted("\t\t\t\t%dx%d", runway.length, runway.width));
            textOut(margin_, at, planFormatted("\t\t\t%s\\%s", runway.end1.c_str(), runway.end2.c_str()));
        }
        for (std::size_t i = 0; i < comms.size() && fitsOnPage(i); ++i) {
            const double at = y + lineHeight * static_cast<double>(i);
            textOut(margin_, at, planFormatted("\t\t%.2f", comms[i].mhz));
            // Ten units are kept free so that the name does not touch the frequency in the column
            // at its right. The trailing blanks go first so they do not count towards the width.
            textOut(margin_, at, cutToWidth(planTrimmedRight(comms[i].name), column - 10.0));
        }
        // Advances by the full row count even when rows were cut. That pushes y past the bottom,
        // which makes planPrintWaypoints go on to a new page if waypoints remain.
        y += lineHeight * static_cast<double>(std::max(runways.size(), comms.size()));
        return y - top;
    }

    // A navaid, intersection or user waypoint under the leg table's heading; each value
    // under its heading, so its tab count is the heading's.
    double printLegRow(const CFPWaypoint& waypoint, const CFPWaypoint* next) {
        // The columns are drawn by separate calls that start at the margin, so a long value in one
        // cannot shift the others. Two tabs lead to the frequency, three to the leg distance, and
        // so on up to seven for the speed.
        const double column = width_ / 9.0;
        setEvenStops(9, column);
        select(kPlanNormalFont);
        // A negative speed means that none is known. Otherwise feet per second become whole knots,
        // cut down: 200 / 1.689 = 118.4 prints as 118.
        const std::string speed =
            waypoint.speed >= 0.0 ? planFormatted("%d", static_cast<int>(waypoint.speed / kPlanFeetPerSecondPerKnot))
                                  : std::string("N\\A");
        textOut(margin_, y, "\t\t\t\t\t\t\t" + speed);
        // The last waypoint has no course to follow, so its heading prints as 0. For the others
        // the course to the next waypoint is converted to magnetic at this one and cut to whole
        // degrees.
        int heading = 0;
        if (next)
            heading =
                static_cast<int>(waypoint.toMagnetic(static_cast<float>(waypoint.position.courseTo(next->position))));
        textOut(margin_, y, planFormatted("\t\t\t\t\t\t%d\xB0", heading));
        textOut(margin_, y, "\t\t\t\t\t" + altitudeText(waypoint.altitude));
        textOut(margin_, y, planFormatted("\t\t\t\t%02d:%02d", waypoint.legTime.hours, waypoint.legTime.minutes));
        textOut(margin_, y, planFormatted("\t\t\t%.1f", waypoint.legDistance / kPlanFeetPerNauticalMile));
        std::string name;
        if (const auto* navaid = dynamic_cast<const CFPNavaidWaypoint*>(&waypoint)) {
            textOut(margin_, y, planFormatted("\t\t%.2f", navaid->getFrequency()));
            // Only the identifier is shortened, so the type in parentheses after it is kept whole.
            const std::string id = cutToWidth(planTrimmedRight(navaid->getIdentifier().text()), column - 10.0);
            name = planFormatted("%s (%s)", id.c_str(), navaidTypeText(recordInt(navaid->record, 89)));
        } else {
            name = waypoint.getName().text();
        }
        const double h = textOut(margin_, y, name);
        y += h;
        return h;
    }

    // Top of the next item in units of 1/300 inch from the top of the printable area. It is public
    // because planPrintWaypoints compares it with the page's bottom and adds the blank line before
    // an airport.
    double y = 0.0;
    // Stays zero until printTitle has run, and planPrintWaypoints subtracts it from the page
    // height.
    double titleHeight = 0.0;

private:
    static std::string altitudeText(double feet) {
        // From 18000 feet up the altitude prints as a flight level in hundreds, cut down: 18050
        // gives FL180. Values below -2000 stand for an unknown altitude.
        if (feet >= 18000.0) return planFormatted("FL%3d", static_cast<int>(feet * 0.01));
        if (feet >= -2000.0) return planFormatted("%d", static_cast<int>(feet));
        return "N\\A";
    }

    static const char* navaidTypeText(int type) {
        switch (type) {
            case 1:
                return "VOR";
            case 5:
                return "VORTAC";
            case 8:
                return "NDB";
            case 17:
                return "VOR/DME";
            case 24:
                return "NDB/DME";
            default:
                return "";
        }
    }

    static std::string airportIdentifier(const CFPAirportWaypoint& airport) {
        char icao[8] = {}, faa[8] = {};
        recordText(airport.airportRecord, 14, 4, icao);
        recordText(airport.airportRecord, 18, 5, faa);
        // The four-character field wins only when it is completely filled; a blank or shorter one
        // falls back to the five-character field.
        return std::strlen(icao) == 4 ? icao : faa;
    }

    void printEnd(const char* label, const CFPAirportWaypoint& airport, const CQelTime& when) {
        line(planFormatted("%s\t%s - %s", label, airportIdentifier(airport).c_str(), airport.getName().text()));
        char date[32], time[32];
        when.formatDate(date, sizeof date);
        when.formatTime(time, sizeof time);
        line(planFormatted("\t%s at %s", date, time));
        line("");
    }

    void line(const std::string& text) { y += textOut(margin_, y, text); }

    void setEvenStops(int count, double spacing) {
        stops_.clear();
        // The first stop is at zero, the start of the text itself, so tab number n from the start
        // leads to stop n.
        for (int i = 0; i < count; ++i) stops_.push_back(spacing * i);
    }

    // The only place that changes the cairo font, which keeps font_ in step with the context;
    // fontHeight depends on that to restore the selection.
    void select(EPrintFont font) {
        font_ = font;
        cairo_set_font_face(cr_, fonts_.face(font));
        cairo_set_font_size(cr_, planFontEm(font == kPlanTitleFont ? 12 : 10));
    }

    double fontHeight(EPrintFont font) {
        // Measuring needs the other font selected in the context, so the current one is put back
        // afterwards. Without this a height query between two drawing calls would change the font
        // of the second.
        const EPrintFont selected = font_;
        select(font);
        cairo_font_extents_t extents;
        cairo_font_extents(cr_, &extents);
        select(selected);
        return std::ceil(extents.ascent + extents.descent);
    }

    double textWidth(const std::string& text) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, planUtf8FromLatin1(text).c_str(), &extents);
        // The advance rather than the inked width, so that blanks count and the pen lands where
        // the next piece belongs.
        return extents.x_advance;
    }

    // Works on the one-byte text, where dropping a byte drops a character; after conversion to
    // UTF-8 it could split one. The result is strictly narrower than the limit, and may be empty.
    std::string cutToWidth(std::string text, double limit) {
        while (!text.empty() && textWidth(text) >= limit) text.pop_back();
        return text;
    }

    // Tabbed text from x with its top at y: a tab moves the pen to the first stop right of it
    // (one with none there is ignored). The text's height.
    double textOut(double x, double top, const std::string& text) {
        cairo_font_extents_t extents;
        cairo_font_extents(cr_, &extents);
        double pen = x;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t tab = text.find('\t', start);
            const std::string piece = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            if (!piece.empty()) {
                // Cairo places text by its baseline, so the ascent is added to the top.
                cairo_move_to(cr_, pen, top + extents.ascent);
                cairo_show_text(cr_, planUtf8FromLatin1(piece).c_str());
                pen += textWidth(piece);
            }
            if (tab == std::string::npos) break;
            for (double stop : stops_) {
                // Stops are relative to x and must lie strictly right of the pen. From the margin
                // at 120 with stops 266.67 apart, two leading tabs skip the stop at zero and end
                // at 653.3. Text that has already run past a stop moves on to the next one.
                if (x + stop > pen) {
                    pen = x + stop;
                    break;
                }
            }
            start = tab + 1;
        }
        // Depends on the font alone, so an empty text still has a line's height; line("") uses
        // this to leave a blank line.
        return std::ceil(extents.ascent + extents.descent);
    }

    void rule(double at) {
        cairo_move_to(cr_, margin_, at);
        cairo_line_to(cr_, width_, at);
        cairo_set_line_width(cr_, 1.0);
        cairo_stroke(cr_);
    }

    cairo_t* cr_;
    const CPrintFonts& fonts_;
    CPrintAirportData& airports_;
    double width_ = kPlanPrintableWidth;
    double height_ = kPlanPrintableHeight;
    double margin_ = 0.0;
    std::vector<double> stops_;
    EPrintFont font_ = kPlanNormalFont;
};

// Cairo hands over the PDF in pieces, which are appended in the order they arrive.
cairo_status_t planAppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Null gives false, so the first waypoint, which has no predecessor, counts as not following an
// airport.
bool planIsAirport(const CFPWaypoint* waypoint) { return dynamic_cast<const CFPAirportWaypoint*>(waypoint) != nullptr; }

// Prints the waypoints from `index` on while they fit on the page; false when the plan is done.
// A waypoint that does not fit even on a fresh page is printed there, cut at the page's end.
bool planPrintWaypoints(CFlightPlanPage& page, const std::vector<const CFPWaypoint*>& waypoints, std::size_t& index) {
    // Guarantees progress: the first waypoint on a page is printed whether it fits or not. Without
    // it, a block taller than a page would be put off to a new page for ever.
    bool printedOne = false;
    while (index < waypoints.size()) {
        const CFPWaypoint* current = waypoints[index];
        const CFPWaypoint* previous = index > 0 ? waypoints[index - 1] : nullptr;
        const CFPWaypoint* next = index + 1 < waypoints.size() ? waypoints[index + 1] : nullptr;
        const auto* airport = dynamic_cast<const CFPAirportWaypoint*>(current);
        const bool afterAirport = planIsAirport(previous);
        // Counts the airport block, a leg heading after an airport, or the blank line before an
        // airport. A plain leg row adds nothing, because the title's height reserved at the bottom
        // leaves room for one more line in the smaller text font.
        double space = airport ? page.airportBlockHeight(*airport) : 0.0;
        if (afterAirport && !airport) space += page.legHeaderHeight();
        if (!afterAirport && airport) space += page.lineHeight();
        const double bottom = page.pageHeight() - page.titleHeight;
        const bool fits = page.y + space < bottom;
        // Returns before index moves, so this waypoint is the first on the next page.
        if (!fits && printedOne) return true;
        if (afterAirport && !airport) page.printLegHeader();
        if (!afterAirport && airport) page.y += page.lineHeight();
        if (airport)
            page.printAirportBlock(*airport);
        else
            page.printLegRow(*current, next);
        printedOne = true;
        ++index;
        // Asks for another page only while waypoints remain, so a plan that ends exactly at the
        // bottom gets no empty last page.
        if (index < waypoints.size() && page.y >= bottom) return true;
    }
    return false;
}

}  // namespace

SFlightPlanEquipment flightPlanEquipment(const CVehicle& vehicle) {
    SFlightPlanEquipment equipment;
    if (const CVehicleInfo* info = vehicle.vehicleInfo()) equipment.makeAndModel = info->make().text();
    equipment.aircraftId = vehicle.getAircraftId().text();
    equipment.emptyWeight = vehicle.emptyWeight();
    // Other kinds of load manager, or none, leave the load weight at its initial value.
    if (const auto* loads = dynamic_cast<const CVariableLoadManager*>(vehicle.variableLoadManager()))
        equipment.loadWeight = loads->mass() * kPlanSlugsToPounds;
    // The tanks of whichever fuel design the vehicle carries.
    const CFuelAPI fuel = makeFuelAPI(vehicle);
    // Tanks are numbered from 1 up to and including the count.
    for (int tank = 1; tank <= fuel.getTankCount(); ++tank) {
        equipment.fuelWeight += fuel.getQuantityPounds(tank);
        equipment.fuelGallons += fuel.getQuantityGallons(tank);
    }
    return equipment;
}

namespace {

class CDatabaseAirports final : public CPrintAirportData {
public:
    // The database is opened anew for the call. A database that does not open or an empty key
    // gives an empty list, which prints as an airport without runways.
    std::vector<SPrintRunway> runways(const std::string& airportKey) override {
        std::vector<SPrintRunway> out;
        CDatabase database("runway", "runway", 0, makeTag("rnwy"), nullptr, 0);
        if (!database.isOpen() || airportKey.empty()) return out;
        SRunwayRecordArray records(database,
                                   database.search(airportKey.c_str(), static_cast<int>(airportKey.size()), 0));
        for (std::int32_t i = 0; i < records.count(); ++i) {
            const SRunwayShape shape = SRunwayShape::fromRecord(records.at(i));
            SPrintRunway runway{shape.end1.text(), shape.end2.text(), recordInt(records.at(i), 24),
                                recordInt(records.at(i), 28), 0.0};
            // Localizers are looked up by the airport key followed by the runway end's text. The
            // second end is tried only if the first yields nothing, so a runway shows one
            // frequency at most.
            runway.ilsMHz = localizer(airportKey + runway.end1);
            if (runway.ilsMHz == 0.0) runway.ilsMHz = localizer(airportKey + runway.end2);
            out.push_back(runway);
        }
        return out;
    }

    std::vector<SPrintComm> comms(const std::string& airportKey) override {
        std::vector<SPrintComm> out;
        CDatabase database("comm", 0, makeTag("comm"), nullptr, 0);
        if (!database.isOpen() || airportKey.empty()) return out;
        SCommRecordArray records(database, database.search(airportKey.c_str(), static_cast<int>(airportKey.size()), 0));
        for (std::int32_t i = 0; i < records.count(); ++i) {
            char name[24] = {};
            recordText(records.at(i), 24, 20, name);
            out.push_back({name, recordDouble(records.at(i), 48)});
        }
        return out;
    }

private:
    static double localizer(const std::string& key) {
        CDatabase database("ils", 0, makeTag("ils "), nullptr, 0);
        if (!database.isOpen()) return 0.0;
        SILSRecordArray records(database, database.search(key.c_str(), static_cast<int>(key.size()), 0));
        // The first record with bit 0x40 set supplies the frequency; records without it are passed
        // over. Zero tells the caller that none was found.
        for (std::int32_t i = 0; i < records.count(); ++i)
            if (static_cast<std::uint32_t>(recordInt(records.at(i), 74)) & 0x40) return recordDouble(records.at(i), 98);
        return 0.0;
    }
};

}  // namespace

CPrintAirportData& navigationDatabaseAirports() {
    // Built at the first call and kept until the program ends, so the reference stays valid. The
    // object has no fields; the lookups open their databases themselves.
    static CDatabaseAirports airports;
    return airports;
}

std::optional<std::string> renderFlightPlanPdf(const CFlightPlan& plan, const SFlightPlanEquipment& equipment,
                                               CPrintAirportData& airports) {
    // A plan needs at least a start and an end. No PDF is also returned when a font is missing or
    // cairo reports an error.
    if (plan.waypoints.count() < 2) return std::nullopt;
    const CPrintFonts fonts;
    if (!fonts.ready()) return std::nullopt;
    // The surface keeps this string's address as its output target, so the string must stay in
    // place until the surface is finished.
    std::string pdf;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(planAppendToString, &pdf, kPlanPaperWidthPoints, kPlanPaperHeightPoints);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, kPlanTitle);
    cairo_t* cr = cairo_create(surface);
    // Logical units of 1/300 inch from the printable area's corner, a quarter inch in.
    cairo_translate(cr, 18.0, 18.0);
    // Must come after the translation, whose 18 points would otherwise be read as 18/300 inch. One
    // unit is now 72 / 300 = 0.24 point.
    cairo_scale(cr, 72.0 / kPlanDotsPerInch, 72.0 / kPlanDotsPerInch);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    CFlightPlanPage page(cr, fonts, airports);
    std::vector<const CFPWaypoint*> waypoints;
    // The iterator wants a mutable list, but the waypoints are only read here. The flat list gives
    // the page breaker access to the neighbours of a waypoint.
    CFPWaypointIter walker(const_cast<CFPWaypointList*>(&plan.waypoints));
    while (const CFPWaypoint* waypoint = walker.getItem(true)) waypoints.push_back(waypoint);
    std::size_t index = 0;
    bool more = true;
    // The index survives from page to page, so a new page resumes where the last one stopped. The
    // summary goes on page one and leaves less room there.
    for (int number = 1; more; ++number) {
        page.startPage();
        page.printTitle(number);
        if (number == 1) page.printSummary(plan, equipment);
        more = planPrintWaypoints(page, waypoints, index);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the document through the callback, so the status and the string
    // are read only after it. Cairo surfaces keep their first error, which is why one check at the
    // end is enough.
    cairo_surface_finish(surface);
    const bool good = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!good) return std::nullopt;
    return pdf;
}

void printFlightPlan(CWorldObject* user) {
    // A null user or one that is not a vehicle ends as a null plan, and nothing is printed.
    const auto* vehicle = dynamic_cast<const CVehicle*>(user);
    const CFlightPlan* plan = vehicle ? vehicleFlightPlan(*vehicle) : nullptr;
    if (!plan || plan->waypoints.count() < 2) return;
    const std::optional<std::string> pdf =
        renderFlightPlanPdf(*plan, flightPlanEquipment(*vehicle), navigationDatabaseAirports());
    // Ends here if no PDF was made or the printer took it; the loop below is for a printer
    // failure.
    if (!pdf || platform::printPdfOnDefaultPrinter(kPlanTitle, *pdf)) return;
    for (int n = 1; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "zylplan%04d.pdf", n);
        std::error_code error;
        // Takes the first free number in the current directory: with 0001 and 0002 present the
        // file becomes zylplan0003.pdf. A name whose existence cannot be determined is skipped as
        // if it were taken.
        if (std::filesystem::exists(name, error) || error) continue;
        std::ofstream file(name, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "The flight plan could not be written to %s\n", name);
            return;
        }
        file.write(pdf->data(), static_cast<std::streamsize>(pdf->size()));
        return;
    }
}
