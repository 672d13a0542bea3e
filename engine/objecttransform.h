// Where the current object lies in the world, for the renderer's environment blending and
// projected textures: the object-to-world matrix from the current matrix-stack entry and the
// inverse view, the texture-projection matrix a projector makes with it, and (software route)
// the projected texture coordinates of the working vertices. Matrices are 4 x 4 floats,
// row-major, used with row vectors.
#pragma once

struct SClipVertex;

extern float objectToWorld[16];
extern float textureProjection[16];

// out = B x A (the second operand first); out may be either operand.
void multiplyMatrix4(float* out, const float* a, const float* b);
// The inverse by cofactors; the caller passes an invertible matrix.
void invertMatrix4(float* out, const float* a);

// Fills objectToWorld and hands it to the renderer; without force only while the
// multi-texture blend is 3 or 4 (the modes that use it).
void computeObjectToWorld(int force);
// The vertices' u, v and projected-texture w from their view positions.
void computeProjectedTexCoords(SClipVertex* vertices, int n);
