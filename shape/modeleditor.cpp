#include "shape/modeleditor.h"

std::int32_t wireframe = 1;
std::int32_t showNormals = 0;
std::int32_t whiteFaces = 0;
std::int32_t normalSize = 256;

void CModelEditor::doCommand(StringSB line) {
    const StringSB first = line.tokenAt(0);
    const StringSB second = line.tokenAt(1);
    int uses = 0;
    if (first == "show" || first == "hide") {
        const std::int32_t value = first == "show" ? 1 : 0;
        if (second == "normals") {
            showNormals = value;
            uses = 2;
        } else if (second == "white") {
            whiteFaces = value;
            uses = 2;
        }
    } else if (first == "set" && second == "normalsize") {
        normalSize = cadUnits(line.tokenAt(2).toDouble());
        uses = 3;
    } else if (first == "wireframe") {
        wireframe = !wireframe;
        uses = 1;
    }
    line.skipTokens(uses);
    CCad::doCommand(line);
}
