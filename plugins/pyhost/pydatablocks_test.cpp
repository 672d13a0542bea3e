/*
 * Runs zylsdk data block calls as Python text against an in-memory host, then compares the repr of
 * the result, or the bits left in the block, with what is expected. The fakes installed as host
 * entries are plain functions, so they share their state through the global blocksHost, which
 * SetUp replaces before a test. A call goes from eval through the module to a fake, which looks
 * its block up by name; value then reads the stored bits without going through the module.
 */
#include "plugins/pyhost/pydatablocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"
#include "plugins/pyhost/testing/tag_testing.h"

namespace {


// Copies the bytes rather than casting the pointer, which the aliasing rules forbid. 1.0f gives
// 0x3F800000, or 1065353216, and 0.0f gives 0.
std::int32_t bitsOf(float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Blocks by name, their items in order; "empty" has none. `extraFilled` makes the fill
// entry claim more items than it was asked for.
struct BlocksFakeHost {
    std::map<std::string, std::vector<SDataItem>> blocks;
    // Opens and block writes in call order; reads, item writes and closes are not logged.
    std::vector<std::string> calls;
    int extraFilled = 0;
    // Starts as a non-null marker that is never dereferenced, so a later null shows that
    // writeBlock ran and was handed null.
    SDataItem* lastArray = reinterpret_cast<SDataItem*>(1);
};
BlocksFakeHost blocksHost;

// Null both for an unknown block and for a tag the block lacks; with duplicate tags the first item
// wins. The pointer leads into the vector, so it holds until the block is closed or gains items.
SDataItem* findItem(const char* name, std::int32_t tag) {
    const auto block = blocksHost.blocks.find(name);
    if (block == blocksHost.blocks.end()) return nullptr;
    for (SDataItem& item : block->second)
        if (item.tag == tag) return &item;
    return nullptr;
}
// Logs before it looks at the file, so refused opens show up in calls too.
SDataItem* openBlock(const char* name, const char* file) {
    blocksHost.calls.push_back(std::string("open ") + name + " " + file);
    if (std::strcmp(file, "data\\zylmon.dbk") != 0) return nullptr;
    auto& items = blocksHost.blocks[name];
    // A block just made by the lookup above gets one item, so there is a tag to write to and the
    // returned pointer is not null. A block that already has items keeps them.
    if (items.empty()) items.push_back({tagOf("mstr"), 0});
    return items.data();
}
std::int32_t closeBlock(const char* name) { return static_cast<std::int32_t>(blocksHost.blocks.erase(name)); }
std::int32_t blockSize(const char* name) {
    const auto block = blocksHost.blocks.find(name);
    return block == blocksHost.blocks.end() ? 0 : static_cast<std::int32_t>(block->second.size());
}
// Copies the whole block, so out needs room for as many items as blockSize reports. extraFilled
// changes the returned count and nothing else: 3 items with extraFilled 5 return 8 while 3 are
// written.
std::int32_t fillItems(const char* name, SDataItem* out) {
    const auto block = blocksHost.blocks.find(name);
    if (block == blocksHost.blocks.end()) return 0;
    std::memcpy(out, block->second.data(), block->second.size() * sizeof(SDataItem));
    return static_cast<std::int32_t>(block->second.size()) + blocksHost.extraFilled;
}
std::int32_t writeBlock(const char* name, SDataItem* items) {
    blocksHost.lastArray = items;
    blocksHost.calls.push_back(std::string("write ") + name);
    return blocksHost.blocks.count(name) != 0 ? 1 : 0;
}
// Leaves out untouched when the item is missing, so what Python then sees is the record as the
// caller prepared it.
std::int32_t readItem(const char* name, std::int32_t tag, SDataItem* out) {
    const SDataItem* item = findItem(name, tag);
    if (item == nullptr) return 0;
    *out = *item;
    return 1;
}
std::int32_t readItemInt(const char* name, std::int32_t tag) {
    const SDataItem* item = findItem(name, tag);
    return item != nullptr ? item->value : 0;
}
float readItemFloat(const char* name, std::int32_t tag) {
    const SDataItem* item = findItem(name, tag);
    float value = 0.0f;
    if (item != nullptr) std::memcpy(&value, &item->value, sizeof(value));
    return value;
}
// Changes the value of an existing item and adds none: an unknown tag returns 0 and leaves the
// block as it was.
std::int32_t writeItem(const char* name, const SDataItem* given) {
    SDataItem* item = findItem(name, given->tag);
    if (item == nullptr) return 0;
    item->value = given->value;
    return 1;
}
std::int32_t writeItemInt(const char* name, std::int32_t tag, std::int32_t value) {
    SDataItem item{tag, value};
    return writeItem(name, &item);
}
// Stores the float's bits, so 2.5f lands as 0x40200000 and not as the integer 2.
std::int32_t writeItemFloat(const char* name, std::int32_t tag, float value) {
    SDataItem item{tag, bitsOf(value)};
    return writeItem(name, &item);
}

class DataBlocksTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        blocksHost = BlocksFakeHost{};
        blocksHost.blocks["trainer"] = {{tagOf("mstr"), 1}, {tagOf("flap"), bitsOf(1.0f)}, {tagOf("trim"), -3}};
        blocksHost.blocks["empty"] = {};
        setEntry(kHostOpenDataBlock, openBlock);
        setEntry(kHostCloseDataBlock, closeBlock);
        setEntry(kHostDataBlockSize, blockSize);
        setEntry(kHostReadDataBlockItems, fillItems);
        setEntry(kHostWriteDataBlock, writeBlock);
        setEntry(kHostReadDataItem, readItem);
        setEntry(kHostReadDataItemInt, readItemInt);
        setEntry(kHostReadDataItemFloat, readItemFloat);
        setEntry(kHostWriteDataItem, writeItem);
        setEntry(kHostWriteDataItemInt, writeItemInt);
        setEntry(kHostWriteDataItemFloat, writeItemFloat);
        ZylsdkModuleTest::SetUp();
        // The tags become Python integers, so the call texts in the tests can name mstr and flap.
        ASSERT_TRUE(run("import zylsdk\nmstr = " + std::to_string(tagOf("mstr")) +
                        "\nflap = " + std::to_string(tagOf("flap")) + "\n"));
    }
    // The repr of a zylsdk call.
    std::string eval(const std::string& call) { return reprOf("zylsdk." + call); }
    // The block and the tag must exist, as the found item is dereferenced at once.
    std::int32_t value(const char* block, const char* tag) { return findItem(block, tagOf(tag))->value; }
};

