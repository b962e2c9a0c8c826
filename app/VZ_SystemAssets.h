// The built-in assets that every round needs, each kept in a slot that the golfer, the clubs,
// the ball, the pin, the cup, the tee and the markers read: textures from "%s\Textures.QXV"
// under the data root, the marker texture from the interface archive "%s\UI.QXV", and the
// sound-effect table. The models of "%s\Objs.QXV" ("BALL.VQ2", "CAMERA.VQ2", "MiniPin.VQ2",
// "PIN.VQ2", "UnitCup.VQ2", "UnitCyl.VQ2", "TEE.VZO") come from the model manager, one
// reference held on each.
//
// A slot stays null when its asset is missing; its users must tolerate that.
// Owner: the application object (loaded at start-up, freed at shutdown). Main thread.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZ_Model;
class VZ_Texture;

class VZ_SystemAssets {
public:
    enum TextureSlot : int {
        kNoBitmap,
        kClubSet,
        kClubSetSpecular,
        kBallLogo,
        kBallBumpMap,
        kWhite,
        kDriver,
        kDriverNormal,
        kDriverSpecular,
        kRedPaint,
        kRedPaintSpecular,
        kBlank,
        kPin,
        kPinNormal,
        kPutter,
        kPutterNormal,
        kPutterSpecular,
        kBlues,
        kTextureSlotCount,
    };

    enum ModelSlot : int {
        kBallModel,
        kCameraModel,
        kMiniPinModel,
        kPinModel,
        kCupModel,
        kCylinderModel,
        kTeeModel,
        kModelSlotCount,
    };

    VZ_SystemAssets() = default;
    VZ_SystemAssets(const VZ_SystemAssets&) = delete;
    VZ_SystemAssets& operator=(const VZ_SystemAssets&) = delete;

    // Takes every asset from the global texture and model managers and loads the sound-effect
    // table.
    void LoadSystemAssets(const WCHAR* dataRoot);
    // Releases the sound effects, one reference of each model and each texture reference; every
    // slot becomes null.
    void FreeSystemAssets();

    VZ_Texture* GetTexture(TextureSlot slot) const { return m_apxTextures[slot]; }
    VZ_Texture* GetMarker() const { return m_pxMarker; }
    VZ_Model* GetModel(ModelSlot slot) const { return m_apxModels[slot]; }
    static const WCHAR* GetModelName(ModelSlot slot);
    static const WCHAR* GetTextureName(TextureSlot slot);

private:
    VZ_Texture* m_apxTextures[kTextureSlotCount] = {};
    VZ_Texture* m_pxMarker = nullptr;
    VZ_Model* m_apxModels[kModelSlotCount] = {};
    bool m_bSoundEffectsLoaded = false;
};

}  // namespace VZR
