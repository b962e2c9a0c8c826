// The game's own objects folder through the object chooser: its folders list the course
// objects beside the hut and the grass objects in "Grass", each previews (so loads) when its
// row is the current object; the 2D pictures and the course plan load from the textures folder.
#include <gtest/gtest.h>

#include <string>

#include "courseeditor/dialogs/VZ_UI_ObjectPreview.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
namespace {

// Points the placed objects' folder at the game's Objects folder for one test and gives the
// chooser a file list with the same root. The folder is shared state, so SetUp saves the old value
// and TearDown puts it back; both test real, so nothing is restored that was not saved.
class GameObjectsChooser : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        SetUpUI({});
        if (real == nullptr) return;
        m_sOldFolder = PlacedServices().m_sObjectsFolder;
        PlacedServices().m_sObjectsFolder = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Objects");
        textures.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Textures").c_str());
        // Must follow the folder's switch above, because the manager takes its root from the
        // services.
        models.Initialise(PlacedServices().m_sObjectsFolder.c_str(), nullptr, nullptr);
        list.root = PlacedServices().m_sObjectsFolder;
        VZ_ModelManager::GetBrowseMasks(list.patterns);
    }
    void TearDown() override
    {
        if (real != nullptr) {
            models.ReleaseAll();
            PlacedServices().m_sObjectsFolder = m_sOldFolder;
        }
        UITest::UIFixture::TearDown();
    }

    std::u16string m_sOldFolder;
    VZ_ModelManager models;
    FileList list;
};

TEST_F(GameObjectsChooser, ItsFoldersListEveryCourseObjectAndEachLoads)
{
    const struct {
        const char16_t* folder;
        std::vector<const char16_t*> files;
    } folders[] = {
        {u"",
         {u"Hut.VQ2", u"Bench.VQ2", u"Ball Washer.VQ2", u"Tee Marker Red.VQ2", u"Tee Marker White.VQ2",
          u"Tee Marker Yellow.VQ2", u"Tee Marker Blue.VQ2", u"Hole Sign.VQ2", u"Boulder.VQ2", u"Rocks.VQ2",
          u"Footbridge.VQ2", u"Goose.VQ2"}},
        {u"Grass", {u"Reeds.VQ2", u"Tuft.VQ2", u"Wild Flowers.VQ2", u"Shrub.VQ2"}},
    };
    for (const auto& folder : folders) {
        for (const char16_t* file : folder.files) {
            // A file in the top folder is named alone, since a separator in front would not match;
            // one in "Grass" becomes Grass\Tuft.VQ2.
            const std::u16string current = folder.folder[0] ? std::u16string(folder.folder) + u"\\" + file : file;
            SCOPED_TRACE(Platform::ToUtf8(current));
            // The current path alone makes the chooser open the subfolder, pick the row and load
            // the preview, so no click is needed.
            VZ_UI_ObjectPreview chooser(list, current.c_str());
            EXPECT_EQ(std::u16string(chooser.GetSubFolder()), folder.folder);
            // ASSERT rather than EXPECT, as the next check reads through the row.
            ASSERT_NE(chooser.GetPreviewRow(), nullptr) << "listed";
            EXPECT_EQ(std::u16string(chooser.GetPreviewRow()->GetText()), file);
            ASSERT_NE(chooser.GetPreview(), nullptr) << "loads";
            // A top above 0.1 shows that the model has real height and was not loaded empty.
            EXPECT_GT(chooser.GetPreview()->GetModel()->m_xBounds.m_vMax.y, 0.1f);
        }
    }
    // The top folder offers "Grass" as a folder row.
    VZ_UI_ObjectPreview top(list, nullptr);
    VZ_UI_ListBoxElement* grass = top.GetList()->FindRow(u"Grass");
    ASSERT_NE(grass, nullptr);
    EXPECT_NE(grass->flags & VZ_UI_ListBoxElement::kNoHighlight, 0u) << "a folder row";
    // The goose carries its clips for a moving object.
    VZ_UI_ObjectPreview goose(list, u"Goose.VQ2");
    ASSERT_NE(goose.GetPreview(), nullptr);
    EXPECT_TRUE(goose.GetPreview()->GetModel()->IsSkinned());
    EXPECT_GE(goose.GetPreview()->GetModel()->m_axAnimations.size(), 2u);
}

TEST_F(GameObjectsChooser, ClosingWithNothingPreviewedStillGivesBackUnusedTextures)
{
    {
        // The inner block ends the chooser's life before the loop below counts references, so its
        // closing is what gets tested.
        VZ_UI_ObjectPreview chooser(list, nullptr);
        ASSERT_EQ(chooser.GetPreview(), nullptr);
        const size_t before = textures.GetEntryCount();
        VZ_Texture* leftOver = textures.AddExisting(nullptr);
        ReleaseTextureRef(leftOver);
        // Releasing the last reference does not remove the entry: it stays in the manager with a
        // count of zero, one more than before.
        ASSERT_EQ(textures.GetEntryCount(), before + 1);
    }
    // An entry still at zero here means that closing the chooser skipped the clean-up because it
    // had no preview.
    for (size_t i = 0; i < textures.GetEntryCount(); ++i) EXPECT_GT(textures.GetEntry(i)->GetReferenceCount(), 0);
}

TEST_F(GameObjectsChooser, PicturesAndThePlanLoadFromTheTexturesFolder)
{
    const std::u16string folder = Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Textures");
    for (const char16_t* name : {u"Bush 2D.PNG", u"Wild Flowers 2D.PNG", u"Heather 2D.PNG", u"Course Plan.PNG"}) {
        SCOPED_TRACE(Platform::ToUtf8(name));
        VZ_Texture* texture = textures.GetInFolder(name, folder.c_str(), 0);
        ASSERT_NE(texture, nullptr);
        // The course plan must be twice as wide as it is high; the other pictures need only load.
        if (std::u16string(name) == u"Course Plan.PNG") {
            EXPECT_EQ(texture->GetWidth(), 2 * texture->GetHeight());
        }
        // Gives back the reference that GetInFolder handed out, once per picture.
        ReleaseTextureRef(texture);
    }
}

}  // namespace
}  // namespace VZR
