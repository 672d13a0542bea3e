/*
 * Builds navaid records field by field, wraps them in model objects and checks the model, the kind
 * pointers and the reference count.
 */
#include "core/sim/navaidmodel.h"

#include <gtest/gtest.h>

#include "core/models/modelmanager.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/navaid.h"

namespace {

CNavaid* station(std::int32_t type) {
    const SDBSchema& s = navaidSchema();
    DBRecord r = newRecord(s);
    setRecordText(s, r, "nkey", "ZLV");
    setRecordInt(s, r, "ntyp", type);
    // Latitude and longitude are kept in arc seconds: 47 degrees is 169,200.
    setRecordDouble(s, r, "nlat", 47.0 * 3600);
    setRecordDouble(s, r, "nlon", 8.0 * 3600);
    setRecordDouble(s, r, "nmag", 2.0);
    return new CNavaid(r.data());
}

TEST(NavaidModelObject, VORsGetTheVORModelAndTheReferenceIsReleased) {
    // Taken before the block, so comparing after both objects are destroyed shows that their
    // navaids went with them.
    const std::int32_t live = CNavaid::liveCount;
    {
        CNavaidModelObject vor(station(17));
        EXPECT_EQ(vor.typeTag(), makeTag("nmdl"));
        EXPECT_EQ(vor.getDetailLevel(), 3);
        EXPECT_EQ(vor.asNavaid, vor.navaid);
        EXPECT_EQ(vor.asILS, nullptr);
        ASSERT_NE(vor.dayModelManager(), nullptr);
        EXPECT_STREQ(vor.dayModelManager()->entryFile(makeTag("vor_"), 0)->text(), "vor.smf");
        SPosition at;
        vor.getPosition(at);
        EXPECT_EQ(at.latitude, 47.0 * 3600);
        CNavaidModelObject ndb(station(8));
        // Type 8 has bit 0 clear, so the constructor makes no model manager.
        EXPECT_EQ(ndb.dayModelManager(), nullptr);
        EXPECT_NE(ndb.testGestalt(gestalt::distanceHidden | gestalt::notSaved), 0u);
    }
    EXPECT_EQ(CNavaid::liveCount, live);
}

}  // namespace
