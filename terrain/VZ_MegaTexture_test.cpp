// The clip-map texture's level moves and wrapped copies, the triangle-mesh renderer's slots,
// a whole frame of a golf hole drawn through the clip-map levels from a player's eye, saved as
// terrain_golf_hole.png in the frames folder, and the editor's height-mode view of the hole
// with a course plan laid over it (height_layer_blueprint.png).
#include "terrain/VZ_MegaTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "foundation/VZ_Entity.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "platform/d3d9/VZDeviceStateCache.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_LinesEffect.h"
#include "render/VZ_RenderTestSupport.h"
#include "platform/VZTestFolders.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_TriMeshRenderer.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
VZ_MegaTexture::Level LevelAt(float fExtent, float x, float z)
{
    VZ_MegaTexture::Level xLevel;
    xLevel.fExtent = fExtent;
    xLevel.fHalfExtent = fExtent * 0.5f;
    xLevel.fCentreX = x;
    xLevel.fCentreZ = z;
    VZ_MegaTexture::SetBoxes(xLevel);
    return xLevel;
}
}  // namespace

TEST(MegaTextureLevels, AMoveUnderOneTexelRedrawsNothing)
{
    VZ_MegaTexture::Level xLevel = LevelAt(100.0f, 10.0f, 20.0f);
    std::vector<VZ_MegaTextureStrip> xStrips;
    VZ_MegaTexture::MoveLevel(xLevel, 10.09f, 19.91f, 1024, xStrips);  // a texel is 0.0977 m
    EXPECT_TRUE(xStrips.empty());
    EXPECT_EQ(xLevel.fCentreX, 10.0f);
    EXPECT_EQ(xLevel.fCentreZ, 20.0f);
}

TEST(MegaTextureLevels, MovesPaintTheUncoveredStripsOnly)
{
    VZ_MegaTexture::Level xLevel = LevelAt(128.0f, 0.0f, 0.0f);
    std::vector<VZ_MegaTextureStrip> xStrips;
    // Three texels east (1/8 m each at 1024 texels): one strip of 3 x 1024 texels at the east edge.
    VZ_MegaTexture::MoveLevel(xLevel, 0.375f, 0.0f, 1024, xStrips);
    ASSERT_EQ(xStrips.size(), 1u);
    EXPECT_EQ(xStrips[0].iWidth, 3);
    EXPECT_EQ(xStrips[0].iHeight, 1024);
    EXPECT_FLOAT_EQ(xStrips[0].xBox.m_vMin.x, 64.0f);
    EXPECT_FLOAT_EQ(xStrips[0].xBox.m_vMax.x, 64.375f);
    // North-west: an x strip, a z strip and the corner.
    VZ_MegaTexture::MoveLevel(xLevel, 0.0f, 0.25f, 1024, xStrips);
    VZ_MegaTexture::MoveLevel(xLevel, -0.5f, 0.5f, 1024, xStrips);
    ASSERT_EQ(xStrips.size(), 3u);
    EXPECT_EQ(xStrips[0].iWidth, 4);
    EXPECT_EQ(xStrips[1].iHeight, 2);
    EXPECT_EQ(xStrips[2].iWidth, 4);
    EXPECT_EQ(xStrips[2].iHeight, 2);
    // Farther than the level is wide: the whole level in one corner piece.
    VZ_MegaTexture::MoveLevel(xLevel, 1000.0f, -1000.0f, 1024, xStrips);
    ASSERT_EQ(xStrips.size(), 1u);
    EXPECT_EQ(xStrips[0].iWidth, 1024);
    EXPECT_EQ(xStrips[0].iHeight, 1024);
}

TEST(MegaTextureLevels, AStripAcrossTheTextureEdgeIsCopiedInTwoOrFourPieces)
{
    std::vector<VZ_WrappedPiece> xPieces;
    VZ_MegaTexture::WrapPieces(10, 10, 20, 20, 256, 256, xPieces);
    EXPECT_EQ(xPieces.size(), 1u);
    VZ_MegaTexture::WrapPieces(250, 10, 20, 20, 256, 256, xPieces);
    ASSERT_EQ(xPieces.size(), 2u);
    EXPECT_EQ(xPieces[1].xDestination.left, 0);
    EXPECT_EQ(xPieces[1].xDestination.right, 14);
    EXPECT_EQ(xPieces[1].xSource.left, 6);
    VZ_MegaTexture::WrapPieces(250, 250, 20, 20, 256, 256, xPieces);
    ASSERT_EQ(xPieces.size(), 4u);
    int iArea = 0;
    for (const VZ_WrappedPiece& x : xPieces)
        iArea += (x.xDestination.right - x.xDestination.left) * (x.xDestination.bottom - x.xDestination.top);
    EXPECT_EQ(iArea, 400);
}

namespace {
// A painted area of the test hole: a convex outline with its surface texture.
struct Area {
    std::unique_ptr<VZ_Entity> pxEntity;
    std::vector<VZ_Vector3> xOutline;
    IDirect3DTexture9* pxTexture = nullptr;
    float fScale = 6.0f;  // metres a texture repeat
};

struct LineVertex {
    float x, y, z;
    DWORD dwColour;
    float u, v;
};

class HoleCourse : public VZ_MegaTextureCourse {
public:
    const VZ_QTNode* GetTerrainRoot() const override { return pxRoot; }
    int GetLineCount() const override { return static_cast<int>(xAreas.size()); }
    VZ_Entity* GetLine(int i) const override { return xAreas[i].pxEntity.get(); }
    void DrawLineArea(VZ_Entity* pxLine, int iMode, DWORD dwColour, const D3DXMATRIX& xViewProjection) override
    {
        for (const Area& xArea : xAreas) {
            if (xArea.pxEntity.get() == pxLine) DrawArea(xArea, xViewProjection);
        }
    }
    void DrawWorld(const D3DXMATRIX& xViewProjection) override
    {
        for (const Area& xArea : xAreas) DrawArea(xArea, xViewProjection);
    }
    void DrawArea(const Area& xArea, const D3DXMATRIX& xViewProjection)
    {
        std::vector<LineVertex> xFan;
        for (const VZ_Vector3& p : xArea.xOutline)
            xFan.push_back({p.x, 0.0f, p.z, 0xFFFFFFFF, p.x / xArea.fScale, p.z / xArea.fScale});
        pxLines->Parameter(VZ_LinesEffect::kWorldViewProjection).SetMatrix(&xViewProjection);
        pxLines->Parameter(VZ_LinesEffect::kTexture).SetTexture(xArea.pxTexture);
        pxLines->Parameter(VZ_LinesEffect::kAlpha).SetFloat(1.0f);
        RenderEffectTechnique& xTechnique = pxLines->Technique(VZ_LinesEffect::kOverrideAlpha);
        if (!xTechnique.Begin(0)) return;
        VZ_Rendering::SetFVF(0x142);
        VZ_Rendering::ForgetStreamAndIndices();
        VZ_Rendering::GetDevice()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(xFan.size() - 2), xFan.data(),
                                                   sizeof(LineVertex));
        VZ_Rendering::ForgetStreamAndIndices();
        xTechnique.End();
    }

    VZ_QTNode* pxRoot = nullptr;
    VZ_LinesEffect* pxLines = nullptr;
    std::vector<Area> xAreas;
};

