// Templates: a gathered group of placed models saved as a ".mtf" file in the data folder with
// each one's offset from the group's centre, and placed again around the marker later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "ui/toolkit/uiobject.h"

class CComponent;
class CModelObject;
class CZylList;
class CZylTextField;

struct STemplateObject {
    std::string file;     // at most 31 characters
    std::string letters;  // the flag letters
    std::int32_t detail = 1;
    SVector offset;       // ft from the centre: x east, y up, z north
    SVector orientation;  // pitch, heading, bank
};

struct SModelTemplate {
    std::string description;
    std::vector<STemplateObject> objects;
};

// The file's text, every line ended by a single line feed.
std::string writeTemplateText(const SModelTemplate& group);
// The description line, the count and as many whole objects as the text holds (at most the
// count); an object whose numbers are not finite is left out.
SModelTemplate readTemplateText(const char* text, std::size_t length);
// The template's form of a placed model: its model file, letters, detail level, offset from
// the centre and orientation. False for an object without a model.
bool templateObjectOf(CModelObject& object, const SPosition& centre, STemplateObject& out);
// Places each object around the marker, none selected.
void placeModelTemplate(const SModelTemplate& group);

class CSEDefineTemplateWindow : public CZylWindow {
public:
    CSEDefineTemplateWindow();
    ~CSEDefineTemplateWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The gathered models into the file the 'file' field names; false when nothing was written.
    bool writeTemplate();

    CZylTextField* file = nullptr;
    CZylTextField* description = nullptr;
};

class CSEPlaceTemplateWindow : public CZylWindow {
public:
    CSEPlaceTemplateWindow();
    ~CSEPlaceTemplateWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The selected row's template around the marker; false when none was placed.
    bool placeSelected();

    CZylList* list = nullptr;
};

extern CSEDefineTemplateWindow* gSEDefineTemplateWindow;
extern CSEPlaceTemplateWindow* gSEPlaceTemplateWindow;
