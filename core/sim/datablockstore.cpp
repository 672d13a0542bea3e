#include "core/sim/datablockstore.h"

#include "support/seamslot.h"

namespace {
SeamSlot<CDataBlockMaker> makerSlot;
}

CDataBlockMaker* setDataBlockMaker(CDataBlockMaker* maker) { return makerSlot.install(maker); }

CDataBlockMaker& dataBlockMaker() { return makerSlot.get(); }
