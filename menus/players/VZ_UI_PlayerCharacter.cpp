/*
 * Lets the player choose a golfer model and a texture set, and shows the result in a turning
 * preview. Choosing a model runs a chain: SelectModel builds the golfer, FillTextureList offers
 * the sets that fit him, and ApplyTextureRow dresses him in the chosen one. The constructor and
 * the list callbacks enter the same chain. The choice lives in two string buffers, with an empty
 * texture folder standing for the default set, and reaches the profile only in the destructor.
 */
#include "menus/players/VZ_UI_PlayerCharacter.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_PathUtils.h"
#include "menus/players/VZ_PlayerPreview.h"
#include "play/golfer/VZ_Character.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_TextureManager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {

namespace {

// Fractions of the page size: on 1024 by 768 the preview starts at 320, 129.6 and measures 600 by
// 528.
constexpr float kPreviewX = 0.3125f, kPreviewY = 0.16875f, kPreviewW = 0.5859375f, kPreviewH = 0.6875f;
// The texture set the models wear by default; the "Default" row stands for it.
constexpr const WCHAR* kDefaultFolder = u"Default";

// The model file's name without its extension ("Male 01").
std::u16string ModelBaseName(const WCHAR* file)
{
    // This bare name links the parts of the page: it is the text of the model rows and the stem of
    // the texture file names.
    WCHAR name[MAX_PATH] = {};
    GetFileNameFromPath(name, file);
    ChangeFileExtension(name, u"");
    return name;
}

VZ_UI_ListBox* MakeList(float x, float y, float w, float h, VZ_UI_ListBox::Callback callback, void* page)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    // Position and size are cut to whole pixels, then the corner is moved back by half a pixel: y
    // = 0.51875 on a height of 768 gives 398.4, then 398, then 397.5.
    return new VZ_UI_ListBox(std::floor(x * sw) - 0.5f, std::floor(y * sh) - 0.5f, std::floor(w * sw),
                             std::floor(h * sh), callback, 0, page);
}

}  // namespace

VZ_UI_PlayerCharacter::VZ_UI_PlayerCharacter(const VZ_MenuScreenFolders& folders, VZ_PlayerEditData& edit)
    : VZ_PlayerPage(folders, edit, kAppearance)
{
    m_pxModels = MakeList(0.046875f, 0.16875f, 0.1953125f, 0.26041666f, &OnModelRow, this);
    m_pxTextures = MakeList(0.046875f, 0.51875f, 0.1953125f, 0.26041666f, &OnTextureRow, this);
    m_pxModels->font = m_pxTextures->font = 2;
    AddChild(m_pxModels);
    AddChild(m_pxTextures);
    const VZ_PlayerDataCharacter& look = m_xEdit.m_xEditProfile.CharacterData;
    // This must happen before SelectModel, whose chain looks for this folder among the new rows.
    // With the buffer still empty the default set would be chosen and later committed over the
    // player's own.
    Platform::WideCopy(m_szTextureFolder, MAX_PATH, look.TextureFolder);
    FillModelList();

    VZ_UI_ListBoxElement* chosen = nullptr;
    if (look.ModelFile[0] != 0) chosen = m_pxModels->FindRow(ModelBaseName(look.ModelFile).c_str());
    // A saved model that is not in the list, for instance after the sex was changed, gives way to
    // the first row. An empty list leaves the page without a golfer.
    if (chosen == nullptr) chosen = m_pxModels->GetRow(0);
    if (chosen != nullptr) {
        m_pxModels->SelectOnly(chosen);
        SelectModel(chosen);
    }
}

VZ_UI_PlayerCharacter::~VZ_UI_PlayerCharacter()
{
    VZ_PlayerDataCharacter& look = m_xEdit.m_xEditProfile.CharacterData;
    // With no model of the chosen sex the profile keeps its golfer (or gets the first one).
    if (m_szModel[0] != 0) Platform::WideCopy(look.ModelFile, MAX_PATH, m_szModel);
    else if (look.ModelFile[0] == 0) Platform::WideCopy(look.ModelFile, MAX_PATH, kFallbackModel);
    Platform::WideCopy(look.TextureFolder, MAX_PATH, m_szTextureFolder);
    // The golfer has to go before the purges: they drop only what nothing refers to, and he would
    // still be holding his model and textures.
    m_pxGolfer.reset();
    if (VZ_ModelManager* models = TGlobal<VZ_ModelManager>::Get()) models->PurgeUnreferenced();
    if (VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get()) textures->PurgeUnreferenced();
}

void VZ_UI_PlayerCharacter::OnModelRow(int code, VZ_UI_ListBoxElement* row, void* page)
{
    if (code == VZ_UI_ListBox::kClicked && row != nullptr) static_cast<VZ_UI_PlayerCharacter*>(page)->SelectModel(row);
}

