// Feeds arbitrary bytes to the editor file reader as a ".fed" of the models folder: the first
// byte picks binary (odd) or text, the rest is the file. What loads is written back in both
// modes. Texture records are restored into the work folder's "art" only under plain names.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/models/articmodel.h"
#include "shape/editors/editmodel.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("editmodel_fuzz");
    std::filesystem::create_directory("models");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every part a file names takes 1.5 MB: a few kilobytes make a tree of any shape.
    if (size == 0 || size > 4096) return 0;
    const int mode = (data[0] & 1) ? CFlightEditorFormat::kBinary : CFlightEditorFormat::kText;
    fuzztesting::writeWholeFile("models/fuzz.fed", data + 1, size - 1);
    std::unique_ptr<CEditModel> edit(CEditModel::load("fuzz.fed", mode));
    if (!edit) return 0;
    std::unique_ptr<CArticModel> model(edit->model);
    if (edit->baseName[CEditModel::kBaseNameLength] != 0) __builtin_trap();
    CFlightEditorFormat format;
    format.editModel = edit.get();
    format.save("back.fed", CFlightEditorFormat::kText);
    format.save("back.fed", CFlightEditorFormat::kBinary);
    return 0;
}