std::vector<VZ_Vector3> Ellipse(float cx, float cz, float rx, float rz, float fTurn = 0.0f, int n = 40)
{
    std::vector<VZ_Vector3> x;
    for (int i = 0; i < n; ++i) {
        const float a = -6.2831853f * i / n;  // clockwise seen from above
        const float ex = std::cos(a) * rx, ez = std::sin(a) * rz;
        x.emplace_back(cx + ex * std::cos(fTurn) - ez * std::sin(fTurn), 0.0f,
                       cz + ex * std::sin(fTurn) + ez * std::cos(fTurn));
    }
    return x;
}

// The ground of the hole: an elevated tee, the fairway running down and up again between
// rising banks, a raised green, a bunker's hollow beside it and a pond left of the fairway.
float HoleHeight(float x, float z)
{
    float h = 0.8f * std::sin(x * 0.023f) * std::cos(z * 0.019f) + 0.5f * std::sin(x * 0.051f + z * 0.037f);
    const float fAside = (x - 12.0f - 0.06f * (z - 170.0f)) / 140.0f;
    h += 10.0f * std::min(1.0f, fAside * fAside);
    if (z > 0.0f && z < 330.0f) h -= 3.0f * std::sin(3.14159265f * z / 330.0f);
    const float dt = std::hypot(x - 1.0f, z - 6.0f);
    h += 5.0f * std::exp(-dt * dt / (2.0f * 14.0f * 14.0f));
    const float dg = std::hypot(x - 25.0f, z - 300.0f);
    h += 1.5f * std::exp(-dg * dg / (2.0f * 22.0f * 22.0f));
    const float db = std::hypot((x - 45.0f) / 12.0f, (z - 275.0f) / 6.0f);
    h -= 1.0f * std::exp(-db * db * 2.0f);
    const float dw = std::hypot((x + 45.0f) / 35.0f, (z - 170.0f) / 25.0f);
    h -= 3.0f * std::exp(-dw * dw * 1.5f);
    return h;
}

void ExtractFrustum(const D3DXMATRIX& m, VZ_Plane axOut[6])
{
    const float c[4][4] = {{m._11, m._21, m._31, m._41},
                           {m._12, m._22, m._32, m._42},
                           {m._13, m._23, m._33, m._43},
                           {m._14, m._24, m._34, m._44}};
    auto Plane = [&](int i, float s, int j) {
        VZ_Plane p(c[3][0] + s * c[j][0], c[3][1] + s * c[j][1], c[3][2] + s * c[j][2], c[3][3] + s * c[j][3]);
        if (j == 2 && s == 0.0f) p = VZ_Plane(c[2][0], c[2][1], c[2][2], c[2][3]);
        const float l = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        axOut[i] = VZ_Plane(p.a / l, p.b / l, p.c / l, p.d / l);
    };
    Plane(0, 1.0f, 0);
    Plane(1, -1.0f, 0);
    Plane(2, 1.0f, 1);
    Plane(3, -1.0f, 1);
    Plane(4, 0.0f, 2);
    Plane(5, -1.0f, 2);
}

// A square of ground split evenly down to the level and shaped by the height function.
VZ_QTNode* ShapedGround(float fHalf, int iLevel, float (*pfnHeight)(float, float))
{
    VZ_QTNode* pxRoot = QTTest::MakeLeafRoot(fHalf);
    std::function<void(VZ_QTNode*)> Split = [&](VZ_QTNode* pxNode) {
        if (pxNode->m_sLevel >= iLevel) return;
        EXPECT_TRUE(pxNode->Split());
        if (!pxNode->HasChildren()) return;
        for (VZ_QTNode* pxChild : pxNode->m_apxChildren) Split(pxChild);
    };
    Split(pxRoot);
    for (auto* pxBlock = QTVertexPool().Head(); pxBlock; pxBlock = pxBlock->m_pxNext) {
        for (int i = 0; i < pxBlock->m_iCapacity; ++i) {
            VZ_QTVertex& v = pxBlock->m_pxElements[i];
            if (v.m_iUseCount > 0) v.m_vPosition.y = pfnHeight(v.m_vPosition.x, v.m_vPosition.z);
        }
    }
    pxRoot->RecomputeHeights();
    const float fOut = fHalf * 1.2f;
    pxRoot->RefreshNormals(VZ_AABB(VZ_Vector3(-fOut, -100, -fOut), VZ_Vector3(fOut, 100, fOut)), true);
    return pxRoot;
}

// The render quadtree of the ground as the camera sees it.
VZ_RenderQTNode* ViewTree(VZ_QTNode* pxRoot, const VZ_TerrainCamera& xCamera, float fHalf, float fViewDistance,
                          float fNearSplit = 60.0f)
{
    RenderQTBanks().Reset();
    VZ_RenderQTNode* pxTree = RenderQTBanks().Allocate();
    pxTree->ResetAsRoot(pxRoot);
    VZ_RenderQTView xView;
    xView.vViewpoint = xCamera.vPosition;
    xView.xAreaBox = VZ_AABB(VZ_Vector3(-fHalf, 0, -fHalf), VZ_Vector3(fHalf, 0, fHalf));
    for (int i = 0; i < 6; ++i) xView.axFrustum[i] = xCamera.axFrustum[i];
    xView.fNearSplitDistance = fNearSplit;
    xView.fDetailThreshold = 40.0f;
    xView.fViewDistance = fViewDistance;
    pxTree->Update(xView, false, false);
    return pxTree;
}

