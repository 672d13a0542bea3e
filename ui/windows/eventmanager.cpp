#include "ui/windows/eventmanager.h"

CEventManager* eventManager = nullptr;

void readLanguageList() {}
