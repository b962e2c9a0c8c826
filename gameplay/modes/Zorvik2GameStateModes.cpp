/*
 * Starts and ends the play states' rounds: practice, the two challenges, the editor's two rounds
 * and tournaments. Practice, challenges and tournaments go through the base state's StartRound,
 * while the editor's rounds wire the controller by hand to the course already open. Modes, markers
 * and worlds belong to the state, and the controller or mode only borrows pointers to them, so
 * each exit has to detach or shut down before it destroys. A tournament entry is a chain of checks
 * in which each failure ends the entry, and its mode calls back into the state to upload the
 * result.
 */
#include "gameplay/modes/Zorvik2GameStateModes.h"

#include <algorithm>

#include "course/VZ_Course2.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PortalLink.h"
#include "foundation/VZ_StringUtils.h"
#include "gameplay/modes/VZ_TournamentFile.h"
#include "platform/VZPlatformText.h"
#include "round/setup/VZ_ModeDataCourseInfo.h"
#include "course/VZ_Hole.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/Zorvik2GameModeController.h"

namespace VZR {
namespace {
// The portal link's second state that counts as started through the portal.
constexpr int kPortalStatusReady = 9;

// The number of the course's first hole that passes the test; 1 when none does.
template <class F> int FirstHoleWhere(VZ_Course2* pxCourse, F fnTest)
{
    // First means first in list order, not the lowest number. A null course skips the loop and
    // gives 1 as well.
    if (pxCourse)
        for (const auto& pxHole : pxCourse->GetHoles())
            if (fnTest(*pxHole)) return pxHole->m_iNumber;
    return 1;
}

// Par depends on the length from the set-up's tee as well as on the hole's stored par, so it has
// to be asked with the round's own data.
int ResolvedPar(const VZ_Hole& xHole, const VZ_BaseGameModeData& xData)
{
    return VZ_BaseGameModeData::ResolvePar(xHole.m_iPar, xHole.GetLength(xData.Tee));
}

}  // namespace

// --- Practice ---

int Zorvik2GameStatePracticePlay::VChooseFirstHole(const VZ_BaseGameModeData&)
{
    // Every hole passes, so a practice area with a negative number is taken when it is listed
    // first.
    return FirstHoleWhere(m_xHost.VGetCourse(), [](const VZ_Hole&) { return true; });
}

// --- The challenges ---

int Zorvik2GameStateChallenge::VChooseFirstHole(const VZ_BaseGameModeData& xData)
{
    // Kind 0 wants par 3 and kind 1 anything else. A par 4 gives false == true for kind 0, so it
    // is passed over, and false == false for kind 1, so it is taken. Negative numbers, the
    // practice areas, are skipped for both.
    const bool bPar3 = m_iKind == 0;
    return FirstHoleWhere(m_xHost.VGetCourse(),
                          [&](const VZ_Hole& h) { return h.m_iNumber >= 0 && (ResolvedPar(h, xData) == 3) == bPar3; });
}

void Zorvik2GameStateChallenge::VBeforeBegin()
{
    VZ_Course2* pxCourse = m_xHost.VGetCourse();
    m_pxMarker = std::make_unique<VZ_ChallengeMarker>(pxCourse ? pxCourse->GetRegistry() : nullptr,
                                                      m_xHost.VGetChallengeMarkerTexture());
    VZ_ChallengeMarker::Source xSource;
    xSource.pxData = &m_xData;
    // Only this state's kind gets a list; the other slot keeps the Source's default.
    xSource.apxLists[m_iKind] = &m_xResults;
    xSource.pxController = &m_xHost.VGetController();
    m_pxMarker->SetSource(xSource);
    // Emptied before the mode receives it, so a new round starts without earlier results.
    ClearChallengeResults(m_xResults);
    m_xMode.SetResults(&m_xResults, m_pxMarker.get());
}

void Zorvik2GameStateChallenge::VEnter()
{
    // The set-up is shared by both challenge states, so the kind is written on each entry over
    // whatever the other one left.
    m_xData.m_iChallengeType = m_iKind;
    StartRound(m_xData, m_xMode);
}

void Zorvik2GameStateChallenge::VExit()
{
    ClearChallengeResults(m_xResults);
    // The mode holds raw pointers to the list and the marker, so they are taken back before the
    // marker is destroyed.
    m_xMode.SetResults(nullptr, nullptr);
    m_pxMarker.reset();
    Zorvik2GameStateBasePlay::VExit();
}

// --- The editor's rounds ---

namespace {

// Wires the controller without loading a course or choosing a hole: the round is played on the
// hole that is current in the editor. The caller's pxWorld owns the world and must outlive the
// controller's use of it. The world, mode and data are all set before OnBegin.
bool BeginEditorRound(IVZ_PlayHost& xHost, std::unique_ptr<IVZ_RoundWorld>& pxWorld, VZ_BaseGameModeData& xData,
                      Zorvik2GameMode& xMode, bool bEditorTest)
{
    xData.ShuffleOrderOfPlay();
    pxWorld = xHost.VMakeWorld(xData);
    Zorvik2GameModeController& xController = xHost.VGetController();
    xController.SetModeData(&xData);
    xController.SetCurrentMode(&xMode);
    xController.SetWorld(pxWorld.get());
    // Only a course world takes the controller; for another kind of world the cast gives null and
    // the step is skipped.
    if (auto* pxCourseWorld = dynamic_cast<VZ_CourseRoundWorld*>(pxWorld.get()))
        pxCourseWorld->SetController(&xController);
    xController.SetView(xHost.VGetView());
    xController.SetEditorTest(bEditorTest);
    return xController.OnBegin(nullptr);
}

// The controller's shutdown alone: the editor keeps its course.
void EndEditorRound(IVZ_PlayHost& xHost, std::unique_ptr<IVZ_RoundWorld>& pxWorld)
{
    Zorvik2GameModeController& xController = xHost.VGetController();
    // Shutdown comes before the world is released, because the controller still points to it. The
    // test flag is cleared so that it does not carry over into a later round.
    xController.Shutdown();
    xController.SetEditorTest(false);
    pxWorld.reset();
}

}  // namespace

void Zorvik2GameStateCreateTest::VEnter()
{
    m_xData.AddGolfer(std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman));
    BeginEditorRound(m_xHost, m_pxWorld, m_xData, m_xMode, true);
}

