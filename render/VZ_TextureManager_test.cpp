/*
 * Exercises the texture manager with real image files. A fixture writes PNG and DDS files into a
 * test folder by way of the device, hands that folder to its manager, and the tests then ask for
 * the files by path, by archive member or from memory. Many checks count references: a successful
 * request adds one, PurgeUnreferenced keeps an entry that still has one, and ReleaseAll drops
 * entries whatever their count. Pointers obtained before a ReleaseAll must therefore not be used
 * after it.
 */
#include "render/VZ_TextureManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"

namespace VZR {
namespace {

using Platform::FormatWide;

// gtest builds a new fixture object for each test, so entries and alternative extensions added by
// one test do not reach the next.
class TextureManagerTest : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false);
        if (real == nullptr) return;
        folder = RenderTest::MakeTestFolder("textures");
        // Must exist before a test saves an image under Sub, because WriteImage creates no
        // folders.
        CreateFolder((folder + u"/Sub").c_str());
        manager.Initialise(folder.c_str());
    }

    // An image file of one colour in that format (PNG or DDS), made through the device.
    std::u16string WriteImage(const std::u16string& name, UINT width, UINT height, DWORD colour,
                              D3DXIMAGE_FILEFORMAT kind = D3DXIFF_PNG, D3DFORMAT format = D3DFMT_A8R8G8B8)
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(real->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked;
        // Only A8R8G8B8 is filled. For any other format the colour argument has no effect and the
        // file holds what the new texture held.
        if (format == D3DFMT_A8R8G8B8 && SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
            // Rows are stepped in bytes by Pitch, which may be larger than width * 4, so the
            // pointer becomes a DWORD pointer only after the row offset is added.
            for (UINT y = 0; y < height; ++y)
                for (UINT x = 0; x < width; ++x)
                    reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = colour;
            texture->UnlockRect(0);
        }
        const std::u16string path = folder + u"/" + name;
        EXPECT_EQ(D3DXSaveTextureToFileW(path.c_str(), kind, texture, nullptr), D3D_OK);
        texture->Release();
        return path;
    }

    std::u16string folder;
    VZ_TextureManager manager;
};

