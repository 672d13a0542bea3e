// The terrain's triangle list: pre-lit 32-byte vertices with their places and tags, and
// 16-bit index triangles. Storage: sized by init (taken on the first addition, so the many lists never filled cost
// nothing), emptied by clear (keeping its storage), freed by release, and grown in steps when
// filled past its size.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/vertex.h"

// A vertex's place on the earth as the list keeps it beside the render vertex: latitude and
// longitude in arc-seconds, altitude in feet (the terrain fills it from its positions).
struct SListPlace {
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
};

struct STriangleList {
    std::vector<SLitVertex> vertices;
    std::vector<std::uint16_t> indices;  // three a triangle
    std::vector<SListPlace> places;      // beside vertices, same length
    std::vector<std::int32_t> tags;      // beside vertices: the caller's identifier, -1 for none
    int vertexCount = 0;
    int triangleCount = 0;
    int vertexRoom = 0;  // what init asked for
    int triangleRoom = 0;
    // The plane of the last clipToPlane, kept with the list it made.
    std::int32_t hasClipPlane = 0;
    float clipPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    void init(int maxVertices, int maxTriangles);
    // Counts to 0; the storage and whatever it held stay.
    void clear() { vertexCount = triangleCount = 0; }
    void reset() { clear(); }
    void release();
    bool isEmpty() const { return triangleCount == 0; }
    // Index of the new vertex; the storage grows by half again when full.
    int addVertex(const SLitVertex& vertex) {
        const int i = reserveVertices(1);
        vertices[i] = vertex;
        return i;
    }
    // The place, u and v (tag -1); the rest of the render vertex keeps what the slot held.
    int addVertexUV(const SListPlace& place, float u, float v) {
        const int i = reserveVertices(1);
        places[i] = place;
        vertices[i].u = u;
        vertices[i].v = v;
        tags[i] = -1;
        return i;
    }
    // The place and tag only.
    int addVertexWithId(const SListPlace& place, std::int32_t tag) {
        const int i = reserveVertices(1);
        places[i] = place;
        tags[i] = tag;
        return i;
    }
    void addTriangle(int a, int b, int c) {
        const std::size_t at = 3 * static_cast<std::size_t>(triangleCount);
        if (at + 3 > indices.size()) growTriangles();
        std::uint16_t* t = indices.data() + at;
        t[0] = static_cast<std::uint16_t>(a);
        t[1] = static_cast<std::uint16_t>(b);
        t[2] = static_cast<std::uint16_t>(c);
        ++triangleCount;
    }
    // m lies on the edge b-c: it takes their mean u, v and alpha; then (a, b, m), (a, m, c).
    void addSplitPair(int a, int b, int m, int c);
    // m2 the middle of b-c, m1 of b-m2, m3 of m2-c (u, v, alpha); then four triangles from a.
    void addFan(int a, int b, int m1, int m2, int m3, int c);
    // e1 to e7 divide the edge e0-e8 into eighths: each takes the mean u, v of its two
    // neighbours on the edge (middle first, then the quarters, then the eighths); then eight
    // triangles from the apex.
    void addFanOf8(int apex, const int (&edge)[9]);
    // A vertex halfway between a and b (place, u and v), tag 40.
    int addCentreVertex(int a, int b);
    // Another list's vertices, places, tags and triangles after this list's.
    void append(const STriangleList& other);
    // Keeps the part of the list where a x + b y + c z + d <= 0 (render positions): the
    // vertices inside, and each triangle cut where its edges cross the plane (three corners
    // left make one triangle, four two). A cut vertex takes its place, u, v and colour bytes
    // from the edge; kept and cut vertices alike have no place or tag in the new list. More
    // than 2,000 vertices, or an edge along the plane that still crosses it, is fatal.
    void clipToPlane(float a, float b, float c, float d);
    // Room for n more vertices and t more triangles: additions up to those counts do not grow
    // the storage (the counts stay).
    void reserveMore(int n, int t) {
        if (static_cast<std::size_t>(vertexCount) + static_cast<std::size_t>(n) > vertexSlots_ ||
            3 * (static_cast<std::size_t>(triangleCount) + static_cast<std::size_t>(t)) > indices.size())
            growFor(n, t);
    }

