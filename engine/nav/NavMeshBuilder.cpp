// NavMeshBuilder.cpp -- the Recast bake, tile by tile, into Detour tile data.
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Recast reports failures through its context; keep the last error for the caller.
class RecastContext final : public rcContext {
  public:
    // Passing true switches logging on; with logging off, rcContext drops messages before they
    // reach doLog and lastError would stay empty.
    RecastContext() : rcContext(true) {}
    std::string lastError;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Warnings and progress messages are ignored. The text is copied because msg belongs to
        // Recast, and a negative length is raised to zero before the cast, which would otherwise
        // turn it into a huge size.
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(std::max(len, 0)));
    }
};

// The free function is part of the type, so the handles below can be built from a raw pointer
// alone. Each rcAlloc result has to go back to its matching rcFree call, also on the early returns
// in bakeTile.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Poly flag every baked polygon carries; the query filter passes only flagged polygons.
constexpr unsigned short kWalkableFlag = 1;

// Smallest number of bits that can number v items: 1 gives 0, 5 gives 3 and 8 gives 3.
int ceilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// Everything one tile's bake needs. The pointers are borrowed from NavMeshBuilder::build and must
// outlive the job; areas and undersides point at scratch vectors shared by successive tiles, so
// their contents mean nothing once the next tile starts.
struct TileJob {
    // A copy for each tile, since the bounds differ from tile to tile while the rest stays the
    // same.
    rcConfig cfg;
    int tx = 0;
    int ty = 0;
    const float* verts = nullptr;
    int vertCount = 0;
    const std::vector<int>* tris = nullptr;  // indices of this tile's triangles
    std::vector<unsigned char>* areas = nullptr;
    std::vector<int>* undersides = nullptr;  // scratch: this tile's downward-facing triangles
};

