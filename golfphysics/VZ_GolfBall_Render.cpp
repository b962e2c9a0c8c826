// Drawing the ball: the current golfer's ball rolls with its orientation and grows with distance
// so that it stays visible; other golfers' balls are drawn upright, and as flat discs on the
// green; and the view fading of objects between the camera and the ball.
#include "features/VZ_PlacedServices.h"
#include "features/VZ_ViewCulling.h"
#include "foundation/VZ_PathUtils.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderInstance.h"
#include "render/VZ_SceneView.h"

namespace VZR {
namespace {
VZ_Model* s_pxSharedBall = nullptr;
VZ_Model* s_pxSharedMarker = nullptr;

// The shared ball mesh from the objects archive, when the round has not set one.
VZ_Model* LoadBallModel()
{
    VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get();
    if (pxModels == nullptr) return nullptr;
    WCHAR szArchive[MAX_PATH];
    Platform::FormatWideBuffer(szArchive, MAX_PATH, u"%s\\Objs.QXV", GetDataRootFolder());
    return pxModels->GetFromArchive(szArchive, u"BALL.VQ2", 0);
}

void Draw(VZ_Model* pxModel, const VZ_Vector3& p, const VZ_Vector3& vScale, const VZ_Matrix& xOrientation,
          IDirect3DTexture9* pxTexture)
{
    VZ_RenderInstance xInstance;
    if (pxTexture) {
        xInstance.dwFlags |= kInstanceTextureOverride;
        xInstance.pxTextureOverride = pxTexture;
    }
    VZ_Matrix xScale, xMove;
    VZ_Matrix::Scaling(xScale, vScale.x, vScale.y, vScale.z);
    VZ_Matrix::Translation(xMove, p.x, p.y, p.z);
    xInstance.xWorld = xScale * xOrientation * xMove;
    xInstance.xPosition = p;
    xInstance.xScale = vScale;
    xInstance.dwFlags |= kInstanceExplicitMatrix;
    pxModel->Render(xInstance);
}
}  // namespace

void VZ_GolfBall::SetSharedModels(VZ_Model* pxBall, VZ_Model* pxMarker)
{
    s_pxSharedBall = pxBall;
    s_pxSharedMarker = pxMarker;
}

void VZ_GolfBall::TakeModels()
{
    m_pxModel = s_pxSharedBall;
    if (m_pxModel != nullptr) m_pxModel->AddReference();
    else m_pxModel = LoadBallModel();  // comes with its reference
    m_pxMarkerModel = s_pxSharedMarker;
    if (m_pxMarkerModel != nullptr) m_pxMarkerModel->AddReference();
}

void VZ_GolfBall::DropModels()
{
    if (m_pxModel != nullptr) m_pxModel->ReleaseReference();
    if (m_pxMarkerModel != nullptr) m_pxMarkerModel->ReleaseReference();
    m_pxModel = nullptr;
    m_pxMarkerModel = nullptr;
}

void VZ_GolfBall::SubmitModelFlagged(DWORD dwFlags)
{
    Render(dwFlags | kRenderBall);
}

void VZ_GolfBall::Render(DWORD dwFlags)
{
    if ((dwFlags & kRenderBall) == 0 || m_pxModel == nullptr) return;
    const VZ_GolfBallRound& xRound = GetRound();
    const VZ_Vector3 p = GetRenderPosition();
    // The mesh is built at the ball's own size. A holed ball keeps it: grown for the distance,
    // a ball at rest on the cup's bottom would rise out of the cup and show on the green by it.
    const float k = BallInCup != 0 ? 1.0f : GetDistanceScale(p);
    const float r = k * kRadius;
    const bool bCurrent = xRound.IsCurrentBall(this);
    // The ball grows from its lowest point, not its centre: a grown ball at rest stands on the
    // ground instead of sinking into it.
    const VZ_Vector3 vGrown(p.x, p.y + (k - 1.0f) * kRadius, p.z);
    if (VZ_ViewCulling::ClassifySphere(vGrown, r) == VZ_CullResult::Outside) return;
    if (bCurrent) {
        Draw(m_pxModel, vGrown, VZ_Vector3(k, k, k), GetRenderOrientationMetres(), m_pxTexture.Get());
        return;
    }
    if (xRound.HasFinishedHole(this)) return;
    VZ_Matrix xUpright;
    VZ_Matrix::Identity(xUpright);
    if (IsOnGreen())
        Draw(m_pxModel, VZ_Vector3(p.x, p.y - kRadius, p.z), VZ_Vector3(0.75f * k, 0.005f / kDiameter, 0.75f * k),
             xUpright, m_pxTexture.Get());
    else Draw(m_pxModel, vGrown, VZ_Vector3(k, k, k), xUpright, m_pxTexture.Get());
}

void VZ_GolfBall::UpdateViewFade()
{
    const VZ_GolfBallRound& xRound = GetRound();
    const DWORD dwFlags = xRound.GetRoundFlags();
    VZ_PlacedServices& xServices = PlacedServices();
    if (((dwFlags & VZ_ROUND_FADE_ALWAYS) == 0 && !xRound.IsLiningUp()) || (dwFlags & VZ_ROUND_VIEW_FADE) == 0) return;
    xServices.m_bViewFadeEnabled = false;
    xServices.m_bFadeProbeSet = false;
    const VZ_SceneCamera& xCamera = GetSceneCamera();
    const VZ_Vector3& c = xCamera.vPosition;
    if ((dwFlags & VZ_ROUND_FADE_SEGMENT) != 0) {
        VZ_AABB xBox;
        xBox.AddPoint(c);
        xBox.AddPoint(m_vPosition);
        const VZ_Vector3 g(kDiameter, kDiameter, kDiameter);
        xServices.m_xFadeBox = VZ_AABB(xBox.m_vMin - g, xBox.m_vMax + g);
        xServices.SetViewFadeProbe(c, m_vPosition, kDiameter);
        xServices.m_bViewFadeEnabled = true;
        xServices.m_fFadeAlpha = 0.2f;
        return;
    }
    const VZ_Vector3 d = m_vPosition - c;
    const float fDistance = d.Length();
    if (!(DotVector3(xCamera.vForward, d) > 0.0f) || !(fDistance < 30.0f)) return;
    VZ_AABB xBox = GetOwnBounds();
    if (xRound.IsEstablishingBallPosition()) {
        const VZ_Vector3 vCentre = (xBox.m_vMin + xBox.m_vMax) * 0.5f;
        xBox = VZ_AABB(vCentre + (xBox.m_vMin - vCentre) * 2.0f, vCentre + (xBox.m_vMax - vCentre) * 2.0f);
    } else {
        xBox.AddPoint(c);
        VZ_Vector3 vCharacter;
        if (xRound.GetCharacterPosition(&vCharacter)) xBox.AddPoint(vCharacter);
    }
    xServices.m_xFadeBox = xBox;
    xServices.m_bViewFadeEnabled = true;
    xServices.m_fFadeAlpha = fDistance > 20.0f ? 0.2f + 0.8f * (fDistance - 20.0f) / 10.0f : 0.2f;
}
}  // namespace VZR
