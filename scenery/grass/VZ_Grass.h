// VZ_Grass: the course's grass. Not placed objects but a field of samples over the whole
// terrain at 0.5-unit spacing (length, density, colour, ground height, flags), held in a grid of
// 32 x 32-unit cells (VZ_GrassCell) and drawn round the camera:
//
//   data     the grid is read from the course file's grass section (ReadGrassData) or built
//            from the course's painted areas (BuildGrid: five probes of the area under each
//            sample); the course writer saves a freshly built grid (WriteGrassData). The
//            modelled blades come from "3DBlades.bin", the textures and blades from the grass
//            archive ("Weeds.QXV"), the effect from "Grass.fx".
//   drawing  cells in the 7 x 7 window round the camera decode their samples into one of 49
//            pool buffers of 256 elements (2 x 2 units each) when they come into view and give
//            it back when they leave; each frame the elements are drawn as vertical textured
//            slices, coarser with distance (levels 0, 1, 2: steps of 1, 2, 4 samples, up to
//            0.4 D with D = 30 + 60 x detail), streamed through a dynamic vertex buffer of four
//            batches of 32768 vertices; samples within 1.5 units of the camera are drawn as
//            real blades instead (the blade mesh once per sample, from at most four cells).
//
// One object for the program, built by a static initialiser; it registers itself as the
// global grass and as the course's grass-section reader and writer. A round initialises it and
// releases it at its end. Units: metres; heights are the terrain's. Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "VZTypes.h"
#include "course/VZ_GrassSectionIO.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_Plane.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_GrassEffect.h"
#include "scenery/grass/VZ_GrassBlade.h"
#include "scenery/grass/VZ_GrassBladeInstance.h"
#include "scenery/grass/VZ_GrassCell.h"
#include "scenery/grass/VZ_GrassElement.h"
#include "scenery/grass/VZ_GrassSampleStore.h"

namespace VZR {
class VZ_Entity;
class VZ_EntityQuadTree;
class VZ_Line;
class VZ_QTNode;
struct VZ_QTHeightPath;

class VZ_Grass : public TGlobal<VZ_Grass>, public VZ_GrassSectionIO {
public:
    static constexpr float kCellSize = 32.0f;
    static constexpr int kElementsPerCell = 256;
    static constexpr int kPoolBuffers = 49;
    static constexpr int kWindow = 7;
    static constexpr int kBatchVertices = 32768;
    static constexpr int kBatches = 4;
    static constexpr int kSliceVertexBytes = 44;
    static constexpr DWORD kSliceFVF =
        D3DFVF_XYZ | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE2(0) | D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEXCOORDSIZE3(2);
    static constexpr int kNotDrawn = -1;
    static constexpr int kMaxBladeCells = 4;
    static constexpr float kBladeReach = 1.5f;

    VZ_Grass();
    ~VZ_Grass() override;
    VZ_Grass(const VZ_Grass&) = delete;
    VZ_Grass& operator=(const VZ_Grass&) = delete;

    // --- Lifetime (VZ_Grass.cpp) -------------------------------------------------------------
    // Loads the blades, mesh, textures and effect from the archive, builds the grid from the
    // line tree over the terrain when none was read from the course, and makes the slice pool
    // and buffers. The line tree may be null (then no grid is built). Between its long parts it
    // calls fnBetween (outside any scene), so that a loading screen can show a frame.
    void Initialise(const WCHAR* pszArchivePath, VZ_EntityQuadTree* pxLines, VZ_QTNode* pxTerrain,
                    const std::function<void()>& fnBetween = {});
    bool IsInitialised() const { return m_bInitialised; }
    // Frees everything Initialise made and the grid.
    void Release() override;
    void InvalidateDeviceObjects();
    void RestoreDeviceObjects();

    // --- Blades, mesh and textures (VZ_Grass_Content.cpp) ------------------------------------
    // Every other record of "3DBlades.bin" (0, 2, 4, ...); nothing when the archive or entry is
    // missing or short.
    void LoadBlades(const WCHAR* pszArchivePath);
    // The blades of a "3DBlades.bin" image; false (no blade added) when it is short.
    bool ParseBlades(const BYTE* pData, DWORD dwSize);
    void BuildBladeMesh();
    void LoadTextures(const WCHAR* pszArchivePath);
    const std::vector<VZ_GrassBlade>& GetBlades() const { return m_xBlades; }
    GeometryBuffer& GetBladeMesh() { return m_xBladeMesh; }

    // --- The grid (VZ_Grass_Grid.cpp) --------------------------------------------------------
    // The most cells across: a terrain as wide as a course may be (VZ_TerrainSection::kMaxExtent).
    static constexpr int kMaxCellsAcross = 512;
    // Cells across the terrain's x extent: whole 32-unit steps, one more for a remainder; at
    // most kMaxCellsAcross (a wider terrain has grass over its first kMaxCellsAcross columns
    // and rows only).
    static int CellsAcross(float fExtent);
    // Builds the grid over the terrain from the areas of the line tree (a tree of course
    // lines subdivided to 32-unit leaves, with its links).
    void BuildGrid(VZ_EntityQuadTree* pxLines, VZ_QTNode* pxTerrain);
    // The 3 x 3 weighted mean (4, 2, 1) of length and density; indices held to 0..63.
    static void SmoothSamples(const VZ_GrassSample* pxIn, VZ_GrassSample* pxOut);
    void FreeGrid();
    int GetCellsAcross() const { return m_iCellsAcross; }
    VZ_GrassCell* GetCell(int iColumn, int iRow);
    bool HasGrid() const { return !m_xCells.empty(); }
    float GetGridMinX() const { return m_fGridMinX; }
    float GetGridMinZ() const { return m_fGridMinZ; }

