// The airport remarks: storing from the three fields, the saved list and its reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/stream.h"
#include "ui/gps/gpsremarks.h"

namespace {

// Writes the list twice: a counting pass finds the size, then a buffer one byte larger takes the
// text. The result is built from the counted bytes alone, so the spare byte stays out of it.
std::string writtenRemarks(const CRemarkDataList& list) {
    CCountingStream counting("levl", 1, CStream::kTextMode);
    writeRemarkList(counting, list);
    CMemoryStream out(counting.getCount() + 1, "levl", 1, CStream::kTextMode);
    writeRemarkList(out, list);
    return std::string(out.getData(), counting.getCount());
}

// Reads a list from text that starts after its 'bk89' tag line.
void readRemarks(std::string text, CRemarkDataList& list) {
    // The text parameter is a copy, which gives the stream a writable buffer that lives until the
    // read is done.
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "levl", 1, CStream::kTextMode);
    readRemarkList(in, list);
}

std::vector<std::string> linesOf(const CRemarkData& entry) {
    return {entry.lines[0].text(), entry.lines[1].text(), entry.lines[2].text()};
}

}  // namespace

TEST(GPSRemarks, StoringTakesTheIdentifiersEntryInAnyCaseAndBlankLinesStoreNothing) {
    CRemarkDataList list;
    storeRemark(list, "KSFO", {"   ", "", " "});
    EXPECT_EQ(list.count(), 0u);
    storeRemark(list, "KSFO", {"FOG", "", "GATE 5  "});
    storeRemark(list, "koak", {"ATIS", "", ""});
    // Lower case still finds the KSFO entry, so the count stays at two and its old third line,
    // "GATE 5", is replaced by an empty one.
    storeRemark(list, "ksfo", {"NO FOG", "", ""});
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(linesOf(*findRemark(list, "Ksfo")), (std::vector<std::string>{"NO FOG", "", ""}));
    EXPECT_EQ(findRemark(list, "KSJC"), nullptr);
}

TEST(GPSRemarks, TheSavedListReadsBackWithEmptyLinesClosedUp) {
    CRemarkDataList list;
    storeRemark(list, "KSFO", {"FOG", "", "GATE 5"});
    storeRemark(list, "KOAK", {"", "", "ATIS 128.5"});
    const std::string text = writtenRemarks(list);
    ASSERT_EQ(text.rfind("<bk89> -- APT Page Remark List --\n", 0), 0u) << text;
    EXPECT_NE(text.find("<data> -- List Item --"), std::string::npos);

    CRemarkDataList back;
    // Reading starts at the entry count, so the tag line is cut off first.
    readRemarks(text.substr(text.find('\n') + 1), back);
    ASSERT_EQ(back.count(), 2u);
    EXPECT_STREQ(back.at(1)->identifier.text(), "KSFO");
    // The empty middle line was not written, so "GATE 5" comes back as the second line instead of
    // the third.
    EXPECT_EQ(linesOf(*back.at(1)), (std::vector<std::string>{"FOG", "GATE 5", ""}));
    EXPECT_EQ(linesOf(*back.at(2)), (std::vector<std::string>{"ATIS 128.5", "", ""}));
}

TEST(GPSRemarks, AnEntryOfMoreOrLongerLinesKeepsThreeCutToAFieldAndTheNextEntryStillReads) {
    CRemarkDataList list;
    // The first entry claims five lines: all five are consumed, three are kept, and the
    // 20-character line is cut to 15. Had FOUR and FIVE been left unread, the second entry would
    // not start where the reader expects it.
    readRemarks("2\n<bgno>\n<data>\nKSFO_AND_A_VERY_LONG_NAME\n5\nONE\n0123456789ABCDEFGHIJ\nTHREE\nFOUR\nFIVE\n<endo>\n"
                "<bgno>\n<data>\nKOAK\n1\nATIS\n<endo>\n",
                list);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_STREQ(list.at(1)->identifier.text(), "KSFO_AND_A_VERY");
    EXPECT_EQ(linesOf(*list.at(1)), (std::vector<std::string>{"ONE", "0123456789ABCDE", "THREE"}));
    EXPECT_STREQ(list.at(2)->identifier.text(), "KOAK");
    EXPECT_EQ(linesOf(*list.at(2)), (std::vector<std::string>{"ATIS", "", ""}));
}

TEST(GPSRemarks, CountsBeyondTheTextStopAtItsEnd) {
    // A negative count runs no loop at all, and the second text ends right after its count. The
    // third puts the huge count on an entry's lines, where the 'endo' tag line ends the reading.
    for (const char* text : {"-3\n", "2000000000\n", "1\n<bgno>\n<data>\nKSFO\n2000000000\nA\n<endo>\n"}) {
        CRemarkDataList list;
        readRemarks(text, list);
        EXPECT_LE(list.count(), 1u) << text;
    }
}
