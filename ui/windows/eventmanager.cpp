/*
 * Forwards the start-up request for a language list to startupLanguage.
 */
#include "ui/windows/eventmanager.h"

#include "ui/windows/languageinfo.h"

void readLanguageList() { startupLanguage(); }
