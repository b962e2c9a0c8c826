/*
 * Builds two menu bars from static row tables, keeps the entries of the HUD bar's submenu in step
 * with the round and runs the command behind each id. Rebuild creates the bars, UpdateMenuBar
 * reads a snapshot of the round and shows the matching rows, and Frame swaps the bars as a replay
 * starts and ends. Clicks come back through two free callbacks that carry the owning object as
 * their data pointer. Both bars, the toggles and the ball trail option share the HUD's flags word.
 * Until Rebuild has run there are no bars, and the methods that need them return early.
 */
#include "play/hud/VZ_HUDMenus.h"

#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_FileUtils.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_UI_EditSwingMeter.h"
#include "play/hud/VZ_UI_ShotCamerasDlg.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_RadioButtonDialog.h"
#include "ui/requesters/VZ_UI_RecordVideoDlg.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuDescription.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using R = VZ_UI_MenuRowDescription;

// About 0.947. Both bars use it, so the replay bar stands exactly where the HUD bar was.
constexpr float kBarY = 727.0f / 768.0f;
constexpr uint32_t kBarStyle = 10;

// Each row's id is also the command its callback receives, the key FindItem looks up and the value
// VisibleCommands returns. A new in-play command therefore needs a row here, a visibility rule and
// a case in OnMenuCommand.
const R kHudRows[] = {
    {R::kSubmenu, HudCmd::kMenu, nullptr, 4, HudCmd::kMenu},
    {R::kRow, HudCmd::kDebug, nullptr, 0, HudCmd::kDebug},
    {R::kRow, HudCmd::kMulligan, nullptr, 0, HudCmd::kMulligan},
    {R::kRow, HudCmd::kScores, nullptr, 0, HudCmd::kScores},
    {R::kRow, HudCmd::kLeaderboard, nullptr, 0, HudCmd::kLeaderboard},
    {R::kRow, HudCmd::kPracticeMode, nullptr, 0, HudCmd::kPracticeMode},
    {R::kRow, HudCmd::kEditClubLoft, nullptr, 0, HudCmd::kEditClubLoft},
    {R::kToggle, HudCmd::kToggleTee, nullptr, 0, HudCmd::kToggleTee},
    {R::kToggle, HudCmd::kMiniMap, nullptr, 0, HudCmd::kMiniMap},
    {R::kToggle, HudCmd::kBallTrail, nullptr, 0, HudCmd::kBallTrail},
    {R::kRow, HudCmd::kShotCameras, nullptr, 0, HudCmd::kShotCameras},
    {R::kRow, HudCmd::kViewFlyBy, nullptr, 0, HudCmd::kViewFlyBy},
    {R::kRow, HudCmd::kViewReplay, nullptr, 0, HudCmd::kViewReplay},
    {R::kRow, HudCmd::kSwingMeter, nullptr, 0, HudCmd::kSwingMeter},
    {R::kRow, HudCmd::kSelectHole, nullptr, 0, HudCmd::kSelectHole},
    {R::kRow, HudCmd::kRestartHole, nullptr, 0, HudCmd::kRestartHole},
    {R::kRow, HudCmd::kCourseConditions, nullptr, 0, HudCmd::kCourseConditions},
    {R::kRow, HudCmd::kHelp, nullptr, 0, HudCmd::kHelp},
    {R::kRow, HudCmd::kOptions, nullptr, 0, HudCmd::kOptions},
    {R::kRow, HudCmd::kQuit, nullptr, 0, HudCmd::kQuit},
    {R::kBack, 0, nullptr, 0, 0},
    {R::kEnd, 0, nullptr, 0, 0},
};
// The row count is taken from the array, so it includes the closing kEnd row: 22 here and 6 for
// the replay bar.
const VZ_UI_MenuDescription g_axHud2010MenuDesc = {
    0.0f, kBarY, HudCmd::kMenu, nullptr, kBarStyle, kHudRows, sizeof(kHudRows) / sizeof(kHudRows[0])};

const R kReplayRows[] = {
    {R::kRow, HudCmd::kQuit, nullptr, 0, HudCmd::kQuit},
    {R::kRow, HudCmd::kShotCameras, nullptr, 0, HudCmd::kShotCameras},
    {R::kRow, HudCmd::kPause, nullptr, 0, HudCmd::kPause},
    {R::kRow, HudCmd::kPlay, nullptr, 0, HudCmd::kPlay},
    {R::kRow, HudCmd::kSaveReplay, nullptr, 0, HudCmd::kSaveReplay},
    {R::kEnd, 0, nullptr, 0, 0},
};
const VZ_UI_MenuDescription g_axReplayMenuDesc = {
    0.0f, kBarY, HudCmd::kMenu, nullptr, kBarStyle, kReplayRows, sizeof(kReplayRows) / sizeof(kReplayRows[0])};

