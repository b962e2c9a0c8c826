/*
 * Draws the ground with a stack of square textures centred near the camera, finest first, and one
 * picture of the whole course for what lies beyond them. The constructor paints that picture and
 * makes the render targets; Update moves the squares with the camera and repaints just the strips
 * that came into view, so it has to run before a draw for the textures to match. The draw methods
 * set light and technique, then stream triangles from the render quadtree through one dynamic
 * vertex buffer, ring by ring, with the stencil keeping finer rings on top. Render alone uses the
 * course picture everywhere.
 */
#include "terrain/VZ_MegaTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Log.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_TriMeshRenderer.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
// Side lengths of the level squares in metres. The order matters, since DrawRings takes level i -
// 1 as the next finer one. At 1024 texels a side, a texel of the first covers about 1 cm and one
// of the last about 1 m.
const float VZ_MegaTexture::kLevelExtents[kMaxLevels] = {10.0f, 25.0f, 50.0f, 125.0f, 250.0f, 500.0f, 1000.0f};

namespace {
constexpr DWORD kTerrainFVF = 274;  // position, normal, one texture pair
// Three floats of position, three of normal and two of texture make 32 bytes; the FVF above and
// VZ_TriMeshVertex have to agree with it, as Append copies by this size.
constexpr UINT kVertexBytes = 32;
constexpr UINT kLevelSize = 1024;

// Heights are ignored, and boxes that merely touch count as overlapping.
bool OverlapsXZ(const VZ_AABB& a, const VZ_AABB& b)
{
    return a.m_vMax.x >= b.m_vMin.x && a.m_vMin.x <= b.m_vMax.x && a.m_vMax.z >= b.m_vMin.z && a.m_vMin.z <= b.m_vMax.z;
}

// The ring of four 1024-vertex blocks: fans are appended into the locked block, which is drawn
// and the next one locked when it would fill.
class VertexRing : public VZ_TerrainVertexSink {
public:
    VertexRing(IDirect3DVertexBuffer9* pxBuffer, int& iStart, VZ_MegaTextureCourse* pxCourse = nullptr,
               const VZ_AABB& xSquare = VZ_AABB())
        : m_pxBuffer(pxBuffer), m_iStart(iStart), m_pxCourse(pxCourse), m_xSquare(xSquare)
    {
        Lock();
    }
    // The last, partly filled block is drawn here, so a ring must go out of scope while its
    // technique and parameters are still in force.
    ~VertexRing() override { Flush(); }

    void Append(const VZ_TriMeshVertex* pxVertices, int iCount) override
    {
        // A batch is never split over two blocks, so a caller must append fewer than 1024 vertices
        // at a time, in whole triangles. With 1000 written, a batch of 24 already moves on to the
        // next block, because reaching 1024 counts as full.
        if (m_iWritten + iCount >= VZ_MegaTexture::kVertexBlock) {
            Flush();
            m_iStart += VZ_MegaTexture::kVertexBlock;
            if (m_iStart >= VZ_MegaTexture::kVertexRing) m_iStart = 0;
            Lock();
        }
        if (m_pxData) std::memcpy(m_pxData + m_iWritten, pxVertices, static_cast<size_t>(iCount) * kVertexBytes);
        m_iWritten += iCount;
    }
    void AppendDraped(const VZ_QTNode* pxNode) override
    {
        // The course gets this same sink, so the draped triangles join the ring's stream in the
        // order they are met; without a course nothing is added.
        if (m_pxCourse) m_pxCourse->DrawBatches(pxNode, m_xSquare, *this);
    }

private:
    void Lock()
    {
        m_iWritten = 0;
        m_pxData = nullptr;
        if (!m_pxBuffer) return;
        void* pData = nullptr;
        // Discarding at the start of the ring gets fresh memory while the device may still read
        // the old. The later blocks promise not to touch vertices already handed over, which holds
        // because the writer moves forward until it wraps.
        const DWORD dwFlags = m_iStart == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
        if (SUCCEEDED(m_pxBuffer->Lock(m_iStart * kVertexBytes, VZ_MegaTexture::kVertexBlock * kVertexBytes, &pData,
                                       dwFlags)))
            m_pxData = static_cast<VZ_TriMeshVertex*>(pData);
    }
    void Flush()
    {
        if (!m_pxBuffer) return;
        // Direct3D 9 does not draw from a locked buffer, so the block is unlocked before the draw.
        if (m_pxData) m_pxBuffer->Unlock();
        m_pxData = nullptr;
        if (m_iWritten >= 3) DrawPrims(D3DPT_TRIANGLELIST, m_iStart, m_iWritten / 3);
        m_iWritten = 0;
    }

    IDirect3DVertexBuffer9* m_pxBuffer;
    // A reference to the owner's position, so the place in the buffer outlives this short-lived
    // writer.
    int& m_iStart;
    VZ_MegaTextureCourse* m_pxCourse;
    VZ_AABB m_xSquare;
    VZ_TriMeshVertex* m_pxData = nullptr;
    int m_iWritten = 0;
};
// A render target's picture in a system-memory surface of its size and format; null when it
// cannot be made.
IDirect3DSurface9* ReadBack(IDirect3DDevice9* pxDevice, IDirect3DSurface9* pxTarget)
{
    // GetRenderTargetData copies without scaling or converting, so the copy takes its size and
    // format from the target itself.
    D3DSURFACE_DESC xDesc{};
    IDirect3DSurface9* pxCopy = nullptr;
    if (FAILED(pxTarget->GetDesc(&xDesc)) ||
        FAILED(pxDevice->CreateOffscreenPlainSurface(xDesc.Width, xDesc.Height, xDesc.Format, D3DPOOL_SYSTEMMEM,
                                                     &pxCopy, nullptr)))
        return nullptr;
    // On success the caller owns the copy and has to release it.
    if (SUCCEEDED(pxDevice->GetRenderTargetData(pxTarget, pxCopy))) return pxCopy;
    pxCopy->Release();
    return nullptr;
}
}  // namespace