class TerrainFrame : public RenderTest::RenderingFixture {
protected:
    static constexpr UINT kWidth = 640;
    static constexpr UINT kHeight = 400;
    void SetUp() override
    {
        m_iNodes = QTTest::LiveCount(QTNodePool());
        SetUpModule(false, kWidth, kHeight);
        if (real == nullptr) return;
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("terrain")));
        ASSERT_EQ(m_xLines.LoadFromArchive(u"Lines.FX", 0), 0);
    }
    void TearDown() override
    {
        m_xLines.Release();
        RenderTest::RenderingFixture::TearDown();
        EXPECT_EQ(QTTest::LiveCount(QTNodePool()), m_iNodes);
    }
    IDirect3DTexture9* Texture(const char* pszName)
    {
        const std::string sPath = std::string(VZ_GAME_TEXTURES) + "/" + pszName + ".png";
        IDirect3DTexture9* pxTexture = nullptr;
        if (FAILED(D3DXCreateTextureFromFileExW(real, Platform::ToUtf16(sPath).c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &pxTexture)))
            return nullptr;
        m_xTextures.push_back(pxTexture);
        return pxTexture;
    }
    // A camera at the eye looking at the point, over the whole frame.
    static VZ_TerrainCamera LookingCamera(const D3DXVECTOR3& vEye, const D3DXVECTOR3& vAt, float fFieldOfView)
    {
        VZ_TerrainCamera xCamera;
        const D3DXVECTOR3 vUp(0, 1, 0);
        D3DXMatrixLookAtLH(&xCamera.xView, &vEye, &vAt, &vUp);
        D3DXMatrixPerspectiveFovLH(&xCamera.xProjection, fFieldOfView, static_cast<float>(kWidth) / kHeight, 0.5f,
                                   3000.0f);
        xCamera.vPosition = VZ_Vector3(vEye.x, vEye.y, vEye.z);
        D3DXMATRIX xViewProjection;
        D3DXMatrixMultiply(&xViewProjection, &xCamera.xView, &xCamera.xProjection);
        ExtractFrustum(xViewProjection, xCamera.axFrustum);
        return xCamera;
    }
    // The back buffer into the frames folder under the name.
    void SaveFrame(const char* pszName)
    {
        Platform::Test::Held<IDirect3DSurface9> xBack;
        ASSERT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, xBack.Out()), D3D_OK);
        const std::u16string sFrame = Platform::ToUtf16(TestSupport::FramesFolder() + "/" + pszName);
        EXPECT_EQ(D3DXSaveSurfaceToFileW(sFrame.c_str(), D3DXIFF_PNG, xBack.Get(), nullptr, nullptr), D3D_OK);
    }
    // Inside a scene: the sky's colour, depth and stencil cleared, the depth test the ground
    // draws with.
    void ClearForGround()
    {
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF9CC3E6, 1.0f, 0);
        VZ_Rendering::SetZEnable(TRUE);
        VZ_Rendering::SetZWrite(TRUE);
        VZ_Rendering::SetZFunc(D3DCMP_LESSEQUAL);
    }
    // The hole's textures, the render quadtree's nodes and the ground, given back.
    void FreeHole(VZ_QTNode* pxRoot)
    {
        for (IDirect3DTexture9* p : m_xTextures) p->Release();
        m_xTextures.clear();
        RenderQTBanks().Reset();
        VZ_TerrainSection::FreeTree(pxRoot);
    }
    // HoleGround into the root; false (nothing left behind) when making it failed.
    bool MakeHole(HoleCourse& xCourse, VZ_QTNode*& pxRoot)
    {
        pxRoot = HoleGround(xCourse);
        if (!HasFatalFailure()) return true;
        VZ_TerrainSection::FreeTree(pxRoot);
        return false;
    }
    // A sculpted hole of 1024 metres square in 8-metre cells, its areas painted.
    VZ_QTNode* HoleGround(HoleCourse& xCourse)
    {
        VZ_QTNode* pxRoot = ShapedGround(512.0f, 7, HoleHeight);
        xCourse.pxRoot = pxRoot;
        xCourse.pxLines = &m_xLines;
        AddHoleAreas(xCourse);
        return pxRoot;
    }
    // The hole's painted areas, in drawing order.
    void AddHoleAreas(HoleCourse& xCourse)
    {
        auto Add = [&](const char* pszTexture, std::vector<VZ_Vector3> xOutline, float fScale) {
            Area xArea;
            xArea.pxEntity = std::make_unique<VZ_Entity>();
            xArea.pxEntity->SetType(VZ_ENTITY_TYPE_HYBRID);
            VZ_AABB xBounds;
            for (const VZ_Vector3& p : xOutline) xBounds.AddPoint(p);
            xArea.pxEntity->SetBounds(xBounds);
            xArea.xOutline = std::move(xOutline);
            xArea.pxTexture = Texture(pszTexture);
            xArea.fScale = fScale;
            ASSERT_NE(xArea.pxTexture, nullptr) << pszTexture << " (built by the vz_content target)";
            xCourse.xAreas.push_back(std::move(xArea));
        };
        Add("Rough", {{-512, 0, 512}, {512, 0, 512}, {512, 0, -512}, {-512, 0, -512}}, 7.0f);
        Add("Semi Rough", Ellipse(12.0f, 165.0f, 48.0f, 175.0f, -0.08f), 6.0f);
        Add("Fairway", Ellipse(12.0f, 170.0f, 30.0f, 150.0f, -0.08f), 9.0f);
        Add("Water", Ellipse(-45.0f, 170.0f, 32.0f, 22.0f, 0.3f), 10.0f);
        Add("Fringe", Ellipse(25.0f, 300.0f, 21.0f, 18.0f), 5.0f);
        Add("Green", Ellipse(25.0f, 300.0f, 18.0f, 15.0f), 6.0f);
        Add("Bunker", Ellipse(45.0f, 275.0f, 11.0f, 5.5f, 0.5f), 4.0f);
        Add("Tee", {{-4, 0, 14}, {6, 0, 14}, {6, 0, -2}, {-4, 0, -2}}, 4.0f);
    }
    VZ_LinesEffect m_xLines;
    std::vector<IDirect3DTexture9*> m_xTextures;
    int m_iNodes = 0;
};
}  // namespace

TEST_F(TerrainFrame, MoreMeshesThanSlotsStillAllDraw)
{
    VZ_MegaTextureEffect xEffect;
    WCHAR szArchive[MAX_PATH];
    GetEffectsArchivePath(szArchive);
    ASSERT_TRUE(xEffect.Load(szArchive, u"MT.fX", 0, 0, 0.0f));
    std::vector<std::unique_ptr<VZ_TriMeshGeometry>> xMeshes;
    std::vector<VZ_TriMeshGeometry*> xList;
    for (int i = 0; i < 5; ++i) {
        xMeshes.push_back(std::make_unique<VZ_TriMeshGeometry>());
        VZ_TriMeshGeometry& x = *xMeshes.back();
        x.m_xVertices = {{0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, 0, 1}};
        x.m_xIndices = {0, 1, 2};
        x.m_xSurfaces.push_back({nullptr, 0, 3});
    }
    for (auto& p : xMeshes) xList.push_back(p.get());
    {
        VZ_TriMeshRenderer xNone(0, 96, 12, 274, D3DFMT_INDEX32, 32);
        EXPECT_EQ(xNone.GetSlotsCreated(), 0u);
    }
    VZ_TriMeshRenderer xRenderer(2, 96, 12, 274, D3DFMT_INDEX32, 32);
    ASSERT_EQ(xRenderer.GetSlotsCreated(), 2u);
    RenderEffectTechnique& xTechnique = xEffect.Technique(VZ_MegaTextureEffect::kRenderTriMesh);
    real->BeginScene();
    ASSERT_TRUE(xTechnique.Begin(0));
    xRenderer.RenderMeshes(xList, xEffect, xEffect.Parameter(VZ_MegaTextureEffect::kTerrainTex));
    for (VZ_TriMeshGeometry* p : xList) EXPECT_EQ(p->m_uLastDraw, xRenderer.GetFrameCounter());
    EXPECT_EQ(xRenderer.GetCopyCount(), 5u);
    // The meshes that kept their slots draw again without a copy.
    std::vector<VZ_TriMeshGeometry*> xKept;
    for (VZ_TriMeshGeometry* p : xList) {
        if (p->m_iSlot >= 0) xKept.push_back(p);
    }
    ASSERT_EQ(xKept.size(), 2u);
    xRenderer.RenderMeshes(xKept, xEffect, xEffect.Parameter(VZ_MegaTextureEffect::kTerrainTex));
    EXPECT_EQ(xRenderer.GetCopyCount(), 5u);
    // A mesh bigger than the slots makes them grow rather than being skipped.
    xList[0]->m_xVertices.resize(10, xList[0]->m_xVertices[0]);
    xRenderer.RenderMeshes({xList[0]}, xEffect, xEffect.Parameter(VZ_MegaTextureEffect::kTerrainTex));
    EXPECT_EQ(xRenderer.GetVertexBufferSize(), 320u);
    EXPECT_EQ(xList[0]->m_uLastDraw, xRenderer.GetFrameCounter());
    xRenderer.DetachAll();
    for (VZ_TriMeshGeometry* p : xList) EXPECT_EQ(p->m_iSlot, -1);
    xTechnique.End();
    real->EndScene();
    xEffect.Release();
}

