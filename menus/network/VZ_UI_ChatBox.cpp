/*
 * Keeps and draws a short chat history over a network round and runs the entry line below it. The
 * round object builds the box when a client is given, registers it with the UI manager, and turns
 * incoming messages into player lines or departure notices. The box reaches the client only
 * through the peer, which looks the client up on each call. Each line carries the time it arrived,
 * and its age alone sets its alpha and its removal. The raw pointers between manager, box and peer
 * make the teardown order matter.
 */
#include "menus/network/VZ_UI_ChatBox.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_KeyBindings.h"
#include "foundation/VZ_Keyboard.h"
#include "foundation/VZ_Language.h"
#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_NetPlayerInfo.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "render/VZ_RenderingText.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"

namespace VZR {

namespace {

// Copies up to the terminator, or capacity - 1 characters if there is none before that: a
// 64-character field yields at most 63. The last element is never read. The capacity must be at
// least 1, since the subtraction is unsigned.
std::u16string Bounded(const WCHAR* text, size_t capacity)
{
    if (text == nullptr) return {};
    return std::u16string(text, std::find(text, text + capacity - 1, u'\0'));
}

// Where the text after a "name: " label starts: the measure drops the trailing space, so it
// is put back as the width of a narrow letter.
float AfterLabel(float x, const std::u16string& label, int font)
{
    return x + VZ_Rendering::GetTextWidth(label.c_str(), font, 1.0f, 0.0f) +
           0.5f * VZ_Rendering::GetTextWidth(u"n", font, 1.0f, 0.0f);
}

}  // namespace

// The name is written only on success. The client is fetched again on each call, so a null client
// simply means the player is not found.
bool VZ_ClientChatPeer::FindPlayerName(DWORD playerID, std::u16string& name)
{
    VZ_Zorvik2Client* client = m_fnClient ? m_fnClient() : nullptr;
    VZ_NetPlayerInfo record;
    if (client == nullptr || !client->FindPlayerInfo(playerID, &record)) return false;
    name = Bounded(record.m_szName, VZ_NetPlayerInfo::kNameChars);
    return true;
}

bool VZ_ClientChatPeer::SendChat(const WCHAR* text)
{
    VZ_Zorvik2Client* client = m_fnClient ? m_fnClient() : nullptr;
    return client != nullptr && client->SendChat(text);
}

VZ_UI_ChatBox::VZ_UI_ChatBox(IVZ_ChatPeer* peer, std::function<double()> now)
    : VZ_UI_EditBox(0.0f, 0.0f, 0.0f, 0.0f, nullptr, 0, 0, kChatStyle, &SendCallback, this, 0), m_pxPeer(peer),
      m_fnNow(std::move(now))
{
    // The base is constructed before m_szEntry exists, so it gets a null buffer and the real one
    // is set here.
    SetBuffer(m_szEntry, kEntryChars);
    state |= kNoTint;
    m_szEntry[0] = 0;
    // The style's focus flag took the character input; the entry starts closed.
    Close();
}

VZ_UI_ChatBox::~VZ_UI_ChatBox() = default;

// Ticks divided by ticks per second give seconds; the lower bound of 1 keeps a zero frequency from
// dividing by zero.
double VZ_UI_ChatBox::Now() const
{
    return m_fnNow ? m_fnNow()
                   : double(VZ_GameClock::GetCounter()) / std::max(1.0, double(VZ_GameClock::GetCounterFrequency()));
}

void VZ_UI_ChatBox::Push(Line line)
{
    m_Lines.push_back(std::move(line));
}

// Room is made before the push, so the list never exceeds kMaxLines. Player ID 0 marks the line as
// a notice, which VDraw shows without a name.
void VZ_UI_ChatBox::AddOwnLine(const WCHAR* text)
{
    if (m_pxPeer == nullptr) return;
    while (m_Lines.size() >= size_t(kMaxLines)) m_Lines.pop_front();
    Push({0, {}, Bounded(text, kTextChars), Now()});
}

void VZ_UI_ChatBox::AddPlayerLine(DWORD playerID, const WCHAR* text)
{
    if (m_pxPeer == nullptr) return;
    while (m_Lines.size() >= size_t(kMaxLines)) m_Lines.pop_front();
    // The name is stored with the line, so a line already shown keeps its sender after that player
    // has left.
    std::u16string name;
    if (!m_pxPeer->FindPlayerName(playerID, name)) return;
    Push({playerID, Bounded(name.c_str(), kNameChars), Bounded(text, kTextChars), Now()});
}

void VZ_UI_ChatBox::Open()
{
    m_bOpen = true;
    TakeInput();
    VSetFocus(1);
}

void VZ_UI_ChatBox::Close()
{
    m_bOpen = false;
    m_szEntry[0] = 0;
    returnPressed = 0;
    VSetFocus(0);
    // The hooks are released only if this box holds them; another widget that has taken the input
    // since keeps it.
    if (GetTextInputContext() == this) SetTextInputHook(nullptr, nullptr);
    if (GetKeyInputContext() == this) SetKeyInputHook(nullptr, nullptr);
    receiving = 0;
}

void VZ_UI_ChatBox::OnSend()
{
    // An empty entry is not sent: it would only show every player a name with nothing said.
    if (m_pxPeer != nullptr && m_szEntry[0] != 0) m_pxPeer->SendChat(m_szEntry);
    Close();
}

int VZ_UI_ChatBox::SendCallback(int, void* box, int)
{
    static_cast<VZ_UI_ChatBox*>(box)->OnSend();
    return 1;
}

// While open, this returns 1 whether or not a key was pressed. Escape acts on its release. Return
// can reach OnSend from here or through SendCallback; Close clears both the entry and
// returnPressed, so the same text is not sent twice.
int VZ_UI_ChatBox::VHandleKeys()
{
    VZ_Keyboard& keyboard = GetKeyboard();
    if (m_bOpen) {
        if (keyboard.WasKeyDown(Platform::DIK_ESCAPE) && !keyboard.IsKeyDown(Platform::DIK_ESCAPE)) {
            keyboard.ClearState();
            Close();
            return 1;
        }
        if (returnPressed != 0) OnSend();
        return 1;
    }
    if (GetGameOptions().m_xKeyBindings.IsActionReleased(kActionChat)) {
        Open();
        return 1;
    }
    return 0;
}

// Full alpha up to 30 s, then linear down to 0 at 35 s, cut to a whole number. At 32.5 s u is 0.5,
// and 127.5 becomes 127. The clamp holds older lines at 0.
int VZ_UI_ChatBox::AlphaForAge(double seconds)
{
    if (seconds <= kShownSeconds) return 255;
    const double u = std::clamp((seconds - kShownSeconds) / kFadeSeconds, 0.0, 1.0);
    return int((1.0 - u) * 255.0);
}

void VZ_UI_ChatBox::Expire()
{
    const double now = Now();
    // Uses the same function as the drawing, so a line is dropped exactly when its alpha has
    // reached 0.
    std::erase_if(m_Lines, [&](const Line& line) { return AlphaForAge(now - line.fStamp) == 0; });
}

void VZ_UI_ChatBox::VDraw(int, int layer)
{
    Expire();
    const int smallFont = VZ_Rendering::GetSecondDefaultFont();
    const float h = GetFontLineHeight(smallFont);
    const float x0 = 0.25f * UI::ScreenWidth();
    const double now = Now();
    float y = 0.0f;
    for (const Line& line : m_Lines) {
        // The line colours hold only the low 24 bits, so the alpha goes into the top byte.
        // kEntryColour brings its own alpha and does not fade.
        const DWORD alpha = DWORD(AlphaForAge(now - line.fStamp)) << 24;
        if (line.uPlayerID != 0) {
            const std::u16string name = line.sName + u": ";
            VZ_Rendering::DrawText(nullptr, x0, y, alpha | kNameColour, 4, name.c_str(), layer + 1, 0, smallFont, 1.0f,
                                   1.0f);
            VZ_Rendering::DrawText(nullptr, AfterLabel(x0, name, smallFont), y, alpha | kTextColour, 4,
                                   line.sText.c_str(), layer + 1, 0, smallFont, 1.0f, 1.0f);
        } else {
            VZ_Rendering::DrawText(nullptr, x0, y, alpha | kNoticeColour, 4, line.sText.c_str(), layer + 1, 0,
                                   smallFont, 1.0f, 1.0f);
        }
        y += h;
    }
    if (!m_bOpen) return;
    const std::u16string prompt = std::u16string(GetUIString(kChatText)) + u": ";
    // The entry sits at a fixed height, just under the room for four lines, so it does not move as
    // lines come and go.
    VZ_Rendering::DrawText(nullptr, x0, 4.0f * h, kEntryColour, 4, prompt.c_str(), layer + 1, 0, smallFont, 1.0f, 1.0f);
    VZ_Rendering::DrawText(nullptr, AfterLabel(x0, prompt, smallFont), 4.0f * h, kEntryColour, 4, m_szEntry, layer + 1,
                           0, smallFont, 1.0f, 1.0f);
}

void VZ_NetworkRoundChat::VOnRoundEnter(VZ_Zorvik2Client* pxClient)
{
    // Entering again without an exit first takes the previous box off the manager. With a null
    // client no box is made, and VOnMessage then does nothing.
    VOnRoundExit();
    m_pxClient = pxClient;
    if (pxClient == nullptr) return;
    m_pxPeer = std::make_unique<VZ_ClientChatPeer>([this] { return m_pxClient; });
    m_pxBox = std::make_unique<VZ_UI_ChatBox>(m_pxPeer.get());
    GetUIManager().AddItem(m_pxBox.get());
    RememberPlayers();
}

void VZ_NetworkRoundChat::VOnRoundExit()
{
    // The manager has the box's raw pointer and the box has the peer's, so each user goes before
    // what it points to.
    if (m_pxBox) GetUIManager().Remove(m_pxBox.get());
    m_pxBox.reset();
    m_pxPeer.reset();
    m_pxClient = nullptr;
    m_Names.clear();
}

void VZ_NetworkRoundChat::RememberPlayers()
{
    if (m_pxClient == nullptr) return;
    VZ_NetPlayerInfo record;
    // Indices are walked from 0 until the client has no more records. Names are updated or added
    // but not removed here, so a player already gone from the client can still be named in the
    // notice.
    for (int i = 0; m_pxClient->GetPlayerInfoAt(i, &record); ++i) {
        const std::u16string name = Bounded(record.m_szName, VZ_NetPlayerInfo::kNameChars);
        auto it =
            std::find_if(m_Names.begin(), m_Names.end(), [&](const auto& n) { return n.first == record.m_uPlayerID; });
        if (it != m_Names.end()) it->second = name;
        else m_Names.emplace_back(record.m_uPlayerID, name);
    }
}

void VZ_NetworkRoundChat::VOnMessage(const VZ_NetMessage& xMessage)
{
    if (!m_pxBox) return;
    if (xMessage.GetID() == MSGID_CHAT) {
        DWORD sender = 0;
        // The payload limit is in bytes and a character takes two, hence half as many characters.
        WCHAR text[VZ_NetMessage::kMaxPayload / 2] = {};
        if (ParseChatMessage(xMessage, &sender, text, VZ_NetMessage::kMaxPayload / 2))
            m_pxBox->AddPlayerLine(sender, text);
    } else if (xMessage.GetID() == MSGID_PLAYER_LEFT) {
        VZ_NetValue value;
        auto it =
            ParseRecordMessage(xMessage, value)
                ? std::find_if(m_Names.begin(), m_Names.end(), [&](const auto& n) { return n.first == value.m_uValue; })
                : m_Names.end();
        // A message that does not parse, or an ID with no remembered name, gives no notice.
        if (it != m_Names.end()) {
            WCHAR line[VZ_UI_ChatBox::kTextChars];
            Platform::FormatWideBuffer(line, VZ_UI_ChatBox::kTextChars, GetUIString(kLeftText), it->second.c_str());
            m_pxBox->AddOwnLine(line);
            m_Names.erase(it);
        }
    }
    // Runs after the message is handled, so a departure is looked up among the names known before
    // it.
    RememberPlayers();
}

}  // namespace VZR
