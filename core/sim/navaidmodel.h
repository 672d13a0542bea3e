// A navaid put into the world as a model: VORs are drawn with the VOR model, other navaids
// carry none. The object holds the navaid's reference it was given and releases it when it
// goes. It sits here, above the navigation records, because it is a model object.
#pragma once

#include "core/sim/modelobject.h"
#include "support/dslist.h"

class CBasicNavaid;
class CNavaid;
class CILS;

class CNavaidModelObject : public CModelObject {
public:
    // Takes the caller's reference to the navaid.
    explicit CNavaidModelObject(CBasicNavaid* navaid);
    ~CNavaidModelObject() override;

    void classSignature(char (&out)[5]) const override { tagToString(makeTag("nmdl"), out); }
    void Prepare() override;

    CBasicNavaid* navaid = nullptr;
    CNavaid* asNavaid = nullptr;  // the same navaid when it is a station, else null
    CILS* asILS = nullptr;        // the same navaid when it is an ILS, else null
};

class CNavaidModelObjectIter : public DSTypedIter<CNavaidModelObject> {
public:
    using DSTypedIter::DSTypedIter;
};
