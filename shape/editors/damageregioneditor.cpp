/*
 * Edits the damage regions and scrape points of one model part through typed commands, keys and
 * the mouse, which share one current region, one current point and one edit mode. Commands and
 * keys change the part's own regions at once, while a click mode, begun by a command, gathers
 * points over many frames until a click or Esc ends it. The current region and point are plain
 * pointers to objects held elsewhere, so code that removes an object must repoint them. The part's
 * rotation stays zero while the editor lives, because mouse hits, boxes and drawing share its own
 * frame.
 */
#include "shape/editors/damageregioneditor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/math/affine.h"
#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "core/models/damageregion.h"
#include "shape/editors/editorkeys.h"
#include "shape/editors/viewray.h"
#include "core/models/model.h"
#include "engine/debugdraw.h"
#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/text2d.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

constexpr const char* kDamageEditorSource = "damageRegionEditor";

constexpr std::uint32_t kDamageCrossColour = 6;
constexpr std::uint32_t kDamageVertexColour = 1;

// Indexed by edit mode, so the order has to match EEditMode and the count has to match the 4 that
// the mode steps wrap on.
const char* const kDamageModeNames[] = {"edit box size", "edit box location", "edit scrape point location", "select vertex"};

// The remainder of a negative number is negative in C++, so count is added before the second
// remainder: index 0, by -1, count 3 gives -1, then 2. A count of 0 would divide by zero; the
// callers return before that or pass a fixed 4.
int wrapDamageIndex(int index, int by, int count) { return ((index + by) % count + count) % count; }

// A minimum past its maximum takes the maximum; then a maximum below its minimum the minimum.
void clampDamageAxis(double& low, double& high) {
    if (low > high) low = high;
    if (high < low) high = low;
}

void clampDamageBox(SVector& low, SVector& high) {
    clampDamageAxis(low.x, high.x);
    clampDamageAxis(low.y, high.y);
    clampDamageAxis(low.z, high.z);
}

}  // namespace

// Saves the part's angles before zeroing them, then makes region 0 and its scrape point 0 current.
// A part without regions is fine and leaves both pointers null, which the commands check for.
CDamageRegionEditor::CDamageRegionEditor(CArticModel& part) : part_(&part) {
    part.getRelativeOrientation(savedOrientation_);
    part.setRelativeOrientation(0.0, 0.0, 0.0);
    showAxes = 1;
    prompt = "damageRegion> ";
    viewCentreX_ = (clipLeft + clipRight) / 2;
    viewCentreY_ = (clipTop + clipBottom) / 2;
    if (part.getDamageRegionCount() > 0) {
        region_ = part.getDamageRegion(0);
        if (!region_) {
            GTFO_AT(kDamageEditorSource, __LINE__, "Error creating damage editor: damage region info wrong");
            return;
        }
        if (region_->getScrapePointCount() > 0) {
            scrape_ = region_->getScrapePoint(0);
            if (!scrape_) GTFO_AT(kDamageEditorSource, __LINE__, "Error creating damage editor: scrape point info wrong");
        }
    }
}

// Gives the part its saved angles back, so the part has to outlive the editor.
CDamageRegionEditor::~CDamageRegionEditor() {
    part_->setRelativeOrientation(savedOrientation_.x, savedOrientation_.y, savedOrientation_.z);
}

// Takes the editor's own tag without reading anything for it and leaves the other tags to the
// base.
int CDamageRegionEditor::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("dame")) return kHandled;
    return CStreamableObject::handleTag(tagText, stream);
}

// ---- commands ----

void CDamageRegionEditor::nextRegion(int by) {
    const int count = part_->getDamageRegionCount();
    if (count == 0) return;
    regionIndex_ = wrapDamageIndex(regionIndex_, by, count);
    region_ = part_->getDamageRegion(regionIndex_);
    // Only a forward step starts again at scrape point 0. A region without points then leaves
    // scrape_ null.
    if (by > 0) {
        scrapeIndex_ = 0;
        scrape_ = region_ ? region_->getScrapePoint(0) : nullptr;
    }
}

void CDamageRegionEditor::nextScrape(int by) {
    // cadError raises CCadError and does not come back, which is why region_ can be used below
    // without another test.
    if (!region_) cadError("Need active damage region");
    const int count = static_cast<int>(region_->getScrapePointCount());
    if (count == 0) return;
    scrapeIndex_ = wrapDamageIndex(scrapeIndex_, by, count);
    scrape_ = region_->getScrapePoint(static_cast<std::size_t>(scrapeIndex_));
}

void CDamageRegionEditor::removeRegion() {
    if (!region_) cadError("Need an active damage region");
    // The part gives up ownership here, and the region is destroyed when this method ends.
    std::unique_ptr<CDamageRegion> gone = part_->takeDamageRegion(region_);
    // Both pointers are cleared before the step because nextRegion returns early once no region is
    // left, and they would otherwise keep pointing at what was just removed.
    region_ = nullptr;
    scrape_ = nullptr;
    nextRegion(1);
}

