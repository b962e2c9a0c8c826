// VZ_MegaTexture: textures the whole course ground through a stack of square clip-map levels
// centred near the camera (finest first: 10, 25, 50, 125, 250, 500 and 1000 metres across)
// and, beyond the coarsest, one top-down world texture of the whole course.
//
// The levels are drawn by painting the course's areas from above into render targets. When the
// camera moves, each level moves in whole texels and only the strips that came into view are
// painted (into a work target) and copied into the level with wrap-around, so a level is never
// redrawn whole while the camera moves smoothly. The ground comes from the render quadtree, one
// ring (level) at a time, into a ring of four 1024-vertex blocks; stencil keeps each pixel to
// the finest ring that covers it. The course triangle meshes are drawn first through the
// triangle-mesh renderer with the same effect.
//
// Owner: the play layer or the editor's height layer. The course and the camera are borrowed.
// Device objects live in the default pool (InvalidateDeviceObjects / RestoreDeviceObjects);
// the world texture is managed. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"
#include "render/VZ_MegaTextureEffect.h"
#include "terrain/VZ_RenderQTNode.h"

namespace VZR {
class VZ_Entity;
class VZ_QTNode;
class VZ_ShadowMapManager;
class VZ_TriMeshGeometry;
class VZ_TriMeshRenderer;

// What the terrain texture needs of the course.
class VZ_MegaTextureCourse {
public:
    virtual ~VZ_MegaTextureCourse() = default;
    virtual const VZ_QTNode* GetTerrainRoot() const = 0;
    // The course's line list, in drawing order.
    virtual int GetLineCount() const = 0;
    virtual VZ_Entity* GetLine(int i) const = 0;
    // Paints the line's filled area (mode 2: opaque, seen from above) with the view-projection.
    virtual void DrawLineArea(VZ_Entity* pxLine, int iMode, DWORD dwColour, const D3DXMATRIX& xViewProjection) = 0;
    // Paints the whole course from above for the world texture.
    virtual void DrawWorld(const D3DXMATRIX& xViewProjection) = 0;
    // The colour of the ground no line paints. A level lying wholly beyond the course's lines
    // draws none of them, so it starts from this colour, not from black.
    virtual DWORD BackgroundColour() const { return 0; }
    // Writes the course's draped batch for a node marked VZ_QTN_DRAPED_BATCH, drawn instead of
    // the node's fan; texture coordinates run over the terrain square. None by default.
    virtual void DrawBatches(const VZ_QTNode* pxNode, const VZ_AABB& xTerrainSquare, VZ_TerrainVertexSink& xSink) {}
    // Called between the long parts of the texture's making (the world picture painted, its
    // managed copy made, the picture read back, the copy filled, the levels' targets made),
    // outside any scene and with the back buffer as the render target, so that a load's progress
    // display can draw. Nothing by default.
    virtual void KeepShowingProgress() {}
};

// The camera of the frame: where it is and how it projects.
struct VZ_TerrainCamera {
    D3DXMATRIX xView;
    D3DXMATRIX xProjection;
    VZ_Vector3 vPosition;
    float fNear = 0.5f;
    float fFar = 5000.0f;
    VZ_Plane axFrustum[6] = {};
};

// One play draw.
struct VZ_TerrainDrawRequest {
    VZ_RenderQTNode* pxRoot = nullptr;
    // The sun's shadow maps the ground receives (their maps already bound by the manager's
    // SetEffectTextures), or none: the ground is then drawn in full sun.
    VZ_ShadowMapManager* pxShadows = nullptr;
    IDirect3DTexture9* pxOverlay = nullptr;
    D3DXMATRIX xOverlayTransformation;
    std::vector<VZ_TriMeshGeometry*> xMeshes;
    VZ_TriMeshRenderer* pxMeshRenderer = nullptr;
    bool bStencilClear = true;
    bool bDrawBlends = false;
    bool bHeightMode = false;
    float fZeroHeight = 0.0f;
};

// An image laid flat over the ground in the editor's view (the blueprint): its centre, its
// width along x and depth along z before it turns about the vertical axis by the rotation
// (radians, the same turn as a world rotation about y). Texture borrowed.
struct VZ_TerrainOverlay {
    IDirect3DTexture9* pxTexture = nullptr;
    float fOpacity = 0.5f;  // 0 invisible .. 1 opaque
    float fCentreX = 0.0f;
    float fCentreZ = 0.0f;
    float fWidth = 1000.0f;
    float fDepth = 1000.0f;
    float fRotation = 0.0f;
};

// A strip of a level to paint: its ground box and where it goes in the level's texture.
struct VZ_MegaTextureStrip {
    VZ_AABB xBox;
    float fTargetU = 0.0f;
    float fTargetV = 0.0f;
    int iWidth = 0;
    int iHeight = 0;
};

// A piece of a wrapped copy: source rectangle in the work target, destination in the level.
struct VZ_WrappedPiece {
    RECT xSource;
    RECT xDestination;
};

class VZ_MegaTexture {
public:
    static constexpr int kMaxLevels = 7;
    static constexpr float kSafetyScalar = 0.95f;
    static const float kLevelExtents[kMaxLevels];
    static constexpr int kVertexRing = 4096;
    static constexpr int kVertexBlock = 1024;

    struct Level {
        float fExtent = 0.0f;
        float fHalfExtent = 0.0f;
        float fCentreX = 0.0f;
        float fCentreZ = 0.0f;
        IDirect3DTexture9* pxTexture = nullptr;
        IDirect3DSurface9* pxSurface = nullptr;
        UINT uTextureSize = 0;
        VZ_AABB xAreaBox;
        VZ_AABB xSafeBox;
        std::vector<VZ_Entity*> xLines;  // capacity: the course's line count at creation or reset
        int iLineCount = 0;
        float fCentreU = 0.5f, fCentreV = 0.5f, fSize = 0.5f;
    };

