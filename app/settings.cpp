#include "app/settings.h"

int disableVisualFx = 0;
