// The global settings of "zyl.ini": each option is a plain global whose initial value is its
// default.
#pragma once

// SIM
extern int disableVisualFx;
