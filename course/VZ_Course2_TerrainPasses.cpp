// The editor's two terrain passes: the course laid flat for the Surface mode's plan and put
// back onto its terrain for the Height mode, saves and play. Water markers are left alone:
// they draw their outlines at height 0 in the plan themselves, and rebuilding a loaded
// outline there would trace it anew.
#include "course/VZ_Course2.h"

#include <cstring>

#include "course/VZ_GolfTemplate.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_EntityRegistry.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
constexpr INT kFollowsTerrain = 46;  // the hole-spline type of surfaces draped on the ground

// The entity and the place it stands at (x and z, bit for bit).
std::string KeyOf(const VZ_Entity& xEntity)
{
    BYTE ab[VZ_UniqueID::kStoredSize + 2 * sizeof(float)];
    xEntity.GetID().ToBytes(ab);
    const VZ_Vector3& v = xEntity.GetPosition();
    std::memcpy(ab + VZ_UniqueID::kStoredSize, &v.x, sizeof(float));
    std::memcpy(ab + VZ_UniqueID::kStoredSize + sizeof(float), &v.z, sizeof(float));
    return std::string(reinterpret_cast<const char*>(ab), sizeof ab);
}

float GroundAt(const VZ_QTNode* pxTerrain, float x, float z)
{
    return pxTerrain ? pxTerrain->GetHeight(x, z) : 0.0f;
}

std::vector<VZ_Entity*> PlacedOf(VZ_EntityRegistry& xRegistry)
{
    VZ_EntityRegistry* pxPlaced = xRegistry.GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false);
    return pxPlaced ? pxPlaced->GetEntities() : std::vector<VZ_Entity*>{};
}
}  // namespace

void VZ_Course2::FlattenForSurfaceMode()
{
    if (m_bLaidFlat) return;
    m_bLaidFlat = true;
    const VZ_QTNode* pxTerrain = GetTerrain();
    for (VZ_Entity* pxEntity : PlacedOf(*GetRegistry())) {
        const VZ_Vector3 v = pxEntity->GetPosition();
        m_xKeptHeights[KeyOf(*pxEntity)] = {v.y, GroundAt(pxTerrain, v.x, v.z)};
        pxEntity->SetPosition(VZ_Vector3(v.x, 0.0f, v.z));
    }
    for (VZ_Line* pxLine : GetLines())
        if (pxLine->GetType() == VZ_ENTITY_TYPE_HYBRID && pxLine->m_iRole == LINE_ROLE_FINE_STEP) pxLine->Rebuild(0);
}

void VZ_Course2::DrapeForHeightMode()
{
    if (!m_bLaidFlat) return;
    m_bLaidFlat = false;
    const VZ_QTNode* pxTerrain = GetTerrain();
    for (VZ_Entity* pxEntity : PlacedOf(*GetRegistry())) {
        const VZ_Vector3 v = pxEntity->GetPosition();
        const float fGround = GroundAt(pxTerrain, v.x, v.z);
        // At a place it was laid flat at (an Undo may bring it back there): its height there,
        // carried with the ground when the terrain changed since. Anywhere else: on the ground.
        float y = fGround;
        const auto it = m_xKeptHeights.find(KeyOf(*pxEntity));
        if (it != m_xKeptHeights.end())
            y = it->second.fGround == fGround ? it->second.fHeight
                                              : fGround + (it->second.fHeight - it->second.fGround);
        pxEntity->SetPosition(VZ_Vector3(v.x, y, v.z));
    }
    for (VZ_Line* pxLine : GetLines()) {
        const auto* pxTemplate = dynamic_cast<const VZ_GolfTemplate*>(pxLine->GetTemplate());
        if (pxLine->GetType() == VZ_ENTITY_TYPE_HYBRID && pxTemplate &&
            pxTemplate->GetHoleSplineType() == kFollowsTerrain)
            pxLine->Rebuild(0);
    }
}
}  // namespace VZR
