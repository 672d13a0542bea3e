/*
 * Tests message descriptions in text mode in both directions. One test reads a handwritten
 * description that uses every tag the reader knows, one writes a message and reads it back, and
 * one checks that an empty slot writes nothing. readSpec allocates the message it leaves in the
 * slot, so the tests delete it themselves.
 */
#include "core/object/msgreader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/base/stream.h"
#include "support/stringsb.h"

namespace {

TEST(MessageDescriptionTest, ReadsEveryTag) {
    // Besides good fields, the text holds a `user` line without a comma and an unknown tag. Both
    // must be passed over without ending the reading, since `dtag` and `endo` come after them.
    char text[] =
        "<bgno>\n"
        "<id__>\n'getd'\n"
        "<conn>\n'batt'\n"
        "<type>\nSTRING,volts\n"
        "<syst>\n3\n"
        "<acti>\nsw_1\n"
        "<user>\nHARDWARE,LIGHT\n"
        "<user>\nTANK,2\n"
        "<user>\nnothing here\n"
        "<dtag>\n'volt'\n"
        "<zzzz>\nskipped\n"
        "<endo>\n";
    CMemoryStream stream(text, static_cast<std::uint32_t>(std::strlen(text)), "none", 0, CStream::kTextMode);
    CEventHandler holder, stranger;
    // The slot starts out filled, with another receiver and an old string, to show that readSpec
    // replaces the message instead of adding to it.
    EventMessage* slot = new EventMessage(&stranger);
    slot->setField("DATATYPE", "STRING,old");
    EventMessage::readSpec(&holder, stream, slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->receiver, &holder);
    EXPECT_EQ(slot->id, kMessageGetData);
    // Came in through `conn`, the other spelling of `grou`.
    EXPECT_EQ(slot->group, makeTag("batt"));
    EXPECT_EQ(slot->system, 3u);
    // `sw_1` stood in the text without quotes, so a tag is accepted bare as well as quoted.
    EXPECT_EQ(slot->action, makeTag("sw_1"));
    EXPECT_EQ(slot->dataType, msgtype::string);
    EXPECT_EQ(slot->ownsData, 1);
    // The part after the comma in `STRING,volts` becomes the value, held in a StringSB that the
    // message owns.
    EXPECT_STREQ(static_cast<StringSB*>(slot->value.pointer())->text(), "volts");
    EXPECT_EQ(slot->addressPart(kAddressHardware), 3);  // LIGHT in the 21-kind table
    EXPECT_EQ(slot->hardwareCopy, 3);
    EXPECT_EQ(slot->addressPart(kAddressTank), 2);
    EXPECT_EQ(slot->addressPart(kAddressDataTag), static_cast<std::int32_t>(makeTag("volt")));
    // Proves that reading got as far as `endo`, the place where the mark is set.
    EXPECT_EQ(slot->specified, 1);
    delete slot;
}

TEST(MessageDescriptionTest, WrittenDescriptionReadsBackTheSame) {
    CEventHandler holder;
    EventMessage original(&holder);
    original.id = kMessageSetData;
    original.group = makeTag("ALTI");
    original.system = 65534;  // the largest word written as a number
    original.action = makeTag("kolb");
    original.setRealValue(29.92);
    original.setAddressPart(kAddressUnit, 1);
    original.setAddressPart(kAddressHardware, 4);
    // A part may hold a tag instead of a number; it must go out quoted, as the TANK check below
    // expects.
    original.setAddressPart(kAddressTank, static_cast<std::int32_t>(makeTag("left")));
    original.setAddressPart(kAddressSwitch, 65534);

    CMemoryStream stream(4096, "none", 1, CStream::kTextMode);
    // writeSpec writes the fields alone, so the begin and end tags are added by hand for readSpec
    // to find.
    stream.writeTag("bgno", nullptr);
    EventMessage::writeSpec(stream, &original);
    stream.writeTag("endo", nullptr);
    const std::string written(stream.getData());
    EXPECT_NE(written.find("<id__> -- message ID --\n'setd'\n"), std::string::npos) << written;
    EXPECT_NE(written.find("<type> -- data type --\nREAL\n"), std::string::npos) << written;
    EXPECT_NE(written.find("<syst> -- message system --\n65534\n"), std::string::npos) << written;
    EXPECT_NE(written.find("<user> -- user data --\nTANK,'left'\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("ENGINE"), std::string::npos);  // zero words are left out

    // Back to the start, because writing left the position at the end of the data.
    stream.rewind();
    EventMessage* copy = nullptr;
    EventMessage::readSpec(&holder, stream, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, original.id);
    EXPECT_EQ(copy->group, original.group);
    EXPECT_EQ(copy->system, original.system);
    EXPECT_EQ(copy->action, original.action);
    // Covers the address parts together: the numbers, the tag in TANK, and the parts that were
    // zero and never written. The real value is not compared, since a description carries just its
    // type.
    EXPECT_TRUE(copy->sameAddress(original));
    EXPECT_EQ(copy->hardwareCopy, 4);
    delete copy;
}

TEST(MessageDescriptionTest, EmptySlotWritesNothing) {
    CMemoryStream stream(256, "none", 1, CStream::kTextMode);
    EventMessage::writeSpec(stream, nullptr);
    EXPECT_EQ(stream.tell(), 0u);
}

}  // namespace
