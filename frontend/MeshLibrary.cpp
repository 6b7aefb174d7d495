// MeshLibrary.cpp -- generation of the unit shapes and their vertex arrays.
#include "frontend/MeshLibrary.h"

#include <epoxy/gl.h>

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace frontend {

using engine::Vec2;
using engine::Vec3;

namespace {

// A face seen from outside along -n with `up` pointing up on screen: right = n x up.
void addQuad(MeshData& m, Vec3 center, Vec3 n, Vec3 up, float w, float h) {
    // Builds the unit shapes as indexed triangle lists and keeps each on the GPU for instanced
    // drawing. buildMesh() assembles a shape from quads, lathed profiles and caps without regard
    // to triangle direction, then drops empty triangles and turns the rest to face outwards.
    // create() must run first with a GL context current; it gives each shape a vertex array that
    // records its mesh buffers and its instance buffer. After that upload() fills a shape's
    // instance buffer and draw() reads it, so the two belong together in that order.
    const Vec3 right = engine::cross(n, up);
    const Vec3 a = right * (w * 0.5f), b = up * (h * 0.5f);
    // Taken before the vertices are added, so the indices below refer to this quad wherever it
    // lands in the mesh. Quads share no corners, which lets each box face keep its own flat
    // normal: 24 vertices for 8 corners.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({center - a - b, n, {0, 0}});
    m.vertices.push_back({center + a - b, n, {1, 0}});
    m.vertices.push_back({center + a + b, n, {1, 1}});
    m.vertices.push_back({center - a + b, n, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Front faces have cross(e1, e2) pointing against their outward normal (see addQuad); flips the others.
void fixWinding(MeshData& m) {
    // Visits whole triangles only; an empty index list is left as it is.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex& p0 = m.vertices[m.indices[t]];
        const MeshVertex& p1 = m.vertices[m.indices[t + 1]];
        const MeshVertex& p2 = m.vertices[m.indices[t + 2]];
        const Vec3 c = engine::cross(p1.position - p0.position, p2.position - p0.position);
        // Only the direction matters for the sign test, so the sum of the corner normals is not
        // normalised.
        const Vec3 n = p0.normal + p1.normal + p2.normal;
        // Swapping two corners reverses the direction. For the box face at z = -0.5, c points to
        // +z and the normals to -z, so the product is negative and the triangle stays.
        if (engine::dot(c, n) > 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// A surface of revolution around Y from a profile of (radius, y, normal radial part, normal y) points.
void addLathe(MeshData& m, const std::vector<std::array<float, 4>>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // Runs one step past the last segment so the seam has two columns at the same place, with
        // u = 0 and u = 1. Sharing one column would squeeze the whole texture backwards into the
        // last strip.
        for (int s = 0; s <= segments; ++s) {
            const float a = (2.0f * engine::kPi) * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            const auto& p = profile[static_cast<std::size_t>(r)];
            m.vertices.push_back({{p[0] * cx, p[1], p[0] * sz},
                                  Vec3{p[2] * cx, p[3], p[2] * sz}.normalized(),
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   static_cast<float>(r) / static_cast<float>(rings - 1)}});
        }
    }
    // A ring has segments + 1 vertices because of the doubled seam, so 20 segments give a stride
    // of 21.
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // Splits the patch between two rings into two triangles. With a stride of 21 the first
            // patch gives 0, 21, 1 and 1, 21, 22. Whether they face outwards is left to
            // fixWinding().
            for (std::uint32_t i : {i0, i2, i1, i1, i2, i3}) m.indices.push_back(i);
        }
}

// Degenerate triangles at the poles are dropped so they do not count against the rasteriser.
void dropDegenerate(MeshData& m) {
    std::vector<std::uint32_t> kept;
    kept.reserve(m.indices.size());
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 c = engine::cross(m.vertices[m.indices[t + 1]].position - m.vertices[m.indices[t]].position,
                                     m.vertices[m.indices[t + 2]].position - m.vertices[m.indices[t]].position);
        // The cross product's length is twice the triangle's area. A threshold is used rather than
        // a test for zero because the cosine at a pole comes out as a tiny non-zero float. Only
        // indices are dropped; the vertices stay, so the remaining indices remain valid.
        if (c.sqrLength() < 1e-12f) continue;
        kept.insert(kept.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    }
    m.indices = std::move(kept);
}

// Builds a fan around a centre vertex. The rim gets its own vertices instead of the side wall's,
// since its normals point straight up or down and a shared normal would blur the edge.
void addCap(MeshData& m, float y, float radius, float ny, int segments) {
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = (2.0f * engine::kPi) * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              {0, ny, 0},
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    // The last triangle uses the repeated rim point, so no index has to wrap round. The order is
    // the same for both caps; it suits the upper one, and fixWinding() turns the lower one.
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {center, center + 1 + static_cast<std::uint32_t>(s),
                                           center + 2 + static_cast<std::uint32_t>(s)});
}

// Hemisphere rings from the equator to a pole, lifted by `y0`; `up` picks the pole.
void hemisphere(std::vector<std::array<float, 4>>& profile, float radius, float y0, bool up, int rings) {
    // Appends rings + 1 points to whatever the profile already holds, including both the equator
    // and the pole.
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings) * engine::kPi * 0.5f;
        const float c = std::cos(t), s = std::sin(t) * (up ? 1.0f : -1.0f);
        // The cosine and sine serve as the normal too, since on a sphere it points away from the
        // centre. With radius 0.5, three of six rings up is 45 degrees: radius 0.354, height y0 +
        // 0.354.
        profile.push_back({radius * c, y0 + radius * s, c, s});
    }
}

}  // namespace