TEST_F(DataBlocksTest, ItemsShowBothViewsOfTheirValue) {
    // The first letter lands in the highest byte: m is 0x6D, s 0x73, t 0x74 and r 0x72.
    EXPECT_EQ(tagOf("mstr"), 0x6D737472);
    EXPECT_EQ(eval("ReadDataItem('trainer', flap)"),
              "{'label': 1718378864, 'intData': 1065353216, 'floatData': 1.0}");
    EXPECT_EQ(eval("ReadDataItemInt('trainer', flap)"), "1065353216");
    EXPECT_EQ(eval("ReadDataItemFloat('trainer', flap)"), "1.0");
    EXPECT_EQ(eval("ReadDataItem('trainer', 7)"), "{'label': 7, 'intData': 0, 'floatData': 0.0}");
    ASSERT_TRUE(run("values = [item['intData'] for item in zylsdk.ReadDataBlock('trainer')]\n")) << error_;
    EXPECT_EQ(PyList_Size(global("values")), 3);
    EXPECT_EQ(PyLong_AsLong(PyList_GetItem(global("values"), 1)), 1065353216);
    EXPECT_EQ(PyLong_AsLong(PyList_GetItem(global("values"), 2)), -3);
    EXPECT_EQ(eval("ReadDataBlock('empty')"), "[]");
    EXPECT_EQ(eval("ReadDataBlock('none')"), "[]");
    EXPECT_EQ(eval("DataBlockSize('trainer')"), "3");
    // A host that claims to have filled more records than it was given keeps to the count.
    blocksHost.extraFilled = 5;
    ASSERT_TRUE(run("count = len(zylsdk.ReadDataBlock('trainer'))\n")) << error_;
    EXPECT_EQ(globalInt("count"), 3);
}

