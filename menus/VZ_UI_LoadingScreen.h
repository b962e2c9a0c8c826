// VZ_UI_LoadingScreen: the full-screen progress display of a play state while it loads its
// course and sets up the round: the loading picture, the logo and the turning circle, a panel
// titled "Loading", and a bar that brightens towards white as it fills, with its percentage.
//
// It is a loading dialog (the nested stages of VZ_UI_BaseLoadingDlg) and the course loaders'
// progress (VZ_LoadProgress: give it to VZ_BaseWorld::SetLoadProgress). A play state uses it
// in this order: build it, push it on the UI manager's modal stack, ShowNow (one modal frame so
// it appears), BeginStage, load and set up (the loaders' steps redraw it), EndStage, remove it
// from the UI manager and delete it. A step redraws the screen (one modal frame) only when the
// shown percentage has changed and a tenth of a second has passed since the last frame, so a
// load of thousands of steps costs at most ten frames a second and a hundred in all; a long step
// keeps it showing (KeepShowing) with a frame once a tenth of a second has passed, so that a part
// of up to 0.15 s between two calls leaves the bar standing at most a quarter of a second. Its frames
// hold the game still (VZ_UI_Manager::ProgressFrame): how many there are depends on the
// machine's speed, and a round whose phases ran in one would start before it was set up.
//
// The loading picture, the screen's largest, is read and decoded on a worker thread: the first
// frame comes at once with the header, the panel and the bar, and the picture shows from the
// first frame after it is ready.
//
// Owned by the play state that shows it. Sizes are pixels of the back buffer. Main thread.
#pragma once

#include <memory>

#include "terrain/VZ_LoadProgress.h"
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

namespace VZR {

class VZ_Texture;
class VZ_TextureLoad;

class VZ_UI_LoadingScreen : public VZ_UI_BaseLoadingDlg, public VZ_LoadProgress {
public:
    static constexpr int kTitleText = 277;  // "Loading"
    static constexpr DWORD kPanelColour = 0xd0c0c0c0u;
    static constexpr DWORD kBarFrame = 0xff000000u;
    static constexpr DWORD kBarInner = 0xffa0a0a0u;
    static constexpr DWORD kFillLeft = 0xff404040u;

    // The pictures from the interface folder (null: none; the screen still draws its panel and
    // bar).
    explicit VZ_UI_LoadingScreen(const WCHAR* interfaceFolder);
    ~VZ_UI_LoadingScreen() override;

    void VDraw(int active, int layer) override;
    // One modal frame when the shown percentage changed since the last one.
    void VDrawProgress(int done, int steps) override;

    // VZ_LoadProgress: the loading dialog's stages.
    void BeginStage(int steps) override { VZ_UI_BaseLoadingDlg::BeginStage(steps); }
    void SetMessage(const char* text) override { VZ_UI_BaseLoadingDlg::SetMessage(text); }
    void EndStage() override { VZ_UI_BaseLoadingDlg::EndStage(); }
    // One modal frame when kStillRedrawSeconds have passed since the last one.
    void KeepShowing() override;

    // One modal frame now (the screen appears), with the loading picture once it is decoded.
    void ShowNow();
    // The loading picture, waiting for its decoding (tests); null when there is none.
    VZ_Texture* WaitForPicture();
    // For tests: the progress as if the stages had reached it.
    void SetProgress(float value) { progress = value; }
    // The percentage the screen shows: trunc(progress x 100).
    int GetShownPercent() const;
    // The grey of the fill's right end for a progress (each channel), 64 .. 255.
    static int FillRightLevel(float value);
    int GetRedrawCount() const { return m_iRedraws; }
    static constexpr float kMinRedrawSeconds = 0.1f;
    static constexpr float kStillRedrawSeconds = 0.1f;
    // Tests redraw on every change of the percentage.
    void SetMinRedrawSeconds(float seconds) { m_fMinRedrawSeconds = seconds; }
    // Tests keep it showing at every call; the round's first draw behind it, once a tenth of
    // a second has passed.
    void SetStillRedrawSeconds(float seconds) { m_fStillRedrawSeconds = seconds; }
    float GetStillRedrawSeconds() const { return m_fStillRedrawSeconds; }

private:
    // The loading picture's entry once its decoding is done (or waited for).
    void TakePicture(bool wait);

    VZ_Texture* m_pxPicture = nullptr;
    std::unique_ptr<VZ_TextureLoad> m_xPictureLoad;  // while it is decoded
    int m_iFontId = 0;
    VZ_Texture* m_pxLogo = nullptr;
    VZ_Texture* m_pxCircle = nullptr;
    int m_iLastPercent = -1;
    int m_iRedraws = 0;
    INT64 m_iLastRedraw = 0;  // performance-counter stamp
    float m_fMinRedrawSeconds = kMinRedrawSeconds;
    float m_fStillRedrawSeconds = kStillRedrawSeconds;
};

}  // namespace VZR
