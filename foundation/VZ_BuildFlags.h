// The build marks kept in the user's settings: "Publisher" (the developer splash is shown at
// start-up) and "ReviewVers" (a build handed to reviewers says so on screen). Each is the DWORD
// value of that name under "Software\Tarvenn Games\Zorvik 2010" of the current user, read once
// and kept for the run; it counts when it is present, a DWORD and non-zero.
//
// Thread: the main thread (the first call reads the settings).
#pragma once

namespace VZR {

bool IsPublisherBuild();
bool IsReviewVersion();
// The next call of each reads the settings again (tests change them).
void ForgetBuildFlags();

}  // namespace VZR