// A block held above the ground: it draws itself into the shadow map being rendered.
struct FloatingBlock : public VZ_Entity {
    D3DXMATRIX xWorld;
    FloatingBlock(const VZ_Vector3& vCentre, float fHalf)
        : VZ_Entity(nullptr, vCentre, 2.0f * fHalf, 2.0f * fHalf, 2.0f * fHalf)
    {
        D3DXMATRIX s, t;
        D3DXMatrixScaling(&s, fHalf, fHalf, fHalf);
        D3DXMatrixTranslation(&t, vCentre.x, vCentre.y, vCentre.z);
        D3DXMatrixMultiply(&xWorld, &s, &t);
    }
    INT RenderToShadowMap() override
    {
        VZ_ShadowMapManager::Current()->SetWorldMatrix(&xWorld, true);
        VZ_Rendering::DrawPrimitive2();
        return 0;
    }
    // The block in the frame: a stone cube, each face shaded by how much it faces the sun.
    void Draw(VZ_LinesEffect& xLines, IDirect3DTexture9* pxStone, const D3DXMATRIX& xViewProjection,
              const VZ_Vector3& vToSun) const
    {
        static const float kFaces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        std::vector<LineVertex> xVertices;
        for (const auto& n : kFaces) {
            const VZ_Vector3 vN(n[0], n[1], n[2]);
            // Two axes across the face.
            const VZ_Vector3 vA = n[1] != 0.0f ? VZ_Vector3(1, 0, 0) : VZ_Vector3(0, 1, 0);
            const VZ_Vector3 vB(vN.y * vA.z - vN.z * vA.y, vN.z * vA.x - vN.x * vA.z, vN.x * vA.y - vN.y * vA.x);
            const float fSun = std::max(0.0f, vN.x * vToSun.x + vN.y * vToSun.y + vN.z * vToSun.z);
            const int iShade = static_cast<int>(255.0f * std::min(1.0f, 0.45f + 0.6f * fSun));
            const DWORD dwColour = 0xFF000000u | (iShade << 16) | (iShade << 8) | iShade;
            const float c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            LineVertex xCorner[4];
            for (int k = 0; k < 4; ++k) {
                const VZ_Vector3 p = vN + vA * c[k][0] + vB * c[k][1];
                D3DXVECTOR3 vOut;
                const D3DXVECTOR3 vIn(p.x, p.y, p.z);
                D3DXVec3TransformCoord(&vOut, &vIn, &xWorld);
                xCorner[k] = {vOut.x, vOut.y, vOut.z, dwColour, c[k][0] * 0.25f + 0.5f, c[k][1] * 0.25f + 0.5f};
            }
            for (int k : {0, 1, 2, 0, 2, 3}) xVertices.push_back(xCorner[k]);
        }
        xLines.Parameter(VZ_LinesEffect::kWorldViewProjection).SetMatrix(&xViewProjection);
        xLines.Parameter(VZ_LinesEffect::kTexture).SetTexture(pxStone);
        xLines.Parameter(VZ_LinesEffect::kAlpha).SetFloat(1.0f);
        RenderEffectTechnique& xTechnique = xLines.Technique(VZ_LinesEffect::kOverrideAlpha);
        if (!xTechnique.Begin(0)) return;
        VZ_Rendering::SetFVF(0x142);
        VZ_Rendering::ForgetStreamAndIndices();
        VZ_Rendering::GetDevice()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(xVertices.size() / 3),
                                                   xVertices.data(), sizeof(LineVertex));
        VZ_Rendering::ForgetStreamAndIndices();
        xTechnique.End();
    }
};

