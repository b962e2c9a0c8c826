// Sends a finished tournament round's result record (800 bytes) to the online service: the
// service's key first (it must match the pinned fingerprint), then the record, each request
// waited for on the calling thread. Every wait is bounded by the client's own time-outs.
//
// Called by the tournament play state through its host, from the main thread, once per round.
#pragma once

#include <cstddef>
#include <string>

#include "VZTypes.h"
#include "net/online/VZ_OnlineRecords.h"
#include "net/online/VZ_OnlineSettings.h"

namespace VZR {

class VZ_CreateTournamentData;

// True once the service confirmed the record; false when no service is set, the key is not the
// pinned one, or any step failed or timed out.
bool SendTournamentResult(const VZ_OnlineSettings& settings, const BYTE* record, size_t size);

// The set-up record of a new tournament from the wizard's data and the account it is created
// for. The course is named by its file name alone, without folder or extension.
VZ_TournamentCreateRecord MakeTournamentCreateRecord(const VZ_CreateTournamentData& data,
                                                     const std::u16string& account);

}  // namespace VZR
