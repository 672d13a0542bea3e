// What the model tools reach of the content tools above them: pick lists and entry boxes,
// the texture crammer and the shape designer's model. Start-up installs the content tools'
// own; until then every question answers cancelled, the crammer refuses and the designer's
// model is empty.
#pragma once
#include <string>
#include <vector>

// A texture to cram: its texture and height map names and the coordinate range it covers.
struct SModelCramEntry {
    std::string texture;
    std::string heightMap;
    float minU = 0, maxU = 0, minV = 0, maxV = 0;
};

// The crammer's parameters the model tools set; the rest keep the crammer's defaults.
struct SModelCramParams {
    std::string baseName;
    int pageSize = 256;
    int afterPageSize = 5;
    int mapCount = 1;
    int timeLimit = 0;
    int last = 0;
};

// One polygon of the designer's model: corners index its vertex and normal tables, u and v
// are texture coordinates times 256.
struct SDesignerPolygonView {
    int kind = 2;
    std::string texture;
    std::vector<int> corners;
    std::vector<int> u, v;
    int part = 0;
};

class IModelTools {
public:
    virtual ~IModelTools() = default;

    // A pick list of rows (a tab splits columns); the chosen row, negative when cancelled.
    // Null button texts keep the window's own; an empty one hides the button.
    virtual int pick(const char* title, const std::vector<std::string>& rows, int startRow, const char* okText,
                     const char* cancelText);
    // An entry box proposing value (or the buffer's text); false when cancelled. size is the
    // buffer's bytes, the ending zero included.
    virtual bool inputNumber(const char* prompt, double& value, double minimum, double maximum);
    virtual bool inputString(const char* prompt, char* buffer, int size);

    virtual void resetCramList() {}
    virtual void setCramLimit(int limit) {}
    virtual void setCramSourceExtension(const char* extension) {}
    virtual void addCramEntry(const SModelCramEntry& entry) {}
    virtual int findCramEntry(const SModelCramEntry& entry) { return -1; }
    virtual int cramEntryPage(int index) { return -1; }
    virtual std::string cramPageName(int page, int which) { return {}; }
    virtual int getCramPageCount() { return 0; }
    // Remaps (u, v) of texture entry `index` into its page.
    virtual void fixupCramUV(int index, float& u, float& v) {}
    // Packs the listed textures; false with the reason in errorText (256 bytes).
    virtual bool cramTextures(const SModelCramParams& params, char* errorText);

    virtual int designerPolygonCount() { return 0; }
    virtual bool designerPolygon(int index, SDesignerPolygonView& out) { return false; }
    virtual int designerVertexCount() { return 0; }
    // Position and normal of a vertex of the designer's tables; false outside them.
    virtual bool designerVertex(int index, float position[3], float normal[3]) { return false; }
    // Stores a vertex at index (the tables grow to hold it); false when they cannot.
    virtual bool setDesignerVertex(int index, const float position[3], const float normal[3]) { return false; }
    virtual void setDesignerVertexCount(int count) {}
    virtual int designerPartNumber() { return 0; }
    virtual void setDesignerPartNumber(int part) {}
    // Adds a polygon and announces it to the designer.
    virtual void addDesignerPolygon(const SDesignerPolygonView& polygon) {}
    // The designer's whole model: its shading flag, its part names, and emptying it (part
    // number, polygon count and vertex count back to 0).
    virtual bool designerIsGouraud() { return false; }
    virtual void setDesignerGouraud(bool on) {}
    virtual int designerPartCount() { return 0; }
    virtual std::string designerPartName(int part) { return {}; }
    virtual void setDesignerPartName(int part, const char* name) {}
    virtual void emptyDesignerModel() {}
};

// The model world's tools (`CModelWorld::tools`), else the answer-cancelled ones.
IModelTools& modelTools();
