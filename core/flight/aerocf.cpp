/*
 * Reads aerodynamic coefficients and airfoils from tagged text, copies them deeply and evaluates
 * the less common kinds of coefficient. handleTag stores the sources it meets, and prepare then
 * readies the tables and lets setBlend choose kind, the number that evaluate and evaluateOther
 * branch on. Because kind is a stored choice, adding or removing a table or polynomial later needs
 * another setBlend before the next evaluation. Each coefficient and airfoil owns its tables and
 * polynomials, so a copy outlives its source.
 */
#include "core/flight/aerocf.h"

#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "support/clone.h"
#include "support/tag.h"

namespace {

// A repeated tag replaces the earlier object instead of leaking it, and deleting the null slot of
// a first tag does nothing. If the allocation fails the slot stays null.
template <class T>
void replaceAndRead(T*& slot, CStream& stream) {
    delete slot;
    slot = new (std::nothrow) T;
    if (slot) slot->readFrom(stream, 1);
}

}  // namespace

// The pointers are cleared because operator= carries on with the object after this call, and a
// second release then has nothing left to delete.
void CAeroCf::release() {
    delete table1;
    delete table2;
    delete poly1;
    delete poly2;
    table1 = table2 = nullptr;
    poly1 = poly2 = nullptr;
}

CAeroCf::~CAeroCf() { release(); }

CAeroCf& CAeroCf::operator=(const CAeroCf& other) {
    // Without this test a self-assignment would delete the tables it is about to clone.
    if (&other == this) return *this;
    release();
    slope1 = other.slope1;
    slope2 = other.slope2;
    table1 = cloneOrNull(other.table1);
    table2 = cloneOrNull(other.table2);
    poly1 = cloneOrNull(other.poly1);
    poly2 = cloneOrNull(other.poly2);
    hasSet2 = other.hasSet2;
    blend = other.blend;
    // Copied rather than chosen again: the clones fill the same slots as in the source, so the
    // same kind fits as long as the cloning succeeds.
    kind = other.kind;
    // A cloned table is prepared again before use.
    if (table1) table1->prepare();
    if (table2) table2->prepare();
    return *this;
}

CAeroCf* CAeroCf::clone() const { return new (std::nothrow) CAeroCf(*this); }

int CAeroCf::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("cof1"):
            stream.readFloat(slope1);
            return kHandled;
        // The three tags of the second set also raise hasSet2. Without it setBlend keeps to the
        // first set whatever factor it is given.
        case makeTag("cof2"):
            stream.readFloat(slope2);
            hasSet2 = 1;
            return kHandled;
        case makeTag("tbl1"):
            replaceAndRead(table1, stream);
            return kHandled;
        case makeTag("tbl2"):
            replaceAndRead(table2, stream);
            hasSet2 = 1;
            return kHandled;
        case makeTag("ply1"):
            replaceAndRead(poly1, stream);
            return kHandled;
        case makeTag("ply2"):
            replaceAndRead(poly2, stream);
            hasSet2 = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Serves the kinds that evaluate doesn't answer inline. Kinds 2 and 4 to 6 use one source without
// testing its pointer, so they hold only while the source setBlend saw is still there; kind 0 goes
// on to mix both sets.
float CAeroCf::evaluateOther(float x, float scale) {
    switch (kind) {
        case 2:
            return x * slope2 * scale;
        case 4:
            return static_cast<float>(table2->lookup(x) * scale);
        case 5:
            return static_cast<float>(poly1->evaluate(x) * scale);
        case 6:
            return static_cast<float>(poly2->evaluate(x) * scale);
        default:
            break;
    }
    // Each set ranks its sources the same way: table, then polynomial, then slope. A set with none
    // of them gives 0 through its default slope.
    float first = 0.0f;
    if (table1)
        first = static_cast<float>(table1->lookup(x) * scale);
    else if (poly1)
        first = static_cast<float>(poly1->evaluate(x) * scale);
    else
        first = x * slope1 * scale;
    float second = 0.0f;
    if (table2)
        second = static_cast<float>(table2->lookup(x) * scale);
    else if (poly2)
        second = static_cast<float>(poly2->evaluate(x) * scale);
    else
        second = x * slope2 * scale;
    // With a first value of 5, a second of 15 and a blend of 0.25 the result is 5 + 10 * 0.25 =
    // 7.5.
    return first + (second - first) * blend;
}

