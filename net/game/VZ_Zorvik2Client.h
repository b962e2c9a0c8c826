// A player's side of network play: the game channel to a game server with its join
// handshake, the list of players with their pictures, the sends the round needs, and the
// data channel that uploads the own picture and downloads the others'.
//
// Two uses: joining (the one game client of the process, held by the network play state
// from the lobby to the end of the round) and inspecting (a short-lived client that only
// fetches a server's set-up). One object serves one connection.
//
// Threads: the connection thread runs the handshake and owns the game socket until it sets
// the status to connected; from then on the main thread owns it (PollMessage, the sends).
// The data thread owns the data socket. The players lock guards the list and the pictures;
// the status lock guards the set-up and the attempt's time stamp. Status, error and the
// thread flags are atomics read without a lock. No call of the main thread blocks on the
// network: connects are non-blocking, and every wait of the threads watches their stop flag,
// so Disconnect stops both cooperatively and joins them.
//
// Safety: a peer's player record names no path (model, texture folder and profile path are
// reduced to bare names on arrival); pictures larger than the upload limit are neither sent
// nor taken, a download frame beyond its announced size closes the data channel, and a
// downloaded picture must be a DDS image of bounded dimensions; a data channel silent for
// the data time-out (10 s) is closed. The player list holds at most kMaxPlayers records (the
// most a game can have), indexed by player id; records beyond are dropped. A picture is asked
// for at most kMaxPictureAttempts times per player, the waits between attempts doubling from
// the picture retry time. The handshake must end within the handshake time-out (connecting,
// welcome, set-up and data-channel id together), else the attempt fails and the socket closes.
//
// A subclass that overrides ReadCourseUID calls Disconnect in its own destructor: the
// connection thread may call the override, and the base destructor runs after the subclass
// is gone.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_UniqueID.h"
#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_NetBallState.h"
#include "net/game/VZ_NetPlayerInfo.h"
#include "net/game/VZ_NetServerInfo.h"
#include "net/transport/VZ_NetThread.h"
#include "net/transport/VZ_SocketWrapper.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_Golfer;

enum VZ_ClientStatus : INT {
    VZ_CLIENT_IDLE = 0,
    VZ_CLIENT_CONNECTING = 1,
    VZ_CLIENT_CONNECTED = 2,
};

enum VZ_ClientError : INT {
    VZ_CLIENT_OK = 0,               // connected, or set-up fetched
    VZ_CLIENT_NO_WELCOME = 1,       // closed before the first message or the welcome, or a bad welcome
    VZ_CLIENT_COURSE_MISSING = 2,   // the server's course is not in the courses folder
    VZ_CLIENT_COURSE_DIFFERS = 3,   // the course file there has another identifier
    VZ_CLIENT_BAD_VERSION = 4,      // the server's protocol version is not 2
    VZ_CLIENT_CONNECT_FAILED = 5,   // the connection could not be made
    VZ_CLIENT_NO_DATA_CHANNEL = 6,  // the data-channel identifier did not come
    VZ_CLIENT_SERVER_FULL = 8,      // full, or the game has started
    VZ_CLIENT_IN_PROGRESS = 9,      // an attempt is running
};

class VZ_Zorvik2Client {
public:
    static constexpr float kSendInterval = 1.0f;       // seconds between unforced aim and target sends
    static constexpr float kDataTimeout = 10.0f;       // seconds a data channel may stay silent
    static constexpr float kHandshakeTimeout = 20.0f;  // seconds from Connect to connected
    static constexpr DWORD kMaxPlayers = 8;            // the host's largest choice of players
    static constexpr DWORD kMaxPictureAttempts = 6;
    static constexpr float kPictureRetry = 0.5f;  // seconds before the second attempt

    // Reads a course file's 28-byte identifier; installed by the course layer.
    using CourseIDReader = std::function<bool(VZ_UniqueID* id, const WCHAR* path)>;
    static void SetCourseIDReader(CourseIDReader reader);
    static bool HasCourseIDReader();

    VZ_Zorvik2Client();
    virtual ~VZ_Zorvik2Client();
    VZ_Zorvik2Client(const VZ_Zorvik2Client&) = delete;
    VZ_Zorvik2Client& operator=(const VZ_Zorvik2Client&) = delete;

    // The unique identifier of a course file (through the installed reader).
    virtual bool ReadCourseUID(VZ_UniqueID* id, const WCHAR* path);

    // Settings, before Connect: the courses folder, the local player's profile file (none:
    // the record keeps its defaults and no picture is uploaded), the data port.
    void SetCoursesFolder(const WCHAR* folder);
    void SetLocalProfilePath(const WCHAR* path);
    void SetDataPort(WORD port) { m_uDataPort = port; }
    void SetDataTimeout(float seconds) { m_fDataTimeout = seconds; }
    void SetHandshakeTimeout(float seconds) { m_fHandshakeTimeout = seconds; }
    void SetPictureRetry(float seconds) { m_fPictureRetry = seconds; }
    // TCP_NODELAY on the game channel, on by default. The game's frames are small and each
    // matters at once; some (the stage messages) get no prompt answer that would carry the
    // acknowledgement, so without it a second frame of a burst can wait out the server's
    // delayed acknowledgement. (bench_net_client: the relaying side's setting moves the relay
    // latency from about 47 ms to about 1 ms; the client's own costs nothing measurable.)
    void SetNoDelay(bool on) { m_GameSocket.SetNoDelay(on); }

    // Joins (address in network order); refused unless idle.
    void Connect(WORD port, DWORD address);
    // Fetches the server's set-up only; refused unless idle.
    void RetrieveServerInfo(DWORD address, WORD port);
    // Stops both threads, closes the game socket, drops the players and their pictures. The
    // status stays; the idle socket tells that the connection is gone.
    void Disconnect();

