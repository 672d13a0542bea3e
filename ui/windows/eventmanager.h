// The log-book event manager and the language list read at start-up. The log book has not
// joined yet: the manager holds no events.
#pragma once

class CEventManager {
public:
    virtual ~CEventManager() = default;
};
extern CEventManager* eventManager;

// Reads "data\Languages.dat" when it is there.
void readLanguageList();