// The course is kept by reference and must outlive this object, and pfExtents needs an entry for
// each level kept after the clamp. The levels are sized before ResetLevels and CreateTextures,
// since both walk them. Nothing is painted into them yet: that waits for the first Update.
VZ_MegaTexture::VZ_MegaTexture(VZ_MegaTextureCourse& xCourse, int iLevelCount, const float* pfExtents, int iOverlay,
                               float fOverlayBlend)
    : m_xCourse(xCourse)
{
    CreateWorldTexture();
    m_xCourse.KeepShowingProgress();
    m_xLevels.resize(std::clamp(iLevelCount, 0, kMaxLevels));
    for (size_t i = 0; i < m_xLevels.size(); ++i) {
        m_xLevels[i].fExtent = pfExtents[i];
        m_xLevels[i].fHalfExtent = pfExtents[i] * 0.5f;
    }
    ResetLevels();
    const D3DCAPS9& xCaps = VZ_Rendering::GetCaps();
    const DWORD dwLinear = D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFLINEAR;
    // Strips are copied at their own size, texel for texel, so point sampling or no filter at all
    // loses nothing.
    m_dwCopyFilter = (xCaps.TextureFilterCaps & dwLinear) == dwLinear ? D3DTEXF_POINT : D3DTEXF_NONE;
    LogMessage(u"MT: Creating textures\n");
    CreateTextures();
    m_xCourse.KeepShowingProgress();
    LogMessage(u"MT: Creating VB\n");
    CreateVB();
    LogMessage(u"MT: Loading FX\n");
    WCHAR szArchive[MAX_PATH];
    GetEffectsArchivePath(szArchive);
    m_xEffect.Load(szArchive, u"MT.fX", 0, iOverlay, fOverlayBlend);
    LogMessage(u"MT: Done\n");
}

VZ_MegaTexture::~VZ_MegaTexture()
{
    m_xEffect.Release();
    ReleaseDeviceObjects();
    // Released apart from the rest, since ReleaseDeviceObjects leaves the world texture alone so
    // that it can live through a device reset.
    if (m_pxWorldTexture) m_pxWorldTexture->Release();
    m_pxWorldTexture = nullptr;
}

// Pointers to the textures and surfaces are cleared as they are released, so a second call does no
// harm; CreateTextures relies on that by starting with one.
void VZ_MegaTexture::ReleaseDeviceObjects()
{
    for (Level& xLevel : m_xLevels) {
        if (xLevel.pxSurface) xLevel.pxSurface->Release();
        if (xLevel.pxTexture) xLevel.pxTexture->Release();
        xLevel.pxSurface = nullptr;
        xLevel.pxTexture = nullptr;
    }
    if (m_pxWorkSurface) m_pxWorkSurface->Release();
    if (m_pxWorkTexture) m_pxWorkTexture->Release();
    if (m_pxWorkRenderToSurfaceInterface) m_pxWorkRenderToSurfaceInterface->Release();
    m_pxWorkSurface = nullptr;
    m_pxWorkTexture = nullptr;
    m_pxWorkRenderToSurfaceInterface = nullptr;
    VZ_Rendering::ReleaseVertexBuffer(m_pxVertexBuffer);
}

void VZ_MegaTexture::CreateVB()
{
    VZ_Rendering::ReleaseVertexBuffer(m_pxVertexBuffer);
    m_pxVertexBuffer =
        VZ_Rendering::CreateVertexBuffer(kVertexRing * kVertexBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kTerrainFVF,
                                         D3DPOOL_DEFAULT, u"VZ_MegaTexture::CreateVB");
    // Back at the start of the ring, so the first lock of the new buffer is a discarding one.
    m_iStartVertex = 0;
}

void VZ_MegaTexture::CreateTextures()
{
    ReleaseDeviceObjects();
    UINT uWidth = kLevelSize, uHeight = kLevelSize;
    VZ_Rendering::HelperCreateRenderSurface(uWidth, uHeight, &m_pxWorkTexture, &m_pxWorkSurface,
                                            &m_pxWorkRenderToSurfaceInterface);
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    const DWORD dwUsage = D3DUSAGE_RENDERTARGET | D3DUSAGE_AUTOGENMIPMAP;
    UINT uSize = kLevelSize, uLevels = 1;
    UINT uCheckedHeight = kLevelSize;
    D3DFORMAT eFormat = D3DFMT_A8R8G8B8;
    // May lower the size and change the format to what the device supports; the level textures are
    // made with the results.
    if (FAILED(D3DXCheckTextureRequirements(pxDevice, &uSize, &uCheckedHeight, &uLevels, dwUsage, &eFormat,
                                            D3DPOOL_DEFAULT)))
        LogMessage(u"CheckTextureReqs failed in VZ_HeightLayer::CreateHoleTexture");
    // The levels are square: the smaller side the device takes.
    uSize = std::min(uSize, uCheckedHeight);
    for (Level& xLevel : m_xLevels) {
        // A failed creation is tried again at half the size. If the third level fails at 1024 and
        // succeeds at 512, the first two keep 1024 and the rest start at 512. A level for which
        // nothing could be made keeps a null texture, and Update and DrawRings pass over it.
        while (pxDevice && uSize >= 2) {
            if (SUCCEEDED(pxDevice->CreateTexture(uSize, uSize, 1, dwUsage, eFormat, D3DPOOL_DEFAULT, &xLevel.pxTexture,
                                                  nullptr)))
                break;
            LogMessage(u"Failed to create detail texture in VZ_MegaTexture::CreateTextures\n");
            xLevel.pxTexture = nullptr;
            uSize /= 2;  // the halved size holds for the following levels too
        }
        if (xLevel.pxTexture) {
            xLevel.pxTexture->GetSurfaceLevel(0, &xLevel.pxSurface);
            xLevel.uTextureSize = uSize;
        }
    }
    // ReleaseDeviceObjects at the top also gave up the vertex buffer, so it is made again here.
    CreateVB();
}

// Two opposite corners of the root span the course's square. Use the x and z ranges alone, as the
// heights are just those of the two corners. Without a root or its corners the box stays empty,
// which callers test before drawing.
VZ_AABB VZ_MegaTexture::CourseBounds() const
{
    const VZ_QTNode* pxRoot = m_xCourse.GetTerrainRoot();
    VZ_AABB xBox;
    if (pxRoot && pxRoot->m_apxVertices[VZ_QT_SW] && pxRoot->m_apxVertices[VZ_QT_NE]) {
        xBox.AddPoint(pxRoot->Corner(VZ_QT_SW));
        xBox.AddPoint(pxRoot->Corner(VZ_QT_NE));
    }
    return xBox;
}

