/*
 * Gives objects the grass kind on top of VZ_Obj3D, whichever constructor made them, and adds a
 * suffix to their description.
 */
#include "features/VZ_GrassObj3D.h"

#include "foundation/VZ_Language.h"

namespace VZR {
namespace {
constexpr int kTextGrassObject = 347;
}  // namespace

VZ_GrassObj3D::VZ_GrassObj3D(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition, VZ_Model* pxModel,
                             const WCHAR* szName)
    : VZ_Obj3D(pxRegistry, vPosition, pxModel, szName)
{
    m_iKind = PLACED_GRASS_OBJECT;
}

VZ_GrassObj3D::VZ_GrassObj3D(VZ_EntityRegistry* pxRegistry, const JXMObj3D& xRecord) : VZ_Obj3D(pxRegistry, xRecord)
{
    m_iKind = PLACED_GRASS_OBJECT;
}

VZ_GrassObj3D::VZ_GrassObj3D(VZ_EntityRegistry* pxRegistry, const VZ_Obj3D& xOther) : VZ_Obj3D(pxRegistry, xOther)
{
    // Set after the base constructor, so a copy of any other kind still becomes a grass object.
    m_iKind = PLACED_GRASS_OBJECT;
}

const WCHAR* VZ_GrassObj3D::GetDescription()
{
    // Built in a member, so the returned pointer stays valid until the next call.
    m_sDescription = VZ_Obj3D::GetDescription();
    m_sDescription += u" (";
    const WCHAR* szText = GetUIString(kTextGrassObject);
    m_sDescription += szText ? szText : u"Grass Obj";
    m_sDescription += u")";
    return m_sDescription.c_str();
}
}  // namespace VZR
