// Read-backs into a caller's buffer: a rectangle or pitch that does not fit the surface or the
// buffer is refused before anything is written. GL writes a read-back inside the driver, where a
// sanitizer does not look, so each buffer carries a guard region checked after the call.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/VZD3D9TestDevice.h"
#include "platform/d3d9/VZGLDevice.h"
#include "platform/d3d9/VZGLSurface.h"
#include "platform/d3d9/VZGLTargets.h"
#include "platform/d3d9/VZGLTexture.h"

namespace VZR::Platform::Test {
namespace {

// None of the bytes of kColour equals this value, so an untouched buffer cannot pass for one that
// was read.
constexpr BYTE kGuard = 0xCD;
constexpr size_t kGuardBytes = 256;
// The four bytes differ from one another, so a read that swaps channels gives a different DWORD.
constexpr DWORD kColour = 0xFF336699;

// One read request and the expected verdict. The same list runs against every kind of surface, so
// the answer may not depend on where the pixels live.
struct ReadCase {
    const char* name;
    RECT rect;
    UINT pitch;
    size_t size;  // what the caller says its buffer holds
    // The last row needs its own bytes but no padding after them. A 4 x 4 rectangle has rows of 16
    // bytes, so at pitch 18 it needs 18 * 3 + 16 = 70 bytes: a size of 70 fits and 69 does not.
    bool fits;
};

// 8 x 8 A8R8G8B8 surfaces: rows of 32 bytes.
const ReadCase kCases[] = {
    {"whole surface", {0, 0, 8, 8}, 32, 256, true},
    {"inner rectangle", {2, 2, 6, 6}, 16, 64, true},
    {"pitch off the pixel size", {2, 2, 6, 6}, 18, 18 * 3 + 16, true},
    {"buffer a byte short", {0, 0, 8, 8}, 32, 255, false},
    {"buffer sized for a smaller target", {0, 0, 8, 8}, 32, 4 * 4 * 4, false},
    {"pitch shorter than a row", {0, 0, 8, 8}, 16, 16 * 8, false},
    {"odd pitch a byte short", {2, 2, 6, 6}, 18, 18 * 3 + 15, false},
    {"rectangle past the right edge", {4, 0, 12, 8}, 32, 256, false},
    {"rectangle past the bottom", {0, 4, 8, 12}, 32, 256, false},
    {"rectangle before the surface", {-2, -2, 6, 6}, 32, 256, false},
    {"empty rectangle", {3, 3, 3, 6}, 32, 256, false},
    {"inverted rectangle", {6, 6, 2, 2}, 16, 256, false},
};

// A buffer of the size a case claims, followed by a guard region.
struct GuardedBuffer {
    // The allocation is larger than the size passed to the call under test, so an overrun of up to
    // 256 bytes lands in memory the test owns and can inspect. Inside the initialisers, size means
    // the parameter, so bytes does not depend on the member declared after it.
    explicit GuardedBuffer(size_t size) : bytes(size + kGuardBytes, kGuard), size(size) {}
    bool GuardIntact() const
    {
        // The guard starts at the claimed size, not at the end of the last row, so a write into
        // slack the caller did declare is not counted as an overrun.
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(size), bytes.end(),
                           [](BYTE b) { return b == kGuard; });
    }
    DWORD First() const
    {
        DWORD value = 0;
        // Copying avoids reading a DWORD through a BYTE pointer. Four bytes must exist, which the
        // guard region alone already ensures.
        std::memcpy(&value, bytes.data(), 4);
        return value;
    }
    std::vector<BYTE> bytes;
    size_t size;
};

// Holds the device under two types: the Direct3D interface creates and fills surfaces, and the
// concrete class reaches the context and the framebuffer reads that the interface does not expose.
// A fatal failure in SetUp keeps the test body from running.
class ReadBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = ResetTestDevice(16, 16);
        ASSERT_NE(device, nullptr) << "no headless EGL device";
        gl = dynamic_cast<VZGLDevice*>(device);
        ASSERT_NE(gl, nullptr);
    }

    // Every place a surface can live, each 8 x 8 and filled with kColour.
    void MakeSurfaces()
    {
        ASSERT_EQ(device->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, renderTarget.Out(),
                                             nullptr),
                  D3D_OK);
        ASSERT_EQ(device->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_4_SAMPLES, 0, FALSE,
                                             multisampled.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        targetTexture.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(targetTexture->GetSurfaceLevel(0, targetLevel.Out()), D3D_OK);
        ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, managedTexture.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(managedTexture->GetSurfaceLevel(0, managedLevel.Out()), D3D_OK);
        ASSERT_EQ(device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, plain.Out(), nullptr),
                  D3D_OK);
        // The device's own target and depth surface are remembered here because the loop below
        // replaces them, and both are put back before the memory surfaces are filled.
        Held<IDirect3DSurface9> back, depth;
        ASSERT_EQ(device->GetRenderTarget(0, back.Out()), D3D_OK);
        ASSERT_EQ(device->GetDepthStencilSurface(depth.Out()), D3D_OK);
        device->SetDepthStencilSurface(nullptr);  // a single-sampled depth leaves a multisampled target unusable
        // Clear paints whatever is bound to target 0, so each GPU surface has to be bound in turn.
        for (IDirect3DSurface9* gpu : {renderTarget.Get(), multisampled.Get(), targetLevel.Get()}) {
            ASSERT_EQ(device->SetRenderTarget(0, gpu), D3D_OK);
            ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kColour, 1.0f, 0), D3D_OK);
        }
        ASSERT_EQ(device->SetRenderTarget(0, back.Get()), D3D_OK);
        device->SetDepthStencilSurface(depth.Get());
        // These two are not render targets, so they are filled through a lock. Rows are stepped by
        // the returned pitch, which need not equal the row's 32 bytes.
        for (IDirect3DSurface9* memory : {managedLevel.Get(), plain.Get()}) {
            D3DLOCKED_RECT locked;
            ASSERT_EQ(memory->LockRect(&locked, nullptr, 0), D3D_OK);
            for (int y = 0; y < 8; ++y)
                std::fill_n(reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch), 8, kColour);
            ASSERT_EQ(memory->UnlockRect(), D3D_OK);
        }
    }

    IDirect3DDevice9* device = nullptr;
    VZGLDevice* gl = nullptr;
    Held<IDirect3DSurface9> renderTarget, multisampled, targetLevel, managedLevel, plain;
    Held<IDirect3DTexture9> targetTexture, managedTexture;
};

