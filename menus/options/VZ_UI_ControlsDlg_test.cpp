// The controls page: key names, one key per action, the keys that cannot be captured, mouse
// buttons, and what reaches the options record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "menus/VZ_MenusTestSupport.h"
#include "menus/options/VZ_UI_ControlsDlg.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {
namespace {

// Turns the filled buffer into a string, so that comparisons look at the text and not at pointers.
std::u16string Name(INT binding)
{
    WCHAR buffer[1024];
    GetKeyName(binding, buffer, 1024);
    return buffer;
}

TEST(GetKeyName, NamesKeysAndMouseButtons)
{
    // Two kinds of result without a proper name are told apart: 0x00 and 0x37 give an empty
    // string, while 0x54 and a fourth mouse button give dashes.
    const std::pair<INT, std::u16string> cases[] = {
        {0x1E, u"A"},
        {0x21, u"F"},
        {0x9D, u"Rigth Ctrl"},
        {0xDC, u"Rigth Win"},
        {0x37, u""},
        {0x00, u""},
        {0x000100FF, u"Left Mouse"},
        {0x000200FF, u"Right Mouse"},
        {0x000300FF, u"Middle Mouse"},
        {0x000400FF, u"---"},
        {0x54, u"---"},
        {0x39, u"Space"},
        {0xED, u"Media Select"},
    };
    // The binding is printed in hex on failure, to match the way the table is written.
    for (const auto& [binding, name] : cases) EXPECT_EQ(Name(binding), name) << std::hex << binding;
}

class ControlsTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override
    {
        SetUpMenus(1024, 768);
        // Every test starts from the default keys, so the codes expected below do not depend on an
        // earlier test. The sensitivity of 2 lies inside the slider's range, so the page does not
        // clamp it.
        GetGameOptions().m_xKeyBindings.SetDefaults();
        GetGameOptions().m_fMouseSensitivity = 2.0f;
    }
    // These index both the page's rows and the record's m_aiKeys, which share one order. The
    // defaults the tests rely on are G (0x22) for row 12, F (0x21) for row 13 and the left mouse
    // button for row 17.
    static constexpr int kToggleGrid = 12, kRemovePin = 13, kStartSwing = 17;
};

TEST_F(ControlsTest, TakingAKeyUnbindsItsActionAndOkRefuses)
{
    // When real is null the test returns here and counts as passed, with nothing checked.
    if (real == nullptr) return;
    const VZ_KeyBindings before = GetGameOptions().m_xKeyBindings;
    VZ_UI_ControlsDlg page(nullptr);
    ASSERT_EQ(page.GetRow(kRemovePin).binding, 0x21);
    EXPECT_EQ(std::u16string(page.GetRow(kToggleGrid).button->GetText()), u"G");
    // Row 12 takes F from row 13, which must end up with binding 0 and an empty button text.
    page.Assign(kToggleGrid, 0x21);
    EXPECT_EQ(page.GetRow(kToggleGrid).binding, 0x21);
    EXPECT_EQ(std::u16string(page.GetRow(kToggleGrid).button->GetText()), u"F");
    EXPECT_EQ(page.GetRow(kRemovePin).binding, 0);
    EXPECT_EQ(std::u16string(page.GetRow(kRemovePin).button->GetText()), u"");

    // The reply to the message box makes no difference, since VCanAccept returns false once the
    // box has closed.
    answers.answerYes = true;
    EXPECT_EQ(page.VOnOk(), 0);
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], u"Please assign a key to all controls.");
    // The refused OK must leave the record with the key it had before.
    EXPECT_EQ(GetGameOptions().m_xKeyBindings.m_aiKeys[kToggleGrid], before.m_aiKeys[kToggleGrid]);

    // G was freed when row 12 took F, so this completes a swap and no row is left unbound.
    page.Assign(kRemovePin, 0x22);
    page.GetSensitivity().value = 3.5f;
    EXPECT_EQ(page.VOnOk(), 1);
    const VZ_GameOptions& o = GetGameOptions();
    EXPECT_EQ(o.m_xKeyBindings.m_aiKeys[kToggleGrid], 0x21);
    EXPECT_EQ(o.m_xKeyBindings.m_aiKeys[kRemovePin], 0x22);
    // Entries past the last row must come out as 0.
    for (int i = VZ_UI_ControlsDlg::kRowCount; i < VZ_KeyBindings::kEntries; ++i)
        EXPECT_EQ(o.m_xKeyBindings.m_aiKeys[i], 0);
    EXPECT_EQ(o.m_fMouseSensitivity, 3.5f);
}

