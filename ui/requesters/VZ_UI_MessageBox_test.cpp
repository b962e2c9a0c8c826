// The message box: its size from its text, and each button (and Escape's place) reaching the
// caller through a whole modal run.
#include "ui/requesters/VZ_UI_MessageBox.h"

#include <gtest/gtest.h>

#include "ui/VZ_UITestSupport.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {
namespace {

class MessageBoxTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
};

TEST_F(MessageBoxTest, SizeFollowsTheText)
{
    VZ_UI_MessageBox word(u"Note", u"Done", VZ_UI_Dialog::kOkButton);
    // With buttons 100 pixels wide on this screen, a one-word text falls back to the minimum of
    // 300.
    EXPECT_GE(word.w, 1024.0f * 300.0f / 1024.0f - 0.01f) << "at least three buttons wide";
    EXPECT_EQ(word.GetLines().size(), 1u);
    const float line = GetFontLineHeight(VZ_Rendering::GetDefaultFont());
    // One line of text plus the fixed 10 + 50 + 20 pixels at this screen height.
    EXPECT_NEAR(word.h, line + 768.0f * (10.0f + 50.0f + 20.0f) / 768.0f, 0.05f);
    EXPECT_FLOAT_EQ(word.x, (1024.0f - word.w) / 2.0f) << "centred";

    std::u16string text;
    for (int i = 0; i < 12; ++i) text += u"The pin is tucked behind the bunker on this hole. ";
    VZ_UI_MessageBox wrapped(u"Note", text.c_str(), VZ_UI_Dialog::kOkButton);
    EXPECT_GT(wrapped.GetLines().size(), 3u);
    // The unwrapped text is far wider than the limit, so the width is 650 pixels plus the border
    // of 28.
    EXPECT_NEAR(wrapped.w, 1024.0f * 0.634765625f + 28.0f, 0.05f);
    EXPECT_NEAR(wrapped.h, line * static_cast<float>(wrapped.GetLines().size()) + 80.0f, 0.05f);

    // The text buffer holds 1024 units including the terminator, so 1023 of the 3000 characters
    // remain.
    const std::u16string tooLong(3000, u'w');
    VZ_UI_MessageBox cut(u"", tooLong.c_str(), 0);
    EXPECT_EQ(std::u16string(cut.GetText()).size(), 1023u);
}

// Clicks the named button of the top dialog in the second modal frame.
class ClickingHost : public IVZ_UI_Host {
public:
    ClickingHost(UITest::UIFixture& fixture, bool ok) : m_ok(ok) {}
    // Plays one step of a click in each modal frame: frame 1 only places the pointer on the
    // button, frame 2 presses, frame 3 releases. The mouse state is set and polled before the
    // manager's Update, so that the widgets react to this frame's state and not the previous one.
    void VRunInputUpdate() override
    {
        ++frames;
        auto* box = static_cast<VZ_UI_DlgOkCancel*>(GetUIManager().GetTopDialog());
        // The button is looked up again in each frame; without a dialog or button the pointer goes
        // to 0, 0.
        VZ_UI_Button* button = box != nullptr ? (m_ok ? box->GetOkButton() : box->GetCancelButton()) : nullptr;
        const bool down = frames == 2;
        const float x = button != nullptr ? button->x + 5.0f : 0.0f, y = button != nullptr ? button->y + 5.0f : 0.0f;
        GetMouse().OnMouseMessage(down, false, false, 0, static_cast<int>(x), static_cast<int>(y));
        GetMouse().Poll(nullptr, nullptr);
        OnMouseMove(static_cast<int>(x), static_cast<int>(y));
        GetUIManager().Update();
    }
    int frames = 0;

private:
    bool m_ok;
};

TEST_F(MessageBoxTest, EachButtonReachesTheCaller)
{
    // Yes and Retry are reached through GetOkButton and No through GetCancelButton, so the caller
    // sees 1 for the first two and 0 for No.
    const struct {
        uint32_t flags;
        bool clickOk;
        int result;
    } cases[] = {
        {VZ_UI_Dialog::kOkButton, true, 1}, {VZ_UI_Dialog::kOkButton | VZ_UI_Dialog::kCancelButton, false, 0},
        {VZ_UI_Dialog::kYesNo, true, 1},    {VZ_UI_Dialog::kYesNo, false, 0},
        {VZ_UI_Dialog::kRetry, true, 1},
    };
    for (const auto& c : cases) {
        ClickingHost host(*this, c.clickOk);
        SetUIHost(&host);
        EXPECT_EQ(RunMessageBox(u"Question", u"Play another round?", c.flags), c.result) << c.flags;
        // The third frame holds the release, so a count of 3 shows that the modal loop runs no
        // further frame once the button has acted.
        EXPECT_EQ(host.frames, 3) << "closed in the frame of the release";
        EXPECT_TRUE(GetUIManager().GetModalStack().empty());
        EXPECT_FALSE(GetUIManager().IsInModal());
        // The host lives only for this pass of the loop, so its pointer must be withdrawn before
        // it is destroyed.
        SetUIHost(nullptr);
    }
}

}  // namespace
}  // namespace VZR
