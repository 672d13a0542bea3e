// The pages of the flight management display: each is drawn afresh every frame, large texts
// first, small texts over them, then the values and the colour masks.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/base/qeltime.h"
#include "core/math/angles.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/segment.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/systems/fms.h"

namespace {

// Distances are kept in feet, and a nautical mile counts as 6076 of them on these pages.
constexpr double kNmPerFoot = 1.0 / 6076.0;
constexpr double kKnotsPerFps = 0.5920663114268798;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
// A word of 0 has neither the large flag nor any colour bits. Colours come later from the masks,
// which are ORed in, so a colour given here would mix with them.
constexpr std::uint32_t kSmall = 0;
// A character code above 127, cast because plain char may be signed. It is printed through %c like
// any other character.
constexpr char kDegree = static_cast<char>(186);
// A closing speed at or below this (ft/s) gives no times.
constexpr double kMinimumClosing = 10.0;

// Cuts toward zero, so 4.94 miles show as 4.
int truncated(double v) { return static_cast<int>(v); }
// Adding a half and cutting rounds correctly from zero up, but -5.0 would give -4. A negative
// value has to have its sign removed first, as the tailwind line does.
int rounded(double v) { return static_cast<int>(v + 0.5); }

// Uses the simulated clock when there is a situation and the machine's clock otherwise, so the
// pages can be drawn without a situation.
CQelTime currentTime() {
    if (situation) return situation->situationTime;
    CQelTime now;
    now.setNow();
    return now;
}

// Seconds from a fixed day, so that times of any dates compare and subtract without carrying.
std::int64_t secondsOf(const CQelTime& t) {
    // Built once, on the first call. Which day it is does not matter, since the results are only
    // compared with or subtracted from each other.
    static const CQelTime reference = [] {
        CQelTime r;
        r.setDate(1, 1, 2000);
        return r;
    }();
    // The days are widened before the multiplication, as a 32-bit product would overflow beyond
    // 24855 days.
    return static_cast<std::int64_t>(t.daysBetween(reference)) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// Airport waypoints give their airport's identifier (the identifier operation of each kind).
void identifierOf(const CFPWaypoint& w, char (&out)[9]) {
    // The local string keeps the characters alive while they are copied. The output takes eight
    // characters and a closing zero, and snprintf cuts off longer identifiers.
    const StringSB id = w.getIdentifier();
    std::snprintf(out, sizeof out, "%s", id.text());
}

// No plan counts as an empty one, so the pages need no separate case when they work out their page
// count.
int waypointCount(const CFlightPlan* plan) { return plan ? static_cast<int>(plan->waypoints.count()) : 0; }

// By 0-based index; the list counts from 1.
CFPWaypoint* waypointAt(const CFlightPlan& plan, int index) {
    return plan.waypoints.at(static_cast<std::uint32_t>(index) + 1);
}

// The horizontal unit vector from one place toward another, in the frame of the first.
SVector unitToward(const SPosition& to, const SPosition& from) {
    SVector d = subtractPosition(to, from);
    // Dropping the height leaves only the direction over the ground. When both places coincide the
    // length is 0, and the zero vector is returned in place of a division by zero. The wind then
    // adds nothing to the closing speed.
    d.y = 0.0;
    const double length = d.length();
    return length > 0.0 ? d * (1.0 / length) : SVector();
}

// The time to go as the display counts it: truncated to seconds, then taken as unsigned, so a
// place left behind is a very long way off.
std::uint32_t unsignedSeconds(double seconds) {
    // Going through a signed 64-bit value makes the wrap well defined, which a direct conversion
    // of a negative double to unsigned is not. For example, -300.25 becomes -300 and then
    // 4294966996.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(seconds));
}

}  // namespace

// Null when there is no owner or when the owner is some other kind of object, so callers have to
// test it.
CVehicle* CFMSys::vehicle() const { return dynamic_cast<CVehicle*>(owner_); }

// A plan is reached only through the vehicle. A plan that is not null therefore also means that
// vehicle() is not null, which drawNavValues relies on.
CFlightPlan* CFMSys::flightPlan() const {
    const CVehicle* v = vehicle();
    return v ? vehicleFlightPlan(*v) : nullptr;
}

// Hemisphere letter, then whole degrees, whole minutes and whole seconds of what is left.
void CFMSys::putAngle(int column, int row, char hemisphere, double degrees) {
    // Expects degrees from zero up, as the hemisphere letter carries the sign. For example, 45.5
    // gives 45 whole degrees, 30 minutes and 0 seconds, shown as "N  45 30.0".
    const int whole = truncated(degrees);
    const double minutes = (degrees - whole) * 60.0;
    const int seconds = truncated((minutes - truncated(minutes)) * 60.0);
    putText(column, row, kLarge, "%c %3d %2d.%1d", hemisphere, whole, truncated(minutes), seconds);
}

void CFMSys::putLatitude(int column, int row, double arcSeconds) {
    // The equator counts as north. The sign is taken off here because putAngle cuts toward zero
    // and prints no sign.
    putAngle(column, row, arcSeconds >= 0.0 ? 'N' : 'S', std::fabs(arcSeconds) / 3600.0);
}

void CFMSys::putLongitude(int column, int row, double arcSeconds) {
    // Longitudes run east from 0 to 360 degrees, and those beyond 180 are shown as the rest of the
    // circle to the west: 285 becomes W 75. Exactly 180 stays east.
    const double degrees = std::fabs(arcSeconds) / 3600.0;
    if (degrees > 180.0)
        putAngle(column, row, 'W', 360.0 - degrees);
    else
        putAngle(column, row, 'E', degrees);
}

// The order of the steps matters: clear, fixed texts, values over them, colour masks, and render
// last, because it draws what the cells hold at that moment.
void CFMSys::drawInit() {
    clearScreen();
    static const char* const kLargeRows[kRows] = {"        INIT 1/1        ",
                                                   nullptr,
                                                   nullptr,
                                                   "   <GPS>                ",
                                                   nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   "NEVER                   ",
                                                   "                  A12500",
                                                   " ACCEPT            602.0"};
    // Laid over the large rows. Blanks leave a cell as it is, so row 3 can take its large middle
    // from one table and its small ends from the other. A null row has no text in that size.
    static const char* const kSmallRows[kRows] = {nullptr,
                                                   "                    DATE",
                                                   "INITIAL POS             ",
                                                   "ID                   UTC",
                                                   nullptr,
                                                   nullptr,
                                                   "STANDARD/EXTENDED       ",
                                                   "NAV DATABASE EXPIRES    ",
                                                   nullptr,
                                                   "        PERF DB         ",
                                                   "        FMC VER         "};
    static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    putRows(kLargeRows, kLarge);
    putRows(kSmallRows, kSmall);
    putText(19, 0, kLarge, "%c", 1);
    putText(0, 10, kLarge, "%c", 3);
    // Read once, so that the date and the time come from the same moment.
    const CQelTime now = currentTime();
    // The year goes in first with four digits in columns 20 to 23. The day and month that follow
    // fill columns 15 to 21 and cover the first two, which turns 2026 into 26.
    putText(20, 2, kLarge, "%04d", now.year);
    // Day and month are stored from 0, so 15 June is day 14 and month 5. The double remainder
    // keeps the index within 0 to 11 even for a negative month.
    putText(15, 2, kLarge, "%02d-%s-", now.day + 1, kMonths[(now.month % 12 + 12) % 12]);
    putText(16, 4, kLarge, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    // Without a vehicle the position fields stay blank and the rest of the page is still drawn.
    if (const CVehicle* v = vehicle()) {
        putLatitude(0, 4, v->position().latitude);
        putLongitude(0, 5, v->position().longitude.value);
    }
    // One letter colours one cell, so each string is as long as a row and has to be kept in step
    // with the columns of the texts above.
    static const char* const kMasks[kRows] = {
        "yyyggggggggggggggggggggg", "bbbbbbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbyyyyyyyyyyyy", "bbbgggggggggggggbbbbbbbb",
        "yyyyyyyyyyyyyyyyyyyyyyyy", "yyyyyyyyyyyyyyyyyyyyyyyy", "ggggggggggggggggggaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbb",
        "gggggggggggggaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbb", "wwwwwwwwbbbbbbbbbggggggg"};
    maskRows(kMasks);
    render();
}

void CFMSys::drawFlightPlan() {
    const CFlightPlan* plan = flightPlan();
    const int count = waypointCount(plan);
    // Rounds up: 5 waypoints make one page, 6 make two and none make zero.
    const int pages = (count + 4) / 5;
    // Pages count from 0, so the number one past the last list page stands for the summary.
    // Setting it back to pages stops repeated presses from running on, and also serves when the
    // plan has become shorter. An empty plan shows the summary straight away.
    if (page >= pages) {
        page = pages;
        drawFlightPlanSummary();
        return;
    }
    clearScreen();
    // The slash sits at column 15, between the page number in 13 and 14 and the page count in 16
    // and 17, which are written separately below.
    putText(0, 0, kLarge, "%s", "      FPL      /        ");
    static const char* const kSmallRows[kRows] = {nullptr,
                                                   " HDG                    ",
                                                   "                    DEL ",
                                                   nullptr,
                                                   "                   INFO ",
                                                   nullptr,
                                                   "                   TUNE ",
                                                   nullptr,
                                                   "                  OVFLY ",
                                                   nullptr,
                                                   nullptr};
    putRows(kSmallRows, kSmall);
    putText(19, 0, kLarge, "%c", 1);
    putText(13, 0, kLarge, "%2d", page + 1);
    putText(16, 0, kLarge, "%2d", pages);
    if (const CVehicle* v = vehicle()) putText(4, 1, kSmall, "%3d", truncated(v->magneticHeading()));
    putText(7, 1, kLarge, "%c", kDegree);
    // The second condition ends a page that is not full: with 7 waypoints, page 1 shows indexes 5
    // and 6. The body runs only when count is above 0, which needs a plan, so plan is not null
    // inside it.
    for (int i = 0; i < 5 && 5 * page + i < count; ++i) {
        const int index = 5 * page + i;
        const CFPWaypoint* w = waypointAt(*plan, index);
        // Waypoints take the even rows 2 to 10, and the leg to the next one goes in the odd row
        // below.
        const int row = 2 + 2 * i;
        char id[9];
        identifierOf(*w, id);
        putText(0, row, kSmall, "%2d", index + 1);
        putText(3, row, kLarge, "%s", id);
        // The first waypoint is where the flight starts, so it gets no arrival time.
        if (index > 0) putText(12, row, kSmall, "%02d:%02d", w->arrivalTime.hour, w->arrivalTime.minute);
        // The last waypoint has no leg after it. For the fifth on a page the leg row would be 11,
        // below the screen, and putText drops text there, so that leg is not shown on a full page.
        if (index + 1 < count) {
            putText(5, row + 1, kSmall, "%3d", truncated(w->getLegMagneticCourse()));
            putText(8, row + 1, kLarge, "%c", kDegree);
            // The distance is cut to whole miles: 30000 feet is 4.94 and shows as 4.
            putText(9, row + 1, kSmall, "%6d", truncated(w->legDistance * kNmPerFoot));
            putText(15, row + 1, kSmall, "NM");
        }
    }
    putColours(0, 0, "yyyggggggggggggggggggggg");
    putColours(0, 1, "bbbbbbbbbbbbbbbbbaaaaaaa");
    // Even rows hold waypoints and odd rows legs, each with its own mask. The last seven columns
    // are the same in both, where the labels of the line keys stand.
    for (int row = 2; row < kRows; ++row)
        putColours(0, row, row % 2 ? "wwbbbbbbbbbbbbbbbaaaaaaa" : "wwggggggggggbbbbbaaaaaaa");
    render();
    // Given in pixels and laid over the rendered cells, so it follows render. It separates the
    // list from the key labels.
    straightLine(columnCentre(17), rowCentre(1), columnCentre(17), rowCentre(10), kLineColour);
}

// Reached from drawFlightPlan, which has already limited the page number. With no plan or an empty
// one, the labels are drawn without values.
void CFMSys::drawFlightPlanSummary() {
    clearScreen();
    static const char* const kLargeRows[kRows] = {"      FPL  SUMMARY      ",
                                                   nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   "   :                :   ",
                                                   nullptr,
                                                   "   :                :   ",
                                                   nullptr,
                                                   nullptr,
                                                   "          LBS   MIN FUEL",
                                                   nullptr};
    static const char* const kSmallRows[kRows] = {nullptr,
                                                   "DEPART            ARRIVE",
                                                   "             NM         ",
                                                   "ETD UTC          ETA UTC",
                                                   "           +            ",
                                                   "    LCL             LCL ",
                                                   nullptr,
                                                   "TAS[MAN]        RESERVES",
                                                   nullptr,
                                                   "FF[MAN]                 ",
                                                   nullptr};
    putRows(kLargeRows, kLarge);
    putRows(kSmallRows, kSmall);
    // The count has to be tested as well as the pointer, because drawSummaryValues dereferences
    // the first and last waypoints without a check.
    if (const CFlightPlan* plan = flightPlan(); plan && plan->waypoints.count() > 0) drawSummaryValues(*plan);
    static const char* const kMasks[kRows] = {
        "gggggggggggggggggggggggg", "bbbbbbbbbbbbbbbbbbbbbbbb", "gggggggyyyyyyyyyyggggggg", "bbbbbbbbbbbbbbbbbbbbbbbb",
        "yyyyyyyyyyyyyyyyyyyyyyyy", "yyyybbbbbbyyyyyyyyyybbbb", "yyyyyyyyyyyyyyyyyyyyyyyy", "aaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaa"};
    maskRows(kMasks);
    render();
}

// Needs a plan with at least one waypoint. With exactly one, first and last are the same object
// and both sides show the same place.
void CFMSys::drawSummaryValues(const CFlightPlan& plan) {
    const CFPWaypoint& first = *plan.getFirstWaypoint();
    const CFPWaypoint& last = *plan.getLastWaypoint();
    // The local time offset, in hours, from a longitude in arc-seconds east.
    const auto offsetHours = [](const CFPWaypoint& w) { return (1296000.0 - w.position.longitude.value) / 15.0 / 3600.0; };
    const auto putLocal = [this](int column, int row, const CQelTime& utc, double hours) {
        SDuration shift;
        const auto seconds = static_cast<std::int32_t>(hours * 3600.0);
        shift.set(0, 0, 0, seconds / 3600, seconds / 60 % 60, seconds % 60, 0);
        const CQelTime local = utc.plus(shift);
        putText(column, row, kLarge, "%02d:%02d", local.hour, local.minute);
    };
    char id[9];
    putText(19, 0, kLarge, "%c", 1);
    identifierOf(first, id);
    putText(1, 2, kLarge, "%s", id);
    putText(1, 4, kLarge, "%02d:%02d", first.departureTime.hour, first.departureTime.minute);
    putText(0, 5, kLarge, "%+3d", rounded(offsetHours(first)));
    putLocal(1, 6, first.departureTime, offsetHours(first));
    // Miles are added up with their fractions and cut only once, when shown. Four legs of 30000
    // feet give 19.75 and show as 19, while the list page shows 4 for each of them.
    double total = 0.0;
    for (std::uint32_t i = 1; i <= plan.waypoints.count(); ++i) total += plan.waypoints.at(i)->legDistance * kNmPerFoot;
    putText(7, 2, kLarge, "%6d", truncated(total));
    identifierOf(last, id);
    putText(19, 2, kLarge, "%s", id);
    putText(18, 4, kLarge, "%02d:%02d", last.arrivalTime.hour, last.arrivalTime.minute);
    putText(16, 5, kLarge, "%+3d", rounded(offsetHours(last)));
    putLocal(18, 6, last.arrivalTime, offsetHours(last));
    // Both times include their dates, so a flight over midnight comes out right: 23:30 to 01:15 on
    // the next day is 6300 seconds, shown as 1 hour and 45 minutes.
    const std::int64_t flight = secondsOf(last.arrivalTime) - secondsOf(first.departureTime);
    // The sign is taken off before the split into hours and minutes, as it has a cell of its own.
    const std::int64_t span = flight < 0 ? -flight : flight;
    putText(9, 4, kSmall, "%2d", static_cast<int>(span / 3600));
    // Column 11 already holds a plus from the fixed text, which stays when there are no values.
    // Here it is overwritten with the real sign, between the hours in 9 and 10 and the minutes in
    // 12 and 13.
    putText(11, 4, kSmall, "%s", flight < 0 ? "-" : "+");
    putText(12, 4, kSmall, "%2d", static_cast<int>(span / 60 % 60));
}

// The values come in two parts: those of the route need a plan, while drawNavAlways needs only a
// vehicle. Without a plan the page still shows speed, heading and wind.
void CFMSys::drawNav() {
    clearScreen();
    // The colons stand at column 15, just where the clock times written at column 13 have theirs.
    // They remain as placeholders when a time is absent.
    static const char* const kLargeRows[kRows] = {"       NAV  1/2         ",
                                                   nullptr,
                                                   "               :        ",
                                                   nullptr,
                                                   "               :        ",
                                                   nullptr,
                                                   "               :        ",
                                                   nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   nullptr};
    static const char* const kSmallRows[kRows] = {nullptr,
                                                   nullptr,
                                                   "FR                  HDG ",
                                                   nullptr,
                                                   "TO                 MNVR ",
                                                   "              +         ",
                                                   "NX                      ",
                                                   nullptr,
                                                   "XTK[E]         GS       ",
                                                   "               BRG      ",
                                                   "WIND           TKE      "};
    putRows(kLargeRows, kLarge);
    putRows(kSmallRows, kSmall);
    putText(16, 0, kLarge, "%c", 1);
    putText(23, 9, kLarge, "%c", kDegree);
    putText(23, 10, kLarge, "%c", kDegree);
    if (const CFlightPlan* plan = flightPlan()) drawNavValues(*plan);
    drawNavAlways();
    static const char* const kMasks[kRows] = {
        "gggggggggggggggggggggggg", "bbbbbbbbbbbbbbbbbbbbbbbb", "bbbggggggggggggggggaaaaa", "mmmmmmmmmmmmmmmmmmmaaaaa",
        "bbbggggggggggggggggaaaaa", "mmmmmmmmmmmmmmmmmmmaaaaa", "bbbggggggggggggggggaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbb",
        "bbbbgbggggggggbbbbgggggg", "bbbbbbbbbgggggbbbbgggggg", "bbbbggggggggggbbbbgggggg"};
    maskRows(kMasks);
    render();
    // Both lines are drawn on the rendered pixels. The upright one ends where the level one
    // crosses at row 7, and the level one ends on the last pixel of column 23, which is why 1 is
    // subtracted.
    straightLine(columnCentre(18), rowCentre(1), columnCentre(18), rowCentre(7), kLineColour);
    straightLine(originX, rowCentre(7), originX + kColumns * cellWidth - 1, rowCentre(7), kLineColour);
}

void CFMSys::drawNavValues(const CFlightPlan& plan) {
    // Dereferenced without a test: the caller got the plan from flightPlan(), which returns one
    // only when there is a vehicle.
    const CVehicle& v = *vehicle();
    const SPosition& here = v.position();
    // Any of the three may be null, for example near the end of the plan. Each block below tests
    // the ones it uses, and the fields of the others stay empty.
    const CFPWaypoint* from = plan.getCurrentWaypoint();
    const CFPWaypoint* to = plan.getNextWaypoint();
    const CFPWaypoint* next = plan.getWaypointAfterNext();
    // One reading serves the clock field and both estimates, so they cannot differ by a tick.
    const CQelTime now = currentTime();
    const std::int64_t nowSeconds = secondsOf(now);
    putText(13, 2, kLarge, "%02d:%02d", now.hour, now.minute);
    char id[9];
    const CFPWaypoint* const shown[3] = {from, to, next};
    // The waypoint being left, the one ahead and the one after it go to rows 2, 4 and 6. The odd
    // rows between them describe the legs.
    for (int i = 0; i < 3; ++i)
        if (shown[i]) {
            identifierOf(*shown[i], id);
            putText(3, 2 + 2 * i, kLarge, "%s", id);
        }
    // The magnetic course between two places, degrees, truncated.
    const auto course = [&v](const SPosition& a, const SPosition& b) {
        // Taking off the variation can leave the circle, so the wrap comes after it: course 5 with
        // variation 10 gives -5, shown as 355.
        return truncated(wrap360(a.courseTo(b) * kDegreesPerRadian - v.getMagneticVariation()));
    };
    // The speed toward a place along a direction: our wind term points where the wind comes
    // from, so a tailwind adds to the speed.
    const auto closing = [&v](const SVector& direction) { return v.airspeed() - v.windTerm().dot(direction); };
    const auto toClock = [](std::int64_t seconds) {
        // Brings a count of seconds into one day: 23:50 plus 20 minutes is 87000 seconds, which
        // leaves 600 and reads 00:10. The second remainder covers negative counts.
        const std::int64_t day = ((seconds % 86400) + 86400) % 86400;
        return std::pair<int, int>(static_cast<int>(day / 3600), static_cast<int>(day / 60 % 60));
    };
    // Declared outside the block because the estimate for the waypoint after next adds it. It
    // stays 0 when no time to the next waypoint could be worked out.
    std::uint32_t toGo = 0;
    if (from && to) {
        // The offset is measured from the line between the two waypoints and not from the
        // vehicle's own course. Above zero means right of the leg.
        const CSegment leg(from->position, to->position);
        const double xtk = leg.crossTrackDistance(here) * kNmPerFoot;
        putText(7, 8, kSmall, xtk > 10.0 ? "%c%.1f" : "%c%.2f", xtk > 0.0 ? 'R' : 'L', std::fabs(xtk));
        putText(1, 3, kSmall, "%03d%c", course(from->position, to->position), kDegree);
        const double distance = greatCircleDistance(here, to->position);
        putText(6, 3, kSmall, "%03dNM", truncated(distance * kNmPerFoot));
        const double speed = closing(unitToward(to->position, here));
        // Tests the size and not the sign, so slow closing gives dashes and never a division by
        // almost nothing. Moving away faster than the limit passes the test, and its negative time
        // turns into a huge unsigned one.
        if (std::fabs(speed) > kMinimumClosing) {
            toGo = unsignedSeconds(distance / speed);
            // Up to 60 whole minutes are shown: 3630 seconds reads 60:30, and 3660 seconds already
            // gives the plus signs. A waypoint left behind ends here too, through its huge count.
            if (toGo / 60 > 60)
                putText(12, 3, kSmall, "++:++");
            else
                putText(12, 3, kSmall, "%02u:%02u", toGo / 60, toGo % 60);
            // Only whole hours and minutes of the time to go are added, so its odd seconds are
            // dropped: 630 seconds add 10 minutes. The clock's own seconds still count.
            const auto [h, m] = toClock(nowSeconds + std::int64_t{toGo / 3600} * 3600 + (toGo / 60 % 60) * 60);
            putText(13, 4, kLarge, "%02d:%02d", h, m);
        } else {
            putText(12, 3, kSmall, "--:--");
            putText(13, 4, kLarge, "--:--");
        }
    }
    if (to && next) {
        putText(1, 5, kSmall, "%03d%c", course(to->position, next->position), kDegree);
        const double distance = greatCircleDistance(to->position, next->position);
        putText(6, 5, kSmall, "%03dNM", truncated(distance * kNmPerFoot));
        // Worked out anew from the direction of the second leg, as the same wind helps or hinders
        // it differently.
        const double speed = closing(unitToward(next->position, to->position));
        if (std::fabs(speed) > kMinimumClosing) {
            // Total time from now: the time to the next waypoint, already in whole seconds, plus
            // the leg after it. With 600 and 600.005 the sum is cut to 1200.
            const std::uint32_t toNext = unsignedSeconds(static_cast<double>(toGo) + distance / speed);
            const std::int64_t estimate = nowSeconds + std::int64_t{toNext / 3600} * 3600 + (toNext / 60 % 60) * 60;
            const std::int64_t planned = secondsOf(next->arrivalTime);
            // Plus means that the plan puts the arrival at or after the estimate, so the vehicle
            // is on time or early. Minus means it is late.
            const char sign = planned >= estimate ? '+' : '-';
            const std::int64_t late = planned >= estimate ? planned - estimate : estimate - planned;
            // Two digits of minutes hold up to 99:59. A difference of 5999 seconds reads 99+59,
            // and 6000 gives plus signs around the sign, which keeps its column.
            if (late / 60 >= 100)
                putText(12, 5, kSmall, "++%c++", sign);
            else
                putText(12, 5, kSmall, "%02d%c%02d", static_cast<int>(late / 60), sign, static_cast<int>(late % 60));
            // This is the planned arrival from the flight plan, whereas row 4 shows an estimate
            // worked out from the present speed. The field between them gives the difference for
            // this waypoint.
            putText(13, 6, kLarge, "%02d:%02d", next->arrivalTime.hour, next->arrivalTime.minute);
        } else {
            putText(13, 6, kLarge, "--:--");
            putText(12, 5, kSmall, "--:--");
        }
    }
}

void CFMSys::drawNavAlways() {
    const CVehicle* v = vehicle();
    // Called on every drawing of the page, also when the unit has no vehicle, so it does its own
    // test.
    if (!v) return;
    putText(20, 8, kSmall, "%3d", rounded(v->velocityWorld().length() * kKnotsPerFps));
    putText(20, 9, kSmall, "%3d", rounded(v->magneticHeading()));
    // The wind term points where the wind comes from: ahead of the nose it is a headwind.
    const double head = v->windBody().z * kKnotsPerFps;
    // Still air goes to the other branch and reads as a tailwind of 000.
    if (head > 0.0)
        putText(0, 9, kSmall, "Headwind %03d", rounded(head));
    else
        putText(0, 9, kSmall, "Tailwind %03d", rounded(-head));
    // Speed comes first and direction second, with a T after it. The speed is rounded and the
    // direction cut.
    putText(5, 10, kSmall, "%03d/%03dT", rounded(v->windSpeed() * kKnotsPerFps), truncated(v->windDirection()));
}

void CFMSys::drawDirectTo() {
    clearScreen();
    putText(0, 0, kLarge, "%s", "        DTO  /          ");
    static const char* const kSmallRows[kRows] = {nullptr,
                                                   "      DIRECT            ",
                                                   "                   LEFT ",
                                                   nullptr,
                                                   "                  RIGHT ",
                                                   nullptr,
                                                   "                   AUTO ",
                                                   nullptr,
                                                   "                HOLDING ",
                                                   nullptr,
                                                   " PVOR            RETURN "};
    putRows(kSmallRows, kSmall);
    // Without a plan the title keeps its bare slash and the list stays empty, but the entry field
    // still works.
    if (const CFlightPlan* plan = flightPlan()) {
        const int count = waypointCount(plan);
        // Eight waypoints fit a page, in rows 2 to 9: 8 give one page and 9 give two.
        const int pages = (count + 7) / 8;
        if (page >= pages) page = pages;
        putText(11, 0, kLarge, "%2d/%2d", page + 1, pages);
        char id[9];
        for (int i = 0; i < 8 && 8 * page + i < count; ++i) {
            const int index = 8 * page + i;
            identifierOf(*waypointAt(*plan, index), id);
            putText(0, 2 + i, kLarge, "%2d", index + 1);
            // The marker belongs to the first waypoint of the plan and not to the first line of
            // each page, so it appears on page 0 alone.
            if (index == 0) putText(2, 2 + i, kLarge, ">");
            putText(3, 2 + i, kLarge, "%s", id);
        }
    }
    // Drawn straight from the key buffer on each frame. The keys allow eight characters, so the
    // text ends at column 20 at the latest.
    putText(13, 1, kLarge, "%s", scratchpad);
    putColours(0, 0, "yyyggggggggggggggggggggg");
    putColours(0, 1, "wwwbbbbbbbbbbggggggggggg");
    // The waypoint rows 2 to 9 share one mask, so it is given once for the range.
    fillRow(2, 9, "wwwgggggggggggggaaaaaaaa");
    putColours(0, 10, "aaaaaaaaaaaaaaaaaaaaaaaa");
    render();
    // Works on the finished pixels, adding to the text as well as to the background of the field.
    // Before render there would be no new pixels to brighten.
    brightenEntryField();
}

void CFMSys::drawDisplayMenu() {
    clearScreen();
    static const char* const kLargeRows[kRows] = {nullptr,
                                                   nullptr,
                                                   "                 BRIGHT ",
                                                   nullptr,
                                                   "                    DIM ",
                                                   nullptr,
                                                   "                 CANCEL ",
                                                   nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   "                    OFF "};
    putRows(kLargeRows, kLarge);
    putText(0, 8, kSmall, "%s", "                DISPLAY ");
    // Marks the rows that have a working key on the right side. Row 8 holds only the heading
    // DISPLAY and gets no mark.
    for (int row : {2, 4, 6, 10}) putText(23, row, kLarge, "%c", 2);
    fillRow(0, 7, "wwwwwwwwwwwwwwwwwwwwwwww");
    putColours(0, 8, "wwwwwwwwwwwwwwwwaaaaaaaa");
    fillRow(9, 10, "wwwwwwwwwwwwwwwwwwwwwwww");
    render();
}

// The two choices stand at the same keys as BRIGHT and DIM on the menu. The page has to be redrawn
// when the screen changes, or the labels would not match what the keys do.
void CFMSys::drawConfirmOff() {
    clearScreen();
    putText(0, 2, kLarge, "%s", "            CONFIRM OFF ");
    putText(0, 4, kLarge, "%s", "                 CANCEL ");
    for (int row : {2, 4}) putText(23, row, kLarge, "%c", 2);
    fillRow(0, kRows - 1, "wwwwwwwwwwwwwwwwwwwwwwww");
    render();
}