// Removes the current point, if there is one, and steps on from its old index in the shortened
// list. With three points and index 1, two remain and (1 + 1) % 2 makes point 0 current. Removing
// the last point leaves scrape_ null.
void CDamageRegionEditor::removeScrape() {
    if (!region_) cadError("Need an active damage region");
    if (scrape_) {
        std::unique_ptr<CScrapePoint> gone = region_->takeScrapePoint(scrape_);
        scrape_ = nullptr;
    }
    nextScrape(1);
}

// Reads two words from a copy of the line, so that a command not known here reaches the base
// whole. Bad input is raised as CCadError. Words are compared exactly, upper and lower case
// included.
void CDamageRegionEditor::doCommand(StringSB line) {
    StringSB rest(line);
    const StringSB word = rest.nextToken();
    const StringSB what = rest.nextToken();
    if (word == "new") {
        if (what == "region") {
            auto made = std::make_unique<CDamageRegion>();
            made->name = "noname";
            made->hitPoints = 1;
            SVector low, high;
            // The part's box comes in its parent's frame, while regions lie in the part's own.
            // Moving the two corners across can swap low and high on an axis, so they are put in
            // order before setBox.
            part_->getBoundingBox(low, high);
            low = toPart(low);
            high = toPart(high);
            orderBoxCorners(low, high);
            made->setBox(low, high);
            // The pointer is kept before release hands the region to the part, which owns it from
            // then on. New regions go to the end of the list, hence the index count - 1.
            region_ = made.get();
            part_->addDamageRegion(made.release());
            regionIndex_ = part_->getDamageRegionCount() - 1;
        } else if (what == "scrape") {
            if (!region_) cadError("Need an active damage region");
            auto point = std::make_unique<CScrapePoint>(region_, SVector(0, 0, 0));
            point->collides = 0;
            scrape_ = point.get();
            region_->addScrapePoint(std::move(point));
        } else {
            cadError("new: syntax error at token <<1>>", what);
        }
        return;
    }
    if (word == "set") {
        if (what == "increment") {
            const StringSB value = rest.nextToken();
            if (value.isEmpty()) cadError("Usage: set increment <value in feet>");
            // Drops the fraction towards zero: 2.9 becomes 2 and -7.5 becomes -7. Anything between
            // -1 and 1 becomes 0, after which the editing keys move nothing.
            increment_ = std::trunc(value.toDouble());
        } else if (what == "hp") {
            if (!region_) cadError("No current damage region");
            region_->hitPoints = rest.nextToken().toInt();
        } else if (what == "name") {
            if (!region_) cadError("No current damage region");
            // Takes one word only, so "set name aileron extra" names the region "aileron".
            region_->name = rest.nextToken();
        } else {
            cadError("set: syntax error at token <<1>>", what);
        }
        return;
    }
    if (word == "next" || word == "prev") {
        const int by = word == "next" ? 1 : -1;
        if (what == "region")
            nextRegion(by);
        else if (what == "mode")
            editMode_ = wrapDamageIndex(editMode_, by, 4);
        else if (what == "scrape")
            nextScrape(by);
        else
            cadError(by > 0 ? "next: syntax error at token <<1>>" : "prev: syntax error at token <<1>>", what);
        return;
    }
    if (word == "remove") {
        if (what == "region")
            removeRegion();
        else if (what == "scrape")
            removeScrape();
        else
            cadError("remove: syntax error at token <<1>>", what);
        return;
    }
    if (word == "force" && what == "symmetry") return;
    if (word == "collision") {
        if (!region_) cadError("Need active damage region");
        // Goes by scrapeIndex_, makes that point current and flips its flag. An index the region
        // does not hold changes nothing.
        if (CScrapePoint* point = region_->getScrapePoint(static_cast<std::size_t>(scrapeIndex_))) {
            scrape_ = point;
            point->collides = !point->collides;
        }
        return;
    }
    if (word == "click" && what == "region") {
        // Without a shape to hit, no click could ever add a point, so the mode is not entered.
        if (!canHitTest()) return;
        auto made = std::make_unique<CDamageRegion>();
        made->name = "noname";
        made->hitPoints = 1;
        // The region joins the part at once, with an empty box that the clicks will grow.
        // regionIndex_ stays on the earlier region, which is how endClickMode finds the way back.
        region_ = made.get();
        part_->addDamageRegion(made.release());
        clickMode_ = kClickRegion;
        return;
    }
    if (word == "click" && what == "collision") {
        if (!region_) return;
        // Unlike a clicked region, this point stays with the editor until a click places it, so
        // Esc can drop it without touching the region.
        pending_ = std::make_unique<CScrapePoint>(region_, SVector(0, 0, 0));
        pending_->collides = 1;
        scrape_ = pending_.get();
        clickMode_ = kClickCollision;
        return;
    }
    CCad::doCommand(line);
}