MeshData buildMesh(engine::MeshType type) {
    using engine::MeshType;
    MeshData m;
    constexpr int kSegments = 20;
    switch (type) {
        case MeshType::Box:
            addQuad(m, {0, 0, -0.5f}, Vec3::back, Vec3::up, 1, 1);
            addQuad(m, {0, 0, 0.5f}, Vec3::forward, Vec3::up, 1, 1);
            addQuad(m, {0.5f, 0, 0}, Vec3::right, Vec3::up, 1, 1);
            addQuad(m, {-0.5f, 0, 0}, Vec3::left, Vec3::up, 1, 1);
            addQuad(m, {0, 0.5f, 0}, Vec3::up, Vec3::forward, 1, 1);
            addQuad(m, {0, -0.5f, 0}, Vec3::down, Vec3::back, 1, 1);
            break;
        // A single quad of 10 by 10 units facing up, unlike the one-unit Quad, which faces back.
        case MeshType::Plane: addQuad(m, {0, 0, 0}, Vec3::up, Vec3::forward, 10, 10); break;
        case MeshType::Quad: addQuad(m, {0, 0, 0}, Vec3::back, Vec3::up, 1, 1); break;
        case MeshType::Sphere: {
            std::vector<std::array<float, 4>> profile;
            constexpr int kRings = 14;
            for (int i = 0; i <= kRings; ++i) {
                // Sweeps from -90 to 90 degrees, so the 15 profile points run from the bottom pole
                // to the top one.
                const float t = -engine::kPi * 0.5f + engine::kPi * static_cast<float>(i) / kRings;
                profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t)});
            }
            addLathe(m, profile, kSegments);
            break;
        }
        case MeshType::Capsule: {
            std::vector<std::array<float, 4>> lower, profile;
            hemisphere(lower, 0.5f, -0.5f, false, 6);
            // The lower half was generated from equator to pole. Reversing it makes the whole
            // profile run upwards, and the gap between the two equators, at y = -0.5 and 0.5,
            // becomes the straight side when lathed. The capsule thus spans -1 to 1.
            profile.assign(lower.rbegin(), lower.rend());
            hemisphere(profile, 0.5f, 0.5f, true, 6);
            addLathe(m, profile, kSegments);
            break;
        }
        case MeshType::Cylinder:
            // Two points with purely sideways normals make the wall, from y = -1 to 1; the caps
            // close it.
            addLathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, kSegments);
            addCap(m, 1, 0.5f, 1, kSegments);
            addCap(m, -1, 0.5f, -1, kSegments);
            break;
    }
    // Done before the winding test, because a triangle without area has a zero cross product and
    // so no direction to compare.
    dropDegenerate(m);
    fixWinding(m);
    return m;
}

MeshLibrary::~MeshLibrary() {
    for (Gpu& g : meshes_) {
        // A zero name means create() did not fill this entry, so destroying an unused library
        // makes no GL calls. After create() the context must still be current here.
        if (!g.vao) continue;
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
        glDeleteBuffers(1, &g.instances);
    }
}

void MeshLibrary::create() {
    // The loop index is both the MeshType value and the slot in meshes_, the same mapping that
    // upload() and draw() use.
    for (int t = 0; t < 6; ++t) {
        const MeshData data = buildMesh(static_cast<engine::MeshType>(t));
        Gpu& g = meshes_[static_cast<std::size_t>(t)];
        glGenVertexArrays(1, &g.vao);
        // Bound first, because the attribute setup and the element buffer binding that follow are
        // recorded in the bound vertex array. That is why draw() needs to bind nothing else.
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // An attribute pointer remembers the array buffer bound at the time of the call, so
        // locations 0 to 2 read the mesh buffer and the later ones, set after the rebind, read the
        // instance buffer.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glGenBuffers(1, &g.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4),
                     data.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<int>(data.indices.size());
        glGenBuffers(1, &g.instances);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        // The 28 instance floats are passed as seven four-float attributes at locations 3 to 9.
        // The colour, after the 16 matrix floats, is i = 4: location 7 at byte offset 64. The
        // shader's inputs must match this layout.
        for (int i = 0; i < 7; ++i) {
            const GLuint loc = static_cast<GLuint>(3 + i);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
            // Steps these attributes once per instance rather than once per vertex.
            glVertexAttribDivisor(loc, 1);
        }
    }
    glBindVertexArray(0);
}

void MeshLibrary::upload(engine::MeshType type, const float* instanceData, int count) {
    Gpu& g = meshes_[static_cast<std::size_t>(type)];
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    const auto bytes = static_cast<GLsizeiptr>(count) * kInstanceFloats * static_cast<GLsizeiptr>(sizeof(float));
    // Growing to twice the need avoids reallocating for each small increase: 10 instances reserve
    // room for 20, or 2240 bytes, and the buffer is reused until more than 20 are sent. The buffer
    // name stays the same, so the vertex array remains valid.
    if (count > g.capacity) {
        g.capacity = count * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.capacity) * kInstanceFloats * 4, nullptr,
                     GL_STREAM_DRAW);
    }
    // Writes from the start of the buffer, so a shape holds one batch at a time and a second
    // upload replaces the first.
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData);
}

// The count must not exceed what was last uploaded for this shape, as it is not checked here. The
// null pointer is an offset of zero into the element buffer.
void MeshLibrary::draw(engine::MeshType type, int count) const {
    const Gpu& g = meshes_[static_cast<std::size_t>(type)];
    glBindVertexArray(g.vao);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace frontend
