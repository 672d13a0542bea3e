/*
 * Runs data blocks end to end: block files are written to the current folder, opened through
 * CDataBlockSet, and their messages answered by CValueOwner in place of real subsystems. A request
 * goes from the set to holder and on to owner, its receiver. A value put in owner.values therefore
 * comes back through refresh, read or readItem, and what a write sends lands in owner.sent. The
 * test framework builds the fixture anew for each test, so no open block or sent value carries
 * over.
 */
#include "sdk/datablock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "support/tag.h"

namespace {

// Answers 'getd' for the data tags it holds and keeps what 'setd' sends, by data tag.
class CValueOwner : public CEventHandler {
public:
    // The data tag in the message's address picks the value, not the item tag of the block, which
    // never reaches the owner.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        const auto tag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        if (id == kMessageGetData) {
            ++asked;
            auto it = values.find(tag);
            // No responder is set on this path, and that is how the block learns that the item
            // went unanswered.
            if (it == values.end()) return 0;
            // The answer has to be in the type the message names, because takeAnswer reads the
            // value slot by that type.
            if (message.dataType == msgtype::real)
                message.answerReal(this, it->second);
            else
                message.answerInt(this, static_cast<std::int32_t>(it->second));
            return 1;
        }
        if (id == kMessageSetData) {
            double value = 0.0;
            if (message.dataType == msgtype::real)
                value = message.realValue();
            else
                value = message.intValue();
            // A double holds a 32-bit integer or a float exactly, so one map serves both types.
            sent[tag] = value;
            sentType[tag] = message.dataType;
            message.setResponder(this);
            return 1;
        }
        return 0;
    }

    std::map<std::uint32_t, double> values;
    std::map<std::uint32_t, double> sent;
    std::map<std::uint32_t, std::uint32_t> sentType;
    int asked = 0;
};

// The text of one item as handleTag expects it: the dDef tag, the tag line, then the message. The
// item's tag and the data tag are separate arguments because the first names the item in the block
// and the second is what the owner sees.
std::string blockItem(const char* tagLine, const char* dataTag, const char* type) {
    return std::string("<dDef>\n") + tagLine + "\n<bgno>\n<id__>\n'getd'\n<grou>\n'engn'\n<type>\n" + type +
           "\n<user>\nDATATAG,'" + dataTag + "'\n<endo>\n";
}

void writeBlockFile(const char* file, const std::string& items) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test opens it.
    std::ofstream(file, std::ios::binary) << "<bgno>\n" << items << "<endo>\n";
}

// Gives a tag in the form readItem and writeItemByTag take, first character in the lowest byte.
constexpr std::uint32_t textOf(const char* four) { return tagTextOfTag(makeTag(four)); }

// Copies bits and converts nothing: 0x3FC00000 gives 1.5, not a number near a thousand million.
float floatOf(std::int32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t bitsOf(float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class DataBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        holder.addReceiver(&owner);
        // The order fixes the indexes used below: rpm_ is 0, oilt is 1 and fuel is 2.
        writeBlockFile("engine.blk", blockItem("rpm_", "rpm_", "INT") + blockItem("oilt", "oilt", "REAL") +
                                         blockItem("fuel", "fuel", "REAL"));
        writeBlockFile("other.blk", blockItem("egt_", "egt_", "INT"));
    }

    // the blocks ask their owner, which offers the messages to its receivers
    CValueOwner owner;
    // Members are destroyed in reverse order, so the set goes before the holder it points to, and
    // the holder before its receiver.
    CEventHandler holder;
    CDataBlockSet set{&holder};
};