// True when triangle a b c faces down (its back is seen from above); near-vertical walls do not count.
bool facesDown(const float* verts, int a, int b, int c) {
    const float* p = verts + a * 3;
    const float* q = verts + b * 3;
    const float* r = verts + c * 3;
    const float e0[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const float e1[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    float n[3];
    // The normal follows cross(b - a, c - a). With b - a = (1,0,0) and c - a = (0,0,1) it is
    // (0,-1,0), which faces down.
    rcVcross(n, e0, e1);
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Comparing against the length makes the test independent of triangle size: the unit normal's
    // y must be below -0.001. Degenerate triangles have zero length and are rejected first.
    return len > 0 && n[1] < -1e-3f * len;
}

// Clears walkable spans whose ceiling is not the underside of anything: looking up from them one sees the
// back of an up-facing surface, so they lie inside a closed mesh.
bool fillInteriors(RecastContext& ctx, const TileJob& job, rcCompactHeightfield& chf, std::string& error) {
    const rcConfig& cfg = job.cfg;
    std::vector<int>& down = *job.undersides;
    // The scratch vector still holds the previous tile's triangles.
    down.clear();
    const std::vector<int>& tris = *job.tris;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
        if (facesDown(job.verts, tris[t], tris[t + 1], tris[t + 2]))
            down.insert(down.end(), {tris[t], tris[t + 1], tris[t + 2]});
    // A second voxel grid that receives just the undersides. It takes the same bounds and cell
    // sizes as the main grid, because the loop below compares columns and heights between the two
    // directly.
    Heightfield under(rcAllocHeightfield());
    if (!under ||
        !rcCreateHeightfield(&ctx, *under, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel grid";
        return false;
    }
    // With no downward faces the grid stays empty, so every walkable span with a ceiling within
    // reach is cleared below.
    if (!down.empty()) {
        // The rasteriser wants an area per triangle, but the values have no effect here: just smin
        // and smax of the resulting spans are read.
        const std::vector<unsigned char> marks(down.size() / 3, RC_WALKABLE_AREA);
        if (!rcRasterizeTriangles(&ctx, job.verts, job.vertCount, down.data(), marks.data(),
                                  static_cast<int>(down.size() / 3), *under, 0)) {
            error = "rasterising failed: " + ctx.lastError;
            return false;
        }
    }
    for (int z = 0; z < chf.height; ++z) {
        for (int x = 0; x < chf.width; ++x) {
            const rcCompactCell& cell = chf.cells[x + z * chf.width];
            for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                const rcCompactSpan& span = chf.spans[i];
                // 0xff: nothing above within reach, so open sky (or a ceiling too high to matter).
                if (chf.areas[i] == RC_NULL_AREA || span.h >= 0xff) continue;
                // span.y is the floor of the open space and span.h its height in cells, so the sum
                // is the cell where the next solid begins. A floor at 1 with 20 free cells has its
                // ceiling at 21.
                const int ceiling = static_cast<int>(span.y) + static_cast<int>(span.h);
                bool underside = false;
                // Looks for an underside span that contains the ceiling cell, with one cell of
                // tolerance at both ends. For ceiling 21 a span 21..22 matches; inside a closed
                // box the sole underside may be the bottom face at 0..1, which does not, so the
                // floor there is cleared.
                for (const rcSpan* u = under->spans[x + z * under->width]; u && !underside; u = u->next)
                    underside =
                        ceiling + 1 >= static_cast<int>(u->smin) && ceiling <= static_cast<int>(u->smax) + 1;
                // The span itself stays in place; a null area is what keeps it out of the erosion
                // and region steps that follow.
                if (!underside) chf.areas[i] = RC_NULL_AREA;
            }
        }
    }
    return true;
}

// One tile through the Recast pipeline; empty when the tile has nothing walkable.
bool bakeTile(RecastContext& ctx, const NavMeshSettings& s, TileJob& job, std::vector<std::uint8_t>& out,
              std::string& error) {
    // The caller reuses this buffer and reads empty as "no tile", so leftovers from the previous
    // tile would be stored a second time.
    out.clear();
    rcConfig& cfg = job.cfg;
    const int triCount = static_cast<int>(job.tris->size() / 3);
    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel grid";
        return false;
    }
    // rcMarkWalkableTriangles sets the triangles that are flat enough and leaves the others
    // untouched, so the marks must start at zero.
    job.areas->assign(static_cast<std::size_t>(triCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, job.verts, job.vertCount, job.tris->data(),
                            triCount, job.areas->data());
    if (!rcRasterizeTriangles(&ctx, job.verts, job.vertCount, job.tris->data(), job.areas->data(), triCount,
                              *solid, cfg.walkableClimb)) {
        error = "rasterising failed: " + ctx.lastError;
        return false;
    }
    // Order matters. This filter can make spans walkable again, such as kerbs within climbing
    // height, so it runs before the two that remove ledges and spots too low to stand in.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "compacting the voxels failed: " + ctx.lastError;
        return false;
    }
    // The compact form holds all that later steps need, so the much larger voxel grid is released
    // early to lower peak memory.
    solid.reset();
    // Must come before erosion, so that the agent's radius is also kept clear of the cells cleared
    // here.
    if (s.fillClosedInteriors && !fillInteriors(ctx, job, *chf, error)) return false;
    // The steps depend on each other: erosion shrinks the walkable area by the agent's radius, the
    // distance field measures what is left, and the regions are grown from that field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed: " + ctx.lastError;
        return false;
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "tracing contours failed: " + ctx.lastError;
        return false;
    }
    // Success with an empty out: the tile had triangles but no ground left after filtering and
    // erosion.
    if (contours->nconts == 0) return true;
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        error = "building polygons failed: " + ctx.lastError;
        return false;
    }
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "building surface detail failed: " + ctx.lastError;
        return false;
    }
    if (pmesh->npolys == 0) return true;
    // Detour indexes a tile's vertices with 16 bits and refuses this many; checking here gives a
    // message that names a remedy.
    if (pmesh->nverts >= 0xffff) {
        error = "a tile has too many vertices (lower tileSize)";
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        // Detour's default filter rejects a polygon that shares no flag with its include mask, so
        // one left at zero could never be walked on.
        pmesh->flags[i] = kWalkableFlag;
    }
    // Voxel tops sit up to one cell above the true surface; the grid was laid half a cell low so that
    // lowering the output by half a cell centres the error (surfaces on the grid come out exact).
    const float drop = cfg.ch * 0.5f;
    // Detail vertices are world-space floats and are lowered one by one. The polygon vertices are
    // whole cells above bmin, so they are lowered through params.bmin further down; the two shifts
    // must stay equal.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= drop;

    dtNavMeshCreateParams params;
    // Zeroed fields mean absent to Detour, for example no off-mesh connections, so this has to
    // come before the assignments.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, from the settings, whereas cfg holds the same sizes in cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = job.tx;
    params.tileY = job.ty;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they describe the bare tile, not
    // the enlarged grid in cfg.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.bmin[1] -= drop;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "packing a navigation tile failed";
        return false;
    }
    // Detour allocated the block, so it is copied out and then released with dtFree rather than
    // delete.
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