// An orthographic view straight down that fits the box to the target, with +z at the top of the
// picture; this is why v runs against z elsewhere here. The eye stands at 1000 metres, and a far
// plane of at least 2000 reaches ground down to -1000.
D3DXMATRIX VZ_MegaTexture::TopDown(const VZ_AABB& xBox, const VZ_TerrainCamera& xCamera) const
{
    const float cx = (xBox.m_vMin.x + xBox.m_vMax.x) * 0.5f, cz = (xBox.m_vMin.z + xBox.m_vMax.z) * 0.5f;
    const D3DXVECTOR3 vEye(cx, 1000.0f, cz), vAt(cx, 0.0f, cz), vUp(0.0f, 0.0f, 1.0f);
    D3DXMATRIX xView, xProjection, xOut;
    D3DXMatrixLookAtLH(&xView, &vEye, &vAt, &vUp);
    D3DXMatrixOrthoLH(&xProjection, xBox.m_vMax.x - xBox.m_vMin.x, xBox.m_vMax.z - xBox.m_vMin.z, xCamera.fNear,
                      std::max(xCamera.fFar, 2000.0f));
    D3DXMatrixMultiply(&xOut, &xView, &xProjection);
    return xOut;
}

void VZ_MegaTexture::CreateWorldTexture()
{
    LogMessage(u"Creating the world texture\n");
    if (m_pxWorldTexture) m_pxWorldTexture->Release();
    m_pxWorldTexture = nullptr;
    const VZ_AABB xBounds = CourseBounds();
    // Without terrain there is no world texture, and the pointer stays null.
    if (xBounds.IsEmptyX()) return;
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    const D3DCAPS9& xCaps = VZ_Rendering::GetCaps();
    UINT uSize = kLevelSize;
    // The size is held to what the device can take; a limit reported as zero is ignored.
    if (xCaps.MaxTextureWidth > 0 && xCaps.MaxTextureHeight > 0)
        uSize = std::min({uSize, static_cast<UINT>(xCaps.MaxTextureWidth), static_cast<UINT>(xCaps.MaxTextureHeight)});
    UINT uWidth = uSize, uHeight = uSize;
    IDirect3DTexture9* pxTarget = nullptr;
    IDirect3DSurface9* pxSurface = nullptr;
    ID3DXRenderToSurface* pxRenderToSurface = nullptr;
    VZ_Rendering::HelperCreateRenderSurface(uWidth, uHeight, &pxTarget, &pxSurface, &pxRenderToSurface);
    UINT uCheckWidth = uWidth, uCheckHeight = uHeight, uLevels = 1;
    D3DFORMAT eFormat = D3DFMT_A8R8G8B8;
    if (FAILED(D3DXCheckTextureRequirements(pxDevice, &uCheckWidth, &uCheckHeight, &uLevels, D3DUSAGE_RENDERTARGET,
                                            &eFormat, D3DPOOL_DEFAULT)))
        LogMessage(u"CheckTextureReqs failed in VZ_MegaTexture::CreateWorldTexture");
    if (pxSurface && pxRenderToSurface && SUCCEEDED(pxRenderToSurface->BeginScene(pxSurface, nullptr))) {
        ClearDevice(D3DCLEAR_TARGET, 0, 1.0f, 0);
        VZ_Rendering::SetWorldIdentity();
        // A default camera will do, since TopDown reads just its near and far distances.
        VZ_TerrainCamera xCamera;
        m_xCourse.DrawWorld(TopDown(xBounds, xCamera));
        pxRenderToSurface->EndScene(D3DTEXF_LINEAR);
    }
    if (pxRenderToSurface) pxRenderToSurface->Release();
    // Each part of the world picture takes a while on a slow device: the load's progress shows
    // between them.
    m_xCourse.KeepShowingProgress();
    // The picture is kept in a managed copy with its mipmaps: it survives a device reset, and
    // the far ground reads it without shimmering.
    for (UINT w = uWidth, h = uHeight; pxDevice && pxSurface && w > 1 && h > 1; w /= 2, h /= 2) {
        IDirect3DTexture9* pxManaged = nullptr;
        // A failure still runs the loop's halving, so a refused 1024 is followed by 512, and so on
        // while both sides exceed 1. The first texture that can be made ends the search.
        if (FAILED(pxDevice->CreateTexture(w, h, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           &pxManaged, nullptr)))
            continue;
        m_xCourse.KeepShowingProgress();
        // Read back first, filled in after a turn: each half takes a while.
        IDirect3DSurface9* pxCopy = ReadBack(pxDevice, pxSurface);
        if (pxCopy) m_xCourse.KeepShowingProgress();
        IDirect3DSurface9* pxLevel = nullptr;
        if (SUCCEEDED(pxManaged->GetSurfaceLevel(0, &pxLevel))) {
            // If the read-back failed, the render target's own surface serves as the source
            // instead.
            D3DXLoadSurfaceFromSurface(pxLevel, nullptr, nullptr, pxCopy ? pxCopy : pxSurface, nullptr, nullptr,
                                       D3DX_FILTER_NONE, 0);
            pxLevel->Release();
        }
        if (pxCopy) pxCopy->Release();
        // The reference passes to the member, so pxManaged is not released here.
        m_pxWorldTexture = pxManaged;
        break;
    }
    if (pxSurface) pxSurface->Release();
    if (pxTarget) pxTarget->Release();
}

// Both boxes derive from the centre, so whoever moves a centre must call this before the boxes are
// used again. The safe box has the same centre with its half side scaled by kSafetyScalar; heights
// stay zero because the boxes are compared in x and z.
void VZ_MegaTexture::SetBoxes(Level& xLevel)
{
    const float h = xLevel.fHalfExtent, s = h * kSafetyScalar;
    xLevel.xAreaBox = VZ_AABB(VZ_Vector3(xLevel.fCentreX - h, 0.0f, xLevel.fCentreZ - h),
                              VZ_Vector3(xLevel.fCentreX + h, 0.0f, xLevel.fCentreZ + h));
    xLevel.xSafeBox = VZ_AABB(VZ_Vector3(xLevel.fCentreX - s, 0.0f, xLevel.fCentreZ - s),
                              VZ_Vector3(xLevel.fCentreX + s, 0.0f, xLevel.fCentreZ + s));
}

// Paints nothing itself: it empties the boxes, sizes the line lists to the course's present number
// of lines and leaves a flag that makes the next Update repaint each level in full. Call it after
// lines were added, as the lists do not grow elsewhere.
void VZ_MegaTexture::ResetLevels()
{
    for (Level& xLevel : m_xLevels) {
        xLevel.fCentreX = xLevel.fCentreZ = 0.0f;
        xLevel.xAreaBox.Reset();
        xLevel.xSafeBox.Reset();
        xLevel.xLines.assign(static_cast<size_t>(std::max(m_xCourse.GetLineCount(), 0)), nullptr);
        xLevel.iLineCount = 0;
    }
    m_bLost = false;
    m_bReset = true;
    m_fLastFocusX = m_fLastFocusZ = 0.0f;
}

