// Every page the receiver holds.
#pragma once

#include "ui/gps/gpsaptpages.h"
#include "ui/gps/gpscalpage.h"
#include "ui/gps/gpsdirectpages.h"
#include "ui/gps/gpsfplpage.h"
#include "ui/gps/gpsnavpages.h"
#include "ui/gps/gpsnearestpages.h"
#include "ui/gps/gpssetpages.h"
#include "ui/gps/gpsuserpage.h"
#include "ui/gps/gpsstartpages.h"
#include "ui/gps/gpswptpages.h"
