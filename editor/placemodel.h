// Placing one model from the scenery data's model lists (".mlf" files in the data folder):
// the records they hold, the window that lists them by category, and the placing of a record
// at the marker, which templates share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/vector.h"
#include "support/dslist.h"
#include "ui/toolkit/uiobject.h"

class CComponent;
class CModelObject;
class CStrList;
class CZylList;
class CZylModelPreview;
class CZylPopupMenu;

inline constexpr int kModelCategorySlots = 8;
inline constexpr std::size_t kLongestModelCategory = 63;
// Longer lines are not records: they are skipped whole.
inline constexpr std::size_t kLongestModelListLine = 253;

struct SceneryModel {
    char file[32];   // in the models folder
    char name[128];  // shown in the list
    std::int32_t categories[kModelCategorySlots];  // into the window's category list; -1 empty
    std::uint32_t flags;                            // the flag letters' bits
    std::int32_t detail;
    std::int32_t row;  // position in the filtered list
};

// Neither list owns its records: the window deletes them.
class SceneryModelList : public DSTypedList<SceneryModel> {
public:
    SceneryModelList() : DSTypedList(true) {}
};
class SceneryModelIter : public DSTypedIter<SceneryModel> {
    using DSTypedIter::DSTypedIter;
};

// Whether the name's extension (from its first dot) makes a model; the model makers end the
// program on any other name.
bool isModelFileName(const std::string& name);

// A zeroed record with every category slot empty.
SceneryModel emptySceneryModel();

// The record bits of the flag letters U T L G H D Z Y X B wherever they stand; other
// characters (C and N among them) add none.
std::uint32_t sceneryModelFlags(const char* letters, std::size_t length);
// 5 with a C among the letters, else 3 with an N, else 1.
std::int32_t sceneryModelDetail(const char* letters, std::size_t length);
// The object's gestalt with each flag bit's gestalt bit set or cleared.
std::uint32_t sceneryModelGestalt(std::uint32_t gestaltBits, std::uint32_t flags);
// The letters that give an object's gestalt back, in the order D G H L T U X Z Y B.
std::string sceneryModelLetters(std::uint32_t gestaltBits);

// One ".mlf" file's text: records after the line "BEGIN" until "END", an empty line or the
// end. Categories are looked up in the list without regard to case and appended when new.
// A record with a name too long, more than eight categories, a missing quote, no comma after
// the letters or a file that is no model is left out; each one left out adds a line to `skipped`.
void readModelListText(const char* text, std::size_t length, CStrList& categories, SceneryModelList& records,
                       std::vector<std::string>* skipped);
// After every file: the categories sorted without regard to case behind "Show All", and the
// records' slots renumbered to the new places.
void sortModelCategories(CStrList& categories, SceneryModelList& records);

// A new model object of the record at the marker (the user object): the record's day and
// night variants that open, its gestalt bits and detail level; the offset (ft: x east, y up,
// z north) moves it and the orientation (pitch, heading, bank) replaces the marker's. It goes
// into the situation, selected when asked. A file that is no model (its extension is not one
// of ".bin", ".smf", ".arm", ".bsp", ".acm") places nothing: null.
CModelObject* placeSceneryModel(const SceneryModel& model, const SVector* offset, const SVector* orientation,
                                bool select);

class CSEPlaceModelWindow : public CZylWindow {
public:
    CSEPlaceModelWindow();
    ~CSEPlaceModelWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The records of the filter's category (all for -1), sorted by name, into the list.
    void fillList();

    CZylList* list = nullptr;
    CZylModelPreview* preview = nullptr;
    CZylPopupMenu* filter = nullptr;
    CStrList* categories = nullptr;
    SceneryModelList* allModels = nullptr;
    SceneryModelList* shownModels = nullptr;

private:
    void readModelLists();
    SceneryModel* selectedModel() const;
};

extern CSEPlaceModelWindow* gSEPlaceModelWindow;
// The chosen category, kept between openings; -1 shows every model.
extern std::int32_t gModelListFilter;