TEST_F(TerrainFrame, GroundReceivesTheSunsShadowMaps)
{
    if (real == nullptr) GTEST_SKIP();
    RenderEffect::SetShaderModel(2);
    SetShadowMapCount(1);
    struct Restore {
        ~Restore()
        {
            SetShadowMapCount(0);
            RenderEffect::SetShaderModel(0);
            SetSceneLightDirection({0.0f, -1.0f, 0.0f});
            SetSceneCamera(VZ_SceneCamera());
        }
    } xRestore;

    // A gently rolling 128-metre square of fairway.
    auto Height = [](float x, float z) { return 0.15f * std::sin(x * 0.11f) * std::cos(z * 0.09f); };
    VZ_QTNode* pxRoot = ShapedGround(64.0f, 5, Height);
    HoleCourse xCourse;
    xCourse.pxRoot = pxRoot;
    xCourse.pxLines = &m_xLines;
    Area xArea;
    xArea.pxEntity = std::make_unique<VZ_Entity>();
    xArea.pxEntity->SetType(VZ_ENTITY_TYPE_HYBRID);
    xArea.pxEntity->SetBounds(VZ_AABB(VZ_Vector3(-64, 0, -64), VZ_Vector3(64, 0, 64)));
    xArea.xOutline = {{-64, 0, 64}, {64, 0, 64}, {64, 0, -64}, {-64, 0, -64}};
    xArea.pxTexture = Texture("Fairway");
    xArea.fScale = 9.0f;
    ASSERT_NE(xArea.pxTexture, nullptr);
    xCourse.xAreas.push_back(std::move(xArea));

    // The sun from the right and a little behind the camera; the block floats 3 m up.
    VZ_Vector3 vToSun(0.6f, 0.7f, -0.25f);
    vToSun.Normalise();
    SetSceneLightDirection(-vToSun);
    const VZ_SceneCamera xScene = VZ_SceneCamera::LookAt({2.0f, 7.0f, -24.0f}, {-1.0f, 0.0f, 2.0f}, 0.75f,
                                                         static_cast<float>(kWidth) / kHeight, 0.5f, 1000.0f);
    SetSceneCamera(xScene);
    VZ_TerrainCamera xCamera;
    xCamera.xView = xScene.xView;
    xCamera.xProjection = xScene.xProjection;
    xCamera.vPosition = xScene.vPosition;
    ExtractFrustum(xScene.xViewProjection, xCamera.axFrustum);
    FloatingBlock xBlock(VZ_Vector3(0.0f, 3.0f, 0.0f), 1.0f);
    IDirect3DTexture9* pxStone = Texture("Path");
    ASSERT_NE(pxStone, nullptr);
    const float t = 3.0f / vToSun.y;
    const VZ_Vector3 vShaded(-vToSun.x * t, 0.0f, -vToSun.z * t);
    const VZ_Vector3 vOpen(4.0f, 0.0f, -2.0f);

    VZ_ShadowMapManager xShadows(std::vector<float>{0.1f, 80.0f}, 1, 18);
    ASSERT_EQ(xShadows.GetSliceCount(), 1);
    VZ_MegaTexture xTexture(xCourse, VZ_MegaTexture::kMaxLevels, VZ_MegaTexture::kLevelExtents, 0, 0.0f);
    xTexture.Update(xCamera);

    VZ_RenderQTNode* pxTree = ViewTree(pxRoot, xCamera, 64.0f, 1000.0f);

    // Brightness where a ground point shows, with and without the manager.
    auto Frame = [&](VZ_ShadowMapManager* pxManager) {
        const std::vector<VZ_Entity*> xCasters = {&xBlock};
        real->BeginScene();
        if (pxManager) {
            ShadowRenderRequest xShadowRequest;
            xShadowRequest.xSceneBox = VZ_AABB(VZ_Vector3(-64, -1, -64), VZ_Vector3(64, 5, 64));
            xShadowRequest.pxEntities = &xCasters;
            pxManager->Render(xShadowRequest);
            pxManager->SetEffectTextures();
        }
        ClearForGround();
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        VZ_TerrainDrawRequest xRequest;
        xRequest.pxRoot = pxTree;
        xRequest.pxShadows = pxManager;
        xTexture.Draw(xRequest, xCamera, vToSun, 0xFF8890A0);
        xBlock.Draw(m_xLines, pxStone, xScene.xViewProjection, vToSun);
        real->EndScene();
        return RenderTest::ReadBackBuffer(real);
    };
    auto Brightness = [&](const std::vector<DWORD>& xPixels, const VZ_Vector3& p) {
        D3DXVECTOR3 vClip;
        const D3DXVECTOR3 vWorld(p.x, Height(p.x, p.z), p.z);
        D3DXVec3TransformCoord(&vClip, &vWorld, &xScene.xViewProjection);
        const int x = static_cast<int>((vClip.x * 0.5f + 0.5f) * kWidth);
        const int y = static_cast<int>((0.5f - vClip.y * 0.5f) * kHeight);
        EXPECT_TRUE(x >= 0 && x < static_cast<int>(kWidth) && y >= 0 && y < static_cast<int>(kHeight));
        const DWORD c = xPixels[std::clamp(y, 0, static_cast<int>(kHeight) - 1) * kWidth +
                                std::clamp(x, 0, static_cast<int>(kWidth) - 1)];
        return (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3.0f;
    };
    const std::vector<DWORD> xSunny = Frame(nullptr);
    const std::vector<DWORD> xShadowed = Frame(&xShadows);
    SaveFrame("terrain_block_shadow.png");

    // The block's shadow darkens the ground under it; the open ground and the same spot drawn
    // without the manager stay in the sun.
    EXPECT_LT(Brightness(xShadowed, vShaded), 0.8f * Brightness(xShadowed, vOpen));
    EXPECT_LT(Brightness(xShadowed, vShaded), 0.8f * Brightness(xSunny, vShaded));
    EXPECT_NEAR(Brightness(xShadowed, vOpen), Brightness(xSunny, vOpen), 6.0f);

    FreeHole(pxRoot);
}

TEST_F(TerrainFrame, GolfHoleFromThePlayersEye)
{
    HoleCourse xCourse;
    VZ_QTNode* pxRoot = nullptr;
    if (!MakeHole(xCourse, pxRoot)) return;

    // The player on the tee, eyes 1.7 m above the ground, looking at the green.
    const VZ_TerrainCamera xCamera = LookingCamera(D3DXVECTOR3(1.0f, HoleHeight(1.0f, 4.0f) + 1.7f, 4.0f),
                                                   D3DXVECTOR3(20.0f, HoleHeight(20.0f, 250.0f) - 4.0f, 250.0f), 0.75f);

    VZ_MegaTexture xTexture(xCourse, VZ_MegaTexture::kMaxLevels, VZ_MegaTexture::kLevelExtents, 0, 0.0f);
    ASSERT_NE(xTexture.GetWorldTexture(), nullptr);
    xTexture.Update(xCamera);
    const int iPainted = xTexture.GetStripsPainted();
    EXPECT_GE(iPainted, VZ_MegaTexture::kMaxLevels);
    // Standing still paints nothing more.
    xTexture.Update(xCamera);
    EXPECT_EQ(xTexture.GetStripsPainted(), iPainted);

    VZ_RenderQTNode* pxTree = ViewTree(pxRoot, xCamera, 512.0f, 3000.0f);

    VZ_TerrainDrawRequest xRequest;
    xRequest.pxRoot = pxTree;
    real->BeginScene();
    ClearForGround();
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Vector3 vToSun(-0.4f, 0.75f, -0.5f);
    vToSun.Normalise();
    xTexture.Draw(xRequest, xCamera, vToSun, 0xFF8890A0);
    real->EndScene();

    SaveFrame("terrain_golf_hole.png");

    // The ground fills the lower half and is green; the sky stays above the horizon.
    const std::vector<DWORD> xPixels = RenderTest::ReadBackBuffer(real);
    const DWORD dwGround = xPixels[(kHeight - 20) * kWidth + kWidth / 2];
    EXPECT_GT((dwGround >> 8) & 0xFF, (dwGround >> 16) & 0xFF);
    EXPECT_EQ(xPixels[5 * kWidth + kWidth / 2], 0xFF9CC3E6u);

    // The editor's view and the water's reflected view draw the same ground: green under the
    // camera, the sky untouched; the wireframe shows light lines over the cleared target.
    auto Frame = [&](const std::function<void()>& fnDraw) {
        real->BeginScene();
        ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF9CC3E6, 1.0f, 0);
        fnDraw();
        real->EndScene();
        return RenderTest::ReadBackBuffer(real);
    };
    for (const std::vector<DWORD>& xView :
         {Frame([&] { xTexture.DrawEditor(pxTree, false, xCamera, 0xFF8890A0); }),
          Frame([&] { xTexture.Render(pxTree, nullptr, xCamera, vToSun, 0xFF8890A0); })}) {
        const DWORD dw = xView[(kHeight - 20) * kWidth + kWidth / 2];
        EXPECT_GT((dw >> 8) & 0xFF, (dw >> 16) & 0xFF);
        EXPECT_GT((dw >> 8) & 0xFF, dw & 0xFF);
        EXPECT_EQ(xView[5 * kWidth + kWidth / 2], 0xFF9CC3E6u);
    }
    const std::vector<DWORD> xWire = Frame([&] { xTexture.DrawEditor(pxTree, true, xCamera, 0xFF8890A0); });
    int iLines = 0, iSky = 0;
    for (int x = 0; x < static_cast<int>(kWidth); ++x) {
        const DWORD dw = xWire[(kHeight - 20) * kWidth + x];
        iLines += dw != 0xFF9CC3E6u && ((dw >> 8) & 0xFF) > 200;
        iSky += dw == 0xFF9CC3E6u;
    }
    EXPECT_GT(iLines, 5);
    EXPECT_GT(iSky, 5);  // lines, not filled triangles

    FreeHole(pxRoot);
}

