// VZ_GolferCharacter: what the golfer record asks of its figure on screen. The golfer
// character implements it; the golfer owns the one it is given (VZ_Golfer::SetCharacter) and
// deletes it with itself. A golfer without a character (no figure made yet, headless rounds)
// simply skips these calls. Main thread.
#pragma once

namespace VZR {

class VZ_GolferCharacter {
public:
    virtual ~VZ_GolferCharacter() = default;
    // Left-handed golfers are drawn mirrored, their club reflected with them.
    virtual void SetMirrored(bool mirrored) = 0;
};

} // namespace VZR
