// A part mesh that keeps the simple model record's geometry and material but draws nothing:
// what the models hold until the drawable simple model takes its place as the mesh maker.
#pragma once

#include <string>
#include <vector>

#include "core/models/partmesh.h"

class CRecordMesh : public CPartMesh {
public:
    struct SFace {
        int a, b, c;
    };

    // The record: version 1, counts, the material (optional version line, constants and
    // texture, bump texture line), the vertices of every frame, then the faces.
    void load(CStream& stream) override;
    void save(CStream& stream) override;
    int vertexCount() const override { return static_cast<int>(vertices_.size()); }
    SVector vertex(int index) const override { return vertices_[index].position; }
    bool isTransparent() const override { return transparent_ != 0; }
    void render(float) override {}
    void collectTextureNames(StringList& list) override;
    std::string textureName() const override { return texture_; }
    void beginImport(const char* texture) override;
    void addFace(int count, const SPartVertex* corners) override;
    bool endImport() override;

    int faceCount() const override { return static_cast<int>(faces_.size()); }
    void face(int index, int corners[3]) const override {
        corners[0] = faces_[index].a;
        corners[1] = faces_[index].b;
        corners[2] = faces_[index].c;
    }
    const std::vector<SFace>& faces() const { return faces_; }

private:
    std::vector<SPartVertex> vertices_;  // frame 0
    std::vector<SFace> faces_;
    int frames_ = 1;
    float diffuse_ = 1.0f, specular_ = 1.0f, power_ = 32.0f;
    int transparent_ = 0;
    int environment_ = 0;
    std::string texture_;
    std::string bump_;
};

CPartMesh* makeRecordMesh();
