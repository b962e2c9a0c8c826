// The chat overlay: four lines at most, each shown 30 s and faded over 5 s, unknown senders,
// the entry opened by the chat key and closed by Escape or Return; and a frame for eyes.
#include "menus/network/VZ_UI_ChatBox.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_KeyBindings.h"
#include "menus/VZ_MenusTestSupport.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {
namespace {

// Stands in for the game client: a fixed roster answers the name lookups, and sent texts are
// recorded for the tests to inspect.
class RosterPeer : public IVZ_ChatPeer {
public:
    bool FindPlayerName(DWORD playerID, std::u16string& name) override
    {
        auto it = players.find(playerID);
        if (it == players.end()) return false;
        name = it->second;
        return true;
    }
    bool SendChat(const WCHAR* text) override
    {
        sent.emplace_back(text);
        return true;
    }
    std::map<DWORD, std::u16string> players{{1, u"Anna"}, {2, u"Bob"}};
    std::vector<std::u16string> sent;
};

std::vector<std::u16string> Texts(const VZ_UI_ChatBox& box)
{
    std::vector<std::u16string> texts;
    for (const auto& line : box.GetLines()) texts.push_back(line.sText);
    return texts;
}

class ChatBoxTest : public MenusTest::MenusFixture {
protected:
    // Each test returns at once when real is null, and the key bindings are then left alone too.
    // The defaults are needed for T to be the chat key.
    void SetUp() override
    {
        SetUpMenus(1280, 720);
        if (real == nullptr) return;
        GetGameOptions().m_xKeyBindings.SetDefaults();
    }
    // The key's press and release, as two input frames.
    void Tap(BYTE code, VZ_UI_ChatBox& box)
    {
        // The box reacts to a key's release, which shows only as a key that was down in one frame
        // and is up in the next. So the input is updated and the box run after each half of the
        // tap.
        EXPECT_TRUE(Platform::SendSyntheticKey(code, true));
        UpdateInputIdleTimers();
        box.VHandleKeys();
        EXPECT_TRUE(Platform::SendSyntheticKey(code, false));
        UpdateInputIdleTimers();
        box.VHandleKeys();
    }
    RosterPeer peer;
    double now = 100.0;
    // Reads the fixture's now at each call, so a test ages lines by adding to now instead of
    // waiting.
    std::function<double()> clock = [this] { return now; };
};

TEST_F(ChatBoxTest, AFifthLineEvictsTheOldestAndAnUnknownSenderAddsNothing)
{
    if (real == nullptr) return;
    VZ_UI_ChatBox box(&peer, clock);
    box.AddPlayerLine(1, u"one");
    box.AddOwnLine(u"Bob has left the game");
    box.AddPlayerLine(2, u"three");
    box.AddPlayerLine(1, u"four");
    box.AddPlayerLine(2, u"five");
    // Five lines went into room for four, so "one" is gone. Notices count towards the limit just
    // like player lines.
    EXPECT_EQ(Texts(box), (std::vector<std::u16string>{u"Bob has left the game", u"three", u"four", u"five"}));
    // The box makes room before it looks up the sender. The list is full, so the oldest line goes
    // although player 77 is unknown and nothing is added.
    box.AddPlayerLine(77, u"who?");
    EXPECT_EQ(Texts(box), (std::vector<std::u16string>{u"three", u"four", u"five"}));
    EXPECT_EQ(box.GetLines().front().sName, u"Bob");

    // Without a network game nothing is kept.
    VZ_UI_ChatBox offline(nullptr, clock);
    offline.AddOwnLine(u"notice");
    offline.AddPlayerLine(1, u"hi");
    EXPECT_TRUE(offline.GetLines().empty());
}

TEST_F(ChatBoxTest, LinesShowThirtySecondsFadeFiveAndGoMovingTheOthersUp)
{
    if (real == nullptr) return;
    struct Case {
        double age;
        int alpha;
    } cases[] = {{0.0, 255}, {30.0, 255}, {32.5, 127}, {34.9, 5}, {35.0, 0}, {60.0, 0}};
    // At 34.9 s the fade is 0.98 done, and 0.02 * 255 = 5.1 is cut to 5. At exactly 30 s the line
    // is still fully opaque.
    for (const Case& c : cases) EXPECT_EQ(VZ_UI_ChatBox::AlphaForAge(c.age), c.alpha) << c.age;

    VZ_UI_ChatBox box(&peer, clock);
    box.AddPlayerLine(1, u"early");
    now += 10.0;
    box.AddPlayerLine(2, u"later");
    // "early" was stamped at 100 and "later" at 110. At 130 their ages are 30 and 20, so both
    // stay; at 135 "early" reaches 35 and goes; at 145 "later" does the same.
    now += 20.0;
    box.Expire();
    EXPECT_EQ(Texts(box), (std::vector<std::u16string>{u"early", u"later"}));
    now += 5.0;
    box.Expire();
    EXPECT_EQ(Texts(box), std::vector<std::u16string>{u"later"});
    now += 10.0;
    box.Expire();
    EXPECT_TRUE(box.GetLines().empty());
}

TEST_F(ChatBoxTest, TheChatKeyOpensEscapeDiscardsAndReturnSends)
{
    if (real == nullptr) return;
    Platform::SendSyntheticFocus(true);
    // Tap works through the real input path, so the input must be running, with focus, before the
    // first key. The characters go straight to the box instead.
    ASSERT_TRUE(InitialiseInput(nullptr, 0));
    VZ_UI_ChatBox box(&peer, clock);
    EXPECT_FALSE(box.IsOpen());
    Tap(Platform::DIK_T, box);
    ASSERT_TRUE(box.IsOpen());
    for (char16_t c : std::u16string(u"hello")) box.OnCharacter(c);
    Tap(Platform::DIK_ESCAPE, box);
    EXPECT_FALSE(box.IsOpen());
    EXPECT_TRUE(peer.sent.empty());
    Tap(Platform::DIK_T, box);
    EXPECT_EQ(std::u16string(box.GetEntry()), u"") << "reopening shows an empty entry";

    // Typing stops at 63 characters; Return sends and closes.
    for (int i = 0; i < 80; ++i) box.OnCharacter(u'a' + char16_t(i % 26));
    // The buffer has 64 characters and the last is kept for the terminator, so 17 of the 80 typed
    // are dropped.
    EXPECT_EQ(std::u16string(box.GetEntry()).size(), 63u);
    box.OnKey(0x0D, true);
    box.VHandleKeys();
    EXPECT_FALSE(box.IsOpen());
    // Exactly one message: Return must not send once from the edit box's callback and again from
    // VHandleKeys.
    ASSERT_EQ(peer.sent.size(), 1u);
    EXPECT_EQ(peer.sent[0].size(), 63u);

    // With no network game Return still clears and closes.
    VZ_UI_ChatBox offline(nullptr, clock);
    offline.Open();
    offline.OnCharacter(u'x');
    offline.OnSend();
    EXPECT_FALSE(offline.IsOpen());
    EXPECT_EQ(std::u16string(offline.GetEntry()), u"");
    ShutdownInput();
}

TEST_F(ChatBoxTest, FrameOfChatOverTheGame)
{
    if (real == nullptr) return;
    VZ_UI_ChatBox box(&peer, clock);
    box.AddPlayerLine(1, u"Nice drive!");
    box.AddPlayerLine(2, u"Thanks, the wind helped.");
    box.AddOwnLine(u"Charlotte has left the game");
    // The first three lines are now 33 s old, 0.6 through the fade, and draw at an alpha of about
    // 102. The next line is fresh, so the frame shows both states.
    now += 33.0;
    box.AddPlayerLine(1, u"Your putt.");
    box.Open();
    for (char16_t c : std::u16string(u"On my way")) box.OnCharacter(c);
    GetUIManager().AddItem(&box);
    DrawAndSave("network_chat_over_round", true);
    // The box is a local object and the manager was given its address, so it must be taken off
    // before the test returns.
    GetUIManager().Remove(&box);
}

}  // namespace
}  // namespace VZR
