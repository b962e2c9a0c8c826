/*
 * Checks when the blueprint offers a picture to lay over the ground, and with what values. The
 * fixture makes a folder, points a texture manager at it and writes small PNG files there. The
 * test then edits the settings directly, marks them dirty through Name, calls RefreshIfDirty to
 * load, and reads the result from GetTerrainOverlay. One blueprint runs through every case, so
 * each step starts from the state the step before it left.
 */
#include "editor/VZ_BluePrint.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/VZPlatformText.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {

class BluePrintTest : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false);
        // Without a device the manager stays uninitialised; the test skips on the same condition
        // before touching it.
        if (real == nullptr) return;
        m_sFolder = RenderTest::MakeTestFolder("blueprint");
        m_xManager.Initialise(m_sFolder.c_str());
    }
    void WritePicture(const std::u16string& sName, DWORD dwColour)
    {
        IDirect3DTexture9* pxTexture = nullptr;
        // A failed ASSERT leaves only this helper, so the calling test runs on without the picture
        // file.
        ASSERT_EQ(real->CreateTexture(16, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pxTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT xLocked;
        ASSERT_EQ(pxTexture->LockRect(0, &xLocked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < 8; ++y)
            for (UINT x = 0; x < 16; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(xLocked.pBits) + y * xLocked.Pitch)[x] = dwColour;
        pxTexture->UnlockRect(0);
        const std::u16string sPath = m_sFolder + u"/" + sName;
        EXPECT_EQ(D3DXSaveTextureToFileW(sPath.c_str(), D3DXIFF_PNG, pxTexture, nullptr), D3D_OK);
        pxTexture->Release();
    }
    static void Name(VZ_BluePrint& x, const char16_t* psz)
    {
        // The + 1 copies the terminator too; nothing checks the length, so a name must stay under
        // the 260 characters of szTexture.
        std::char_traits<char16_t>::copy(x.m_xSettings.szTexture, psz, std::char_traits<char16_t>::length(psz) + 1);
        x.m_xSettings.iDirty = 1;
    }
    std::u16string m_sFolder;
    VZ_TextureManager m_xManager;
};

}  // namespace

TEST_F(BluePrintTest, ThePictureIsLaidOverTheGroundOnlyWhenEnabledAndLoaded)
{
    if (real == nullptr) GTEST_SKIP();
    WritePicture(u"Plan.png", 0xFF2040A0);
    WritePicture(u"Other.png", 0xFFFFFFFF);
    VZ_BluePrint xPrint;
    EXPECT_EQ(xPrint.m_xSettings.fWidth, 1000.0f);
    EXPECT_EQ(xPrint.m_xSettings.fTransparency, 0.5f);
    EXPECT_EQ(xPrint.m_xSettings.iLockAspect, 1);
    EXPECT_EQ(xPrint.GetTerrainOverlay(), nullptr);

    xPrint.m_xSettings.iEnabled = 1;
    xPrint.m_xSettings.fCentreX = 40.0f;
    xPrint.m_xSettings.fCentreZ = -15.0f;
    xPrint.m_xSettings.fWidth = 300.0f;
    xPrint.m_xSettings.fDepth = 150.0f;
    xPrint.m_xSettings.fRotation = 0.25f;
    xPrint.m_xSettings.fTransparency = 0.3f;
    EXPECT_EQ(xPrint.GetTerrainOverlay(), nullptr);  // nothing loaded yet
    Name(xPrint, u"Plan.png");
    xPrint.RefreshIfDirty();
    EXPECT_EQ(xPrint.m_xSettings.iDirty, 0);
    const VZ_TerrainOverlay* pxOverlay = xPrint.GetTerrainOverlay();
    ASSERT_NE(pxOverlay, nullptr);
    EXPECT_NE(pxOverlay->pxTexture, nullptr);
    // 1 - 0.3 = 0.7, compared with a tolerance because the float subtraction may not be exact.
    EXPECT_FLOAT_EQ(pxOverlay->fOpacity, 0.7f);
    EXPECT_EQ(pxOverlay->fCentreX, 40.0f);
    EXPECT_EQ(pxOverlay->fCentreZ, -15.0f);
    EXPECT_EQ(pxOverlay->fWidth, 300.0f);
    EXPECT_EQ(pxOverlay->fDepth, 150.0f);
    EXPECT_EQ(pxOverlay->fRotation, 0.25f);
    IDirect3DTexture9* pxFirst = pxOverlay->pxTexture;

    // Another picture replaces the first, whose use is given back.
    Name(xPrint, u"Other.png");
    xPrint.RefreshIfDirty();
    ASSERT_NE(xPrint.GetTerrainOverlay(), nullptr);
    EXPECT_NE(xPrint.GetTerrainOverlay()->pxTexture, pxFirst);
    // The manager still finds the entry after its last use is returned, so the count can be read
    // as 0.
    EXPECT_EQ(m_xManager.FindByFileName(u"Plan.png")->GetReferenceCount(), 0);

    // Disabled, or a picture that cannot be found: nothing is laid over the ground.
    xPrint.m_xSettings.iEnabled = 0;
    EXPECT_EQ(xPrint.GetTerrainOverlay(), nullptr);
    // Enabled again so that a null overlay below can only come from the picture.
    xPrint.m_xSettings.iEnabled = 1;
    Name(xPrint, u"Missing.png");
    xPrint.RefreshIfDirty();
    EXPECT_EQ(xPrint.GetTerrainOverlay(), nullptr);
    Name(xPrint, u"");
    xPrint.RefreshIfDirty();
    EXPECT_EQ(xPrint.GetTerrainOverlay(), nullptr);
    // A name from a course file that leaves the texture folder is not looked up.
    const std::u16string sAbsolute = m_sFolder + u"/Plan.png";
    // The absolute path names a file that exists, so null there means the name was refused, not
    // that nothing was found.
    for (const char16_t* pszBad : {sAbsolute.c_str(), u"..\\blueprint\\Plan.png", u"C:Plan.png"}) {
        Name(xPrint, pszBad);
        xPrint.RefreshIfDirty();
        EXPECT_EQ(xPrint.GetTerrainOverlay(), nullptr);
    }
    // A transparency out of range from a file still gives an opacity the draw can use.
    Name(xPrint, u"Plan.png");
    xPrint.RefreshIfDirty();
    // 1 - (-3) would be 4, so the expected 1.0 shows the clamp; no refresh is needed, as the
    // opacity follows the present setting.
    xPrint.m_xSettings.fTransparency = -3.0f;
    ASSERT_NE(xPrint.GetTerrainOverlay(), nullptr);
    EXPECT_EQ(xPrint.GetTerrainOverlay()->fOpacity, 1.0f);
    // The destructor calls Release again, so a second call has to be harmless.
    xPrint.Release();
    EXPECT_EQ(xPrint.GetTerrainOverlay(), nullptr);
}

}  // namespace VZR