    // Fills a list within room made beforehand (reserveMore), as the add calls above do but
    // without a growth check or a store of the counts per call: for builders of many small
    // meshes a frame. finish stores the counts.
    class Writer {
    public:
        Writer(STriangleList& list, int moreVertices, int moreTriangles) : list_(list) {
            list.reserveMore(moreVertices, moreTriangles);
            vertices_ = list.vertices.data();
            places_ = list.places.data();
            tags_ = list.tags.data();
            indices_ = list.indices.data();
            vertexCount_ = list.vertexCount;
            triangleCount_ = list.triangleCount;
        }
        void finish() const {
            list_.vertexCount = vertexCount_;
            list_.triangleCount = triangleCount_;
        }
        int addVertexUV(const SListPlace& place, float u, float v) {
            const int i = vertexCount_++;
            places_[i] = place;
            vertices_[i].u = u;
            vertices_[i].v = v;
            tags_[i] = -1;
            return i;
        }
        int addVertexWithId(const SListPlace& place, std::int32_t tag) {
            const int i = vertexCount_++;
            places_[i] = place;
            tags_[i] = tag;
            return i;
        }
        void addTriangle(int a, int b, int c) {
            std::uint16_t* t = indices_ + 3 * static_cast<std::size_t>(triangleCount_++);
            t[0] = static_cast<std::uint16_t>(a);
            t[1] = static_cast<std::uint16_t>(b);
            t[2] = static_cast<std::uint16_t>(c);
        }
        void addSplitPair(int a, int b, int m, int c) {
            takeMean(vertices_, m, b, c);
            addTriangle(a, b, m);
            addTriangle(a, m, c);
        }
        void addFan(int a, int b, int m1, int m2, int m3, int c) {
            takeMean(vertices_, m2, b, c);
            takeMean(vertices_, m1, b, m2);
            takeMean(vertices_, m3, m2, c);
            addTriangle(a, b, m1);
            addTriangle(a, m1, m2);
            addTriangle(a, m2, m3);
            addTriangle(a, m3, c);
        }

    private:
        STriangleList& list_;
        SLitVertex* vertices_;
        SListPlace* places_;
        std::int32_t* tags_;
        std::uint16_t* indices_;
        int vertexCount_;
        int triangleCount_;
    };

    // ---- the pipeline's names for the operations above, and the rest of its list ----
    void allocate(int maxVertices, int maxTriangles) { init(maxVertices, maxTriangles); }
    void destroy() { release(); }
    // This list made a copy of other (owner word and clip plane too); onto itself nothing.
    void copyFrom(const STriangleList& other);
    void copyOut(SLitVertex* verticesOut, int& vertexCountOut, std::uint16_t* trianglesOut,
                 int& triangleCountOut) const;
    // Through the pipeline when both counts are above 0.
    void draw();

    std::uint32_t owner = 0;  // the owning terrain code's word

private:
    // Index of the first of n new vertices; the three arrays grow together.
    int reserveVertices(int n) {
        const std::size_t need = static_cast<std::size_t>(vertexCount) + static_cast<std::size_t>(n);
        if (need > vertexSlots_) growVertices(need);
        const int first = vertexCount;
        vertexCount += n;
        return first;
    }
    void growVertices(std::size_t need);
    void growTriangles();
    void growFor(int n, int t);
    std::size_t vertexSlots_ = 0;  // the size of vertices, places and tags alike
    // m takes the mean u, v and alpha of b and c.
    static void takeMean(SLitVertex* vertices, int m, int b, int c) {
        SLitVertex& vm = vertices[m];
        const SLitVertex& vb = vertices[b];
        const SLitVertex& vc = vertices[c];
        vm.u = 0.5f * (vb.u + vc.u);
        vm.v = 0.5f * (vb.v + vc.v);
        const std::uint32_t alpha = ((vb.diffuse >> 24) + (vc.diffuse >> 24)) / 2;
        vm.diffuse = (vm.diffuse & 0x00FFFFFFu) | (alpha << 24);
    }
};

// A vertex index is 16 bits: a list holds at most this many vertices.
constexpr int kTriangleListMaxVertices = 65535;

using CTriangleList = STriangleList;
