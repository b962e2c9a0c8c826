/*
 * Shows one sound at a time: loading first lets go of the last one, then checks the file's size,
 * takes a reference from the sound manager and fills the labels. The member sound carries the
 * state: the buttons are enabled and the callbacks act only while it is set. Release is the common
 * way back to the empty state and serves construction, loading, OK and destruction.
 */
#include "ui/requesters/VZ_UI_SoundPreview.h"

#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundWrapper.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {

VZ_UI_SoundPreview::VZ_UI_SoundPreview(const FileList& description, const WCHAR* initialPath)
    : VZ_UI_PreviewRequester(description)
{
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    VSetSize(0.465822f * W, 0.888024f * H);
    list->SetSize(0.394531f * W, 0.4375f * H);
    AddChild(new VZ_UI_StaticText(x, y + 0.69953f * H, 0.465822f * W, 0.024804f * H, kPreviewText, TemplateColour(5),
                                  VZ_UI_StaticText::kCentreX));
    playButton = new VZ_UI_Button(x + 0.239019f * W, y + 0.732738f * H, 0.061311f * W, 0.041775f * H, kPlayText,
                                  &PlayCB, 0, this, 0);
    AddChild(playButton);
    stopButton = new VZ_UI_Button(x + 0.162052f * W, y + 0.732738f * H, 0.061311f * W, 0.041775f * H, kStopText,
                                  &StopCB, 0, this, 0);
    AddChild(stopButton);
    nameLabel = new VZ_UI_StaticText(x + 0.019244f * W, y + 0.595363f * H, 0.429688f * W, 0.02474f * H, u"",
                                     TemplateColour(5), 0);
    AddChild(nameLabel);
    infoLine1 = new VZ_UI_StaticText(x + 0.019244f * W, y + 0.626613f * H, 0.203125f * W, 0.02474f * H, u"",
                                     TemplateColour(4), VZ_UI_StaticText::kSmallFont);
    AddChild(infoLine1);
    infoLine2 = new VZ_UI_StaticText(x + 0.130372f * W, y + 0.657863f * H, 0.205078f * W, 0.02474f * H, u"",
                                     TemplateColour(4), VZ_UI_StaticText::kSmallFont | VZ_UI_StaticText::kCentreX);
    AddChild(infoLine2);
    // Comes after the widgets are made, since it disables the buttons and clears the labels.
    VReleasePreview();
    // The description's start folder is not kept: the initial file chooses the folder.
    subFolder[0] = 0;
    // By now the object is a VZ_UI_SoundPreview, so the virtual VLoadPreview called from the base
    // class reaches this class's version; the same call in the base constructor would not.
    SelectInitialFile(initialPath);
}

VZ_UI_SoundPreview::~VZ_UI_SoundPreview()
{
    VReleasePreview();
}

void VZ_UI_SoundPreview::ClearTexts()
{
    nameLabel->VSetText(u"");
    infoLine1->VSetText(u"");
    infoLine2->VSetText(u"");
}

void VZ_UI_SoundPreview::VLoadPreview(const WCHAR* path)
{
    VReleasePreview();
    VZ_SoundManager* sounds = TGlobal<VZ_SoundManager>::Get();
    uint64_t bytes = 0;
    // The size is read before the file is loaded: an empty file or one above 64 MiB (67108864
    // bytes) does not reach Acquire, while one of exactly that size does.
    if (sounds != nullptr && path != nullptr && Platform::GetFileSize(path, bytes) && bytes > 0 &&
        bytes <= kMaxFileBytes)
        sound = sounds->Acquire(path, 0, 1);
    WCHAR name[MAX_PATH];
    GetFileNameFromPath(name, path != nullptr ? path : u"");
    // A missing manager, a null path, a refused size and a failed Acquire all end here. The
    // buttons and the second line keep the disabled and empty state set by the release above.
    if (sound == nullptr) {
        nameLabel->VSetText(name);
        infoLine1->VSetText(GetUIString(kErrorText));
        return;
    }
    playButton->SetEnabled(true);
    stopButton->SetEnabled(true);
    nameLabel->VSetText(name);
    WCHAR line[256];
    Platform::FormatWideBuffer(line, 256, u"%s: %.1f %s - %s %d %s", GetUIString(kDurationText),
                               static_cast<double>(sound->GetLength()), GetUIString(kSecondsText),
                               GetUIString(kSampleRateText), sound->GetSampleRateKHz(), GetUIString(kKiloHertzText));
    infoLine1->VSetText(line);
    // Any channel count other than 1 is labelled stereo.
    Platform::FormatWideBuffer(line, 256, u"%d %s %s", sound->GetBitsPerSample(), GetUIString(kBitText),
                               GetUIString(sound->GetChannels() == 1 ? kMonoText : kStereoText));
    infoLine2->VSetText(line);
}

void VZ_UI_SoundPreview::VReleasePreview()
{
    if (sound != nullptr) {
        sound->Stop();
        sound->ReleaseReference();
        sound = nullptr;
    }
    // Follows the release of the reference, as until then the sound still counts as used. It runs
    // without a sound too.
    if (VZ_SoundManager* sounds = TGlobal<VZ_SoundManager>::Get()) sounds->ReleaseUnused();
    playButton->SetEnabled(false);
    stopButton->SetEnabled(false);
    ClearTexts();
}

int VZ_UI_SoundPreview::PlayCB(int, void* data, int)
{
    auto* requester = static_cast<VZ_UI_SoundPreview*>(data);
    if (requester == nullptr || requester->sound == nullptr) return 1;
    VZ_SoundWrapper* sound = requester->sound;
    // Stopped first, so that Play can be pressed again while the sound still runs.
    sound->Stop();
    VZ_SoundManager* sounds = TGlobal<VZ_SoundManager>::Get();
    const VZ_Vector3 origin{0.0f, 0.0f, 0.0f};
    // A sound made with 3D control is played at the listener's own place, so distance does not
    // weaken it. Without a manager to place the listener it is played plainly.
    if ((sound->GetFlags() & DSBCAPS_CTRL3D) != 0 && sounds != nullptr) {
        sounds->SetListener(origin, VZ_Vector3{0.0f, 0.0f, 1.0f}, VZ_Vector3{1.0f, 0.0f, 0.0f});
        sound->Play3D(origin, origin, 1.0f, 10.0f, 0, 0, 0);
    } else {
        sound->Play(0, 0, 0, 0, 0);
    }
    return 1;
}

int VZ_UI_SoundPreview::StopCB(int, void* data, int)
{
    auto* requester = static_cast<VZ_UI_SoundPreview*>(data);
    if (requester != nullptr && requester->sound != nullptr) requester->sound->Stop();
    return 1;
}

int VZ_UI_SoundPreview::VOnOk()
{
    // Cleared along with the sound, so that if the requester stays open a click on the same row
    // loads it again.
    previewRow = nullptr;
    VReleasePreview();
    return VZ_UI_PreviewRequester::VOnOk();
}

}  // namespace VZR
