// The placed kind of every entity filed as placed, whatever its class.
#include "features/VZ_PlacedEntity.h"

#include <gtest/gtest.h>

#include "render/VZ_Hierarchy.h"
#include "render/VZ_Obj2D.h"

namespace VZR {
namespace {

TEST(PlacedKindOf, ReadsTheKindThroughTheEntitysOwnClass)
{
    const VZ_Vector3 vAt(1.0f, 2.0f, 3.0f);
    VZ_PlacedEntity xPlaced(nullptr, vAt);
    xPlaced.SetKind(PLACED_PARTICLE_SYSTEM);
    VZ_Obj2D xPicture(nullptr, vAt, nullptr);
    // The flagstick: a hierarchy filed as placed with the pin's kind; its kind lies elsewhere in
    // the object than a placed entity's, so a cast to VZ_PlacedEntity reads another field.
    VZ_Hierarchy xFlagstick(nullptr, vAt, nullptr);
    xFlagstick.SetType(VZ_ENTITY_TYPE_PLACED);
    xFlagstick.m_iObjectKind = PLACED_PIN;
    VZ_Hierarchy xAnimated(nullptr, vAt, nullptr);
    VZ_Entity xOther(nullptr, vAt, 1.0f, 1.0f, 1.0f);
    xOther.SetType(VZ_ENTITY_TYPE_PLACED);

    const struct {
        const char* pszName;
        const VZ_Entity* pxEntity;
        INT iKind;
    } axCases[] = {
        {"placed entity", &xPlaced, PLACED_PARTICLE_SYSTEM},
        {"2D object", &xPicture, PLACED_OBJ2D},
        {"flagstick", &xFlagstick, PLACED_PIN},
        {"hierarchy not filed as placed", &xAnimated, -1},
        {"plain entity filed as placed", &xOther, -1},
        {"no entity", nullptr, -1},
    };
    for (const auto& x : axCases) EXPECT_EQ(PlacedKindOf(x.pxEntity), x.iKind) << x.pszName;
}

}  // namespace
}  // namespace VZR