// The data pointer is the "this" given in Rebuild. It must be exactly a VZ_HUDMenus pointer,
// because the cast from void cannot check it.
void HudBarCallback(int id, void* data)
{
    static_cast<VZ_HUDMenus*>(data)->OnMenuCommand(id);
}
void ReplayBarCallback(int id, void* data)
{
    static_cast<VZ_HUDMenus*>(data)->OnReplayMenuCommand(id);
}

// Bits tested in the game mode's Flags word; they are separate from the HUD's own flag bits that
// the toggles bind.
constexpr uint32_t kModeFlagMiniMap = 0x4;
constexpr uint32_t kModeFlagTeeChoice = 0x10;

constexpr int kHelpTitle = 1000692;
// Text ids for the radio dialogs, listed in the order of the choice values 0, 1 and 2.
constexpr int kSoftText = 1001244, kNormalText = 1000985, kDryText = 1001120;
constexpr int kAnyShotText = 1001279, kChippingText = 1001280, kPuttingText = 1001281;

bool IsChallenge(VZ_HudPlayState s)
{
    return s == VZ_HudPlayState::NearestPin || s == VZ_HudPlayState::LongestDrive;
}

}  // namespace

// The ids do not follow the swing type in order (0 gives 1001188, 1 gives 1001187), so the switch
// cannot become an addition. Any other value, negative ones included, gets 1001190.
int VZ_HUDMenus::SwingHelpText(int swingType)
{
    switch (swingType) {
    case 0:
        return 1001188;
    case 1:
        return 1001187;
    case 2:
        return 1001189;
    default:
        return 1001190;
    }
}

// Starts from the three commands shown in every state and only ever adds to them. It depends on
// nothing but the state passed in, so the rules can be tested without a HUD. A row that no rule
// adds, such as kDebug, stays hidden.
std::set<int> VZ_HUDMenus::VisibleCommands(const VZ_HudMenuState& s)
{
    std::set<int> shown = {HudCmd::kHelp, HudCmd::kQuit, HudCmd::kShotCameras};
    const bool practice = s.state == VZ_HudPlayState::Practice;
    if (practice) {
        // On the practice areas too: a chip or putt placement without a hole's green or pin
        // falls back to a spot round the area's pin.
        shown.insert(HudCmd::kBallTrail);
        shown.insert(HudCmd::kPracticeMode);
    }
    if (s.state == VZ_HudPlayState::EditorPlay) {
        shown.insert(HudCmd::kCourseConditions);
        shown.insert(HudCmd::kRestartHole);
    }
    if ((s.state == VZ_HudPlayState::EditorPlay || practice || IsChallenge(s.state)) && s.selectHoleOffered)
        shown.insert(HudCmd::kSelectHole);
    // An exclusion list: a play state added to the enum later gets Scores unless it is named here.
    if (s.state != VZ_HudPlayState::EditorPlay && s.state != VZ_HudPlayState::EditorTest && !practice &&
        !IsChallenge(s.state)) {
        shown.insert(HudCmd::kScores);
        if (s.leaderboardOffered) shown.insert(HudCmd::kLeaderboard);
    }
    if (s.canFlyOver) shown.insert(HudCmd::kViewFlyBy);
    if (s.lastShotRecorded && s.state != VZ_HudPlayState::Network) shown.insert(HudCmd::kViewReplay);
    if ((s.modeFlags & kModeFlagMiniMap) != 0) shown.insert(HudCmd::kMiniMap);
    // With the tee flag set, one stroke taken hides the row in a normal round, while in practice
    // it still shows after three.
    if (s.hasGolfer && (s.strokesThisHole == 0 || practice) && (s.modeFlags & kModeFlagTeeChoice) != 0)
        shown.insert(HudCmd::kToggleTee);
    // Types 0 and 1 alone have meter settings to offer here; a golfer with type 2 does not get the
    // row. The golfer test matters because swingType is 0 by default.
    if (s.hasGolfer && (s.swingType == 0 || s.swingType == 1)) shown.insert(HudCmd::kSwingMeter);
    if (s.canTakeMulligan) shown.insert(HudCmd::kMulligan);
    if (s.optionsOffered) shown.insert(HudCmd::kOptions);
    if (practice && s.clubLoftOffered) shown.insert(HudCmd::kEditClubLoft);
    return shown;
}

