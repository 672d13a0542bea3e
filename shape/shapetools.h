// The content tools as the model tools reach them: pick lists, entry boxes, the crammer and
// the designer's model, all in their least form. Start-up installs one.
#pragma once
#include "core/models/modeltools.h"

class CShapeModelTools : public IModelTools {
public:
    int pick(const char* title, const std::vector<std::string>& rows, int startRow, const char* okText,
             const char* cancelText) override;
    bool inputNumber(const char* prompt, double& value, double minimum, double maximum) override;
    bool inputString(const char* prompt, char* buffer, int size) override;
    void resetCramList() override;
    void setCramLimit(int limit) override;
    void setCramSourceExtension(const char* extension) override;
    void addCramEntry(const SModelCramEntry& entry) override;
    int findCramEntry(const SModelCramEntry& entry) override;
    int cramEntryPage(int index) override;
    std::string cramPageName(int page, int which) override;
    int getCramPageCount() override;
    void fixupCramUV(int index, float& u, float& v) override;
    bool cramTextures(const SModelCramParams& params, char* errorText) override;

    int designerPolygonCount() override;
    bool designerPolygon(int index, SDesignerPolygonView& out) override;
    int designerVertexCount() override;
    bool designerVertex(int index, float position[3], float normal[3]) override;
    bool setDesignerVertex(int index, const float position[3], const float normal[3]) override;
    void setDesignerVertexCount(int count) override;
    int designerPartNumber() override;
    void setDesignerPartNumber(int part) override;
    void addDesignerPolygon(const SDesignerPolygonView& polygon) override;
    bool designerIsGouraud() override;
    void setDesignerGouraud(bool on) override;
    int designerPartCount() override;
    std::string designerPartName(int part) override;
    void setDesignerPartName(int part, const char* name) override;
    void emptyDesignerModel() override;
};

// The crammer's record for the model tools' parameters: the rest keep the crammer's defaults.
struct SCramTexParams;
SCramTexParams cramParamsOf(const SModelCramParams& params);

// The toolkit's warning box and status box, for the model tools' seams.
void showDesignerWarning(const char* text);
void showDesignerStatus(const char* text);
