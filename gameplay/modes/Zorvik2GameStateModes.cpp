#include "gameplay/modes/Zorvik2GameStateModes.h"

#include <algorithm>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "gameplay/VZ_CourseRoundWorld.h"
#include "gameplay/Zorvik2GameModeController.h"

namespace VZR {
namespace {

// The number of the course's first hole that passes the test; 1 when none does.
template <class F> int FirstHoleWhere(VZ_Course2* pxCourse, F fnTest)
{
    if (pxCourse)
        for (const auto& pxHole : pxCourse->GetHoles())
            if (fnTest(*pxHole)) return pxHole->m_iNumber;
    return 1;
}

int ResolvedPar(const VZ_Hole& xHole, const VZ_BaseGameModeData& xData)
{
    return VZ_BaseGameModeData::ResolvePar(xHole.m_iPar, xHole.GetLength(xData.Tee));
}

} // namespace

// --- Practice ---

int Zorvik2GameStatePracticePlay::VChooseFirstHole(const VZ_BaseGameModeData&)
{
    return FirstHoleWhere(m_xHost.VGetCourse(), [](const VZ_Hole&) { return true; });
}

// --- The challenges ---

int Zorvik2GameStateChallenge::VChooseFirstHole(const VZ_BaseGameModeData& xData)
{
    const bool bPar3 = m_iKind == 0;
    return FirstHoleWhere(m_xHost.VGetCourse(), [&](const VZ_Hole& h) {
        return h.m_iNumber >= 0 && (ResolvedPar(h, xData) == 3) == bPar3;
    });
}

void Zorvik2GameStateChallenge::VBeforeBegin()
{
    VZ_Course2* pxCourse = m_xHost.VGetCourse();
    m_pxMarker = std::make_unique<VZ_ChallengeMarker>(pxCourse ? pxCourse->GetRegistry() : nullptr,
                                                      m_xHost.VGetChallengeMarkerTexture());
    VZ_ChallengeMarker::Source xSource;
    xSource.pxData = &m_xData;
    xSource.apxLists[m_iKind] = &m_xResults;
    xSource.pxController = &m_xHost.VGetController();
    m_pxMarker->SetSource(xSource);
    ClearChallengeResults(m_xResults);
    m_xMode.SetResults(&m_xResults, m_pxMarker.get());
}

void Zorvik2GameStateChallenge::VEnter()
{
    m_xData.ChallengeKind = m_iKind;
    StartRound(m_xData, m_xMode);
}

void Zorvik2GameStateChallenge::VExit()
{
    ClearChallengeResults(m_xResults);
    m_xMode.SetResults(nullptr, nullptr);
    m_pxMarker.reset();
    Zorvik2GameStateBasePlay::VExit();
}

// --- The editor's rounds ---

namespace {

bool BeginEditorRound(IVZ_PlayHost& xHost, std::unique_ptr<IVZ_RoundWorld>& pxWorld, VZ_BaseGameModeData& xData,
                      Zorvik2GameMode& xMode, bool bEditorTest)
{
    xData.ShuffleOrderOfPlay();
    pxWorld = xHost.VMakeWorld(xData);
    Zorvik2GameModeController& xController = xHost.VGetController();
    xController.SetModeData(&xData);
    xController.SetCurrentMode(&xMode);
    xController.SetWorld(pxWorld.get());
    if (auto* pxCourseWorld = dynamic_cast<VZ_CourseRoundWorld*>(pxWorld.get())) pxCourseWorld->SetController(&xController);
    xController.SetView(xHost.VGetView());
    xController.SetEditorTest(bEditorTest);
    return xController.OnBegin(nullptr);
}

// The controller's shutdown alone: the editor keeps its course.
void EndEditorRound(IVZ_PlayHost& xHost, std::unique_ptr<IVZ_RoundWorld>& pxWorld)
{
    Zorvik2GameModeController& xController = xHost.VGetController();
    xController.Shutdown();
    xController.SetEditorTest(false);
    pxWorld.reset();
}

} // namespace

void Zorvik2GameStateCreateTest::VEnter()
{
    m_xData.AddGolfer(std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman));
    BeginEditorRound(m_xHost, m_pxWorld, m_xData, m_xMode, true);
}

void Zorvik2GameStateCreateTest::VExit() { EndEditorRound(m_xHost, m_pxWorld); }

void Zorvik2GameStateCreatePlay::VEnter()
{
    if (!m_pxKept) m_pxKept = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeHuman);
    m_pxLent = m_pxKept.get();
    m_xData.AddGolfer(std::move(m_pxKept));
    BeginEditorRound(m_xHost, m_pxWorld, m_xData, m_xMode, false);
}

void Zorvik2GameStateCreatePlay::VExit()
{
    // The kept golfer comes back out of the set-up before the shutdown clears its players.
    auto& xPlayers = m_xData.Players;
    auto it = std::find_if(xPlayers.begin(), xPlayers.end(), [this](const auto& p) { return p.get() == m_pxLent; });
    if (it != xPlayers.end()) {
        if (m_pxWorld) m_pxWorld->VDeleteBall(**it);
        m_xData.RemoveFromOrderOfPlay(m_pxLent);
        if (m_xData.CurrentGolfer == m_pxLent) m_xData.SetCurrentGolfer(nullptr);
        m_pxKept = std::move(*it);
        xPlayers.erase(it);
    }
    m_pxLent = nullptr;
    EndEditorRound(m_xHost, m_pxWorld);
}

} // namespace VZR