// ---- keys ----

void CDamageRegionEditor::endClickMode() {
    if (clickMode_ == kClickRegion) {
        std::unique_ptr<CDamageRegion> gone = part_->takeDamageRegion(region_);
        region_ = part_->getDamageRegion(regionIndex_);
    } else if (clickMode_ == kClickCollision) {
        pending_.reset();
        // An index the region no longer holds leaves no point current.
        scrape_ = region_ ? region_->getScrapePoint(static_cast<std::size_t>(scrapeIndex_)) : nullptr;
    }
    clickMode_ = kNoClick;
}

void CDamageRegionEditor::applyStep(const SVector& d) {
    switch (editMode_) {
        case kBoxSize:
            if (!region_) return;
            // Half the step goes to each side, so the size changes by the full step and the centre
            // stays: 60 on x turns -1..1 into -31..31. With -60 the sides cross at 29 and -29, and
            // the clamp leaves both at -29.
            region_->minimum = region_->minimum - d * 0.5;
            region_->maximum = region_->maximum + d * 0.5;
            clampDamageBox(region_->minimum, region_->maximum);
            return;
        case kBoxLocation:
            if (!region_) return;
            region_->minimum = region_->minimum + d;
            clampDamageBox(region_->minimum, region_->maximum);
            region_->maximum = region_->maximum + d;
            clampDamageBox(region_->minimum, region_->maximum);
            return;
        case kScrapeLocation:
            if (scrape_) scrape_->translate(d.x, d.y, d.z);
            return;
        default:
            return;
    }
}

void CDamageRegionEditor::handleInput() {
    const bool shift = keyHeld(kCadKeyLeftShift);
    // An error such as stepping scrape points without a region is shown here, and the base still
    // gets its turn at the keys afterwards.
    try {
        // Esc is taken before the base sees it, so it ends the click mode and not the editor.
        if (clickMode_ != kNoClick && takeKey(kCadKeyEsc)) endClickMode();
        if (takeKey(kEditorKeyM)) editMode_ = wrapDamageIndex(editMode_, shift ? -1 : 1, 4);
        if (takeKey(kEditorKeyD)) nextRegion(shift ? -1 : 1);
        if (takeKey(kEditorKeyS)) nextScrape(shift ? -1 : 1);
        // The keys of one call are summed into a single step, so F and H together cancel out and
        // nothing is applied.
        SVector d(0, 0, 0);
        if (takeKey(kEditorKeyF)) d.x -= increment_;
        if (takeKey(kEditorKeyH)) d.x += increment_;
        if (takeKey(kEditorKeyG)) d.y += shift ? increment_ : -increment_;
        if (takeKey(kEditorKeyT)) d.z += increment_;
        if (takeKey(kCadKeyB)) d.z -= increment_;
        // Without a vertex to take in, A is left to the base (it moves the view down).
        if (region_ && selectedVertex_ >= 0 && part_->part() && selectedVertex_ < part_->part()->vertexCount() &&
            takeKey(kCadKeyA)) {
            const CPartVertex& v = part_->part()->vertex(selectedVertex_);
            region_->extendBox(v.x, v.y, v.z);
        }
        if (d.x != 0.0 || d.y != 0.0 || d.z != 0.0) applyStep(d);
    } catch (const CCadError& error) {
        showCadError(error.what());
    }
    CCad::handleInput();
}

// ---- the mouse ----

SVector CDamageRegionEditor::toPart(const SVector& point) const {
    SAffineTransform t;
    part_->getNodeTransform(t);
    return t.transformPoint(point);
}

// Tells whether hitTest has something to test: the node's own part, which goes first, or else its
// loaded model.
bool CDamageRegionEditor::canHitTest() const { return part_->part() || part_->loadedModel(); }

bool CDamageRegionEditor::hitTest(SVector& out) {
    // The part is drawn upright in the editor's frame: what the mouse hits there is already
    // in the part's own frame, where its regions lie.
    SVector from, to;
    viewRayThroughScreen(static_cast<float>(cadShared.mouseX), static_cast<float>(cadShared.mouseY), from, to);
    SModelHit hit;
    bool found = false;
    if (part_->part())
        found = part_->part()->segmentHitNearest(from, to, hit);
    else if (part_->loadedModel())
        found = part_->loadedModel()->segmentHitNearest(from, to, hit);
    if (!found || !hit.hit) return false;
    out = hit.point;
    return true;
}