TEST_F(DataBlockTest, OpensOnceByExactNameAndReadsItemsInFileOrder) {
    SDataItem* items = nullptr;
    ASSERT_EQ(set.openBlock("engine", "engine.blk", &items), 3);
    ASSERT_NE(items, nullptr);
    // the open name answers its own block: the second file is not read
    SDataItem* again = nullptr;
    EXPECT_EQ(set.openBlock("engine", "other.blk", &again), 3);
    EXPECT_EQ(again, items);
    // names differ by case
    SDataItem* capital = nullptr;
    // The count of 1 shows that other.blk was read this time, while the same file was ignored
    // above.
    EXPECT_EQ(set.openBlock("Engine", "other.blk", &capital), 1);
    EXPECT_NE(capital, items);
    EXPECT_EQ(set.count("engine"), 3);
    EXPECT_EQ(set.count("Engine"), 1);
    EXPECT_EQ(set.count("ENGINE"), 0);

    // Opening a block asks for no values, so they can be supplied this late.
    owner.values = {{makeTag("rpm_"), 2400}, {makeTag("oilt"), 2.5}, {makeTag("fuel"), 31.0}};
    SDataItem copy[3] = {};
    ASSERT_EQ(set.read("engine", copy), 3);
    EXPECT_EQ(static_cast<std::uint32_t>(copy[0].tag), makeTag("rpm_"));
    EXPECT_EQ(copy[0].value, 2400);
    EXPECT_EQ(static_cast<std::uint32_t>(copy[1].tag), makeTag("oilt"));
    EXPECT_FLOAT_EQ(floatOf(copy[1].value), 2.5f);
    EXPECT_FLOAT_EQ(floatOf(copy[2].value), 31.0f);
    // the block's own array holds the same values
    EXPECT_EQ(std::memcmp(copy, items, sizeof copy), 0);

    // Closing frees the array that items points to; from here on just the copy may be used.
    EXPECT_EQ(set.close("engine"), 1);
    EXPECT_EQ(set.close("engine"), 0);
    EXPECT_EQ(set.close("nothing"), 0);
    EXPECT_EQ(set.count("engine"), 0);
    EXPECT_EQ(set.read("engine", copy), 0);
}

TEST_F(DataBlockTest, UnansweredItemsKeepTheirValues) {
    SDataItem* items = nullptr;
    ASSERT_EQ(set.openBlock("engine", "engine.blk", &items), 3);
    // 'fuel' is left out on purpose, so its request finds no answer.
    owner.values = {{makeTag("rpm_"), 2400}, {makeTag("oilt"), 2.5}};
    ASSERT_EQ(set.refresh("engine"), 3);
    EXPECT_EQ(items[0].value, 2400);
    // nobody answers 'fuel': tag and value as they were (zero)
    EXPECT_EQ(items[2].tag, 0);
    EXPECT_EQ(items[2].value, 0);

    // Arbitrary marks that show whether a failing read touched the caller's item.
    SDataItem one{1234, 5678};
    EXPECT_EQ(set.readItem("engine", textOf("fuel"), 0, &one), 0);
    EXPECT_EQ(one.value, 5678);
    // a tag the block does not define leaves the caller's item alone
    EXPECT_EQ(set.readItem("engine", textOf("zzzz"), 0, &one), 0);
    EXPECT_EQ(one.tag, 1234);

    EXPECT_EQ(set.readItem("engine", textOf("oilt"), 0, &one), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(one.tag), makeTag("oilt"));
    EXPECT_FLOAT_EQ(floatOf(one.value), 2.5f);
}

