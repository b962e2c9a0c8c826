// The pin drawn once behind the loading screen: a throw-away stick and flag with the default
// descriptions, drawn through the same calls as a current pin's.
#include "golfphysics/VZ_Pin.h"
#include "render/VZ_Rendering.h"
#include "scenery/cloth/VZ_Flag.h"

namespace VZR {
std::unique_ptr<VZ_Pin> VZ_Pin::MakeForWarmUp(const VZ_Vector3& vAt)
{
    if (!s_pxSharedModel || !VZ_Rendering::GetDevice()) return nullptr;
    // No registry: the entity lists, the object tree and the physics never see it.
    auto pxPin = std::make_unique<VZ_Pin>(nullptr, vAt, nullptr);
    pxPin->m_bWarmUp = true;
    pxPin->ClearFlags(VZ_ENTITY_HIDDEN);  // an entity starts hidden; a shown pin casts a shadow
    pxPin->PaintStickTexture();
    pxPin->CreateFlag();
    return pxPin;
}

void VZ_Pin::DrawForWarmUp()
{
    DrawStick(m_vPosition - VZ_Vector3(0.0f, kSunkDepth, 0.0f), 1.0f, false);
    if (m_pxFlag) m_pxFlag->Render(0);
    ++s_iWarmUpDraws;
}
}  // namespace VZR
