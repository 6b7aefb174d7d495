// MeshLibrary.h -- the built-in shapes as triangle lists, generated once and kept on the GPU with an instance
// buffer each, so every shape draws all its copies in one instanced call.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/MeshRenderer.h"

namespace frontend {

struct MeshVertex {
    engine::Vec3 position;
    engine::Vec3 normal;
    engine::Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// The shape's triangles, wound counter-clockwise on screen when seen from outside through the engine's
// cameras (the front face for GL_CCW).
MeshData buildMesh(engine::MeshType type);

// Floats per instance: model matrix (16), colour (4), emission (4), tiling x/y, receives shadows, spare.
inline constexpr int kInstanceFloats = 28;

class MeshLibrary {
  public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Uploads every shape; needs a current GL context.
    void create();
    // Draws `count` instances of `type` whose data was uploaded with upload().
    void upload(engine::MeshType type, const float* instanceData, int count);
    void draw(engine::MeshType type, int count) const;

  private:
    struct Gpu {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ebo = 0;
        unsigned instances = 0;
        int indexCount = 0;
        int capacity = 0;
    };
    std::array<Gpu, 6> meshes_{};
};

}  // namespace frontend
