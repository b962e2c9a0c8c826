// VZ_BaseWorld: the world under the course: its ordered line list (the first line is the course
// boundary), its entity registry (every entity of the course files itself here), its terrain
// quadtree, and the world sections of the course file that hold them: lines, terrain, the
// placed-entity sections, particle templates, test start, blueprint.
//
// Section writers reserve their header, write, then patch the length (and count). Section
// readers get the stream just after the header and the section's end; every count is bounded
// by the bytes the section holds, so damage fails the section and never walks past it.
//
// Owner: VZ_Course2 (its base). Thread: main.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "VZTypes.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseRecords.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_UniqueID.h"
#include "physics/VZ_CollisionPatchSource.h"
#include "terrain/VZ_QTNormalsJob.h"

namespace VZR {
class VZ_CollisionMesh;
class VZ_FileStream;
class VZ_Line;
class VZ_LoadProgress;
class VZ_ParticleSystemTemplate;
class VZ_PlacedEntity;
class VZ_QTNode;
class VZ_TerrainVertexSink;
class VZ_TriangleList;
struct VZ_AreaPolygon;

class VZ_BaseWorld : public VZ_Entity, public VZ_CollisionPatchSource {
public:
    VZ_BaseWorld();
    ~VZ_BaseWorld() override;

    // --- Contents ------------------------------------------------------------------------------
    // Lines, terrain, every entity of the registry.
    virtual void DeleteAllEntities();
    virtual void AddEntity(VZ_Line* pxLine);
    virtual void RemoveEntity(VZ_Entity* pxEntity);
    // The world box becomes the boundary's box.
    virtual void UpdateWorldBounds();
    // Draws every line's painted area with the current view (the top-down pictures of the
    // course); nothing here.
    virtual void RenderWorld() {}
    // The editor's two terrain-mode passes; nothing here.
    virtual void DrapeForHeightMode() {}
    virtual void FlattenForSurfaceMode() {}
    VZ_Line* FindEntityByID(const VZ_UniqueID& xID) const;
    VZ_Line* PreviousEntity(const VZ_Line* pxLine) const;
    void MoveEntityBefore(VZ_Line* pxLine, VZ_Line* pxReference);
    void MoveEntityAfter(VZ_Line* pxLine, VZ_Line* pxReference);

    const std::vector<VZ_Line*>& GetLines() const { return m_xLines; }
    VZ_Line* GetBoundary() const { return m_xLines.empty() ? nullptr : m_xLines.front(); }
    // The painted areas that the terrain's meshes are cut from, appended in line order (later
    // areas are drawn on top): one outline of winding 1 for every closed line of role 0 or 1
    // that has a surface template, owned by that line.
    void CollectAreaPolygons(std::vector<VZ_AreaPolygon>& xOut) const;
    VZ_EntityRegistry* GetRegistry() { return &m_xRegistry; }
    // The terrain, its normals complete (a load computes them while it reads on).
    VZ_QTNode* GetTerrain() const
    {
        m_xNormals.Wait();
        return m_pxTerrain;
    }
    // Replaces (and frees) the terrain.
    void SetTerrain(VZ_QTNode* pxRoot);
    const VZ_UniqueID& GetWorldID() const { return m_xWorldID; }
    void SetWorldID(const VZ_UniqueID& xID) { m_xWorldID = xID; }
    void SetLoadProgress(VZ_LoadProgress* pxProgress) { m_pxProgress = pxProgress; }
    VZ_LoadProgress* GetLoadProgress() const { return m_pxProgress; }
    // Between the parts of a long step of a load or a round's set-up.
    void KeepShowingProgress();

    // Line type codes the lines section can carry: the reader has a loader for each.
    static bool IsStoredLineType(INT iType);

    // --- Play time (VZ_BaseWorld_Play.cpp) ----------------------------------------------------
    // The ground of a terrain node with a cup cut out: the triangles (x and z in metres) take
    // the terrain height at their corners and go into two meshes of scale 1; the newest patch
    // of a node wins. The node already carries the cup-patch bit (VZ_QTN_DRAPED_BATCH).
    void AddCollisionPatch(VZ_QTNode* pxNode, const VZ_TriangleList& xTriangles);
    // The second mesh of the node's patch, or null.
    const VZ_CollisionMesh* FindCollisionPatch(const VZ_QTNode* pxNode) const override;
    INT GetCollisionPatchCount() const { return static_cast<INT>(m_xPatches.size()); }
    // Writes the node's draped batch (its newest patch, at the terrain heights) into the sink,
    // a triangle at a time so the sink can start a new block between any two; normals face up,
    // texture coordinates run over the terrain square (v down from its far edge).
    void DrawBatches(const VZ_QTNode* pxNode, const VZ_AABB& xTerrainSquare, VZ_TerrainVertexSink& xSink) const;
    // Clears the nodes' cup-patch bits and frees every patch.
    void ReleaseCollisionPatches();
    // Cutting cups splits the terrain down to metre nodes around each cup. The tree's nodes are
    // remembered first so that the end of play can merge every node split since and give the
    // editor (and the next save) the terrain it had.
    void RememberTerrainShape();
    void RestoreTerrainShape();
    // Moving entities (placed kind 6) start on their paths (type 15 while they move) / stop.
    void StartMovingEntities();
    void StopMovingEntities();
    // The emitters of the placed particle systems (kind 5) start / stop. The particle-system
    // manager lives in the scenery above: the caller initialises it before the start (when the
    // course has placed entities) and shuts it down after the stop.
    void StartParticleSystems();
    void StopParticleSystems();
    // Whether the registry holds any placed entity (type 13).
    bool HasPlacedEntities() const;
    // The test start position (the first placed entity of kind 9), where the editor's test
    // play and the first-person walker start; null when the course has none.
    VZ_PlacedEntity* FindTestStart();

