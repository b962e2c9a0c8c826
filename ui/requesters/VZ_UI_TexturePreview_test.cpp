// The texture preview on a temporary folder of pictures: the picture keeps its shape in the
// box, a row is loaded once, folders load nothing, the initial file is found, and pictures too
// large or damaged show an error without being decoded.
#include "ui/requesters/VZ_UI_TexturePreview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_Texture.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR {
namespace {

// Computes the CRC-32 that PNG chunks carry, bit by bit without a table. The expression 0u - (crc
// & 1u) is either zero or all ones, so the polynomial is mixed in only when the bit shifted out
// was set.
uint32_t Crc32(const BYTE* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four bytes in place, highest first, as PNG stores its numbers: 8000 is written as 00
// 00 1F 40. The vector must already reach at + 3.
void PutBigEndian(std::vector<BYTE>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(value >> (24 - 8 * i));
}

// Builds a fresh folder of small pictures for each test, some of them deliberately broken, and
// drives the requester through the same list callback that a click uses.
class TexturePreviewTest : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        // Comes first because WriteImage needs the device that the UI set-up provides.
        SetUpUI({1024, 768, true, false});
        ASSERT_TRUE(folder.IsMade());
        // Creates Textures as well as Trees, so the images below have folders to be saved into.
        std::filesystem::create_directories(folder.Join("Textures/Trees"));
        // The three shapes cover the fitting cases: 2:1 is limited by the box width, while 1:1 and
        // 1:4 are limited by its height.
        WriteImage("Textures/Wide.png", 256, 128, 0xFF40A040u);
        WriteImage("Textures/Square.png", 64, 64, 0xFF8080FFu);
        WriteImage("Textures/Tall.png", 32, 128, 0xFFA08060u);
        WriteImage("Textures/Trees/Oak.png", 16, 16, 0xFF206020u);
        // A picture whose header claims 8000 x 8000 pixels over a few bytes of data.
        std::vector<BYTE> huge = ReadBytes(folder.Join("Textures/Square.png"));
        // A PNG starts with an 8-byte signature, then the header chunk's length at 8, its type at
        // 12, the width at 16 and the height at 20. 8000 is below the side limit of 8192, but 8000
        // x 8000 is 64,000,000 pixels against 16,777,216 allowed, so the area test is what refuses
        // this file.
        PutBigEndian(huge, 16, 8000);
        PutBigEndian(huge, 20, 8000);
        // The checksum covers the chunk's type and its 13 data bytes, 17 in all from offset 12,
        // and is stored right behind them at 29. It must be computed after both sizes are patched,
        // or the header would be rejected as corrupt rather than as too large.
        PutBigEndian(huge, 29, Crc32(huge.data() + 12, 17));
        WriteBytes("Textures/Huge.png", huge);
        // A picture whose header is whole but whose pixel data is cut off.
        std::vector<BYTE> cut = ReadBytes(folder.Join("Textures/Wide.png"));
        // The signature and header chunk take 33 bytes, so 60 keeps them whole and cuts into what
        // follows.
        cut.resize(60);
        WriteBytes("Textures/Damaged.png", cut);
        // A file of no bytes is turned away by the size test before its header is looked at.
        WriteBytes("Textures/Empty.png", {});
    }

