#include "net/online/VZ_TournamentUpload.h"

#include "foundation/VZ_Log.h"
#include "net/online/VZ_ClientSock.h"

namespace VZR {

bool SendTournamentResult(const VZ_OnlineSettings& settings, const BYTE* record, size_t size)
{
    if (!settings.HasService() || size != Online::kTournamentResultSize)
        return false;
    // The client ends every request within its connect, reply and resend bounds; this is only
    // a backstop beyond them.
    const DWORD bound = settings.uReplyTimeoutMs * 2 * (VZ_ClientSock::kMaxResends + 1) + 1000;
    VZ_ClientSock client(settings);
    client.RequestServerPublicKey();
    if (client.AwaitResult(bound) != VZ_ClientSock::kSucceeded) {
        LogMessage(u"   Tournament upload: no trusted service key\n");
        return false;
    }
    client.SendRecord800(record, size);
    return client.AwaitResult(bound) == VZ_ClientSock::kSucceeded;
}

}  // namespace VZR
