// 2D objects: the "OB2D" record round trip and its refusals, identifiers, texture references,
// bounds and the camera- and sun-facing quads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/VZPlatformText.h"
#include "render/JXMObj2D.h"
#include "render/VZ_Obj2D.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {

// Gives each test a fresh folder holding Signs/Board.png and a texture manager rooted there. It
// needs a real Direct3D device to create the picture.
class Obj2DTest : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false);
        // Returning here does not stop the test body from running, which is why each test checks
        // the device again before using the manager or the files.
        if (real == nullptr) return;
        folder = RenderTest::MakeTestFolder("obj2d");
        CreateFolder((folder + u"/Signs").c_str());
        manager.Initialise(folder.c_str());
        // The manager is static state of the class, so it must be in place before a test loads a
        // record or copies an object.
        VZ_Obj2D::SetTextureManager(&manager);
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(real->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        ASSERT_EQ(D3DXSaveTextureToFileW((folder + u"/Signs/Board.png").c_str(), D3DXIFF_PNG, texture, nullptr),
                  D3D_OK);
        // Only the file is needed from here on; the tests load it again through the manager.
        texture->Release();
    }
    void TearDown() override
    {
        // The fixture's manager is destroyed after this, so the static pointer must be cleared
        // first or it would dangle.
        VZ_Obj2D::SetTextureManager(nullptr);
        RenderTest::RenderingFixture::TearDown();
    }

    // Each call brings one reference, which the object it is passed to takes over.
    VZ_Texture* Board() { return manager.GetInFolder(u"Signs\\Board.png", nullptr, 0); }

    bool WriteRecord(const JXMObj2D& record, const std::u16string& path)
    {
        VZ_FileStream stream;
        if (!stream.OpenWrite(path.c_str())) return false;
        // Writes from a copy, so that callers can pass a const record.
        JXMObj2D copy = record;
        return copy.Write(&stream) && stream.Close();
    }
    bool ReadRecord(JXMObj2D& record, const std::u16string& path)
    {
        VZ_FileStream stream;
        return stream.OpenRead(path.c_str()) && record.Read(&stream);
    }

    std::u16string folder;
    VZ_TextureManager manager;
};

TEST_F(Obj2DTest, SavingAndLoadingKeepsEveryField)
{
    if (real == nullptr) return;
    VZ_Obj2D original(nullptr, VZ_Vector3(3.0f, 1.5f, -7.0f), Board());
    ASSERT_NE(original.GetTexture(), nullptr);
    // The name was asked for in mixed case but comes back in capitals, relative to the manager's
    // folder.
    EXPECT_EQ(std::u16string(original.GetTexturePath()), u"SIGNS\\BOARD.PNG");
    EXPECT_EQ(original.GetType(), VZ_ENTITY_TYPE_PLACED);
    EXPECT_EQ(original.GetPlacedKind(), 2);
    original.SetScale(VZ_Vector3(2.5f, 4.0f, 1.0f));
    original.SetHeightOffset(0.25f);
    original.SetMirrored(true);

    const std::u16string path = folder + u"/object.ob2d";
    {
        // The scope ends the writing stream before the file is measured and read back.
        VZ_FileStream stream;
        ASSERT_TRUE(stream.OpenWrite(path.c_str()));
        ASSERT_TRUE(original.Save(&stream));
        ASSERT_TRUE(stream.Close());
    }
    // The file is exactly one record long, with nothing before or after it.
    EXPECT_EQ(GetFileSizeByName(path.c_str()), static_cast<DWORD>(JXMObj2D::kSize));
    JXMObj2D record;
    ASSERT_TRUE(ReadRecord(record, path));
    VZ_Obj2D loaded(nullptr, record);
    EXPECT_EQ(loaded.GetScale().x, 2.5f);
    EXPECT_EQ(loaded.GetScale().y, 4.0f);
    EXPECT_EQ(loaded.GetHeightOffset(), 0.25f);
    EXPECT_TRUE(loaded.IsMirrored());
    EXPECT_EQ(loaded.GetPosition().x, 3.0f);
    EXPECT_EQ(loaded.GetPosition().z, -7.0f);
    EXPECT_EQ(std::memcmp(&loaded.GetID(), &original.GetID(), sizeof(VZ_UniqueID)), 0);
    // Both objects find the same manager entry by path, so it counts two references, one for each
    // object.
    EXPECT_EQ(loaded.GetTexture(), original.GetTexture());
    EXPECT_EQ(loaded.GetTexture()->GetReferenceCount(), 2);
}