    // Paints a checkerboard of 8-pixel squares in white and the given colour and saves it as a
    // PNG. A failed ASSERT here leaves only this helper; the calling SetUp carries on.
    void WriteImage(const std::string& name, UINT width, UINT height, DWORD colour)
    {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(real->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Rows are stepped in bytes by Pitch, which may be larger than width * 4, and only then
        // indexed as pixels.
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] =
                    ((x / 8 + y / 8) % 2) != 0 ? colour : 0xFFFFFFFFu;
        texture->UnlockRect(0);
        EXPECT_EQ(D3DXSaveTextureToFileW(Platform::ToUtf16(folder.Join(name)).c_str(), D3DXIFF_PNG, texture, nullptr),
                  D3D_OK);
        texture->Release();
    }
    std::vector<BYTE> ReadBytes(const std::string& path)
    {
        // A file that cannot be opened gives an empty vector.
        std::ifstream in(path, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const std::string& name, const std::vector<BYTE>& bytes)
    {
        std::ofstream(folder.Join(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    FileList Description() const
    {
        FileList d(u"*.png", Platform::ToUtf16(folder.Join("Textures")).c_str());
        return d;
    }
    // Finds a row by its exact text, case included, and returns null when the current folder does
    // not list it.
    static VZ_UI_ListBoxElement* Row(const VZ_UI_TexturePreview& preview, const std::u16string& text)
    {
        for (size_t i = 0; i < preview.GetList()->GetRowCount(); ++i)
            if (preview.GetList()->GetRow(i)->GetText() == text) return preview.GetList()->GetRow(i);
        return nullptr;
    }
    // Imitates a click: the row is selected first, then the callback is called by hand with the
    // requester as its user data. As in WriteImage, a failed ASSERT returns from here but does not
    // stop the test.
    void Choose(VZ_UI_TexturePreview& preview, const std::u16string& text)
    {
        VZ_UI_ListBoxElement* row = Row(preview, text);
        ASSERT_NE(row, nullptr);
        preview.GetList()->SelectOnly(row);
        VZ_UI_PreviewRequester::PreviewListCB(VZ_UI_ListBox::kClicked, row, &preview);
    }

    TestSupport::ScopedTempFolder folder{"vz-texture-preview"};
};

TEST_F(TexturePreviewTest, ThePictureKeepsItsShapeInTheBox)
{
    VZ_UI_TexturePreview preview(Description(), nullptr);
    // The box fractions are written out again because the requester's own constants are private to
    // its source file; a change there must be repeated here.
    const float bw = 0.250489f * 1024.0f, bh = 0.240209f * 768.0f;
    const float boxX = preview.x + 0.107666f * 1024.0f, boxY = preview.y + 0.596968f * 768.0f;
    const struct {
        const char16_t* name;
        float w, h;
    } cases[] = {{u"Wide.png", bw, bw / 2.0f}, {u"Square.png", bh, bh}, {u"Tall.png", bh / 4.0f, bh}};
    for (const auto& c : cases) {
        Choose(preview, c.name);
        float r[4];
        ASSERT_TRUE(preview.GetPictureRect(r));
        EXPECT_NEAR(r[2], c.w, 0.01f);
        EXPECT_NEAR(r[3], c.h, 0.01f);
        EXPECT_NEAR(r[0] + r[2] / 2.0f, boxX + bw / 2.0f, 0.01f);  // centred in the box
        EXPECT_NEAR(r[1] + r[3] / 2.0f, boxY + bh / 2.0f, 0.01f);
        EXPECT_FALSE(preview.HasError());
    }
}

TEST_F(TexturePreviewTest, ARowIsLoadedOnceAndFoldersLoadNothing)
{
    VZ_UI_TexturePreview preview(Description(), nullptr);
    EXPECT_EQ(preview.GetPreview(), nullptr);
    Choose(preview, u"Wide.png");
    VZ_Texture* first = preview.GetPreview();
    ASSERT_NE(first, nullptr);
    // The requester holds the only reference.
    EXPECT_EQ(first->GetReferenceCount(), 1);
    Choose(preview, u"Wide.png");  // the row already shown
    EXPECT_EQ(preview.GetPreview(), first);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    VZ_UI_ListBoxElement* trees = Row(preview, u"Trees");
    ASSERT_NE(trees, nullptr);
    // A single click on a folder keeps the current picture.
    VZ_UI_PreviewRequester::PreviewListCB(VZ_UI_ListBox::kClicked, trees, &preview);
    EXPECT_EQ(preview.GetPreview(), first);
    // Another file replaces it, and the first is freed.
    const size_t before = textures.GetEntryCount();
    Choose(preview, u"Square.png");
    EXPECT_NE(preview.GetPreview(), nullptr);
    // One entry was added and one purged, so the count stays the same; a leaked first texture
    // would make it one higher.
    EXPECT_EQ(textures.GetEntryCount(), before);
    // A double click enters the folder and drops the preview.
    VZ_UI_PreviewRequester::PreviewListCB(VZ_UI_ListBox::kDoubleClicked, trees, &preview);
    EXPECT_EQ(preview.GetPreview(), nullptr);
    EXPECT_EQ(preview.GetPreviewRow(), nullptr);
    EXPECT_EQ(std::u16string(preview.GetSubFolder()), u"Trees");
    preview.VOnCancel();
    // Cancelling releases the last reference and purges, leaving the manager empty.
    EXPECT_EQ(textures.GetEntryCount(), 0u);
}

TEST_F(TexturePreviewTest, TheInitialFileIsFoundInsideTheRootOnly)
{
    // The path uses backslashes and a different case from the file on disk. The match ignores
    // case, and the row keeps the name as the disk spells it.
    const std::u16string oak = Platform::ToUtf16(folder.Join("Textures")) + u"\\Trees\\oak.PNG";
    VZ_UI_TexturePreview inside(Description(), oak.c_str());
    EXPECT_EQ(std::u16string(inside.GetSubFolder()), u"Trees");
    ASSERT_NE(inside.GetList()->GetSelected(), nullptr);
    EXPECT_EQ(std::u16string(inside.GetList()->GetSelected()->GetText()), u"Oak.png");
    EXPECT_NE(inside.GetPreview(), nullptr);
    inside.VOnCancel();

    // A folder outside the root falls back to the root; the name is not listed there.
    const std::u16string outside = Platform::ToUtf16(folder.Join("Oak.png"));
    VZ_UI_TexturePreview elsewhere(Description(), outside.c_str());
    EXPECT_EQ(std::u16string(elsewhere.GetSubFolder()), u"");
    EXPECT_EQ(elsewhere.GetList()->GetSelected(), nullptr);
    EXPECT_EQ(elsewhere.GetPreview(), nullptr);
    // Climbing out with dots also falls back to the root.
    VZ_UI_TexturePreview escape(Description(), u"..\\..\\Wide.png");
    EXPECT_EQ(std::u16string(escape.GetSubFolder()), u"");
    // A path without a root is taken relative to the root folder.
    VZ_UI_TexturePreview relative(Description(), u"Trees\\Oak.png");
    EXPECT_EQ(std::u16string(relative.GetSubFolder()), u"Trees");
    EXPECT_NE(relative.GetPreview(), nullptr);
}

TEST_F(TexturePreviewTest, PicturesTooLargeOrDamagedShowAnErrorUndecoded)
{
    VZ_UI_TexturePreview preview(Description(), nullptr);
    // Each name fails at a different stage: Huge on its pixel count, Empty on its byte count, and
    // Damaged, whose 256 x 128 header is within the limits, on the check VLoadPreview makes after
    // loading.
    for (const char16_t* name : {u"Huge.png", u"Damaged.png", u"Empty.png"}) {
        Choose(preview, name);
        EXPECT_EQ(preview.GetPreview(), nullptr) << Platform::ToUtf8(name);
        EXPECT_TRUE(preview.HasError()) << Platform::ToUtf8(name);
        float r[4];
        EXPECT_FALSE(preview.GetPictureRect(r));
    }
    // The huge one was refused from its header: no texture entry was ever made for it.
    EXPECT_FALSE(VZ_UI_TexturePreview::IsWithinLimits(Platform::ToUtf16(folder.Join("Textures/Huge.png")).c_str()));
    EXPECT_EQ(textures.FindByPath(Platform::ToUtf16(folder.Join("Textures/Huge.png")).c_str()), nullptr);
    Choose(preview, u"Wide.png");
    // A good file after the failures must clear the error again.
    EXPECT_FALSE(preview.HasError());
    EXPECT_NE(preview.GetPreview(), nullptr);
}

}  // namespace
}  // namespace VZR