VZ_HUDMenus::VZ_HUDMenus(VZ_HUD& hud, VZ_HUDMenuRound* round) : m_xHud(hud), m_pxRound(round) {}

// The bars hold a raw pointer to this object for their callbacks, so they must not outlive it.
VZ_HUDMenus::~VZ_HUDMenus()
{
    Remove();
}

// Can be called repeatedly, or before any bar exists, because each pointer is set back to null.
void VZ_HUDMenus::Remove()
{
    // The loop goes over the addresses of the members, not their values, so that the members
    // themselves can be cleared.
    for (VZ_UI_Menu** bar : {&m_pxBar, &m_pxReplayBar}) {
        if (*bar == nullptr) continue;
        // The manager must let go of the bar before it is deleted, or it would be left with a
        // dangling pointer.
        GetUIManager().Remove(*bar);
        delete *bar;
        *bar = nullptr;
    }
}

// Every menu or item pointer taken from the old bars is invalid after this call; fetch them again
// through GetBar, GetSubmenu or FindItem.
void VZ_HUDMenus::Rebuild()
{
    Remove();
    m_pxBar = new VZ_UI_Menu(g_axHud2010MenuDesc, &HudBarCallback, this);
    m_pxReplayBar = new VZ_UI_Menu(g_axReplayMenuDesc, &ReplayBarCallback, this);
    // Hidden from the start, so the two bars do not overlap before RefreshBars first chooses
    // between them.
    m_pxReplayBar->SetVisible(false);
    GetUIManager().AddItem(m_pxBar);
    GetUIManager().AddItem(m_pxReplayBar);
    UpdateMenuBar();
    // The item widgets (lie, shot type, stance, clubs, hole) follow the bar's own rows.
    m_xHud.AddItemWidgets(*m_pxBar);
}

// Returns null before Rebuild, after Remove, or when the kMenu row has no submenu; callers must
// check.
VZ_UI_Menu* VZ_HUDMenus::GetSubmenu() const
{
    VZ_UI_MenuItem* row = m_pxBar ? m_pxBar->FindItem(HudCmd::kMenu) : nullptr;
    return row ? row->submenu : nullptr;
}

VZ_HudMenuState VZ_HUDMenus::ReadState() const
{
    // Round() is not const because it may hand out the member m_xNoRound. The cast is used here
    // only to ask questions.
    VZ_HUDMenuRound& round = const_cast<VZ_HUDMenus*>(this)->Round();
    VZ_HudMenuState s;
    s.state = round.GetPlayState();
    // Without mode data the flags stay 0, which hides the mini map and tee rows, and neither the
    // leaderboard nor a mulligan is offered.
    const VZ_BaseGameModeData* data = round.GetModeData();
    s.leaderboardOffered = data && data->LeaderboardOffered != 0;
    s.modeFlags = data ? data->Flags : 0;
    s.hasHole = round.HasCurrentHole();
    s.holeNumber = round.GetCurrentHoleNumber();
    // The fly-over question is put to the round only when there is a current hole.
    s.canFlyOver = s.hasHole && round.CanFlyOverHole();
    s.optionsOffered = round.HasOptionsDialog();
    s.clubLoftOffered = round.HasClubLoftDialog();
    s.selectHoleOffered = round.HasSelectHoleDialog();
    // With no golfer the defaults stand, and hasGolfer being false keeps the tee and swing meter
    // rows hidden.
    if (const VZ_Golfer* g = m_xHud.GetRound().GetCurrentGolfer()) {
        s.hasGolfer = true;
        s.lastShotRecorded = g->ShotHistory.Valid != 0;
        s.strokesThisHole = g->ShotsTaken;
        s.swingType = g->Profile.Personal.SwingType;
        s.canTakeMulligan = data && g->CanTakeMulligan(data->Mulligans, g);
    }
    return s;
}

