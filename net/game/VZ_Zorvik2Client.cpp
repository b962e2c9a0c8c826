/*
 * Starts and stops a client's connection, keeps the player list as the server announces it, and
 * builds the outgoing chat, aim, target and ball messages. Connect and RetrieveServerInfo note the
 * address and start the connection thread, whose handshake calls back into
 * FillPlayerInfoFromProfile and CheckCourse here. Once the status is connected, PollMessage feeds
 * AddPlayer and RemovePlayer, and the sends go out through QueueMessage, which refuses in other
 * states. The list and its index change together under the players lock, and the list getters hand
 * out copies.
 */
#include "net/game/VZ_Zorvik2Client.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <system_error>
#include <utility>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_LogThrottle.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {

namespace {

// Guards the reader below, which all clients of the process share: a connection thread may fetch
// it while another thread installs one.
std::mutex s_ReaderLock;
VZ_Zorvik2Client::CourseIDReader s_CourseIDReader;

// The part of a path after its last separator of either kind; "." and ".." name nothing.
void KeepBareName(WCHAR* text, size_t chars)
{
    // The text must be zero-terminated and chars at least 1. A colon counts as a separator too, so
    // "C:pine" gives "pine", "a/b\pine" gives "pine", and "a/b/" gives an empty name.
    const WCHAR* start = text;
    for (const WCHAR* p = text; *p; ++p) {
        if (*p == u'\\' || *p == u'/' || *p == u':') start = p + 1;
    }
    // The name is copied out first because start points into the buffer that the fill below
    // clears.
    std::u16string bare(start);
    if (bare == u"." || bare == u"..") bare.clear();
    std::fill(text, text + chars, WCHAR(0));
    // At most chars - 1 units are copied, so the last zero of the fill stays as the terminator.
    std::copy_n(bare.begin(), std::min(bare.size(), chars - 1), text);
}

}  // namespace

void VZ_Zorvik2Client::SetCourseIDReader(CourseIDReader reader)
{
    std::lock_guard<std::mutex> lock(s_ReaderLock);
    s_CourseIDReader = std::move(reader);
}

bool VZ_Zorvik2Client::HasCourseIDReader()
{
    std::lock_guard<std::mutex> lock(s_ReaderLock);
    return static_cast<bool>(s_CourseIDReader);
}

VZ_Zorvik2Client::VZ_Zorvik2Client()
{
    m_GameSocket.SetNoDelay(true);
}

VZ_Zorvik2Client::~VZ_Zorvik2Client()
{
    LogMessage(u"->VZ_Zorvik2Client::~VZ_Zorvik2Client (this = %p)\n", static_cast<void*>(this));
    // Both threads work on this object's members, so they must have ended before the members are
    // destroyed.
    Disconnect();
    LogMessage(u"<-VZ_Zorvik2Client::~VZ_Zorvik2Client (this = %p)\n", static_cast<void*>(this));
}

bool VZ_Zorvik2Client::ReadCourseUID(VZ_UniqueID* id, const WCHAR* path)
{
    // The reader is copied under the lock and called after its release, so a slow file read holds
    // up no other client and the reader may itself use SetCourseIDReader. With no reader installed
    // the result is false.
    CourseIDReader reader;
    {
        std::lock_guard<std::mutex> lock(s_ReaderLock);
        reader = s_CourseIDReader;
    }
    return reader && reader(id, path);
}

void VZ_Zorvik2Client::SetCoursesFolder(const WCHAR* folder)
{
    m_sCoursesFolder = folder ? folder : u"";
}

void VZ_Zorvik2Client::SetLocalProfilePath(const WCHAR* path)
{
    m_sProfilePath = path ? path : u"";
}

// Returns a copy, since the connection thread may store a new set-up as soon as the lock is
// released.
VZ_NetServerInfo VZ_Zorvik2Client::GetServerInfo()
{
    std::lock_guard<std::mutex> lock(m_StatusLock);
    return m_ServerInfo;
}

void VZ_Zorvik2Client::Connect(WORD port, DWORD address)
{
    if (m_eStatus.load() != VZ_CLIENT_IDLE) {
        LogMessage(u"[CLNT] (VZ_Zorvik2Client::Connect) Cannot connect - already connecting/connected\n");
        LogMessage(u"[CLNT] VZ_Zorvik2Client::Connect failed because status not IDLE\n");
        return;
    }
    char dotted[32];
    Platform::SocketAddressText(address, dotted, sizeof(dotted));
    LogMessage(u"[CLNT] Attempting to connect to %S:%d\n", dotted, int(port));
    // Address, port and mode are set before the thread starts, because Handshake reads them
    // without a lock.
    m_uAddress = address;
    m_uPort = port;
    m_bInspect = false;
    StartConnectionThread();
}