void Zorvik2GameStateCreateTest::VExit()
{
    EndEditorRound(m_xHost, m_pxWorld);
}

void Zorvik2GameStateCreatePlay::VEnter()
{
    // The golfer is made only when none is kept. Ownership then moves into the set-up, leaving
    // m_pxKept empty, and m_pxLent remembers the address so that VExit can find him again.
    if (!m_pxKept) m_pxKept = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman);
    m_pxLent = m_pxKept.get();
    m_xData.AddGolfer(std::move(m_pxKept));
    BeginEditorRound(m_xHost, m_pxWorld, m_xData, m_xMode, false);
}

void Zorvik2GameStateCreatePlay::SetGolfer(std::unique_ptr<VZ_Golfer> pxGolfer)
{
    // While a round has the golfer, a new one is refused and destroyed with the parameter; VExit
    // would overwrite it anyway when the lent golfer returns.
    if (!m_pxLent && pxGolfer) m_pxKept = std::move(pxGolfer);
}

void Zorvik2GameStateCreatePlay::VExit()
{
    // The kept golfer comes back out of the set-up before the shutdown clears its players.
    auto& xPlayers = m_xData.Players;
    auto it = std::find_if(xPlayers.begin(), xPlayers.end(), [this](const auto& p) { return p.get() == m_pxLent; });
    if (it != xPlayers.end()) {
        // Nobody's turn before his ball goes: its figure hidden, its trails no longer drawn.
        if (m_xData.CurrentGolfer == m_pxLent) m_xHost.VGetController().MakeCurrent(nullptr);
        // The ball is deleted and the order of play cleared while the list still owns the golfer.
        // After the move below the slot is null, so it is erased at once.
        if (m_pxWorld) m_pxWorld->VDeleteBall(**it);
        m_xData.RemoveFromOrderOfPlay(m_pxLent);
        m_pxKept = std::move(*it);
        xPlayers.erase(it);
    }
    // Cleared even when the golfer was not found, so that SetGolfer accepts a new one again.
    m_pxLent = nullptr;
    EndEditorRound(m_xHost, m_pxWorld);
}

}  // namespace VZR

// --- Tournaments ---

