// The edit box: typed text from the text-input hook (UTF-16 units as the platform layer turns
// UTF-8 text events into them), editing keys from the key hook, numeric, password, capital and
// multi-line boxes, Return and the callback, focus by click and the hooks' owner.
#include "ui/widgets/VZ_UI_EditBox.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/VZ_Input.h"
#include "platform/VZPlatformText.h"
#include "ui/VZ_UITestSupport.h"

namespace VZR {
namespace {

// The hooks are global, so TearDown clears them before the base fixture shuts down; otherwise one
// test's receiver could still be set in the next.
class EditBoxTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, true, false}); }
    void TearDown() override
    {
        SetTextInputHook(nullptr, nullptr);
        SetKeyInputHook(nullptr, nullptr);
        UITest::UIFixture::TearDown();
    }

    // Text as the platform layer hands it over: UTF-8 to UTF-16 units, one character message each.
    static void Type(const char* utf8)
    {
        // A character outside the BMP becomes two dispatches, and the box handles each half as a
        // unit of its own.
        for (char16_t unit : Platform::ToUtf16(utf8)) DispatchCharacter(unit, 1);
    }
    // The box ignores the release, so each call makes one edit at most.
    static void Key(unsigned key)
    {
        DispatchKey(key, true);
        DispatchKey(key, false);
    }
};

TEST_F(EditBoxTest, TypedTextArrivesAsUtf16AndBackspaceRemoves)
{
    WCHAR buffer[16] = {};
    // kTakeFocus makes the constructor take both hooks, so the text reaches the box without a
    // click.
    VZ_UI_EditBox box(100, 100, 300, 24, buffer, 16, 0xFFFFFFFFu, VZ_UI_EditBox::kTakeFocus, nullptr, nullptr, 0);
    EXPECT_TRUE(box.HoldsInput());
    Type("Zoë 🏌");
    EXPECT_EQ(std::u16string(buffer), u"Zoë 🏌") << "a character outside the BMP arrives as a surrogate pair";
    // The golfer is two UTF-16 units and Backspace removes one at a time, so two presses bring the
    // text from 6 units to 4.
    Key(0x08);
    Key(0x08);
    EXPECT_EQ(std::u16string(buffer), u"Zoë ");
    EXPECT_EQ(box.VHandleKeys(), 1) << "Backspace changed the text";
    EXPECT_EQ(box.VHandleKeys(), 0);
    Type("\r\x1b\b");
    EXPECT_EQ(std::u16string(buffer), u"Zoë ") << "control characters come as keys, not text";
    // Four units are already there, so a to k fit and the other letters are dropped.
    Type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(std::u16string(buffer).size(), 15u) << "never past capacity - 1";
}

// The only element is needed for the terminator, so the box is full at length 0, and Backspace
// finds nothing to remove.
TEST_F(EditBoxTest, CapacityOneTakesNothing)
{
    WCHAR buffer[1] = {};
    VZ_UI_EditBox box(100, 100, 300, 24, buffer, 1, 0xFFFFFFFFu, VZ_UI_EditBox::kTakeFocus, nullptr, nullptr, 0);
    Type("a");
    Key(0x08);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(box.changed, 0);
}

TEST_F(EditBoxTest, NumericPasswordAndCapitals)
{
    WCHAR number[16] = {};
    {
        VZ_UI_EditBox box(100, 100, 300, 24, number, 16, 0xFFFFFFFFu,
                          VZ_UI_EditBox::kTakeFocus | VZ_UI_EditBox::kNumeric, nullptr, nullptr, 0);
        Type("12ab");
        EXPECT_EQ(number[0], 0) << "a numeric box takes no typed text";
        // In order: minus, main-row 4, point, keypad 5, and the X key, which gives no character.
        for (unsigned key : {0xBDu, 0x34u, 0xBEu, 0x65u, 0x58u}) Key(key);
        EXPECT_EQ(std::u16string(number), u"-4.5");
    }
    WCHAR secret[16] = u"\tremembered";
    {
        VZ_UI_EditBox box(100, 100, 300, 24, secret, 16, 0xFFFFFFFFu,
                          VZ_UI_EditBox::kTakeFocus | VZ_UI_EditBox::kPassword, nullptr, nullptr, 0);
        Key(0x08);
        EXPECT_EQ(secret[0], 0) << "one Backspace empties a remembered password";
        Type("pw1");
        // The caret starts switched on and would add a bar after the stars.
        box.caretOn = 0;
        EXPECT_EQ(box.DisplayText(), u"***");
    }
    WCHAR name[16] = u"mc";
    VZ_UI_EditBox box(100, 100, 300, 24, name, 16, 0xFFFFFFFFu, VZ_UI_EditBox::kTakeFocus | VZ_UI_EditBox::kUpperCase,
                      nullptr, nullptr, 0);
    // The "mc" already in the buffer is raised along with the new letter.
    Type("d");
    EXPECT_EQ(std::u16string(name), u"MCD");
}

int g_returns = 0;
int OnReturn(int code, void*, int)
{
    // Counts the call and returns 1, the value VHandleKeys takes as its own result.
    return ++g_returns, 1;
}

