/*
 * Fills the weather window from the record of one selected point and keeps it current. That record
 * is shared through selectedPointWeather, made on first use, and getWeatherStatus attaches it
 * before a read when needed. The idle call drives tick, which rewrites the time on each pass but
 * runs refreshReport only when the period is due; notify runs both at once when the waypoint
 * selection changes. The plan manager must exist before the window is made, because the
 * constructor subscribes through it and refreshReport asks it for the selection.
 */
#include "ui/windows/environment.h"

#include <cmath>
#include <cstdio>

#include "core/math/units.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/situation.h"
#include "core/weather/objweather.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/fpchecklist.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/weatherwindows.h"
#include "wincore/clock.h"

namespace {

// One ground row, fourteen rows in steps of 3000 feet and one for 60000 feet.
constexpr int kReportWindRows = 16;
constexpr int kReportCloudRows = 3;
constexpr int kReportWindWidths[] = {60, 55, 55, -1};
constexpr int kReportCloudWidths[] = {90, 80, -1};
constexpr float kReportPeriod = 30.0f;           // seconds
constexpr float kReportClearVisibility = 10.0f;  // statute miles

// Null until first use; getWeatherStatus also reads that null to recognise the first call.
CObjectWeatherData* selectedPointRecord = nullptr;

// The result is a temporary, so the pointer from its text() holds only to the end of the
// statement; callers hand it straight to a setter.
StringSB reportInt(const char* format, int value) { return StringSB(translateText(format)).fillInt(value); }

StringSB reportText(const char* format, const char* value) { return StringSB(translateText(format)).fillText(value); }

StringSB reportDecimals(const char* format, double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", value);
    return reportText(format, number);
}

// Snow is tested before rain and light before heavy, so a mask with several bits set gives one
// answer: 0x4000, 0x2000 and 0x8 together read "Heavy Snow".
const char* reportPrecipitation(std::int32_t phenomena) {
    const bool light = (phenomena & 0x2) != 0, heavy = (phenomena & 0x8) != 0;
    if (phenomena & 0x4000) return light ? "Light Snow" : heavy ? "Heavy Snow" : "Snow";
    if (phenomena & 0x2000) return light ? "Light Rain" : heavy ? "Heavy Rain" : "Rain";
    return "none";
}

// Both 0 and 1 mean clear, and a value outside 0 to 5 reads "unknown". The words are English keys
// that the caller translates.
const char* reportCover(std::int32_t cover) {
    switch (cover) {
        case 0:
        case 1:
            return "clear";
        case 2:
            return "few";
        case 3:
            return "scattered";
        case 4:
            return "broken";
        case 5:
            return "overcast";
        default:
            return "unknown";
    }
}

void fillReportWindRow(CTableList& table, int row, const char* altitude, const SWindsAloftLayer& wind) {
    table.setCellText(row, 0, altitude);
    table.setCellText(row, 1, reportInt("<<1>> deg", wind.heading).text());
    table.setCellText(row, 2, reportInt("<<1>> kts", wind.speed).text());
    // A gust of zero writes an empty text instead of skipping the cell, so an earlier gust does
    // not stay on show.
    table.setCellText(row, 3, wind.gust ? reportInt("gusting <<1>> kts", wind.gust).text() : "");
}

}  // namespace

CObjectWeatherData& selectedPointWeather() {
    if (!selectedPointRecord) selectedPointRecord = new CObjectWeatherData;  // kept for the run
    return *selectedPointRecord;
}

CObjectWeatherData* getWeatherStatus() {
    // This must be read before the next line, which creates the record.
    const bool first = selectedPointRecord == nullptr;
    CObjectWeatherData& record = selectedPointWeather();
    SPosition at;
    const CFPWaypoint* selected = uiPlanManager ? uiPlanManager->getSelectedPosition(at) : nullptr;
    // A new record is subscribed even with a waypoint selected. On later calls a selected waypoint
    // leaves the record where it is, and only the lack of one subscribes it again.
    if (first || !selected) record.subscribe(at);
    return &record;
}

CUIEnvironment::CUIEnvironment() : CZylWindow("weather.win") {
    armed = 1;
    // The first period counts from the clock's start, not from the refresh that ends this
    // constructor.
    lastFired = 0;
    period = kReportPeriod;
    // When the window has no such table, its setup is skipped and refreshReport passes over it as
    // well.
    if (CTableList* table = cloudTable()) {
        for (int width : kReportCloudWidths) table->addColumn(width, nullptr);
        table->addRows(kReportCloudRows, -1);
    }
    if (CTableList* table = windTable()) {
        for (int width : kReportWindWidths) table->addColumn(width, nullptr);
        table->addRows(kReportWindRows, -1);
    }
    uiPlanManager->subscribe(this);
    // Shown filled at once rather than blank until the first period has passed.
    updateTime();
    refreshReport();
}

CTableList* CUIEnvironment::cloudTable() { return dynamic_cast<CTableList*>(findById(makeTag("clod"))); }

CTableList* CUIEnvironment::windTable() { return dynamic_cast<CTableList*>(findById(makeTag("wind"))); }

void CUIEnvironment::updateTime() {
    int hour = 0, minute = 0, second = 0;
    if (situation) situation->situationTime.getTime(hour, minute, second);
    // The leading zero of the minutes sits in the template: 14 and 5 give "14:05 UTC". Hours are
    // not padded, so midnight reads "0:00 UTC", as does a missing situation.
    StringSB text(translateText(minute < 10 ? "<<1>>:0<<2>> UTC" : "<<1>>:<<2>> UTC"));
    text.fillInt(hour).fillInt(minute);
    setChildText(makeTag("time"), text.text());
}

