// NavMeshSettings.h -- the agent size and voxel resolution a navigation mesh is baked for.
#pragma once

namespace engine {

struct NavMeshSettings {
    // The one agent size the mesh is shrunk for: walkable areas keep this far from walls.
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    // Steps and ledges up to this height are walked over.
    float agentMaxClimb = 0.4f;
    // Degrees from horizontal. Recast also treats a slope as a ledge once neighbouring cells differ by more
    // than the climb, so the slopes actually walked stop near atan(agentMaxClimb / (2 * cellSize)) -- about
    // 38 degrees with the defaults.
    float agentMaxSlope = 45.0f;

    // Voxel size: smaller is more faithful around obstacles and slower to bake.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    // Tile edge in cells; a level is cut into square tiles of cellSize * tileSize metres.
    int tileSize = 128;

    // Islands smaller than this (square metres) are dropped; regions smaller than the merge area are joined.
    float minRegionArea = 2.0f;
    float mergeRegionArea = 12.0f;
    // Longest polygon edge along walls (metres) and how far a simplified wall may stray from the voxels
    // (cells).
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    // Height detail: sample spacing (metres) and allowed height error (metres) of the surface the agents
    // walk.
    float detailSampleDistance = 1.5f;
    float detailSampleMaxError = 0.1f;

    // Recast sees triangles, not solids, so the hollow inside of a closed box tall enough to stand in would
    // become a walkable pocket. With this set, open space whose ceiling is the back of an up-facing surface
    // (i.e. the inside of a closed mesh) is solid. Side effect: walkable ground under a one-sided up-facing
    // surface (a single-sided balcony) is lost too -- give such surfaces an underside or make them two-sided.
    bool fillClosedInteriors = true;
};

// Visits every setting in a fixed order (file form and input digest).
template <class Settings, class F>
void forEachNavMeshSetting(Settings& s, F&& f) {
    f(s.agentRadius);
    f(s.agentHeight);
    f(s.agentMaxClimb);
    f(s.agentMaxSlope);
    f(s.cellSize);
    f(s.cellHeight);
    f(s.tileSize);
    f(s.minRegionArea);
    f(s.mergeRegionArea);
    f(s.edgeMaxLength);
    f(s.edgeMaxError);
    f(s.detailSampleDistance);
    f(s.detailSampleMaxError);
    f(s.fillClosedInteriors);
}

}  // namespace engine
