// Fuzz support for panels of gauges: the work folder's "data" and "art", the art every panel
// loads (dividers and attention arrows) and the art the seeds name: a panel picture
// "fzpanel.pbm", a face "fzface.pbm" and a set of ten frames "fzframes.pbg".
#pragma once

#include <filesystem>
#include <vector>

#include "engine/testing/pbm_files.h"

inline void writePanelFuzzArt() {
    std::filesystem::create_directories("data");
    std::filesystem::create_directories("art");
    for (const char* name :
         {"divileft.pbm", "divirght.pbm", "arrowul.pbm", "arrowll.pbm", "arrowur.pbm", "arrowlr.pbm"})
        pbmfiles::writePbm(std::filesystem::path("art") / name, pbmfiles::solid(6, 8, 3));
    pbmfiles::writePbm("art/fzpanel.pbm", pbmfiles::solid(300, 200, 7));
    pbmfiles::writePbm("art/fzface.pbm", pbmfiles::solid(40, 40, 9));
    pbmfiles::writePbg("art/fzframes.pbg", std::vector<pbmfiles::Rows>(10, pbmfiles::solid(12, 16, 5)));
}
