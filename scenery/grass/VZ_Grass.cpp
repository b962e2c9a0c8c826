/*
 * Sets the grass up and takes it down again. Initialise loads the content, builds a grid unless
 * one is already there, then makes the pool and the two slice buffers; Release undoes all of that,
 * grid included. InvalidateDeviceObjects and RestoreDeviceObjects deal only with the dynamic
 * vertex buffer and its locked batch, because default-pool memory must be given up before a
 * Direct3D 9 device can be reset.
 */
#include "scenery/grass/VZ_Grass.h"

#include "foundation/VZ_Log.h"
#include "render/VZ_Rendering.h"

namespace VZR {

// The program's grass, registered as the global one at start-up.
VZ_Grass s_xGrass;

VZ_Grass::VZ_Grass() = default;

VZ_Grass::~VZ_Grass()
{
    Release();
}

void VZ_Grass::Initialise(const WCHAR* pszArchivePath, VZ_EntityQuadTree* pxLines, VZ_QTNode* pxTerrain,
                          const std::function<void()>& fnBetween)
{
    // Calling an empty std::function throws, and the default argument is an empty one.
    const auto between = [&fnBetween] {
        if (fnBetween) fnBetween();
    };
    // Release frees the grid as well, so initialising twice in a row drops cells read from the
    // course and builds new ones from the lines. On a first call such cells survive, and BuildGrid
    // is skipped.
    if (m_bInitialised) Release();
    LogMessage(u"Loading Grass Blades\n");
    LoadBlades(pszArchivePath);
    BuildBladeMesh();
    between();
    LoadTextures(pszArchivePath);
    between();
    m_xEffect.LoadFromArchive(u"Grass.fx", 0);
    between();
    if (m_xCells.empty() && pxLines != nullptr && pxTerrain != nullptr) BuildGrid(pxLines, pxTerrain);
    between();
    CreatePool();
    between();
    CreateSliceDynamicVertexBuffer();
    CreateSliceIndexBuffer();
    m_bInitialised = true;
}

void VZ_Grass::CreatePool()
{
    // One block of 49 * 256 = 12544 elements is cut into buffers; buffer 2 starts at element 512.
    m_pxPool = std::make_unique<VZ_GrassElement[]>(static_cast<size_t>(kPoolBuffers) * kElementsPerCell);
    m_xFreeBuffers.clear();
    for (int i = 0; i < kPoolBuffers; ++i)
        m_xFreeBuffers.push_back(m_pxPool.get() + static_cast<size_t>(i) * kElementsPerCell);
    for (auto& xList : m_axLists) {
        xList.clear();
        xList.reserve(kPoolBuffers);
    }
    m_iCurrentList = 0;
    m_uFrame = 0;
    m_iWritePosition = 0;
}

void VZ_Grass::ReleasePool()
{
    // The cells lose their borrowed pointers before the block behind them is freed.
    for (VZ_GrassCell& xCell : m_xCells) {
        xCell.m_pxSliceBuffer = nullptr;
        xCell.m_uElementCount = 0;
    }
    m_xFreeBuffers.clear();
    m_pxPool.reset();
    for (auto& xList : m_axLists) xList.clear();
    m_xBladeInstances.clear();
}

void VZ_Grass::CreateSliceDynamicVertexBuffer()
{
    if (m_pxSliceVertices != nullptr) return;
    // Four batches of 32768 vertices at 44 bytes make 5767168 bytes. Direct3D 9 does not allow
    // dynamic buffers in the managed pool.
    m_pxSliceVertices = VZ_Rendering::CreateVertexBuffer(
        static_cast<UINT>(kBatchVertices * kBatches * kSliceVertexBytes), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
        kSliceFVF, D3DPOOL_DEFAULT, u"VZ_Grass::CreateSliceDynamicVertexBuffer");
    m_iWritePosition = 0;
}

void VZ_Grass::CreateSliceIndexBuffer()
{
    if (m_pxSliceIndices != nullptr) return;
    constexpr int kQuads = kBatchVertices / 4;
    m_pxSliceIndices =
        VZ_Rendering::CreateIndexBuffer(kQuads * 6 * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED);
    if (m_pxSliceIndices == nullptr) return;
    void* pData = nullptr;
    if (FAILED(m_pxSliceIndices->Lock(0, 0, &pData, 0)) || pData == nullptr) {
        // An unfilled buffer must not be kept: the check at the top would take it for a finished
        // one on the next call.
        VZ_Rendering::ReleaseIndexBuffer(m_pxSliceIndices);
        m_pxSliceIndices = nullptr;
        return;
    }
    WORD* pw = static_cast<WORD*>(pData);
    // Quad 1 gives 4, 5, 6 and 4, 6, 7. The highest index is 4 * 8191 + 3 = 32767, which fits a
    // WORD.
    for (int q = 0; q < kQuads; ++q) {
        const WORD v = static_cast<WORD>(4 * q);
        *pw++ = v;
        *pw++ = static_cast<WORD>(v + 1);
        *pw++ = static_cast<WORD>(v + 2);
        *pw++ = v;
        *pw++ = static_cast<WORD>(v + 2);
        *pw++ = static_cast<WORD>(v + 3);
    }
    m_pxSliceIndices->Unlock();
}

void VZ_Grass::Release()
{
    if (m_pfBatch != nullptr && m_pxSliceVertices != nullptr) m_pxSliceVertices->Unlock();
    m_pfBatch = nullptr;
    if (m_pxSliceVertices != nullptr) VZ_Rendering::ReleaseVertexBuffer(m_pxSliceVertices);
    if (m_pxSliceIndices != nullptr) VZ_Rendering::ReleaseIndexBuffer(m_pxSliceIndices);
    m_pxSliceVertices = nullptr;
    m_pxSliceIndices = nullptr;
    // The pool goes before the grid, because ReleasePool walks the cells and empties the lists
    // that point to them.
    ReleasePool();
    FreeGrid();
    m_xBlades.clear();
    m_xEffect.Release();
    for (IDirect3DTexture9*& pxTexture : m_apxTextures) {
        if (pxTexture != nullptr) pxTexture->Release();
        pxTexture = nullptr;
    }
    m_xBladeMesh.Reset();
    m_bInitialised = false;
}

void VZ_Grass::InvalidateDeviceObjects()
{
    if (!m_bInitialised) return;
    if (m_pfBatch != nullptr && m_pxSliceVertices != nullptr) m_pxSliceVertices->Unlock();
    m_pfBatch = nullptr;
    // The index buffer stays: it is in the managed pool, which Direct3D restores by itself.
    if (m_pxSliceVertices != nullptr) VZ_Rendering::ReleaseVertexBuffer(m_pxSliceVertices);
    m_pxSliceVertices = nullptr;
}

void VZ_Grass::RestoreDeviceObjects()
{
    if (!m_bInitialised) return;
    CreateSliceDynamicVertexBuffer();
}

}  // namespace VZR
