// The damage region editor: lays out the damage regions and scrape points of one articulated
// model part in a command-line editor ("damageRegion> "). Every change is made in the part's
// own list of regions, which the model editor later saves with the model.
#pragma once

#include <cstdint>
#include <memory>

#include "core/math/vector.h"
#include "shape/cad.h"

class CArticModel;
class CDamageRegion;
class CScrapePoint;

class CDamageRegionEditor : public CCad {
public:
    enum EEditMode { kBoxSize = 0, kBoxLocation = 1, kScrapeLocation = 2, kSelectVertex = 3 };
    enum EClickMode { kNoClick = 0, kClickRegion = 1, kClickCollision = 2 };

    // The part is not owned; it stands upright while the editor lives.
    explicit CDamageRegionEditor(CArticModel& part);
    ~CDamageRegionEditor() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void handleInput() override;
    void doCommand(StringSB line) override;
    // The mouse, once the part is drawn and the view is the frame's.
    void afterDraw() override;
    void drawObject() override;
    void drawStatus() override;

    // The mouse's clicks by click mode.
    void handleMouse();
    // The steps of the editing keys applied by edit mode.
    void applyStep(const SVector& step);

    CArticModel& part() const { return *part_; }
    int regionIndex() const { return regionIndex_; }
    CDamageRegion* region() const { return region_; }
    int scrapeIndex() const { return scrapeIndex_; }
    CScrapePoint* scrapePoint() const { return scrape_; }
    int editMode() const { return editMode_; }
    int clickMode() const { return clickMode_; }
    double increment() const { return increment_; }
    int selectedVertex() const { return selectedVertex_; }
    void selectVertex(int index) { selectedVertex_ = index; }

private:
    void nextRegion(int by);
    void nextScrape(int by);
    void removeRegion();
    void removeScrape();
    void endClickMode();
    // A point of the part's parent frame into the part's own.
    SVector toPart(const SVector& point) const;
    bool canHitTest() const;
    // The point of the part under the mouse, in the part's frame.
    bool hitTest(SVector& out);

    CArticModel* part_;
    SVector savedOrientation_;
    int regionIndex_ = 0;
    CDamageRegion* region_ = nullptr;
    int scrapeIndex_ = 0;
    CScrapePoint* scrape_ = nullptr;
    int editMode_ = kSelectVertex;
    int clickMode_ = kNoClick;
    double increment_ = 60.0;
    int selectedVertex_ = -1;
    SVector hitPoint_;
    bool hitFlag_ = false;
    int viewCentreX_ = 0;
    int viewCentreY_ = 0;
    // Click mode 2's point until a click places it.
    std::unique_ptr<CScrapePoint> pending_;
};