    // --- The course file's grass section (VZ_Grass_File.cpp) ---------------------------------
    bool ReadGrassData(VZ_FileStream* pxStream, DWORD dwEnd, VZ_Course2& xCourse) override;
    bool WriteGrassData(VZ_FileStream* pxStream, VZ_Course2& xCourse) override;
    // The body against a terrain: the cell count must be n x n for the terrain and every count
    // must fit the section; on any failure the grid is left empty.
    bool ReadGrid(VZ_FileStream* pxStream, DWORD dwEnd, VZ_QTNode* pxTerrain);
    // Writes the current grid (an empty grid writes a count of 0).
    bool WriteGrid(VZ_FileStream* pxStream) const;

    // --- Per-frame (VZ_Grass_Update.cpp) -----------------------------------------------------
    void SetDetail(float fDetail);
    float GetDrawDistance() const { return m_fDrawDistance; }
    // 0, 1, 2, or kNotDrawn.
    int GetLevelOfDetail(float fDistance, bool bBoundary) const;
    void Update();
    void FillSlice(float fMinX, float fMinZ, VZ_GrassCell& xCell);
    void AddBladeInstances(const VZ_GrassElement& xElement, const float afBladeBox[4]);
    int GetFreeBufferCount() const { return static_cast<int>(m_xFreeBuffers.size()); }
    const std::vector<VZ_GrassCell*>& GetVisibleCells() const { return m_axLists[m_iCurrentList]; }
    const std::vector<VZ_GrassBladeInstance>& GetBladeInstances() const { return m_xBladeInstances; }

    // --- Drawing (VZ_Grass_Render.cpp) -------------------------------------------------------
    void Render();
    void RenderBlades();
    void SetBladeInstanceParameters(const VZ_GrassBladeInstance& xInstance);
    void RenderSlices();
    void RenderSlicesX();
    void RenderSlicesZ();
    // One element's quads at the level; false when a lock failed (the pass ends).
    bool WriteSlicesX(const VZ_GrassElement& xElement, int iLevel, float fX, float fZ);
    bool WriteSlicesZ(const VZ_GrassElement& xElement, int iLevel, float fX, float fZ);
    int GetWritePosition() const { return m_iWritePosition; }
    int GetSliceDrawCount() const { return m_iSliceDraws; }  // draws since the last Render
    int GetSliceQuadCount() const { return m_iSliceQuads; }
    VZ_GrassEffect& GetEffect() { return m_xEffect; }

private:
    // What an area grows, the surface lookup for a cell's probes, a row at a time, and what a
    // cell's build works in (VZ_Grass_Grid.cpp).
    struct Grows;
    class LeafRows;
    struct CellWork;
    // Fills the cell's samples from its own leaf and its +z, +x+z and +x neighbours' leaves
    // (the work's row sets), heights along the work's path, draws from its copy of the
    // program-wide generator's state (moved on past them); leaves the cell without samples
    // when its leaf has no grass-growing area or nothing grows.
    void BuildCellSamples(VZ_GrassCell& xCell, float fMinX, float fMinZ, VZ_EntityQuadTree* apxLeaves[4],
                          CellWork& xWork);

    void CreateSliceDynamicVertexBuffer();
    void CreateSliceIndexBuffer();
    void CreatePool();
    void ReleasePool();
    VZ_QTNode* TerrainNodeFor(VZ_QTNode* pxTerrain, float x, float z) const;
    void SetUpGrid(VZ_QTNode* pxTerrain);
    void RenderSlicePass(bool bAlongX);
    bool WriteSlices(const VZ_GrassElement& xElement, int iLevel, float fX, float fZ, bool bAlongX);
    bool LockBatch();
    void DrawBatch();
    bool SphereOutside(const VZ_Vector3& vCentre, float fRadius) const;

    bool m_bInitialised = false;
    std::vector<VZ_GrassBlade> m_xBlades;
    GeometryBuffer m_xBladeMesh;
    VZ_GrassEffect m_xEffect;
    IDirect3DTexture9* m_apxTextures[5] = {};  // VertZ diffuse, normal, VertX diffuse, normal, blade

    // The grid.
    std::vector<VZ_GrassCell> m_xCells;
    VZ_GrassSampleStore m_xStore;  // the cells' samples
    int m_iCellsAcross = 0;
    float m_fGridMinX = 1e30f, m_fGridMinZ = 1e30f, m_fGridMaxX = -1e30f, m_fGridMaxZ = -1e30f;
    bool m_bGridFromCourse = false;
    VZ_QTNode* m_pxBuildTerrain = nullptr;  // the terrain while a grid is being built

    // The slice pool and the window's cell lists.
    std::unique_ptr<VZ_GrassElement[]> m_pxPool;
    std::deque<VZ_GrassElement*> m_xFreeBuffers;
    std::vector<VZ_GrassCell*> m_axLists[2];
    int m_iCurrentList = 0;
    uint32_t m_uFrame = 0;
    std::vector<VZ_GrassBladeInstance> m_xBladeInstances;
    VZ_Plane m_axFrustum[6] = {};

    // Levels of detail.
    float m_fDrawDistance = 30.0f;
    float m_afLimits[3] = {1.5f, 3.0f, 12.0f};
    float m_afBoundaryLimits[2] = {3.0f, 12.0f};

    // Slice buffers and the batch being written.
    IDirect3DVertexBuffer9* m_pxSliceVertices = nullptr;
    IDirect3DIndexBuffer9* m_pxSliceIndices = nullptr;
    int m_iWritePosition = 0;
    int m_iBatchVertices = 0;
    float* m_pfBatch = nullptr;  // the locked batch, null while unlocked
    int m_iSliceDraws = 0;
    int m_iSliceQuads = 0;
};

}  // namespace VZR
