// The situation's world as the program fills it (`CSituationWorld`): the menu bar's pause and
// damage report, the gauges' needle store, the main window, the dome sky's picks, the ATC
// sites and the windows the key commands reach.
#pragma once

class CSituationWorld;

void installSituationSeams();
void removeSituationSeams();
CSituationWorld& programSituationWorld();
