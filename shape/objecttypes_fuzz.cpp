// Feeds arbitrary bytes to the object editor as an "objects.txt" from elsewhere: a type is
// looked up by name; the answer is an entry with its file name cut to 20 characters, or a
// command error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shape/objecteditor.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("objecttypes_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    fuzztesting::writeWholeFile("objects.txt", data, size);
    CObjectEditor editor;
    for (const char* words : {"radio-mast m", "vor_station v", "hangar"}) {
        StringSB line(words);
        try {
            const SObjectType found = editor.matchObjectType(line);
            if (found.fileName.size() > CObjectEditor::kFileNameLength) std::abort();
        } catch (const CCadError&) {
        }
    }
    return 0;
}