void VZ_Zorvik2Client::RetrieveServerInfo(DWORD address, WORD port)
{
    if (m_eStatus.load() != VZ_CLIENT_IDLE) {
        LogMessage(u"[CLNT] VZ_Zorvik2Client::RetrieveServerInfo failed because status not IDLE\n");
        return;
    }
    m_uAddress = address;
    m_uPort = port;
    m_bInspect = true;
    LogMessage(u"   Starting connection thread\n");
    StartConnectionThread();
}

void VZ_Zorvik2Client::StartConnectionThread()
{
    // Set before the start: the new thread may fail at once, and setting it afterwards would
    // overwrite the error it had reported.
    m_eError = VZ_CLIENT_IN_PROGRESS;
    if (!m_ConnectThread.Start([this] { ConnectionThread(); })) {
        LogMessage(u"[CLNT] Could not start the connection thread\n");
        m_eError = VZ_CLIENT_CONNECT_FAILED;
    }
}

void VZ_Zorvik2Client::Disconnect()
{
    LogMessage(u"[CLNT] Disconnecting\n");
    // The connection thread starts the data thread: it is stopped first, so no data thread
    // can start after the data thread was stopped.
    m_ConnectThread.Stop();
    m_DataThread.Stop();
    // Closed only after the connection thread has ended, since until the connected state that
    // thread works on this socket.
    m_GameSocket.Close();
    std::lock_guard<std::mutex> lock(m_PlayersLock);
    m_Players.clear();
    m_PlayerIndex.clear();
}

float VZ_Zorvik2Client::GetConnectedTime()
{
    // Handshake sets the stamp and the connecting status together under this lock, so the time of
    // an earlier attempt is not reported for a new one.
    std::lock_guard<std::mutex> lock(m_StatusLock);
    return m_eStatus.load() == VZ_CLIENT_CONNECTING ? VZ_GameClock::SecondsSince(m_AttemptStamp) : 0.0f;
}

bool VZ_Zorvik2Client::PollMessage(VZ_NetMessage& message)
{
    // The status is tested first: before it is connected the handshake is still taking messages
    // from this socket, and reading here would steal them.
    if (m_eStatus.load() != VZ_CLIENT_CONNECTED || !m_GameSocket.ReceiveMessage(message)) return false;
    if (message.GetID() == MSGID_PLAYER_INFO) {
        VZ_NetPlayerInfo record;
        if (ParseRecordMessage(message, record)) AddPlayer(record);
    } else if (message.GetID() == MSGID_PLAYER_LEFT) {
        VZ_NetValue id;
        if (ParseRecordMessage(message, id)) RemovePlayer(id.m_uValue);
    }
    // The message goes on to the caller even when its record did not parse or AddPlayer dropped
    // it, so a player message is no proof that the list changed.
    return true;
}

void VZ_Zorvik2Client::SanitisePeerRecord(VZ_NetPlayerInfo& record)
{
    KeepBareName(record.m_szModelFile, MAX_PATH);
    KeepBareName(record.m_szTextureFolder, MAX_PATH);
    KeepBareName(record.m_szProfilePath, MAX_PATH);
    // A record without a model name gets the default record's model. The texture folder and
    // profile path may stay empty.
    if (record.m_szModelFile[0] == 0) {
        const VZ_NetPlayerInfo defaults;
        Platform::WideCopy(record.m_szModelFile, MAX_PATH, defaults.m_szModelFile);
    }
}

// The pointer leads into m_Players, so it is good only while the lock is held and nothing is added
// or erased.
VZ_Zorvik2Client::Player* VZ_Zorvik2Client::FindPlayer(DWORD playerID)
{
    const auto found = m_PlayerIndex.find(playerID);
    return found == m_PlayerIndex.end() ? nullptr : &m_Players[found->second];
}

void VZ_Zorvik2Client::AddPlayer(const VZ_NetPlayerInfo& received)
{
    VZ_NetPlayerInfo record = received;
    SanitisePeerRecord(record);
    // The picture counters start from zero here, whatever values the received record carried.
    record.m_uPictureSize = 0;
    record.m_uPictureAttempts = 0;
    std::lock_guard<std::mutex> lock(m_PlayersLock);
    // A second record with a known id is ignored: the first one stays, along with any picture
    // already downloaded for it.
    if (FindPlayer(record.m_uPlayerID)) return;
    if (m_Players.size() >= kMaxPlayers) {
        // No game has more players: the server is broken or hostile, and the list stays bounded.
        static VZ_LogThrottle throttle;
        if (throttle.Allow())
            LogMessage(u"[CLNT] Player list full - record of player %u dropped\n", unsigned(record.m_uPlayerID));
        return;
    }
    // The server marks one record as the receiver's own. Until it arrives the own id is 0, and
    // SendChat and FindLocalPlayer refuse.
    if (record.m_uOwnRecord == 1) m_uOwnPlayerID = record.m_uPlayerID;
    // The size before the push is the place the new player will take, so the index entry must be
    // made first.
    m_PlayerIndex.emplace(record.m_uPlayerID, m_Players.size());
    m_Players.push_back(Player{record, {}, 0, 0.0f});
}

