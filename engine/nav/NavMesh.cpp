// NavMesh.cpp -- Detour-backed queries on a baked mesh and its binary file form.
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// The order must match the NavPathStatus enumerators (Complete, Partial, Invalid), because
// enumNames() hands this array out as it stands and a name is found by its enumerator's position.
constexpr std::array<std::string_view, 3> kStatusNames{"Complete", "Partial", "Invalid"};

// Query sizes: enough for a path across a 250 m level threading a few hundred obstacles.
constexpr int kMaxNodes = 16384;
// Sizes the polygon buffer shared by findPath() and raycast(). A corridor cut off here does not
// end on the target polygon, so findPath() reports it as Partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 1024;

constexpr std::uint32_t kFileMagic = 0x5641'4E46;  // "FNAV" read as little-endian bytes
// Raise this whenever the byte layout changes, including the fields forEachNavMeshSetting visits.
// The digest of an older file would still match, so this number is what keeps load() from
// misreading it.
constexpr std::uint32_t kFileVersion = 1;

void toFloats(const Vec3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 fromFloats(const float* f) {
    return {f[0], f[1], f[2]};
}

// Appends plain values to a byte buffer (native byte order: baked files are machine-local caches).
class Writer {
  public:
    // Copies the object's raw memory, so T has to be a plain value. Structs such as Layout are
    // written field by field, which keeps padding bytes out of the file and its digest.
    template <class T>
    void put(const T& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void putBytes(const std::vector<std::uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    std::vector<std::uint8_t> bytes;
};

// Reads plain values back, refusing to run past the end.
class Reader {
  public:
    // Keeps a reference to the buffer, so the vector must outlive the reader and keep its size.
    // load() trims the digest off before it makes one.
    explicit Reader(const std::vector<std::uint8_t>& b) : bytes_(b) {}
    template <class T>
    bool get(T& v) {
        // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + n could for a
        // huge n. With 10 bytes and at_ at 8, a 4-byte read finds 2 left and is refused, leaving v
        // and at_ untouched.
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool getBytes(std::size_t n, std::vector<std::uint8_t>& out) {
        if (bytes_.size() - at_ < n) return false;
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return true;
    }
    // Lets load() refuse a file with bytes left over after its last tile.
    bool atEnd() const { return at_ == bytes_.size(); }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// Detour trusts the counts in a tile's header; a blob whose sections do not add up to its size is refused
// before Detour reads past it.
bool tileSizeMatches(const std::vector<std::uint8_t>& blob) {
    if (blob.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    // The header is copied out instead of being read in place, since a byte vector makes no
    // promise about a dtMeshHeader's layout in it.
    std::memcpy(&h, blob.data(), sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // A negative count would turn into a huge size once cast to size_t in the sum below.
    for (int c : counts)
        if (c < 0) return false;
    // Detour pads each section of a tile to a multiple of 4 bytes, so the rounding is done per
    // section and not on the total.
    const auto sz = [](std::size_t unit, int n) {
        return static_cast<std::size_t>(dtAlign4(static_cast<int>(unit) * n));
    };
    const std::size_t expected =
        sz(sizeof(dtMeshHeader), 1) + sz(sizeof(float) * 3, h.vertCount) + sz(sizeof(dtPoly), h.polyCount) +
        sz(sizeof(dtLink), h.maxLinkCount) + sz(sizeof(dtPolyDetail), h.detailMeshCount) +
        sz(sizeof(float) * 3, h.detailVertCount) + sz(4, h.detailTriCount) +
        sz(sizeof(dtBVNode), h.bvNodeCount) + sz(sizeof(dtOffMeshConnection), h.offMeshConCount);
    // The match must be exact: a blob that is too long is refused as well as one that is too
    // short.
    return expected == blob.size();
}

// 64-bit FNV-1a: xor the byte in, then multiply, with the product wrapping modulo 2^64. save() and
// load() must compute the same value, so a change here makes existing files read as damaged.
std::uint64_t fnv1a(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Returns false so that bool functions can write `return fail(...)`; those returning a pointer
// call it and then return null. A null `error` drops the message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::span<const std::string_view> enumNames(NavPathStatus) {
    return kStatusNames;
}

struct NavMesh::Impl {
    // Also cleans up after a failed assemble(), where either pointer may still be null; Detour's
    // free functions accept that. The query goes first because it points into the mesh.
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    NavMeshSettings settings;
    std::uint64_t hash = 0;
    Layout layout;
    // Half sizes, so path ends are searched for in a box 4 units wide on each axis until
    // setQueryExtents() changes it.
    Vec3 extents{2.0f, 2.0f, 2.0f};
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    // Left at Detour's defaults: area costs are 1, and a polygon passes if at least one of its
    // flag bits is set. A polygon baked with flags 0 would be invisible to the queries.
    dtQueryFilter filter;
    // Scratch buffers of the queries, sized once so queries never allocate.
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    // Three floats per corner. These buffers and the Detour query are written even by const
    // methods, so queries on one mesh must not overlap in time.
    std::vector<float> straight = std::vector<float>(kMaxCorners * 3);
    std::vector<Vec3> scratchCorners;

    // Returns 0 both when Detour fails and when the box holds no polygon. `snapped` is not filled
    // in when nothing is found, so callers test the ref before reading it.
    dtPolyRef nearest(const Vec3& p, const float* halfExtents, float* snapped) const {
        float c[3];
        toFloats(p, c);
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(c, halfExtents, &filter, &ref, snapped))) return 0;
        return ref;
    }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::assemble(const NavMeshSettings& settings, std::uint64_t hash,
                                           const Layout& layout,
                                           const std::vector<std::vector<std::uint8_t>>& tiles,
                                           std::string* error) {
    // From here on Impl owns what is allocated, so the early returns below free the mesh, the
    // query and the tiles already added.
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->hash = hash;
    impl->layout = layout;
    impl->scratchCorners.reserve(kMaxCorners);
    impl->mesh = dtAllocNavMesh();
    impl->query = dtAllocNavMeshQuery();
    if (!impl->mesh || !impl->query) {
        fail(error, "out of memory for the navigation mesh");
        return nullptr;
    }
    dtNavMeshParams params{};
    toFloats(layout.origin, params.orig);
    params.tileWidth = layout.tileWidth;
    // Tiles are square, so the one stored width serves both axes.
    params.tileHeight = layout.tileWidth;
    params.maxTiles = layout.maxTiles;
    params.maxPolys = layout.maxPolysPerTile;
    // A polygon ref packs tile number, polygon number and a salt into one integer. init() fails
    // when the grid needs so many bits for the first two that too few remain for the salt.
    if (dtStatusFailed(impl->mesh->init(&params))) {
        fail(error, "the navigation tile grid is too large (raise cellSize or tileSize)");
        return nullptr;
    }
    for (const auto& blob : tiles) {
        if (!tileSizeMatches(blob)) {
            fail(error, "a navigation tile is damaged or from another Detour version");
            return nullptr;
        }
        // The tile needs its own copy from Detour's allocator, because DT_TILE_FREE_DATA makes the
        // mesh release it with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(blob.size(), DT_ALLOC_PERM));
        if (!data) {
            fail(error, "out of memory for a navigation tile");
            return nullptr;
        }
        std::memcpy(data, blob.data(), blob.size());
        if (dtStatusFailed(
                impl->mesh->addTile(data, static_cast<int>(blob.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            // Ownership passes to the mesh only when addTile succeeds, so a refused copy has to be
            // freed here.
            dtFree(data);
            fail(error, "a navigation tile was refused (damaged data or another Detour version)");
            return nullptr;
        }
    }
    if (dtStatusFailed(impl->query->init(impl->mesh, kMaxNodes))) {
        fail(error, "out of memory for the navigation query");
        return nullptr;
    }
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

// ---- queries
// -------------------------------------------------------------------------------------------------

NavPathStatus NavMesh::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    // Cleared before the first return, so an Invalid result leaves an empty list and not the
    // previous path.
    corners.clear();
    Impl& m = *impl_;
    float ext[3], start[3], end[3];
    toFloats(m.extents, ext);
    // Both ends are replaced by their snapped points, and the path runs between those and not
    // between `from` and `to`.
    const dtPolyRef startRef = m.nearest(from, ext, start);
    if (!startRef) return NavPathStatus::Invalid;
    const dtPolyRef endRef = m.nearest(to, ext, end);
    if (!endRef) return NavPathStatus::Invalid;

    int count = 0;
    const dtStatus st =
        m.query->findPath(startRef, endRef, start, end, &m.filter, m.polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return NavPathStatus::Invalid;
    // When the target polygon cannot be reached, Detour still succeeds and returns the corridor to
    // the polygon it found closest, so the last polygon has to be compared.
    const bool reached = m.polys[count - 1] == endRef;
    if (!reached) {
        // The corridor stops short: aim for the point of its last polygon nearest to the target.
        float clamped[3];
        if (dtStatusFailed(m.query->closestPointOnPoly(m.polys[count - 1], end, clamped, nullptr)))
            return NavPathStatus::Invalid;
        std::memcpy(end, clamped, sizeof(end));
    }
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points, start and end included. The end must
    // lie on the corridor's last polygon, which is why it was moved above for a partial path.
    const dtStatus straight = m.query->findStraightPath(start, end, m.polys.data(), count, m.straight.data(),
                                                        nullptr, nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(straight)) return NavPathStatus::Invalid;
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back(fromFloats(&m.straight[static_cast<std::size_t>(i) * 3]));
    // A corner list cut short by its buffer does not reach the target either.
    const bool whole =
        reached && !dtStatusDetail(st, DT_PARTIAL_RESULT) && !dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
    return whole ? NavPathStatus::Complete : NavPathStatus::Partial;
}

bool NavMesh::isReachable(const Vec3& from, const Vec3& to) const {
    // Runs a full findPath(), so it costs the same. The shared scratch list saves an allocation,
    // and a Partial path counts as not reachable.
    return findPath(from, to, impl_->scratchCorners) == NavPathStatus::Complete;
}

std::optional<Vec3> NavMesh::samplePosition(const Vec3& point, float maxDistance) const {
    const std::optional<NavMeshLocation> at = locate(point, maxDistance);
    if (!at) return std::nullopt;
    return at->position;
}

std::optional<NavMeshLocation> NavMesh::locate(const Vec3& point, float maxDistance) const {
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) return std::nullopt;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    float snapped[3];
    const dtPolyRef ref = impl_->nearest(point, ext, snapped);
    if (!ref) return std::nullopt;
    const Vec3 p = fromFloats(snapped);
    // The search covers a box, whose corners lie farther away than maxDistance. With maxDistance
    // 2, a point offset by (1.5, 1.5, 0) is inside the box, but its squared distance 4.5 exceeds
    // 4, so it is dropped.
    if ((p - point).sqrLength() > maxDistance * maxDistance) return std::nullopt;
    return NavMeshLocation{p, ref};
}

NavMeshLocation NavMesh::moveAlong(const NavMeshLocation& from, const Vec3& target) const {
    Impl& m = *impl_;
    NavMeshLocation start = from;
    // The range test comes before the cast, since a 32-bit dtPolyRef would cut a larger number
    // down to some other ref. A default location has polygon 0, which is not a valid ref, and so
    // is looked up by position too.
    if (start.polygon > 0xffffffffull || !m.mesh->isValidPolyRef(static_cast<dtPolyRef>(start.polygon))) {
        const std::optional<NavMeshLocation> again =
            locate(from.position, std::max(m.extents.x, m.extents.y));
        // With no mesh near the old position the location is handed back unchanged, so the caller
        // stays where it was.
        if (!again) return from;
        start = *again;
    }
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    float a[3], b[3], result[3];
    toFloats(start.position, a);
    toFloats(target, b);
    if (dtStatusFailed(m.query->moveAlongSurface(static_cast<dtPolyRef>(start.polygon), a, b, &m.filter,
                                                 result, visited, &count, kMaxVisited)) ||
        count == 0)
        return start;
    // The last polygon visited is the one the move ended on; it travels with the position so the
    // next move can start without a search.
    NavMeshLocation out{fromFloats(result), visited[count - 1]};
    float h = 0;
    // moveAlongSurface does not settle its result on the surface height, so the height is read
    // from the polygon's detail. If that fails, the unadjusted height stays.
    if (dtStatusSucceed(m.query->getPolyHeight(visited[count - 1], result, &h))) out.position.y = h;
    return out;
}

std::optional<NavMeshHit> NavMesh::raycast(const Vec3& from, const Vec3& to) const {
    Impl& m = *impl_;
    float ext[3], start[3], end[3];
    toFloats(m.extents, ext);
    // Unlike the start, `to` is not snapped, so it may lie off the mesh; the walk then ends at the
    // edge in between.
    toFloats(to, end);
    const dtPolyRef startRef = m.nearest(from, ext, start);
    if (!startRef) return NavMeshHit{from, Vec3::zero, 0.0f};
    float t = 0;
    float normal[3] = {0, 0, 0};
    int visited = 0;
    if (dtStatusFailed(m.query->raycast(startRef, start, end, &m.filter, &t, normal, m.polys.data(), &visited,
                                        kMaxPathPolys)))
        return NavMeshHit{from, Vec3::zero, 0.0f};
    // Detour reports FLT_MAX when the ray reaches its end without meeting an edge.
    if (t == FLT_MAX) return std::nullopt;
    const Vec3 s = fromFloats(start);
    NavMeshHit hit;
    // t is the fraction of the way from the snapped start to `to`: from x = 0 to x = 10 with t =
    // 0.25 the hit is at x = 2.5. The height on that line can miss the ground, so it is corrected
    // below from the last polygon visited.
    hit.position = lerpUnclamped(s, to, t);
    hit.normal = fromFloats(normal);
    if (visited > 0) {
        float at[3], h = 0;
        toFloats(hit.position, at);
        if (dtStatusSucceed(m.query->getPolyHeight(m.polys[visited - 1], at, &h))) hit.position.y = h;
    }
    // Measured after the height correction and from the snapped start, not from `from`.
    hit.distance = distance(s, hit.position);
    return hit;
}

const Vec3& NavMesh::queryExtents() const {
    return impl_->extents;
}
void NavMesh::setQueryExtents(const Vec3& halfExtents) {
    // Keeps the search box from collapsing: (0, 3, 2) becomes (0.01, 3, 2), and negative values
    // are raised the same way.
    impl_->extents = max(halfExtents, Vec3{0.01f, 0.01f, 0.01f});
}
const NavMeshSettings& NavMesh::settings() const {
    return impl_->settings;
}
std::uint64_t NavMesh::sourceHash() const {
    return impl_->hash;
}

int NavMesh::tileCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    int n = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // getMaxTiles() counts slots, not tiles; a slot without a header is empty.
        if (tile && tile->header) ++n;
    }
    return n;
}

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    int n = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

// ---- file form
// -----------------------------------------------------------------------------------------------

bool NavMesh::save(const std::string& path, std::string* error) const {
    const Impl& m = *impl_;
    Writer w;
    w.put(kFileMagic);
    w.put(kFileVersion);
    w.put(m.hash);
    NavMeshSettings s = m.settings;
    // load() visits the settings through the same function, which keeps the field order equal on
    // both sides.
    forEachNavMeshSetting(s, [&](auto& v) { w.put(v); });
    w.put(m.layout.origin.x);
    w.put(m.layout.origin.y);
    w.put(m.layout.origin.z);
    w.put(m.layout.tileWidth);
    w.put(m.layout.maxTiles);
    w.put(m.layout.maxPolysPerTile);
    const auto tileCountValue = static_cast<std::uint32_t>(tileCount());
    // Must equal the number of tiles the loop below writes, so both use the same test for an empty
    // slot.
    w.put(tileCountValue);
    const dtNavMesh& mesh = *m.mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        // The size goes ahead of the data because tiles differ in length and load() has no other
        // way to find where one ends.
        w.put(static_cast<std::uint32_t>(tile->dataSize));
        w.bytes.insert(w.bytes.end(), tile->data, tile->data + tile->dataSize);
    }
    // The digest is computed before put() appends it, so it covers everything but itself.
    w.put(fnv1a(w.bytes.data(), w.bytes.size()));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return fail(error, "cannot write " + path);
    out.write(reinterpret_cast<const char*>(w.bytes.data()), static_cast<std::streamsize>(w.bytes.size()));
    // Closing flushes the stream, so a write that fails late, on a full disk for example, shows up
    // in the check after it.
    out.close();
    if (!out) return fail(error, "cannot write " + path);
    return true;
}

std::unique_ptr<NavMesh> NavMesh::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(error, "cannot read " + path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last 8 bytes are a digest of everything before them: a torn or altered file is refused whole.
    std::uint64_t digest = 0;
    // A shorter file skips this step and is turned away by the checks below; an empty one already
    // fails on the magic.
    if (bytes.size() >= sizeof(digest)) {
        std::memcpy(&digest, bytes.data() + bytes.size() - sizeof(digest), sizeof(digest));
        bytes.resize(bytes.size() - sizeof(digest));
    }
    Reader r(bytes);
    std::uint32_t magic = 0, version = 0;
    // Magic and version are checked before the digest, so a foreign or older file gets a message
    // that says so instead of being called damaged.
    if (!r.get(magic) || magic != kFileMagic) {
        fail(error, path + " is not a baked navigation mesh");
        return nullptr;
    }
    if (!r.get(version) || version != kFileVersion) {
        fail(error, path + " was baked by another version");
        return nullptr;
    }
    if (fnv1a(bytes.data(), bytes.size()) != digest) {
        fail(error, path + " is damaged");
        return nullptr;
    }
    std::uint64_t hash = 0;
    NavMeshSettings settings;
    Layout layout;
    bool ok = r.get(hash);
    // A lambda cannot leave the walk early, so `ok` makes the remaining reads do nothing after the
    // first failure.
    forEachNavMeshSetting(settings, [&](auto& v) { ok = ok && r.get(v); });
    ok = ok && r.get(layout.origin.x) && r.get(layout.origin.y) && r.get(layout.origin.z) &&
         r.get(layout.tileWidth) && r.get(layout.maxTiles) && r.get(layout.maxPolysPerTile);
    std::uint32_t count = 0;
    // The count is bounded by maxTiles before it sizes the vector, so a bad number cannot ask for
    // a huge allocation.
    ok = ok && r.get(count) && layout.maxTiles > 0 && count <= static_cast<std::uint32_t>(layout.maxTiles);
    std::vector<std::vector<std::uint8_t>> tiles(ok ? count : 0);
    for (auto& tile : tiles) {
        std::uint32_t size = 0;
        ok = ok && r.get(size) && r.getBytes(size, tile);
    }
    if (!ok || !r.atEnd()) {
        fail(error, path + " is damaged");
        return nullptr;
    }
    std::string why;
    auto mesh = assemble(settings, hash, layout, tiles, &why);
    // assemble() knows the reason but not the file, so the path is put in front here.
    if (!mesh) fail(error, path + ": " + why);
    return mesh;
}

}  // namespace engine