    // The next game message when connected, after keeping the players for MSGID_PLAYER_INFO and
    // MSGID_PLAYER_LEFT.
    bool PollMessage(VZ_NetMessage& message);

    bool FindPlayerInfo(DWORD playerID, VZ_NetPlayerInfo* record);
    bool GetPlayerInfoAt(int index, VZ_NetPlayerInfo* record);
    // A copy of the player's downloaded picture; false when there is none.
    bool GetPlayerPicture(DWORD playerID, std::vector<BYTE>& picture);
    int GetPlayerCount();
    // Seconds since the attempt began while connecting, else 0.
    float GetConnectedTime();
    // The round's golfer whose network id is the own player id, or none.
    VZ_Golfer* FindLocalPlayer(const VZ_BaseGameModeData& round) const;

    // MSGID_CHAT with the own id and the text, once the own id is known.
    bool SendChat(const WCHAR* text);
    // MSGID_MULLIGAN.
    bool SendMessage46();
    // MSGID_TARGET, at most once per send interval, and only for a point other than the last one sent.
    bool SendTarget(DWORD playerID, const float point[3]);
    // MSGID_AIM, at most once per send interval unless forced.
    bool SendAim(DWORD playerID, float angle, bool forced);
    // 36 with the current golfer's ball as the caller took it at the stroke.
    bool SendBallState(const VZ_NetBallState& ball);
    // Any other message on the game socket; false (dropped) when not connected or the send
    // ring is full.
    bool QueueMessage(const VZ_NetMessage& message);

    // 0 the same course is here, 2 missing, 3 it differs.
    int CheckCourse(const VZ_NetServerInfo& info);
    // The own player record from the local profile (defaults without one).
    void FillPlayerInfoFromProfile(VZ_NetPlayerInfo* record);

    VZ_ClientStatus GetStatus() const { return m_eStatus.load(); }
    VZ_ClientError GetError() const { return m_eError.load(); }
    VZ_SocketState GetSocketState() const { return m_GameSocket.GetState(); }
    VZ_NetServerInfo GetServerInfo();
    DWORD GetOwnPlayerID() const { return m_uOwnPlayerID.load(); }
    bool IsDataChannelRunning() const { return m_DataThread.IsRunning(); }

    // A peer's record made safe to use here: texts that name files keep their bare names.
    static void SanitisePeerRecord(VZ_NetPlayerInfo& record);
    // A downloaded picture is kept only when it is a DDS image (the magic and its 124-byte
    // header) of 1 to kMaxPictureSide pixels each way; the texture loader decodes it later.
    static constexpr DWORD kMaxPictureSide = 1024;
    static bool IsAcceptablePicture(const std::vector<BYTE>& picture);

private:
    struct Player {
        VZ_NetPlayerInfo record;
        std::vector<BYTE> picture;
        INT64 lastAttempt = 0;  // counter when its picture was last asked for
        float wait = 0.0f;      // seconds from then before it is asked again
    };

    void StartConnectionThread();
    void ConnectionThread();
    bool Handshake();
    bool WaitForGameMessage(VZ_NetMessage& message);
    bool HandshakeOverdue() const;
    void Fail(VZ_ClientError error, bool close);

    void AddPlayer(const VZ_NetPlayerInfo& record);
    void RemovePlayer(DWORD playerID);
    // The player of that id, or none; with the players lock held.
    Player* FindPlayer(DWORD playerID);

    // Data channel (data thread).
    void StartUpDnThread();
    void UpDnThread();
    bool OpenDataChannel(VZ_SocketWrapper& socket);
    bool ShouldStopData(VZ_SocketWrapper& socket) const;
    bool QueueData(VZ_SocketWrapper& socket, const VZ_NetMessage& message);
    bool WaitDataFrame(VZ_SocketWrapper& socket, VZ_NetMessage& message);
    void UploadPicture(VZ_SocketWrapper& socket);
    void DownloadPicture(VZ_SocketWrapper& socket, DWORD playerID);
    bool PickPlayerToDownload(DWORD* playerID);
    void KeepPicture(DWORD playerID, std::vector<BYTE>& picture);

    VZ_SocketWrapper m_GameSocket;
    VZ_NetServerInfo m_ServerInfo;
    std::atomic<VZ_ClientStatus> m_eStatus{VZ_CLIENT_IDLE};
    std::atomic<VZ_ClientError> m_eError{VZ_CLIENT_OK};
    mutable std::mutex m_StatusLock;  // the set-up and the attempt's time stamp
    INT64 m_AttemptStamp = 0;
    DWORD m_uAddress = 0;  // network order
    WORD m_uPort = 0;
    WORD m_uDataPort = kDataPort;
    VZ_NetThread m_ConnectThread;

    std::mutex m_PlayersLock;
    std::vector<Player> m_Players;                    // in arrival order
    std::unordered_map<DWORD, size_t> m_PlayerIndex;  // player id to its place in m_Players
    std::atomic<DWORD> m_uOwnPlayerID{0};
    bool m_bInspect = false;

    INT64 m_SendStamp = 0;  // shared by aim and target
    bool m_bSentAnyTarget = false;
    float m_LastTarget[3] = {0.0f, 0.0f, 0.0f};

    BYTE m_DataChannelID[VZ_UniqueID::kStoredSize] = {};
    VZ_NetThread m_DataThread;
    float m_fDataTimeout = kDataTimeout;
    float m_fHandshakeTimeout = kHandshakeTimeout;
    float m_fPictureRetry = kPictureRetry;

    std::u16string m_sCoursesFolder;
    std::u16string m_sProfilePath;
};

}  // namespace VZR
