// The number requester's range check on OK, the slider and text following each other and the
// Default button; the text requester's check, result callback and password field.
#include "ui/requesters/VZ_UI_NumberRequester.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/VZ_Input.h"
#include "platform/VZPlatformText.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/requesters/VZ_UI_TextRequester.h"
#include "ui/widgets/VZ_UI_EditBox.h"

namespace VZR {
namespace {

class RequesterTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
    void TearDown() override
    {
        // Edit boxes receive their input through these global hooks, so none may stay set for the
        // next test.
        SetTextInputHook(nullptr, nullptr);
        SetKeyInputHook(nullptr, nullptr);
        UITest::UIFixture::TearDown();
    }
    static void Type(const char* utf8)
    {
        // Sends characters, as the text requester's edit box expects; the numeric box is fed with
        // key presses by Keys instead.
        for (char16_t unit : Platform::ToUtf16(utf8)) DispatchCharacter(unit, 1);
    }
    static void Erase(int n)
    {
        // Sends backspaces. The count may exceed the text length, as Erase(8) does on the four
        // characters of 3.00.
        for (int i = 0; i < n; ++i) DispatchKey(0x08, true);
    }
    static void Keys(const char* digits)
    {
        for (const char* c = digits; *c != 0; ++c) {
            // Digits have the same virtual key code as their character, but the period and the
            // minus sign have codes of their own.
            const unsigned key = *c == '.' ? 0xBEu : *c == '-' ? 0xBDu : static_cast<unsigned>(*c);
            DispatchKey(key, true);
        }
    }
};

TEST_F(RequesterTest, NumberOkOnlyInsideTheRange)
{
    VZ_UI_NumberRequesterDesc desc;
    desc.title = u"Hole Length";
    desc.value = 3.0f;
    desc.minimum = 0.01f;
    desc.maximum = 50.0f;
    VZ_UI_NumberRequester requester(desc);
    GetUIManager().Push(&requester);
    EXPECT_EQ(std::u16string(requester.GetText()), u"3.00");
    Erase(8);
    Keys("0");
    EXPECT_EQ(requester.VOnOk(), 0);
    EXPECT_EQ(requester.ok, 0) << "0 lies below the minimum";
    EXPECT_FALSE(GetUIManager().GetModalStack().empty());
    Erase(8);
    EXPECT_EQ(requester.VOnOk(), 0) << "an empty text reads as 0";
    Keys("12.5");
    // The result is 0 because Return is not pressed, yet this call is what carries the typed 12.5
    // to the slider.
    EXPECT_EQ(requester.VHandleKeys(), 0);
    EXPECT_FLOAT_EQ(requester.GetSlider()->bound->value, 12.5f) << "a valid text moves the thumb";
    EXPECT_EQ(requester.VOnOk(), 1);
    EXPECT_EQ(requester.ok, 1);
    EXPECT_FLOAT_EQ(requester.GetValue(), 12.5f);
    EXPECT_TRUE(GetUIManager().GetModalStack().empty());
}

// The slider's arrow and track clicks move by the described steps, and the text follows.
TEST_F(RequesterTest, TheSliderStepsByTheDescribedSteps)
{
    VZ_UI_NumberRequesterDesc desc;
    desc.title = u"Bloom";
    desc.value = 0.96f;
    desc.minimum = 0.7f;
    desc.maximum = 1.2f;
    desc.step = 0.01f;
    desc.bigStep = 0.1f;
    VZ_UI_NumberRequester requester(desc);
    GetUIManager().Push(&requester);
    // The step of 0.01 takes 0.96 to 0.97, and the big step of 0.1 below takes that to 0.87.
    // VUpdate must follow each one, since it is what copies the slider's value into the text.
    requester.GetSlider()->StepUp();
    requester.VUpdate();
    EXPECT_FLOAT_EQ(requester.GetValue(), 0.97f);
    requester.GetSlider()->BigStepDown();
    requester.VUpdate();
    EXPECT_FLOAT_EQ(requester.GetValue(), 0.87f);
    EXPECT_EQ(std::u16string(requester.GetText()), u"0.87");
    // The dialog was never closed by OK or Cancel, so it must leave the manager before it goes out
    // of scope.
    GetUIManager().Remove(&requester);
}

TEST_F(RequesterTest, DraggingRewritesTheTextAndDefaultRestores)
{
    VZ_UI_NumberRequesterDesc desc;
    desc.title = u"Trees";
    desc.value = 10.0f;
    // The minimum keeps its default of 0, so a fraction t of the drag range stands for 200 * t: 50
    // at a quarter and 100 at half.
    desc.maximum = 200.0f;
    desc.flags = VZ_UI_NumberRequester::kWhole | VZ_UI_NumberRequester::kDefaultButton;
    desc.resetValue = 40.0f;
    VZ_UI_NumberRequester requester(desc);
    GetUIManager().Push(&requester);
    EXPECT_EQ(std::u16string(requester.GetText()), u"10");
    VZ_UI_SliderBar* slider = requester.GetSlider();
    float thumb[4], range[4];
    slider->VGetThumbRect(thumb);
    slider->VGetDragRange(range);
    // Pressing on the middle of the thumb starts the drag; the mouse stays down until the frame at
    // 0, 0 further on.
    MouseFrame(thumb[0] + thumb[2] / 2.0f, thumb[1] + thumb[3] / 2.0f, true);
    requester.VUpdate();
    for (float t : {0.25f, 0.5f}) {
        // Adding grabX, the grip's offset within the thumb, makes the thumb's left edge and not
        // the pointer land at the wanted fraction.
        MouseFrame(slider->grabX + range[0] + range[2] * t, thumb[1] + thumb[3] / 2.0f, true);
        requester.VUpdate();
        requester.VUpdate();
        // The mouse moves in whole pixels: the value lands within one of the fraction's.
        EXPECT_NEAR(std::stoi(Platform::ToUtf8(requester.GetText())), 200.0f * t, 1.0f);
        // In whole mode the text shows the slider's value with its fraction cut off, not rounded.
        EXPECT_EQ(std::u16string(requester.GetText()),
                  Platform::ToUtf16(std::to_string(static_cast<int>(slider->bound->value))));
    }
    MouseFrame(0, 0, false);
    requester.VUpdate();
    // The requester adds its Default button first, then the edit box, the slider and the two end
    // labels, which makes it the fifth child from the end. The type check below catches a changed
    // order before the click.
    VZ_UI_Item* reset = requester.GetChild(requester.GetChildCount() - 5);
    ASSERT_EQ(reset->VGetType(), VZ_UI_Item::kTypeButton);
    Click(reset->x + 4.0f, reset->y + 4.0f);
    EXPECT_EQ(std::u16string(requester.GetText()), u"40");
    GetUIManager().Remove(&requester);
}

// Tells three cases apart: the preset text means the callback did not run, an empty optional means
// it was handed null, and other text is what it received.
std::optional<std::u16string> g_result;
void Remember(const WCHAR* text)
{
    g_result = text != nullptr ? std::optional<std::u16string>(text) : std::nullopt;
}

TEST_F(RequesterTest, TextRequesterCheckAndResult)
{
    VZ_UI_TextRequester requester(u"Create New Folder", &VZ_UI_TextRequester::IsNotEmpty, &Remember, 0, 1024, 0);
    GetUIManager().Push(&requester);
    g_result = u"untouched";
    // IsNotEmpty stops OK before the result callback, so the preset text survives.
    EXPECT_EQ(requester.VOnOk(), 0) << "an empty name is refused";
    EXPECT_EQ(*g_result, u"untouched");
    Type("Par 3 Courses");
    DispatchKey(0x0D, true);
    EXPECT_EQ(requester.VHandleKeys(), 1) << "Return runs OK";
    EXPECT_EQ(requester.ok, 1);
    EXPECT_EQ(*g_result, u"Par 3 Courses");

    // Without a check function, and cancelled instead of accepted, this one must still call
    // Remember, but with null.
    VZ_UI_TextRequester password(u"Password", nullptr, &Remember, VZ_UI_TextRequester::kPassword, 16, 0);
    EXPECT_NE(password.GetEditBox()->style & VZ_UI_EditBox::kPassword, 0u);
    GetUIManager().Push(&password);
    password.VOnCancel();
    EXPECT_FALSE(g_result.has_value()) << "Cancel hands null";
    EXPECT_EQ(password.cancelled, 1);
}

}  // namespace
}  // namespace VZR
