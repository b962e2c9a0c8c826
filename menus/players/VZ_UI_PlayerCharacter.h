// VZ_UI_PlayerCharacter: the player editor's appearance page: the golfer model (the models of
// the sex chosen on the first page, sorted by name) and its texture set ("Default" or a folder
// of "Characters\Textures" holding all three of the model's pictures), with the golfer turning
// in a large preview.
//
// Built and deleted by the editor's state; deleting commits the model and the texture folder
// into the profile. Without a model of the chosen sex the profile keeps its model (else
// "Male 01.VQ2") so that a player never ends up without a golfer. Main thread only.
#pragma once

#include <memory>

#include "menus/players/VZ_PlayerPage.h"

namespace VZR {

class VZ_Character;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;

class VZ_UI_PlayerCharacter : public VZ_PlayerPage {
public:
    enum RowKind : int { kModelRow = 0, kDefaultRow = 1, kFolderRow = 2 };
    static constexpr const WCHAR* kFallbackModel = u"Male 01.VQ2";

    VZ_UI_PlayerCharacter(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit);
    ~VZ_UI_PlayerCharacter() override;

    void FillModelList();
    void SelectModel(VZ_UI_ListBoxElement* row);
    void FillTextureList();
    void ApplyTextureRow(VZ_UI_ListBoxElement* row);

    void VUpdateContents() override;
    void VDrawContents(int active, int layer) override;

    VZ_UI_ListBox* GetModelList() const { return m_pxModels; }
    VZ_UI_ListBox* GetTextureList() const { return m_pxTextures; }
    VZ_Character* GetGolfer() const { return m_pxGolfer.get(); }
    const WCHAR* GetModelName() const { return m_szModel; }
    const WCHAR* GetTextureFolder() const { return m_szTextureFolder; }
    // How far the preview's camera has walked round the golfer (radians): half a radian per
    // second of the game's total time.
    static float GetPreviewTurn();

private:
    static void OnModelRow(int code, VZ_UI_ListBoxElement* row, void* page);
    static void OnTextureRow(int code, VZ_UI_ListBoxElement* row, void* page);
    void DrawPreviewCharacter(float x, float y, float w, float h, int layer);

    WCHAR m_szModel[MAX_PATH] = {};
    WCHAR m_szTextureFolder[MAX_PATH] = {};
    std::unique_ptr<VZ_Character> m_pxGolfer;
    VZ_UI_ListBox* m_pxModels = nullptr;  // children
    VZ_UI_ListBox* m_pxTextures = nullptr;
};

}  // namespace VZR
