// Entries 505-515 as a plug-in calls them, on the current vehicle's blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "core/object/eventmsg.h"
#include "core/sim/datablockstore.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "sdk/datablock.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"
#include "support/testing/scoped_seam.h"

namespace {

// The vehicle's subsystems as one table of values by data tag.
class CVehicleValues : public CEventHandler {
public:
    // Returns 1 for a message it has dealt with and 0 for any other. A read is answered only for
    // tags present in values, so a test can make a datum unanswerable by leaving it out.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        const auto tag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        if (id == kMessageGetData && values.count(tag)) {
            // The answer follows the type that the request asks for; for an integer the stored
            // double is cut.
            if (message.dataType == msgtype::real)
                message.answerReal(this, values[tag]);
            else
                message.answerInt(this, static_cast<std::int32_t>(values[tag]));
            return 1;
        }
        // Only these two tags accept a write, so 'none' is an item that can be neither read nor
        // written.
        if (id == kMessageSetData && (tag == makeTag("alti") || tag == makeTag("flap"))) {
            // Real and integer both end up as double, which lets the tests compare either kind
            // with a plain number.
            sent[tag] = message.dataType == msgtype::real ? message.realValue() : message.intValue();
            message.setResponder(this);
            return 1;
        }
        return 0;
    }
    // What the vehicle answers to reads, filled by the test.
    std::map<std::uint32_t, double> values;
    // What writes have delivered, kept apart from values so that a write cannot pass for a read.
    std::map<std::uint32_t, double> sent;
};

class DataBlockEntries : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        // Three definitions in this order give the item indices the tests use: 0 is alti (REAL), 1
        // is flap (INT) and 2 is none (INT).
        writeFile("modules/pc/ramp.blk",
                  "<bgno>\n<dDef>\nalti\n<bgno>\n<id__>\n'getd'\n<grou>\n'ALTI'\n<type>\nREAL\n<user>\n"
                  "DATATAG,'alti'\n<endo>\n<dDef>\nflap\n<bgno>\n<id__>\n'getd'\n<grou>\n'FLAP'\n<type>\nINT\n"
                  "<user>\nDATATAG,'flap'\n<endo>\n<dDef>\nnone\n<bgno>\n<type>\nINT\n<user>\nDATATAG,'none'\n"
                  "<endo>\n<endo>\n");
        vehicle = new CVehicle("plan");
        situation->addObject(vehicle);
        // Puts the table among the vehicle's receivers, so the block's get and set messages end in
        // receiveMessage above.
        vehicle->addReceiver(&values);
        gCurrentObject = vehicle;
    }
    void TearDown() override {
        gCurrentObject = nullptr;
        HostApiSituationTest::TearDown();
    }

    // A member, so the SDK's block maker is installed before SetUp runs and stays until the
    // fixture is destroyed.
    ScopedSeam<CDataBlockMaker> maker_{&setDataBlockMaker, &sdkDataBlockMaker()};
    CVehicleValues values;
    CVehicle* vehicle = nullptr;
};

