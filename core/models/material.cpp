/*
 * Reads a material from its text record and lets a user change its constants and switches. load
 * takes an optional version line, then the line of constants with the texture name, and for
 * version 1 a quoted bump texture name; each malformed line is reported through GTFO and ends the
 * read. edit works directly on the same fields through the model tools' dialogs.
 */
#include "core/models/material.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/models/modeltools.h"
#include "support/charstream.h"
#include "support/gtfo.h"

namespace {
// Longer names are cut to 63 characters, which leaves room for the closing zero: 70 characters
// keep the first 63.
void copyName(char (&to)[64], const char* from, std::size_t length) {
    if (length > 63) length = 63;
    std::memcpy(to, from, length);
    to[length] = 0;
}
}  // namespace

void SMaterial::load(CInStream& in) {
    char line[512];
    if (readLine(in, line, sizeof line) < 0) {
        GTFO("SMaterial::load - corrupt");
        return;
    }
    int version = 0;
    // A record without a version line keeps version 0, and the line just read is already the one
    // with the constants.
    if (line[0] == 'v') {
        if (std::sscanf(line, "v%d", &version) != 1 || version < 1) {
            GTFO("SMaterial::load - corrupt");
            return;
        }
        if (version > 1) {
            GTFO("SMaterial::load - version %d, I can only handle up to version %d", version, 1);
            return;
        }
        if (readLine(in, line, sizeof line) < 0) {
            GTFO("SMaterial::load - corrupt");
            return;
        }
    }
    int used = 0;
    // %n is not counted in the result, hence 5. It stores where the name starts: "1,1,32,0,0,
    // HULL.RAW" gives used 12. If the last comma is absent used stays 0, and a line that ends
    // there has no name; both are corrupt.
    if (std::sscanf(line, "%f,%f,%f,%d,%d, %n", &diffuse, &specular, &power, &transparent, &environmentMapped, &used) !=
            5 ||
        used == 0 || line[used] == 0) {
        GTFO("SMaterial::load - corrupt");
        return;
    }
    texture = STextureRef{};
    copyName(texture.name, line + used, std::strlen(line + used));
    // Cleared for both versions, so a record without a bump line drops the bump texture of an
    // earlier load.
    bumpTexture = STextureRef{};
    if (version == 1) {
        if (readLine(in, line, sizeof line) < 0 || line[0] != '"') {
            GTFO("SMaterial::load - corrupt");
            return;
        }
        const char* end = std::strchr(line + 1, '"');
        if (!end) {
            GTFO("SMaterial::load - corrupt");
            return;
        }
        // The length leaves out both quotes: for "BUMP.RAW" in quotes the closing one is at 9, so
        // 8 characters are copied.
        copyName(bumpTexture.name, line + 1, static_cast<std::size_t>(end - line - 1));
    }
}

void SMaterial::edit(const char* partName) {
    IModelTools& tools = modelTools();
    char title[128];
    std::snprintf(title, sizeof title, "Part : %s", partName ? partName : "");
    int row = 0;
    for (;;) {
        char line[64];
        std::vector<std::string> rows;
        std::snprintf(line, sizeof line, "Diffuse constant\t%3.2f", diffuse);
        rows.emplace_back(line);
        std::snprintf(line, sizeof line, "Specular constant\t%3.2f", specular);
        rows.emplace_back(line);
        std::snprintf(line, sizeof line, "Specular power\t%3.2f", power);
        rows.emplace_back(line);
        rows.emplace_back(transparent ? "Transparent\tYes" : "Transparent\tNo");
        rows.emplace_back(environmentMapped ? "Environment map me\tYes" : "Environment map me\tNo");
        // The last picked row is passed back in, and the rows are rebuilt each round to show the
        // changed values.
        row = tools.pick(title, rows, row, nullptr, nullptr);
        // Leaving the dialog undoes nothing: each change was already written to the material.
        if (row < 0 || row > 4) return;
        float* constant = row == 0 ? &diffuse : row == 1 ? &specular : row == 2 ? &power : nullptr;
        if (constant) {
            static const char* const prompts[] = {"Enter diffuse value", "Enter specular value", "Enter power"};
            // inputNumber works on a double, so the float goes through a copy that is written back
            // only when the call returns true.
            double value = *constant;
            if (tools.inputNumber(prompts[row], value, 0, row == 2 ? 100 : 2)) *constant = static_cast<float>(value);
        } else if (row == 3) {
            transparent = !transparent;
        } else {
            environmentMapped = !environmentMapped;
        }
    }
}
