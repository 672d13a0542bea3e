// Feeds arbitrary bytes to the articulated model editor as a macro's lines, on a small model
// of three parts: each line runs through its interpreter as a macro line does, a command error
// ending that input. The words that open a nested editor or wait for the user are left out.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "core/models/testing/artic_testing.h"
#include "shape/editors/articmodeleditor.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

namespace {

CArticModel* node(CArticModel* parent, const char* name, const char* file, double x) {
    auto* made = new CArticModel;
    made->setPartName(name);
    made->setFileName(file);
    auto* part = new CArticPart;
    artictesting::fillPart(*part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, {{0, 1, 2, 3}});
    made->setPart(part);
    made->setBasePlacement(SVector(), SVector(x, 0, 0));
    if (parent) parent->addChild(made);
    return made;
}

// Read with the interpreter's own tokens, so no line slips past as another word.
bool interactive(const std::string& line) {
    static const char* const kWords[] = {"print", "assign", "edit", "run", "load"};
    const StringSB words(line.c_str());
    const StringSB word = words.tokenAt(0);
    for (const char* w : kWords)
        if (word == w) return !(word == "print") || !(words.tokenAt(1) == "names");
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("articmodeleditor_fuzz");
    std::filesystem::create_directory("models");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 2048) return 0;
    CArticModel* root = node(nullptr, "body", "body.bin", 0);
    node(node(root, "wing", "wing.bin", 5), "flap", "flap.bin", 2);
    root->renumber();
    root->ComputeBoundingBox();
    CArticModelEditor editor;
    editor.model = root;
    editor.editModel.model = root;
    editor.countParts();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    try {
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, std::min<std::size_t>(end - at, kCadMacroLineLength));
            at = end + 1;
            if (line.find('\0') != std::string::npos || interactive(line)) continue;
            editor.doCommand(StringSB(line.c_str()));
        }
    } catch (const CCadError&) {
        // the rest of the macro is abandoned
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
