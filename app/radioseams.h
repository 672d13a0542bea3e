// What the radios reach above them: air traffic control's sites and window through the
// program's manager, and the radio text window's font.
#pragma once

void installRadioSeams();
void removeRadioSeams();
