/*
 * Turns a terrain heightfield with obstacles and water into a tiled Detour navigation mesh, saves
 * and loads that mesh as a checksummed blob, and answers height and nearest-point queries on it.
 * Build hands tile numbers to worker threads that share one read-only Builder, then adds the
 * finished tiles to the mesh from the calling thread. Deserialize reaches the same state from
 * bytes, checking the parameters and each tile before Detour sees them. Both clear the mesh first
 * and set up the query last, so a failed call leaves an empty mesh. One mesh at a time is held as
 * the current one.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/nav/NavMeshImpl.h"
#include "platform/text/Log.h"

namespace engine {
namespace {

constexpr uint32_t kBlobMagic = 0x564E4D53;  // "SMNV"
constexpr uint32_t kBlobVersion = 1;

// What Build writes: tiles and polygons that share a 32-bit polygon reference with at least ten
// salt bits, on a finite grid. Detour would allocate the tables before it checks the bits.
bool ParamsAreSound(const dtNavMeshParams& p) {
    // The smallest b with 2^b >= n, so 1 needs 0 bits and 5 needs 3. The cap on both counts below
    // runs first and keeps the shift in range.
    auto bits = [](int n) {
        int b = 0;
        while ((1 << b) < n) ++b;
        return b;
    };
    if (p.maxTiles < 1 || p.maxPolys < 1 || p.maxTiles > (1 << 22) || p.maxPolys > (1 << 22)) return false;
    // 22 of the 32 bits leave 10 for the salt. 64 tiles and 65536 polygons take 6 + 16 = 22 and
    // pass; 128 tiles with as many polygons take 23 and fail.
    if (bits(p.maxTiles) + bits(p.maxPolys) > 22) return false;
    for (float v : {p.orig[0], p.orig[1], p.orig[2]})
        if (!std::isfinite(v)) return false;
    return std::isfinite(p.tileWidth) && std::isfinite(p.tileHeight) && p.tileWidth > 0.0f &&
           p.tileHeight > 0.0f;
}

// Detour takes a tile's counts and indices on trust, so a cache that passed its checksum but holds
// a damaged tile would read out of bounds. Every count must fit in the tile's bytes and every index
// must name an entry of its table.
bool TileIsSound(const unsigned char* data, size_t size, int maxPolys) {
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    // The header and the tables are copied into typed storage rather than read through cast
    // pointers, so nothing depends on how `data` is aligned.
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // The cap keeps the table sizes computed below far from overflowing, so the comparison of
    // their total with `size` can be relied on.
    for (int c : counts)
        if (c < 0 || c > (1 << 20)) return false;
    // Ground polygons come first and off-mesh connections start at offMeshBase. Each ground
    // polygon needs its own detail mesh, because the loop below reads details[i] for it.
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.detailMeshCount < h.offMeshBase) return false;
    // A polygon number past the mesh's polygon bits would spill into the tile bits of its reference.
    if (h.polyCount > maxPolys) return false;
    auto align = [](size_t n) { return (n + 3) & ~size_t(3); };
    // The tile's tables in the order Detour lays them out, each rounded up to 4 bytes (5 becomes
    // 8). The offsets below are sums of these entries, so the order here must not change alone.
    const size_t at[] = {
        align(sizeof(dtMeshHeader)),
        align(sizeof(float) * 3 * size_t(h.vertCount)),
        align(sizeof(dtPoly) * size_t(h.polyCount)),
        align(sizeof(dtLink) * size_t(h.maxLinkCount)),
        align(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)),
        align(sizeof(float) * 3 * size_t(h.detailVertCount)),
        align(4 * size_t(h.detailTriCount)),
        align(sizeof(dtBVNode) * size_t(h.bvNodeCount)),
        align(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount)),
    };
    size_t total = 0;
    for (size_t part : at) total += part;
    if (total > size) return false;
    const unsigned char* p = data + at[0] + at[1];
    std::vector<dtPoly> polys(size_t(h.polyCount));
    if (!polys.empty()) std::memcpy(polys.data(), p, sizeof(dtPoly) * polys.size());
    // Steps over the polygons and also the link table, whose contents go unchecked because Detour
    // builds the links itself when a tile is added.
    p += at[2] + at[3];
    std::vector<dtPolyDetail> details(size_t(h.detailMeshCount));
    if (!details.empty()) std::memcpy(details.data(), p, sizeof(dtPolyDetail) * details.size());
    p += at[4] + at[5];
    const unsigned char* tris = p;
    p += at[6];
    std::vector<dtBVNode> nodes(size_t(h.bvNodeCount));
    if (!nodes.empty()) std::memcpy(nodes.data(), p, sizeof(dtBVNode) * nodes.size());
    p += at[7];
    std::vector<dtOffMeshConnection> cons(size_t(h.offMeshConCount));
    if (!cons.empty()) std::memcpy(cons.data(), p, sizeof(dtOffMeshConnection) * cons.size());

    for (size_t i = 0; i < polys.size(); ++i) {
        const dtPoly& poly = polys[i];
        const bool offMesh = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        if (poly.vertCount > DT_VERTS_PER_POLYGON || poly.vertCount < (offMesh ? 2 : 3)) return false;
        if (offMesh != (static_cast<int>(i) >= h.offMeshBase)) return false;
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount) return false;
            const unsigned short nei = poly.neis[k];
            // An edge holds 0 for no neighbour, a DT_EXT_LINK value for a border with another
            // tile, or the neighbour's index plus one. With 10 polygons, 10 names the last one and
            // 11 is refused.
            if (nei && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
        }
        if (offMesh) continue;
        const dtPolyDetail& d = details[i];
        // Widened to size_t before adding: a 32-bit base near its maximum would otherwise wrap
        // round to a small sum and pass.
        if (size_t(d.vertBase) + d.vertCount > size_t(h.detailVertCount) ||
            size_t(d.triBase) + d.triCount > size_t(h.detailTriCount))
            return false;
        // The nearest-point query takes the closest boundary edge of the polygon's triangles and
        // has no answer (a null read inside Detour) when there is none.
        bool boundary = false;
        for (size_t t = d.triBase; t < size_t(d.triBase) + d.triCount; ++t) {
            for (int k = 0; k < 3; ++k) {
                // Indices below poly.vertCount name the polygon's own corners, the ones after them
                // its extra detail vertices. With 5 corners and 3 detail vertices, 0 to 7 are
                // valid.
                if (tris[t * 4 + size_t(k)] >= poly.vertCount + d.vertCount) return false;
                // The fourth byte of a triangle packs two flag bits per edge, edge 0 lowest. A
                // value of 4 reads as 0, 1, 0, so only edge 1 lies on the boundary.
                boundary = boundary || ((tris[t * 4 + 3] >> (k * 2)) & 0x3) == DT_DETAIL_EDGE_BOUNDARY;
            }
        }
        if (!boundary) return false;
    }
    // Distances between points far out or not numbers compare false with everything, which the
    // same query does not expect either.
    auto pointsAreNear = [&](size_t offset, int count) {
        for (size_t i = 0; i < 3 * size_t(count); ++i) {
            float v;
            std::memcpy(&v, data + offset + i * sizeof(float), sizeof v);
            // Written as a negated <= so that a NaN, which fails the comparison, is refused along
            // with the large values.
            if (!(std::abs(v) <= 1e6f)) return false;
        }
        return true;
    };
    if (!pointsAreNear(at[0], h.vertCount) ||
        !pointsAreNear(at[0] + at[1] + at[2] + at[3] + at[4], h.detailVertCount))
        return false;
    // A node with i >= 0 is a leaf naming a polygon; a negative i is how many nodes to skip when
    // its box is missed, which may not exceed the table's length.
    for (const dtBVNode& n : nodes)
        if (n.i >= h.polyCount || n.i < -h.bvNodeCount) return false;
    for (const dtOffMeshConnection& c : cons)
        if (c.poly >= unsigned(h.polyCount) || c.poly < unsigned(h.offMeshBase)) return false;
    return true;
}
// BuildTile sets this flag on walkable polygons and InitQuery's filter accepts only polygons that
// have it, so the two must agree. It is stored inside the tiles, so a new value would also make
// blobs already saved unsearchable.
constexpr unsigned short kWalkFlag = 1;

std::shared_ptr<NavMesh>& CurrentMesh() {
    static std::shared_ptr<NavMesh> current;
    return current;
}

// Each byte is mixed in before the multiplication, which wraps modulo 2^64, so the order of the
// bytes matters. Serialize and Deserialize both use it, which makes its constants part of the blob
// format.
uint64_t Fnv1a(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

int Log2Ceil(int v) {
    int bits = 0;
    while ((1 << bits) < v) ++bits;
    return bits;
}

// Owns the intermediate Recast objects of one tile, so that every early return in BuildTile
// releases whatever was allocated by then. Recast's free functions accept the null pointers of
// steps not reached.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// A finished tile on its way from a worker to the mesh. It is copied freely and has no destructor:
// Build must either hand `data` to the mesh or free it.
struct TileBlob {
    int tx = 0, ty = 0;
    unsigned char* data = nullptr;  // dtAlloc'ed; owned by the mesh once added
    int size = 0;
};

// Builds single tiles from the shared input. BuildTile is const and works on its own copy of the
// configuration, so several threads may call it on one Builder. The input is held by reference and
// must outlive it.
class Builder {
  public:
    Builder(const NavMeshInput& in, const float* bmin, const float* bmax) : in_(in) {
        const NavBuildSettings& s = in.settings;
        std::memset(&cfg_, 0, sizeof cfg_);
        cfg_.cs = s.cellSize;
        cfg_.ch = s.cellHeight;
        cfg_.walkableSlopeAngle = s.agentMaxSlope;
        // Lengths become whole cells, rounded to the strict side: clearance and radius up, climb
        // down. With 0.25 m cells a 1.8 m agent needs 8 cells of headroom (7.2 rounded up), and a
        // 0.4 m climb allows 1 (1.6 rounded down).
        cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        cfg_.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        cfg_.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
        cfg_.maxSimplificationError = 1.3f;
        // Region sizes are in cells, so they shrink on the ground with cellSize: 64 cells of 0.5 m
        // are 16 square metres. Smaller isolated regions are dropped, and those under 400 cells
        // are merged into a neighbour where possible.
        cfg_.minRegionArea = 8 * 8;
        cfg_.mergeRegionArea = 20 * 20;
        cfg_.maxVertsPerPoly = 6;
        cfg_.tileSize = s.tileSize;
        // Each tile is voxelised with a margin of its neighbours' ground. Without it the erosion
        // would treat the tile's edge as a wall and cut a gap along every seam.
        cfg_.borderSize = cfg_.walkableRadius + 3;
        cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
        cfg_.height = cfg_.tileSize + cfg_.borderSize * 2;
        cfg_.detailSampleDist = s.cellSize * 6.0f;
        cfg_.detailSampleMaxError = s.cellHeight;
        std::copy(bmin, bmin + 3, worldMin_);
        std::copy(bmax, bmax + 3, worldMax_);
    }

    // Builds one tile; false with no data for a tile without walkable ground (not an error).
    bool BuildTile(int tx, int ty, TileBlob& out) const {
        rcContext ctx(false);
        rcConfig cfg = cfg_;
        const float tileWorld = cfg.tileSize * cfg.cs;
        // The box is the tile plus its margin on both sides. With 64 cells of 0.5 m and a margin
        // of 5, tile 1 covers 32 to 64 m from the origin and its box 29.5 to 66.5 m, which is the
        // 74 cells of cfg.width.
        cfg.bmin[0] = worldMin_[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
        cfg.bmin[1] = worldMin_[1];
        cfg.bmin[2] = worldMin_[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
        cfg.bmax[0] = worldMin_[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
        cfg.bmax[1] = worldMax_[1];
        cfg.bmax[2] = worldMin_[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

        std::vector<float> verts;
        std::vector<int> tris;
        TerrainTriangles(cfg.bmin, cfg.bmax, verts, tris);
        if (tris.empty()) return false;

        RecastParts p;
        p.solid = rcAllocHeightfield();
        if (!p.solid ||
            !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return false;
        const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
        std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                                areas.data());
        if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *p.solid,
                                  cfg.walkableClimb))
            return false;
        // The order matters: the first filter can make low steps walkable again, and the next two
        // must then still be able to reject them for a ledge or too little headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

        p.chf = rcAllocCompactHeightfield();
        if (!p.chf ||
            !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf))
            return false;
        // Obstacles and deep water are cut out before the erosion, so agents keep their radius
        // away from them too.
        MarkObstacles(&ctx, cfg, *p.chf);
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return false;
        // rcBuildRegions grows its regions from this distance field, so it has to follow the
        // erosion and precede the regions.
        if (!rcBuildDistanceField(&ctx, *p.chf)) return false;
        if (!rcBuildRegions(&ctx, *p.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return false;
        p.cset = rcAllocContourSet();
        if (!p.cset || !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset))
            return false;
        if (p.cset->nconts == 0) return false;
        p.pmesh = rcAllocPolyMesh();
        if (!p.pmesh || !rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh)) return false;
        p.dmesh = rcAllocPolyMeshDetail();
        if (!p.dmesh || !rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist,
                                               cfg.detailSampleMaxError, *p.dmesh))
            return false;
        if (p.pmesh->npolys == 0 || p.pmesh->nverts >= 0xffff) return false;
        // Polygons leave Recast with an area but no flags; one left at 0 would be invisible to the
        // query filter.
        for (int i = 0; i < p.pmesh->npolys; ++i)
            if (p.pmesh->areas[i] == RC_WALKABLE_AREA) p.pmesh->flags[i] = kWalkFlag;

        dtNavMeshCreateParams params;
        std::memset(&params, 0, sizeof params);
        params.verts = p.pmesh->verts;
        params.vertCount = p.pmesh->nverts;
        params.polys = p.pmesh->polys;
        params.polyAreas = p.pmesh->areas;
        params.polyFlags = p.pmesh->flags;
        params.polyCount = p.pmesh->npolys;
        params.nvp = p.pmesh->nvp;
        params.detailMeshes = p.dmesh->meshes;
        params.detailVerts = p.dmesh->verts;
        params.detailVertsCount = p.dmesh->nverts;
        params.detailTris = p.dmesh->tris;
        params.detailTriCount = p.dmesh->ntris;
        params.walkableHeight = in_.settings.agentHeight;
        params.walkableRadius = in_.settings.agentRadius;
        params.walkableClimb = in_.settings.agentMaxClimb;
        params.tileX = tx;
        params.tileY = ty;
        params.tileLayer = 0;
        // The bounds come from the polygon mesh, not from cfg, because Recast has already taken
        // the margin off them. With cfg's box the tile would overlap its neighbours.
        rcVcopy(params.bmin, p.pmesh->bmin);
        rcVcopy(params.bmax, p.pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        out.tx = tx;
        out.ty = ty;
        return dtCreateNavMeshData(&params, &out.data, &out.size) && out.data;
    }

  private:
    // The terrain cells under the tile's box, two triangles each, wound so that they face up.
    void TerrainTriangles(const float* bmin, const float* bmax, std::vector<float>& verts,
                          std::vector<int>& tris) const {
        const Heightfield& t = *in_.terrain;
        // Rounded outward to whole terrain samples and clamped to the grid. With 2 m cells from
        // origin 0, a box from 29.5 to 66.5 m takes samples 14 to 34, so w is 21.
        const int i0 = std::max(0, static_cast<int>(std::floor((bmin[0] - t.origin.x) / t.cellSize)));
        const int j0 = std::max(0, static_cast<int>(std::floor((bmin[2] - t.origin.z) / t.cellSize)));
        const int i1 =
            std::min(t.width - 1, static_cast<int>(std::ceil((bmax[0] - t.origin.x) / t.cellSize)));
        const int j1 =
            std::min(t.depth - 1, static_cast<int>(std::ceil((bmax[2] - t.origin.z) / t.cellSize)));
        if (i1 <= i0 || j1 <= j0) return;
        const int w = i1 - i0 + 1;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                verts.push_back(t.origin.x + i * t.cellSize);
                verts.push_back(t.origin.y + t.At(i, j));
                verts.push_back(t.origin.z + j * t.cellSize);
            }
        for (int j = 0; j < j1 - j0; ++j)
            for (int i = 0; i < i1 - i0; ++i) {
                // With w = 21 the first cell gives a = 0, b = 1, c = 21, d = 22 and the triangles
                // (0, 21, 1) and (1, 21, 22). The opposite winding would turn the normals down,
                // and the slope test would find no walkable ground.
                const int a = j * w + i, b = a + 1, c = a + w, d = c + 1;
                // Split along (i + 1, j) - (i, j + 1), as the physics terrain does.
                tris.insert(tris.end(), {a, c, b, b, c, d});
            }
    }

    void MarkObstacles(rcContext* ctx, const rcConfig& cfg, rcCompactHeightfield& chf) const {
        for (const NavObstacle& o : in_.obstacles) {
            // A turned box reaches up to its half-diagonal, at most 1.42 times its larger half
            // extent, so 1.5 never skips an obstacle that touches the tile.
            const float reach = std::max(o.radius, std::max(o.halfExtents.x, o.halfExtents.y)) * 1.5f;
            if (o.position.x + reach < cfg.bmin[0] || o.position.x - reach > cfg.bmax[0] ||
                o.position.z + reach < cfg.bmin[2] || o.position.z - reach > cfg.bmax[2])
                continue;
            // Both shapes cut from 1 m below the obstacle's position up to position.y + height, so
            // ground slightly under its base is caught. The cylinder takes a height rather than a
            // top, hence its extra metre.
            const float base[3] = {o.position.x, o.position.y - 1.0f, o.position.z};
            // A box needs both half extents positive; anything else is cut as a cylinder of
            // o.radius.
            if (o.halfExtents.x > 0.0f && o.halfExtents.y > 0.0f) {
                const float yaw = o.yaw * 3.14159265f / 180.0f;
                const float c = std::cos(yaw), s = std::sin(yaw);
                float poly[12];
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (int k = 0; k < 4; ++k) {
                    const float lx = corners[k][0] * o.halfExtents.x, lz = corners[k][1] * o.halfExtents.y;
                    poly[k * 3 + 0] = o.position.x + lx * c + lz * s;
                    poly[k * 3 + 1] = o.position.y;
                    poly[k * 3 + 2] = o.position.z - lx * s + lz * c;
                }
                rcMarkConvexPolyArea(ctx, poly, 4, base[1], o.position.y + o.height, RC_NULL_AREA, chf);
            } else {
                rcMarkCylinderArea(ctx, base, o.radius, o.height + 1.0f, RC_NULL_AREA, chf);
            }
        }
        if (in_.hasWater) {
            const float depth = in_.settings.minUnwalkableWater;
            const float poly[12] = {cfg.bmin[0], 0, cfg.bmin[2], cfg.bmax[0], 0, cfg.bmin[2],
                                    cfg.bmax[0], 0, cfg.bmax[2], cfg.bmin[0], 0, cfg.bmax[2]};
            // The polygon spans the whole tile box, and only the height range selects. With water
            // at 10 and a depth of 1.5 the limit is 8.5: ground at 8 is cut out, ground at 9 can
            // still be waded.
            rcMarkConvexPolyArea(ctx, poly, 4, cfg.bmin[1] - 1.0f, in_.waterLevel - depth, RC_NULL_AREA, chf);
        }
    }

    const NavMeshInput& in_;
    rcConfig cfg_;
    float worldMin_[3], worldMax_[3];
};

}  // namespace

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

bool NavMesh::valid() const {
    return impl_->mesh && impl_->tiles > 0;
}
int NavMesh::tileCount() const {
    return impl_->tiles;
}

int NavMesh::polygonCount() const {
    if (!impl_->mesh) return 0;
    int count = 0;
    const dtNavMesh* m = impl_->mesh;
    // Walks all the slots, since the table is sized to a power of two and unused slots have no
    // header.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) count += t->header->polyCount;
    return count;
}

// Last step of Build and Deserialize, once the tiles are in. A failure leaves the clean-up to the
// caller, and 4096 bounds the nodes a path search may use.
static bool InitQuery(NavMesh::Impl& impl) {
    impl.query = dtAllocNavMeshQuery();
    if (!impl.query || dtStatusFailed(impl.query->init(impl.mesh, 4096))) return false;
    impl.filter.setIncludeFlags(kWalkFlag);
    impl.filter.setExcludeFlags(0);
    return true;
}

NavStatus NavMesh::Build(const NavMeshInput& input) {
    impl_->Clear();
    const NavBuildSettings& s = input.settings;
    const Heightfield* t = input.terrain;
    if (!t || t->width < 2 || t->depth < 2 || t->heights.size() != static_cast<size_t>(t->width) * t->depth ||
        !(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || s.tileSize < 16 || s.tileSize > 1024)
        return NavStatus::InvalidInput;

    // The padding above the highest point leaves headroom for an agent standing there; the metre
    // below keeps the lowest ground inside the box.
    const float bmin[3] = {t->origin.x, t->origin.y + t->MinHeight() - 1.0f, t->origin.z};
    const float bmax[3] = {t->origin.x + t->SizeX(), t->origin.y + t->MaxHeight() + s.agentHeight + 2.0f,
                           t->origin.z + t->SizeZ()};
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    // Rounded up so that a partial tile covers the far edge: 130 cells in tiles of 64 make 3.
    const int tw = (gw + s.tileSize - 1) / s.tileSize, th = (gh + s.tileSize - 1) / s.tileSize;
    // 32-bit polygon references: tile bits + polygon bits must leave at least 10 salt bits.
    const int tileBits = Log2Ceil(tw * th);
    if (tileBits > 14) return NavStatus::InvalidInput;
    // Polygons get the bits the tiles leave, at most 16: 6 tile bits give 65536 polygons per tile,
    // 10 give 4096, and the limit of 14 still leaves 256.
    const int polyBits = std::min(22 - tileBits, 16);

    dtNavMeshParams params;
    std::memset(&params, 0, sizeof params);
    rcVcopy(params.orig, bmin);
    params.tileWidth = s.tileSize * s.cellSize;
    params.tileHeight = s.tileSize * s.cellSize;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    impl_->mesh = dtAllocNavMesh();
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(&params))) {
        impl_->Clear();
        return NavStatus::OutOfMemory;
    }

    Builder builder(input, bmin, bmax);
    std::vector<TileBlob> blobs;
    std::mutex blobMutex;
    std::atomic<int> next{0};
    const int total = tw * th;
    auto work = [&] {
        // The atomic counter gives each tile number to exactly one thread, counting row by row:
        // with tw = 4, k = 5 is tile (1, 1). Only the push into `blobs` needs the lock.
        for (int k = next++; k < total; k = next++) {
            TileBlob blob;
            if (!builder.BuildTile(k % tw, k / tw, blob)) continue;
            std::lock_guard<std::mutex> lock(blobMutex);
            blobs.push_back(blob);
        }
    };
    int threads = s.threads > 0 ? s.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, and more threads than tiles would be idle. The calling
    // thread works too, so the pool starts at 1.
    threads = std::clamp(threads, 1, std::max(1, total));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& th2 : pool) th2.join();

    // Tiles join the mesh in a fixed order, so that a build gives the same blob every time.
    std::sort(blobs.begin(), blobs.end(),
              [](const TileBlob& a, const TileBlob& b) { return a.ty != b.ty ? a.ty < b.ty : a.tx < b.tx; });
    for (TileBlob& b : blobs) {
        // DT_TILE_FREE_DATA passes ownership of the bytes to the mesh only if the call succeeds; a
        // refused tile is still ours to free.
        if (dtStatusFailed(impl_->mesh->addTile(b.data, b.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(b.data);
            continue;
        }
        ++impl_->tiles;
    }
    if (impl_->tiles == 0 || !InitQuery(*impl_)) {
        impl_->Clear();
        return NavStatus::Failed;
    }
    return NavStatus::Ok;
}

// Layout: magic, version, mesh parameters, tile count, then size and bytes of each tile, and last
// a checksum of all before it. Values are raw memory in the machine's own byte order. An invalid
// mesh gives an empty vector.
std::vector<uint8_t> NavMesh::Serialize() const {
    std::vector<uint8_t> out;
    if (!valid()) return out;
    auto put = [&](const void* p, size_t n) {
        const size_t at = out.size();
        out.resize(at + n);
        std::memcpy(out.data() + at, p, n);
    };
    const dtNavMesh* m = impl_->mesh;
    const uint32_t header[2] = {kBlobMagic, kBlobVersion};
    put(header, sizeof header);
    put(m->getParams(), sizeof(dtNavMeshParams));
    const uint32_t count = static_cast<uint32_t>(impl_->tiles);
    put(&count, sizeof count);
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (!t || !t->header || !t->dataSize) continue;
        const uint32_t size = static_cast<uint32_t>(t->dataSize);
        put(&size, sizeof size);
        put(t->data, t->dataSize);
    }
    const uint64_t sum = Fnv1a(out.data(), out.size());
    put(&sum, sizeof sum);
    return out;
}

NavStatus NavMesh::Deserialize(const std::vector<uint8_t>& blob) {
    impl_->Clear();
    constexpr size_t kFixed =
        2 * sizeof(uint32_t) + sizeof(dtNavMeshParams) + sizeof(uint32_t) + sizeof(uint64_t);
    // Also keeps the subtraction of the checksum's size below from wrapping on a short blob.
    if (blob.size() < kFixed) return NavStatus::CorruptData;
    uint64_t sum;
    std::memcpy(&sum, blob.data() + blob.size() - sizeof sum, sizeof sum);
    if (sum != Fnv1a(blob.data(), blob.size() - sizeof sum)) return NavStatus::CorruptData;
    size_t at = 0;
    auto get = [&](void* p, size_t n) {
        // Reads stop short of the checksum, and a refused read leaves `at` where it was.
        if (at + n > blob.size() - sizeof sum) return false;
        std::memcpy(p, blob.data() + at, n);
        at += n;
        return true;
    };
    uint32_t header[2];
    dtNavMeshParams params;
    uint32_t count = 0;
    if (!get(header, sizeof header) || header[0] != kBlobMagic || header[1] != kBlobVersion ||
        !get(&params, sizeof params) || !ParamsAreSound(params) || !get(&count, sizeof count) || count == 0 ||
        count > static_cast<uint32_t>(params.maxTiles))
        return NavStatus::CorruptData;
    impl_->mesh = dtAllocNavMesh();
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(&params))) {
        impl_->Clear();
        return NavStatus::CorruptData;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        // The size is checked against the bytes left before anything is allocated, so a wrong one
        // cannot ask for a huge block; it also makes the unchecked get below certain to succeed.
        if (!get(&size, sizeof size) || size < sizeof(dtMeshHeader) || at + size > blob.size() - sizeof sum) {
            impl_->Clear();
            return NavStatus::CorruptData;
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) {
            impl_->Clear();
            return NavStatus::OutOfMemory;
        }
        get(data, size);
        // The soundness test must run first, as addTile follows the tile's indices. Either way a
        // refused tile is not yet the mesh's, so it is freed here before Clear.
        if (!TileIsSound(data, size, params.maxPolys) ||
            dtStatusFailed(
                impl_->mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            impl_->Clear();
            return NavStatus::CorruptData;
        }
        ++impl_->tiles;
    }
    // Bytes left over between the last tile and the checksum mean the count does not match the
    // contents.
    if (at != blob.size() - sizeof sum || !InitQuery(*impl_)) {
        impl_->Clear();
        return NavStatus::CorruptData;
    }
    return NavStatus::Ok;
}

bool NavMesh::SamplePosition(Vec3 source, NavHit& hit, float maxDistance) const {
    hit = NavHit{};
    if (!valid() || !(maxDistance > 0.0f)) return false;
    const float p[3] = {source.x, source.y, source.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    if (!impl_->Nearest(p, ext, nearest)) return false;
    Vec3 q(nearest[0], nearest[1], nearest[2]);
    if (ground_) q.y = ground_->TriangleHeightAt(q.x, q.z);
    const float d = glm::length(q - source);
    // The search box reaches farther at its corners than maxDistance. With a maximum of 2, a point
    // 1.5 away along both x and z is inside the box but 2.12 m off, and is refused. The distance
    // is measured after the height correction.
    if (d > maxDistance) return false;
    hit.position = q;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// The terrain, when set, answers alone without looking at the mesh. Otherwise the height comes
// from the nearest polygon within 1 m sideways and 4 m up or down, or is position.y unchanged when
// there is none.
float NavMesh::SurfaceHeight(Vec3 position) const {
    if (ground_) return ground_->TriangleHeightAt(position.x, position.z);
    const float p[3] = {position.x, position.y, position.z};
    const float ext[3] = {1.0f, 4.0f, 1.0f};
    float nearest[3];
    const dtPolyRef ref = impl_->Nearest(p, ext, nearest);
    float h = position.y;
    if (ref && dtStatusSucceed(impl_->query->getPolyHeight(ref, p, &h))) return h;
    // getPolyHeight fails when the position is not over the polygon; the nearest point on it then
    // supplies the height.
    return ref ? nearest[1] : position.y;
}

// A borrowed pointer, null when no mesh is set. It lasts only while the mesh stays current or is
// shared elsewhere; CurrentShared is for callers that must keep it alive across a SetCurrent.
NavMesh* NavMesh::Current() {
    return CurrentMesh().get();
}
void NavMesh::SetCurrent(std::shared_ptr<NavMesh> mesh) {
    CurrentMesh() = std::move(mesh);
}
std::shared_ptr<NavMesh> NavMesh::CurrentShared() {
    return CurrentMesh();
}

}  // namespace engine
