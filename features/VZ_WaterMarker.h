// VZ_WaterMarker: one body of water: a placed entity at a point on the course with a water
// level. Its water area is a list of closed outline lines at that level. In the editor the
// outlines are worked out from the terrain (RebuildAgainstTerrain: the water fills the ground
// below the level around the marker, islands cut out); a marker can instead take its outline
// from a drawn line, and once saved its outlines are stored with the course (its water body
// entry) and no longer recomputed ("fixed"). During play the marker provides the surface mesh,
// a collision body at the level whose contacts are reported but push nothing, and the
// point-in-water test.
//
// Entity type 14, kind 4. Saved as an H20 record (VZ_WaterMarker_SaveData); the outlines as a
// VZ_WaterBodyEntry in the course's water-body section.
// Owner: the course's entity registry; the marker owns its outlines. Thread: main.
#pragma once

#include <memory>
#include <vector>

#include "features/VZ_PlacedEntity.h"
#include "platform/VZDirectX.h"

namespace VZR {
class GeometryBuffer;
class VZ_Line;
class VZ_TriangleList;
class VZ_WaterBodyEntry;
class VZ_WaterMarker_SaveData;

class VZ_WaterMarker : public VZ_PlacedEntity {
public:
    static constexpr DWORD kDefaultColour = 0xff000309;

    VZ_WaterMarker(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition);
    VZ_WaterMarker(VZ_EntityRegistry* pxRegistry, const VZ_WaterMarker_SaveData& xRecord);
    ~VZ_WaterMarker() override;

    // Editor: the handle in Height mode, then the flat plane (mode 1) or the outlines (mode 0);
    // with flag 2 the outlines over everything. Play: the water surface, mirrored by the
    // marker's water surface, rippled by the wind and by rain.
    void Render(DWORD dwFlags) override;
    void InvalidateDeviceObjects() override;
    void RestoreDeviceObjects() override;
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    void AddToPhysics(VZ_PhysicsWorld* pxWorld) override;
    void UpdateBounds() override;
    INT Save(VZ_FileStream* pxStream) override;

    // The water body entry of the outlines.
    void FillBody(VZ_WaterBodyEntry& xEntry) const;
    bool WriteBody(VZ_FileStream* pxStream) const;
    // Reads one water body entry ending at or before dwEnd and gives its outlines to the marker
    // it names in the registry; false when the entry is refused or names no marker.
    static bool Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry, DWORD dwEnd);
    // Reads count entries of the older section; entries naming no marker are dropped. False
    // only when an entry is cut short.
    static bool LoadOldBodies(VZ_FileStream* pxStream, UINT uCount, VZ_EntityRegistry* pxRegistry, DWORD dwEnd);
    // Replaces the outlines with those of an entry (closed, filled, at the level), then drops
    // to the ground and fixes them.
    void TakeBody(const VZ_WaterBodyEntry& xEntry);

    // 1 shows the flat plane at the level (refreshed first), 0 the outlines.
    void SetMode(INT iMode);
    // The plane's four corners: the course's box at y = 0 in the marker colour, alpha 160.
    void RefreshPlane();
    // Play: the shared water surface of the marker's level (not owned; null outside play).
    void SetWaterSurface(VZ_Entity* pxSurface) { m_pxWaterSurface = pxSurface; }
    VZ_Entity* GetWaterSurface() const { return m_pxWaterSurface; }
    // Play: the surface mesh from the outlines, with its device buffers.
    void BuildSurfaceMesh();
    GeometryBuffer* GetSurfaceMesh() const { return m_pxSurfaceMesh.get(); }
    // Advances the rain-drop frame (one step per 0.04 s of frame time, at most one a call)
    // and returns its index 0..7.
    int SelectDropsTexture(float fFrameTime);
    // The marker stands on the ground; the outlines lie at the water level.
    void DropToGround();
    void RebuildLines();
    // A copy of the line becomes the only, fixed outline; the marker moves to its centroid at
    // the ground height there, which becomes the water level.
    void SetOutlineFromLine(const VZ_Line& xLine);
    // Recomputes the outlines from the terrain (nothing while they are fixed); returns false
    // when no water could be traced at the level around the marker, and logs why.
    bool RebuildAgainstTerrain();
    // Appends the surface triangles (unshared vertices at the level, the marker's colour).
    void BuildSurfaceFromOutlines(GeometryBuffer& xBuffer) const;
    bool ContainsPoint(const VZ_Vector3& vPoint) const;
    void GetLinesBounds(VZ_AABB& xBox) const;
    void UpdateIfVisible();
    void AddOutline(VZ_Line* pxLine);
    void TakeLines(std::vector<VZ_Line*>& axLines);
    void DeleteOutlines();
    const std::vector<VZ_Line*>& GetOutlines() const { return m_apxOutlines; }

    // 0 boxes apart in x and z, else the ring relation of the two lines' integer rings.
    static INT RelateLineAreas(const VZ_Line& a, const VZ_Line& b);
    // The course's radius x 0.01 clamped to 0.1 .. 4.
    static float WaterMarkerHandleSize();

    float m_fLevel = 0.0f;
    INT m_iMode = 0;
    INT m_iOutlineFixed = 0;
    DWORD m_dwColour = kDefaultColour;

private:
    void RenderSurface();
    void RenderHandle();
    void RenderPlane();
    void MakePlaneBuffer(const WCHAR* szCaller);

    // Every outline's integer ring, turned to winding 1, cut into triangles (first ear).
    void TriangulateOutlines(VZ_TriangleList& xTriangles) const;

    std::vector<VZ_Line*> m_apxOutlines;
    VZ_Entity* m_pxWaterSurface = nullptr;
    std::unique_ptr<GeometryBuffer> m_pxSurfaceMesh;
    IDirect3DVertexBuffer9* m_pxPlane = nullptr;
    float m_fDropsTime = 0.0f;
    int m_iDropsFrame = 0;
};
}  // namespace VZR