TEST_F(ControlsTest, ResetThenCancelLeavesTheRecord)
{
    if (real == nullptr) return;
    // A key other than the default is stored first, so that the reset has something visible to
    // change.
    GetGameOptions().m_xKeyBindings.m_aiKeys[kToggleGrid] = 0x30;
    const VZ_KeyBindings before = GetGameOptions().m_xKeyBindings;
    VZ_UI_ControlsDlg page(nullptr);
    EXPECT_EQ(std::u16string(page.GetRow(kToggleGrid).button->GetText()), u"B");
    page.OnReset();
    EXPECT_EQ(page.GetRow(kToggleGrid).binding, 0x22);
    EXPECT_EQ(std::u16string(page.GetRow(kToggleGrid).button->GetText()), u"G");
    page.VOnCancel();
    // The whole key record is compared byte by byte, so a change to any entry would show, not just
    // one to the row under test.
    EXPECT_EQ(0, std::memcmp(&before, &GetGameOptions().m_xKeyBindings, sizeof before));
}

TEST_F(ControlsTest, RebindingRunsTheCaptureDialog)
{
    if (real == nullptr) return;
    VZ_UI_ControlsDlg page(nullptr);
    // The capture dialog's Cancel leaves the binding; a capture takes it.
    answers.answerYes = false;
    page.OnRebind(kStartSwing);
    EXPECT_EQ(page.GetRow(kStartSwing).binding, 0x000100FF);
    std::vector<INT> reserved;
    // This runs while OnRebind is still inside its modal loop, so the dialog it receives is the
    // live one on that function's stack.
    answers.beforeAnswer = [&](VZ_UI_DlgOkCancel& dialog) {
        auto* capture = dynamic_cast<VZ_UI_GetKeyDlg*>(&dialog);
        ASSERT_NE(capture, nullptr);
        // The middle button's release inside the dialog.
        GetMouse().OnMouseMessage(false, false, true, 0, static_cast<int>(dialog.x + 10),
                                  static_cast<int>(dialog.y + 10));
        // The press is polled by itself first, so that the second poll sees the button go from
        // down to up. Capture reacts to the release, not to the press.
        GetMouse().Poll(nullptr, nullptr);
        GetMouse().OnMouseMessage(false, false, false, 0, static_cast<int>(dialog.x + 10),
                                  static_cast<int>(dialog.y + 10));
        GetMouse().Poll(nullptr, nullptr);
        EXPECT_EQ(capture->VUpdate(), 1);
        // The answer follows ok, which Capture has set by now, so the modal run ends as accepted
        // and OnRebind assigns the code.
        answers.answerYes = capture->ok != 0;
    };
    page.OnRebind(kStartSwing);
    EXPECT_EQ(page.GetRow(kStartSwing).binding, 0x000300FF);
    EXPECT_EQ(std::u16string(page.GetRow(kStartSwing).button->GetText()), u"Middle Mouse");
}

TEST_F(ControlsTest, FixedKeysCannotBeCaptured)
{
    if (real == nullptr) return;
    Platform::SendSyntheticFocus(true);
    // Input has to be running before synthetic keys can reach the keyboard state, and it is shut
    // down again at the end of the test.
    ASSERT_TRUE(InitialiseInput(nullptr, 0));
    VZ_UI_GetKeyDlg dialog(u"Toggle Grid");
    // OnRebind normally reserves these from the fixed rows. No page exists here, so the test does
    // it by hand.
    for (INT key : {0x01, 0x40, 0x41, 0x42}) dialog.Reserve(key);
    GetUIManager().Push(&dialog);
    // The key is handled while it is still down, because VHandleKeys looks for a key that is
    // pressed. Polling again after the release keeps it from being seen in the next press.
    auto press = [&](BYTE code) {
        EXPECT_TRUE(Platform::SendSyntheticKey(code, true));
        UpdateInputIdleTimers();
        dialog.VHandleKeys();
        EXPECT_TRUE(Platform::SendSyntheticKey(code, false));
        UpdateInputIdleTimers();
    };
    for (BYTE key : {0x01, 0x40, 0x41, 0x42}) {
        press(key);
        // The cast makes the failure message print a number, as a BYTE would print as a character.
        EXPECT_EQ(dialog.GetCaptured(), 0) << int(key);
        EXPECT_EQ(dialog.ok, 0);
    }
    SaveFrame("options_key_capture");
    // An ordinary key still works after four refusals, which shows that the reserved keys did not
    // close the dialog.
    press(0x21);
    EXPECT_EQ(dialog.GetCaptured(), 0x21);
    EXPECT_EQ(dialog.ok, 1);
    GetUIManager().Remove(&dialog);
    ShutdownInput();
}

}  // namespace
}  // namespace VZR
