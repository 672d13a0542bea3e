/*
 * Turns a navaid record into a world object: the constructor takes its kind, position and model
 * from the record, and Prepare calls followGround once the base class has prepared.
 */
#include "core/sim/navaidmodel.h"

#include <cstring>

#include "core/models/modelmanager.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"

CNavaidModelObject::CNavaidModelObject(CBasicNavaid* held) : navaid(held) {
    setType("nmdl");
    setDetailLevel(3);
    if (!navaid) return;
    if (std::strcmp(navaid->kindTag, "naid") == 0) asNavaid = static_cast<CNavaid*>(navaid);
    if (std::strcmp(navaid->kindTag, "nils") == 0) asILS = static_cast<CILS*>(navaid);
    setPosition(navaid->position);
    // Bit 0 marks the types that get the VOR model: 17 has it, 8 does not.
    if (navaid->type & 1u) {
        dayManager_ = new CArticModelManager;
        if (dayManager_->loadModel("vor.smf", makeTag("vor_"), 0, 0)) gestalt_ |= gestalt::hasModel;
    }
    setGestalt(gestalt::notSaved | gestalt::distanceHidden);
}

CNavaidModelObject::~CNavaidModelObject() {
    if (navaid) navaid->release();
}

void CNavaidModelObject::Prepare() {
    CModelObject::Prepare();
    followGround();
}
