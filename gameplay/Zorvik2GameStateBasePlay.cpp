#include "gameplay/Zorvik2GameStateBasePlay.h"

#include <algorithm>
#include <vector>

#include <tinyxml.h>

#include "course/VZ_Course2.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PortalLink.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_XmlValues.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "platform/VZPlatformFiles.h"
#include "round/setup/VZ_ModeDataCourseInfo.h"
#include "ui/requesters/VZ_UI_BaseLoadingDlg.h"

namespace VZR {

// --- Every play state ---

int IVZ_PlayHost::VGetPortalStatus()
{
    return GetPortalLink().GetStatus();
}

bool IVZ_PlayHost::VGetPortalAccount(WCHAR* pszOut, int iCount)
{
    return GetPortalLink().GetAccountName(pszOut, iCount);
}

bool Zorvik2GameStateBasePlay::IsRoundRunning() const
{
    return m_xHost.VGetController().IsBegun();
}

void Zorvik2GameStateBasePlay::VUpdate(float fDt)
{
    Zorvik2GameModeController& xController = m_xHost.VGetController();
    xController.Update(fDt);
    // The request is taken once: left standing, a later frame of this state left again, and the
    // stale switch to the main menu ended the next round this state began (a resumed game).
    if (xController.IsExitRequested()) m_xHost.VLeaveFor(xController.TakeRequestedExit());
}

void Zorvik2GameStateBasePlay::VExit()
{
    VZ_BaseGameModeData* pxData = m_xHost.VGetController().GetModeData();
    m_xHost.VGetController().Shutdown();
    m_pxWorld.reset();
    m_xHost.VResetCourse();
    // The round's statistics did not reach the player files (a full disk, a folder that cannot
    // be written): the player is told, as a game save that fails tells him.
    if (pxData && pxData->ProfilesUnsaved) {
        pxData->ProfilesUnsaved = false;
        m_xHost.VReleaseMouse();
        m_xHost.VShowMessage(kPlayersUnsavedText, kErrorTitle);
    }
}

void Zorvik2GameStateBasePlay::ErrorExit()
{
    m_xHost.VShowMessage(kErrorWithFileText, kErrorTitle);
    m_xHost.VHideLoading();
    m_xHost.VLeaveFor(RoundExit::MainMenu);
}

namespace {
// The loading screen's one stage for a round's start: the course's load, then the round's
// set-up, each filling its half of the bar (a stage ended between them would show the bar
// full while the set-up still runs).
constexpr int kRoundStartSteps = 2;
}  // namespace

bool Zorvik2GameStateBasePlay::StartRound(VZ_BaseGameModeData& xData, Zorvik2GameMode& xMode,
                                          VZ_UI_BaseLoadingDlg* pxShown)
{
    VZ_UI_BaseLoadingDlg* pxLoading = pxShown ? pxShown : m_xHost.VShowLoading();
    if (pxLoading) pxLoading->BeginStage(kRoundStartSteps);
    if (xData.CoursePath[0] == 0 || !m_xHost.VLoadCourse(xData.CoursePath)) {
        if (pxLoading) pxLoading->EndStage();
        ErrorExit();
        return false;
    }
    if (pxLoading) pxLoading->Step();
    // The round's course identity is the file it loaded (a published file's, not the world inside
    // it), as the wizard and a saved game read it: a set-up that named the course only by path
    // (the custom round) kept the data's fresh identity, and its saved game could not be resumed.
    // A bare name was found in the courses folder, where the course says it lies.
    VZ_UniqueID xLoaded = VZ_Course2::ReadCourseID(xData.CoursePath);
    if (const VZ_Course2* pxCourse = m_xHost.VGetCourse(); xLoaded.IsNull() && pxCourse)
        xLoaded = VZ_Course2::ReadCourseID(pxCourse->GetPath().c_str());
    if (!xLoaded.IsNull()) xData.CourseID = xLoaded;
    m_pxWorld = m_xHost.VMakeWorld(xData);
    if (const int iFirst = VChooseFirstHole(xData); !m_pxWorld->VSetCurrentHole(iFirst)) {
        LogMessage(u"The round's first hole (%d) is not on the course\n", iFirst);
        if (pxLoading) pxLoading->EndStage();
        ErrorExit();
        return false;
    }
    xData.CreatePlayers();
    VBeforeBegin();
    return BeginRound(xData, xMode, pxLoading, nullptr);
}

bool Zorvik2GameStateBasePlay::BeginRound(VZ_BaseGameModeData& xData, Zorvik2GameMode& xMode,
                                          VZ_UI_BaseLoadingDlg* pxLoading, const TiXmlElement* pxSavedGame)
{
    Zorvik2GameModeController& xController = m_xHost.VGetController();
    xController.SetModeData(&xData);
    xController.SetCurrentMode(&xMode);
    xController.SetWorld(m_pxWorld.get());
    if (auto* pxCourseWorld = dynamic_cast<VZ_CourseRoundWorld*>(m_pxWorld.get()))
        pxCourseWorld->SetController(&xController);
    xController.SetView(m_xHost.VGetView());
    xController.SetLoadingDialog(pxLoading);
    const bool bBegun = xController.OnBegin(pxSavedGame);
    xController.SetLoadingDialog(nullptr);
    if (pxLoading) pxLoading->EndStage();
    m_xHost.VHideLoading();
    if (!bBegun) {
        ErrorExit();
        return false;
    }
    return true;
}

int Zorvik2GameStateBasePlay::VChooseFirstHole(const VZ_BaseGameModeData& xData)
{
    return xData.SelectedHoles.empty() ? 1 : xData.SelectedHoles.front();
}

// --- Saved games ---

Zorvik2GameStateSavedPlay::Zorvik2GameStateSavedPlay(IVZ_PlayHost& xHost) : Zorvik2GameStateBasePlay(xHost) {}

Zorvik2GameStateSavedPlay::~Zorvik2GameStateSavedPlay() = default;

void Zorvik2GameStateSavedPlay::VSetSavedGame(std::unique_ptr<TiXmlDocument> document)
{
    m_pxSavedGame = std::move(document);
}

bool Zorvik2GameStateSavedPlay::ResumeRound(VZ_BaseGameModeData& xData, Zorvik2GameMode& xMode)
{
    // The document is used once, whatever comes of it.
    const std::unique_ptr<TiXmlDocument> pxDocument = std::move(m_pxSavedGame);
    const TiXmlElement* pxRoot = pxDocument ? pxDocument->RootElement() : nullptr;
    if (!pxRoot) {
        LogMessage(u"Saved game: no document to resume\n");
        ErrorExit();
        return false;
    }
    return LoadRoundFromDocument(xData, xMode, pxRoot);
}

// --- Custom play ---

void Zorvik2GameStateTarvenn::VEnter()
{
    if (HasSavedGame()) ResumeRound(m_xData, m_xMode);
    else StartRound(m_xData, m_xMode);
}

// --- Quick play ---

void Zorvik2GameStateQuickPlay::VEnter()
{
    if (HasSavedGame()) {
        ResumeRound(m_xData, m_xMode);
        return;
    }
    // The loading screen is up while the courses folder is searched for a course.
    VZ_UI_BaseLoadingDlg* pxLoading = m_xHost.VShowLoading();
    m_xData.Reset();
    if (!SetUpQuickPlay()) {
        ErrorExit();
        return;
    }
    StartRound(m_xData, m_xMode, pxLoading);
}

bool Zorvik2GameStateQuickPlay::PickRandomQuickPlayCourse()
{
    std::u16string sFolder = m_xData.CourseFolder[0] ? std::u16string(m_xData.CourseFolder) : m_xHost.VGetDataFolder();
    std::vector<Platform::FolderEntry> xEntries;
    Platform::ListFolder((sFolder + u"\\*.VJP").c_str(), xEntries);
    std::vector<std::u16string> xQualifying;
    for (const Platform::FolderEntry& e : xEntries) {
        if (e.isFolder) continue;
        const std::u16string sPath = sFolder + u"\\" + e.name;
        VZ_FileStream xStream;
        VZ_CourseInfo xInfo;
        if (!xStream.OpenRead(sPath.c_str()) || !ReadCourseInfo(&xStream, kCourseKindAny, false, &xInfo)) continue;
        const auto iReal = std::count_if(xInfo.xHoles.begin(), xInfo.xHoles.end(), [](INT n) { return n > 0; });
        if (iReal >= kMinimumHoles) xQualifying.push_back(sPath);
    }
    if (xQualifying.empty()) return false;
    const std::u16string& sChosen =
        xQualifying[static_cast<size_t>(RandomInt(0, static_cast<int>(xQualifying.size()) - 1))];
    const size_t uLength = std::min(sChosen.size(), static_cast<size_t>(MAX_PATH - 1));
    std::copy_n(sChosen.c_str(), uLength, m_xData.CoursePath);
    m_xData.CoursePath[uLength] = 0;
    VZ_FileStream xStream;
    return xStream.OpenRead(sChosen.c_str()) && ReadCourseInfo(m_xData, &xStream, m_xData.CourseKindFilter, false);
}

bool Zorvik2GameStateQuickPlay::SetUpQuickPlay()
{
    if (!PickRandomQuickPlayCourse()) return false;
    m_xData.SelectedHoles.clear();
    for (int iHole = 1; iHole <= 18; ++iHole)
        if (m_xData.HasCourseHole(iHole)) m_xData.SelectedHoles.push_back(iHole);
    m_xData.ProfilePaths.clear();
    m_xData.LoadDefaultPlayer(m_xHost.VGetDefaultPlayer().c_str());
    m_xData.Time = 7.0f + 8.0f * (static_cast<float>(RandomNext()) / 32767.0f);
    m_xData.Weather = RandomInt(0, 3);
    m_xData.Wind = RandomInt(0, 3);
    return true;
}

}  // namespace VZR
