// The 32-byte aligned block allocator of the 3D pipeline and the tangent-basis builder.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/mini3d.h"
#include "support/gtfo.h"

namespace {

// A unit is 32 bytes, so the largest block holds 16,000,000 bytes. The same bound serves to
// recognise a damaged header.
constexpr int kMaxUnits = 500000;

// The header below a block: p - 4 the unit count, p - 5 the distance back to the raw block.
std::int32_t storedCount(const std::uint8_t* p) {
    std::int32_t count;
    std::memcpy(&count, p - 4, 4);
    return count;
}
// The distance is read as signed, so a damaged byte of 0x80 or more turns negative and fails
// headerValid.
int storedDiff(const std::uint8_t* p) { return static_cast<signed char>(p[-5]); }
// The limits on diff follow from allocBlock: adding 36 and rounding down by at most 31 leaves a
// distance of 5 to 36. Five bytes is just what the header needs.
bool headerValid(int diff, std::int32_t count) { return diff >= 5 && diff <= 36 && count >= 1 && count <= kMaxUnits; }

std::uint8_t* allocBlock(int n) {
    auto* raw = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(n) * 32 + 36));
    if (!raw) GTFO("CMini3D::allocVertexBuffer - Allocation of %d vertex failed", n);
    // For a raw address of 0x1010, adding 36 gives 0x1034 and rounding down gives 0x1020, a
    // distance of 16. The 36 spare bytes cover the largest distance, so n full units still fit.
    auto* p = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(raw) + 36) & ~std::uintptr_t{31});
    const std::int32_t count = n;
    std::memcpy(p - 4, &count, 4);
    p[-5] = static_cast<std::uint8_t>(p - raw);
    return p;
}

}  // namespace

void* CMini3D::alloc32(int n) {
    if (n < 1 || n > kMaxUnits) GTFO("CMini3D::alloc32 - vertexCount=%d", n);
    return allocBlock(n);
}

void CMini3D::free32(void* pointer) {
    if (!pointer) return;
    auto* p = static_cast<std::uint8_t*>(pointer);
    // Alignment is tested before the header is read, since a pointer that allocBlock didn't return
    // has no header below it.
    if (reinterpret_cast<std::uintptr_t>(p) & 31) GTFO("CMini3D::free32 - pointer isn't aligned!");
    const int diff = storedDiff(p);
    const std::int32_t count = storedCount(p);
    if (!headerValid(diff, count)) GTFO("CMini3D::free32 - memory corrupt (diff=%d, sz=%d)", diff, count);
    std::free(p - diff);
}

// Passes ownership like realloc: after a change of size the old pointer is dead, even when the
// block shrinks. A size of 0 frees the block and returns null, whereas alloc32 stops on 0.
void* CMini3D::realloc32(void* pointer, int n) {
    if (n == 0) {
        free32(pointer);
        return nullptr;
    }
    if (n < 0 || n > kMaxUnits) GTFO("CMini3D::realloc32 - vertexCount=%d", n);
    if (!pointer) return alloc32(n);
    auto* p = static_cast<std::uint8_t*>(pointer);
    if (reinterpret_cast<std::uintptr_t>(p) & 31) GTFO("CMini3D::realloc32 - pointer isn't aligned!");
    const int diff = storedDiff(p);
    const std::int32_t count = storedCount(p);
    if (!headerValid(diff, count)) GTFO("CMini3D::realloc32 - memory corrupt (diff=%d, sz=%d)", diff, count);
    if (n == count) return p;
    void* fresh = alloc32(n);
    // Only the units common to both sizes are copied; added units hold whatever malloc left there.
    std::memcpy(fresh, p, static_cast<std::size_t>(n < count ? n : count) * 32);
    free32(p);
    return fresh;
}

