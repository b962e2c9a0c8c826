// The sound preview on a temporary folder of sounds: the information lines, Play and Stop
// enabled only with a sound, one user while shown, and sounds too large or damaged shown as an
// error without being loaded.
#include "ui/requesters/VZ_UI_SoundPreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundTestSupport.h"
#include "foundation/VZ_SoundWrapper.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {

// A 16-bit wave of a tone, with that many channels.
std::vector<BYTE> ToneWave(DWORD rate, WORD channels, float seconds, DWORD claimedData = 0)
{
    // 44100 frames a second for 2.5 seconds make 110250 frames, and two channels of two bytes each
    // make 441000 data bytes.
    const DWORD frames = static_cast<DWORD>(rate * seconds);
    const DWORD dataBytes = frames * channels * 2;
    std::vector<BYTE> out;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36.
    SoundTest::PutDword(out, 36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    SoundTest::PutDword(out, 16);
    SoundTest::PutWord(out, 1);
    SoundTest::PutWord(out, channels);
    SoundTest::PutDword(out, rate);
    // Bytes a second, then bytes a frame: 176400 and 4 for 44100 Hz stereo.
    SoundTest::PutDword(out, rate * channels * 2);
    SoundTest::PutWord(out, static_cast<WORD>(channels * 2));
    SoundTest::PutWord(out, 16);
    tag("data");
    // Only this header field is falsified; the RIFF size and the samples keep the true length.
    SoundTest::PutDword(out, claimedData != 0 ? claimedData : dataBytes);
    // Each channel gets the same sample. A step of 0.05 radians a frame is about 175 Hz at a rate
    // of 22050.
    for (DWORD i = 0; i < frames; ++i)
        for (WORD c = 0; c < channels; ++c)
            SoundTest::PutWord(out, static_cast<WORD>(static_cast<short>(6000.0 * std::sin(i * 0.05))));
    return out;
}

// Gives each test its own folder of sounds and a sound manager rooted there. The good files differ
// in channels, rate or length so that the information lines can tell them apart; the two bad ones
// are meant to fail at different checks.
class SoundPreviewTest : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({1024, 768, true, false});
        // The last argument of 0 keeps a value already in the environment.
        setenv("VZ_HEADLESS", "1", 0);
        ASSERT_TRUE(folder.IsMade());
        const std::filesystem::path root = Root();
        ASSERT_TRUE(SoundTest::WriteBytes(root / "Stereo.wav", ToneWave(44100, 2, 2.5f)));
        ASSERT_TRUE(SoundTest::WriteBytes(root / "Mono.wav", ToneWave(22050, 1, 1.0f)));
        ASSERT_TRUE(SoundTest::WriteBytes(root / "Birds" / "Lark.wav", ToneWave(22050, 1, 0.5f)));
        // A data chunk that claims far more than the file holds.
        ASSERT_TRUE(SoundTest::WriteBytes(root / "Liar.wav", ToneWave(22050, 1, 0.1f, 50000000)));
        // A file past the size limit (sparse: it takes no room on disk).
        ASSERT_TRUE(SoundTest::WriteBytes(root / "Huge.wav", ToneWave(22050, 1, 0.1f)));
        // One byte over the limit, 67108865. The wave header stays as written, so the size is what
        // gets the file refused.
        std::filesystem::resize_file(root / "Huge.wav", VZ_UI_SoundPreview::kMaxFileBytes + 1);
        sounds.Initialise(nullptr, SoundTest::Wide(root).c_str());
        ASSERT_TRUE(sounds.IsReady());
        sounds.SetMasterVolume(1.0f);
    }
    void TearDown() override
    {
        // The manager is shut down before the UI, the reverse of the order in SetUp.
        sounds.Shutdown();
        UITest::UIFixture::TearDown();
    }

    std::filesystem::path Root() const { return std::filesystem::path(folder.Path()) / "Sounds"; }
    FileList Description() const { return FileList(u"*.wav", SoundTest::Wide(Root()).c_str()); }
    // Acts as a click by calling the list callback directly. A failed assertion here leaves only
    // this helper, not the test.
    static void Choose(VZ_UI_SoundPreview& preview, const std::u16string& text)
    {
        VZ_UI_ListBoxElement* row = preview.GetList()->FindRow(text.c_str());
        ASSERT_NE(row, nullptr) << Platform::ToUtf8(text);
        VZ_UI_PreviewRequester::PreviewListCB(VZ_UI_ListBox::kClicked, row, &preview);
    }
    static std::u16string Text(const VZ_UI_StaticText* label) { return label->GetText(); }

    TestSupport::ScopedTempFolder folder{"vz-sound-preview"};
    VZ_SoundManager sounds;
};

