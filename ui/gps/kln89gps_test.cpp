#include "ui/gps/kln89gps.h"

#include <gtest/gtest.h>
