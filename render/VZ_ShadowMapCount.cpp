/*
 * Keeps one clamped count in a function-local static: storing 5 gives 3, -1 gives 0.
 */
#include "render/VZ_ShadowMapCount.h"

namespace VZR {

namespace {

int& Count()
{
    static int count = 0;
    return count;
}

}  // namespace

int GetShadowMapCount()
{
    return Count();
}

void SetShadowMapCount(int count)
{
    Count() = count < 0 ? 0 : (count > 3 ? 3 : count);
}

}  // namespace VZR
