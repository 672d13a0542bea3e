/*
 * Keeps the list of ATC sites, one for an airport key found by lookup and a new one for every
 * tuning of a centre. A site lives while it has a subscription or an AI reference; releaseSite
 * only lowers the count, and update does the removing. Saving and loading go through writeBody and
 * handleTag, which must agree on the order of tag, key and body, with completeLoad as a separate
 * pass afterwards. The link classes at the end reach all this through the global atcManager and do
 * nothing, or give an empty answer, when it is null.
 */
#include "ui/atc/atcmanager.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/airport/runway.h"
#include "core/navdb/comm.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcwindow.h"
#include "ui/atc/tunetoatc.h"
#include "ui/toolkit/windowsearch.h"

CATCManager* atcManager = nullptr;

namespace {

// The situation closes an open ATC window after the frame.
void queueATCWindowClose() {
    if (CATCWindow* window = findDesktopWindow<CATCWindow>(kATCWindowId)) window->queueClose();
}

}  // namespace

CATCManager::CATCManager() = default;
CATCManager::~CATCManager() = default;

CATCSite* CATCManager::findByKey(const StringSB& key) const {
    for (const auto& site : sites)
        if (std::strcmp(site->airportKey.text(), key.text()) == 0) return site.get();
    return nullptr;
}

// The vector holds unique_ptrs, so the returned pointer stays good when the list grows, until the
// site itself is erased. With bind false there is no setup call, and airportKey remains as
// constructed.
CATCSite* CATCManager::addSite(const StringSB& key, bool bind) {
    auto site = std::make_unique<CATCSite>();
    if (bind) site->setup(key);
    site->manager = this;
    sites.push_back(std::move(site));
    return sites.back().get();
}

// The frequency plays no part in the choice; the comm's flags and airport key decide. No AI
// reference is added, so a new site must get a subscription before the next update or it is
// dropped.
CATCSite* CATCManager::findOrAddSiteByFreq(const CFreq&, CComm* comm) {
    if (!comm) return nullptr;
    // A comm record names its airport by the airport's key (its name is the facility's). A
    // centre keeps an empty key, so every tuning of one makes its own site.
    const bool centre = (comm->flags & CComm::kCenter) != 0;
    if (!centre)
        if (CATCSite* found = findByKey(comm->airportKey)) return found;
    return addSite(comm->airportKey, !centre);
}

CATCSite* CATCManager::findOrAddSite(const StringSB& airportKey) {
    CATCSite* site = findByKey(airportKey);
    if (!site) site = addSite(airportKey, true);
    ++site->aiReferences;
    return site;
}

// Compares addresses before touching the site, so a pointer that is not in the list is never
// dereferenced. A site whose count reaches zero stays listed until the next update.
void CATCManager::releaseSite(CATCSite* site) {
    for (const auto& s : sites)
        if (s.get() == site) {
            --site->aiReferences;
            return;
        }
}

void CATCManager::update(float dt) {
    for (std::size_t i = 0; i < sites.size();) {
        CATCSite& site = *sites[i];
        if (site.subscriptionCount() > 0 || site.aiReferences != 0) {
            site.update(dt);
            ++i;
        } else {
            // The erase shifts the next site into slot i, so i stays put. With sites A, B, C and B
            // idle at i = 1, C moves to slot 1 and is looked at next.
            sites.erase(sites.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (!tuneToATC) return;
    if (CVehicle* vehicle = userVehicle()) tuneToATC->update(*vehicle);
    // Destroyed here, once its own update has returned, and not from inside that call.
    if (tuneToATC->finished) tuneToATC.reset();
}

void CATCManager::listSites(StringList& out) const {
    int n = 0;
    for (const auto& site : sites) {
        char line[256];
        std::snprintf(line, sizeof line, "%d: %s, %d ai ref, %d subs", n++, site->name().text(),
                      static_cast<int>(site->aiReferences), static_cast<int>(site->subscriptionCount()));
        out.append(new StringSB(line));
    }
}

void CATCManager::openTuneToATC(CRadio* radio, int radioNumber) {
    // A dialogue already open wins: the new radio and number are ignored until it has been reset.
    if (!tuneToATC) tuneToATC = std::make_unique<CTuneToATC>(radio, radioNumber);
}

void CATCManager::closeTuneToATC() {
    queueATCWindowClose();
    tuneToATC.reset();
}

int CATCManager::handleTag(const char* tagText, CStream& stream) {
    if (std::memcmp(tagText, "site", 4) != 0) return CStreamableObject::handleTag(tagText, stream);
    StringSB key;
    stream.readString(key);
    // There is no lookup by key, so each site tag adds a site. The key comes before the body, as
    // writeBody puts it, because setup needs it.
    CATCSite* site = addSite(key, true);
    site->readFrom(stream, 1);
    return kHandled;
}

void CATCManager::writeBody(CStream& stream) {
    for (const auto& site : sites) {
        StringSB comment(" ATC Site: ");
        comment.appendText(site->name().text());
        comment.appendText(" ");
        stream.writeTag("site", comment.text());
        stream.writeString(site->airportKey);
        site->writeTo(stream, nullptr, nullptr);
    }
}

void CATCManager::completeLoad() {
    for (const auto& site : sites) site->completeLoad();
}

CATCSite* CATCRadioLink::findOrAddSiteByFreq(const CFreq& frequency, CComm* station) {
    return atcManager ? atcManager->findOrAddSiteByFreq(frequency, station) : nullptr;
}

CATCSubscription* CATCRadioLink::subscribe(CATCSite* site, CRadio& radio, CComm* station, const CFreq& frequency) {
    return site ? site->subscribe(radio, station, frequency) : nullptr;
}

CATCSite* CATCRadioLink::siteOf(CATCSubscription* subscription) { return subscription ? subscription->site : nullptr; }

void CATCRadioLink::endSubscription(CATCSubscription* subscription) {
    if (subscription && subscription->site) subscription->site->unsubscribe(subscription);
}

std::int32_t CATCRadioLink::listenerId(CATCSubscription* subscription) {
    return subscription ? subscription->pilotListenerId : -1;
}

void CATCRadioLink::setListenerId(CATCSubscription* subscription, std::int32_t id) {
    if (subscription) subscription->pilotListenerId = id;
}

void CATCRadioLink::closeATCWindow() { queueATCWindowClose(); }

std::int32_t CATCRadioLink::conversationId(CATCSubscription* subscription) {
    return subscription ? subscription->subscriberNumber : 0;
}

bool CATCSituationLink::readSite(CStream& stream) {
    if (!atcManager) return false;
    atcManager->handleTag("site", stream);
    return true;
}

void CATCSituationLink::writeSites(CStream& stream) {
    if (atcManager) atcManager->writeBody(stream);
}

void CATCSituationLink::completeLoad() {
    if (!atcManager) return;
    atcManager->completeLoad();
    atcManager->closeTuneToATC();
}