void VZ_HUDMenus::UpdateMenuBar()
{
    VZ_UI_Menu* submenu = GetSubmenu();
    if (!submenu) return;
    const VZ_HudMenuState state = ReadState();
    // A pointer into the HUD's live flags word, not a copy: the toggles are bound to it below. The
    // ball trail bit is 1 << 18, or 0x40000.
    uint32_t* flags = m_xHud.FlagsWord();
    // The ball trail's tick starts from the program's option.
    if (Round().GetBallTrailOption()) *flags |= 1u << kBallTrailBit;
    else *flags &= ~(1u << kBallTrailBit);
    const std::set<int> shown = VisibleCommands(state);
    // Rows are hidden, not removed, so FindItem still finds them and a later call can show them
    // again.
    for (VZ_UI_MenuItem* row : submenu->GetRows()) row->SetVisible(shown.count(row->id) != 0);
    const std::pair<int, int> bindings[] = {
        {HudCmd::kToggleTee, kTeeBit}, {HudCmd::kMiniMap, kMiniMapBit}, {HudCmd::kBallTrail, kBallTrailBit}};
    for (const auto& [id, bit] : bindings)
        if (auto* toggle = dynamic_cast<VZ_UI_MenuItem_Toggle*>(submenu->FindItem(id))) toggle->BindBit(flags, bit);
    // Laid out last, once the visibility of every row is settled.
    submenu->Layout();
}

void VZ_HUDMenus::RefreshBars()
{
    if (!m_pxBar || !m_pxReplayBar) return;
    VZ_HUDRound& round = m_xHud.GetRound();
    // False during movie recording even though the replay runs. With the recording test on the HUD
    // bar below, both bars are then hidden and stay out of the picture.
    const bool replay = round.IsReplayPlaying() && !round.IsRecordingMovie();
    // The bar belongs to a human's turn with the HUD on: its club and lie are the golfer's at
    // the ball, not the last human's while the computer plays or the ball flies.
    const uint32_t flags = *m_xHud.FlagsWord();
    // Both bits are needed; clearing either one takes the bar away.
    const bool turn = (flags & VZ_HUD::kFlagShown) != 0 && (flags & VZ_HUD::kFlagDisplay) != 0;
    m_pxBar->SetVisible(turn && !replay && !round.IsRecordingMovie());
    m_pxReplayBar->SetVisible(replay);
}

void VZ_HUDMenus::Frame()
{
    // Rebuilding here rather than in ShowOptions keeps the bar from being deleted while its own
    // callback is still running. The rebuild comes first, so the rest of the frame works on the
    // new bars.
    if (m_bRebuild) {
        m_bRebuild = false;
        Rebuild();
    }
    if (!m_pxBar || !m_pxReplayBar) return;
    RefreshBars();
    // An exact comparison is enough, because Pause sets the scale to exactly 0.0f. Any other scale
    // counts as playing.
    const bool paused = Round().GetTimeScale() == 0.0f;
    if (VZ_UI_MenuItem* pause = m_pxReplayBar->FindItem(HudCmd::kPause)) pause->SetEnabled(!paused);
    if (VZ_UI_MenuItem* play = m_pxReplayBar->FindItem(HudCmd::kPlay)) play->SetEnabled(paused);
}

// Ids without a case, such as kMiniMap and kDebug, are ignored.
void VZ_HUDMenus::OnMenuCommand(int id)
{
    VZ_HUDMenuRound& round = Round();
    switch (id) {
    case HudCmd::kQuit:
        m_xHud.GetRound().ConfirmQuit();
        break;
    case HudCmd::kRestartHole:
        round.RestartHole();
        break;
    case HudCmd::kToggleTee:
        ToggleTee();
        break;
    case HudCmd::kLeaderboard:
        ShowLeaderboard();
        break;
    case HudCmd::kShotCameras:
        ShowShotCameras(false);
        break;
    case HudCmd::kMulligan: {
        // The menu was built earlier: the golfer may have used the mulligan since.
        const VZ_Golfer* g = m_xHud.GetRound().GetCurrentGolfer();
        const VZ_BaseGameModeData* data = round.GetModeData();
        if (g && data && g->CanTakeMulligan(data->Mulligans, g)) round.TakeMulligan();
        break;
    }
    case HudCmd::kHelp:
        ShowHelp();
        break;
    case HudCmd::kViewReplay:
        round.StartShotReplay();
        break;
    case HudCmd::kScores:
    case HudCmd::kScoreCard:
        ShowScores(VZ_UI_HudScoresDlg::kNoTimeOut);
        break;
    case HudCmd::kViewFlyBy:
        round.PushHoleFlyBy();
        break;
    case HudCmd::kSwingMeter:
        ShowSwingMeterSettings();
        break;
    case HudCmd::kCourseConditions:
        ShowCourseConditions();
        break;
    case HudCmd::kBallTrail:
        // The toggle's bit must already hold its new value here, since the option is copied from
        // it.
        ReadBallTrailOption();
        break;
    case HudCmd::kPracticeMode:
        ShowPracticeModeChoice();
        break;
    case HudCmd::kOptions:
        ShowOptions();
        break;
    case HudCmd::kSelectHole:
        round.ShowSelectHoleDialog();
        break;
    case HudCmd::kEditClubLoft:
        if (m_xHud.GetRound().GetCurrentGolfer()) round.EditClubLofts();
        break;
    default:
        break;
    }
}