// The message is dropped when the caller passed no error string.
bool failWith(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

// Folds in each byte by xor and then multiplication, so both values and their order count.
// Reordering vertices or triangles changes the digest even when the shape is the same.
std::uint64_t NavMeshBuilder::inputHash(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                        const NavMeshSettings& settings) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    };
    // Field by field rather than the whole struct, so padding bytes cannot leak into the digest.
    forEachNavMeshSetting(settings, [&](const auto& v) { mix(&v, sizeof(v)); });
    // The counts go in as 64-bit values ahead of the data, which marks where vertices end and
    // indices begin.
    const std::uint64_t nv = vertices.size(), ni = indices.size();
    mix(&nv, sizeof(nv));
    mix(&ni, sizeof(ni));
    for (const Vec3& v : vertices) {
        const float f[3] = {v.x, v.y, v.z};
        mix(f, sizeof(f));
    }
    if (!indices.empty()) mix(indices.data(), indices.size() * sizeof(int));
    return h;
}

// Checks the input, turns metres into cells, lays a grid of square tiles over the ground plan,
// hands each tile the triangles near it, bakes the tiles one after another and assembles the
// results. Any failure gives null.
std::unique_ptr<NavMesh> NavMeshBuilder::build(const std::vector<Vec3>& vertices,
                                               const std::vector<int>& indices, std::string* error) const {
    const NavMeshSettings& s = settings_;
    // Written as !(x > 0) instead of x <= 0 so that NaN is refused as well.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 16 || !(s.agentHeight > 0) ||
        !(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0)) {
        failWith(error, "navigation settings out of range");
        return nullptr;
    }
    if (indices.empty() || indices.size() % 3 != 0) {
        failWith(error, indices.empty() ? "no triangles to bake" : "index count is not a multiple of three");
        return nullptr;
    }
    const int vertCount = static_cast<int>(vertices.size());
    // Has to finish before the bounds below, which look vertices up by index without a check.
    for (int i : indices) {
        if (i < 0 || i >= vertCount) {
            failWith(error, "a triangle index is out of range");
            return nullptr;
        }
    }
    Vec3 lo = vertices[static_cast<std::size_t>(indices[0])], hi = lo;
    std::vector<float> verts;
    verts.reserve(vertices.size() * 3);
    // Flat copy for Recast. Unused vertices are copied too, so the indices stay valid unchanged.
    for (const Vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            failWith(error, "a vertex is not finite");
            return nullptr;
        }
        verts.insert(verts.end(), {v.x, v.y, v.z});
    }
    // Bounds come from referenced vertices alone; a stray unused vertex does not enlarge the grid.
    for (int i : indices) {
        lo = min(lo, vertices[static_cast<std::size_t>(i)]);
        hi = max(hi, vertices[static_cast<std::size_t>(i)]);
    }

    rcConfig base;
    std::memset(&base, 0, sizeof(base));
    base.cs = s.cellSize;
    base.ch = s.cellHeight;
    base.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes that are whole numbers of cells stay whole despite float division (0.4f / 0.1f is 3.9999998).
    const auto cellsUp = [](float v, float cell) { return static_cast<int>(std::ceil(v / cell - 1e-3f)); };
    const auto cellsDown = [](float v, float cell) { return static_cast<int>(std::floor(v / cell + 1e-3f)); };
    // Height and radius round up and climb rounds down, so rounding never promises the agent more
    // room or reach than it has. The defaults give 18 cells of height, 4 of climb and 2 of radius
    // (0.4 / 0.25 = 1.6).
    base.walkableHeight = cellsUp(s.agentHeight, s.cellHeight);
    base.walkableClimb = cellsDown(s.agentMaxClimb, s.cellHeight);
    base.walkableRadius = cellsUp(s.agentRadius, s.cellSize);
    base.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    base.maxSimplificationError = s.edgeMaxError;
    // Square metres to cells: with 0.25 m cells, 2 square metres become 32 cells.
    base.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    base.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    base.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    base.tileSize = s.tileSize;
    // Tiles are baked with a margin so that erosion and regions near an edge see the neighbouring
    // geometry and adjoining tiles meet. The defaults give 2 + 3 = 5 cells, hence a grid 128 + 10
    // = 138 cells wide.
    base.borderSize = base.walkableRadius + 3;
    base.width = base.tileSize + base.borderSize * 2;
    base.height = base.width;
    // Zero turns height sampling off; spacing finer than about a cell would add nothing the voxels
    // can show.
    base.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0 : s.detailSampleDistance;
    base.detailSampleMaxError = s.detailSampleMaxError;

    const float tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
    const float border = static_cast<float>(base.borderSize) * s.cellSize;
    // At least one tile, even when the geometry has no extent along an axis. With 32 m tiles, 100
    // m by 60 m gives 4 by 2.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWidth)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWidth)));
    // 32-bit polygon references: salt, tile and polygon bits share 32 bits and the salt needs at least 10.
    const int tileBits = ceilLog2(static_cast<unsigned>(tilesX * tilesZ));
    // 32 bits less 10 for the salt leaves 22 to share. Eight tiles take 3 and leave 19 for
    // polygons; requiring at least 8 caps the grid at 16384 tiles.
    const int polyBits = 22 - tileBits;
    if (polyBits < 8) {
        failWith(error, "the level needs too many tiles (raise cellSize or tileSize)");
        return nullptr;
    }

    // Bucket triangles by the tiles their footprint (grown by the tile border) touches.
    std::vector<std::vector<int>> buckets(static_cast<std::size_t>(tilesX * tilesZ));
    const auto tileIndex = [&](float v, float origin, int count) {
        // The clamp matters at the far edge: with two 32 m tiles, a point at 64 m computes tile 2
        // but belongs to tile 1. It also catches footprints that the border pushes outside the
        // grid.
        return std::clamp(static_cast<int>(std::floor((v - origin) / tileWidth)), 0, count - 1);
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3& a = vertices[static_cast<std::size_t>(indices[t])];
        const Vec3& b = vertices[static_cast<std::size_t>(indices[t + 1])];
        const Vec3& c = vertices[static_cast<std::size_t>(indices[t + 2])];
        const Vec3 tlo = min(min(a, b), c), thi = max(max(a, b), c);
        // With a 1.25 m border, a triangle ending at x = 31.5 reaches 32.75 and so also goes to
        // the second tile.
        const int x0 = tileIndex(tlo.x - border, lo.x, tilesX), x1 = tileIndex(thi.x + border, lo.x, tilesX);
        const int z0 = tileIndex(tlo.z - border, lo.z, tilesZ), z1 = tileIndex(thi.z + border, lo.z, tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                auto& bucket = buckets[static_cast<std::size_t>(z * tilesX + x)];
                // A triangle may land in several buckets. The indices still refer to the full
                // vertex array.
                bucket.insert(bucket.end(), {indices[t], indices[t + 1], indices[t + 2]});
            }
    }

    RecastContext ctx;
    std::vector<unsigned char> areas;
    std::vector<int> undersides;
    std::vector<std::vector<std::uint8_t>> tiles;
    std::vector<std::uint8_t> blob;
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            const auto& bucket = buckets[static_cast<std::size_t>(z * tilesX + x)];
            if (bucket.empty()) continue;
            TileJob job;
            job.cfg = base;
            job.tx = x;
            job.ty = z;
            job.verts = verts.data();
            job.vertCount = vertCount;
            job.tris = &bucket;
            job.areas = &areas;
            job.undersides = &undersides;
            // Half a cell of headroom under the lowest surface; see the height correction in bakeTile.
            job.cfg.bmin[0] = lo.x + static_cast<float>(x) * tileWidth - border;
            job.cfg.bmin[1] = lo.y - s.cellHeight * 0.5f;
            job.cfg.bmin[2] = lo.z + static_cast<float>(z) * tileWidth - border;
            // The extent must match cfg.width cells. For x = 1, lo.x = 0 and the defaults it runs
            // from 30.75 to 65.25, which is 34.5 m or 138 cells.
            job.cfg.bmax[0] = lo.x + static_cast<float>(x + 1) * tileWidth + border;
            job.cfg.bmax[1] = hi.y + s.cellHeight;
            job.cfg.bmax[2] = lo.z + static_cast<float>(z + 1) * tileWidth + border;
            std::string why;
            // One failed tile abandons the whole bake, so a mesh with a hole in it is never
            // returned.
            if (!bakeTile(ctx, s, job, blob, why)) {
                failWith(error, "tile " + std::to_string(x) + "," + std::to_string(z) + ": " + why);
                return nullptr;
            }
            // Stored by copy, since blob is refilled by the next tile.
            if (!blob.empty()) tiles.push_back(blob);
        }
    }
    if (tiles.empty()) {
        failWith(error, "nothing walkable in the geometry");
        return nullptr;
    }
    NavMesh::Layout layout;
    // Must be the same corner the tile bounds were measured from, or tile coordinates would not
    // match world positions.
    layout.origin = lo;
    layout.tileWidth = tileWidth;
    // Rounded up to a power of two, so it can exceed the number of tiles baked: 5 grid tiles
    // reserve 8.
    layout.maxTiles = 1 << tileBits;
    layout.maxPolysPerTile = 1 << polyBits;
    return NavMesh::assemble(s, inputHash(vertices, indices, s), layout, tiles, error);
}

}  // namespace engine