// Where the camera stands beyond every line (an editor flying off the course) the finer levels
// draw no line at all: the ground under it is the course's own ground colour, not black.
// The picture of the whole course is painted once, into a managed copy with its mipmaps, which
// a device reset does not take.
TEST_F(TerrainFrame, TheWorldPictureIsAManagedCopyThatOutlivesADeviceReset)
{
    HoleCourse xCourse;
    VZ_QTNode* pxRoot = nullptr;
    if (!MakeHole(xCourse, pxRoot)) return;
    VZ_MegaTexture xTexture(xCourse, VZ_MegaTexture::kMaxLevels, VZ_MegaTexture::kLevelExtents, 0, 0.0f);
    IDirect3DTexture9* pxWorld = xTexture.GetWorldTexture();
    ASSERT_NE(pxWorld, nullptr);
    D3DSURFACE_DESC xDesc;
    ASSERT_EQ(pxWorld->GetLevelDesc(0, &xDesc), D3D_OK);
    EXPECT_EQ(xDesc.Pool, D3DPOOL_MANAGED);
    EXPECT_NE(xDesc.Usage & D3DUSAGE_AUTOGENMIPMAP, 0u);
    D3DLOCKED_RECT xLocked;
    ASSERT_EQ(pxWorld->LockRect(0, &xLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const DWORD dwMiddle = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(xLocked.pBits) +
                                                          xDesc.Height / 2 * xLocked.Pitch)[xDesc.Width / 2];
    pxWorld->UnlockRect(0);
    EXPECT_NE(dwMiddle & 0x00FFFFFF, 0u);  // the rough, painted

    xTexture.InvalidateDeviceObjects();
    EXPECT_EQ(xTexture.GetWorldTexture(), pxWorld);
    EXPECT_EQ(xTexture.GetLevel(0).pxTexture, nullptr);
    xTexture.RestoreDeviceObjects(LookingCamera(D3DXVECTOR3(0, 20, 0), D3DXVECTOR3(0, 0, 50), 0.75f));
    EXPECT_EQ(xTexture.GetWorldTexture(), pxWorld);
    EXPECT_NE(xTexture.GetLevel(0).pxTexture, nullptr);
    FreeHole(pxRoot);

    // Without ground there is no world picture, but the levels' render targets still go.
    HoleCourse xNoGround;
    VZ_MegaTexture xBare(xNoGround, VZ_MegaTexture::kMaxLevels, VZ_MegaTexture::kLevelExtents, 0, 0.0f);
    EXPECT_EQ(xBare.GetWorldTexture(), nullptr);
    ASSERT_NE(xBare.GetLevel(0).pxTexture, nullptr);
    xBare.InvalidateDeviceObjects();
    EXPECT_EQ(xBare.GetLevel(0).pxTexture, nullptr);
}

// A round's set-up makes the texture under its loading screen: between the long parts of the
// making (the world picture painted, its managed copy made, filled, the levels' targets made)
// the course is asked to keep its progress showing, each time outside any scene with the back
// buffer as the target, so that a loading frame can draw there.
TEST_F(TerrainFrame, TheTextureLetsTheLoadProgressDrawBetweenItsLongParts)
{
    struct ShowingCourse : HoleCourse {
        void KeepShowingProgress() override
        {
            IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
            IDirect3DSurface9 *pxTarget = nullptr, *pxBack = nullptr;
            pxDevice->GetRenderTarget(0, &pxTarget);
            pxDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pxBack);
            const bool bSceneFree = SUCCEEDED(pxDevice->BeginScene());
            if (bSceneFree) {
                pxDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffff00ffu, 1.0f, 0);
                pxDevice->EndScene();
            }
            if (pxTarget == pxBack && pxTarget != nullptr && bSceneFree) ++iDrawable;
            ++iCalls;
            if (pxTarget) pxTarget->Release();
            if (pxBack) pxBack->Release();
        }
        int iCalls = 0, iDrawable = 0;
    };
    // The world picture made with a loading frame at each turn (the back buffer cleared) is the
    // one made without.
    const auto worldPicture = [&](HoleCourse& xCourse) {
        std::vector<DWORD> pixels;
        VZ_QTNode* pxRoot = nullptr;
        if (!MakeHole(xCourse, pxRoot)) return pixels;
        {
            VZ_MegaTexture xTexture(xCourse, VZ_MegaTexture::kMaxLevels, VZ_MegaTexture::kLevelExtents, 0, 0.0f);
            IDirect3DTexture9* pxWorld = xTexture.GetWorldTexture();
            D3DSURFACE_DESC xDesc{};
            D3DLOCKED_RECT xLocked{};
            if (pxWorld && SUCCEEDED(pxWorld->GetLevelDesc(0, &xDesc)) &&
                SUCCEEDED(pxWorld->LockRect(0, &xLocked, nullptr, D3DLOCK_READONLY))) {
                for (UINT y = 0; y < xDesc.Height; ++y) {
                    const DWORD* pdwRow = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(xLocked.pBits) +
                                                                         static_cast<size_t>(y) * xLocked.Pitch);
                    pixels.insert(pixels.end(), pdwRow, pdwRow + xDesc.Width);
                }
                pxWorld->UnlockRect(0);
            }
        }
        FreeHole(pxRoot);
        return pixels;
    };
    ShowingCourse xCourse;
    const std::vector<DWORD> xShowing = worldPicture(xCourse);
    ASSERT_FALSE(xShowing.empty());
    // The picture painted, the copy made, read back, filled, the levels' targets made.
    EXPECT_GE(xCourse.iCalls, 5);
    EXPECT_EQ(xCourse.iDrawable, xCourse.iCalls) << "asked inside a scene or with another target";
    HoleCourse xPlain;
    EXPECT_EQ(worldPicture(xPlain), xShowing);
}

TEST_F(TerrainFrame, GroundBeyondEveryLineTakesTheCoursesGroundColour)
{
    struct OffCourse : HoleCourse {
        DWORD BackgroundColour() const override { return 0xFF3E6A2C; }
    } xCourse;
    VZ_QTNode* pxRoot = nullptr;
    if (!MakeHole(xCourse, pxRoot)) return;
    xCourse.xAreas.erase(xCourse.xAreas.begin());  // no rough over the whole square

    const VZ_TerrainCamera xCamera = LookingCamera(D3DXVECTOR3(300.0f, HoleHeight(300.0f, -300.0f) + 30.0f, -300.0f),
                                                   D3DXVECTOR3(300.0f, 0.0f, -290.0f), 0.75f);
    VZ_MegaTexture xTexture(xCourse, VZ_MegaTexture::kMaxLevels, VZ_MegaTexture::kLevelExtents, 0, 0.0f);
    xTexture.Update(xCamera);
    real->BeginScene();
    ClearForGround();
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    xTexture.DrawEditor(ViewTree(pxRoot, xCamera, 512.0f, 3000.0f), false, xCamera, 0xFF8890A0);
    real->EndScene();
    const std::vector<DWORD> xPixels = RenderTest::ReadBackBuffer(real);
    const DWORD dw = xPixels[(kHeight - 20) * kWidth + kWidth / 2];
    EXPECT_GT((dw >> 8) & 0xFF, 40u) << std::hex << dw;
    EXPECT_GT((dw >> 8) & 0xFF, (dw >> 16) & 0xFF) << std::hex << dw;
    EXPECT_GT((dw >> 8) & 0xFF, dw & 0xFF) << std::hex << dw;

    FreeHole(pxRoot);
}