// Goes through two sounds in one requester, so the second round also checks that loading replaces
// the first.
TEST_F(SoundPreviewTest, TheLinesDescribeTheSoundUnderTheSelection)
{
    VZ_UI_SoundPreview preview(Description(), nullptr);
    EXPECT_FALSE(preview.GetPlayButton()->IsEnabled());
    EXPECT_FALSE(preview.GetStopButton()->IsEnabled());
    const struct {
        const char16_t* name;
        const char16_t* line1;
        const char16_t* line2;
    } cases[] = {{u"Stereo.wav", u"Duration: 2.5 Secs - Sample Rate 44 Khz", u"16 Bit Stereo"},
                 {u"Mono.wav", u"Duration: 1.0 Secs - Sample Rate 22 Khz", u"16 Bit Mono"}};
    for (const auto& c : cases) {
        Choose(preview, c.name);
        // Has to end the test on failure, as the next lines use the pointer.
        ASSERT_NE(preview.GetSound(), nullptr);
        // One reference means that the preview is the only user.
        EXPECT_EQ(preview.GetSound()->GetReferenceCount(), 1);
        EXPECT_EQ(Text(preview.GetNameLabel()), c.name);
        EXPECT_EQ(Text(preview.GetInfoLine(0)), c.line1);
        EXPECT_EQ(Text(preview.GetInfoLine(1)), c.line2);
        EXPECT_TRUE(preview.GetPlayButton()->IsEnabled());
        EXPECT_TRUE(preview.GetStopButton()->IsEnabled());
    }
    // Play and Stop.
    EXPECT_EQ(VZ_UI_SoundPreview::PlayCB(0, &preview, 0), 1);
    EXPECT_TRUE(preview.GetSound()->GetSound()->IsSoundPlaying());
    EXPECT_EQ(VZ_UI_SoundPreview::StopCB(0, &preview, 0), 1);
    EXPECT_FALSE(preview.GetSound()->GetSound()->IsSoundPlaying());
    // The first sound was let go and deleted when the second was chosen.
    EXPECT_EQ(sounds.GetSoundCount(), 1u);
    preview.VOnCancel();
}

// Huge.wav is stopped by the size check. Liar.wav, with 4410 bytes of samples against 50000000
// claimed, is small enough to pass it and has to be refused while loading.
TEST_F(SoundPreviewTest, SoundsTooLargeOrDamagedShowAnErrorAndStaySilent)
{
    VZ_UI_SoundPreview preview(Description(), nullptr);
    for (const char16_t* name : {u"Huge.wav", u"Liar.wav"}) {
        Choose(preview, name);
        EXPECT_EQ(preview.GetSound(), nullptr);
        EXPECT_EQ(Text(preview.GetNameLabel()), name);
        EXPECT_EQ(Text(preview.GetInfoLine(0)), u"Error With File");
        EXPECT_FALSE(preview.GetPlayButton()->IsEnabled());
        EXPECT_EQ(VZ_UI_SoundPreview::PlayCB(0, &preview, 0), 1);  // nothing to play
    }
    // A refused file must not stay behind in the manager either.
    EXPECT_EQ(sounds.GetSoundCount(), 0u);
}

// Uses a file in a subfolder, so the requester has to enter Birds before the row can be found.
TEST_F(SoundPreviewTest, AnInitialFileIsLoadedAndOkLetsItGo)
{
    const std::u16string lark = SoundTest::Wide(Root() / "Birds" / "Lark.wav");
    VZ_UI_SoundPreview preview(Description(), lark.c_str());
    EXPECT_EQ(std::u16string(preview.GetSubFolder()), u"Birds");
    ASSERT_NE(preview.GetSound(), nullptr);
    EXPECT_EQ(Text(preview.GetNameLabel()), u"Lark.wav");
    // OK drops the sound but must keep the path, which is checked last by its file name only.
    EXPECT_EQ(preview.VOnOk(), 1);
    EXPECT_EQ(preview.GetSound(), nullptr);
    EXPECT_EQ(sounds.GetSoundCount(), 0u);
    EXPECT_NE(std::u16string(preview.GetResultPath()).find(u"Lark.wav"), std::u16string::npos);
}

}  // namespace
}  // namespace VZR
