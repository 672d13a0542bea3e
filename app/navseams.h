// What the navigation reaches above it: the magnetic model with the situation's date for the
// positions' variation, and the navigation-data manager's ILS for the runways.
#pragma once

class CQelTime;

// The situation's simulated date; false without a situation.
bool situationDate(CQelTime& date);

void installNavigationSeams();
void removeNavigationSeams();