void CUIEnvironment::refreshReport() {
    const CFPWaypoint* selected = uiPlanManager->getSelectedWaypoint();
    setChildText(makeTag("loca"),
                 selected ? translateText(selected->getName().text()) : translateText("No waypoint selected"));
    setChildText(makeTag("date"), situation ? translateText(situation->situationTime.formatDate().text()) : "");

    CWeatherStatus status;
    // One copy of the status serves all the fields below, so they describe the same moment.
    getWeatherStatus()->getStatus(status);
    setChildText(makeTag("prec"), translateText(reportPrecipitation(status.phenomena)));
    // The limit itself counts as clear: 10.0 reads "clear", 9.5 reads "9.50 miles".
    setChildText(makeTag("visi"), status.visibility >= kReportClearVisibility
                                      ? translateText("clear")
                                      : reportDecimals("<<1>> miles", status.visibility).text());
    StringSB altimeter = reportDecimals("<<1>>\" Hg / ", status.altimeter);
    // Rounded to the nearest whole hPa; the cast alone would cut the fraction off.
    altimeter.append(reportInt("<<1>> hPa", static_cast<int>(std::lround(status.altimeter * HPA_PER_INHG))));
    setChildText(makeTag("altm"), altimeter.text());
    setChildText(makeTag("temp"), reportInt("<<1>> C", status.temperature).text());
    setChildText(makeTag("dewp"), reportInt("<<1>> C", status.dewPoint).text());

    if (CTableList* table = windTable(); table && table->rowCount() >= kReportWindRows) {
        // The surface wind is packed as a layer so that it goes through the same row writer as the
        // winds aloft.
        fillReportWindRow(*table, 0, translateText("Ground"),
                          SWindsAloftLayer{status.windVaries, status.windHeading, status.windSpeed, status.windGust});
        for (int row = 1; row < kReportWindRows; ++row) {
            // Row n shows layer n - 1. Row 1 is 3000 ft and row 14 is 42000 ft; the last row, 15,
            // leaves the step and stands for 60000 ft.
            const int feet = row < kReportWindRows - 1 ? 3000 * row : 60000;
            fillReportWindRow(*table, row, reportInt("<<1>> ft", feet).text(), status.windsAloft[row - 1]);
        }
    }
    if (CTableList* table = cloudTable(); table && table->rowCount() >= kReportCloudRows) {
        for (unsigned layer = 0; layer < kReportCloudRows; ++layer) {
            // Layer 0 goes to row 2 and layer 2 to row 0.
            const int row = kReportCloudRows - 1 - static_cast<int>(layer);  // the highest on top
            const std::int32_t cover = status.getCloudCover(layer);
            table->setCellText(row, 0, translateText(reportCover(cover)));
            // A clear layer can still hold heights, so its cells are blanked by cover and not by
            // value.
            const bool clear = cover == 0 || cover == 1;
            const int base = static_cast<int>(status.getCloudBase(layer));
            // The top comes from getCloudReserved: a layer added from 1200 to 3400 shows 3400 ft
            // here.
            const int top = static_cast<int>(status.getCloudReserved(layer));
            table->setCellText(row, 1, clear ? "" : reportInt("<<1>> ft", base).text());
            table->setCellText(row, 2, clear ? "" : reportInt("<<1>> ft", top).text());
        }
    }
}

void CUIEnvironment::tick(std::uint32_t now) {
    // Comes before the due test so that the clock moves on between reports.
    updateTime();
    if (!isDue(now)) return;
    // Firing starts the next period at this tick: after a report at 40 seconds the next is due at
    // 70.
    fire(now);
    refreshReport();
}

void CUIEnvironment::idle() {
    CZylWindow::idle();
    tick(readTicks());
}

void CUIEnvironment::notify(std::uint32_t event, std::uint32_t subject, void* /*datum*/) {
    // Only a finished waypoint change matters; other events from the plan manager are ignored.
    if (event != makeTag("done") || subject != makeTag("wayp")) return;
    updateTime();
    refreshReport();
}

// Handles actions from controls inside this window and returns 1 for them; everything else goes to
// the base class. A table and the button beside it share a command.
int CUIEnvironment::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event != kNoticeAction || !source || source == this || !isOrContains(source))
        return CZylWindow::eventNotice(source, event, data);
    switch (source->id) {
        case makeTag("clod"):
        case makeTag("dcld"):
            runMainMenuCommand(makeTag("envc"));
            break;
        case makeTag("dloc"):
            runMainMenuCommand(makeTag("cwpt"));
            break;
        case makeTag("doth"):
            runMainMenuCommand(makeTag("envm"));
            break;
        case makeTag("dtim"):
            runMainMenuCommand(makeTag("date"));
            break;
        case makeTag("dwin"):
        case makeTag("wind"):
            // The winds dialog starts on the wind row chosen, when one is.
            if (CTableList* table = windTable(); table && table->selectionCount() > 0)
                setWindsLayer(table->selectedRow(0));
            // Runs after the layer is set, since the dialog starts from it. With no row chosen,
            // the remembered layer stays as it was.
            runMainMenuCommand(makeTag("envw"));
            break;
        default:
            return CZylWindow::eventNotice(source, event, data);
    }
    return 1;
}