TEST_F(ReadBack, ASurfaceReadIsRefusedUnlessItsRectangleFitsTheSurfaceAndTheBuffer)
{
    MakeSurfaces();
    const std::pair<const char*, IDirect3DSurface9*> surfaces[] = {{"render target", renderTarget.Get()},
                                                                   {"multisampled target", multisampled.Get()},
                                                                   {"render-target texture", targetLevel.Get()},
                                                                   {"managed texture", managedLevel.Get()},
                                                                   {"plain surface", plain.Get()}};
    for (const auto& [where, held] : surfaces) {
        VZGLSurface* surface = dynamic_cast<VZGLSurface*>(held);
        ASSERT_NE(surface, nullptr) << where;
        for (const ReadCase& c : kCases) {
            SCOPED_TRACE(std::string(where) + ": " + c.name);
            // A fresh buffer per case keeps the pixels of an earlier success from satisfying a
            // later check.
            GuardedBuffer buffer(c.size);
            // VZGLSurface::ReadPixels does not make the context current itself, so its caller has
            // to.
            gl->MakeCurrent();
            EXPECT_EQ(surface->ReadPixels(c.rect, buffer.bytes.data(), c.pitch, c.size), c.fits);
            EXPECT_TRUE(buffer.GuardIntact());
            if (c.fits) {
                EXPECT_EQ(buffer.First(), kColour);
            }
            // The framebuffers' own read, as the device's copies call it, on surfaces on the GPU.
            if (!surface->IsOnGpu() || (surface->Container() != nullptr && surface->Container()->HasMemory())) continue;
            // VZGLSurface::ReadPixels refuses a bad request before it reaches the framebuffers, so
            // the call above cannot show that they check too. Calling them directly does. The
            // managed texture and the plain surface have been skipped by now.
            GuardedBuffer direct(c.size);
            EXPECT_EQ(gl->Targets().ReadPixels(*surface, c.rect, direct.bytes.data(), c.pitch, c.size), c.fits);
            EXPECT_TRUE(direct.GuardIntact());
            if (c.fits) {
                EXPECT_EQ(direct.First(), kColour);
            }
        }
    }
}

TEST_F(ReadBack, ATextureReadIsRefusedUnlessItsRowsFitTheBuffer)
{
    gl->MakeCurrent();
    std::vector<DWORD> texels(64, kColour);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    gl->BindScratchTexture(texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL_BGRA with the reversed packed type reads each DWORD as 0xAARRGGBB, the layout of
    // A8R8G8B8, so kColour goes in unchanged.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    gl->BindScratchTexture(0);
    // A bare texture name carries no size, so each case states the width and height to read as
    // well as the buffer.
    struct TextureCase {
        const char* name;
        UINT width, height, pitch;
        size_t size;
        bool fits;
    };
    // Eight texels make a row of 32 bytes, so pitch 40 needs 40 * 7 + 32 = 312 bytes. Pitch 34 is
    // refused although its 272 bytes would hold the rows: a texture read wants a pitch of whole
    // 4-byte texels, while the surface reads above accept 18.
    const TextureCase cases[] = {
        {"whole texture", 8, 8, 32, 256, true},
        {"wider pitch", 8, 8, 40, 40 * 7 + 32, true},
        {"buffer sized before a resize", 8, 8, 32, 6 * 6 * 4, false},
        {"buffer a byte short", 8, 8, 32, 255, false},
        {"pitch shorter than a row", 8, 8, 16, 16 * 8, false},
        {"pitch off the pixel size", 8, 8, 34, 34 * 8, false},
        {"no rows", 8, 0, 32, 256, false},
    };
    for (const TextureCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBuffer buffer(c.size);
        EXPECT_EQ(gl->Targets().ReadTexture(texture, c.width, c.height, buffer.bytes.data(), c.pitch, c.size), c.fits);
        EXPECT_TRUE(buffer.GuardIntact());
        if (c.fits) {
            EXPECT_EQ(buffer.First(), kColour);
        }
    }
    // The checks above are all EXPECT, which do not leave the function, so the texture is deleted
    // even after a failure.
    glDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace VZR::Platform::Test
