/*
 * Feeds the editor camera's eye position to the tree engine for movement and detail, then draws
 * two instance lists and the placeholders through the same camera. The engine comes from a global
 * that may be unset, so it is fetched and tested again on each call.
 */
#include "courseeditor/state/VZ_EditorTrees.h"

#include "courseeditor/state/VZ_EditorContext.h"
#include "play/camera/VZ_Camera.h"
#include "render/VZ_Rendering.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {
void UpdateTreesForCamera(const VZ_Camera* pxCamera, float fSeconds, bool bLods)
{
    SpeedTreeEngine* pxTrees = TGlobal<Zorvik2SpeedTreeEngine>::Get();
    if (!pxTrees || !pxCamera) return;
    const VZ_Vector3& v = pxCamera->GetPosition();
    const float afEye[3] = {v.x, v.y, v.z};
    pxTrees->Update(fSeconds, afEye);
    if (bLods) pxTrees->ComputeLods(afEye, 0, pxCamera->GetFov());
}

void UpdateEditorTrees(const VZ_EditorContext& x, float fSeconds)
{
    UpdateTreesForCamera(x.GetCamera(), fSeconds, true);
}

void RenderEditorTrees(const VZ_EditorContext& x)
{
    SpeedTreeEngine* pxTrees = TGlobal<Zorvik2SpeedTreeEngine>::Get();
    const VZ_Camera* pxCamera = x.GetCamera();
    // Leaving here comes before any engine or device state is changed, so there is nothing to
    // restore.
    if (!pxTrees || !pxCamera || !(x.GetFlags() & EDITOR_SHOW_TREES) || !VZ_Rendering::GetDevice()) return;
    pxTrees->GetEffect().SelectTechniqueSet(1);
    pxTrees->m_pxViewProjection = &pxCamera->GetViewProjection();
    // Leaf cards and fronds are seen from both sides.
    const DWORD dwCull = VZ_Rendering::SetCullMode(D3DCULL_NONE);
    pxTrees->RenderInstanceList(0, 1);
    pxTrees->RenderInstanceList(1, 1);
    VZ_Rendering::SetCullMode(dwCull);
    // The matrix belongs to the camera, so the engine holds its address just for the two list
    // draws.
    pxTrees->m_pxViewProjection = nullptr;
    pxTrees->RenderMissingModelPlaceholders();
}
}  // namespace VZR