void VZ_HUDMenus::ShowOptions()
{
    VZ_HUDMenuRound& round = Round();
    LogMessage(u"\n>>> Options Dialog <<<\n");
    if (round.RunOptionsDialog()) {
        LogMessage(u"   Updating helpers\n");
        round.ApplyOptions();
        LogMessage(u"   Updating shadow map\n");
        VZ_PlayLayer::CreateShadowMap();
        LogMessage(u"   Done\n");
        // Only a request; Frame does the work later.
        m_bRebuild = true;
    }
    LogMessage(u"\n");
}

// Kept apart from OnMenuCommand because the bars share ids with different meanings: kQuit ends the
// replay here but asks to leave the round there.
void VZ_HUDMenus::OnReplayMenuCommand(int id)
{
    VZ_HUDMenuRound& round = Round();
    switch (id) {
    case HudCmd::kPause:
        round.SetTimeScale(0.0f);
        break;
    case HudCmd::kPlay:
        round.SetTimeScale(1.0f);
        break;
    case HudCmd::kSaveReplay:
        SaveReplay();
        break;
    case HudCmd::kQuit:
        m_xHud.GetRound().EndShotReplay();
        break;
    case HudCmd::kShotCameras:
        ShowShotCameras(true);
        break;
    default:
        break;
    }
}

// Blocks until the dialog closes. The dialogs are local variables of the callers, so each must be
// off the manager's stack before it goes out of scope; callers read ok and result afterwards.
void VZ_HUDMenus::RunDialog(VZ_UI_Item& dialog)
{
    VZ_UI_Manager& manager = GetUIManager();
    manager.Push(&dialog);
    manager.RunModal(&dialog);
    manager.Remove(&dialog);
}

void VZ_HUDMenus::ShowScores(float timeOut)
{
    VZ_ScorecardView view = Round().GetScorecardView();
    // A view that names no golfer falls back to the current one, which may itself be null.
    if (!view.shown) view.shown = m_xHud.GetRound().GetCurrentGolfer();
    VZ_UI_HudScoresDlg dialog(std::move(view), timeOut);
    RunDialog(dialog);
}

void VZ_HUDMenus::ShowLeaderboard()
{
    VZ_UI_HudLeaderboardDlg dialog(Round().GetLeaderboardView());
    RunDialog(dialog);
}

void VZ_HUDMenus::ShowShotCameras(bool replay)
{
    VZ_HUDMenuRound& round = Round();
    VZ_UI_ShotCamerasDlg dialog(replay, m_xHud.GetRound().GetCurrentGolfer(), round.GetReplayCamera(),
                                [&round](int id) { round.SetReplayCamera(id); });
    RunDialog(dialog);
}

void VZ_HUDMenus::ShowSwingMeterSettings()
{
    VZ_HUDMenuRound& round = Round();
    VZ_UI_EditSwingMeter dialog(
        m_xHud.GetRound().GetCurrentGolfer(), [&round](int state) { round.SetMeterDisplayState(state); },
        [](VZ_Golfer& golfer) {
            // The result goes back to the dialog, so a failed save is reported to it as well as
            // logged.
            if (golfer.SaveProfile()) return true;
            LogMessage(u"The swing meter settings of %s could not be saved\n", golfer.GetName());
            return false;
        });
    RunDialog(dialog);
}

void VZ_HUDMenus::ShowCourseConditions()
{
    VZ_BaseGameModeData* data = Round().GetModeData();
    VZ_UI_RadioButtonDialog dialog(HudCmd::kCourseConditions);
    dialog.AddChoice(GetUIString(kSoftText), 0);
    dialog.AddChoice(GetUIString(kNormalText), 1);
    dialog.AddChoice(GetUIString(kDryText), 2);
    // Preselects the current setup, or Normal (1) when there is no mode data.
    dialog.Select(data ? data->CourseSetup : 1);
    RunDialog(dialog);
    // Cancelling, choosing nothing or having no mode data leaves the conditions untouched.
    if (dialog.ok == 0 || dialog.result < 0 || !data) return;
    // Stored as well as applied, so the next opening of the dialog preselects this choice.
    data->CourseSetup = dialog.result;
    Round().ApplyCourseConditions(dialog.result);
}