    // Creates the world texture, the levels' textures, the vertex buffer and loads "MT.fX" from
    // the effects archive (a failure is logged and the object stays in use).
    VZ_MegaTexture(VZ_MegaTextureCourse& xCourse, int iLevelCount, const float* pfExtents, int iOverlay,
                   float fOverlayBlend);
    ~VZ_MegaTexture();
    VZ_MegaTexture(const VZ_MegaTexture&) = delete;
    VZ_MegaTexture& operator=(const VZ_MegaTexture&) = delete;

    // Re-centres the levels on the camera and paints what moved into view.
    void Update(const VZ_TerrainCamera& xCamera);
    void Draw(const VZ_TerrainDrawRequest& xRequest, const VZ_TerrainCamera& xCamera, const VZ_Vector3& vToSun,
              DWORD dwAmbient);
    // The editor's view: every ring, no fog, a fixed light from over the viewer's shoulder,
    // plain or as a wireframe; a solid view lays the overlay over the ground when it has a
    // texture. Nothing is drawn without a terrain root and its corners.
    void DrawEditor(VZ_RenderQTNode* pxRoot, bool bWireframe, const VZ_TerrainCamera& xCamera, DWORD dwAmbient,
                    const VZ_TerrainOverlay* pxOverlay = nullptr);
    // World position to the overlay's texture coordinates: its north-west corner (min x, max z
    // before the turn) at (0, 0), its south-east corner at (1, 1).
    static D3DXMATRIX OverlayTransformation(const VZ_TerrainOverlay& xOverlay);
    // The reflected view of the water: the whole tree in one ring with the world texture alone.
    void Render(VZ_RenderQTNode* pxRoot, VZ_ShadowMapManager* pxShadows, const VZ_TerrainCamera& xCamera,
                const VZ_Vector3& vToSun, DWORD dwAmbient);
    void InvalidateDeviceObjects();
    void RestoreDeviceObjects(const VZ_TerrainCamera& xCamera);
    void ResetLevels();

    void SetDrawBlendLines(bool b) { m_bDrawBlendLines = b; }
    int GetLevelCount() const { return static_cast<int>(m_xLevels.size()); }
    const Level& GetLevel(int i) const { return m_xLevels[i]; }
    IDirect3DTexture9* GetWorldTexture() const { return m_pxWorldTexture; }
    VZ_MegaTextureEffect& GetEffect() { return m_xEffect; }
    // Strips painted since creation (a test's view of the update).
    int GetStripsPainted() const { return m_iStripsPainted; }

    // The strips that a move of the level to the focus uncovers (the level is moved).
    static void MoveLevel(Level& xLevel, float fFocusX, float fFocusZ, UINT uTextureSize,
                          std::vector<VZ_MegaTextureStrip>& xStrips);
    // The rectangle (x, y, w, h) of a W x H texture split where it wraps: 1, 2 or 4 pieces.
    static void WrapPieces(int x, int y, int w, int h, int W, int H, std::vector<VZ_WrappedPiece>& xOut);
    static void SetBoxes(Level& xLevel);

private:
    void CreateVB();
    void CreateTextures();
    void CreateWorldTexture();
    void CollectLevelLines(Level& xLevel);
    void RenderLevelRect(Level& xLevel, const VZ_MegaTextureStrip& xStrip, const VZ_TerrainCamera& xCamera);
    void RenderDetailTexture(Level& xLevel, const VZ_TerrainCamera& xCamera);
    void DrawLevelLines(Level& xLevel, const D3DXMATRIX& xViewProjection, bool bSkipBlends);
    D3DXMATRIX TopDown(const VZ_AABB& xBox, const VZ_TerrainCamera& xCamera) const;
    VZ_AABB CourseBounds() const;
    void DrawRings(VZ_RenderQTNode* pxRoot, const VZ_AABB& xCourse, const VZ_Plane* pxFrustum);
    // The rings under the stencil (each pixel to the finest ring) with the technique, and the
    // states put back; the stencil is cleared first when asked and always after. Nodes whose
    // sphere lies outside the camera's frustum are skipped.
    void DrawTerrain(VZ_RenderQTNode* pxRoot, const VZ_AABB& xCourse, const VZ_TerrainCamera& xCamera,
                     RenderEffectTechnique& xTechnique, bool bStencilClear, bool bStencilOffAfter);
    void SetLight(const VZ_Vector3& vToLight, const VZ_TerrainCamera& xCamera, DWORD dwAmbient, float fAmbientScale);
    void ReleaseDeviceObjects();

    VZ_MegaTextureCourse& m_xCourse;
    std::vector<Level> m_xLevels;
    IDirect3DTexture9* m_pxWorkTexture = nullptr;
    IDirect3DSurface9* m_pxWorkSurface = nullptr;
    ID3DXRenderToSurface* m_pxWorkRenderToSurfaceInterface = nullptr;
    IDirect3DTexture9* m_pxWorldTexture = nullptr;
    IDirect3DVertexBuffer9* m_pxVertexBuffer = nullptr;
    int m_iStartVertex = 0;
    bool m_bLost = false;
    VZ_MegaTextureEffect m_xEffect;
    bool m_bReset = true;
    float m_fLastFocusX = 0.0f;
    float m_fLastFocusZ = 0.0f;
    DWORD m_dwCopyFilter = D3DTEXF_NONE;
    bool m_bDrawBlendLines = false;
    int m_iStripsPainted = 0;
};
}  // namespace VZR
