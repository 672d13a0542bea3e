// Test support for gauges: a gauge read from the body of its panel-file object, a gauge wrapper
// that keeps the lines of its help box instead of drawing them, and the user's units for the
// while.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/gaugeunits.h"
#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/framework/testing/unit_preferences.h"

// A new gauge that has read "<bgno>", the body and "<endo>".
template <class Gauge>
std::unique_ptr<Gauge> gaugeFromBody(const std::string& body) {
    auto gauge = std::make_unique<Gauge>();
    readPanelObject(*gauge, "<bgno>\n" + body + "<endo>\n");
    return gauge;
}

// A gauge whose help box keeps its four lines (missing ones empty) rather than drawing them.
template <class Gauge>
class HelpLinesOf : public Gauge {
public:
    int drawHelpBox(const char* line1, const char* line2, const char* line3, const char* line4, int) override {
        lines.clear();
        for (const char* line : {line1, line2, line3, line4}) lines.emplace_back(line ? line : "");
        return 1;
    }
    std::vector<std::string> lines;
};

