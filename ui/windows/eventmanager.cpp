#include "ui/windows/eventmanager.h"

void readLanguageList() {}
