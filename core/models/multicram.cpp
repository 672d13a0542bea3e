/*
 * Goes over the designer's parts twice. The first pass takes every part out as a separate model,
 * because writeModel stores one of them as the designer's whole model. The second fits each part
 * to the binary file under its name and writes it, then repeats this for the lettered files that
 * exist. Both passes report through print, which shares one screen row that run resets at the
 * start.
 */
#include "core/models/multicram.h"

#include <cstdio>
#include <string>

#include "core/base/podset.h"
#include "core/models/modeltools.h"
#include "support/charstream.h"
#include "support/gtfo.h"

namespace multicram {

constexpr int kRowHeight = 11;

bool modelFileExists(const char* name) {
    CInStreamFile file;
    const bool found = file.open("models", name, 1) && file.isOpen();
    file.close();
    return found;
}

}  // namespace multicram

using namespace multicram;

// Clears once the next line would not fit: at a height of 480 the limit is 469, so the line at row
// 462 moves the row to 473 and it restarts at 0.
void CMultiCram::print(const char* text) {
    IModelTools& tools = modelTools();
    tools.showTextLine(row_, text);
    row_ += kRowHeight;
    if (row_ > tools.textScreenHeight() - kRowHeight) {
        tools.clearTextScreen();
        row_ = 0;
    }
}

void CMultiCram::writeModel(int model, const char* base) {
    IModelTools& tools = modelTools();
    tools.storeDesignerPartModel(model);
    tools.saveDesignerModel((std::string(base) + ".mdl").c_str());
    tools.writeDesignerBinary((std::string(base) + ".bin").c_str(), 'N', 'Y');
}

int CMultiCram::run() {
    IModelTools& tools = modelTools();
    char line[320];
    row_ = 0;
    tools.clearTextScreen();
    const int count = tools.designerPartCount();
    for (int i = 0; i < count; ++i) {
        if (!tools.takeDesignerPartModel(i)) {
            // Comes before the fatal report, so the parts taken so far are released whether or not
            // GTFO returns.
            tools.freeDesignerPartModels();
            GTFO("CMultiCram::run - Out of memory");
            return 0;
        }
        std::snprintf(line, sizeof line, "Found model : %s", tools.designerPartModelName(i).c_str());
        print(line);
    }
    for (int i = 0; i < count; ++i) {
        const std::string name = tools.designerPartModelName(i);
        // Must come before writeModel, which writes the same .bin file that the size is matched
        // to.
        if (tools.fitDesignerPartModel(i, (name + ".bin").c_str()))
            std::snprintf(line, sizeof line, "Sizing %s to existing .BIN file", name.c_str());
        else
            std::snprintf(line, sizeof line, "%s is a new model.", name.c_str());
        print(line);
        writeModel(i, name.c_str());
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            const std::string variant = name + letter;
            if (!modelFileExists((variant + ".bin").c_str())) continue;
            tools.fitDesignerPartModel(i, (variant + ".bin").c_str());
            std::snprintf(line, sizeof line, "Found clone of different size : %s", variant.c_str());
            print(line);
            writeModel(i, variant.c_str());
        }
    }
    tools.freeDesignerPartModels();
    tools.showTextLine(row_, "Press any key...");
    return tools.waitForAnyKey();
}

void listMapIconArt(StringList& list) { findArtFile("mapicon.pbg", list); }
