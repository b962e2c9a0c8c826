// What the play-by-mail and create-tournament wizards do at their last Next: send one hole of a
// course to a friend through the online service, or create a tournament there. Both run inside
// the wizard's call with a progress box that keeps drawing (one modal frame per 10 ms poll of
// the service client) and end with a message box saying how it went.
//
// Sending a hole: load the published course into the application's course object, crop it to
// the first selected hole's box, save the one-hole form into a private temporary file, pack it
// as "Golf.PlayMail2" into a second private temporary, upload that with the addressing and,
// only once the service has it, tell the launcher. Both temporaries go on every path; the
// addressing is wiped from the data after every send and never logged.
//
// The course path must lie below the courses folder: ".." and absolute remainders are refused.
// The "From" text and the tournament's account are the sender's claims: the service cannot
// prove them and records them as such.
//
// Main thread only.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR {

class IVZ_FrontEndHost;
class VZ_CreateTournamentData;
class VZ_PlayMailData;
class VZ_UI_MessageBox;

// Packs the source file into the output archive under the stored name; false when it failed.
using PlayMailPacker = bool (*)(const WCHAR* pszSource, const WCHAR* pszOutput, const char* pszStored);

// 1 when the hole was sent, else 0 (after its message box, or without one when the course did
// not load). The package is made by pack (ZipSingleFile unless a test says otherwise).
int BuildPlayMailFile(VZ_PlayMailData& data, IVZ_FrontEndHost& host, PlayMailPacker pack = nullptr);

// Uploads the package with the data's addressing; the progress box (when given) reads
// "Uploading Data N%" and draws a frame every poll. 1 when the service took it.
int UploadPlayMail(const VZ_PlayMailData& data, VZ_UI_MessageBox* progress, const std::u16string& path);

// Sends the tournament's set-up record to the pinned service; 1 when it reported success.
int SubmitTournament(VZ_CreateTournamentData& data, IVZ_FrontEndHost& host);

// Language table texts the sending shows.
namespace PlayMailText {
constexpr DWORD kPlayMail = 1000051;
constexpr DWORD kLoading = 1000039;
constexpr DWORD kCreating = 1000666;
constexpr DWORD kSaving = 1000040;
constexpr DWORD kCreateFailed = 1000667;
constexpr DWORD kCompressing = 1001258;
constexpr DWORD kCompressFailed = 1000668;
constexpr DWORD kUploading = 1000741;
constexpr DWORD kSendFailed = 1000670;
constexpr DWORD kSent = 1000671;
constexpr DWORD kCreateTournament = 1001171;
constexpr DWORD kTournamentCreated = 1001306;
constexpr DWORD kTournamentFailed = 1001307;
}  // namespace PlayMailText

}  // namespace VZR