void VZ_Zorvik2Client::RemovePlayer(DWORD playerID)
{
    std::lock_guard<std::mutex> lock(m_PlayersLock);
    const auto found = m_PlayerIndex.find(playerID);
    if (found == m_PlayerIndex.end()) return;
    m_Players.erase(m_Players.begin() + std::ptrdiff_t(found->second));
    // Erasing moves every later player down one place, so the index is rebuilt. With ids 5, 7, 9
    // at places 0, 1, 2, removing 7 moves 9 to place 1, while its old entry would still say 2.
    m_PlayerIndex.clear();
    for (size_t i = 0; i < m_Players.size(); ++i) m_PlayerIndex.emplace(m_Players[i].record.m_uPlayerID, i);
}

// Leaves *record untouched when the id is unknown.
bool VZ_Zorvik2Client::FindPlayerInfo(DWORD playerID, VZ_NetPlayerInfo* record)
{
    std::lock_guard<std::mutex> lock(m_PlayersLock);
    const Player* player = FindPlayer(playerID);
    if (player) *record = player->record;
    return player != nullptr;
}

// Places follow arrival order and shift when a player leaves, so an index should not be kept
// across PollMessage calls; the player id stays valid.
bool VZ_Zorvik2Client::GetPlayerInfoAt(int index, VZ_NetPlayerInfo* record)
{
    std::lock_guard<std::mutex> lock(m_PlayersLock);
    // The sign is tested before the cast, which would turn -1 into a huge size.
    if (index < 0 || size_t(index) >= m_Players.size()) return false;
    *record = m_Players[size_t(index)].record;
    return true;
}

bool VZ_Zorvik2Client::GetPlayerPicture(DWORD playerID, std::vector<BYTE>& picture)
{
    std::lock_guard<std::mutex> lock(m_PlayersLock);
    const Player* player = FindPlayer(playerID);
    if (!player || player->picture.empty()) return false;
    picture = player->picture;
    return true;
}

int VZ_Zorvik2Client::GetPlayerCount()
{
    std::lock_guard<std::mutex> lock(m_PlayersLock);
    return int(m_Players.size());
}

VZ_Golfer* VZ_Zorvik2Client::FindLocalPlayer(const VZ_BaseGameModeData& round) const
{
    const DWORD own = m_uOwnPlayerID.load();
    return own != 0 ? round.FindGolfer(int(own)) : nullptr;
}

bool VZ_Zorvik2Client::QueueMessage(const VZ_NetMessage& message)
{
    // A full send ring drops the message: the game channel carries state that the next
    // message repeats, and the main thread must not wait for the network.
    return m_eStatus.load() == VZ_CLIENT_CONNECTED && m_GameSocket.QueueMessage(message);
}

bool VZ_Zorvik2Client::SendChat(const WCHAR* text)
{
    const DWORD own = m_uOwnPlayerID.load();
    VZ_NetMessage message;
    // The tests run left to right, so nothing is built without an own id or a text, and false also
    // covers a message that could not be queued.
    return own != 0 && text && BuildChatMessage(message, own, text) && QueueMessage(message);
}

bool VZ_Zorvik2Client::SendMessage46()
{
    return QueueMessage(VZ_NetMessage(MSGID_MULLIGAN));
}

bool VZ_Zorvik2Client::SendTarget(DWORD playerID, const float point[3])
{
    // A stamp of 0 means nothing was timed yet, so the first call passes. SendAim uses the same
    // stamp: an unforced aim 0.4 s ago holds back a target until more than 1 s has passed.
    if (m_SendStamp != 0 && VZ_GameClock::SecondsSince(m_SendStamp) <= kSendInterval) return false;
    m_SendStamp = VZ_GameClock::GetCounter();
    // The flag is needed because m_LastTarget starts as 0, 0, 0: without it a first target at
    // exactly that point would count as already sent.
    if (m_bSentAnyTarget && std::memcmp(point, m_LastTarget, sizeof(m_LastTarget)) == 0) return false;
    VZ_NetTarget target;
    target.m_uPlayerID = playerID;
    std::copy_n(point, 3, target.m_Point);
    VZ_NetMessage message;
    BuildRecordMessage(message, MSGID_TARGET, target);
    if (!QueueMessage(message)) return false;
    // Remembered only after queueing succeeded, so a point that was dropped can be offered again.
    std::copy_n(point, 3, m_LastTarget);
    m_bSentAnyTarget = true;
    return true;
}

