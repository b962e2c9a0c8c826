/*
 * Fills fixed slots with shared textures and models from three archives under the data root, and
 * loads the sound-effect table once. Loading and freeing are a pair: loading touches only what is
 * still empty, and freeing empties the slots again, so a later load starts afresh.
 */
#include "app/VZ_SystemAssets.h"

#include "app/VZ_AppFolders.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

namespace {

// Indexed by TextureSlot, so the order must match the enum: kPin is 12 and finds "__sys__Pin.png".
// A name too few still compiles and leaves a null at the end.
constexpr const WCHAR* kTextureNames[VZ_SystemAssets::kTextureSlotCount] = {
    u"__sys__No_Bmp.dds",      u"__sys__ClubSet.PNG",  u"__sys__ClubSet Specular.png", u"__sys__BallLogo.png",
    u"__sys__BallBumpMap.png", u"__sys__White.png",    u"__sys__Driver.png",           u"__sys__Driver_Norm.png",
    u"__sys__Driver_Spec.png", u"__sys__RedPaint.png", u"__sys__RedPaint_Spec.png",    u"__sys__Blank.png",
    u"__sys__Pin.png",         u"__sys__PinNml.png",   u"__sys__Putter.png",           u"__sys__Putter_Norm.png",
    u"__sys__Putter_Spec.png", u"__sys__Blues.png",
};

// Same rule for ModelSlot: kCupModel is 4, the fifth name.
constexpr const WCHAR* kModelNames[VZ_SystemAssets::kModelSlotCount] = {
    u"BALL.VQ2", u"CAMERA.VQ2", u"MiniPin.VQ2", u"PIN.VQ2", u"UnitCup.VQ2", u"UnitCyl.VQ2", u"TEE.VZO",
};

constexpr DWORD kMarkerFlags = 18;

}  // namespace

const WCHAR* VZ_SystemAssets::GetTextureName(TextureSlot slot)
{
    // The count itself is out of range: 18 gives null, 17 the last name.
    return slot >= 0 && slot < kTextureSlotCount ? kTextureNames[slot] : nullptr;
}

const WCHAR* VZ_SystemAssets::GetModelName(ModelSlot slot)
{
    return slot >= 0 && slot < kModelSlotCount ? kModelNames[slot] : nullptr;
}

void VZ_SystemAssets::LoadSystemAssets(const WCHAR* dataRoot)
{
    VZ_TextureManager* manager = TGlobal<VZ_TextureManager>::Get();
    WCHAR archive[MAX_PATH];
    if (manager != nullptr && JoinFolder(archive, dataRoot, u"Textures.QXV")) {
        // A filled slot is skipped, so a repeated call takes no second reference and tries only
        // the missing assets again.
        for (int slot = 0; slot < kTextureSlotCount; ++slot)
            if (m_apxTextures[slot] == nullptr)
                m_apxTextures[slot] = manager->GetFromArchive(archive, kTextureNames[slot], 0);
    }
    if (manager != nullptr && m_pxMarker == nullptr && JoinFolder(archive, dataRoot, u"UI.QXV"))
        m_pxMarker = manager->GetFromArchive(archive, u"Marker.png", kMarkerFlags);
    VZ_ModelManager* models = TGlobal<VZ_ModelManager>::Get();
    if (models != nullptr && JoinFolder(archive, dataRoot, u"Objs.QXV")) {
        for (int slot = 0; slot < kModelSlotCount; ++slot)
            if (m_apxModels[slot] == nullptr) m_apxModels[slot] = models->GetFromArchive(archive, kModelNames[slot], 0);
    }
    // Runs even when an archive path or manager was unavailable above.
    if (!m_bSoundEffectsLoaded) {
        VZ_SoundEffectTable::LoadAll();
        m_bSoundEffectsLoaded = true;
    }
}

void VZ_SystemAssets::FreeSystemAssets()
{
    if (m_bSoundEffectsLoaded) VZ_SoundEffectTable::ReleaseAll();
    m_bSoundEffectsLoaded = false;
    for (VZ_Texture*& texture : m_apxTextures)
        if (texture != nullptr) ReleaseTextureRef(texture);
    if (m_pxMarker != nullptr) ReleaseTextureRef(m_pxMarker);
    // By reference, so that the null reaches the slot and a second call releases nothing twice.
    for (VZ_Model*& model : m_apxModels) {
        if (model != nullptr) model->ReleaseReference();
        model = nullptr;
    }
}

}  // namespace VZR
