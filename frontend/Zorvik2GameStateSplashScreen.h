// Zorvik2GameStateSplashScreen: a front-end state that shows one full-screen picture while it
// is the top state, faded in and out over 0.5 s by the front-end machine. Entering hides the
// mouse cursor and, when the picture loads from the interface pictures folder, puts a
// VZ_UI_SplashScreen item covering the screen on the UI manager (which draws it); leaving shows
// the cursor again and removes and deletes the item with everything added to it. A picture
// that cannot be loaded leaves the screen black for the splash's time.
//
// The state objects are program-wide (the front-end machine borrows them); the item belongs to
// the UI manager's top-level list while entered, so the state must be exited (the machine's
// Shutdown) before the UI manager is cleared. The pictures folder
// is program-wide too: the application sets it at start-up.
//
// Thread: the main thread.
#pragma once

#include <string>

#include "VZTypes.h"
#include "foundation/BaseGameState.h"

namespace VZR {

class VZ_Texture;
class VZ_UI_SplashScreen;

class Zorvik2GameStateSplashScreen : public BaseGameState {
public:
    static constexpr float kFadeSeconds = 0.5f;
    // Texture manager load flags of the picture: one level, the device's size limit.
    static constexpr DWORD kPictureLoadFlags = 3;

    Zorvik2GameStateSplashScreen() = default;

    void VEnter() override;
    void VUpdate(float elapsedSeconds) override {}
    void VRender() override {}
    void VSuspend() override {}
    void VResume() override {}
    void VExit() override;
    float VGetFadeInTime() override { return kFadeSeconds; }
    float VGetFadeOutTime() override { return kFadeSeconds; }

    // The folder the pictures are taken from (game path; the application's interface folder).
    static void SetPictureFolder(const WCHAR* folder);
    static const WCHAR* GetPictureFolder();

    const WCHAR* GetPictureName() const { return m_szPictureName; }
    VZ_Texture* GetPicture() const { return m_pxPicture; }
    // The item on the UI manager while the state is entered and the picture loaded; else null.
    VZ_UI_SplashScreen* GetSplashItem() const { return m_pxSplashItem; }

protected:
    // Hides the cursor, loads the picture and puts the item up.
    void EnterShared();

    const WCHAR* m_szPictureName = nullptr;        // a constant; null: no picture
    VZ_Texture* m_pxPicture = nullptr;             // one reference while entered
    VZ_UI_SplashScreen* m_pxSplashItem = nullptr;  // owned while entered; on the UI manager
};

}  // namespace VZR