TEST_F(EditBoxTest, ReturnCallsBackOncePerPress)
{
    WCHAR buffer[32] = {};
    VZ_UI_EditBox box(100, 100, 300, 24, buffer, 32, 0xFFFFFFFFu, VZ_UI_EditBox::kTakeFocus, &OnReturn, nullptr, 0);
    g_returns = 0;
    Key(0x0D);
    EXPECT_EQ(box.VHandleKeys(), 1);
    EXPECT_EQ(box.VHandleKeys(), 0);
    EXPECT_EQ(g_returns, 1);
    EXPECT_EQ(buffer[0], 0) << "Return adds nothing to a box with a callback";
    // This box takes the hooks from the first, which still exists, so the next Return goes to it
    // alone. With neither a callback nor kMultiLine, that Return changes nothing.
    VZ_UI_EditBox plain(100, 200, 300, 24, buffer, 32, 0xFFFFFFFFu, VZ_UI_EditBox::kTakeFocus, nullptr, nullptr, 0);
    Key(0x0D);
    EXPECT_EQ(plain.VHandleKeys(), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(EditBoxTest, MultiLineWrapsAtTheLastSpace)
{
    WCHAR buffer[256] = {};
    VZ_UI_EditBox box(100, 100, 120, 100, buffer, 256, 0xFFFFFFFFu,
                      VZ_UI_EditBox::kTakeFocus | VZ_UI_EditBox::kMultiLine, nullptr, nullptr, 0);
    // Wrapping runs after each character, so the breaks go in while the text grows, not in one
    // pass at the end.
    Type("par four dogleg right over water");
    const std::u16string text(buffer);
    EXPECT_NE(text.find(u'\n'), std::u16string::npos) << text.size();
    size_t start = 0;
    // Checks each piece between line breaks; the last one has no break after it and ends the loop.
    for (;;) {
        const size_t end = text.find(u'\n', start);
        const std::u16string line =
            text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        EXPECT_LT(VZ_Rendering::GetTextWidth(line.c_str(), box.font, 1.0f, 0.0f), box.w + 20.0f) << "line runs on";
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    WCHAR word[256] = {};
    // WrapLastLine finds no space to overwrite, so the word stays whole however narrow the box is.
    VZ_UI_EditBox unbroken(100, 100, 60, 100, word, 256, 0xFFFFFFFFu,
                           VZ_UI_EditBox::kTakeFocus | VZ_UI_EditBox::kMultiLine, nullptr, nullptr, 0);
    Type("Longwordwithoutanyspaces");
    EXPECT_EQ(std::u16string(word).find(u'\n'), std::u16string::npos) << "a line without spaces is not broken";
}

TEST_F(EditBoxTest, ClickFocusesAndDestructionReleasesTheHooks)
{
    WCHAR a[16] = {}, b[16] = {};
    // On the heap, so that it can be destroyed while the second box is still alive.
    auto* first = new VZ_UI_EditBox(100, 100, 300, 24, a, 16, 0xFFFFFFFFu, 0, nullptr, nullptr, 0);
    VZ_UI_EditBox second(100, 200, 300, 24, b, 16, 0xFFFFFFFFu, VZ_UI_EditBox::kTakeFocus, nullptr, nullptr, 0);
    EXPECT_FALSE(first->HasFocus());
    // The point lies inside the first box (y 100 to 124) and above the second (y 200 to 224). The
    // press alone moves no focus; VUpdate acts on the release in the next mouse frame.
    MouseFrame(150, 110, true);
    first->VUpdate();
    second.VUpdate();
    MouseFrame(150, 110, false);
    first->VUpdate();
    second.VUpdate();
    EXPECT_TRUE(first->HasFocus());
    EXPECT_FALSE(second.HasFocus()) << "a click elsewhere takes the focus away";
    // No frame drawn since: what is typed goes where the person clicked, not to the box before.
    Type("x");
    EXPECT_EQ(std::u16string(a), u"x") << "the clicked box took the input with the click";
    EXPECT_EQ(std::u16string(b), u"");
    // A requester's box held the input and is gone: the focused box takes it back in the next
    // frame's key handling, drawn or not.
    {
        WCHAR c[16] = {};
        // Takes the hooks when built and clears them at the closing brace, which leaves no
        // receiver.
        VZ_UI_EditBox requester(100, 300, 300, 24, c, 16, 0xFFFFFFFFu, VZ_UI_EditBox::kTakeFocus, nullptr, nullptr, 0);
    }
    // Nobody receives this 'y', which is why it is missing from the "xz" below.
    EXPECT_EQ(DispatchCharacter(u'y', 1), 0);
    // The first box kept its focus bit, so HoldInput takes both hooks again here.
    first->VHandleKeys();
    Type("z");
    EXPECT_EQ(std::u16string(a), u"xz");
    // The box owns the hooks at this point, so its destructor has to clear them.
    delete first;
    EXPECT_EQ(GetTextInputContext(), nullptr);
    EXPECT_EQ(DispatchCharacter(u'y', 1), 0);
}

}  // namespace
}  // namespace VZR
