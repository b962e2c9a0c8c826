// A play state resuming a saved round.
#include <tinyxml.h>

#include <algorithm>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseInfo.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/VZ_SavedGame.h"
#include "gameplay/Zorvik2GameStateBasePlay.h"
#include "round/setup/VZ_ModeDataCourseInfo.h"

namespace VZR {
namespace {

// The holes as the writer leaves them: the hole to play among the selected holes, each of them
// on the course. A file that differs would play on a hole the course lacks, or would never end
// its round (the hole after one that is not selected is that hole again).
bool SavedHolesArePlayable(const std::vector<int>& xSelected, int iHole, const IVZ_RoundWorld& xWorld)
{
    return std::find(xSelected.begin(), xSelected.end(), iHole) != xSelected.end() &&
           std::all_of(xSelected.begin(), xSelected.end(), [&xWorld](int n) { return xWorld.VHasHole(n); });
}

}  // namespace

bool Zorvik2GameStateBasePlay::LoadRoundFromDocument(VZ_BaseGameModeData& xData, Zorvik2GameMode& xMode,
                                                     const TiXmlElement* pxRoot)
{
    VZ_UI_BaseLoadingDlg* pxLoading = m_xHost.VShowLoading();
    const int iMode = xData.GameMode;
    xData.Reset();
    xData.ClearPlayers();
    // The course is loaded the way every course is (a bare name in the courses folder); its
    // file's identity must be the one saved.
    const auto loadCourse = [this](const WCHAR* pszBare) -> std::u16string {
        if (!m_xHost.VLoadCourse(pszBare) || m_xHost.VGetCourse() == nullptr) return {};
        return m_xHost.VGetCourse()->GetPath();
    };
    if (!ReadTemplate(xData, pxRoot, loadCourse)) {
        ErrorExit();
        return false;
    }
    xData.GameMode = iMode;
    {
        // The course's holes, texts and tees, as a new round's set-up has them. A course without
        // readable information (an editor's course file) still resumes: the saved set-up has
        // every hole and rule the round needs.
        const std::u16string sPath = m_xHost.VGetCourse()->GetPath();
        const auto selected = xData.SelectedHoles;
        VZ_FileStream xStream;
        if (xStream.OpenRead(sPath.c_str())) ReadCourseInfo(xData, &xStream, kCourseKindAny, false);
        xData.SelectedHoles = selected;
    }
    // A round is resumed on its saved hole only: a file without one (a hand-made one) would
    // start the round over on another hole.
    int iHole = 0;
    if (!ReadHoleToPlay(pxRoot, &iHole)) {
        LogMessage(u"Saved game names no hole to play\n");
        ErrorExit();
        return false;
    }
    m_pxWorld = m_xHost.VMakeWorld(xData);
    if (!SavedHolesArePlayable(xData.SelectedHoles, iHole, *m_pxWorld) || !m_pxWorld->VSetCurrentHole(iHole)) {
        LogMessage(u"Saved game's hole to play (%d) or its selected holes are not on the course\n", iHole);
        ErrorExit();
        return false;
    }
    // Without a golfer the round would wait at its first address for ever.
    if (!HasSavedGolfer(pxRoot)) {
        LogMessage(u"Saved game has no golfer that can play\n");
        ErrorExit();
        return false;
    }
    if (!BeginRound(xData, xMode, pxLoading, pxRoot)) return false;
    LogMessage(u"Saved game resumed on hole %d\n", iHole);
    return true;
}

}  // namespace VZR
