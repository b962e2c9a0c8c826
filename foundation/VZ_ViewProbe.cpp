/*
 * Keeps one segment for the whole program: a setter replaces both its ends, a getter lends out the
 * same object.
 */
#include "foundation/VZ_ViewProbe.h"

namespace VZR {

namespace {

VZ_ViewProbe& Probe()
{
    static VZ_ViewProbe s_xProbe{VZ_Vector3{}, VZ_Vector3{}};
    return s_xProbe;
}

}  // namespace

void SetViewProbe(const VZ_Vector3& vStart, const VZ_Vector3& vEnd)
{
    Probe().vStart = vStart;
    Probe().vEnd = vEnd;
}

const VZ_ViewProbe& GetViewProbe()
{
    return Probe();
}

}  // namespace VZR