// At exactly 0, or with no second set, the first set answers alone; at exactly 1 the second does,
// which spares the other lookup. Other factors get kind 0 and aren't clamped, so 1.5 extrapolates
// beyond the second set. The factor is stored even when no second set exists, so isBlend still
// matches it.
void CAeroCf::setBlend(float t) {
    blend = t;
    if (hasSet2 && t != 0.0f) {
        if (t != 1.0f)
            kind = 0;
        else
            kind = table2 ? 4 : (poly2 ? 6 : 2);
    } else {
        kind = table1 ? 3 : (poly1 ? 5 : 1);
    }
}

// Ends by going back to a blend of 0, so a factor set before this call is lost and has to be set
// again.
void CAeroCf::prepare() {
    if (table1 && !table1->isPrepared()) table1->prepare();
    if (table2 && !table2->isPrepared()) table2->prepare();
    setBlend(0.0f);
}

CAirfoil::~CAirfoil() {
    delete liftMach;
    delete dragMach;
    delete momentMach;
}

CAirfoil& CAirfoil::operator=(const CAirfoil& other) {
    if (&other == this) return *this;
    name = other.name;
    lift = other.lift;
    drag = other.drag;
    moment = other.moment;
    // Each pair joins the address of this airfoil's slot with the source's table, so the old table
    // can be deleted and the slot refilled.
    for (auto [mine, theirs] : {std::pair{&liftMach, other.liftMach}, std::pair{&dragMach, other.dragMach},
                                std::pair{&momentMach, other.momentMach}}) {
        delete *mine;
        *mine = cloneOrNull(theirs);
    }
    maxLift = other.maxLift;
    minLift = other.minLift;
    stallAngleMax = other.stallAngleMax;
    stallAngleMin = other.stallAngleMin;
    return *this;
}

// Builds an empty airfoil and assigns to it, because the copy constructor is deleted. The caller
// owns the result, which is null if the allocation fails.
CAirfoil* CAirfoil::clone() const {
    auto* copy = new (std::nothrow) CAirfoil;
    if (copy) *copy = *this;
    return copy;
}

int CAirfoil::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("lift"):
            lift.readFrom(stream, 1);
            return kHandled;
        case makeTag("drag"):
            drag.readFrom(stream, 1);
            return kHandled;
        case makeTag("mome"):
            moment.readFrom(stream, 1);
            return kHandled;
        case makeTag("lMch"):
            replaceAndRead(liftMach, stream);
            return kHandled;
        case makeTag("dMch"):
            replaceAndRead(dragMach, stream);
            return kHandled;
        case makeTag("mMch"):
            replaceAndRead(momentMach, stream);
            return kHandled;
        case makeTag("cLmx"):
            stream.readFloat(maxLift);
            return kHandled;
        case makeTag("cLmn"):
            stream.readFloat(minLift);
            return kHandled;
        case makeTag("samx"):
            stream.readFloat(stallAngleMax);
            return kHandled;
        case makeTag("samn"):
            stream.readFloat(stallAngleMin);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void surfaceCodeFromName(const char* name, char (&code)[8]) {
    static constexpr const char* kNames[][2] = {
        {"FLAP", "flap"}, {"RUDDER", "rudr"}, {"AILERON", "ailr"}, {"ELEVATOR", "elvr"}, {"SPOILER", "splr"}};
    // Clearing all eight bytes terminates the code, since the copy below moves four letters and no
    // end mark. It also leaves an empty code for a null or unlisted name.
    std::memset(code, 0, sizeof code);
    if (!name) return;
    for (const auto& entry : kNames) {
        if (std::strcmp(name, entry[0]) == 0) {
            std::memcpy(code, entry[1], 4);
            return;
        }
    }
}