// Lines added to the course after the levels were sized are left out until the owner resets
// them: the list never grows past the capacity it was given.
void VZ_MegaTexture::CollectLevelLines(Level& xLevel)
{
    // Update calls this after placing a level and before painting it, so the pointers used for
    // painting come from the course's present lines.
    xLevel.iLineCount = 0;
    const int iCount = m_xCourse.GetLineCount();
    for (int i = 0; i < iCount && xLevel.iLineCount < static_cast<int>(xLevel.xLines.size()); ++i) {
        VZ_Entity* pxLine = m_xCourse.GetLine(i);
        if (pxLine && OverlapsXZ(pxLine->GetBounds(), xLevel.xAreaBox)) xLevel.xLines[xLevel.iLineCount++] = pxLine;
    }
}

void VZ_MegaTexture::DrawLevelLines(Level& xLevel, const D3DXMATRIX& xViewProjection, bool bSkipBlends)
{
    // With the depth test always passing, a later line covers an earlier one, so the course's
    // order of lines decides what lies on top.
    const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_ALWAYS);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    for (int i = 0; i < xLevel.iLineCount; ++i) {
        VZ_Entity* pxLine = xLevel.xLines[i];
        if (bSkipBlends && pxLine->GetType() == VZ_ENTITY_TYPE_BLEND_LINE) continue;
        m_xCourse.DrawLineArea(pxLine, 2, 0xFF000000, xViewProjection);
    }
    VZ_Rendering::SetZFunc(dwZFunc);
}

// Paints a level's whole square straight into its texture, blend lines included. Update uses it on
// a reset; ordinary moves go through RenderLevelRect.
void VZ_MegaTexture::RenderDetailTexture(Level& xLevel, const VZ_TerrainCamera& xCamera)
{
    if (!m_pxWorkRenderToSurfaceInterface) {
        LogMessage(u"VZ_PlayLayer::RenderDetailTexture failed due to lack of m_pxWorkRenderToSurfaceInterface\n");
        return;
    }
    if (!xLevel.pxSurface || FAILED(m_pxWorkRenderToSurfaceInterface->BeginScene(xLevel.pxSurface, nullptr))) return;
    ClearDevice(D3DCLEAR_TARGET, m_xCourse.BackgroundColour(), 1.0f, 0);
    VZ_Rendering::SetWorldIdentity();
    DrawLevelLines(xLevel, TopDown(xLevel.xAreaBox, xCamera), false);
    m_pxWorkRenderToSurfaceInterface->EndScene(D3DTEXF_NONE);
}

// Paints one strip into the corner of the work surface and copies it to its place in the level's
// texture. The texture is used as a torus: a spot of ground keeps its texel while the square
// moves, so what is already painted stays valid and new strips overwrite the ground that dropped
// out on the far side.
void VZ_MegaTexture::RenderLevelRect(Level& xLevel, const VZ_MegaTextureStrip& xStrip, const VZ_TerrainCamera& xCamera)
{
    if (!m_pxWorkRenderToSurfaceInterface) {
        LogMessage(u"VZ_PlayLayer::RenderDetailTexture failed due to lack of m_pxWorkRenderToSurfaceInterface\n");
        return;
    }
    if (!xLevel.pxSurface || xStrip.iWidth <= 0 || xStrip.iHeight <= 0) return;
    // The viewport has the strip's size in texels, so the projection of the strip's box maps one
    // texel to one pixel.
    D3DVIEWPORT9 xViewport{0, 0, static_cast<DWORD>(xStrip.iWidth), static_cast<DWORD>(xStrip.iHeight), 0.0f, 1.0f};
    if (FAILED(m_pxWorkRenderToSurfaceInterface->BeginScene(m_pxWorkSurface, &xViewport))) return;
    ClearDevice(D3DCLEAR_TARGET, m_xCourse.BackgroundColour(), 1.0f, 0);
    VZ_Rendering::SetWorldIdentity();
    DrawLevelLines(xLevel, TopDown(xStrip.xBox, xCamera), !m_bDrawBlendLines);
    m_pxWorkRenderToSurfaceInterface->EndScene(D3DTEXF_NONE);
    ++m_iStripsPainted;

    const int W = static_cast<int>(xLevel.uTextureSize);
    // The mask brings a position outside the texture back into it and needs a side that is a power
    // of two. With 1024, a u of 1.25 gives 1280 and wraps to 256, and -0.25 gives -256 and wraps
    // to 768.
    const int x = static_cast<int>(xStrip.fTargetU * W) & (W - 1);
    const int y = static_cast<int>(xStrip.fTargetV * W) & (W - 1);
    std::vector<VZ_WrappedPiece> xPieces;
    WrapPieces(x, y, xStrip.iWidth, xStrip.iHeight, W, W, xPieces);
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    for (const VZ_WrappedPiece& xPiece : xPieces) {
        if (pxDevice)
            pxDevice->StretchRect(m_pxWorkSurface, &xPiece.xSource, xLevel.pxSurface, &xPiece.xDestination,
                                  static_cast<D3DTEXTUREFILTERTYPE>(m_dwCopyFilter));
    }
}

