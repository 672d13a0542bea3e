// The simple model as the parts' mesh of the multi-part and aircraft models: the mesh the
// program makes them with, drawn through the 3D pipeline.
#pragma once

#include "core/models/partmesh.h"
#include "core/models/simplemodel.h"

class CSimpleModelPart : public CPartMesh {
public:
    // The record's lines are taken from the stream and read by the simple model.
    void load(CStream& stream) override;
    void save(CStream& stream) override;
    // A record whose reading stopped short holds no vertices or faces to reach.
    int vertexCount() const override { return model.vertices ? model.vertexCount : 0; }
    SVector vertex(int index) const override;
    bool isTransparent() const override { return model.material.transparent != 0; }
    void render(float frame) override { model.render(frame); }
    void envMap() override { model.envMap(); }
    void collectTextureNames(StringList& list) override;
    std::string textureName() const override { return model.material.texture.name; }
    void beginImport(const char* texture) override;
    void addFace(int count, const SPartVertex* corners) override;
    // Fatal when the part has too few or too many vertices or faces; false when a face names a
    // vertex the part does not have.
    bool endImport() override;
    void addMRGLFace(const std::int32_t* polygon, const std::int32_t* positions, const std::int32_t* normals,
                     int firstIndex, int positionCount) override {
        model.addMRGLFace(polygon, positions, normals, firstIndex, positionCount);
    }
    void addMRGLPolygon(const std::int32_t* polygon, const std::int32_t* positions, int positionCount) override {
        model.addMRGLPolygon(polygon, positions, positionCount);
    }
    void setTransparent() override { model.material.transparent = 1; }
    bool hasBumpTexture() const override { return model.material.bumpTexture.name[0] != 0; }
    bool isEnvironmentMapped() const override { return model.material.environmentMapped != 0; }
    void bindBumpMaterial() override;
    void drawStoredMesh() override;
    CPartMesh* clone() const override;
    // The part's polygons, its texture named by the first of them (not by the model's first).
    void fromDesigner(int part) override;
    void toDesigner() override { model.toDesigner(); }
    int faceCount() const override { return model.faces ? model.faceCount : 0; }
    void face(int index, int corners[3]) const override;

    CSimpleModel model;
};

CPartMesh* makeSimpleModelPart();