bool VZ_Zorvik2Client::SendAim(DWORD playerID, float angle, bool forced)
{
    // A forced aim neither tests nor renews the stamp, so it goes out at once and does not delay
    // the next unforced aim or target.
    if (!forced) {
        if (m_SendStamp != 0 && VZ_GameClock::SecondsSince(m_SendStamp) <= kSendInterval) return false;
        m_SendStamp = VZ_GameClock::GetCounter();
    }
    VZ_NetAim aim;
    aim.m_uPlayerID = playerID;
    aim.m_fAngle = angle;
    VZ_NetMessage message;
    BuildRecordMessage(message, MSGID_AIM, aim);
    return QueueMessage(message);
}

bool VZ_Zorvik2Client::SendBallState(const VZ_NetBallState& ball)
{
    VZ_NetMessage message;
    BuildRecordMessage(message, MSGID_BALL_STATE, ball);
    return QueueMessage(message);
}

// Runs on the connection thread during the handshake. The result is one of three VZ_ClientError
// values, which Handshake passes on as the attempt's error.
int VZ_Zorvik2Client::CheckCourse(const VZ_NetServerInfo& info)
{
    // The server names the course: only its bare name is looked up, and only under the
    // courses folder.
    WCHAR path[MAX_PATH];
    Platform::WideCopy(path, MAX_PATH, info.m_szCourseFile);
    KeepBareName(path, MAX_PATH);
    if (path[0] == 0 || m_sCoursesFolder.empty() || !FindFileCached(path, m_sCoursesFolder.c_str(), true))
        return VZ_CLIENT_COURSE_MISSING;
    VZ_UniqueID id;
    // A course file whose identifier cannot be read counts as different, not as missing.
    if (!ReadCourseUID(&id, path)) return VZ_CLIENT_COURSE_DIFFERS;
    // Both identifiers are compared in their stored byte form, so padding or layout of the class
    // plays no part.
    BYTE mine[VZ_UniqueID::kStoredSize];
    BYTE theirs[VZ_UniqueID::kStoredSize];
    id.ToBytes(mine);
    info.m_CourseUID.ToBytes(theirs);
    return std::memcmp(mine, theirs, sizeof(mine)) == 0 ? VZ_CLIENT_OK : VZ_CLIENT_COURSE_DIFFERS;
}

void VZ_Zorvik2Client::FillPlayerInfoFromProfile(VZ_NetPlayerInfo* record)
{
    *record = VZ_NetPlayerInfo();
    if (m_sProfilePath.empty()) return;
    VZ_PlayerProfile profile;
    // A failed load is only logged: the fields below are then filled from whatever the profile
    // object holds, and the join goes on.
    if (!profile.Load(m_sProfilePath.c_str(), false)) LogMessage(u"[CLNT] The player profile did not load whole\n");
    const VZ_PlayerDataPersonal& personal = profile.Personal;
    // Clears the default name first, so none of its characters remain behind the terminator of a
    // shorter one.
    std::fill(std::begin(record->m_szName), std::end(record->m_szName), WCHAR(0));
    Platform::WideCopy(record->m_szName, 16, personal.Name);
    Platform::WideCopy(record->m_szModelFile, MAX_PATH, profile.CharacterData.ModelFile);
    Platform::WideCopy(record->m_szTextureFolder, MAX_PATH, profile.CharacterData.TextureFolder);
    record->m_iBall = profile.BallData.BallColour;
    record->m_iSex = personal.Sex;
    record->m_iHand = personal.Hand;
    record->m_iSwingType = personal.SwingType;
    record->m_iPersonalAfterSwing = personal.ReservedA;
    record->m_fPowerAccuracy = personal.PwrAcc;
    record->m_iPersonal1 = personal.PowerGuide;
    record->m_iPersonal2 = personal.ReservedC;
    Platform::WideCopy(record->m_szProfilePath, MAX_PATH, m_sProfilePath.c_str());
    std::copy_n(profile.Clubs.Bag, VZ_NetPlayerInfo::kBagSize, record->m_Bag);
    // The memcpy below copies raw bytes, so a change in the size of either array must stop the
    // build.
    static_assert(sizeof(profile.Clubs.LoftAdjust) == sizeof(record->m_ClubRecord));
    std::memcpy(record->m_ClubRecord, profile.Clubs.LoftAdjust, sizeof(record->m_ClubRecord));
    profile.ReleasePicture();
}

}  // namespace VZR
