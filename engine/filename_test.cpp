/*
 * Checks how a path string is split, rebuilt and copied by FileName. Table cases parse a text,
 * compare the three parts, then build the path again and expect the same text back. Further cases
 * cover double-byte characters, which depend on the process-wide code page, parsing into an object
 * that already holds parts, and the independence of copies.
 */
#include "engine/filename.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

// Index 1 is the innermost directory, so the expected lists read from the file outward.
std::vector<std::string> directoriesOf(FileName& f) {
    std::vector<std::string> out;
    const StringList& list = f.getDirectories();
    for (std::uint32_t i = 1; i <= list.count(); ++i) out.push_back(list.at(i)->text());
    return out;
}

// The last dot splits off the extension, but only after the last '\', so "DIR.X" stays whole. A
// leading '\' gives an empty outermost directory, which is what rebuilds it.
TEST(FileNameParse, SplitsDirectoriesInnermostFirstNameAndExtension) {
    struct Case {
        const char* text;
        std::vector<std::string> directories;
        const char* name;
        const char* extension;
        const char* built;
    };
    const Case cases[] = {
        {"C:\\A\\B\\NAME.EXT", {"B", "A", "C:"}, "NAME", "EXT", "C:\\A\\B\\NAME.EXT"},
        {"NAME", {}, "NAME", "", "NAME"},
        {"C:\\DIR.X\\NAME", {"DIR.X", "C:"}, "NAME", "", "C:\\DIR.X\\NAME"},
        {"\\root\\a.b.c", {"root", ""}, "a.b", "c", "\\root\\a.b.c"},
        {"dir\\", {"dir"}, "", "", "dir\\"},
        {".hidden", {}, "", "hidden", ".hidden"},
    };
    for (const Case& c : cases) {
        FileName f;
        f.parse(c.text);
        EXPECT_EQ(directoriesOf(f), c.directories) << c.text;
        EXPECT_STREQ(f.getName().text(), c.name) << c.text;
        EXPECT_STREQ(f.getExtension().text(), c.extension) << c.text;
        EXPECT_STREQ(f.getPathText(), c.built) << c.text;
    }
}

TEST(FileNameParse, DoesNotSplitAtTheTrailByteOfADoubleByteCharacter) {
    platform::setSystemCodePage(932);
    // 0x95 0x5C is one character whose second byte is '\'
    FileName f;
    f.parse("dir\\\x95\x5C.txt");
    platform::setSystemCodePage(1252);
    EXPECT_EQ(directoriesOf(f), std::vector<std::string>{"dir"});
    EXPECT_STREQ(f.getName().text(), "\x95\x5C");
    EXPECT_STREQ(f.getExtension().text(), "txt");

    FileName western;  // without double-byte characters the same bytes do split
    western.parse("dir\\\x95\x5C.txt");
    EXPECT_EQ(directoriesOf(western), (std::vector<std::string>{"\x95", "dir"}));
}

// "inner" joins as the next directory outside "outer", and "dat" survives because "new" has no
// dot.
TEST(FileNameParse, ClearsNothingFirst) {
    FileName f;
    f.parse("outer\\old.dat");
    f.parse("inner\\new");
    EXPECT_EQ(directoriesOf(f), (std::vector<std::string>{"outer", "inner"}));
    EXPECT_STREQ(f.getPathText(), "inner\\outer\\new.dat");
}

TEST(FileName, PartsAndCopies) {
    FileName f;
    f.setExtensionText("pod");
    EXPECT_STREQ(f.getExtension().text(), "");  // no base name yet
    f.setNameText("startup");
    f.addDirectoryText("system");
    EXPECT_STREQ(f.getPathText(), "system\\startup.pod");

    StringSB name("x=");
    f.writeName(name, false);
    EXPECT_STREQ(name.text(), "x=startup");
    StringSB dir;
    f.writeDirectory(dir, 1);
    // Index 2 is past the single entry and appends nothing.
    f.writeDirectory(dir, 2);
    EXPECT_STREQ(dir.text(), "system");

    FileName copy(f);
    f.setNameText("changed");
    EXPECT_STREQ(copy.getPathText(), "system\\startup.pod");
    copy.assignFromString("C:\\x.y");
    // The copy still held "system", so "C:" lands outside it.
    EXPECT_STREQ(copy.getPathText(), "C:\\system\\x.y");

    FileName empty;
    EXPECT_STREQ(empty.getPathText(), "");
    EXPECT_EQ(empty.getDirectories().count(), 0u);
}

}  // namespace
