// VZ_CreateStateTest: the editor's own walk-through of the course. The menu bar hides, "Press
// Escape To Exit" shows for the first five seconds, the camera roams freely over the course
// drawn under the program's sky (dome, sun where the course puts it, clouds, panorama, lens
// flares) with its areas painted on the terrain as a round paints them, and Escape (on its
// release) returns to the mode the walk-through replaced. The editor runs it for "Test" when
// the application does not take that command itself. Owned by the editor state. Main thread.
#pragma once

#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "courseeditor/state/VZ_EditorGround.h"

namespace VZR {
class IVZ_EditorShell;
class VZ_Panorama;
class VZ_Sky;
class VZ_UI_Menu;

class VZ_CreateStateTest : public VZ_CreateStateBase {
public:
    static constexpr float kBannerSeconds = 5.0f;

    explicit VZ_CreateStateTest(IVZ_EditorShell* pxEditor) : m_pxEditor(pxEditor) {}
    ~VZ_CreateStateTest() override;
    // Makes the walk-through the editor's pending sub-state, to return to the current one.
    void Start();
    void VEnter() override;
    void VUpdate(float fDt) override;
    void VRender() override;
    void VSuspend() override {}
    void VResume() override {}
    void VExit() override;
    bool IsBannerShown() const { return m_pxBanner != nullptr; }

private:
    void DropBanner();
    void StartSky();

    IVZ_EditorShell* m_pxEditor;
    BaseGameState* m_pxReturnTo = nullptr;
    VZ_UI_Menu* m_pxBanner = nullptr;  // owned while shown
    float m_fTime = 0.0f;
    VZ_Sky* m_pxSky = nullptr;
    VZ_Panorama* m_pxPanorama = nullptr;
    bool m_bOwnClouds = false;  // the walk loaded the clouds and gives them back on leaving
    // The ground with the areas painted on it, for as long as the walk lasts.
    VZ_EditorGround m_xGround;
};
}  // namespace VZR
