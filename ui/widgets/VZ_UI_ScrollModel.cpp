/*
 * Moves the position by track pixels or by pages, ending both in Clamp, and converts it back to a
 * track offset for the thumb.
 */
#include "ui/widgets/VZ_UI_ScrollModel.h"

#include <algorithm>
#include <cmath>

#include "ui/widgets/VZ_UI_ScrollBar.h"

namespace VZR {

void VZ_UI_ScrollModel::Reset()
{
    total = page = position = 0;
}

void VZ_UI_ScrollModel::Clamp()
{
    // The inner max keeps the upper limit from falling below 0, as std::clamp needs ordered
    // limits.
    position = std::clamp(position, 0, std::max(total - page, 0));
}

void VZ_UI_ScrollModel::ScrollByPixels(float n)
{
    const float track = owner != nullptr ? owner->TrackLength() : 0.0f;
    // Truncation drops small moves: 3 pixels on a track of 360 with total 100 add 0.
    if (track > 0.0f) position += static_cast<int>(std::trunc(static_cast<float>(total) * (n / track)));
    Clamp();
}

void VZ_UI_ScrollModel::ScrollByPages(int n)
{
    position += n * page;
    Clamp();
}

int VZ_UI_ScrollModel::PixelOffset(float trackLength) const
{
    if (total == 0) return 0;
    return static_cast<int>(std::trunc(trackLength * static_cast<float>(position) / static_cast<float>(total)));
}

}  // namespace VZR