// The word a plug-in would pass to the integer entry to send this float: 1.5f gives 0x3FC00000.
std::int32_t floatBits(float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(DataBlockEntries, ReadAndWriteTheCurrentVehiclesBlock) {
    // Written with backslashes, while the fixture made the file with forward slashes; the open has
    // to accept this form.
    const char* file = "modules\\pc\\ramp.blk";
    SDataItem* items = entry<ZylOpenDataBlockFn>(kHostOpenDataBlock)("ramp", file);
    // Stops the test on null, because items is read through further down.
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(entry<ZylDataBlockNameFn>(kHostDataBlockSize)("ramp"), 3);
    EXPECT_EQ(entry<ZylOpenDataBlockFn>(kHostOpenDataBlock)("gone", "modules\\pc\\missing.blk"), nullptr);

    // Filled only after the open, so the values read below must come from a fresh request. 'none'
    // has no value here, yet the reads still count all 3 items.
    values.values = {{makeTag("alti"), 4500.5}, {makeTag("flap"), 2}};
    const auto readItems = entry<ZylDataBlockItemsFn>(kHostReadDataBlockItems);
    // null: the block's own items only
    EXPECT_EQ(readItems("ramp", nullptr), 3);
    float alti = 0.0f;
    std::memcpy(&alti, &items[0].value, sizeof alti);
    EXPECT_FLOAT_EQ(alti, 4500.5f);
    // Three elements, the size reported above, since the read fills the whole block.
    SDataItem copy[3] = {};
    EXPECT_EQ(readItems("ramp", copy), 3);
    EXPECT_EQ(copy[1].value, 2);

    EXPECT_FLOAT_EQ(entry<ZylReadDataItemFloatFn>(kHostReadDataItemFloat)("ramp", ZYL_TAG('a', 'l', 't', 'i')),
                    4500.5f);
    // Changed after the last read, so the next entry must ask the vehicle again. 1.0f has the bits
    // 0x3F800000, which is 1065353216.
    values.values[makeTag("alti")] = 1.0;
    // the value word as it stands: a float's bits read as an integer
    EXPECT_EQ(entry<ZylReadDataItemIntFn>(kHostReadDataItemInt)("ramp", ZYL_TAG('a', 'l', 't', 'i')), 1065353216);
    // Nobody answers for 'none', and the integer entry gives 0 for it.
    EXPECT_EQ(entry<ZylReadDataItemIntFn>(kHostReadDataItemInt)("ramp", ZYL_TAG('n', 'o', 'n', 'e')), 0);
    SDataItem one{};
    EXPECT_EQ(entry<ZylReadDataItemFn>(kHostReadDataItem)("ramp", ZYL_TAG('f', 'l', 'a', 'p'), &one), 1);
    // The tag comes back in the plug-in's own byte order, not in the turned form passed to the
    // vehicle.
    EXPECT_EQ(one.tag, ZYL_TAG('f', 'l', 'a', 'p'));

    // a float and the integer of its bits send the same value
    const auto writeFloat = entry<ZylWriteDataItemFloatFn>(kHostWriteDataItemFloat);
    const auto writeInt = entry<ZylWriteDataItemIntFn>(kHostWriteDataItemInt);
    EXPECT_EQ(writeFloat("ramp", ZYL_TAG('a', 'l', 't', 'i'), 1.5f), 1);
    EXPECT_EQ(values.sent[makeTag("alti")], 1.5);
    // Cleared so that the 1.5 below cannot be left over from the float write.
    values.sent.clear();
    EXPECT_EQ(writeInt("ramp", ZYL_TAG('a', 'l', 't', 'i'), floatBits(1.5f)), 1);
    EXPECT_EQ(values.sent[makeTag("alti")], 1.5);
    // The block has no such item, so nothing is sent and the answer is 0.
    EXPECT_EQ(writeInt("ramp", ZYL_TAG('z', 'z', 'z', 'z'), 1), 0);
    const SDataItem flap{ZYL_TAG('f', 'l', 'a', 'p'), 3};
    EXPECT_EQ(entry<ZylWriteDataItemFn>(kHostWriteDataItem)("ramp", &flap), 1);
    EXPECT_EQ(values.sent[makeTag("flap")], 3.0);

    // null: the block's own values
    items[1].value = 1;
    EXPECT_EQ(entry<ZylDataBlockItemsFn>(kHostWriteDataBlock)("ramp", nullptr), 1);
    // The earlier write left 3 here, so the 1 can only come from the value just put into items[1].
    EXPECT_EQ(values.sent[makeTag("flap")], 1.0);
    EXPECT_EQ(entry<ZylDataBlockItemsFn>(kHostWriteDataBlock)("nothing", nullptr), 0);

    const auto close = entry<ZylDataBlockNameFn>(kHostCloseDataBlock);
    EXPECT_EQ(close("ramp"), 1);
    // The first close removed the block, so the name is unknown to the second.
    EXPECT_EQ(close("ramp"), 0);
}

TEST_F(DataBlockEntries, WithoutACurrentVehicleEveryEntryAnswersNothing) {
    // The vehicle stays in the situation; only its role as the current object is taken away.
    gCurrentObject = nullptr;
    EXPECT_EQ(entry<ZylOpenDataBlockFn>(kHostOpenDataBlock)("ramp", "modules\\pc\\ramp.blk"), nullptr);
    EXPECT_EQ(entry<ZylDataBlockNameFn>(kHostDataBlockSize)("ramp"), 0);
    EXPECT_EQ(entry<ZylDataBlockItemsFn>(kHostReadDataBlockItems)("ramp", nullptr), 0);
    EXPECT_EQ(entry<ZylReadDataItemFloatFn>(kHostReadDataItemFloat)("ramp", ZYL_TAG('a', 'l', 't', 'i')), 0.0f);
    EXPECT_EQ(entry<ZylWriteDataItemIntFn>(kHostWriteDataItemInt)("ramp", ZYL_TAG('a', 'l', 't', 'i'), 1), 0);
    EXPECT_EQ(entry<ZylDataBlockNameFn>(kHostCloseDataBlock)("ramp"), 0);
    // a vehicle whose maker gives it no store answers 0 too
    gCurrentObject = vehicle;
    // The vehicle was made while the SDK's maker was installed and still gets no store, so the
    // maker is asked for when a block is opened, not when the vehicle is made. The seam puts the
    // maker back at the end of this body.
    ScopedSeam<CDataBlockMaker> silent(&setDataBlockMaker, nullptr);
    EXPECT_EQ(entry<ZylOpenDataBlockFn>(kHostOpenDataBlock)("ramp", "modules\\pc\\ramp.blk"), nullptr);
    EXPECT_EQ(entry<ZylDataBlockNameFn>(kHostDataBlockSize)("ramp"), 0);
}

}  // namespace