void VZ_UI_PlayerCharacter::OnTextureRow(int code, VZ_UI_ListBoxElement* row, void* page)
{
    if (code == VZ_UI_ListBox::kClicked && row != nullptr)
        static_cast<VZ_UI_PlayerCharacter*>(page)->ApplyTextureRow(row);
}

void VZ_UI_PlayerCharacter::FillModelList()
{
    m_pxModels->Clear();
    const std::u16string folder = MakeDataPath(u"Characters");
    // A Sex of 1 selects the female models, any other value the male ones. The prefix stands at
    // the start of the file pattern, so "Male*" does not pick up "Female 01".
    const WCHAR* prefix = m_xEdit.m_xEditProfile.Personal.Sex == 1 ? u"Female" : u"Male";
    WCHAR pattern[MAX_PATH] = {};
    Platform::FormatWideBuffer(pattern, MAX_PATH, u"%s\\%s*.%s", folder.c_str(), prefix, u"VQ2");
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder(pattern, entries);
    for (const Platform::FolderEntry& entry : entries)
        if (!entry.isFolder) m_pxModels->AddRow(ModelBaseName(entry.name.c_str()).c_str(), kModelRow);
    // Sorted before the constructor takes row 0 as its fallback, so that choice does not depend on
    // the order in which the folder was listed.
    m_pxModels->VSort(nullptr);
}

void VZ_UI_PlayerCharacter::SelectModel(VZ_UI_ListBoxElement* row)
{
    // The old golfer and name are cleared first. After a null row m_szModel stays empty, which
    // tells the destructor to leave the profile's model alone.
    m_pxGolfer.reset();
    m_szModel[0] = 0;
    if (row == nullptr) return;
    const std::u16string file = Platform::FormatWide(u"%s.%s", row->GetText(), u"VQ2");
    m_pxGolfer = std::make_unique<VZ_Character>(nullptr, file.c_str(), m_xEdit.m_xEditProfile.Personal.Hand);
    m_pxGolfer->ClearFlags(VZ_ENTITY_HIDDEN);
    Platform::WideCopy(m_szModel, MAX_PATH, file.c_str());
    m_pxGolfer->UpdatePreview(0.0f);
    // Comes last because it builds file names from m_szModel and ends by texturing m_pxGolfer;
    // both must already belong to the new model.
    FillTextureList();
}

void VZ_UI_PlayerCharacter::FillTextureList()
{
    m_pxTextures->Clear();
    const std::u16string model = ModelBaseName(m_szModel);
    const std::u16string folder = MakeDataPath(u"Characters\\Textures");
    // The row's text is translated, so the default set is recognised by the row's kind, never by
    // its text.
    m_pxTextures->AddRow(GetUIString(126), kDefaultRow);
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder(Platform::FormatWide(u"%s\\*", folder.c_str()).c_str(), entries);
    for (const Platform::FolderEntry& entry : entries) {
        // Names starting with a dot are passed over, which covers the "." and ".." entries too.
        if (!entry.isFolder || entry.name.starts_with(u".")) continue;
        if (Platform::WideCompareNoCase(entry.name.c_str(), kDefaultFolder) == 0) continue;  // the "Default" row
        const std::u16string base = folder + u"\\" + entry.name + u"\\" + model;
        // A folder is offered only if it holds the whole set for this model, since ApplyTextureRow
        // names all three files. For "Male 01" these are "Male 01.PNG", "Male 01 Normal.PNG" and
        // "Male 01 Spec.PNG".
        if (FileExists((base + u".PNG").c_str()) && FileExists((base + u" Normal.PNG").c_str()) &&
            FileExists((base + u" Spec.PNG").c_str()))
            m_pxTextures->AddRow(entry.name.c_str(), kFolderRow);
    }
    // The kind is compared before the name. kDefaultRow (1) is lower than kFolderRow (2), so the
    // default stays at row 0, where the fallback below expects it, and the folders follow
    // regardless of case.
    m_pxTextures->VSort([](const VZ_UI_ListBoxElement& a, const VZ_UI_ListBoxElement& b) {
        if (a.value != b.value) return a.value < b.value ? -1 : 1;
        return Platform::WideCompareNoCase(a.text, b.text);
    });
    VZ_UI_ListBoxElement* chosen = nullptr;
    if (m_szTextureFolder[0] != 0)
        for (size_t i = 0; i < m_pxTextures->GetRowCount() && chosen == nullptr; ++i) {
            VZ_UI_ListBoxElement* row = m_pxTextures->GetRow(i);
            if (row->value == kFolderRow && Platform::WideCompareNoCase(row->text, m_szTextureFolder) == 0)
                chosen = row;
        }
    // If the remembered folder has no pictures for this model, the default row is applied, which
    // also empties m_szTextureFolder. Going back to the earlier model therefore does not bring its
    // folder back.
    if (chosen == nullptr) chosen = m_pxTextures->GetRow(0);
    m_pxTextures->SelectOnly(chosen);
    ApplyTextureRow(chosen);
}

