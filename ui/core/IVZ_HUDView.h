// What the application needs of the round's HUD outside the HUD's own frame: its shown flag
// (the clean screenshot hides it and shows it again) and the HUD's world-space draws (the aim
// marker, the green grids) and its round picture, called in the clean screenshot. The HUD
// implements it and registers itself with the application while it exists
// (Zorvik2GameApplication::SetHUD); nothing is owned through it.
//
// Thread: the main thread, inside a scene for the draws.
#pragma once

namespace VZR {

class IVZ_HUDView {
public:
    virtual ~IVZ_HUDView() = default;

    virtual bool VIsShown() const = 0;
    // Hiding clears the shown flag; showing sets it and brings the HUD's items back.
    virtual void VSetShown(bool shown) = 0;
    virtual bool VIsAimMarkerOnScreen() const = 0;
    virtual void VDrawAimMarker() = 0;
    virtual void VDrawGreenGrids() = 0;
    virtual void VDrawRoundPicture() = 0;
};

}  // namespace VZR
