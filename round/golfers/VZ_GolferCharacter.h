// VZ_GolferCharacter: what the golfer record asks of its figure on screen. The golfer
// character (play/golfer/VZ_Character) implements it; the golfer owns the one it is given
// (VZ_Golfer::SetCharacter) and deletes it with itself. A golfer without a character (no figure
// made yet, headless rounds) simply skips these calls. The round as played reaches the rest of
// the figure (placing, animating, showing) through the character itself. Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_GolferCharacter {
public:
    virtual ~VZ_GolferCharacter() = default;
    // Left-handed golfers are drawn mirrored, their club reflected with them.
    virtual void SetMirrored(bool mirrored) = 0;
    // The model of that bare file name in the "Characters" folder replaces the figure's; the
    // golfer checks the name (and that the file exists) first.
    virtual void SetModel(const WCHAR* file) = 0;
    // Each non-empty name ("<folder>\<model>.PNG", "... Normal.PNG", "... Spec.PNG", under
    // "Characters\Textures") replaces that texture; an empty or null name keeps it.
    virtual void SetTextures(const WCHAR* diffuse, const WCHAR* normal, const WCHAR* specular) = 0;
};

}  // namespace VZR