TEST_F(Obj2DTest, ANullIdentifierGetsAFreshOneAndAMissingTextureKeepsItsName)
{
    if (real == nullptr) return;
    JXMObj2D record;
    record.m_xData.fWidth = record.m_xData.fHeight = 3.0f;
    std::u16string missing = u"Signs\\Gone.png";
    // copy() adds no terminator; the zeroed path buffer of a new record supplies it.
    missing.copy(record.m_xData.szTexturePath, missing.size());
    VZ_Obj2D object(nullptr, record);
    // The record's identifier was never filled in, so it is null and the object must keep its own.
    EXPECT_FALSE(object.GetID().IsNull());
    EXPECT_EQ(object.GetTexture(), nullptr);
    // Saved again under its name, so a course opened where the picture is missing loses nothing.
    EXPECT_EQ(std::u16string(object.GetTexturePath()), missing);
    VZ_Render2DRecord quad;
    // The quad is still built without a texture, which the editor needs to show the marker.
    object.BuildQuad(VZ_Vector3(0.0f, 0.0f, 1.0f), quad);
    EXPECT_EQ(quad.pxTexture, nullptr);
}

TEST_F(Obj2DTest, ACopySharesTheTextureUntilItGoes)
{
    if (real == nullptr) return;
    VZ_Obj2D original(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), Board());
    ASSERT_EQ(original.GetTexture()->GetReferenceCount(), 1);
    {
        // The inner scope destroys the copy, so the count must go 1, 2 and back to 1.
        VZ_Obj2D copy(nullptr, original);
        EXPECT_EQ(copy.GetTexture(), original.GetTexture());
        EXPECT_EQ(original.GetTexture()->GetReferenceCount(), 2);
    }
    EXPECT_EQ(original.GetTexture()->GetReferenceCount(), 1);
}

TEST_F(Obj2DTest, PicturesOfOneNameInTwoFoldersBothTravelWithTheCourse)
{
    if (real == nullptr) return;
    // A second picture called Board.png in another folder: a name search finds one for both.
    CreateFolder((folder + u"/Trees").c_str());
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(real->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(D3DXSaveTextureToFileW((folder + u"/Trees/Board.png").c_str(), D3DXIFF_PNG, texture, nullptr), D3D_OK);
    texture->Release();
    VZ_ResourceFolders folders;
    // Both folders point at the test folder, so the listed paths come out relative to it, as in
    // Signs\Board.png.
    Platform::WideCopy(folders.szResourceBase, MAX_PATH, folder.c_str());
    Platform::WideCopy(folders.szTextures, MAX_PATH, folder.c_str());
    VZ_ResourceList::SetFolders(folders);

    VZ_Obj2D sign(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), Board());
    VZ_Obj2D tree(nullptr, VZ_Vector3(5.0f, 0.0f, 0.0f), manager.GetInFolder(u"Trees\\Board.png", nullptr, 0));
    ASSERT_NE(tree.GetTexture(), nullptr);
    VZ_ResourceList list;
    sign.CollectResources(&list);
    tree.CollectResources(&list);
    // The folders are static and would carry over into other tests, so they are reset before any
    // check that could leave this one early.
    VZ_ResourceList::SetFolders(VZ_ResourceFolders());

    const std::vector<ResourceListEntry>& entries = list.Entries(VZ_ResourceList::kTextures);
    // Must stop the test on failure, since the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Platform::WideCompareNoCase(entries[0].path, u"Signs\\Board.png"), 0);
    EXPECT_EQ(Platform::WideCompareNoCase(entries[1].path, u"Trees\\Board.png"), 0);
    EXPECT_EQ(entries[1].value, tree.GetTexture()->GetKind());

    // An object without a picture adds nothing.
    VZ_Obj2D marker(nullptr, VZ_Vector3(0.0f, 0.0f, 0.0f), nullptr);
    VZ_ResourceList none;
    marker.CollectResources(&none);
    EXPECT_TRUE(none.Entries(VZ_ResourceList::kTextures).empty());
}