TEST_F(DataBlocksTest, WritesStoreTheValueTheMethodPromises) {
    // "intData" is not what WriteDataItem writes: the float is.
    EXPECT_EQ(eval("WriteDataItem('trainer', {'label': mstr, 'intData': 5})"), "1");
    // mstr held 1 before, so the zero bits come from the write: a missing floatData counts as 0.0.
    EXPECT_EQ(value("trainer", "mstr"), bitsOf(0.0f));
    EXPECT_EQ(eval("WriteDataItemInt('trainer', mstr, 5)"), "1");
    EXPECT_EQ(value("trainer", "mstr"), 5);
    EXPECT_EQ(eval("WriteDataItemFloat('trainer', flap, 2.5)"), "1");
    EXPECT_EQ(value("trainer", "flap"), bitsOf(2.5f));
    // Read and written back unchanged: the same bits.
    ASSERT_TRUE(run("item = zylsdk.ReadDataItem('trainer', flap)\nzylsdk.WriteDataItem('trainer', item)\n")) << error_;
    EXPECT_EQ(value("trainer", "flap"), bitsOf(2.5f));
    EXPECT_EQ(eval("WriteDataItemInt('trainer', 7, 5)"), "0");
    EXPECT_EQ(eval("WriteDataItem('trainer', {'label': mstr, 'floatData': 'x'})"), "<TypeError>");
    EXPECT_EQ(eval("WriteDataBlock('trainer')"), "1");
    EXPECT_EQ(blocksHost.lastArray, nullptr);
}

TEST_F(DataBlocksTest, BlocksOpenFromTheirFileAndClose) {
    // Two levels of escaping: C++ turns the four backslashes into two and Python turns those into
    // one, which is what openBlock compares with.
    EXPECT_EQ(eval("OpenDataBlock('zylmon', 'data\\\\zylmon.dbk')"), "1");
    EXPECT_EQ(eval("OpenDataBlock('other', 'data\\\\missing.dbk')"), "0");
    EXPECT_EQ(eval("WriteDataItemInt('zylmon', mstr, 1)"), "1");
    EXPECT_EQ(eval("ReadDataItemInt('zylmon', mstr)"), "1");
    EXPECT_EQ(eval("CloseDataBlock('zylmon')"), "None");
    EXPECT_EQ(eval("DataBlockSize('zylmon')"), "0");
    EXPECT_EQ(blocksHost.calls,
              (std::vector<std::string>{"open zylmon data\\zylmon.dbk", "open other data\\missing.dbk"}));
    for (const char* call : {"OpenDataBlock('zylmon')", "ReadDataItem('zylmon')", "WriteDataItemInt('zylmon', 1)",
                             "WriteDataItemFloat('zylmon', 1, 'x')", "ReadDataBlock(5)"})
        EXPECT_EQ(eval(call), "<TypeError>") << call;
    clearHostApi();
    // The trainer block is still in blocksHost, so the empty list shows that the fake was not
    // reached.
    EXPECT_EQ(eval("ReadDataBlock('trainer')"), "[]");
    EXPECT_EQ(eval("ReadDataItem('trainer', flap)['floatData']"), "0.0");
    EXPECT_EQ(eval("OpenDataBlock('zylmon', 'data\\\\zylmon.dbk')"), "0");
}

}  // namespace
