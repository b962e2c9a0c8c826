/*
 * Shows one named picture as a screen-filling UI item and hides the mouse cursor while the state
 * is entered. Entry takes a texture reference and builds the item on it; exit gives up the item
 * first and the reference after it. The picture folder is a single setting shared by all splash
 * states.
 */
#include "frontend/Zorvik2GameStateSplashScreen.h"

#include <string>

#include "foundation/VZ_Log.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_SplashScreen.h"

namespace VZR {

namespace {

// Centred both ways and covering the screen.
constexpr uint32_t kSplashStyle =
    VZ_UI_SplashScreen::kCentreX | VZ_UI_SplashScreen::kCentreY | VZ_UI_SplashScreen::kFillScreen;

// Built on the first call, so it is ready however early a caller comes.
std::u16string& PictureFolder()
{
    static std::u16string folder;
    return folder;
}

}  // namespace

void Zorvik2GameStateSplashScreen::SetPictureFolder(const WCHAR* folder)
{
    PictureFolder() = folder != nullptr ? folder : u"";
}

// The pointer is good only until the next SetPictureFolder, which may reallocate the string.
const WCHAR* Zorvik2GameStateSplashScreen::GetPictureFolder()
{
    return PictureFolder().c_str();
}

void Zorvik2GameStateSplashScreen::VEnter()
{
    EnterShared();
}

void Zorvik2GameStateSplashScreen::EnterShared()
{
    // Done ahead of the early returns, so the ShowMouseCursor in VExit has its counterpart even
    // without a picture.
    HideMouseCursor();
    if (m_szPictureName == nullptr) return;
    VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get();
    if (textures != nullptr && m_pxPicture == nullptr)
        m_pxPicture = textures->GetInFolder(m_szPictureName, GetPictureFolder(), kPictureLoadFlags);
    // A file that could not be decoded still makes an entry, without a texture.
    if (m_pxPicture != nullptr && m_pxPicture->GetTexture() == nullptr) ReleaseTextureRef(m_pxPicture);
    if (m_pxPicture == nullptr) {
        LogMessage(u"   Splash picture missing: %s\n", m_szPictureName);
        return;
    }
    if (m_pxSplashItem == nullptr) {
        m_pxSplashItem = new VZ_UI_SplashScreen(m_pxPicture, 0.0f, 0.0f, kSplashStyle);
        GetUIManager().AddItem(m_pxSplashItem);
    }
}

void Zorvik2GameStateSplashScreen::VExit()
{
    ShowMouseCursor();
    if (m_pxSplashItem != nullptr) {
        // Taken off the manager before the delete, so the manager is not left with a dangling
        // pointer.
        GetUIManager().Remove(m_pxSplashItem);
        delete m_pxSplashItem;
        m_pxSplashItem = nullptr;
    }
    if (m_pxPicture != nullptr) ReleaseTextureRef(m_pxPicture);
}

}  // namespace VZR
