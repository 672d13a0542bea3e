/*
 * Checks reading of nested description files from real files in a temporary folder, and the name
 * check on its own. A small object counts the `item` tags it is handed, so the count tells how
 * many files were really read, while its last file name and its depth show where the nesting
 * stopped and that it unwound.
 */
#include "core/base/includefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

// Counts its `item` tags, wherever they were read from.
class Counter : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override {
        switch (makeTag(tagText)) {
            case makeTag("file"):
                // The nested file is read into this same object, so its tags come back through
                // this handler and share `fileName` and `depth`.
                readIncludedFile(*this, stream, fileName, depth);
                return kHandled;
            case makeTag("item"):
                ++items;
                return kHandled;
            default:
                return CStreamableObject::handleTag(tagText, stream);
        }
    }
    StringSB fileName;
    int depth = 0;
    int items = 0;
};

// The item stands before the file tag, so a file counts once even when the one it names is
// refused.
std::string including(const std::string& name) { return "<bgno>\n<item>\n<file>\n" + name + "\n<endo>\n"; }

// The description itself has no item, so only included files count. In the nested case a, b, c and
// d are read at depths 1 to 4; d still names e.txt, which is stored as the last name but not
// opened, giving four items.
TEST(IncludedFile, ReadInPlaceUpToTheNestingLimit) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // below the program folder
        const char* name;                                        // what the description names
        int items;
        const char* lastName;
    } cases[] = {
        {"found", {{"world/a.txt", "<bgno>\n<item>\n<endo>\n"}}, "a.txt", 1, "a.txt"},
        {"found whatever the case", {{"world/a.txt", "<bgno>\n<item>\n<endo>\n"}}, "A.TXT", 1, "A.TXT"},
        {"missing", {}, "none.txt", 0, "none.txt"},
        {"nested to the limit",
         {{"world/a.txt", including("b.txt")},
          {"world/b.txt", including("c.txt")},
          {"world/c.txt", including("d.txt")},
          {"world/d.txt", including("e.txt")},
          {"world/e.txt", including("f.txt")}},
         "a.txt",
         kMaxIncludeDepth,
         "e.txt"},
        {"self-including", {{"world/loop.txt", including("loop.txt")}}, "loop.txt", kMaxIncludeDepth, "loop.txt"},
        {"through another",
         {{"world/a.txt", including("b.txt")}, {"world/b.txt", including("a.txt")}},
         "a.txt",
         kMaxIncludeDepth,
         "a.txt"},
        {"parent folder", {{"../out.txt", "<bgno>\n<item>\n<endo>\n"}}, "..\\out.txt", 0, "..\\out.txt"},
        {"rooted", {{"world/a.txt", "<bgno>\n<item>\n<endo>\n"}}, "\\world\\a.txt", 0, "\\world\\a.txt"},
    };
    for (const auto& c : cases) {
        // The program folder sits one below the temporary one, so "..\" has a file to find.
        TempFolder root;
        std::filesystem::create_directories(root / "program");
        for (const auto& [path, text] : c.files) root.write("program/" + path, text);
        // Declared after `root`, so it is destroyed before the temporary folder is.
        ScopedCurrentFolder current(root / "program");
        Counter counter;
        readFromText(counter, std::string("<bgno>\n<file>\n") + c.name + "\n<endo>\n");
        EXPECT_EQ(counter.items, c.items) << c.what;
        // The name is stored before any check, so refused and missing files leave theirs here too.
        EXPECT_STREQ(counter.fileName.text(), c.lastName) << c.what;
        EXPECT_EQ(counter.depth, 0) << c.what;
    }
}

// Both separators count, and ".." is refused as a whole component at the start, middle or end of a
// name, but not as part of a longer one.
TEST(IncludedFile, DataNamesStayInsideTheProgramFolder) {
    const struct {
        const char* name;
        bool inside;
    } cases[] = {
        {"a.txt", true}, {"sub\\a.txt", true}, {"sub/a.txt", true},       {"a..b.txt", true},     {"...\\a.txt", true},
        {"", false},     {nullptr, false},     {"\\a.txt", false},        {"/etc/passwd", false}, {"c:a.txt", false},
        {"..", false},   {"..\\a.txt", false}, {"sub\\..\\a.txt", false}, {"sub/../a", false},    {"sub\\..", false},
    };
    // A null name is replaced in the failure message, as a null character pointer must not be
    // streamed.
    for (const auto& c : cases) EXPECT_EQ(isProgramDataName(c.name), c.inside) << (c.name ? c.name : "null");
}

}  // namespace
