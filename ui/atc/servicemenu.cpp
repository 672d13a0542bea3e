#include "ui/atc/servicemenu.h"

#include "core/navdb/comm.h"
#include "core/sim/airport.h"
#include "support/stringsb.h"
#include "support/translate.h"
#include "ui/atc/atcgoal.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"

void openServiceWindow(CATCGoal* goal, const SServiceMenu& menu) {
    if (findDesktopWindow<CATCWindow>(kATCWindowId)) return;
    StringList headings;
    if (menu.heading && showServiceNamesOn()) {
        StringSB heading(translateText(menu.heading));
        heading.fillText(menu.fill ? menu.fill : "");
        headings.append(new StringSB(heading));
    }
    for (const char* notice : menu.notices) headings.append(new StringSB(translateText(notice)));
    StringList requests;
    for (const char* request : menu.requests) requests.append(new StringSB(translateText(request)));
    new CATCWindow(&headings, &requests, goal);
}

const CComm* airportComm(const CAirport* airport, std::uint32_t bit) {
    if (!airport) return nullptr;
    const CCommList& comms = airport->comms;
    for (std::uint32_t i = 1; i <= comms.count(); ++i)
        if (const CComm* comm = comms.at(i); comm && (comm->flags & bit)) return comm;
    return nullptr;
}
