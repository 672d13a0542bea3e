// What the situation asks of air traffic control, which lives above it: the sites a situation
// file holds under `site`, and their completion once the file has been read. The default
// keeps no sites.
#pragma once

class CStream;

class CSituationATC {
public:
    virtual ~CSituationATC() = default;
    // Reads one `site` entry (its key line and object); false leaves the entry unread.
    virtual bool readSite(CStream& stream) {
        (void)stream;
        return false;
    }
    virtual void writeSites(CStream& stream) { (void)stream; }
    // After a situation file has been read.
    virtual void completeLoad() {}
};

// The situation world's (`CSituationWorld::atc`), else the default.
CSituationATC& situationATC();