namespace {
struct D3 {
    double x, y, z;
};
D3 cross(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 normalized(const D3& a) {
    const double length = std::sqrt(dot(a, a));
    // A zero vector comes back unchanged, which avoids dividing by zero and lets degenerate
    // triangles add nothing to the sums below.
    return length > 0 ? D3{a.x / length, a.y / length, a.z / length} : a;
}
D3 load(const float* f) { return {f[0], f[1], f[2]}; }
void storeAdd(float* f, const D3& v) {
    f[0] = static_cast<float>(f[0] + v.x);
    f[1] = static_cast<float>(f[1] + v.y);
    f[2] = static_cast<float>(f[2] + v.z);
}
void store(float* f, const D3& v) {
    f[0] = static_cast<float>(v.x);
    f[1] = static_cast<float>(v.y);
    f[2] = static_cast<float>(v.z);
}
}  // namespace

// Sums over each triangle the unit directions in which position changes with u and with v, then
// makes each vertex's pair perpendicular to its normal. The basis array must hold vertexCount
// entries.
void computeTangentBasis(const SVertex* vertices, int vertexCount, const std::uint16_t* indices, int triangleCount,
                         SUVBasisVectors* basis) {
    if (!basis || vertexCount <= 0) return;
    std::memset(basis, 0, static_cast<std::size_t>(vertexCount) * sizeof(SUVBasisVectors));
    for (int t = 0; t < triangleCount; ++t) {
        const int iq = indices[t * 3], ip = indices[t * 3 + 1], im = indices[t * 3 + 2];
        // Indices come from model files: a triangle that names a missing vertex adds nothing.
        if (iq >= vertexCount || ip >= vertexCount || im >= vertexCount) continue;
        const SVertex& q = vertices[iq];
        const SVertex& p = vertices[ip];
        const SVertex& m = vertices[im];
        // Reads x, y and z as an array, which relies on their being adjacent floats in SVertex.
        const float* qk = &q.x;
        const float* pk = &p.x;
        const float* mk = &m.x;
        double s[3], tv[3];
        for (int k = 0; k < 3; ++k) {
            const D3 e1{static_cast<double>(pk[k]) - qk[k], static_cast<double>(p.u) - q.u,
                        static_cast<double>(p.v) - q.v};
            const D3 e2{static_cast<double>(mk[k]) - qk[k], static_cast<double>(m.u) - q.u,
                        static_cast<double>(m.v) - q.v};
            // The cross product is normal to the triangle in (position, u, v) space, so position
            // changes by -c.y / c.x per unit of u. Edges (2, 1, 0) and (0, 0, 1) give c = (1, -2,
            // 0): 2 per u and 0 per v.
            const D3 c = cross(e1, e2);
            // c.x is twice the triangle's area in texture space; near zero, the texture mapping
            // has no usable direction.
            if (std::fabs(c.x) > 1e-20) {
                s[k] = -c.y / c.x;
                tv[k] = -c.z / c.x;
            } else {
                s[k] = tv[k] = 0;
            }
        }
        const D3 sn = normalized({s[0], s[1], s[2]});
        const D3 tn = normalized({tv[0], tv[1], tv[2]});
        for (int idx : {iq, ip, im}) {
            storeAdd(basis[idx].s, sn);
            storeAdd(basis[idx].t, tn);
        }
    }
    for (int i = 0; i < vertexCount; ++i) {
        D3 s = normalized(load(basis[i].s));
        D3 t = normalized(load(basis[i].t));
        D3 n = load(&vertices[i].nx);
        // A mirrored texture makes s, t and the normal left-handed. Turning the local copy of the
        // normal keeps the cross products below from reversing s or t; the vertex itself is
        // untouched.
        if (dot(cross(s, t), n) < 0) n = {-n.x, -n.y, -n.z};
        // The direction that leans less toward the normal is kept as the guide, and the other is
        // rebuilt from it. A vertex without usable triangles ends with zero vectors.
        if (std::fabs(dot(n, t)) > std::fabs(dot(n, s))) {
            t = cross(n, s);
            s = cross(t, n);
        } else {
            s = cross(t, n);
            t = cross(n, s);
        }
        store(basis[i].s, normalized(s));
        store(basis[i].t, normalized(t));
    }
}
