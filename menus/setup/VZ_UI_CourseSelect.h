// VZ_UI_CourseSelect: the set-up panel that chooses the course and, where the wizard asks for
// it, the holes: a browser of the course packages (".VJP") below the courses folder, one
// sub-folder per genre (Golf, Par 3, Mini Golf, Crazy Golf) with genre buttons over it, the
// chosen package's name, and 27 hole buttons with Select All, Clear Selection, Front Nine and
// Back Nine. Every choice goes into the set-up at once; there is no commit step.
//
// Browsing never leaves the panel's root folder (the courses folder and the genre's
// sub-folder): the parent entry shows only below it. A set-up's course path (a saved game can
// set it) is taken only when it names a file under the root folder without "." or ".."
// components; anything else opens at the root's first course.
//
// Owned by its page; widgets are the page's children. Main thread only.
#pragma once

#include <string>

#include "VZTypes.h"
#include "menus/setup/VZ_SetupPanel.h"

namespace VZR {

class VZ_BaseGameModeData;
class VZ_BaseMenuScreen;
class VZ_UI_Button;
class VZ_UI_Item;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;
class VZ_UI_StaticText;
class VZ_UI_StickyButton;

struct VZ_CourseSelectParams {
    VZ_BaseMenuScreen* page = nullptr;
    VZ_BaseGameModeData* data = nullptr;
    const WCHAR* subFolder = nullptr;  // null: the courses folder itself
    int singleHole = 0;
    int holeSelection = 0;
    int genres[4] = {};  // Golf, Par 3, Mini Golf, Crazy Golf offered
};

class VZ_UI_CourseSelect : public VZ_SetupPanelBase {
public:
    static constexpr int kHoles = 27;
    static constexpr int kGenres = 4;
    static const WCHAR* const s_apszGenreFolders[kGenres];
    static constexpr int s_aiGenreCourseKind[kGenres] = {0, 0, 2, 2};
    static constexpr int kGenreTexts[kGenres] = {1001226, 1001227, 1001229, 1001230};
    static constexpr int kNoCoursesText = 1001274;
    static constexpr int kParentText = 124;
    // Row user values.
    static constexpr int kRowPackage = 0, kRowFolder = 1, kRowParent = -1;

    // Null when it cannot be made.
    static VZ_UI_CourseSelect* Create(const VZ_CourseSelectParams& params);
    explicit VZ_UI_CourseSelect(const VZ_CourseSelectParams& params);
    ~VZ_UI_CourseSelect() override;

    // The current folder into the folder text.
    void VDrawContents(int active, int layer) override;

    std::u16string GetRootFolder() const;
    void FillList();
    // A package row's name (without extension) in the current folder.
    void ChooseCourse(const WCHAR* name);
    void ClearCourse();
    void OnListRow(int code, VZ_UI_ListBoxElement* row);
    void SelectSetupCourse();
    void SelectFirstCourse();
    void OnGenreButton(int genre);
    void ShowHoleControls();
    void SyncHoleFlags();
    void OnHoleSetButton(int set);
    void OnHoleButton(int hole);
    void CommitHoleSelection();
    bool IsSingleHoleMode() const { return m_bSingleHole != 0 && m_bHoleSelection != 0; }

    // Backslashes collapsed, trailing ones removed.
    static std::u16string CleanFolder(const std::u16string& folder);

    VZ_UI_ListBox* m_pxList = nullptr;
    std::u16string m_szFolder;
    std::u16string m_szSubFolder;
    std::u16string m_sFolderShown;  // the current folder as the system names it
    VZ_BaseMenuScreen* m_pxPage;
    VZ_BaseGameModeData* m_pxGameModeData;
    int m_abGenre[kGenres] = {};
    int m_abHole[kHoles + 1] = {};
    VZ_UI_StickyButton* m_apxHoleButtons[kHoles + 1] = {};
    VZ_UI_Button* m_pxSelectAllButton = nullptr;
    VZ_UI_Button* m_pxClearButton = nullptr;
    VZ_UI_Button* m_pxFrontNineButton = nullptr;
    VZ_UI_Button* m_pxBackNineButton = nullptr;
    VZ_UI_Item* m_pxHoleCaption = nullptr;
    VZ_UI_StaticText* m_pxTitle = nullptr;
    VZ_UI_StaticText* m_pxNoCoursesText = nullptr;
    VZ_UI_StaticText* m_pxFolderText = nullptr;
    VZ_UI_StickyButton* m_apxGenreButtons[kGenres] = {};
    int m_bSingleHole = 0;
    int m_bHoleSelection = 0;

private:
    void BuildHoleControls();
    void HideHoleControls();
    static void ListCallback(int code, VZ_UI_ListBoxElement* row, void* panel);
    static int GenreCallback(int code, void* panel, int genre);
    static int HoleSetCallback(int code, void* panel, int set);
    static int HoleCallback(int code, void* panel, int hole);
};

}  // namespace VZR
