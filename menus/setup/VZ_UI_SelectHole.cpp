/*
 * Runs a modal dialog of hole buttons laid out from a template that is built at compile time. The
 * constructor ties each button to a hole number and hides those the course lacks or the current
 * game state does not allow. A press records the hole, sets it up in the round's world and closes
 * the dialog with OK. ShowSelectHoleDialog then restarts the hole through the controller, but only
 * if a hole was chosen.
 */
#include "menus/setup/VZ_UI_SelectHole.h"

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "frontend/Zorvik2GameStateMachine.h"
#include "gameplay/IVZ_RoundWorld.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {

namespace {

using T = VZ_UI_ItemTemplate;

constexpr float kHoleX = 0.0175f, kHoleStep = 0.04f, kHoleW = 0.03f, kHoleH = 0.031332f;
constexpr float kRowY[3] = {0.043986f, 0.083986f, 0.123986f};
constexpr int kHoleColour = 5;

struct Items {
    T records[VZ_UI_SelectHole::kHoleButtons + VZ_UI_SelectHole::kRangeButtons + 1];
};

// The buttons form three rows of nine. Index 13, for example, is column 4 of row 1: x = 0.0175 + 4
// * 0.04 = 0.1775, y = 0.083986, text "14". The record order matters, because the constructor
// finds the buttons again by child index.
constexpr Items MakeItems()
{
    constexpr const char16_t* kNumbers[27] = {u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",
                                              u"10", u"11", u"12", u"13", u"14", u"15", u"16", u"17", u"18",
                                              u"19", u"20", u"21", u"22", u"23", u"24", u"25", u"26", u"27"};
    Items items{};
    for (int i = 0; i < 27; ++i)
        items.records[i] = {
            T::kButton, kHoleX + kHoleStep * static_cast<float>(i % 9), kRowY[i / 9], kHoleW, kHoleH, 0, kNumbers[i], 0,
            kHoleColour};
    items.records[27] = {T::kButton, 0.091407f, 0.17732f, 0.20375f, 0.04f, 0, u"DRIVING RANGE", 0, kHoleColour};
    items.records[28] = {T::kButton, 0.091407f, 0.230653f, 0.20375f, 0.04f, 0, u"CHIPPING RANGE", 0, kHoleColour};
    items.records[29] = {T::kButton, 0.091407f, 0.283986f, 0.20375f, 0.04f, 0, u"PUTTING RANGE", 0, kHoleColour};
    // The end record takes the last slot, which makes 27 + 3 + 1 = 31 records, the count given to
    // the template.
    items.records[30] = {T::kEnd, 0, 0, 0, 0, 0, u"", 0, kHoleColour};
    return items;
}

constexpr Items kItems = MakeItems();
const VZ_UI_DialogTemplate s_xSelectHoleTemplate = {0.2425f,        0.249347f, 0.386563f,      0.438962f, 0,
                                                    u"SELECT HOLE", 0x2F,      kItems.records, 31};

}  // namespace

// Without a machine or a top state every hole is allowed. Nearest-pin takes par 3 holes only and
// longest-drive takes the others, so a par 4 is refused by the first and accepted by the second.
bool VZ_UI_SelectHole::IsHoleAllowed(Zorvik2GameStateMachine* machine, const VZ_Hole& hole)
{
    const BaseGameState* top = machine != nullptr ? machine->GetTopState() : nullptr;
    if (top == nullptr) return true;
    // A challenge plays holes only: a practice range has no par and no tee shot to measure.
    const bool challenge = top == machine->GetState(VZ_FrontEndState::NearestPin) ||
                           top == machine->GetState(VZ_FrontEndState::LongestDrive);
    if (challenge && hole.m_iNumber < 0) return false;
    if (top == machine->GetState(VZ_FrontEndState::NearestPin)) return hole.GetPar() == 3;
    if (top == machine->GetState(VZ_FrontEndState::LongestDrive)) return hole.GetPar() != 3;
    return true;
}

VZ_UI_SelectHole::VZ_UI_SelectHole(const Round& round) : VZ_UI_DlgOkCancel(s_xSelectHoleTemplate), m_xRound(round)
{
    VSetTitleById(kTitleText);
    for (int child = 0; child < kHoleButtons + kRangeButtons; ++child) {
        VZ_UI_Item* button = GetChild(static_cast<size_t>(child));
        if (button == nullptr) continue;
        const int hole = HoleOfChild(child);
        button->VSetCallback(&HoleCallback, this, hole);
        // With no course, or no such hole on it, found stays null and the button is hidden.
        const VZ_Hole* found = round.course != nullptr ? round.course->FindHole(hole) : nullptr;
        const bool shown = found != nullptr && IsHoleAllowed(round.machine, *found);
        button->SetVisible(shown);
    }
}

// The world is told the hole number before it sets the hole up, and VOnOk comes last so that the
// dialog closes with the new hole in place. Without a world only the choice is recorded.
void VZ_UI_SelectHole::OnHoleButton(int hole)
{
    m_iChosenHole = hole;
    if (m_xRound.world != nullptr) {
        m_xRound.world->VSetCurrentHole(hole);
        m_xRound.world->VSetUpHole();
    }
    if (m_xRound.skipNextRender) m_xRound.skipNextRender();
    VOnOk();
}

int VZ_UI_SelectHole::HoleCallback(int, void* dialog, int hole)
{
    static_cast<VZ_UI_SelectHole*>(dialog)->OnHoleButton(hole);
    return 1;
}

bool ShowSelectHoleDialog(const VZ_UI_SelectHole::Round& round, Zorvik2GameModeController& controller)
{
    VZ_UI_SelectHole dialog(round);
    VZ_UI_Manager& manager = GetUIManager();
    manager.Push(&dialog);
    manager.RunModal(&dialog);
    // A chosen hole of 0 means that no hole button was pressed, so closing with OK alone restarts
    // nothing.
    if (dialog.ok == 0 || dialog.GetChosenHole() == 0) return false;
    controller.RestartHole();
    return true;
}

}  // namespace VZR