// Cuts a rectangle that runs over the edge of a W by H texture into pieces that lie inside it.
// With x = 1000, w = 48 and W = 1024, source columns 0 to 24 go to 1000 to 1024, and columns 24 to
// 48 go to 0 to 24. The start must lie inside the texture and the size must not exceed it, or the
// nine tiles do not suffice.
void VZ_MegaTexture::WrapPieces(int x, int y, int w, int h, int W, int H, std::vector<VZ_WrappedPiece>& xOut)
{
    xOut.clear();
    // Itself, above, above right, right, below right, below, below left, left, above left.
    static constexpr int kOffsets[9][2] = {{0, 0}, {0, -1}, {1, -1}, {1, 0},  {1, 1},
                                           {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (const auto& aiOffset : kOffsets) {
        const int ox = aiOffset[0] * W, oy = aiOffset[1] * H;
        const int l = std::max(x, ox), t = std::max(y, oy);
        const int r = std::min(x + w, ox + W), b = std::min(y + h, oy + H);
        if (l >= r || t >= b) continue;
        VZ_WrappedPiece xPiece;
        xPiece.xSource = RECT{l - x, t - y, r - x, b - y};
        xPiece.xDestination = RECT{l - ox, t - oy, r - ox, b - oy};
        xOut.push_back(xPiece);
    }
}

// Moves a level towards the focus and lists the newly covered ground as up to three rectangles
// that do not overlap. For a 10-metre square moved from the origin by about +1 in x and +2 in z,
// these are x 5 to 6 by z -3 to 5, x -4 to 5 by z 5 to 7, and the corner x 5 to 6 by z 5 to 7.
void VZ_MegaTexture::MoveLevel(Level& xLevel, float fFocusX, float fFocusZ, UINT uTextureSize,
                               std::vector<VZ_MegaTextureStrip>& xStrips)
{
    xStrips.clear();
    const float fTexel = xLevel.fExtent / static_cast<float>(uTextureSize);
    const float dx = fFocusX - xLevel.fCentreX, dz = fFocusZ - xLevel.fCentreZ;
    // Moves are whole texels, so painted texels never need resampling. One metre on the 10-metre
    // level at 1024 is 102.4 texels, so it moves 102. The rest is not lost: the next difference is
    // taken from the centre, not from the last focus.
    const float fStepsX = std::trunc(std::fabs(dx) / fTexel) * (dx < 0.0f ? -1.0f : 1.0f);
    const float fStepsZ = std::trunc(std::fabs(dz) / fTexel) * (dz < 0.0f ? -1.0f : 1.0f);
    const float fMoveX = fStepsX * fTexel, fMoveZ = fStepsZ * fTexel;
    xLevel.fCentreX += fMoveX;
    xLevel.fCentreZ += fMoveZ;
    SetBoxes(xLevel);
    // After a jump farther than the square is wide, no more than the whole square needs painting.
    const float sx = std::clamp(fMoveX, -xLevel.fExtent, xLevel.fExtent);
    const float sz = std::clamp(fMoveZ, -xLevel.fExtent, xLevel.fExtent);
    const VZ_AABB& a = xLevel.xAreaBox;
    const float fSize = static_cast<float>(uTextureSize);
    auto Strip = [&](float x0, float x1, float z0, float z1, int iWidth, int iHeight) {
        VZ_MegaTextureStrip xStrip;
        xStrip.xBox = VZ_AABB(VZ_Vector3(x0, 0.0f, z0), VZ_Vector3(x1, 0.0f, z1));
        // Measured from a square centred on the origin, so the result depends on the ground
        // position and not on where the level now stands. Values outside 0 to 1 are wrapped later
        // by RenderLevelRect.
        xStrip.fTargetU = (x0 + xLevel.fHalfExtent) / xLevel.fExtent;
        // The top row of a strip is its largest z, hence z1. For z1 at half the extent this gives
        // 1, which wraps to row 0.
        xStrip.fTargetV = 1.0f - (z1 - xLevel.fHalfExtent) / xLevel.fExtent;
        xStrip.iWidth = iWidth;
        xStrip.iHeight = iHeight;
        xStrips.push_back(xStrip);
    };
    // The x strip's and the z strip's ranges along the move.
    const float fX0 = fMoveX > 0.0f ? a.m_vMax.x - sx : a.m_vMin.x;
    // The area box has already moved, so the new ground lies just inside its leading edge; for a
    // move to the left sx is negative, and subtracting it goes inwards.
    const float fX1 = fMoveX > 0.0f ? a.m_vMax.x : a.m_vMin.x - sx;
    const float fZ0 = fMoveZ > 0.0f ? a.m_vMax.z - sz : a.m_vMin.z;
    const float fZ1 = fMoveZ > 0.0f ? a.m_vMax.z : a.m_vMin.z - sz;
    const int iStepsX = static_cast<int>(std::min(std::fabs(fStepsX), fSize));
    const int iStepsZ = static_cast<int>(std::min(std::fabs(fStepsZ), fSize));
    if (fMoveX != 0.0f) {
        // The corner shared with the z strip is cut off here, at whichever end the move leads to.
        // Without a z move sz is zero and the strip runs the full depth.
        const float z0 = fMoveZ < 0.0f ? a.m_vMin.z + std::fabs(sz) : a.m_vMin.z;
        const float z1 = fMoveZ >= 0.0f ? a.m_vMax.z - std::fabs(sz) : a.m_vMax.z;
        if (z1 - z0 > 0.0f) Strip(fX0, fX1, z0, z1, iStepsX, static_cast<int>((z1 - z0) * fSize / xLevel.fExtent));
    }
    if (fMoveZ != 0.0f) {
        const float x0 = fMoveX < 0.0f ? a.m_vMin.x + std::fabs(sx) : a.m_vMin.x;
        const float x1 = fMoveX >= 0.0f ? a.m_vMax.x - std::fabs(sx) : a.m_vMax.x;
        if (x1 - x0 > 0.0f) Strip(x0, x1, fZ0, fZ1, static_cast<int>((x1 - x0) * fSize / xLevel.fExtent), iStepsZ);
    }
    // After a jump past the extent in both directions the two strips above shrink to nothing, and
    // this corner is the whole square.
    if (fMoveX != 0.0f && fMoveZ != 0.0f) Strip(fX0, fX1, fZ0, fZ1, iStepsX, iStepsZ);
}

void VZ_MegaTexture::Update(const VZ_TerrainCamera& xCamera)
{
    const float fFocusX = xCamera.vPosition.x, fFocusZ = xCamera.vPosition.z;
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    if (m_bReset) {
        // A place far from any likely camera. The centres go there too, so the moves below exceed
        // the extents and repaint each square at the camera; it also keeps the unchanged-focus
        // test from returning early.
        m_fLastFocusX = m_fLastFocusZ = 999999.875f;
        for (auto it = m_xLevels.rbegin(); it != m_xLevels.rend(); ++it) {
            it->fCentreX = m_fLastFocusX;
            it->fCentreZ = m_fLastFocusZ;
            SetBoxes(*it);
            CollectLevelLines(*it);
            RenderDetailTexture(*it, xCamera);
        }
        m_bReset = false;
    }
    // A camera that has not moved in x or z costs nothing, even if it changed height.
    if (fFocusX == m_fLastFocusX && fFocusZ == m_fLastFocusZ) return;
    std::vector<VZ_MegaTextureStrip> xStrips;
    for (Level& xLevel : m_xLevels) {
        if (!xLevel.pxTexture) continue;
        MoveLevel(xLevel, fFocusX, fFocusZ, xLevel.uTextureSize, xStrips);
        CollectLevelLines(xLevel);
        for (const VZ_MegaTextureStrip& xStrip : xStrips) RenderLevelRect(xLevel, xStrip, xCamera);
    }
    m_fLastFocusX = fFocusX;
    m_fLastFocusZ = fFocusZ;
}

void VZ_MegaTexture::InvalidateDeviceObjects()
{
    // The render targets go whether or not a world picture could be made: a device keeps none
    // of its default-pool objects through a reset. The world texture is managed and survives.
    ReleaseDeviceObjects();
    m_bLost = true;
}

void VZ_MegaTexture::RestoreDeviceObjects(const VZ_TerrainCamera& xCamera)
{
    // Set even when nothing was lost, so the next Update repaints in full. After a loss the
    // textures have to exist before the Update below paints into them.
    m_bReset = true;
    if (!m_bLost) return;
    CreateTextures();
    m_bLost = false;
    ResetLevels();
    Update(xCamera);
}

// Draws one pass for each textured level, finest first, and a last one with the world texture. The
// effect gets the squares of the next finer level, the level itself and the next coarser one, in
// texture coordinates of the course. It must run between Begin and End of a technique.
void VZ_MegaTexture::DrawRings(VZ_RenderQTNode* pxRoot, const VZ_AABB& xCourse, const VZ_Plane* pxFrustum)
{
    const int iCount = GetLevelCount();
    std::vector<VZ_AABB> xAreas(iCount), xSafes(iCount);
    for (int i = 0; i < iCount; ++i) {
        xAreas[i] = m_xLevels[i].xAreaBox;
        xSafes[i] = m_xLevels[i].xSafeBox;
    }
    VZ_RenderQTRings xRings;
    xRings.iLevelCount = iCount;
    xRings.pxAreaBoxes = xAreas.data();
    xRings.pxSafeBoxes = xSafes.data();
    xRings.pxFrustum = pxFrustum;
    const float fWidth = xCourse.m_vMax.x - xCourse.m_vMin.x, fDepth = xCourse.m_vMax.z - xCourse.m_vMin.z;
    auto CentreOf = [&](int i, float& u, float& v, float& s) {
        // Beyond the last level, or for one without a texture, the square stands for the whole
        // course: centre 0.5, half size 0.5.
        if (i < 0 || i >= iCount || !m_xLevels[i].pxTexture) {
            u = v = 0.5f;
            s = 0.5f;
            return;
        }
        const Level& l = m_xLevels[i];
        // On a course 128 metres wide from x = -64, a 10-metre level centred at 0 has u = 0.5 and
        // a half size of 5 / 128, about 0.039.
        u = (l.fCentreX - xCourse.m_vMin.x) / fWidth;
        v = 1.0f - (l.fCentreZ - xCourse.m_vMin.z) / fDepth;
        s = l.fHalfExtent / fWidth;
    };
    VZ_Rendering::SetStreamSource(m_pxVertexBuffer, 0, kVertexBytes);
    for (int i = 0; i <= iCount; ++i) {
        const bool bWorld = i == iCount;
        if (!bWorld && !m_xLevels[i].pxTexture) continue;
        // Seven levels get 7 for the finest down to 1 for the widest. The world pass keeps the
        // last level's number, so it fills the pixels no level has claimed.
        if (!bWorld) VZ_Rendering::SetStencilRef(static_cast<DWORD>(iCount - i));
        float afCentres[6], afDims[3];
        if (bWorld) {
            CentreOf(iCount - 1, afCentres[0], afCentres[1], afDims[0]);
            afCentres[2] = afCentres[3] = afCentres[4] = afCentres[5] = 0.5f;
            afDims[1] = afDims[2] = 0.5f;
        } else {
            CentreOf(i == 0 ? 0 : i - 1, afCentres[0], afCentres[1], afDims[0]);
            // The finest level has no finer one inside it, so that square gets size zero.
            if (i == 0) afDims[0] = 0.0f;
            CentreOf(i, afCentres[2], afCentres[3], afDims[1]);
            CentreOf(i + 1, afCentres[4], afCentres[5], afDims[2]);
        }
        m_xEffect.Parameter(VZ_MegaTextureEffect::kCentreUVs).SetFloatArray(afCentres, 6);
        m_xEffect.Parameter(VZ_MegaTextureEffect::kClipMapDims).SetFloat3(afDims[0], afDims[1], afDims[2]);
        m_xEffect.Parameter(VZ_MegaTextureEffect::kSafetyScalar).SetFloat(kSafetyScalar);
        m_xEffect.Parameter(VZ_MegaTextureEffect::kSafetyClipMapDimSM1).SetFloat(kSafetyScalar * afDims[1]);
        m_xEffect.Parameter(VZ_MegaTextureEffect::kClipMap0)
            .SetTexture(bWorld ? m_pxWorldTexture : m_xLevels[i].pxTexture);
        // The technique's pass is already open, so changed parameters reach the device through
        // this call; it has to come before the ring below starts to draw.
        m_xEffect.CommitChanges();
        VertexRing xRing(m_pxVertexBuffer, m_iStartVertex, &m_xCourse, xCourse);
        pxRoot->WriteRing(i, false, xRings, xCourse, xRing);
    }
    // The next ring starts on a fresh block.
    m_iStartVertex = (m_iStartVertex + kVertexBlock) % kVertexRing;
}

// Draws the play view: first the meshes, then their blends and overlays on top, and the ground
// last. The light and shadow parameters are set once at the start and serve the meshes and the
// ground alike.
void VZ_MegaTexture::Draw(const VZ_TerrainDrawRequest& xRequest, const VZ_TerrainCamera& xCamera,
                          const VZ_Vector3& vToSun, DWORD dwAmbient)
{
    const VZ_AABB xCourse = CourseBounds();
    if (!xRequest.pxRoot || xCourse.IsEmptyX()) return;
    if (xRequest.pxOverlay) {
        m_xEffect.Parameter(VZ_MegaTextureEffect::kOverlay).SetTexture(xRequest.pxOverlay);
        m_xEffect.Parameter(VZ_MegaTextureEffect::kOverlayTransformation).SetMatrix(&xRequest.xOverlayTransformation);
    }
    VZ_Rendering::SetFillMode(D3DFILL_SOLID);
    SetLight(vToSun, xCamera, dwAmbient, 0.5f);
    // The ground's positions are world positions: the slices' matrices apply unchanged.
    if (xRequest.pxShadows) xRequest.pxShadows->SetEffectMatrices(nullptr, m_xEffect);

    if (xRequest.pxMeshRenderer && !xRequest.xMeshes.empty()) {
        RenderEffectTechnique& xBase = m_xEffect.Technique(
            xRequest.bHeightMode ? VZ_MegaTextureEffect::kRenderTriMeshHeight : VZ_MegaTextureEffect::kRenderTriMesh);
        m_xEffect.Parameter(VZ_MegaTextureEffect::kZeroHeight).SetFloat(xRequest.fZeroHeight);
        // Without a manager the shadow records may hold another frame's matrices: unused then.
        m_xEffect.Parameter(VZ_MegaTextureEffect::kMeshShadows).SetFloat(xRequest.pxShadows ? 1.0f : 0.0f);
        if (xBase.Begin(0)) {
            xRequest.pxMeshRenderer->RenderMeshes(xRequest.xMeshes, m_xEffect,
                                                  m_xEffect.Parameter(VZ_MegaTextureEffect::kTerrainTex));
            xBase.End();
        }
        // Blends and overlays lie on surfaces the base pass already drew. The negative biases pull
        // them towards the viewer so that they win the depth test, and they write no depth of
        // their own.
        const DWORD dwZWrite = VZ_Rendering::SetZWrite(FALSE);
        const DWORD dwZFunc = VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
        VZ_Rendering::SetRenderStateFloat(D3DRS_DEPTHBIAS, -0.000015259022f);
        VZ_Rendering::SetRenderStateFloat(D3DRS_SLOPESCALEDEPTHBIAS, -0.6f);
        VZ_Rendering::SetAlphaBlendEnable(TRUE);
        VZ_Rendering::SetSrcBlend(D3DBLEND_SRCALPHA);
        VZ_Rendering::SetDestBlend(D3DBLEND_INVSRCALPHA);
        if (xRequest.bDrawBlends) {
            RenderEffectTechnique& xBlends = m_xEffect.Technique(VZ_MegaTextureEffect::kRenderTriMeshBlends);
            if (xBlends.Begin(0)) {
                xRequest.pxMeshRenderer->RenderMeshBlends(
                    xRequest.xMeshes, m_xEffect, m_xEffect.Parameter(VZ_MegaTextureEffect::kTerrainTex),
                    m_xEffect.Parameter(VZ_MegaTextureEffect::kMaskTex),
                    m_xEffect.Parameter(VZ_MegaTextureEffect::kBlendTextureRotScale));
                xBlends.End();
            }
        }
        RenderEffectTechnique& xOverlays = m_xEffect.Technique(VZ_MegaTextureEffect::kRenderTriMeshOverlays);
        if (xOverlays.Begin(0)) {
            xRequest.pxMeshRenderer->RenderMeshOverlays(xRequest.xMeshes, m_xEffect,
                                                        m_xEffect.Parameter(VZ_MegaTextureEffect::kTerrainTex));
            xOverlays.End();
        }
        // The biases and blending are switched off again, or the ground below would be drawn with
        // them.
        VZ_Rendering::SetRenderStateFloat(D3DRS_DEPTHBIAS, 0.0f);
        VZ_Rendering::SetRenderStateFloat(D3DRS_SLOPESCALEDEPTHBIAS, 0.0f);
        VZ_Rendering::SetAlphaBlendEnable(FALSE);
        VZ_Rendering::SetZWrite(dwZWrite);
        VZ_Rendering::SetZFunc(dwZFunc);
    }

    // Without a manager the shadow records may still hold another frame's matrices; the plain
    // lit technique ignores them.
    RenderEffectTechnique& xTechnique = xRequest.pxShadows
                                            ? m_xEffect.GetShadowTechnique(false)
                                            : m_xEffect.Technique(VZ_MegaTextureEffect::kRenderSceneWith1Light);
    // The one flag governs both ends: when set, the stencil is cleared before the ground and its
    // test switched off after it; otherwise both are left to the caller.
    DrawTerrain(xRequest.pxRoot, xCourse, xCamera, xTechnique, xRequest.bStencilClear, xRequest.bStencilClear);
}

// No world matrix is involved, since the ground's vertices are world positions. The ambient colour
// is unpacked from 0xAARRGGBB and scaled: a channel of 128 at a scale of 0.5 gives about 0.25. The
// fourth component carries the scale itself, not the colour's alpha.
void VZ_MegaTexture::SetLight(const VZ_Vector3& vToLight, const VZ_TerrainCamera& xCamera, DWORD dwAmbient,
                              float fAmbientScale)
{
    D3DXMATRIX xViewProjection;
    D3DXMatrixMultiply(&xViewProjection, &xCamera.xView, &xCamera.xProjection);
    const float fAmbientR = ((dwAmbient >> 16) & 0xFF) / 255.0f * fAmbientScale;
    const float fAmbientG = ((dwAmbient >> 8) & 0xFF) / 255.0f * fAmbientScale;
    const float fAmbientB = (dwAmbient & 0xFF) / 255.0f * fAmbientScale;
    m_xEffect.Parameter(VZ_MegaTextureEffect::kLightDir).SetFloat3(vToLight.x, vToLight.y, vToLight.z);
    m_xEffect.Parameter(VZ_MegaTextureEffect::kWorldViewProjection).SetMatrix(&xViewProjection);
    m_xEffect.Parameter(VZ_MegaTextureEffect::kLightAmbient).SetVector(fAmbientR, fAmbientG, fAmbientB, fAmbientScale);
}

void VZ_MegaTexture::DrawTerrain(VZ_RenderQTNode* pxRoot, const VZ_AABB& xCourse, const VZ_TerrainCamera& xCamera,
                                 RenderEffectTechnique& xTechnique, bool bStencilClear, bool bStencilOffAfter)
{
    // Texels with an alpha of 127 or less are dropped. The alpha test comes before the stencil, so
    // such a pixel is not claimed and a coarser ring can still fill it.
    const DWORD dwAlphaTest = VZ_Rendering::SetAlphaTest(TRUE);
    const DWORD dwAlphaFunc = VZ_Rendering::SetAlphaFunc(D3DCMP_GREATER);
    const DWORD dwAlphaRef = VZ_Rendering::SetAlphaRef(127);
    VZ_Rendering::SetFVF(kTerrainFVF);
    if (bStencilClear) ClearDevice(D3DCLEAR_STENCIL, 0, 1.0f, 0);
    // The finest ring that covers a pixel keeps it: a ring draws only where the stencil holds
    // a lower ring number than its own.
    VZ_Rendering::SetStencilEnable(TRUE);
    VZ_Rendering::SetAlphaBlendEnable(FALSE);
    VZ_Rendering::SetStencilFunc(D3DCMP_GREATER);
    VZ_Rendering::SetStencilFail(D3DSTENCILOP_KEEP);
    // A pixel hidden by something nearer leaves the stencil as it was.
    VZ_Rendering::SetStencilZFail(D3DSTENCILOP_KEEP);
    VZ_Rendering::SetStencilPass(D3DSTENCILOP_REPLACE);
    VZ_Rendering::SetStencilMask(0xFFFFFFFF);
    VZ_Rendering::SetStencilWriteMask(0xFFFFFFFF);
    if (xTechnique.Begin(0)) {
        DrawRings(pxRoot, xCourse, xCamera.axFrustum);
        xTechnique.End();
    }
    if (bStencilOffAfter) VZ_Rendering::SetStencilEnable(FALSE);
    // The stencil is wiped whether or not the technique began, so ring numbers do not leak into
    // later drawing.
    ClearDevice(D3DCLEAR_STENCIL, 0, 1.0f, 0);
    VZ_Rendering::SetFillMode(D3DFILL_SOLID);
    VZ_Rendering::SetAlphaTest(dwAlphaTest);
    VZ_Rendering::SetAlphaFunc(dwAlphaFunc);
    VZ_Rendering::SetAlphaRef(dwAlphaRef);
}

// For an unturned overlay centred at (100, 50), 40 wide and 20 deep, the point (110, 55) moves to
// (10, 5), scales to (0.25, 0.25) and ends at u = 0.75, v = 0.25.
D3DXMATRIX VZ_MegaTexture::OverlayTransformation(const VZ_TerrainOverlay& xOverlay)
{
    // Undo the overlay's placement (move, then turn back), bring its extent to one unit, and
    // map x to u and z to v, v growing southwards as the image's rows do.
    D3DXMATRIX xMove, xTurn, xScale, xToUV, xOut;
    D3DXMatrixTranslation(&xMove, -xOverlay.fCentreX, 0.0f, -xOverlay.fCentreZ);
    D3DXMatrixRotationY(&xTurn, -xOverlay.fRotation);
    // A zero size counts as one metre, which avoids a division by zero.
    const float fWidth = xOverlay.fWidth != 0.0f ? xOverlay.fWidth : 1.0f;
    const float fDepth = xOverlay.fDepth != 0.0f ? xOverlay.fDepth : 1.0f;
    D3DXMatrixScaling(&xScale, 1.0f / fWidth, 1.0f, 1.0f / fDepth);
    D3DXMatrixIdentity(&xToUV);
    xToUV._11 = 1.0f;  // u = x + 0.5
    xToUV._41 = 0.5f;
    xToUV._22 = 0.0f;  // v = 0.5 - z
    xToUV._32 = -1.0f;
    xToUV._42 = 0.5f;
    xToUV._33 = 0.0f;  // the third coordinate carries the height, unused
    xToUV._23 = 1.0f;
    // D3DX multiplies row vectors from the left, so the steps apply in the order written: move,
    // turn, scale, then map to u and v.
    D3DXMatrixMultiply(&xOut, &xMove, &xTurn);
    D3DXMatrixMultiply(&xOut, &xOut, &xScale);
    D3DXMatrixMultiply(&xOut, &xOut, &xToUV);
    return xOut;
}

void VZ_MegaTexture::DrawEditor(VZ_RenderQTNode* pxRoot, bool bWireframe, const VZ_TerrainCamera& xCamera,
                                DWORD dwAmbient, const VZ_TerrainOverlay* pxOverlay)
{
    const VZ_AABB xCourse = CourseBounds();
    if (!pxRoot || xCourse.IsEmptyX()) return;
    m_xEffect.SetFogDensity(0.0f);
    VZ_Vector3 vToLight(0.0f, 0.4f, -1.0f);
    vToLight.Normalise();
    SetLight(vToLight, xCamera, dwAmbient, 0.75f);
    // The overlay needs a texture and is left out in wireframe, where its technique would not be
    // chosen anyway.
    const bool bOverlay = !bWireframe && pxOverlay && pxOverlay->pxTexture;
    if (bOverlay) {
        const D3DXMATRIX xOverlay = OverlayTransformation(*pxOverlay);
        m_xEffect.Parameter(VZ_MegaTextureEffect::kOverlay).SetTexture(pxOverlay->pxTexture);
        m_xEffect.Parameter(VZ_MegaTextureEffect::kOverlayBlend).SetFloat(std::clamp(pxOverlay->fOpacity, 0.0f, 1.0f));
        m_xEffect.Parameter(VZ_MegaTextureEffect::kOverlayTransformation).SetMatrix(&xOverlay);
    }
    RenderEffectTechnique& xTechnique =
        m_xEffect.Technique(bWireframe ? VZ_MegaTextureEffect::kRenderSceneWith1LightWireframe
                            : bOverlay ? VZ_MegaTextureEffect::kRenderSceneWith1LightAndOverlay
                                       : VZ_MegaTextureEffect::kRenderSceneWith1Light);
    // DrawTerrain goes back to solid fill at its end, so wireframe does not outlast this call.
    if (bWireframe) VZ_Rendering::SetFillMode(D3DFILL_WIREFRAME);
    DrawTerrain(pxRoot, xCourse, xCamera, xTechnique, true, true);
}

// Draws the whole ground in one pass with the world texture, without levels or stencil. The
// squares handed to the effect therefore cover the full course, with an inner one of size zero.
void VZ_MegaTexture::Render(VZ_RenderQTNode* pxRoot, VZ_ShadowMapManager* pxShadows, const VZ_TerrainCamera& xCamera,
                            const VZ_Vector3& vToSun, DWORD dwAmbient)
{
    const VZ_AABB xCourse = CourseBounds();
    if (!pxRoot || xCourse.IsEmptyX()) return;
    VZ_Rendering::SetFVF(kTerrainFVF);
    SetLight(vToSun, xCamera, dwAmbient, 1.0f);
    if (pxShadows) pxShadows->SetEffectMatrices(nullptr, m_xEffect);
    const float afCentres[6] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    m_xEffect.Parameter(VZ_MegaTextureEffect::kCentreUVs).SetFloatArray(afCentres, 6);
    m_xEffect.Parameter(VZ_MegaTextureEffect::kClipMapDims).SetFloat3(0.0f, 0.5f, 0.5f);
    m_xEffect.Parameter(VZ_MegaTextureEffect::kSafetyScalar).SetFloat(kSafetyScalar);
    m_xEffect.Parameter(VZ_MegaTextureEffect::kSafetyClipMapDimSM1).SetFloat(kSafetyScalar * 0.5f);
    m_xEffect.Parameter(VZ_MegaTextureEffect::kClipMap0).SetTexture(m_pxWorldTexture);
    RenderEffectTechnique& xTechnique = m_xEffect.Technique(VZ_MegaTextureEffect::kRenderSceneWith1Light);
    if (!xTechnique.Begin(0)) return;
    {
        // The inner scope ends the writer before End, so its last block is still drawn inside the
        // technique.
        VertexRing xRing(m_pxVertexBuffer, m_iStartVertex, &m_xCourse, xCourse);
        pxRoot->WriteAll(xCourse, xRing);
    }
    m_iStartVertex = (m_iStartVertex + kVertexBlock) % kVertexRing;
    xTechnique.End();
}
}  // namespace VZR