// The tree here is refined from a view that sees everything (as the mirror's tree, refined less
// often than it is drawn) down to its finest cells, so that the draws (one per 1024 vertices)
// count the ground drawn: only the draw's own sphere test can leave nodes out.
TEST_F(TerrainFrame, TheGroundDrawsOnlyTheNodesInTheCamerasView)
{
    HoleCourse xCourse;
    VZ_QTNode* pxRoot = nullptr;
    if (!MakeHole(xCourse, pxRoot)) return;

    // At the course's south edge, looking north over the hole or south off the course.
    const D3DXVECTOR3 vEye(0.0f, HoleHeight(0.0f, -490.0f) + 1.7f, -490.0f);
    const VZ_TerrainCamera xToward = LookingCamera(vEye, D3DXVECTOR3(vEye.x, vEye.y - 0.1f, vEye.z + 1.0f), 0.75f);
    const VZ_TerrainCamera xAway = LookingCamera(vEye, D3DXVECTOR3(vEye.x, vEye.y - 0.1f, vEye.z - 1.0f), 0.75f);
    VZ_TerrainCamera xWhole = xToward;
    for (VZ_Plane& xPlane : xWhole.axFrustum) xPlane = VZ_Plane(0.0f, 1.0f, 0.0f, 1e6f);

    VZ_MegaTexture xTexture(xCourse, VZ_MegaTexture::kMaxLevels, VZ_MegaTexture::kLevelExtents, 0, 0.0f);
    ASSERT_NE(xTexture.GetWorldTexture(), nullptr);
    xTexture.Update(xToward);
    VZ_TerrainDrawRequest xRequest;
    xRequest.pxRoot = ViewTree(pxRoot, xWhole, 512.0f, 3000.0f, 1e6f);
    VZ_Vector3 vToSun(-0.4f, 0.75f, -0.5f);
    vToSun.Normalise();
    auto Draws = [&](const VZ_TerrainCamera& xCamera, const char* pszFrame) {
        Platform::ResetDeviceStateCounters(real);
        real->BeginScene();
        ClearForGround();
        VZ_Rendering::SetCullMode(D3DCULL_NONE);
        xTexture.Draw(xRequest, xCamera, vToSun, 0xFF8890A0);
        real->EndScene();
        Platform::VZDeviceStateCounters xCounters;
        EXPECT_TRUE(Platform::GetDeviceStateCounters(real, xCounters));
        if (pszFrame) SaveFrame(pszFrame);
        return xCounters.draws;
    };
    const uint64_t uWhole = Draws(xWhole, nullptr);
    const std::vector<DWORD> xWholePixels = RenderTest::ReadBackBuffer(real);
    const uint64_t uToward = Draws(xToward, "terrain_culled_toward.png");
    const std::vector<DWORD> xTowardPixels = RenderTest::ReadBackBuffer(real);
    const uint64_t uAway = Draws(xAway, nullptr);
    // Looking over the hole the wedge in view is a fraction of the course; looking off it,
    // only the strip behind the edge and the ground under the camera are left.
    EXPECT_LT(uToward, uWhole * 3 / 4) << uToward << " of " << uWhole;
    EXPECT_LT(uAway, uToward / 3) << uAway << " against " << uToward;
    // What is left out is what the camera could not see: the picture is the one drawn with
    // every node, ground in its lower part.
    EXPECT_TRUE(xTowardPixels == xWholePixels);
    const DWORD dwGround = xTowardPixels[(kHeight - 20) * kWidth + kWidth / 2];
    EXPECT_GT((dwGround >> 8) & 0xFF, (dwGround >> 16) & 0xFF);

    FreeHole(pxRoot);
}

TEST(MegaTextureOverlay, TheImageCornersLandOnTheTextureCornersWhereverItIsTurned)
{
    for (float fTurn : {0.0f, 0.7f, -2.0f}) {
        VZ_TerrainOverlay xOverlay;
        xOverlay.fCentreX = 30.0f;
        xOverlay.fCentreZ = -12.0f;
        xOverlay.fWidth = 200.0f;
        xOverlay.fDepth = 80.0f;
        xOverlay.fRotation = fTurn;
        const D3DXMATRIX xMap = VZ_MegaTexture::OverlayTransformation(xOverlay);
        // The image's corners as placed: local (-w/2, +d/2) is its north-west corner, turned
        // with the world rotation about y and moved to the centre.
        D3DXMATRIX xTurn;
        D3DXMatrixRotationY(&xTurn, fTurn);
        const struct {
            float x, z, u, v;
        } axCorners[] = {{-100, 40, 0, 0}, {100, 40, 1, 0}, {-100, -40, 0, 1}, {100, -40, 1, 1}, {0, 0, 0.5f, 0.5f}};
        for (const auto& c : axCorners) {
            D3DXVECTOR3 vPlaced;
            const D3DXVECTOR3 vLocal(c.x, 0.0f, c.z);
            D3DXVec3TransformCoord(&vPlaced, &vLocal, &xTurn);
            const D3DXVECTOR3 vWorld(vPlaced.x + 30.0f, 7.0f, vPlaced.z - 12.0f);  // any height
            D3DXVECTOR3 vUV;
            D3DXVec3TransformCoord(&vUV, &vWorld, &xMap);
            EXPECT_NEAR(vUV.x, c.u, 1e-4f) << fTurn;
            EXPECT_NEAR(vUV.y, c.v, 1e-4f) << fTurn;
        }
    }
}