namespace VZR {

Zorvik2GameStateTournamentPlay::Zorvik2GameStateTournamentPlay(IVZ_PlayHost& xHost) : Zorvik2GameStateBasePlay(xHost)
{
    // The callback captures this; the mode holding it is a member, so it does not outlive the
    // state.
    m_xMode.SetRoundEnded([this] { UploadTournamentResult(); });
}

bool Zorvik2GameStateTournamentPlay::PortalStarted()
{
    const int iStatus = m_xHost.VGetPortalStatus();
    return iStatus == VZ_PortalLink::kStatusConnected || iStatus == kPortalStatusReady;
}

void Zorvik2GameStateTournamentPlay::Fail(int iTextId)
{
    m_xHost.VShowMessage(iTextId, kErrorTitle);
    m_xHost.VHideLoading();
    m_xHost.VQuit();
}

void Zorvik2GameStateTournamentPlay::ErrorExit()
{
    Fail(kErrorWithFileText);
}

bool Zorvik2GameStateTournamentPlay::RequireDefaultPlayer()
{
    const std::u16string sName = m_xHost.VGetDefaultPlayer();
    WCHAR szBare[MAX_PATH] = {};
    // An empty or refused name goes straight to the message. Otherwise the file is looked for in
    // the players folder only, whatever folder the stored name may carry.
    if (!sName.empty() && MakeBareFileName(szBare, sName.c_str(), MAX_PATH)) {
        const std::u16string sPath = VZ_Golfer::PlayersFolder() + u"\\" + szBare;
        if (FileExists(sPath.c_str())) return true;
    }
    m_xHost.VShowMessage(kNeedDefaultPlayerText, kErrorTitle);
    m_xHost.VLeaveFor(RoundExit::ViewPlayers);
    return false;
}

void Zorvik2GameStateTournamentPlay::VEnter()
{
    LogMessage(u"Entering Tournament Mode\n");
    if (!PortalStarted()) {
        LogMessage(u"   Not running from OSLPortal\n");
        m_xHost.VShowMessage(kNeedPortalText, kErrorTitle);
        m_xHost.VQuit();
        return;
    }
    // No quit here, unlike the other failures: RequireDefaultPlayer has already sent the player to
    // the player list.
    if (!RequireDefaultPlayer()) {
        LogMessage(u"   No default player...retrying\n");
        return;
    }
    // Reset before the file is read, so an ID from an earlier entry cannot remain.
    m_xData.TournamentID = VZ_UniqueID{};
    const std::u16string sTourPath = Tournament::PathFromCommandLine(m_xHost.VGetCommandLine());
    if (sTourPath.empty()) {
        LogMessage(u"   No tour command passed to EXE\n");
        Fail(kErrorWithFileText);
        return;
    }
    if (!Tournament::ProcessTourFile(sTourPath.c_str(), m_xData)) {
        LogMessage(u"   ProcessTourFile failed\n");
        Fail(kErrorWithFileText);
        return;
    }
    LogMessage(u"   Looking for course (%s)\n", m_xData.TourCourseName);
    // The file names a course, never a path: only a bare name is looked for.
    WCHAR szBare[MAX_PATH] = {};
    WCHAR szFound[MAX_PATH] = {};
    const std::u16string sData = m_xHost.VGetDataFolder();
    std::u16string sUpper;
    // Four characters are held back for the extension, so the full name still fits a MAX_PATH
    // buffer. "Sample Links" becomes "SAMPLE LINKS.VJP"; letters outside a to z stay as they are.
    // A refused name leaves sUpper empty, which the next test reports as a missing course.
    if (MakeBareFileName(szBare, m_xData.TourCourseName, MAX_PATH - 4)) {
        sUpper = std::u16string(szBare) + u".VJP";
        for (char16_t& c : sUpper)
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    if (sUpper.empty() || !FindFileRecursive(sUpper.c_str(), sData.c_str(), szFound, true)) {
        LogMessage(u"   Failed to find course (%s)\n", m_xData.TourCourseName);
        Fail(kCourseNotFoundText);
        return;
    }
    Platform::WideCopy(m_xData.CoursePath, MAX_PATH, szFound);
    VZ_FileStream xStream;
    if (!xStream.OpenRead(szFound)) {
        LogMessage(u"   Failed to open course (%s)\n", m_xData.TourCourseName);
        Fail(kErrorWithFileText);
        return;
    }
    if (!ReadCourseInfo(m_xData, &xStream, 0, false)) {
        LogMessage(u"   Failed to get info from course (%s)\n", m_xData.TourCourseName);
        Fail(kErrorWithFileText);
        return;
    }
    xStream.Close();
    // Emptied first, so the default player does not join profiles left from an earlier entry.
    m_xData.ProfilePaths.clear();
    m_xData.LoadDefaultPlayer(m_xHost.VGetDefaultPlayer().c_str());
    if (!StartRound(m_xData, m_xMode)) LogMessage(u"   Course load failed (%s)\n", m_xData.TourCourseName);
}

void Zorvik2GameStateTournamentPlay::UploadTournamentResult()
{
    if (!m_xHost.VAskYesNo(kAskUploadText, kTournamentTitle)) return;
    // Asked again because the portal may have closed during the round.
    if (!PortalStarted()) {
        m_xHost.VShowMessage(kNeedPortalText, kErrorTitle);
        return;
    }
    WCHAR szAccount[Tournament::kAccountLength + 1] = {};
    // Only the first player's result is sent. A missing golfer and a missing account both end in
    // the portal message.
    const VZ_Golfer* pxGolfer = m_xData.Players.empty() ? nullptr : m_xData.Players.front().get();
    if (!pxGolfer || !m_xHost.VGetPortalAccount(szAccount, Tournament::kAccountLength + 1)) {
        m_xHost.VShowMessage(kNeedPortalText, kErrorTitle);
        return;
    }
    const auto xRecord = Tournament::BuildResultRecord(m_xData, szAccount, *pxGolfer);
    if (!m_xHost.VSendTournamentRecord(xRecord.data(), xRecord.size())) {
        LogMessage(u"   Tournament upload failed\n");
        m_xHost.VShowMessage(kSendFailedText, kTournamentTitle);
    }
}

}  // namespace VZR
