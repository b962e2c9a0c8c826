// The chat overlay of a network round: the last four lines at the top of the screen, each
// fully shown for 30 s, fading over the next 5 s and then gone, and an entry line that the chat
// key (key action 14, T by default) opens. Return sends the entry to the game server, Escape
// discards it; either closes it. The round adds every chat message that arrives (the own ones
// come back from the server) as a player line and its own notices ("%s has left the game").
//
// The box reaches the game through an IVZ_ChatPeer (the real one is the network game client);
// with none, lines are ignored and nothing is sent. A peer's name and text are read only inside
// their fields (32 and 64 characters).
//
// Owned by the network play state, drawn and updated by the UI manager. Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <utility>
#include <vector>
#include <functional>
#include <string>

#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/modes/Zorvik2GameStateNetworkPlay.h"
#include "ui/widgets/VZ_UI_EditBox.h"

namespace VZR {

class VZ_Zorvik2Client;

class IVZ_ChatPeer {
public:
    virtual ~IVZ_ChatPeer() = default;
    // The name of a player in the game; false for one the client does not know.
    virtual bool FindPlayerName(DWORD playerID, std::u16string& name) = 0;
    virtual bool SendChat(const WCHAR* text) = 0;
};

// The game client as the chat's peer (it may come and go: the getter is asked each time).
class VZ_ClientChatPeer : public IVZ_ChatPeer {
public:
    explicit VZ_ClientChatPeer(std::function<VZ_Zorvik2Client*()> client) : m_fnClient(std::move(client)) {}
    bool FindPlayerName(DWORD playerID, std::u16string& name) override;
    bool SendChat(const WCHAR* text) override;
    bool HasClient() const { return m_fnClient && m_fnClient() != nullptr; }

private:
    std::function<VZ_Zorvik2Client*()> m_fnClient;
};

class VZ_UI_ChatBox : public VZ_UI_EditBox {
public:
    static constexpr int kMaxLines = 4;
    static constexpr int kEntryChars = 64;  // 63 typed
    static constexpr size_t kNameChars = 32;
    static constexpr size_t kTextChars = 64;
    static constexpr double kShownSeconds = 30.0;
    static constexpr double kFadeSeconds = 5.0;
    static constexpr uint32_t kChatStyle = 0x3041;
    static constexpr int kChatText = 1000569;
    static constexpr DWORD kNameColour = 0x80FF40u;
    static constexpr DWORD kTextColour = 0xFFFF80u;
    static constexpr DWORD kNoticeColour = 0xFF0000u;
    static constexpr DWORD kEntryColour = 0xFFFFFF80u;

    struct Line {
        DWORD uPlayerID = 0;  // 0 for a notice
        std::u16string sName;
        std::u16string sText;
        double fStamp = 0.0;
    };

    // peer may be null (no network game); now gives seconds on a steady clock (null: the game
    // clock's counter).
    VZ_UI_ChatBox(IVZ_ChatPeer* peer, std::function<double()> now = {});
    ~VZ_UI_ChatBox() override;

    int VUpdate() override { return 0; }
    int VHandleKeys() override;
    void VDraw(int active, int layer) override;

    void AddOwnLine(const WCHAR* text);
    void AddPlayerLine(DWORD playerID, const WCHAR* text);
    // Return in the entry line.
    void OnSend();
    void Open();
    void Close();
    bool IsOpen() const { return m_bOpen; }
    const WCHAR* GetEntry() const { return m_szEntry; }
    const std::deque<Line>& GetLines() const { return m_Lines; }
    // The alpha of a line of that age (0 once it is to go).
    static int AlphaForAge(double seconds);
    // Drops the lines whose time is up (drawing does it too).
    void Expire();

private:
    static int SendCallback(int code, void* box, int argument);
    double Now() const;
    void Push(Line line);

    IVZ_ChatPeer* m_pxPeer;
    std::function<double()> m_fnNow;
    WCHAR m_szEntry[kEntryChars] = {};
    bool m_bOpen = false;
    std::deque<Line> m_Lines;  // oldest first
};

// The chat over a network round: made as the round begins (on the UI manager), fed with the
// round's chat messages (10) and its players' departures (22, "%s has left the game" with the
// name the round last knew), gone with the round.
class VZ_NetworkRoundChat : public IVZ_NetRoundWatcher {
public:
    static constexpr int kLeftText = 1000804;

    ~VZ_NetworkRoundChat() override { VOnRoundExit(); }
    void VOnRoundEnter(VZ_Zorvik2Client* pxClient) override;
    void VOnMessage(const VZ_NetMessage& xMessage) override;
    void VOnRoundExit() override;
    VZ_UI_ChatBox* GetChatBox() const { return m_pxBox.get(); }

private:
    void RememberPlayers();

    VZ_Zorvik2Client* m_pxClient = nullptr;
    std::unique_ptr<VZ_ClientChatPeer> m_pxPeer;
    std::unique_ptr<VZ_UI_ChatBox> m_pxBox;
    std::vector<std::pair<DWORD, std::u16string>> m_Names;
};

}  // namespace VZR
