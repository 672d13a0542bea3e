/*
 * Checks how cursors are read, written and listed with their dependencies, and how the manager
 * shares them. Most tests run in a temporary folder and either write a cursor file there or set
 * the fields of a cursor by hand. Written cursors go through a memory stream, so their text can be
 * searched or saved as a new cursor file. The last test reads the real cursor files of the program
 * folder instead.
 */
#include "core/input/cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/stream.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"

namespace {

// Runs each test in a folder of its own, where "data" holds the test's cursor files.
class CursorTest : public ::testing::Test {
protected:
    void writeData(const std::string& name, const std::string& text) { folder.write("data/" + name, text); }
    static std::string written(CMouseCursor& cursor) {
        CMemoryStream stream(4096u, "TEST", 1, CStream::kTextMode);
        cursor.writeTo(stream, nullptr, nullptr);
        return stream.getData();
    }

    TempFolder folder;
    // Declared after the folder because it needs its path; members are destroyed in reverse order,
    // so this one goes before the folder does.
    ScopedCurrentFolder inFolder{folder.path()};
};

TEST_F(CursorTest, ReadsItsIdentifierHotSpotAndImage) {
    // The unknown tag "zzzz" with its value stands before "imag", so the image name is read
    // correctly only if the reader gets past a tag it does not know.
    writeData("Hand.csr",
              "<bgno>\r\n\t<csid>\r\n\tHAND\r\n\t<hots>\r\n\t6\r\n\t1\r\n\t<zzzz>\r\n\t99\r\n"
              "\t<imag>\r\n\thand.pbm\r\n<endo>\r\n");
    CMouseCursor cursor("hand.csr");  // any letter case finds the file
    EXPECT_STREQ(cursor.fileName.text(), "hand.csr");
    EXPECT_EQ(cursor.id, makeTag("HAND"));
    EXPECT_EQ(cursor.hotX, 6);
    EXPECT_EQ(cursor.hotY, 1);
    EXPECT_STREQ(cursor.imageName.text(), "hand.pbm");
}

TEST_F(CursorTest, AMissingFileGivesAnEmptyCursor) {
    CMouseCursor cursor("nothere.csr");
    EXPECT_EQ(cursor.id, 0u);
    EXPECT_EQ(cursor.hotX, 0);
    EXPECT_TRUE(cursor.imageName.isEmpty());
}

TEST_F(CursorTest, WritesTheImageOnlyWhenItHasOne) {
    // No such file exists in the test folder, so every field starts at its default and is set by
    // hand.
    CMouseCursor cursor("arrow.csr");
    cursor.id = makeTag("ARRW");
    cursor.hotX = 3;
    cursor.hotY = 4;
    std::string text = written(cursor);
    EXPECT_NE(text.find("<csid> ---- cursor id ----\n\tARRW\n\t<hots> ---- cursor hotspot ----\n\t3\n\t4\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("imag"), std::string::npos);
    cursor.imageName = "arrow.pbm";
    EXPECT_NE(written(cursor).find("<imag> ---- cursor image ----\n\tarrow.pbm\n"), std::string::npos);
}

TEST_F(CursorTest, WhatItWritesReadsBack) {
    CMouseCursor source("x.csr");
    source.id = makeTag("CROS");
    source.hotX = 7;
    source.hotY = 8;
    source.imageName = "cross.pbm";
    // The text written by one cursor becomes the file of another, which ties the writer's tags and
    // field order to what handleTag expects.
    writeData("copy.csr", written(source));
    CMouseCursor copy("copy.csr");
    EXPECT_EQ(copy.id, source.id);
    EXPECT_EQ(copy.hotY, 8);
    EXPECT_STREQ(copy.imageName.text(), "cross.pbm");
}

TEST_F(CursorTest, DependenciesNameTheFileTheImageAndItsPalette) {
    StringList files;
    CMouseCursor plain("plain.csr");
    plain.addDependencies(files);
    ASSERT_EQ(files.count(), 1u);
    // Positions in the list start at 1, so this is the first entry.
    EXPECT_STREQ(files.at(1)->text(), "data\\plain.csr");

    CMouseCursor hand("mphand.csr");
    // The folder in the image name must survive in the palette's name, where just the extension is
    // replaced.
    hand.imageName = "cursors\\hand.pbm";
    StringList more;
    hand.addDependencies(more);
    ASSERT_EQ(more.count(), 3u);
    EXPECT_STREQ(more.at(2)->text(), "art\\cursors\\hand.pbm");
    EXPECT_STREQ(more.at(3)->text(), "art\\cursors\\hand.ACT");
}

TEST_F(CursorTest, TheManagerHandsOutOneCursorPerName) {
    CCursorManager manager;
    CMouseCursor* first = manager.findCursor("mphand.csr");
    CMouseCursor* again = manager.findCursor("mphand.csr");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(manager.cursors.count(), 1u);
    CMouseCursor* other = manager.findCursor("MPHAND.csr");
    EXPECT_NE(other, first) << "names are compared exactly";
    EXPECT_EQ(manager.cursors.count(), 2u);
    StringList files;
    manager.addDependencies(files);
    // Neither cursor has a file here and so neither has an image: each adds its own file name and
    // nothing else.
    EXPECT_EQ(files.count(), 2u);
}

TEST(ShippedCursors, ThePointerCursorsOfTheProgramFolderRead) {
    ScopedCurrentFolder inProgramFolder(ZYL_PROGRAM_DIR);
    for (const char* name : {"mparrow.csr", "mpcross.csr", "mprange.csr", "mphand.csr", "mpfinger.csr"}) {
        CMouseCursor cursor(name);
        // An identifier of 0 is what a cursor keeps when its file cannot be opened or has no
        // "csid" tag.
        EXPECT_NE(cursor.id, 0u) << name;
    }
}

}  // namespace
