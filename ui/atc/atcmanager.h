// The owner of every ATC site: radios ask it for the site behind a tuned frequency, AI pilots
// for the site of an airport; the situation steps it once a frame and streams its sites.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streamable.h"
#include "core/radio/radio.h"
#include "core/sim/situationatc.h"
#include "support/stringsb.h"
#include "ui/atc/atcsubscription.h"

class CATCSite;
class CComm;
class CRadio;
class CTuneToATC;
class StringList;

class CATCManager : public CStreamableObject {
public:
    CATCManager();
    ~CATCManager() override;
    CATCManager(const CATCManager&) = delete;
    CATCManager& operator=(const CATCManager&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void completeLoad();

    static std::uint32_t isServiceComm(std::uint32_t type) { return type & 0x2FFu; }
    CATCSite* findOrAddSiteByFreq(const CFreq& frequency, CComm* comm);
    CATCSite* findOrAddSite(const StringSB& airportKey);
    void releaseSite(CATCSite* site);
    void update(float dt);
    void listSites(StringList& out) const;
    void openTuneToATC(CRadio* radio, int radioNumber);
    void closeTuneToATC();

    std::vector<std::unique_ptr<CATCSite>> sites;
    std::unique_ptr<CTuneToATC> tuneToATC;

private:
    CATCSite* findByKey(const StringSB& key) const;
    CATCSite* addSite(const StringSB& key, bool bind);
};

// The program's one manager; none until the situation makes it.
extern CATCManager* atcManager;

// What the radios ask of ATC, answered by the program's manager.
class CATCRadioLink : public CRadioATCLink {
public:
    bool servesFacility(std::uint32_t facilityType) override { return CATCManager::isServiceComm(facilityType) != 0; }
    CATCSite* findOrAddSiteByFreq(const CFreq& frequency, CComm* station) override;
    CATCSubscription* subscribe(CATCSite* site, CRadio& radio, CComm* station, const CFreq& frequency) override;
    CATCSite* siteOf(CATCSubscription* subscription) override;
    void endSubscription(CATCSubscription* subscription) override;
    // The radio's own listener on the spectrum: the subscription's pilot side.
    std::int32_t listenerId(CATCSubscription* subscription) override;
    void setListenerId(CATCSubscription* subscription, std::int32_t id) override;
    std::int32_t conversationId(CATCSubscription* subscription) override;
    // Queues an open ATC window for closing after the frame.
    void closeATCWindow() override;
};

// The situation's sites, streamed and completed by the program's manager.
class CATCSituationLink : public CSituationATC {
public:
    bool readSite(CStream& stream) override;
    void writeSites(CStream& stream) override;
    // The sites complete their load, then the tune-to-ATC dialogue closes.
    void completeLoad() override;
};
