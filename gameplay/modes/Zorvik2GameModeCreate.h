// The course editor's rounds. The test mode lets the author walk the course in first person
// until Escape is released; the play mode plays the course hole after hole (1 to 27 in turn,
// wrapping), a conceded putt sending everyone back to the tee. Both return to the editor.
// Owned by the editor's play states. Main thread.
#pragma once

#include <functional>

#include "gameplay/Zorvik2GameModeBase.h"

namespace VZR {

class Zorvik2GameModeCreateTest : public Zorvik2GameModeBase {
public:
    static constexpr int kEscapeKey = 1;

    void VUpdateFirstPerson() override;
    void VBeginInitCourse() override;
    void VBeginHoleFinished() override;
    RoundExit VGetExitState() override { return RoundExit::CourseEditor; }

private:
    bool m_bEscapeWasDown = false;
};

class Zorvik2GameModeCreatePlay : public Zorvik2GameModeBase {
public:
    static constexpr int kLastHoleNumber = 27;

    // The hole after n: the first of n + 1, n + 2, ... (27 wraps to 1, 27 numbers in all) that
    // the course has; -1 when it has none.
    static int NextHole(int n, const std::function<bool(int)>& xHasHole);

    void VBeginHoleFinished() override;
    void VBeginGimmie() override;
    RoundExit VGetExitState() override { return RoundExit::CourseEditor; }
};

}  // namespace VZR
