// VZ_UI_SoundPreview: the file requester with "Play" and "Stop" buttons, the file's name and
// two information lines (duration and sample rate; bits and channels) for the sound under the
// selection. The sound comes from the sound manager (one user while shown); a file over
// kMaxFileBytes is not loaded at all, and a file that cannot be played shows "Error With File"
// under its name, with Play and Stop left disabled.
//
// Built, run modally and destroyed by the caller, which fills the patterns with the sound
// manager's wave mask. A sound still playing when the requester is cancelled plays on until
// the requester is destroyed. Main thread only.
#pragma once

#include "ui/requesters/VZ_UI_PreviewRequester.h"

namespace VZR {

class VZ_SoundWrapper;
class VZ_UI_Button;

class VZ_UI_SoundPreview : public VZ_UI_PreviewRequester {
public:
    static constexpr uint64_t kMaxFileBytes = 64ull << 20;
    enum TextId : int {
        kPreviewText = 131,
        kDurationText = 169,
        kSecondsText = 170,
        kSampleRateText = 171,
        kKiloHertzText = 172,
        kMonoText = 173,
        kStereoText = 174,
        kBitText = 175,
        kPlayText = 339,
        kStopText = 340,
        kErrorText = 1000125,
    };

    VZ_UI_SoundPreview(const FileList& description, const WCHAR* initialPath);
    ~VZ_UI_SoundPreview() override;

    int VOnOk() override;
    void VLoadPreview(const WCHAR* path) override;
    // Stops the sound, gives it back and deletes every sound no longer used.
    void VReleasePreview() override;

    static int PlayCB(int code, void* requester, int argument);
    static int StopCB(int code, void* requester, int argument);

    VZ_SoundWrapper* GetSound() const { return sound; }
    VZ_UI_Button* GetPlayButton() const { return playButton; }
    VZ_UI_Button* GetStopButton() const { return stopButton; }
    const VZ_UI_StaticText* GetNameLabel() const { return nameLabel; }
    const VZ_UI_StaticText* GetInfoLine(int n) const { return n == 0 ? infoLine1 : infoLine2; }

private:
    void ClearTexts();

    VZ_SoundWrapper* sound = nullptr;
    VZ_UI_Button* playButton = nullptr;
    VZ_UI_Button* stopButton = nullptr;
    VZ_UI_StaticText* nameLabel = nullptr;
    VZ_UI_StaticText* infoLine1 = nullptr;
    VZ_UI_StaticText* infoLine2 = nullptr;
};

}  // namespace VZR
