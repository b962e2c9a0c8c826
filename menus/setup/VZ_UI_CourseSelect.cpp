/*
 * Lists one folder at a time and turns the chosen row into course data, with title and holes kept
 * in step. The constructor makes the controls, fills the list at the root and picks a course;
 * afterwards the list, genre and hole callbacks drive the same methods. FillList rebuilds the rows
 * from m_szFolder, ChooseCourse reads a package into the shared game mode data, and
 * ShowHoleControls and CommitHoleSelection tie the hole flags to SelectedHoles. ChooseCourse
 * starts with ClearCourse, so Next stays hidden until a course, and holes where asked for, are
 * settled.
 */
#include "menus/setup/VZ_UI_CourseSelect.h"

#include <new>
#include <vector>

#include "course/VZ_Course2.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "menus/VZ_BaseMenuScreen.h"
#include "menus/setup/VZ_SetupPanel.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderingText.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "round/setup/VZ_ModeDataCourseInfo.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_StaticText.h"
#include "ui/widgets/VZ_UI_StickyButton.h"

namespace VZR {

namespace {

constexpr DWORD kSelectBlack = 0xff000000u;
// Positions and sizes here are fractions of the screen; this one is the left edge of the title and
// the hole controls.
constexpr float kRightColumn = 0.478515625f;
// Indexed by the set number that OnHoleSetButton takes: 0 all, 1 none, 2 holes 1 to 9, 3 holes 10
// to 18.
constexpr int kSetTexts[4] = {1000127, 1000128, 1000735, 1000736};
constexpr int kHoleCaptionText = 1001024;
constexpr int kCaptionText = 1001022;
constexpr int kFolderSprite = 29, kParentSprite = 30;

// An empty string counts as blank too. The text must not be null.
bool IsBlank(const WCHAR* text)
{
    for (; *text != 0; ++text)
        if (*text != u' ' && *text != u'\t' && *text != u'\r' && *text != u'\n') return false;
    return true;
}

// The file name without folder and extension.
std::u16string BaseName(const std::u16string& path)
{
    // Either separator ends the folder part, so "Courses\Golf\Links.VJP" and
    // "Courses/Golf/Links.VJP" both give "Links".
    const size_t slash = path.find_last_of(u"\\/");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

VZ_UI_StaticText* AddText(VZ_BaseMenuScreen& page, float x, float y, float w, float h, const WCHAR* text, int font,
                          uint32_t style)
{
    auto* item = new VZ_UI_StaticText(x, y, w, h, text, kSelectBlack, style);
    item->SetFont(font);
    page.AddChild(item);
    return item;
}

}  // namespace

// Indexed by genre, like s_aiGenreCourseKind, kGenreTexts and m_abGenre, so their orders must
// agree.
const WCHAR* const VZ_UI_CourseSelect::s_apszGenreFolders[kGenres] = {u"Golf", u"Par3", u"Mini", u"Crazy"};

// The nothrow form gives null when the panel's own memory cannot be had, so callers must test the
// result.
VZ_UI_CourseSelect* VZ_UI_CourseSelect::Create(const VZ_CourseSelectParams& params)
{
    return new (std::nothrow) VZ_UI_CourseSelect(params);
}

// "C:\Courses\\Golf\" becomes "C:\Courses\Golf"; forward slashes stay as they are. FillList and
// OnListRow compare folder lengths, which works only when the root and the current folder have
// both been cleaned this way.
std::u16string VZ_UI_CourseSelect::CleanFolder(const std::u16string& folder)
{
    std::u16string out;
    out.reserve(folder.size());
    for (WCHAR c : folder) {
        if (c == u'\\' && !out.empty() && out.back() == u'\\') continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == u'\\') out.pop_back();
    return out;
}

// Page and data must not be null, as both are used at once. The hole controls and the texts have
// to exist before FillList and SelectSetupCourse run, because those show, hide and fill them.
VZ_UI_CourseSelect::VZ_UI_CourseSelect(const VZ_CourseSelectParams& params)
    : m_pxPage(params.page), m_pxGameModeData(params.data), m_bSingleHole(params.singleHole),
      m_bHoleSelection(params.holeSelection)
{
    VZ_BaseMenuScreen& page = *m_pxPage;
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    const int genre = m_pxGameModeData->Genre;
    if (genre >= 0 && genre < kGenres) m_abGenre[genre] = 1;
    Setup::ShowNext(m_pxPage, false);
    m_szSubFolder = params.subFolder != nullptr ? params.subFolder : u"";
    if (m_bHoleSelection != 0) BuildHoleControls();

    m_pxTitle = AddText(page, kRightColumn * sw, 0.25f * sh, 0.453125f * sw, 0.0375f * sh, u"", 4, 0);
    m_pxTitle->SetVisible(false);
    m_pxNoCoursesText = AddText(page, 0.5234375f * sw, 0.5375f * sh, 0.390625f * sw, 0.25f * sh,
                                GetUIString(kNoCoursesText), 3, VZ_UI_StaticText::kCentreX | VZ_UI_StaticText::kWrap);
    m_pxNoCoursesText->SetVisible(false);
    m_pxFolderText = AddText(page, 0.046875f * sw, 0.24375f * sh, 0.3875f * sw, 0.03f * sh, u"", 1, 0);
    m_pxList = new VZ_UI_ListBox(Setup::ListPos(0.046875f * sw), Setup::ListPos(0.27375f * sh),
                                 Setup::Floor(0.3875f * sw), Setup::Floor(0.5741667f * sh), &ListCallback, 0, this);
    page.AddChild(m_pxList);

    // The root is listed first because SelectSetupCourse may fall back to SelectFirstCourse, which
    // looks only at rows already in the list.
    m_szFolder = GetRootFolder();
    FillList();
    SelectSetupCourse();

    AddText(page, 0.046875f * sw, 0.2f * sh, 0.3875f * sw, 0.0375f * sh, GetUIString(kCaptionText), 3, 0);
    // The width is always that of four buttons with five gaps, however many genres are offered.
    // With a 1024 by 768 screen m is 28.8 and g is 24, so each button is 211.6 wide and the first
    // starts at 52.8.
    const float m = 0.0375f * sh, g = 0.0234375f * sw;
    const float width = (sw - 2.0f * m - 5.0f * g) / 4.0f;
    float x = m + g;
    for (int i = 0; i < kGenres; ++i) {
        // A genre not offered takes no room and the rest close up to the left, but i still reaches
        // the callback as the genre number.
        if (params.genres[i] == 0) continue;
        m_apxGenreButtons[i] = Setup::AddStickyButton(page, x, 0.10625f * sh, width, 0.0625f * sh,
                                                      GetUIString(static_cast<DWORD>(kGenreTexts[i])), &m_abGenre[i],
                                                      &GenreCallback, this, i);
        x += width + g;
    }
}

VZ_UI_CourseSelect::~VZ_UI_CourseSelect() = default;

void VZ_UI_CourseSelect::BuildHoleControls()
{
    VZ_BaseMenuScreen& page = *m_pxPage;
    const float sw = Setup::ScreenW(), sh = Setup::ScreenH();
    m_pxHoleCaption =
        AddText(page, kRightColumn * sw, 0.3375f * sh, 0.3875f * sw, 0.0375f * sh, GetUIString(kHoleCaptionText), 3, 0);
    for (int n = 1; n <= kHoles; ++n) {
        // Three rows of nine: hole 14 gets column 4 and row 1, the fifth button of the second row.
        // Slot 0 of the arrays stays unused so that the index is the hole number.
        const int column = (n - 1) % 9, row = (n - 1) / 9;
        WCHAR text[8];
        Platform::FormatWideBuffer(text, 8, u"%d", n);
        m_apxHoleButtons[n] =
            Setup::AddStickyButton(page, (kRightColumn + static_cast<float>(column) * (0.046875f + 0.00390625f)) * sw,
                                   (0.4f + static_cast<float>(row) * (0.0625f + 0.015625f)) * sh, 0.046875f * sw,
                                   0.0625f * sh, text, &m_abHole[n], &HoleCallback, this, n);
    }
    const float positions[4][2] = {{kRightColumn, 0.6734375f},
                                   {0.716796875f, 0.6734375f},
                                   {kRightColumn, 0.76458335f},
                                   {0.716796875f, 0.76458335f}};
    // Same order as kSetTexts, since i is also the set number handed to HoleSetCallback.
    VZ_UI_Button** buttons[4] = {&m_pxSelectAllButton, &m_pxClearButton, &m_pxFrontNineButton, &m_pxBackNineButton};
    for (int i = 0; i < 4; ++i) {
        auto* button = new VZ_UI_Button(positions[i][0] * sw, positions[i][1] * sh, 0.21484375f * sw, 0.065104164f * sh,
                                        kSetTexts[i], &HoleSetCallback, 0, this, i);
        button->font = 2;
        page.AddChild(button);
        *buttons[i] = button;
    }
    HideHoleControls();
}

void VZ_UI_CourseSelect::HideHoleControls()
{
    // Without hole selection BuildHoleControls never ran, so there are no buttons to hide.
    if (m_bHoleSelection == 0) return;
    for (int n = 1; n <= kHoles; ++n) m_apxHoleButtons[n]->SetVisible(false);
    for (VZ_UI_Item* item :
         {static_cast<VZ_UI_Item*>(m_pxSelectAllButton), static_cast<VZ_UI_Item*>(m_pxClearButton),
          static_cast<VZ_UI_Item*>(m_pxFrontNineButton), static_cast<VZ_UI_Item*>(m_pxBackNineButton), m_pxHoleCaption})
        item->SetVisible(false);
}

// Courses folder "C:\Courses" with sub-folder "Golf" gives "C:\Courses\Golf"; an empty sub-folder
// gives the courses folder itself.
std::u16string VZ_UI_CourseSelect::GetRootFolder() const
{
    std::u16string root = VZ_Course2::GetCoursesFolder();
    if (!m_szSubFolder.empty()) root += u"\\" + m_szSubFolder;
    return CleanFolder(root);
}

void VZ_UI_CourseSelect::VDrawContents(int, int)
{
    if (m_pxFolderText == nullptr) return;
    m_pxFolderText->VSetText(m_sFolderShown.c_str());
    m_pxFolderText->FitScale();
}

// Rebuilds the list in a fixed order: parent row, sub-folders, packages. The old rows are cleared,
// so a row pointer taken before the call must not be used after it.
void VZ_UI_CourseSelect::FillList()
{
    m_pxList->Clear();
    m_szFolder = CleanFolder(m_szFolder);
    // Shown as the player's system names it (its own case and separators), not in the game's
    // upper-case, backslash form, and below the game's folder ("Courses/Golf") so that it
    // reads at the text's size; found once a folder, not every frame.
    m_sFolderShown = ShownPathText(m_szFolder.c_str());
    const std::u16string root = GetRootFolder();
    // Two thirds of the line height cut to a whole number: a height of 20 gives 13.
    const float iconHeight =
        static_cast<float>(static_cast<int>(GetFontLineHeight(VZ_Rendering::GetDefaultFont()) * 2.0f / 3.0f));
    // Folders in the skin's folder colour, packages in its file colour, as the file requester
    // lists them.
    auto addFolderRow = [&](const WCHAR* text, int kind, int sprite) {
        VZ_UI_ListBoxElement* row = m_pxList->AddRow(text, static_cast<int>(TemplateColour(8)), kind);
        if (row == nullptr) return;
        row->flags |= VZ_UI_ListBoxElement::kNoHighlight | VZ_UI_ListBoxElement::kNotSelectable |
                      VZ_UI_ListBoxElement::kIconCentred;
        row->SetIcon(sprite, -1.0f, iconHeight);
    };
    // The current folder is the root or lies below it, so a longer string means there is a level
    // to go up to.
    if (m_szFolder.size() > root.size()) addFolderRow(GetUIString(kParentText), kRowParent, kParentSprite);
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder((m_szFolder + u"\\*.*").c_str(), entries);
    // Skipping names that begin with a dot also keeps "." and ".." out of the list.
    for (const Platform::FolderEntry& entry : entries)
        if (entry.isFolder && !entry.name.empty() && entry.name[0] != u'.')
            addFolderRow(entry.name.c_str(), kRowFolder, kFolderSprite);
    entries.clear();
    Platform::ListFolder((m_szFolder + u"\\*.VJP").c_str(), entries);
    bool found = false;
    for (const Platform::FolderEntry& entry : entries) {
        if (entry.isFolder) continue;
        m_pxList->AddRow(BaseName(entry.name).c_str(), static_cast<int>(TemplateColour(9)), kRowPackage);
        found = true;
    }
    // Only packages count as found, so a root holding nothing but sub-folders still shows the
    // notice. Below the root it stays hidden.
    m_pxNoCoursesText->SetVisible(!found && Platform::WideCompareNoCase(m_szFolder.c_str(), root.c_str()) == 0);
    VDrawContents(0, 0);
}

// Puts the panel in its state without a course. An early return from ChooseCourse therefore leaves
// no title, no hole buttons and no Next.
void VZ_UI_CourseSelect::ClearCourse()
{
    m_pxGameModeData->Reset();
    Setup::ShowNext(m_pxPage, false);
    HideHoleControls();
    m_pxTitle->SetVisible(false);
}

void VZ_UI_CourseSelect::ChooseCourse(const WCHAR* name)
{
    ClearCourse();
    VZ_BaseGameModeData& data = *m_pxGameModeData;
    const std::u16string path = m_szFolder + u"\\" + BaseName(name) + u".VJP";
    if (!Platform::IsFile(path.c_str())) return;
    // A genre outside 0 to 3 is taken as the last one, whose course kind is 2.
    const int genre = data.Genre >= 0 && data.Genre < kGenres ? data.Genre : kGenres - 1;
    VZ_FileStream stream;
    if (!stream.OpenRead(path.c_str())) return;
    const bool read = ReadCourseInfo(data, &stream, s_aiGenreCourseKind[genre], true);
    stream.Close();
    // A failed read may already have filled some fields, so the data is reset once more.
    if (!read) {
        data.Reset();
        return;
    }
    if (!IsBlank(data.CourseDescription)) VZ_Rendering::ReplaceNewlines(data.CourseDescription, 256);
    // Stored only after a successful read, so that a package that failed to load never gets its
    // path recorded here.
    Platform::WideCopy(data.CoursePath, MAX_PATH, path.c_str());
    // With hole selection, Next waits for ShowHoleControls and the methods it calls to settle on
    // at least one hole or area.
    if (m_bHoleSelection != 0) ShowHoleControls();
    else Setup::ShowNext(m_pxPage, true);
    m_pxTitle->VSetText(BaseName(path).c_str());
    m_pxTitle->FitScale();
    m_pxTitle->SetVisible(true);
}

// Folder and parent rows act only on code 1, package rows on any other code.
void VZ_UI_CourseSelect::OnListRow(int code, VZ_UI_ListBoxElement* row)
{
    if (row == nullptr) return;
    if (row->userData == kRowFolder || row->userData == kRowParent) {
        if (code != 1) return;
        if (row->userData == kRowParent) {
            // One level up, never above the root.
            const size_t slash = m_szFolder.rfind(u'\\');
            // With root "C:\Courses\Golf" (15 characters), "C:\Courses\Golf\Links" has its last
            // backslash at 15 and is cut to the root. At the root itself the last backslash is at
            // 10, below 15, so nothing changes.
            if (slash != std::u16string::npos && slash >= GetRootFolder().size()) m_szFolder.resize(slash);
        } else {
            m_szFolder += u"\\";
            // The row's text has to be read before FillList clears the list.
            m_szFolder += row->GetText();
        }
        FillList();
        return;
    }
    if (code == 1) return;
    // A course picked by hand starts without holes, so SyncHoleFlags takes the default set and not
    // the numbers chosen for the previous course.
    m_pxGameModeData->SelectedHoles.clear();
    ChooseCourse(row->GetText());
}

void VZ_UI_CourseSelect::SelectSetupCourse()
{
    const std::u16string course = m_pxGameModeData->CoursePath;
    const std::u16string root = GetRootFolder();
    if (!course.empty() && IsPathUnderFolder(course.c_str(), root.c_str()) && Platform::IsFile(course.c_str())) {
        m_szFolder = course.substr(0, course.find_last_of(u"\\/"));
        FillList();
        const std::u16string name = BaseName(course);
        for (VZ_UI_ListBoxElement* row : m_pxList->rows) {
            if (row->userData != kRowPackage || Platform::WideCompareNoCase(row->GetText(), name.c_str()) != 0)
                continue;
            m_pxList->SelectOnly(row);
            // The set-up's holes stay: the hole controls keep them when the course has them all.
            ChooseCourse(row->GetText());
            m_pxList->ScrollToRow(row);
            return;
        }
        // The file exists but no package row carries its name, for instance because of another
        // extension. The list goes back to the root so that the first course is taken from there.
        m_szFolder = root;
        FillList();
    }
    SelectFirstCourse();
}

// Looks only at the rows of the listed folder, not into sub-folders; without a package among them
// the panel ends up with no course.
void VZ_UI_CourseSelect::SelectFirstCourse()
{
    for (VZ_UI_ListBoxElement* row : m_pxList->rows) {
        if (row->userData != kRowPackage) continue;
        m_pxList->SelectOnly(row);
        m_pxGameModeData->SelectedHoles.clear();
        ChooseCourse(row->GetText());
        return;
    }
    ClearCourse();
}

void VZ_UI_CourseSelect::OnGenreButton(int genre)
{
    Setup::SetOnly(m_abGenre, kGenres, genre);
    m_pxGameModeData->SetGenre(genre);
    // The genre is read back after SetGenre, so the folder follows what the set-up really holds.
    const int g =
        m_pxGameModeData->Genre >= 0 && m_pxGameModeData->Genre < kGenres ? m_pxGameModeData->Genre : kGenres - 1;
    m_szSubFolder = s_apszGenreFolders[g];
    m_szFolder = GetRootFolder();
    FillList();
    // Keeps the set-up's course if its path lies under the new root, otherwise takes the first one
    // there.
    SelectSetupCourse();
}

// Relies on ClearCourse having hidden the controls, because single-hole mode does not touch the
// set buttons here.
void VZ_UI_CourseSelect::ShowHoleControls()
{
    if (m_bHoleSelection == 0) return;
    VZ_BaseGameModeData& data = *m_pxGameModeData;
    int shown = 0;
    for (int n = 1; n <= kHoles; ++n) {
        const bool has = data.HasCourseHole(n);
        m_apxHoleButtons[n]->SetVisible(has);
        if (has) ++shown;
    }
    if (shown > 0) {
        SyncHoleFlags();
        if (!IsSingleHoleMode()) {
            m_pxSelectAllButton->SetVisible(true);
            m_pxClearButton->SetVisible(true);
            // Each nine needs a count of exactly 18 and all of its own numbers: holes 1 to 11 and
            // 13 to 19 would show Front Nine only.
            const bool eighteen = data.CountRealHoles() == 18;
            bool front = eighteen, back = eighteen;
            for (int n = 1; n <= 9; ++n) front = front && data.HasCourseHole(n);
            for (int n = 10; n <= 18; ++n) back = back && data.HasCourseHole(n);
            m_pxFrontNineButton->SetVisible(front);
            m_pxBackNineButton->SetVisible(back);
        }
        m_pxHoleCaption->SetVisible(true);
        return;
    }
    // A course with none of the holes 1 to 27 can still have an area with a negative number. The
    // first one present becomes the whole selection and Next appears without any hole buttons.
    for (int area : {-1, -2, -3}) {
        if (!data.HasCourseHole(area)) continue;
        data.SelectedHoles = {area};
        Setup::ShowNext(m_pxPage, true);
        return;
    }
}

void VZ_UI_CourseSelect::SyncHoleFlags()
{
    VZ_BaseGameModeData& data = *m_pxGameModeData;
    bool all = !data.SelectedHoles.empty();
    // One unusable number rejects the whole selection: {3, 30} fails because 30 is above 27. This
    // check also keeps the indexing of m_abHole below within its bounds.
    for (int hole : data.SelectedHoles) all = all && hole >= 1 && hole <= kHoles && data.HasCourseHole(hole);
    if (!all) {
        OnHoleSetButton(0);
        return;
    }
    for (int n = 0; n <= kHoles; ++n) m_abHole[n] = 0;
    for (int hole : data.SelectedHoles) m_abHole[hole] = 1;
    // Rebuilds SelectedHoles from the flags, which sorts it and drops duplicates: {5, 2, 5}
    // becomes {2, 5}.
    CommitHoleSelection();
}

void VZ_UI_CourseSelect::OnHoleSetButton(int set)
{
    VZ_BaseGameModeData& data = *m_pxGameModeData;
    for (int n = 0; n <= kHoles; ++n) m_abHole[n] = 0;
    const int first = set == 3 ? 10 : 1;
    // Set 1 gives a range of 1 to 0, so the loop never runs and all flags stay cleared.
    const int last = set == 1 ? 0 : (set == 0 ? kHoles : (set == 2 ? 9 : 18));
    for (int n = first; n <= last; ++n) {
        if (!data.HasCourseHole(n)) continue;
        m_abHole[n] = 1;
        // In single-hole mode the default is the lowest hole the course has.
        if (set == 0 && IsSingleHoleMode()) break;
    }
    CommitHoleSelection();
}

// In single-hole mode the pressed hole replaces the others, and pressing it again keeps it chosen.
// Otherwise the flags are committed as they stand.
void VZ_UI_CourseSelect::OnHoleButton(int hole)
{
    if (IsSingleHoleMode()) {
        for (int n = 0; n <= kHoles; ++n) m_abHole[n] = 0;
        if (m_pxGameModeData->HasCourseHole(hole)) m_abHole[hole] = 1;
    }
    CommitHoleSelection();
}

// The flags are the source and SelectedHoles is rewritten from them in ascending order. Next shows
// only while at least one hole is chosen.
void VZ_UI_CourseSelect::CommitHoleSelection()
{
    std::vector<int>& holes = m_pxGameModeData->SelectedHoles;
    holes.clear();
    for (int n = 1; n <= kHoles; ++n)
        if (m_abHole[n] != 0) holes.push_back(n);
    Setup::ShowNext(m_pxPage, !holes.empty());
}

// The panel pointer is the "this" given to the widget in the constructor; the three callbacks
// below work the same way.
void VZ_UI_CourseSelect::ListCallback(int code, VZ_UI_ListBoxElement* row, void* panel)
{
    static_cast<VZ_UI_CourseSelect*>(panel)->OnListRow(code, row);
}

int VZ_UI_CourseSelect::GenreCallback(int, void* panel, int genre)
{
    static_cast<VZ_UI_CourseSelect*>(panel)->OnGenreButton(genre);
    return 1;
}

int VZ_UI_CourseSelect::HoleSetCallback(int, void* panel, int set)
{
    static_cast<VZ_UI_CourseSelect*>(panel)->OnHoleSetButton(set);
    return 1;
}

int VZ_UI_CourseSelect::HoleCallback(int, void* panel, int hole)
{
    static_cast<VZ_UI_CourseSelect*>(panel)->OnHoleButton(hole);
    return 1;
}

}  // namespace VZR
