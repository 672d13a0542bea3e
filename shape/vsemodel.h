// One part of the shape designer's model as a model of its own: the part's polygons, the
// vertices they use renumbered from 0 and the part's name. The designer and the multi-cram
// batch take a model apart with it, put a part back, centre it and fit it to a binary model.
#pragma once
#include <cstdint>

#include "shape/designer.h"

constexpr int MAX_VSE_POINTS = 5000;

class CVSEModel {
public:
    // Fills the model with the designer's polygons of that part; fatal past MAX_VSE_POINTS
    // distinct vertices.
    void fromDesignerPart(int part);
    // Replaces the designer's model by this one, as its single part.
    void storeToDesigner() const;
    // Moves the vertices so their bounding box is centred on the origin.
    void centreVertices();
    // Centres the model and scales each axis to the extent of "models\name"; false, the model
    // unchanged, when the file is not there (or an axis has no extent to scale).
    bool fitToModel(const char* name);

    std::int32_t vertexCount = 0;
    DesignerVertex vertices[MAX_VSE_POINTS];
    std::int32_t polygonCount = 0;
    DesignerPolygon polygons[MAX_VSE_POINTS];
    char name[kDesignerPartNameLength] = {};

private:
    void logVertex();
    void convertVertex();
};
