// Building substitution: walks the placed scenery objects one by one and puts models of a
// similar height from "data\editsubs.txt" on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/models/model.h"
#include "ui/toolkit/uiobject.h"

class CComponent;
class CModelObject;
class CWorldObject;

// Bounds of the list file: longer names and names past the count are skipped.
inline constexpr std::size_t kMostSubstituteModels = 256;
inline constexpr std::size_t kLongestSubstituteName = 63;

// The model names of the list's text: a count, then that many names, one a line. Fewer
// names than counted give those there are; names with a folder in them are skipped.
std::vector<std::string> parseSubstitutionList(const char* text, std::size_t length);

// The positions of the models offered for a building of that height: the first model whose
// height is closest, then every model within a tenth of that model's height, in list order.
std::vector<std::size_t> substitutionCandidates(double buildingHeight, const std::vector<double>& modelHeights);

class CSESubstituteBldgWindow : public CZylWindow {
public:
    CSESubstituteBldgWindow();
    ~CSESubstituteBldgWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void substitute();
    void nextBuilding();

    CModelObject* building = nullptr;  // the situation's
    CModelList substitutes;            // owned
    CModelList candidates;             // members of substitutes
    std::size_t nextCandidate = 0;     // 1-based; 0 before the first

private:
    bool buildingStillThere();
    void takeBuilding(CModelObject* found);
    void findCandidates();
};

extern CSESubstituteBldgWindow* gSESubstituteBldgWindow;

// Whether the object counts as a building: a model object of placed scenery.
bool isSubstitutableBuilding(CWorldObject* object);