TEST_F(TextureManagerTest, ATextureAskedForTwiceIsShared)
{
    const std::u16string path = WriteImage(u"Grass.png", 8, 8, 0xFF336699);
    VZ_Texture* first = manager.Get(path.c_str(), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetTexture(), nullptr);
    // The whole path is lowered, folder included, so the second request differs from the first in
    // case alone.
    std::u16string lower = path;
    for (char16_t& c : lower) c = Platform::WideToLower(c);
    VZ_Texture* second = manager.Get(lower.c_str(), 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(manager.GetEntryCount(), 1u);
    EXPECT_EQ(first->GetAverageColour(), 0xFF336699u);
    // The stored path has the textures folder removed and is in upper case, though the file was
    // written as Grass.png.
    EXPECT_EQ(std::u16string(first->GetRelativePath()), u"GRASS.PNG");

    // ReleaseTextureRef lowers the count from 2 to 1 and nulls the pointer it is given.
    ReleaseTextureRef(second);
    EXPECT_EQ(second, nullptr);
    manager.PurgeUnreferenced();
    EXPECT_EQ(manager.GetEntryCount(), 1u);  // still one reference
    // A copy, since the release nulls its argument. It takes the count from 1 to 0, and releasing
    // through first as well leaves it there, so the purge can free the entry.
    VZ_Texture* again = first;
    ReleaseTextureRef(again);
    ReleaseTextureRef(first);
    manager.PurgeUnreferenced();
    EXPECT_EQ(manager.GetEntryCount(), 0u);
}

TEST_F(TextureManagerTest, AMissingTextureFallsBack)
{
    // Moved into a sub-folder of the textures folder: found by name in the tree.
    WriteImage(u"Sub/Moved.png", 4, 4, 0xFFFF0000);
    // No Elsewhere folder is made, so only the search by file name through the textures folder's
    // tree can find this one.
    VZ_Texture* moved = manager.Get((folder + u"/Elsewhere/Moved.png").c_str(), 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved->GetTexture(), nullptr);
    // The entry carries the path where the file was found, not the one asked for.
    EXPECT_NE(std::u16string(moved->GetPath()).find(u"SUB"), std::u16string::npos);

    // Only a DDS of the name exists: found when DDS is an alternative extension.
    WriteImage(u"Flag.dds", 4, 4, 0xFF00FF00, D3DXIFF_DDS);
    // A failed request leaves nothing behind that blocks a later one: the same path succeeds below
    // once the extension is added.
    EXPECT_EQ(manager.Get((folder + u"/Flag.tga").c_str(), 0), nullptr);
    manager.AddAlternativeExtension(u"DDS");
    VZ_Texture* flag = manager.Get((folder + u"/Flag.tga").c_str(), 0);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(manager.Get((folder + u"/Flag.TGA").c_str(), 0), flag);  // found by key with the other extension

    // Built-in textures are the registered ones, whatever folder is asked for.
    const std::u16string white = WriteImage(u"White.png", 1, 1, 0xFFFFFFFF);
    // The file's bytes are read whole, because CreateFromMemory takes an encoded image and not raw
    // pixels.
    std::vector<BYTE> bytes(GetFileSizeByName(white.c_str()));
    std::FILE* file = Platform::OpenFile(white.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    VZ_Texture* builtIn =
        manager.CreateFromMemory(u"__sys__white.png", bytes.data(), static_cast<UINT>(bytes.size()), 0);
    ASSERT_NE(builtIn, nullptr);
    // The folder does not exist and the case differs, so the match rests on the file name alone.
    // It adds the second reference, after the one from CreateFromMemory.
    EXPECT_EQ(manager.Get(u"C:\\Nowhere\\__SYS__WHITE.PNG", 0), builtIn);
    EXPECT_EQ(builtIn->GetReferenceCount(), 2);

    // Nowhere at all.
    const size_t entries = manager.GetEntryCount();
    // A miss must not leave an empty entry in the list.
    EXPECT_EQ(manager.Get((folder + u"/Missing.png").c_str(), 0), nullptr);
    EXPECT_EQ(manager.GetEntryCount(), entries);
    WCHAR found[MAX_PATH];
    EXPECT_EQ(manager.FindFile(found, u"Moved.png"), 1);
    // FindFile gives a path relative to the textures folder, so Sub stands at position 0, in its
    // case on disk.
    EXPECT_EQ(std::u16string(found).find(u"Sub"), 0u);
    EXPECT_EQ(manager.FindFile(found, u"Missing.png"), 0);
}

TEST_F(TextureManagerTest, ImagesAreFittedToTheLimit)
{
    const std::u16string big = WriteImage(u"Big.png", 1024, 1024, 0xFF808080);
    EXPECT_EQ(manager.Get(big.c_str(), VZ_TextureManager::kNoAverageColour)->GetWidth(), 512u);
    // Without this the next request would get the 512 entry back, since an entry is found by its
    // path and not by its flags.
    manager.ReleaseAll();
    VZ_Texture* full = manager.Get(big.c_str(), VZ_TextureManager::kDeviceLimit);
    EXPECT_EQ(full->GetWidth(), 1024u);  // the device takes far more
    EXPECT_EQ(full->GetHeight(), 1024u);
    manager.ReleaseAll();
    // A picture beyond the limit keeps its shape.
    const struct {
        const char16_t* name;
        UINT width, height, fittedWidth, fittedHeight;
    } shapes[] = {{u"Band.png", 1024, 256, 512, 128},
                  {u"Tall.png", 200, 1600, 64, 512},
                  {u"Line.png", 4096, 2, 512, 1},
                  {u"Small.png", 300, 100, 300, 100}};
    // The longer side takes 512 and the other follows in proportion: Tall gives 200 * 512 / 1600 =
    // 64. Line gives 2 * 512 / 4096, which is below 1 and is raised to 1. Small is within the
    // limit and stays as it is.
    for (const auto& shape : shapes) {
        const std::u16string path = WriteImage(shape.name, shape.width, shape.height, 0xFF808080);
        VZ_Texture* fitted = manager.Get(path.c_str(), VZ_TextureManager::kNoAverageColour);
        ASSERT_NE(fitted, nullptr);
        EXPECT_EQ(fitted->GetWidth(), shape.fittedWidth) << shape.width << "x" << shape.height;
        EXPECT_EQ(fitted->GetHeight(), shape.fittedHeight) << shape.width << "x" << shape.height;
        D3DSURFACE_DESC desc{};
        // The device's own surface is checked as well, as the entry's recorded size could differ
        // from it.
        fitted->GetTexture()->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, shape.fittedWidth);
        EXPECT_EQ(desc.Height, shape.fittedHeight);
    }
    manager.ReleaseAll();
    const std::u16string odd = WriteImage(u"Odd.png", 300, 200, 0xFF808080);
    // Each side is rounded up on its own, 300 to 512 and 200 to 256, so this flag does not keep
    // the picture's shape.
    VZ_Texture* rounded = manager.Get(odd.c_str(), VZ_TextureManager::kPowerOfTwo | VZ_TextureManager::kOneLevel);
    EXPECT_EQ(rounded->GetWidth(), 512u);
    EXPECT_EQ(rounded->GetHeight(), 256u);
    EXPECT_EQ(rounded->GetTexture()->GetLevelCount(), 1u);
    D3DSURFACE_DESC desc{};
    rounded->GetTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
}

TEST_F(TextureManagerTest, AverageColourOfPlainAndCompressedTextures)
{
    VZ_Texture* pixel = manager.Get(WriteImage(u"Pixel.png", 1, 1, 0x40C08020).c_str(), 0);
    // With one pixel the average is that pixel, except that its alpha of 0x40 is replaced by 0xFF.
    EXPECT_EQ(pixel->GetAverageColour(), 0xFFC08020u);
    // The colour passed is unused for DXT1. A block of zero bytes decodes to opaque black, which
    // is the average expected below.
    VZ_Texture* compressed = manager.Get(WriteImage(u"Packed.dds", 4, 4, 0, D3DXIFF_DDS, D3DFMT_DXT1).c_str(), 0);
    ASSERT_NE(compressed->GetTexture(), nullptr);
    EXPECT_EQ(compressed->GetAverageColour(), 0xFF000000u);
    std::vector<std::u16string> masks;
    VZ_TextureManager::GetBrowseMasks(masks);
    ASSERT_EQ(masks.size(), 9u);
    EXPECT_EQ(masks.front(), u"*.BMP");
    EXPECT_EQ(masks.back(), u"*.TGA");
}

TEST_F(TextureManagerTest, ArchiveMembersAreSharedToo)
{
    const std::u16string image = WriteImage(u"Ball.png", 2, 2, 0xFFFFFFFF);
    const std::u16string archivePath = folder + u"/Textures.QXV";
    VZ_PellweaveFile writer;
    ASSERT_TRUE(writer.AddFile(image.c_str(), u"Ball.png"));
    writer.SetOutputPath(archivePath.c_str());
    // The archive has to be written out before the manager can open it by path.
    ASSERT_TRUE(writer.Write());

    VZ_Texture* first = manager.GetFromArchive(archivePath.c_str(), u"Ball.png", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetKind(), 0);
    // Member names are matched without regard to case, like paths.
    EXPECT_EQ(manager.GetFromArchive(archivePath.c_str(), u"ball.png", 0), first);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(manager.GetFromArchive(archivePath.c_str(), u"Missing.png", 0), nullptr);
    EXPECT_EQ(manager.GetFromArchive((folder + u"/None.QXV").c_str(), u"Other.png", 0), nullptr);
    // A name already loaded is found before any archive is opened.
    EXPECT_EQ(manager.GetFromArchive((folder + u"/None.QXV").c_str(), u"Ball.png", 0), first);

    // Three references are held by now, from the three requests that returned this entry. Four
    // releases take the count 3, 2, 1, 0 and then try once more.
    VZ_Texture* zero = first;
    for (int i = 0; i < 4; ++i) {
        // A fresh copy for each release, because ReleaseTextureRef nulls it. The entry itself can
        // still be read afterwards, as only a purge or ReleaseAll frees it.
        VZ_Texture* ref = zero;
        ReleaseTextureRef(ref);
    }
    EXPECT_EQ(zero->GetReferenceCount(), 0);  // never below 0
}

}  // namespace
}  // namespace VZR