void VZ_HUDMenus::ShowPracticeModeChoice()
{
    VZ_UI_RadioButtonDialog dialog(HudCmd::kPracticeMode);
    dialog.AddChoice(GetUIString(kAnyShotText), 0);
    dialog.AddChoice(GetUIString(kChippingText), 1);
    dialog.AddChoice(GetUIString(kPuttingText), 2);
    dialog.Select(Round().GetPracticeType());
    RunDialog(dialog);
    // A negative result means no choice was made, so the practice type is left alone.
    if (dialog.ok != 0 && dialog.result >= 0) Round().SetPracticeType(dialog.result);
}

void VZ_HUDMenus::ShowHelp()
{
    const VZ_Golfer* g = m_xHud.GetRound().GetCurrentGolfer();
    // With no golfer the help for type 0 is shown.
    const int type = g ? g->Profile.Personal.SwingType : 0;
    RunMessageBox(GetUIString(kHelpTitle), GetUIString(static_cast<DWORD>(SwingHelpText(type))), 16);
}

void VZ_HUDMenus::ToggleTee()
{
    // Read once, before anything changes, and taken from the round rather than the HUD's flag.
    // Flag and ball then both get the opposite value, even if they disagreed before.
    const bool teed = Round().IsBallTeed();
    m_xHud.SetToggleTee(!teed);
    Round().PlaceBallTeed(!teed);
}

// The reverse of the copy in UpdateMenuBar, which sets the bit from the option. Without this step
// the next update would undo the player's click.
void VZ_HUDMenus::ReadBallTrailOption()
{
    VZ_UI_Menu* submenu = GetSubmenu();
    if (!submenu || !submenu->FindItem(HudCmd::kBallTrail)) return;
    Round().SetBallTrailOption((*m_xHud.FlagsWord() & (1u << kBallTrailBit)) != 0);
}

std::u16string VZ_HUDMenus::ReplayMoviePath(const WCHAR* folder, const WCHAR* fileName)
{
    // Only the file's own name is taken: a replay never leaves the "Replays" folder.
    WCHAR name[MAX_PATH] = {};
    // For example "..\..\outside" is cut to "outside", which gives "D\Replays\outside.WMV" for the
    // folder "D\Replays".
    GetFileNameFromPath(name, fileName);
    const std::u16string bare(name);
    // The two dot names survive the cut above but refer to folders, so they count as no name.
    if (bare.empty() || bare == u"." || bare == u"..") return {};
    WCHAR target[MAX_PATH] = {};
    // A path that cannot be copied into the buffer gives an empty result, which SaveReplay treats
    // as a reason to stop.
    if (!Platform::WideCopy(target, MAX_PATH, (std::u16string(folder) + u"\\" + bare).c_str())) return {};
    // Replaces an extension the player typed or adds the missing one: "clip.avi" becomes
    // "clip.WMV" and "Great putt" becomes "Great putt.WMV".
    ChangeFileExtension(target, u"WMV");
    return target;
}

// Each early return comes before the replay is restarted, so a cancelled dialog, an unusable name
// or a recording that does not start leaves the replay running as it was.
void VZ_HUDMenus::SaveReplay()
{
    VZ_UI_RecordVideoDlg dialog(HudCmd::kSaveReplay);
    RunDialog(dialog);
    if (dialog.ok == 0) return;
    WCHAR folder[MAX_PATH] = {};
    Platform::WideCopy(folder, MAX_PATH, MakeDataPath(u"Replays"));
    LogMessage(u"   Ensuring folder exists: %s\n", folder);
    if (!FolderExists(folder)) CreateFolder(folder);
    const std::u16string target = ReplayMoviePath(folder, dialog.GetFileName());
    if (target.empty()) return;
    if (!Round().StartMovieRecording(target.c_str(), dialog.GetResolutionChoice(), dialog.GetFrameRateChoice(),
                                     dialog.GetDataRateChoice()))
        return;
    // Restarted only once recording has begun, so that the movie covers the shot from its start.
    Round().RestartShotReplay(true);
    // The player may have paused the replay before saving; at a scale of 0 the recorded replay
    // would stand still.
    Round().SetTimeScale(1.0f);
}

}  // namespace VZR
