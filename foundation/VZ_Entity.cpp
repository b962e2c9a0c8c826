/*
 * Gives each entity its identifier, its place in a registry and its end-of-life notice. Moves
 * store the position and then call the virtual UpdateBounds, through which subclasses keep their
 * box in step. A type change goes through the registry as well, so that filing by type follows the
 * stored code.
 */
#include "foundation/VZ_Entity.h"

#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
VZ_Entity::VZ_Entity()
    : m_vPosition(0.0f, 0.0f, 0.0f), m_aiRegistryIndex{-1, -1, -1}, m_dwFlags(VZ_ENTITY_HIDDEN),
      m_iType(VZ_ENTITY_TYPE_NONE), m_pxRegistry(nullptr), m_pxTypeRegistry(nullptr), m_auQueryMarks{},
      m_pxRenderGroupEffect(nullptr), m_pxRenderGroupNext(nullptr)
{
    m_xID.Generate();
}

VZ_Entity::VZ_Entity(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, float fSizeX, float fSizeY,
                     float fSizeZ)
    : m_vPosition(vPosition), m_aiRegistryIndex{-1, -1, -1}, m_dwFlags(VZ_ENTITY_PLACED | VZ_ENTITY_UPDATE),
      m_iType(VZ_ENTITY_TYPE_NONE), m_pxRegistry(pxRegistry), m_pxTypeRegistry(nullptr), m_auQueryMarks{},
      m_pxRenderGroupEffect(nullptr), m_pxRenderGroupNext(nullptr)
{
    const VZ_Vector3 vHalf(fSizeX * 0.5f, fSizeY * 0.5f, fSizeZ * 0.5f);
    m_xBounds = VZ_AABB(-vHalf, vHalf);
    m_xBounds.Translate(vPosition);
    m_xID.Generate();
    // Filing comes last, when box and identifier are ready. The subclass is not constructed yet,
    // so a virtual call made from Add would reach the base version.
    if (pxRegistry) pxRegistry->Add(this);
}

VZ_Entity::~VZ_Entity()
{
    if (m_pxRegistry) {
        m_pxRegistry->Remove(this);
        m_pxRegistry = nullptr;
    }
    // Listeners are told only after unfiling, so none of them runs while the registry still holds
    // this entity.
    NotifyEntityDestroyed(this);
}

void VZ_Entity::Move(const VZ_Vector3& vOffset)
{
    m_vPosition += vOffset;
    UpdateBounds();
}

void VZ_Entity::SetPosition(const VZ_Vector3& vPosition)
{
    m_vPosition = vPosition;
    UpdateBounds();
}

const WCHAR* VZ_Entity::GetDescription()
{
    return u"";
}

void VZ_Entity::SetType(INT iType)
{
    m_iType = iType;
    if (m_pxRegistry) m_pxRegistry->FileByType(this);
}

void VZ_Entity::ClearQueryMarks()
{
    for (BYTE& uMark : m_auQueryMarks) uMark = 0;
}
}  // namespace VZR