// Outside a click mode a left click selects a vertex. In a click mode the point under the mouse is
// found on each call, clicked or not, so that drawObject can mark it. Each button is cleared as it
// is read, so one click acts once.
void CDamageRegionEditor::handleMouse() {
    if (clickMode_ == kNoClick) {
        if (part_->part() && isLeftButtonDown()) {
            clearLeftButton();
            selectedVertex_ = part_->part()->pickVertex(static_cast<float>(cadShared.mouseX),
                                                        static_cast<float>(cadShared.mouseY));
        }
        return;
    }
    hitFlag_ = hitTest(hitPoint_);
    if (clickMode_ == kClickRegion) {
        if (isLeftButtonDown()) {
            clearLeftButton();
            // A click beside the part is used up but adds no point, and the mode goes on.
            if (hitFlag_ && region_) region_->extendBox(hitPoint_.x, hitPoint_.y, hitPoint_.z);
        }
        if (isRightButtonDown()) {
            clearRightButton();
            clickMode_ = kNoClick;
        }
        return;
    }
    if (isLeftButtonDown()) {
        clearLeftButton();
        if (hitFlag_ && region_ && pending_) {
            pending_->location = hitPoint_;
            // Moving the pointer hands the point to the region without moving the object, so
            // scrape_ stays valid and now names a point the region holds.
            region_->addScrapePoint(std::move(pending_));
            clickMode_ = kNoClick;
        }
    }
}

void CDamageRegionEditor::afterDraw() { handleMouse(); }

// ---- drawing ----

void CDamageRegionEditor::drawObject() {
    if (CArticPart* own = part_->part()) own->draw();
    // The part's own regions in its frame, the current one in the highlight colour.
    for (int i = 0; i < part_->getDamageRegionCount(); ++i) {
        const CDamageRegion* each = part_->getDamageRegion(i);
        setDrawColor(each == region_ ? -1 : -255);
        refreshDrawColor();
        each->draw();
    }
    int sx = 0, sy = 0;
    if (hitFlag_ && pixelOfPoint(hitPoint_, sx, sy)) {
        colorIndex = kDamageCrossColour;
        drawLine(sx - 5, sy - 5, sx + 5, sy + 5);
        drawLine(sx - 5, sy + 5, sx + 5, sy - 5);
    }
    // The index is checked at each use because selectVertex accepts any number; -1 stands for no
    // vertex.
    if (selectedVertex_ >= 0 && part_->part() && selectedVertex_ < part_->part()->vertexCount()) {
        const CPartVertex& v = part_->part()->vertex(selectedVertex_);
        if (pixelOfPoint(SVector(v.x, v.y, v.z), sx, sy)) {
            colorIndex = kDamageVertexColour;
            // Marks the vertex with a two by two block, testing each pixel so that one at the edge
            // of the view is drawn only in part.
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (sx + dx <= clipRight && sy + dy <= clipBottom && sx + dx >= clipLeft && sy + dy >= clipTop)
                        putPixel(sx + dx, sy + dy);
        }
    }
    if (showAxes) drawDebugAxes();
}

void CDamageRegionEditor::drawStatus() {
    CCad::drawStatus();
    char text[128];
    const char* name = part_->partName()[0] ? part_->partName() : "No name";
    drawCadTextCentred(name, clipTop);
    std::snprintf(text, sizeof text, "damage regions: %d", part_->getDamageRegionCount());
    drawText(text, 7, clipBottom - 55);
    if (clickMode_ == kNoClick) {
        // Guards the lookup in the table of mode names below.
        if (editMode_ < 0 || editMode_ > 3) {
            GTFO_AT(kDamageEditorSource, __LINE__, "Illegal edit mode");
            return;
        }
        drawText(kDamageModeNames[editMode_], 7, clipBottom - 22);
    } else if (clickMode_ == kClickRegion) {
        drawText("Left click a point to add to the region", 7, clipBottom - 44);
        drawText("Right click to end", 7, clipBottom - 33);
    } else {
        drawText("Left click on the model to add a new collision point", 7, clipBottom - 44);
    }
    if (!region_) return;
    // snprintf cuts a long name to fit the buffer.
    std::snprintf(text, sizeof text, "Name: %s", region_->name.text());
    drawText(text, 140, clipBottom - 66);
    std::snprintf(text, sizeof text, "Hit Points: %d", static_cast<int>(region_->hitPoints));
    drawText(text, 140, clipBottom - 55);
    std::snprintf(text, sizeof text, "Scrape pnts: %d", static_cast<int>(region_->getScrapePointCount()));
    drawText(text, 140, clipBottom - 44);
    if (const CScrapePoint* point = region_->getScrapePoint(static_cast<std::size_t>(scrapeIndex_))) {
        std::snprintf(text, sizeof text, "collision pnt?: %d", static_cast<int>(point->collides));
        drawText(text, 140, clipBottom - 33);
    }
}
