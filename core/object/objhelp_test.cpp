/*
 * Checks the object-help text end to end: a help file is written into a temporary folder, read by
 * the constructor, and the parsed fields and rendered text are compared. The folder is made
 * current before the object is built, because the help file is looked up during construction. One
 * case has no file and expects the short form, one reads a full file with nested tag lists, and
 * one calls the line wrapper directly with lengths around its 60-column limit.
 */
#include "core/object/objhelp.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/stream.h"
#include "platform/testing/temp_folder.h"

namespace {

// The list is made with false, so it owns its strings, and CObjectHelp takes over the list itself;
// the tests therefore delete neither.
StringList* lineage(std::initializer_list<const char*> names) {
    auto* list = new StringList(false);
    for (const char* name : names) list->append(new StringSB(name));
    return list;
}

std::string wrapped(const std::string& text) { return wrapHelpText(StringSB(text.c_str())).text(); }

TEST(ObjectHelp, WithoutAFileTheShortForm) {
    TempFolder folder;
    ScopedCurrentFolder inFolder(folder.path());
    CObjectHelp help(StringSB("CNoSuchClass"), "abcd", "ZYL!", lineage({"CA", "CB", "CC"}));
    EXPECT_FALSE(help.isLoaded());
    EXPECT_EQ(std::string(help.helpText().text()),
              "Class: CNoSuchClass\nSignature: abcd\nAuthor: ZYL!\nLineage: CA, CB, CC\n\nNo Help file\n");
}

TEST(ObjectHelp, ReadsTheHelpFile) {
    TempFolder folder;
    ScopedCurrentFolder inFolder(folder.path());
    // Found whatever the letter case of the folders and the file. Blanks after the backslash
    // go, those before it stay.
    folder.write(
        "SDK/Notes/cgauge.IDK",
        "<bgno>\r\n"
        "<desc>\r\n"
        "A needle gauge   \\ \t\r\n"
        "  that reads one value\r\n"
        "<setm>\r\n"
        "<bgno>\r\n"
        "<info>\r\nvalu\r\n<bgno>\r\n<help>\r\nThe value\\\r\n shown\r\n<form>\r\nvalu 1.0\r\n<form>\r\nvalu 2\r\n"
        "<endo>\r\n"
        "<info>\r\nrang\r\n<bgno>\r\n<endo>\r\n"
        "<endo>\r\n"
        "<endo>\r\n");
    CObjectHelp help(StringSB("CGauge"), "gage", "ZYL!", lineage({"CGauge"}));
    ASSERT_TRUE(help.isLoaded());
    EXPECT_STREQ(help.getDescription().text(), "A needle gauge     that reads one value");
    ASSERT_NE(help.setTags().entries(), nullptr);
    // List positions count from 1, so at(1) is the `valu` entry and at(2) would be `rang`.
    const CHelpInfo* first = help.setTags().entries()->at(1);
    EXPECT_STREQ(first->code(), "valu");
    EXPECT_STREQ(first->help().text(), "The value shown");
    ASSERT_NE(first->forms(), nullptr);
    EXPECT_EQ(first->forms()->count(), 2u);
    EXPECT_STREQ(first->forms()->at(2)->text(), "valu 2");
    // The file has no read list, so that manager never made its entry list; the rendered text
    // below still prints the heading, with an empty line under it.
    EXPECT_EQ(help.readTags().entries(), nullptr);
    EXPECT_EQ(std::string(help.helpText().text()),
              "Class: CGauge\nSignature: gage\nAuthor: ZYL!\nLineage: CGauge\n\n"
              "Description: \nA needle gauge     that reads one value\n\n"
              "Read Tags: \n\n\n"
              "Set Tags: \nvalu, rang\n\n"
              "Get Tags: \n\n\n");
}

TEST(ObjectHelp, WrapsAtSixtyColumns) {
    // The limit is inclusive: a blank at index 60 still becomes the break, while a word longer
    // than 60 stays whole.
    const std::string sixty(60, 'a');
    struct Case {
        std::string in, out;
    };
    const std::string word9 = "abcdefgh ";  // nine columns with its blank
    std::string long9;
    for (int i = 0; i < 15; ++i) long9 += word9;  // 135 characters
    std::string long9Out = long9;
    long9Out[53] = '\n';   // the last blank at or before column 60
    long9Out[107] = '\n';  // the last one within 60 of the new line start (54)
    for (const Case& c : {Case{sixty, sixty}, Case{sixty + "b", sixty + "b"}, Case{sixty + " b", sixty + "\nb"},
                          Case{sixty + "bb cc", sixty + "bb cc"}, Case{"x " + sixty + "bc", "x\n" + sixty + "bc"},
                          Case{long9, long9Out}})
        EXPECT_EQ(wrapped(c.in), c.out) << c.in;
}

}  // namespace