// The base is the position raised by the offset: (10, 2.5, 5). With width 4 and height 3 the box
// runs from 8 to 12 in x, 2.5 to 5.5 in y and 3 to 7 in z.
TEST_F(Obj2DTest, BoundsAndQuadsStandOnTheBaseAndFaceTheViewer)
{
    if (real == nullptr) return;
    VZ_Obj2D object(nullptr, VZ_Vector3(10.0f, 2.0f, 5.0f), Board());
    object.SetScale(VZ_Vector3(4.0f, 3.0f, 1.0f));
    object.SetHeightOffset(0.5f);
    const VZ_AABB& box = object.GetOwnBounds();
    const VZ_Vector3 low = box.GetCentre() - box.GetHalfExtents(), high = box.GetCentre() + box.GetHalfExtents();
    EXPECT_FLOAT_EQ(low.x, 8.0f);
    EXPECT_FLOAT_EQ(low.y, 2.5f);
    EXPECT_FLOAT_EQ(high.y, 5.5f);
    EXPECT_FLOAT_EQ(high.z, 7.0f);

    VZ_Render2DRecord quad;
    // The y of -3 is dropped and the rest normalises to (0, 0, 1), so r is (2, 0, 0) and the quad
    // spans x from 8 to 12.
    object.BuildQuad(VZ_Vector3(0.0f, -3.0f, 2.0f), quad);  // seen from the south, from above
    EXPECT_FLOAT_EQ(quad.axVertices[0].x, 8.0f);            // lower left = base - r
    EXPECT_FLOAT_EQ(quad.axVertices[0].y, 2.5f);
    EXPECT_FLOAT_EQ(quad.axVertices[1].y, 5.5f);
    EXPECT_FLOAT_EQ(quad.axVertices[2].x, 12.0f);
    EXPECT_FLOAT_EQ(quad.axVertices[0].nz, -1.0f);  // the normal faces the viewer
    EXPECT_EQ(quad.axVertices[0].u, 0.0f);
    EXPECT_EQ(quad.axVertices[0].v, 1.0f);
    object.SetMirrored(true);
    // Same direction, now mirrored: the corners stay where they are while u goes from 0 to 1 at
    // the first one and from 1 to 0 at the third.
    object.BuildQuad(VZ_Vector3(0.0f, 0.0f, 1.0f), quad);
    EXPECT_EQ(quad.axVertices[0].u, 1.0f);
    EXPECT_EQ(quad.axVertices[2].u, 0.0f);

    float t = 0.0f;
    // At x 10 and y 4 the ray along z passes through the box; at x 30 it goes by well outside the
    // 8 to 12 range.
    EXPECT_EQ(object.RayIntersect(VZ_Vector3(10.0f, 4.0f, -20.0f), VZ_Vector3(0.0f, 0.0f, 1.0f), &t, 0), &object);
    EXPECT_EQ(object.RayIntersect(VZ_Vector3(30.0f, 4.0f, -20.0f), VZ_Vector3(0.0f, 0.0f, 1.0f), &t, 0), nullptr);
}

// Writes a good record, then damages its bytes one way at a time and expects each read to fail.
// The last part checks a fault that is mended rather than refused.
TEST_F(Obj2DTest, BadRecordsAreRefused)
{
    if (real == nullptr) return;
    JXMObj2D good;
    good.m_xData.fWidth = good.m_xData.fHeight = 2.0f;
    const std::u16string path = folder + u"/bad.ob2d";
    ASSERT_TRUE(WriteRecord(good, path));
    std::vector<BYTE> bytes(JXMObj2D::kSize);
    {
        std::FILE* file = Platform::OpenFile(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        size_t cut;  // bytes kept (0: all)
        size_t at;   // where to write
        std::vector<BYTE> patch;
    };
    auto floatBytes = [](float f) {
        std::vector<BYTE> out(4);
        std::memcpy(out.data(), &f, 4);
        return out;
    };
    // The size stands at byte 0, the tag at 4, the version at 8 and the width at 16. Numbers are
    // little-endian, so 0x55, 0x02, 0, 0 reads as 597. The cut at 300 bytes falls inside the path.
    const Case cases[] = {
        {"cut short", 300, 0, {}},
        {"another tag", 0, 4, {'O', 'B', '3', 'D'}},
        {"a larger size", 0, 0, {0x55, 0x02, 0, 0}},
        {"a newer version", 0, 8, {1, 0, 0, 0}},
        {"a width that is not a number", 0, 16, floatBytes(nan)},
        {"an infinite position", 0, 32, floatBytes(inf)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the good bytes, so only its own damage can cause the refusal.
        std::vector<BYTE> bad = bytes;
        for (size_t i = 0; i < c.patch.size(); ++i) bad[c.at + i] = c.patch[i];
        if (c.cut != 0) bad.resize(c.cut);
        std::FILE* file = Platform::OpenFile(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bad.data(), 1, bad.size(), file);
        std::fclose(file);
        JXMObj2D record;
        EXPECT_FALSE(ReadRecord(record, path));
        // The good file holds a width of 2, so 0 shows that no width from the file was left in the
        // record.
        EXPECT_EQ(record.m_xData.fWidth, 0.0f);  // the record keeps its values
    }
    // A path without its terminator is cut at its last character.
    std::vector<BYTE> unterminated = bytes;
    // The path takes bytes 72 to 591, which is 520 bytes or 260 characters of two bytes. Filling
    // them all with 'A' leaves no terminator; after the read the last one is zero and 259 remain.
    for (size_t i = 72; i < 592; i += 2) {
        unterminated[i] = 'A';
        unterminated[i + 1] = 0;
    }
    std::FILE* file = Platform::OpenFile(path.c_str(), "wb");
    std::fwrite(unterminated.data(), 1, unterminated.size(), file);
    std::fclose(file);
    JXMObj2D record;
    ASSERT_TRUE(ReadRecord(record, path));
    EXPECT_EQ(record.m_xData.szTexturePath[MAX_PATH - 1], 0);
    EXPECT_EQ(std::u16string(record.m_xData.szTexturePath).size(), static_cast<size_t>(MAX_PATH - 1));
}

}  // namespace
}  // namespace VZR
