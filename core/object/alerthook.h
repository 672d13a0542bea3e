// The alert window through which the object framework tells the user something. The UI toolkit
// installs its alert; until then the text goes to standard error.
#pragma once

using AlertFunction = void (*)(const char* text);

AlertFunction setAlertFunction(AlertFunction function);  // null restores the default
void showAlert(const char* text);