void VZ_UI_PlayerCharacter::ApplyTextureRow(VZ_UI_ListBoxElement* row)
{
    if (row == nullptr) return;
    if (row->value == kDefaultRow) m_szTextureFolder[0] = 0;
    else Platform::WideCopy(m_szTextureFolder, MAX_PATH, row->GetText());
    // The folder is already recorded at this point; without a golfer only the texturing is
    // skipped.
    if (m_pxGolfer == nullptr) return;
    const std::u16string model = ModelBaseName(m_szModel);
    // The stored empty string is turned back into the real folder name, giving for example
    // "Default\Male 01.PNG".
    const WCHAR* folder = m_szTextureFolder[0] != 0 ? m_szTextureFolder : kDefaultFolder;
    m_pxGolfer->SetTextures(Platform::FormatWide(u"%s\\%s.%s", folder, model.c_str(), u"PNG").c_str(),
                            Platform::FormatWide(u"%s\\%s Normal.%s", folder, model.c_str(), u"PNG").c_str(),
                            Platform::FormatWide(u"%s\\%s Spec.%s", folder, model.c_str(), u"PNG").c_str());
}

float VZ_UI_PlayerCharacter::GetPreviewTurn()
{
    // Taken from the game clock, not from page state, so a change of model does not restart the
    // turn. A full circle takes about 12.6 seconds.
    return 0.5f * VZ_GameClock::GetTotalTime();
}

void VZ_UI_PlayerCharacter::VUpdateContents()
{
    if (m_pxGolfer != nullptr) m_pxGolfer->UpdatePreview(VZ_GameClock::GetFrameTime());
}

void VZ_UI_PlayerCharacter::DrawPreviewCharacter(float x, float y, float w, float h, int layer)
{
    if (m_pxGolfer != nullptr) {
        // Centred on the head: the root moves with the showcase's steps, the head follows the body.
        VZ_Vector3 at = m_pxGolfer->GetPosition();
        VZ_Vector3 head;
        // Only x and z follow the head. The heights of eye and target are fixed below, so the view
        // does not bob with him. Without a head position the root is used.
        if (m_pxGolfer->GetEye(head)) at = VZ_Vector3(head.x, 0.0f, head.z);
        const float turn = GetPreviewTurn();
        // The golfer faces +z: the camera starts in front of him and walks round.
        const VZ_Vector3 eye(at.x + 2.0f * std::sin(turn), 1.0f, at.z + 2.0f * std::cos(turn));
        VZ_PreviewView view(x, y, w, h, eye, VZ_Vector3(at.x, 0.9f, at.z), 1.0471976f, 0.1f, 100.0f);
        // The light direction is shared by the scene, so it is saved here and put back after the
        // golfer is rendered. The preview's own direction has length 1.
        const VZ_Vector3 light = GetSceneLightDirection();
        SetSceneLightDirection(VZ_Vector3(-0.57735026f, -0.57735026f, -0.57735026f));
        m_pxGolfer->Render(0);
        SetSceneLightDirection(light);
    }
    // Queued even without a golfer, and after the view object above has gone out of scope.
    VZ_PreviewView::QueueOverlay(x, y, w, h, layer);
}

void VZ_UI_PlayerCharacter::VDrawContents(int, int layer)
{
    const float w = W(), h = H();
    const float sx = VZ_Rendering::GetTextScaleX(), sy = VZ_Rendering::GetTextScaleY();
    VZ_Rendering::DrawText(nullptr, 0.046875f * w, 0.125f * h, 0xFF000000u, 0, GetUIString(1001052), layer + 1, 0, 3,
                           sx, sy);
    VZ_Rendering::DrawText(nullptr, 0.046875f * w, 0.475f * h, 0xFF000000u, 0, GetUIString(288), layer + 1, 0, 3, sx,
                           sy);
    DrawPreviewCharacter(kPreviewX * w, kPreviewY * h, kPreviewW * w, kPreviewH * h, layer);
    if (m_pxGolfer != nullptr)
        if (VZ_UI_ListBoxElement* row = m_pxModels->GetSelected())
            VZ_Rendering::DrawText(nullptr, kPreviewX * w, 0.125f * h, CaptionColour(), 0, row->GetText(), layer, 0, 3,
                                   sx, sy);
}

}  // namespace VZR