    // --- World sections: writers (1 when the section was written) ---------------------------
    INT WriteLines(VZ_FileStream* pxStream);
    INT WriteTerrain(VZ_FileStream* pxStream);
    // The placed-entity sections, each written with its count (0 when none).
    INT WritePlacedObjects(VZ_FileStream* pxStream)
    {
        return WritePlacedSection(pxStream, CourseSection::kPlacedObjects);
    }
    INT WriteTrees(VZ_FileStream* pxStream) { return WritePlacedSection(pxStream, CourseSection::kTrees); }
    INT WriteObjects2D(VZ_FileStream* pxStream) { return WritePlacedSection(pxStream, CourseSection::kObjects2D); }
    INT WriteGrassObjects(VZ_FileStream* pxStream)
    {
        return WritePlacedSection(pxStream, CourseSection::kGrassObjects);
    }
    INT WriteGrassTrees(VZ_FileStream* pxStream) { return WritePlacedSection(pxStream, CourseSection::kGrassTrees); }
    INT WriteParticleSystems(VZ_FileStream* pxStream);
    INT WriteMovingEntities(VZ_FileStream* pxStream);
    INT WriteTestStarts(VZ_FileStream* pxStream);
    INT WriteParticleTemplates(VZ_FileStream* pxStream);
    INT WriteBluePrint(VZ_FileStream* pxStream);

    // --- World sections: readers (the stream after the header; dwEnd the section's end) -------
    bool ReadLines(VZ_FileStream* pxStream, DWORD dwEnd);
    bool ReadTerrain(VZ_FileStream* pxStream, DWORD dwEnd, bool bOld);
    bool ReadPlacedObjects(VZ_FileStream* pxStream, DWORD dwEnd)
    {
        return ReadPlacedSection(pxStream, dwEnd, CourseSection::kPlacedObjects);
    }
    bool ReadTrees(VZ_FileStream* pxStream, DWORD dwEnd)
    {
        return ReadPlacedSection(pxStream, dwEnd, CourseSection::kTrees);
    }
    bool ReadObjects2D(VZ_FileStream* pxStream, DWORD dwEnd)
    {
        return ReadPlacedSection(pxStream, dwEnd, CourseSection::kObjects2D);
    }
    bool ReadGrassObjects(VZ_FileStream* pxStream, DWORD dwEnd)
    {
        return ReadPlacedSection(pxStream, dwEnd, CourseSection::kGrassObjects);
    }
    bool ReadGrassTrees(VZ_FileStream* pxStream, DWORD dwEnd)
    {
        return ReadPlacedSection(pxStream, dwEnd, CourseSection::kGrassTrees);
    }
    bool ReadMovingEntities(VZ_FileStream* pxStream, DWORD dwEnd)
    {
        return ReadPlacedSection(pxStream, dwEnd, CourseSection::kMovingEntities);
    }
    bool ReadParticleTemplates(VZ_FileStream* pxStream, DWORD dwEnd);
    // The PLPS records after the count; each template is found among the course's templates,
    // else in the particle-template library, else the library's default stays.
    bool ReadParticleSystems(VZ_FileStream* pxStream, DWORD dwEnd, DWORD dwCount);
    bool ReadTestStarts(VZ_FileStream* pxStream, DWORD dwEnd);
    bool ReadBluePrint(VZ_FileStream* pxStream, DWORD dwEnd);
    // Dispatches a world section by identifier to its reader; false for an identifier that is
    // not one.
    static bool IsWorldSection(DWORD dwID);
    bool ReadWorldSection(VZ_FileStream* pxStream, DWORD dwID, DWORD dwEnd);

    // The editor's blueprint settings (kept with the world so that saves carry them).
    BluePrintPayload m_xBluePrint = VZ_BluePrintSaveData::Defaults();
    // The course's particle-system templates, in file order.
    std::vector<std::unique_ptr<VZ_ParticleSystemTemplate>> m_xParticleTemplates;
    // Tree and grass-tree instances as stored; the scenery plants them at play time.
    std::vector<PlacedTreePayload> m_xTrees;
    std::vector<PlacedTreePayload> m_xGrassTrees;

protected:
    std::vector<VZ_Line*> m_xLines;
    // Read directly, the terrain may still be having its normals computed by m_xNormals: only
    // positions, corners and heights may be read, and nothing changed, before GetTerrain.
    VZ_QTNode* m_pxTerrain = nullptr;
    mutable VZ_QTNormalsJob m_xNormals;
    VZ_UniqueID m_xWorldID;
    VZ_EntityRegistry m_xRegistry{0};
    VZ_LoadProgress* m_pxProgress = nullptr;

private:
    // The sections of placed entities share one layout: a count, then the records of one kind.
    INT WritePlacedSection(VZ_FileStream* pxStream, DWORD dwID);
    bool ReadPlacedSection(VZ_FileStream* pxStream, DWORD dwEnd, DWORD dwID);

    struct CollisionPatch {
        VZ_QTNode* pxNode = nullptr;
        std::unique_ptr<VZ_CollisionMesh> apxMeshes[2];
    };
    std::vector<CollisionPatch> m_xPatches;  // newest first
    std::unordered_set<const VZ_QTNode*> m_xNodesBeforeCut;
    bool m_bTerrainRemembered = false;
};
}  // namespace VZR
