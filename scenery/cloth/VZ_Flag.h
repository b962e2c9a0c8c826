// VZ_Flag: the flag a pin carries, a cloth with its own class name. See VZ_NewCloth.
#pragma once

#include "scenery/cloth/VZ_NewCloth.h"

namespace VZR {

class VZ_Flag : public VZ_NewCloth {
public:
    VZ_Flag(const VZ_Vector3& position, float width, float height) : VZ_NewCloth(position, width, height) {}
    const WCHAR* GetDescription() override { return u"VZ_Flag"; }
};

}  // namespace VZR
