#pragma once
// Internal to the navigation module: the Detour objects behind a NavMesh.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/NavMesh.h"

namespace engine {

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;  // main thread only
    dtQueryFilter filter;
    int tiles = 0;

    ~Impl() { Clear(); }
    void Clear() {
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        tiles = 0;
    }
    // Nearest polygon within a box of half sizes `extents` around p.
    dtPolyRef Nearest(const float* p, const float* extents, float* nearest) const {
        dtPolyRef ref = 0;
        if (!query || dtStatusFailed(query->findNearestPoly(p, extents, &filter, &ref, nearest))) return 0;
        return ref;
    }
};

}  // namespace engine