// The editor's height mode over the hole: the height layer draws the ground through its own
// terrain texture and lays the course plan (the blueprint) over it, its lines on the painted
// fairway, green, bunker and pond.
TEST_F(TerrainFrame, HeightLayerLaysTheBlueprintOverTheGround)
{
    HoleCourse xCourse;
    VZ_QTNode* pxRoot = nullptr;
    if (!MakeHole(xCourse, pxRoot)) return;

    // The plan: off-white paper with a faint grid and the hole's outlines in blue ink, drawn
    // where the overlay's placement puts each texel on the course.
    VZ_TerrainOverlay xPlan;
    xPlan.fCentreX = 10.0f;
    xPlan.fCentreZ = 170.0f;
    xPlan.fWidth = 240.0f;
    xPlan.fDepth = 420.0f;
    xPlan.fRotation = 0.15f;
    xPlan.fOpacity = 0.55f;
    constexpr UINT kSize = 512;
    IDirect3DTexture9* pxPlan = nullptr;
    ASSERT_EQ(real->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pxPlan, nullptr), D3D_OK);
    m_xTextures.push_back(pxPlan);
    {
        D3DLOCKED_RECT xLocked;
        ASSERT_EQ(pxPlan->LockRect(0, &xLocked, nullptr, 0), D3D_OK);
        D3DXMATRIX xTurn;
        D3DXMatrixRotationY(&xTurn, xPlan.fRotation);
        struct Outline {
            float cx, cz, rx, rz, turn;
        };
        const Outline axOutlines[] = {{12.0f, 170.0f, 30.0f, 150.0f, -0.08f},
                                      {-45.0f, 170.0f, 32.0f, 22.0f, 0.3f},
                                      {25.0f, 300.0f, 18.0f, 15.0f, 0.0f},
                                      {45.0f, 275.0f, 11.0f, 5.5f, 0.5f},
                                      {12.0f, 165.0f, 48.0f, 175.0f, -0.08f}};
        for (UINT j = 0; j < kSize; ++j) {
            DWORD* pdwRow = reinterpret_cast<DWORD*>(static_cast<BYTE*>(xLocked.pBits) + j * xLocked.Pitch);
            for (UINT i = 0; i < kSize; ++i) {
                const float u = (i + 0.5f) / kSize, v = (j + 0.5f) / kSize;
                const D3DXVECTOR3 vLocal((u - 0.5f) * xPlan.fWidth, 0.0f, (0.5f - v) * xPlan.fDepth);
                D3DXVECTOR3 w;
                D3DXVec3TransformCoord(&w, &vLocal, &xTurn);
                w.x += xPlan.fCentreX;
                w.z += xPlan.fCentreZ;
                DWORD dw = 0xFFF3EEDC;                            // paper
                if (i % 32 == 0 || j % 32 == 0) dw = 0xFFC9D6E8;  // grid
                for (const Outline& o : axOutlines) {
                    const float dx = w.x - o.cx, dz = w.z - o.cz;
                    const float ex = dx * std::cos(o.turn) + dz * std::sin(o.turn);
                    const float ez = -dx * std::sin(o.turn) + dz * std::cos(o.turn);
                    const float r = std::hypot(ex / o.rx, ez / o.rz);
                    if (std::fabs(r - 1.0f) * std::min(o.rx, o.rz) < 0.9f) dw = 0xFF1F3F9F;  // ink
                }
                pdwRow[i] = dw;
            }
        }
        pxPlan->UnlockRect(0);
    }
    xPlan.pxTexture = pxPlan;

    // The editor's camera high behind the tee, looking down the hole.
    const VZ_TerrainCamera xCamera =
        LookingCamera(D3DXVECTOR3(-20.0f, 95.0f, -70.0f), D3DXVECTOR3(18.0f, 0.0f, 190.0f), 0.9f);

    std::vector<DWORD> xPlain, xWithPlan;
    {
        VZ_HeightLayer xLayer;
        xLayer.SetTerrain(pxRoot, VZ_AABB(VZ_Vector3(-512, -100, -512), VZ_Vector3(512, 100, 512)));
        xLayer.CreateMegaTexture(xCourse);
        ASSERT_NE(xLayer.GetMegaTexture(), nullptr);
        xLayer.SetCamera(xCamera);
        xLayer.SetDetail(10.0f);
        xLayer.ReapplyEdit();
        EXPECT_TRUE(xLayer.IsRefreshed());
        auto Frame = [&] {
            real->BeginScene();
            ClearForGround();
            xLayer.Render(false, 0xFF8890A0);
            real->EndScene();
            return RenderTest::ReadBackBuffer(real);
        };
        xPlain = Frame();
        xLayer.SetBlueprint(&xPlan);
        xWithPlan = Frame();
        SaveFrame("height_layer_blueprint.png");
        // A wireframe view shows the mesh, not the plan.
        xLayer.DropMegaTexture();
        EXPECT_EQ(xLayer.GetMegaTexture(), nullptr);
    }

    // Where the plan lies the ground turns towards its paper (bluer, brighter); outside it, and
    // in the sky, nothing changes.
    int iPaler = 0, iChangedOutside = 0;
    for (UINT y = kHeight / 2; y < kHeight; ++y) {
        for (UINT x = 0; x < kWidth; ++x) {
            const DWORD a = xPlain[y * kWidth + x], b = xWithPlan[y * kWidth + x];
            iPaler += (b & 0xFF) > (a & 0xFF) + 40;
        }
    }
    for (UINT x = 0; x < kWidth; ++x) iChangedOutside += xPlain[5 * kWidth + x] != xWithPlan[5 * kWidth + x];
    EXPECT_GT(iPaler, static_cast<int>(kWidth * kHeight / 8));
    EXPECT_EQ(iChangedOutside, 0);

    FreeHole(pxRoot);
}

// The height mode's main edit seen as the player would: a mound raised by the slider's amount
// inside a red circle round the green, the ground between it and the yellow circle rising by
// the S-curve, the terrain texture painted over the new shape.
TEST_F(TerrainFrame, HeightLayerRaisesAMoundInsideTheRedLine)
{
    HoleCourse xCourse;
    VZ_QTNode* pxRoot = nullptr;
    if (!MakeHole(xCourse, pxRoot)) return;
    const VZ_Vector3 vCentre(25.0f, 0.0f, 290.0f);
    const float fRed = 22.0f, fYellow = 60.0f, fRaise = 12.0f;
    const VZ_AABB xRedBox(vCentre - VZ_Vector3(fRed, 200, fRed), vCentre + VZ_Vector3(fRed, 200, fRed));
    const VZ_AABB xYellowBox(vCentre - VZ_Vector3(fYellow, 200, fYellow), vCentre + VZ_Vector3(fYellow, 200, fYellow));
    auto Distance = [vCentre](const VZ_Vector3& p) { return std::hypot(p.x - vCentre.x, p.z - vCentre.z); };
    ASSERT_TRUE(pxRoot->RefineUnderBox(xYellowBox, 4.0f));
    const float fBefore = pxRoot->GetHeight(vCentre.x, vCentre.z);
    const float fBandBefore = pxRoot->GetHeight(vCentre.x + 40.0f, vCentre.z);
    {
        VZ_HeightLayer xLayer;
        xLayer.SetTerrain(pxRoot, VZ_AABB(VZ_Vector3(-512, -100, -512), VZ_Vector3(512, 100, 512)));
        const VZ_QTNode::LineTest fnRed = [&](const VZ_Vector3& p) { return Distance(p) < fRed; };
        const VZ_QTNode::LineTest fnYellow = [&](const VZ_Vector3& p) { return Distance(p) < fYellow; };
        xLayer.SelectByLines(
            fnRed, xRedBox, &fnYellow, xYellowBox,
            [&](const VZ_Vector3& p) { return (Distance(p) - fRed) / (fYellow - fRed); },
            VZ_HeightLayer::FALLOFF_S_CURVE);
        xLayer.RaiseSelection(fRaise);
        EXPECT_NEAR(pxRoot->GetHeight(vCentre.x, vCentre.z), fBefore + fRaise, 1e-3f);
        const float fBandRise = pxRoot->GetHeight(vCentre.x + 40.0f, vCentre.z) - fBandBefore;
        EXPECT_GT(fBandRise, 0.5f);
        EXPECT_LT(fBandRise, fRaise - 0.5f);

        xLayer.CreateMegaTexture(xCourse);
        ASSERT_NE(xLayer.GetMegaTexture(), nullptr);
        xLayer.SetCamera(LookingCamera(D3DXVECTOR3(-45.0f, 40.0f, 200.0f), D3DXVECTOR3(25.0f, 8.0f, 290.0f), 0.9f));
        xLayer.SetDetail(10.0f);
        xLayer.ReapplyEdit();
        real->BeginScene();
        ClearForGround();
        xLayer.Render(false, 0xFF8890A0);
        real->EndScene();
        SaveFrame("height_layer_mound.png");
        xLayer.ClearMarks(false);
        xLayer.DropMegaTexture();
    }
    FreeHole(pxRoot);
}
}  // namespace VZR