TEST_F(DataBlockTest, WritesSendEveryValueAsItsTypeSays) {
    SDataItem* items = nullptr;
    ASSERT_EQ(set.openBlock("engine", "engine.blk", &items), 3);
    // The zero tags do no harm, since write matches items by position. The fractions are exact in
    // binary, so they can be compared without a tolerance after going from float to double.
    const SDataItem values[3] = {{0, 2500}, {0, bitsOf(3.25f)}, {0, bitsOf(12.5f)}};
    ASSERT_EQ(set.write("engine", values), 1);
    EXPECT_EQ(owner.sent[makeTag("rpm_")], 2500.0);
    EXPECT_EQ(owner.sentType[makeTag("rpm_")], msgtype::intType);
    EXPECT_EQ(owner.sent[makeTag("oilt")], 3.25);
    EXPECT_EQ(owner.sentType[makeTag("oilt")], msgtype::real);
    // The caller's values were copied into the block's own array before being sent.
    EXPECT_EQ(items[1].value, bitsOf(3.25f));

    // the block's own array goes out as it stands
    items[0].value = 1800;
    // Passing the block's own array skips the copy; the changed 1800 is sent directly.
    ASSERT_EQ(set.write("engine", items), 1);
    EXPECT_EQ(owner.sent[makeTag("rpm_")], 1800.0);
    items[0].value = 900;
    ASSERT_EQ(set.writeAll("engine"), 1);
    EXPECT_EQ(owner.sent[makeTag("rpm_")], 900.0);

    // one item, by item or by tag text; the float's bits travel as the value word
    EXPECT_EQ(set.writeItemByTag("engine", textOf("fuel"), 0, bitsOf(1.5f)), 1);
    EXPECT_EQ(owner.sent[makeTag("fuel")], 1.5);
    const SDataItem rpm{static_cast<std::int32_t>(makeTag("rpm_")), 2100};
    EXPECT_EQ(set.writeItem("engine", &rpm), 1);
    EXPECT_EQ(owner.sent[makeTag("rpm_")], 2100.0);
    // Writing one item also updates the block's array, not just the owner.
    EXPECT_EQ(items[0].value, 2100);
    EXPECT_EQ(set.writeItemByTag("engine", textOf("zzzz"), 0, 1), 0);
    EXPECT_EQ(set.write("engine", nullptr), 0);
    EXPECT_EQ(set.write("nothing", values), 0);
    EXPECT_EQ(set.writeAll("nothing"), 0);
}

TEST_F(DataBlockTest, FilesWithoutItemsOrThatCannotBeRead) {
    struct Case {
        const char* text;  // null: no file
        std::int32_t count;
        bool opens;
    };
    const Case cases[] = {
        {nullptr, 0, false},
        {"<bgno>\n<endo>\n", 0, true},
        {"<bgno>\n<skip>\n42\n<endo>\n", 0, true},
        // short tag lines are padded with blanks
        {"<dDef>\nab\n<bgno>\n<id__>\n'getd'\n<type>\nINT\n<user>\nDATATAG,'ab  '\n<endo>\n<endo>\n", 1, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = "case" + std::to_string(n++) + ".blk";
        if (c.text) std::ofstream(file, std::ios::binary) << c.text;
        // Starts as a non-null pointer that is never followed, so the missing file passes only if
        // openBlock itself stores null.
        SDataItem* items = reinterpret_cast<SDataItem*>(&owner);
        EXPECT_EQ(set.openBlock(file.c_str(), file.c_str(), &items), c.count) << file;
        EXPECT_EQ(items != nullptr, c.opens) << file;
        EXPECT_EQ(set.count(file.c_str()), c.count) << file;
    }
    // The two blanks are part of the tag that the line "ab" was padded to.
    owner.values = {{makeTag("ab  "), 7}};
    SDataItem one{};
    EXPECT_EQ(set.readItem("case3.blk", textOf("ab  "), 0, &one), 1);
    EXPECT_EQ(one.value, 7);
    // a block without items reads and writes nothing
    SDataItem none{};
    EXPECT_EQ(set.read("case1.blk", &none), 0);
    // The answer is 1 because the block exists, though it has nothing to send; read above answers
    // the item count, which is 0.
    EXPECT_EQ(set.writeAll("case1.blk"), 1);
    EXPECT_TRUE(owner.sent.empty());
}

TEST(DataBlockTagText, FirstCharacterMovesFromLowestToHighestByte) {
    // The lowest byte 0x61 is 'a', followed by 0x6C 'l', 0x74 't' and 0x69 'i', so the result is
    // 0x616C7469.
    EXPECT_EQ(tagOfTagText(0x69746C61u), makeTag("alti"));
    EXPECT_EQ(tagTextOfTag(makeTag("bat1")), 0x31746162u);
}

}  // namespace
