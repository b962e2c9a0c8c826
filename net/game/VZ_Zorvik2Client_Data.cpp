// The game client's data channel: the own picture goes up once, the other players' pictures
// come down one request at a time, on the client's data thread.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "round/golfers/VZ_PlayerProfile.h"

namespace VZR {

namespace {

void DataSleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

constexpr int kTransferPauseMs = 10;

VZ_NetMessage DataValueMessage(WORD id, DWORD value)
{
    VZ_NetMessage message;
    BuildValueMessage(message, id, value);
    return message;
}

}  // namespace

void VZ_Zorvik2Client::StartUpDnThread()
{
    if (!m_DataThread.Start([this] { UpDnThread(); })) LogMessage(u"[CLNT] Could not start the data thread\n");
}

// Any state but connected counts as a reason to stop, so a close made on this thread, such as the
// one in WaitDataFrame, also ends the loops further up the call chain.
bool VZ_Zorvik2Client::ShouldStopData(VZ_SocketWrapper& socket) const
{
    return m_DataThread.IsStopping() || socket.GetState() != VZ_SOCKET_CONNECTED;
}

// A full ring is not a failure. False means that the thread is stopping or the socket is no longer
// connected, so callers can simply return.
bool VZ_Zorvik2Client::QueueData(VZ_SocketWrapper& socket, const VZ_NetMessage& message)
{
    while (!ShouldStopData(socket)) {
        if (socket.QueueMessage(message)) return true;
        DataSleepMs(1);  // the send ring is full: the stream drains it
    }
    return false;
}

// The clock starts anew with every call, so the limit is on the silence before one frame and not
// on a whole transfer. On a timeout the socket is closed here, which ends the loop in UpDnThread
// as well.
bool VZ_Zorvik2Client::WaitDataFrame(VZ_SocketWrapper& socket, VZ_NetMessage& message)
{
    const INT64 start = VZ_GameClock::GetCounter();
    while (!ShouldStopData(socket)) {
        if (socket.ReceiveMessage(message)) return true;
        if (VZ_GameClock::SecondsSince(start) > m_fDataTimeout) {
            LogMessage(u"[CLNT] Data channel silent - closing\n");
            socket.Close();
            return false;
        }
        DataSleepMs(1);
    }
    return false;
}

bool VZ_Zorvik2Client::OpenDataChannel(VZ_SocketWrapper& socket)
{
    if (!socket.ConnectTo(m_uAddress, m_uDataPort)) return false;
    const INT64 start = VZ_GameClock::GetCounter();
    while (!socket.PollConnected()) {
        // ShouldStopData cannot serve here, because it would take a socket that is still
        // connecting for a lost one. An idle state means that the attempt has failed.
        if (m_DataThread.IsStopping() || socket.GetState() == VZ_SOCKET_IDLE ||
            VZ_GameClock::SecondsSince(start) > m_fDataTimeout)
            return false;
        DataSleepMs(1);
    }
    LogMessage(u"[CLNT] Sending UpDn UID\n");
    VZ_NetMessage hello(MSGID_UPDN_UPLOAD);
    hello.Append(m_DataChannelID, sizeof(m_DataChannelID));
    if (!QueueData(socket, hello)) return false;
    // Frames of other ids are dropped; a silent server closes the channel.
    VZ_NetMessage message;
    while (WaitDataFrame(socket, message)) {
        if (message.GetID() == MSGID_UPDN_UID) return true;
    }
    return false;
}

// The socket is local to this thread, and one exchange is finished or given up before the next
// begins. That order matters because replies carry no player id: they are matched to requests by
// sequence alone.
void VZ_Zorvik2Client::UpDnThread()
{
    LogMessage(u"[CLNT] Starting UpDn Thread\n");
    VZ_SocketWrapper socket;
    if (OpenDataChannel(socket)) {
        UploadPicture(socket);
        while (!ShouldStopData(socket)) {
            // The pause also keeps the thread from taking the players' lock without rest when
            // nobody is due for a download.
            DataSleepMs(kTransferPauseMs);
            DWORD playerID = 0;
            if (PickPlayerToDownload(&playerID)) DownloadPicture(socket, playerID);
        }
    }
    socket.Close();
}

void VZ_Zorvik2Client::UploadPicture(VZ_SocketWrapper& socket)
{
    std::vector<BYTE> picture;
    if (m_sProfilePath.empty() || !VZ_PlayerProfile::ReadPictureBytes(m_sProfilePath.c_str(), picture)) return;
    if (picture.size() > kUploadLimit) {
        LogMessage(u"[CLNT] Picture of %u bytes is above the upload limit - not sent\n", unsigned(picture.size()));
        return;
    }
    // The size goes ahead of the data under the same message id, so the order of the frames is
    // what tells the two apart.
    if (!QueueData(socket, DataValueMessage(MSGID_UPDN_UPLOAD, DWORD(picture.size())))) return;
    for (size_t sent = 0; sent < picture.size();) {
        const size_t n = std::min<size_t>(VZ_NetMessage::kMaxPayload, picture.size() - sent);
        VZ_NetMessage frame(MSGID_UPDN_UPLOAD);
        frame.Append(picture.data() + sent, n);
        if (!QueueData(socket, frame)) return;
        sent += n;
    }
    VZ_NetMessage acknowledgement;
    // The reply is taken off the stream here, whatever it says. Left unread, it would be taken for
    // the answer to the first download and cost that player an attempt.
    WaitDataFrame(socket, acknowledgement);
}

// Picks the player with the fewest attempts, the earlier in the list on a tie, so one failing
// picture does not hold up the others. The own record is not skipped.
bool VZ_Zorvik2Client::PickPlayerToDownload(DWORD* playerID)
{
    // The attempt is counted when it starts, so that no answer, however broken, makes the
    // player be asked again before its wait is over.
    std::lock_guard<std::mutex> lock(m_PlayersLock);
    Player* best = nullptr;
    for (Player& player : m_Players) {
        if (!player.picture.empty() || player.record.m_uPictureAttempts >= kMaxPictureAttempts ||
            (player.record.m_uPictureAttempts != 0 && VZ_GameClock::SecondsSince(player.lastAttempt) < player.wait))
            continue;
        if (!best || player.record.m_uPictureAttempts < best->record.m_uPictureAttempts) best = &player;
    }
    if (!best) return false;
    const DWORD attempts = ++best->record.m_uPictureAttempts;
    best->lastAttempt = VZ_GameClock::GetCounter();
    // The wait doubles with each attempt: the first gives the plain retry time, the third four
    // times that. The cap of 20 keeps the shift within the width of the integer.
    best->wait = m_fPictureRetry * float(1u << std::min<DWORD>(attempts - 1, 20));
    *playerID = best->record.m_uPlayerID;
    return true;
}

// The player is looked up again by id because it may have left during the transfer, in which case
// the picture is dropped. On success the caller's vector is moved from.
void VZ_Zorvik2Client::KeepPicture(DWORD playerID, std::vector<BYTE>& picture)
{
    std::lock_guard<std::mutex> lock(m_PlayersLock);
    if (Player* player = FindPlayer(playerID)) {
        player->picture = std::move(picture);
        player->record.m_uPictureSize = DWORD(player->picture.size());
    }
}

void VZ_Zorvik2Client::DownloadPicture(VZ_SocketWrapper& socket, DWORD playerID)
{
    if (!QueueData(socket, DataValueMessage(MSGID_UPDN_DOWNLOAD, playerID))) return;
    VZ_NetMessage message;
    if (!WaitDataFrame(socket, message)) return;
    VZ_NetValue size;
    if (message.GetID() != MSGID_UPDN_DOWNLOAD || !ParseRecordMessage(message, size))
        return;                      // not the answer: this attempt is dropped
    if (size.m_uValue == 0) return;  // none yet: asked again after the wait
    if (size.m_uValue > kUploadLimit) {
        // No such picture can exist: the stream that follows is not taken.
        LogMessage(u"[CLNT] Picture download above the upload limit - closing the data channel\n");
        socket.Close();
        return;
    }
    std::vector<BYTE> picture;
    // Memory is reserved after the limit check, so the announced size cannot ask for more than
    // kUploadLimit.
    picture.reserve(size.m_uValue);
    while (picture.size() < size.m_uValue) {
        if (!WaitDataFrame(socket, message)) return;
        if (message.GetID() != MSGID_UPDN_DOWNLOAD) return;  // another id ends the attempt; the data is thrown away
        // Checked before the bytes are added: with 10 announced, a frame of 20 closes the channel
        // and nothing of it is stored.
        if (picture.size() + message.GetLength() > size.m_uValue) {
            LogMessage(u"[CLNT] Picture download longer than announced - closing the data channel\n");
            socket.Close();
            return;
        }
        picture.insert(picture.end(), message.GetPayload(), message.GetPayload() + message.GetLength());
    }
    // The acknowledgement goes out before the content is judged, so a refused picture still
    // completes the exchange and the channel stays usable for the next request.
    QueueData(socket, DataValueMessage(MSGID_UPDN_DOWNLOAD, DWORD(picture.size())));
    if (!IsAcceptablePicture(picture)) {
        LogMessage(u"[CLNT] Downloaded picture is not a DDS image of a usable size - dropped\n");
        return;
    }
    KeepPicture(playerID, picture);
}

bool VZ_Zorvik2Client::IsAcceptablePicture(const std::vector<BYTE>& picture)
{
    constexpr size_t kHeaderEnd = 128;  // magic and the 124-byte header
    // The length test must come first: the reads below reach up to byte 19.
    if (picture.size() < kHeaderEnd || std::memcmp(picture.data(), "DDS ", 4) != 0) return false;
    const auto u32 = [&](size_t at) {
        return DWORD(picture[at]) | DWORD(picture[at + 1]) << 8 | DWORD(picture[at + 2]) << 16 |
               DWORD(picture[at + 3]) << 24;
    };
    const DWORD height = u32(12);
    const DWORD width = u32(16);
    return u32(4) == 124 && width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

}  // namespace VZR
